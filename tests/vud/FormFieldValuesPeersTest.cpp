// Filled-in form fields that readers draw from their values: fields
// without an appearance, and fields of a form that asks readers to make the
// appearances ("NeedAppearances"; LibreOffice writes each field's
// appearance empty, "/Tx BMC EMC", and sets it): a text field, a
// right-aligned one, a multi-line text area, a combo box, a list box, a
// push button's caption, a comb field and widgets turned by /MK /R.
// Every word pdftotext reads on the page reaches each text-bearing format
// once. A field whose stored appearance the form does not ask to replace
// converts as that appearance shows, once, whatever its value says (an
// empty one shows nothing, as in every reader).

#include "FormatTextReaders.h"
#include "ImageReaders.h"
#include "PDFSourceTestSupport.h"

#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Stream_XObject_Form.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// How the file shows its fields.
enum class Look {
    None,       // no /AP at all
    Empty,      // an /N stream that paints nothing, NeedAppearances unset
    EmptyAsked, // the same with NeedAppearances true (LibreOffice)
    RealAsked,  // streams that show the value, NeedAppearances true
    RealOther,  // streams that show other words than the values
};

struct FieldCase {
    const char* name;
    const char* entries; // the field's own entries
    const char* rect;
    const char* drawn; // what a real appearance shows (Tj operands)
    const char* other; // what the RealOther look shows instead
};

// One field of each kind, each on lines of its own.
const FieldCase kFields[] = {
    {"text", "/FT /Tx /V (Jane Example) /Q 1", "72 640 372 660", "(Jane Example) Tj", "(printed name) Tj"},
    {"right", "/FT /Tx /V (Springfield) /Q 2", "72 590 372 610", "(Springfield) Tj", "(printed city) Tj"},
    {"area", "/FT /Tx /Ff 4096 /V (First line of notes\\rsecond line here)", "72 500 372 540",
     "(First line of notes) Tj 0 -12 Td (second line here) Tj", "(printed notes) Tj"},
    {"combo", "/FT /Ch /Ff 131072 /Opt [(red) [(g) (green)] (blue)] /V (g)", "72 450 272 470", "(green) Tj",
     "(printed colour) Tj"},
    {"list", "/FT /Ch /Opt [(apple) (banana) (cherry)] /V (banana)", "72 340 272 400",
     "(apple) Tj 0 -12 Td (banana) Tj 0 -12 Td (cherry) Tj", "(printed fruit) Tj"},
    // A push button shows its caption; a comb field one character per
    // cell (pdftotext reads each as a word of its own).
    {"button", "/FT /Btn /Ff 65536 /MK << /CA (Send application) /BG [0.9] >>", "72 290 192 310",
     "(Send application) Tj", "(printed button) Tj"},
    {"comb", "/FT /Tx /Ff 16777216 /MaxLen 6 /V (AB1234)", "72 250 192 270", "(AB1234) Tj", "(printed code) Tj"},
};

// Widgets turned by /MK /R (a quarter, three quarters, a half turn), each
// of another size: readers draw their values turned.
const FieldCase kTurned[] = {
    {"up", "/FT /Tx /V (Written up) /MK << /R 90 >>", "480 300 500 460", "", ""},
    {"down", "/FT /Tx /V (Written down) /MK << /R 270 >>", "520 300 540 420", "", ""},
    {"over", "/FT /Ch /Ff 131072 /Opt [(one) (two)] /V (two) /MK << /R 180 >>", "72 200 232 220", "", ""},
};

// Values and captions holding a surrogate without its other half, as
// damaged files do: at the end, inside, first, before a letter, in an
// option and in a comb cell.
const FieldCase kLoneSurrogates[] = {
    {"end", "/FT /Tx /V <FEFF00410062D800>", "72 640 372 660", "", ""},
    {"inside", "/FT /Tx /V <FEFF00430064D80000650066>", "72 600 372 620", "", ""},
    {"first", "/FT /Tx /V <FEFFDC00004B0069>", "72 560 372 580", "", ""},
    {"button", "/FT /Btn /Ff 65536 /MK << /CA <FEFF0053D80000650064> >>", "72 500 192 520", "", ""},
    {"combo", "/FT /Ch /Ff 131072 /Opt [<FEFF0052D8000065> (blue)] /V <FEFF0052D8000065>", "72 450 272 470", "", ""},
    {"list", "/FT /Ch /Opt [(apple) <FEFF00500065DBFF0061>] /V (apple)", "72 340 272 400", "", ""},
    {"comb", "/FT /Tx /Ff 16777216 /MaxLen 4 /V <FEFF0058D8000059>", "72 250 192 270", "", ""},
};

template <std::size_t N> std::string FormPdf(Look look, const FieldCase (&cases)[N])
{
    PdfWriter w;
    const bool asked = look == Look::EmptyAsked || look == Look::RealAsked;
    std::string fields, annots;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(20 + 2 * i);
        fields += n + " 0 R ";
    }
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
                    "] /DR << /Font << /Helv 19 0 R >> >> /DA (/Helv 0 Tf 0 g)" +
                    (asked ? " /NeedAppearances true" : "") + " >> >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                "19 0 R >> >> /Annots [" +
                    fields + "] >>");
    w.Stream(4, "", "BT /F1 12 Tf 72 720 Td (Application form page) Tj ET");
    w.Object(19, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const FieldCase& f = cases[i];
        const int n = static_cast<int>(20 + 2 * i);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::istringstream(f.rect) >> x1 >> y1 >> x2 >> y2;
        const std::string w_ = std::to_string(static_cast<int>(x2 - x1)), h = std::to_string(static_cast<int>(y2 - y1));
        w.Object(n, std::string("<< /Type /Annot /Subtype /Widget /T (") + f.name + ") " + f.entries +
                        " /DA (/Helv 10 Tf 0 g) /F 4 /P 3 0 R /Rect [" + f.rect + "]" +
                        (look == Look::None ? "" : " /AP << /N " + std::to_string(n + 1) + " 0 R >>") + " >>");
        std::string content = "/Tx BMC EMC";
        if (look == Look::RealAsked || look == Look::RealOther)
            content = "/Tx BMC BT /Helv 10 Tf 2 " + std::to_string(static_cast<int>(y2 - y1) - 12) + " Td " +
                      (look == Look::RealAsked ? f.drawn : f.other) + " ET EMC";
        if (look != Look::None)
            w.Stream(n + 1,
                     "/Type /XObject /Subtype /Form /BBox [0 0 " + w_ + " " + h +
                         "] /Resources << /Font << "
                         "/Helv 19 0 R >> >>",
                     content);
    }
    return w.Finish();
}

std::vector<std::string> Sorted(std::vector<std::string> words)
{
    std::sort(words.begin(), words.end());
    return words;
}

TEST(FormFieldValuesPeers, EveryValueReadersShowReachesEveryFormatOnce)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    WriteFile(dir / "read.py", FormatTextReaders::kReader);
    using Format = FormatTextReaders::Format;
    const Format formats[] = {
        {"txt", "txt", "txt"},     {"csv", "csv", "csv"},
        {"docx", "docx", "docx"},  {"docx-frames", "docx", "docx"},
        {"odt", "odt", "odt"},     {"xlsx", "xlsx", "xlsx"},
        {"html", "html", "html"},  {"pptx", "pptx", "pptx"},
        {"rtf", "rtf", "soffice"}, {"rtf-frames", "rtf", "soffice"},
    };
    const struct {
        const char* name;
        Look look;
    } looks[] = {
        {"no appearance", Look::None},
        {"empty appearance", Look::Empty},
        {"empty appearance, NeedAppearances", Look::EmptyAsked},
        {"real appearance, NeedAppearances", Look::RealAsked},
        {"real appearance of other words", Look::RealOther},
    };
    std::vector<std::string> args = {"/usr/bin/python3", dir / "read.py"};
    std::vector<std::string> rtfs;
    std::vector<std::string> peers, labels;
    for (const auto& look : looks) {
        const std::string pdf = dir / (std::to_string(&look - looks) + ".pdf");
        WriteFile(pdf, FormPdf(look.look, kFields));
        const TestTools::Result peer = TestTools::Run({"pdftotext", "-q", pdf, "-"});
        ASSERT_EQ(peer.status, 0);
        // The oracle reads each value as its field shows it.
        const std::vector<std::string> expected = FormatTextReaders::Words(peer.output);
        const std::vector<const char*> values = {"Jane",   "Springfield", "second", "green",
                                                 "cherry", "application", "B"};
        for (const char* word : look.look == Look::RealOther ? std::vector<const char*>{"printed", "fruit"} : values)
            if (look.look != Look::Empty)
                EXPECT_NE(std::find(expected.begin(), expected.end(), word), expected.end())
                    << look.name << ": pdftotext lacks " << word;
            else
                EXPECT_EQ(std::find(expected.begin(), expected.end(), word), expected.end())
                    << look.name << ": pdftotext shows " << word;
        for (const Format& f : formats) {
            const std::string base = std::to_string(&look - looks) + "-" + f.name;
            const std::string out = dir / (base + "." + f.extension);
            // The writers that picture widgets by default are asked for the
            // widgets' text.
            const TestTools::Result r =
                TestTools::Run({VUDCONVERT_PATH, "-o", "FormConversionMethod1=1", f.name, pdf, out});
            ASSERT_EQ(r.status, 0) << look.name << ", " << f.name << ": " << r.output;
            if (std::string(f.reader) == "soffice") {
                rtfs.push_back(out);
                args.push_back("docx");
                args.push_back(dir / ("lo/" + base + ".docx"));
            } else {
                args.push_back(f.reader);
                args.push_back(out);
            }
            peers.push_back(peer.output);
            labels.push_back(std::string(look.name) + ", " + f.name);
        }
    }
    std::vector<std::string> lo =
        TestTools::SofficeCommand(dir / "profile", {"--convert-to", "docx", "--outdir", dir / "lo"});
    lo.insert(lo.end(), rtfs.begin(), rtfs.end());
    const TestTools::Result converted = TestTools::Run(lo);
    ASSERT_SOFFICE_RAN(converted, dir / "profile");
    const TestTools::Result read = TestTools::Run(args);
    ASSERT_EQ(read.status, 0) << read.output;
    std::istringstream lines(read.output);
    std::size_t seen = 0;
    for (std::string line; std::getline(lines, line) && seen < labels.size(); ++seen) {
        SCOPED_TRACE(labels[seen] + ": " + line);
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        const auto ours = Corvanta::TestSupport::NormalisedWordsOf(line.substr(tab + 1));
        const auto expected = Corvanta::TestSupport::NormalisedWordsOf(peers[seen]);
        // Every word once (a value drawn twice, or lost, fails), and in
        // pdftotext's order where the format keeps the page's reading order.
        EXPECT_EQ(Sorted(ours), Sorted(expected));
        EXPECT_GE(Corvanta::TestSupport::Similarity(ours, expected), 0.95);
    }
    EXPECT_EQ(seen, labels.size());
}

TEST(FormFieldValuesPeers, WidgetPicturesShowTheValues)
{
    // Where the writer pictures each widget (the form method's default),
    // the picture of a field readers draw from its value shows that value:
    // dark text on the white box, in all five pictures.
    for (const char* tool : {"unzip", "djpeg"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    ScratchDir dir;
    for (const Look look : {Look::None, Look::EmptyAsked}) {
        SCOPED_TRACE(look == Look::None ? "no appearance" : "empty appearance, NeedAppearances");
        const std::string name = look == Look::None ? "none" : "asked";
        const std::string pdf = dir / (name + ".pdf"), docx = dir / (name + ".docx");
        WriteFile(pdf, FormPdf(look, kFields));
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "docx", pdf, docx});
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(TestTools::Run({"unzip", "-q", "-o", docx, "-d", dir / name}).status, 0);
        std::size_t pictures = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir / (name + "/word/media"), error)) {
            SCOPED_TRACE(entry.path().filename().string());
            const ImageReaders::Decoded image = ImageReaders::ReadJPEG(entry.path().string());
            ASSERT_TRUE(image.ok);
            ++pictures;
            std::size_t dark = 0;
            for (std::size_t i = 0; i < image.pixels.size(); ++i)
                dark += image.pixels[i] < 96;
            EXPECT_GT(dark, 20u);
        }
        EXPECT_EQ(pictures, std::size(kFields));
    }
}

// The box (left, top, right, bottom, as fractions of the picture) of the
// dark pixels of a gray or RGB picture; all 0 when it has none.
struct Ink {
    double box[4] = {0, 0, 0, 0};
};

Ink InkOf(const ImageReaders::Decoded& image)
{
    unsigned x0 = image.width, y0 = image.height, x1 = 0, y1 = 0;
    for (unsigned y = 0; y < image.height; ++y)
        for (unsigned x = 0; x < image.width; ++x)
            if (image.pixels[(std::size_t(y) * image.width + x) * image.channels] < 128) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    Ink ink;
    if (x1 > x0 && y1 > y0) {
        ink.box[0] = double(x0) / image.width, ink.box[1] = double(y0) / image.height;
        ink.box[2] = double(x1) / image.width, ink.box[3] = double(y1) / image.height;
    }
    return ink;
}

TEST(FormFieldValuesPeers, TurnedWidgetsArePicturedAsReadersDrawThem)
{
    // Where the writer pictures each widget, a widget turned by /MK /R
    // without an appearance shows its value turned, where poppler draws it:
    // the text's ink lies in the same part of the widget (a value drawn
    // unturned runs across a tall box's top instead).
    for (const char* tool : {"unzip", "djpeg", "pdftoppm"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    ScratchDir dir;
    const std::string pdf = dir / "turned.pdf", docx = dir / "turned.docx";
    WriteFile(pdf, FormPdf(Look::None, kTurned));
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "docx", pdf, docx});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(TestTools::Run({"unzip", "-q", "-o", docx, "-d", dir / "unzipped"}).status, 0);
    std::vector<ImageReaders::Decoded> pictures;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "unzipped/word/media", error)) {
        pictures.push_back(ImageReaders::ReadJPEG(entry.path().string()));
        ASSERT_TRUE(pictures.back().ok) << entry.path();
    }
    ASSERT_EQ(pictures.size(), std::size(kTurned));
    for (const FieldCase& f : kTurned) {
        SCOPED_TRACE(f.name);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::istringstream(f.rect) >> x1 >> y1 >> x2 >> y2;
        // Poppler's drawing of the widget's box, at 4 pixels a point.
        const TestTools::Result page =
            TestTools::Run({"pdftoppm", "-q", "-gray", "-r", "288", "-x", std::to_string(int(x1 * 4)), "-y",
                            std::to_string(int((792 - y2) * 4)), "-W", std::to_string(int((x2 - x1) * 4)), "-H",
                            std::to_string(int((y2 - y1) * 4)), pdf, dir / f.name});
        ASSERT_EQ(page.status, 0);
        const ImageReaders::Decoded peer = ImageReaders::ParsePNM(ReadFile(dir / (std::string(f.name) + "-1.pgm")));
        ASSERT_TRUE(peer.ok);
        // Our picture of the widget: the one of its shape.
        const double aspect = (y2 - y1) / (x2 - x1);
        const auto ours = std::find_if(pictures.begin(), pictures.end(), [&](const ImageReaders::Decoded& p) {
            return std::fabs(double(p.height) / p.width / aspect - 1) < 0.1;
        });
        ASSERT_NE(ours, pictures.end());
        const Ink a = InkOf(*ours), b = InkOf(peer);
        ASSERT_GT(b.box[2], b.box[0]);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a.box[i], b.box[i], 0.2) << "edge " << i;
    }
}

TEST(FormFieldValuesPeers, LoneSurrogatesDrawNothing)
{
    // A surrogate without its other half is no character: the appearance
    // made for the field draws nothing for it (it drew a "?" and, before a
    // letter, swallowed that letter), as poppler draws it, and the letters
    // around it stay, in the text, HTML and word-processor writers.
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx"}).status != 0)
        GTEST_SKIP() << "python3-docx missing";
    ScratchDir dir;
    WriteFile(dir / "read.py", FormatTextReaders::kReader);
    const std::string pdf = dir / "lone.pdf";
    WriteFile(pdf, FormPdf(Look::None, kLoneSurrogates));
    const TestTools::Result peer = TestTools::Run({"pdftotext", "-q", pdf, "-"});
    ASSERT_EQ(peer.status, 0);
    const auto expected = Corvanta::TestSupport::NormalisedWordsOf(peer.output);
    for (const char* word : {"Ab", "Cdef", "Ki", "Sed", "Re", "Pea"})
        EXPECT_NE(std::find(expected.begin(), expected.end(), word), expected.end()) << "pdftotext lacks " << word;
    std::vector<std::string> args = {"/usr/bin/python3", dir / "read.py"};
    for (const char* format : {"txt", "html", "docx"}) {
        const std::string out = dir / (std::string("lone.") + format);
        const TestTools::Result r =
            TestTools::Run({VUDCONVERT_PATH, "-o", "FormConversionMethod1=1", format, pdf, out});
        ASSERT_EQ(r.status, 0) << format << ": " << r.output;
        args.push_back(format);
        args.push_back(out);
    }
    const TestTools::Result read = TestTools::Run(args);
    ASSERT_EQ(read.status, 0) << read.output;
    std::istringstream lines(read.output);
    std::size_t seen = 0;
    for (std::string line; std::getline(lines, line); ++seen) {
        SCOPED_TRACE(line);
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        EXPECT_EQ(Sorted(Corvanta::TestSupport::NormalisedWordsOf(line.substr(tab + 1))), Sorted(expected));
    }
    EXPECT_EQ(seen, 3u);
}

class FormFieldValuesSource : public PDFSourceTest::PDFSource {};

TEST_F(FormFieldValuesSource, TheConversionLeavesTheDocumentAsItIs)
{
    // The appearances drawn are the conversion's own: the document keeps
    // its empty streams and is not marked changed, so that an open document
    // converted in the application has nothing new to save; in text and
    // where the widgets are pictured.
    if (IsSkipped())
        return;
    for (const Look look : {Look::None, Look::EmptyAsked}) {
        SCOPED_TRACE(look == Look::None ? "no appearance" : "empty appearance, NeedAppearances");
        std::unique_ptr<Corvanta::VUD::PDF::Document> doc = OpenBytes(FormPdf(look, kFields));
        ASSERT_TRUE(doc);
        doc->SelectPage(1);
        std::wstring text;
        doc->ConvertToText(text, nullptr, nullptr);
        EXPECT_NE(text.find(L"Jane Example"), std::wstring::npos);
        EXPECT_NE(text.find(L"banana"), std::wstring::npos);
        // And where the widgets are pictured.
        const std::string odt = scratch / (std::to_string(static_cast<int>(look)) + ".odt");
        doc->ConvertToOOoWriter(::VUDTest::StartedEngine::Wide(odt), nullptr);
        EXPECT_TRUE(Corvanta::TestSupport::Exists(odt));
        const Corvanta::DOD::DAL::Core::Ptr core = doc->GetCore();
        EXPECT_FALSE(core->IsModified());
        // Every widget keeps the appearance it had (none, or the empty
        // stream).
        std::vector<Corvanta::DOD::ADP::Dictionary_InteractiveForm_FieldPtr> widgets;
        doc->GetPDFPage(1)->EnumWidgets(widgets);
        ASSERT_EQ(widgets.size(), std::size(kFields));
        for (const auto& widget : widgets) {
            const Corvanta::DOD::ADP::Dictionary_AppearancePtr ap = widget->m_AP;
            ASSERT_EQ(ap.IsEmpty(), look == Look::None);
            if (!ap.IsEmpty()) {
                const Corvanta::DOD::ADP::Stream_XObject_FormPtr normal = ap->m_N;
                ASSERT_FALSE(normal.IsEmpty());
                EXPECT_EQ(normal->Data, "/Tx BMC EMC");
            }
        }
    }
}

} // namespace

TEST(FormFieldValuesPeers, WidgetPicturesReachWritersThatPaintPicturesIntoThePage)
{
    // The writers picture each widget by default. Where a writer puts the
    // page's pictures into one page picture (HTML, the presentations), the
    // widgets must be in it: the page content never holds them, so the
    // filled-in values were lost there. Where it writes pictures apart
    // (the word processors), each widget has its own. Either way the
    // pictures' ink lies on the widgets, and there is ink for every field.
    for (const char* tool : {"unzip", "djpeg"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    ScratchDir dir;
    const std::string pdf = dir / "form.pdf";
    WriteFile(pdf, FormPdf(Look::RealAsked, kFields));
    // The union of the widgets' rectangles as fractions of the page, from
    // the top left.
    double left = 1, top = 1, right = 0, bottom = 0;
    for (const FieldCase& f : kFields) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::istringstream(f.rect) >> x1 >> y1 >> x2 >> y2;
        left = std::min(left, x1 / 612), right = std::max(right, x2 / 612);
        top = std::min(top, (792 - y2) / 792), bottom = std::max(bottom, (792 - y1) / 792);
    }
    const struct {
        const char* format;
        const char* extension;
        const char* folder; // where the pictures are, in the output's folder or package
    } writers[] = {
        {"html", "html", "html_files"}, {"pptx", "pptx", "ppt/media"}, {"odp", "odp", "Pictures"},
        {"docx", "docx", "word/media"}, {"odt", "odt", "Pictures"},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.format);
        const std::string out = dir / (std::string(w.format) + "." + w.extension);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, w.format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        std::string folder = dir / w.folder;
        if (std::string(w.format) != "html") {
            const std::string unpacked = dir / w.format;
            ASSERT_EQ(TestTools::Run({"unzip", "-q", "-o", out, "-d", unpacked}).status, 0);
            folder = unpacked + "/" + w.folder;
        }
        std::size_t dark = 0, pictures = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const ImageReaders::Decoded image = ImageReaders::ReadPicture(entry.path().string());
            if (image.note == ImageReaders::kNotAPicture)
                continue;
            ASSERT_TRUE(image.ok) << entry.path();
            ++pictures;
            std::size_t here = 0;
            for (std::size_t i = 0; i < image.pixels.size(); i += image.channels)
                here += image.pixels[i] < 96;
            dark += here;
            // A picture of the page: its ink is the widgets' values.
            if (here > 0 && std::fabs(double(image.height) / image.width - 792.0 / 612.0) < 0.02) {
                const Ink ink = InkOf(image);
                EXPECT_GE(ink.box[0], left - 0.02) << entry.path();
                EXPECT_GE(ink.box[1], top - 0.02) << entry.path();
                EXPECT_LE(ink.box[2], right + 0.02) << entry.path();
                EXPECT_LE(ink.box[3], bottom + 0.02) << entry.path();
            }
        }
        EXPECT_GT(pictures, 0u);
        EXPECT_GT(dark, 20 * std::size(kFields));
    }
}
