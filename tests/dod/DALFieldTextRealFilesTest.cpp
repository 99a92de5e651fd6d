// Field values written at once, saved and read back by pdftotext and
// pdftoppm:
// - a multi-line text field whose font is composite (Type 0, Identity-H,
//   DejaVu Sans with CIDs equal to Unicode values): line breaks end lines,
//   long values wrap between words (a word longer than the line is broken
//   where it must), and the ink of every line lies in its line box;
// - fields with two widgets (text, combo box, list box, check box): a value
//   set through one widget shows in both.
// Skipped without pdftotext, pdftoppm or the DejaVu Sans font file.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Text.h"
#include "DOD/Util/FTFace.h"
#include "support/ImageCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using Corvanta::TestSupport::Image;

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kPageHeight = 400;
// At 288 dpi a point is four pixels.
constexpr double kScale = 4;

struct Box {
    double x1, y1, x2, y2;
};

// The multi-line field (object 10) in the composite font at size 12.
constexpr Box kMulti{20, 280, 220, 380};
constexpr double kMultiSize = 12;
// The two widgets of each two-widget field, side by side.
constexpr Box kTextWidgets[] = {{20, 230, 140, 250}, {160, 230, 280, 250}};
constexpr Box kComboWidgets[] = {{20, 190, 140, 210}, {160, 190, 280, 210}};
constexpr Box kListWidgets[] = {{20, 130, 140, 160}, {160, 130, 280, 160}};
constexpr Box kCheckWidgets[] = {{20, 90, 40, 110}, {160, 90, 180, 110}};

std::string Rect(const Box& b)
{
    std::ostringstream out;
    out << "/Rect [" << b.x1 << ' ' << b.y1 << ' ' << b.x2 << ' ' << b.y2 << "]";
    return out.str();
}

std::string Kid(unsigned parent, const Box& box, const std::string& more = std::string())
{
    return "<< /Type /Annot /Subtype /Widget /Parent " + std::to_string(parent) + " 0 R /P 3 0 R /F 4 " + Rect(box) +
           " " + more + " >>";
}

// The form. The composite font: a Type 0 font over DejaVu Sans, CID =
// Unicode value for ASCII, with widths, a CID-to-glyph map and a ToUnicode
// CMap. The two-widget fields show their old values in appearances of
// their own producer.
std::string FormFile(const std::string& fontPath)
{
    auto library = std::make_shared<FreeType::Library>();
    FreeType::Face face(library, fontPath);
    face.SetCharmap(FreeType::Face::Unicode);
    std::string map, widths;
    for (unsigned cid = 0; cid < 128; ++cid) {
        const FreeType::GID gid = face.GetGID(static_cast<unsigned long>(cid));
        map += static_cast<char>(gid >> 8);
        map += static_cast<char>(gid & 0xFF);
        if (cid >= 32 && cid < 127)
            widths += std::to_string(gid ? std::lround(face.GetGlyphHorAdvance(gid, 0) * 1000) : 600) + " ";
    }
    const std::string program = Corvanta::TestSupport::ReadFile(fontPath);
    const std::string toUnicode = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                                  "/CMapName /Test-UCS def /CMapType 2 def\n"
                                  "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                  "1 beginbfrange <0020> <007E> <0020> endbfrange\n"
                                  "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    const std::string old = "/Tx BMC BT /Helv 10 Tf 0 g 2 6 Td (old) Tj ET EMC";
    const std::string oldList = "/Tx BMC 0.6 0.75 0.85 rg 2 16 116 12 re f BT /Helv 10 Tf 0 g 2 18 Td (alpha) Tj 0 -12 "
                                "Td (beta) Tj ET EMC";

    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] "
                "/Annots [10 0 R 21 0 R 22 0 R 31 0 R 32 0 R 41 0 R 42 0 R 51 0 R 52 0 R] >>");
    b.Object(5, "<< /Fields [10 0 R 20 0 R 30 0 R 40 0 R 50 0 R] /DA (/Helv 10 Tf 0 g) "
                "/DR << /Font << /F0 6 0 R /Helv 9 0 R >> >> >>");
    b.Object(6, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
                "/DescendantFonts [7 0 R] /ToUnicode 8 0 R >>");
    b.Object(7, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
                "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 12 0 R /DW 600 /W [32 [" +
                    widths + "]] /CIDToGIDMap 11 0 R >>");
    b.Stream(8, "", toUnicode);
    b.Object(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.Stream(11, "", map);
    b.Object(12, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] "
                 "/ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 13 0 R >>");
    b.Stream(13, "/Length1 " + std::to_string(program.size()), program);
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 4096 /T (multi) /DA (/F0 12 Tf 0 g) /P 3 0 R /F 4 " +
                     Rect(kMulti) + " >>");
    b.Object(20, "<< /FT /Tx /T (twice) /V (old) /Kids [21 0 R 22 0 R] >>");
    b.Object(21, Kid(20, kTextWidgets[0], "/AP << /N 23 0 R >>"));
    b.Object(22, Kid(20, kTextWidgets[1], "/AP << /N 23 0 R >>"));
    b.Stream(23, "/Type /XObject /Subtype /Form /BBox [0 0 120 20] /Resources << /Font << /Helv 9 0 R >> >>", old);
    b.Object(30, "<< /FT /Ch /Ff 131072 /T (combo) /Opt [(one) (two)] /V (one) /Kids [31 0 R 32 0 R] >>");
    b.Object(31, Kid(30, kComboWidgets[0], "/AP << /N 23 0 R >>"));
    b.Object(32, Kid(30, kComboWidgets[1], "/AP << /N 23 0 R >>"));
    b.Object(40, "<< /FT /Ch /T (list) /Opt [(alpha) (beta)] /V (alpha) /Kids [41 0 R 42 0 R] >>");
    b.Object(41, Kid(40, kListWidgets[0], "/AP << /N 43 0 R >>"));
    b.Object(42, Kid(40, kListWidgets[1], "/AP << /N 43 0 R >>"));
    b.Stream(43, "/Type /XObject /Subtype /Form /BBox [0 0 120 30] /Resources << /Font << /Helv 9 0 R >> >>", oldList);
    b.Object(50, "<< /FT /Btn /T (check) /V /Off /Kids [51 0 R 52 0 R] >>");
    b.Object(51, Kid(50, kCheckWidgets[0], "/AS /Off /AP << /N << /Yes 53 0 R /Off 54 0 R >> >>"));
    b.Object(52, Kid(50, kCheckWidgets[1], "/AS /Off /AP << /N << /Yes 53 0 R /Off 54 0 R >> >>"));
    b.Stream(53, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 g 4 4 12 12 re f");
    b.Stream(54, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "");
    b.ClassicXRef("/Size 55 /Root 1 0 R");
    return b.data;
}

class FieldTextRealFiles : public DALCoreTest {
protected:
    void SetUp() override
    {
        for (const char* program : {"pdftotext", "pdftoppm"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        if (!std::filesystem::exists(kDejaVu))
            GTEST_SKIP() << kDejaVu << " is not installed";
        DALCoreTest::SetUp();
        m_form = FormFile(kDejaVu);
    }
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }

    void Open()
    {
        m_core.reset();
        DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        options.DirectFieldValues = true;
        m_core = std::make_shared<DAL::Core>(Over(NewFile(m_form)), nullptr, options);
    }
    // The field object of the widget, of the class asked for.
    template <typename T> std::shared_ptr<T> Widget(unsigned widget)
    {
        for (const auto& field : DAL::Page(m_core, m_core->FindPage(1)).EnumerateFormFields())
            if (field->GetWidgetDictionary().GetObjNum() == widget)
                return std::dynamic_pointer_cast<T>(field);
        return nullptr;
    }
    // Saves into a file; its path. Readers are told to draw the stored
    // appearances (NeedAppearances off, which poppler otherwise takes as
    // leave to draw the values its own way), so that they show what the
    // library drew.
    std::string Save(const std::string& name)
    {
        ADP::Dictionary_InteractiveFormPtr form = m_core->Catalog->m_AcroForm;
        EXPECT_FALSE(form.IsEmpty());
        if (!form.IsEmpty()) {
            form.MarkModified();
            form->m_NeedAppearances = false;
        }
        std::string bytes;
        m_core->SaveTo(std::make_shared<IO::StringBuffer>(bytes));
        const std::string path = m_temp.Path() + name;
        WriteFile(path, bytes);
        return path;
    }
    // pdftotext -layout of the box, its lines without blanks at either end,
    // empty lines dropped.
    static std::vector<std::string> TextIn(const std::string& path, const Box& b)
    {
        const TestTools::Result r = TestTools::Run(
            {"pdftotext", "-layout", "-r", "72", "-x", std::to_string(std::lround(b.x1)), "-y",
             std::to_string(std::lround(kPageHeight - b.y2)), "-W", std::to_string(std::lround(b.x2 - b.x1)), "-H",
             std::to_string(std::lround(b.y2 - b.y1)), path, "-"});
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<std::string> lines;
        std::istringstream in(r.output);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t first = line.find_first_not_of(" \f\t");
            if (first == std::string::npos)
                continue;
            lines.push_back(line.substr(first, line.find_last_not_of(" \f\t") - first + 1));
        }
        return lines;
    }
    // The page drawn by pdftoppm in gray at 288 dpi.
    Image Render(const std::string& path)
    {
        const std::string base = m_temp.Path() + "page";
        const TestTools::Result r =
            TestTools::Run({"pdftoppm", "-r", "288", "-gray", "-png", "-singlefile", path, base});
        EXPECT_EQ(r.status, 0) << r.output;
        Image image;
        std::string error;
        EXPECT_TRUE(Corvanta::TestSupport::ReadPng(base + ".png", image, &error)) << error;
        return image;
    }
    // The pixels of the box, in gray.
    static Image Crop(const Image& page, const Box& b)
    {
        Image out;
        const unsigned x0 = unsigned(std::lround(b.x1 * kScale)),
                       y0 = unsigned(std::lround((kPageHeight - b.y2) * kScale));
        out.width = unsigned(std::lround((b.x2 - b.x1) * kScale));
        out.height = unsigned(std::lround((b.y2 - b.y1) * kScale));
        out.channels = 1;
        for (unsigned y = 0; y < out.height; ++y)
            for (unsigned x = 0; x < out.width; ++x)
                out.pixels.push_back(y0 + y < page.height && x0 + x < page.width ? page.At(x0 + x, y0 + y, 0) : 255);
        return out;
    }
    static std::size_t Ink(const Image& image)
    {
        return std::size_t(
            std::count_if(image.pixels.begin(), image.pixels.end(), [](std::uint8_t p) { return p < 160; }));
    }

    std::string m_form;
    DAL::Core::Ptr m_core;
};

std::vector<std::string> Words(const std::vector<std::string>& lines)
{
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string word;
        while (in >> word)
            words.push_back(word);
    }
    return words;
}

TEST_F(FieldTextRealFiles, CompositeFontTextBreaksAtLineFeedsAndWrapsBetweenWords)
{
    const std::string sentence = "The quick brown fox jumps over the lazy dog and keeps running";
    const std::string longWord = "Pneumonoultramicroscopicsilicovolcanoconiosis";
    const struct {
        const char16_t* value;
        // The lines pdftotext shows; empty: checked by words below.
        std::vector<std::string> lines;
    } cases[] = {
        {u"ab\ncd", {"ab", "cd"}},
        {u"ab\r\ncd\ref", {"ab", "cd", "ef"}},
        {u"x\n\ny", {"x", "y"}},
        {u"The quick brown fox jumps over the lazy dog and keeps running", {}},
        {u"Pneumonoultramicroscopicsilicovolcanoconiosis", {}},
    };
    for (const auto& c : cases) {
        const std::u16string value = c.value;
        SCOPED_TRACE(std::string(value.begin(), value.end()));
        Open();
        auto field = Widget<DAL::Text>(10);
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->GetFlag(DAL::FormField::Multiline));
        field->SetText(value);
        const std::string path = Save("multi.pdf");
        if (const char* keep = std::getenv("CORVANTA_DEBUG_FIELDS"))
            std::filesystem::copy_file(path, std::string(keep) + "/multi-" + std::to_string(&c - cases) + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const std::vector<std::string> lines = TextIn(path, kMulti);
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        } else if (value.find(u' ') != std::u16string::npos) {
            // Every word whole, on more than one line.
            EXPECT_GE(lines.size(), 2u);
            const std::vector<std::string> expected = Words({sentence});
            EXPECT_EQ(Words(lines), expected);
        } else {
            // A word longer than the line, broken where the line is full.
            EXPECT_GE(lines.size(), 2u);
            std::string joined;
            for (const std::string& line : lines)
                joined += line;
            EXPECT_EQ(joined, longWord);
        }

        // The ink of line k lies in its line box: from its baseline (2 below
        // the top margin plus the size, then one leading of 1.2 size per
        // line) up by the size, and down by the font's descent (0.236 em)
        // for the descenders; none outside the boxes. "x\n\ny" keeps an
        // empty line between its two.
        const std::size_t count = value == u"x\n\ny" ? 3 : lines.size();
        const Image field10 = Crop(Render(path), kMulti);
        ASSERT_GT(field10.height, 0u);
        std::vector<bool> inBox(field10.height, false);
        // Rows from the baseline up to the size, where only line k draws.
        std::vector<int> lineOfRow(field10.height, -1);
        const auto row = [&](double y) { return std::lround((kMulti.y2 - y) * kScale); };
        for (std::size_t k = 0; k < count; ++k) {
            const double baseline = kMulti.y2 - 2 - kMultiSize - 1.2 * kMultiSize * double(k);
            // One pixel of anti-aliasing either side.
            for (long y = std::max(0L, row(baseline + kMultiSize) - 1);
                 y < std::min(long(field10.height), row(baseline - 0.236 * kMultiSize) + 2); ++y)
                inBox[std::size_t(y)] = true;
            for (long y = std::max(0L, row(baseline + kMultiSize)); y < std::min(long(field10.height), row(baseline));
                 ++y)
                lineOfRow[std::size_t(y)] = int(k);
        }
        std::vector<std::size_t> inkOfLine(count, 0);
        std::size_t stray = 0;
        for (unsigned y = 0; y < field10.height; ++y)
            for (unsigned x = 0; x < field10.width; ++x)
                if (field10.At(x, y, 0) < 160) {
                    stray += !inBox[y];
                    if (lineOfRow[y] >= 0)
                        ++inkOfLine[std::size_t(lineOfRow[y])];
                }
        EXPECT_EQ(stray, 0u) << "ink outside the line boxes";
        for (std::size_t k = 0; k < count; ++k)
            if (!(value == u"x\n\ny" && k == 1)) {
                EXPECT_GT(inkOfLine[k], 20u) << "no text in line " << k;
            }
    }
}

TEST_F(FieldTextRealFiles, AValueSetThroughOneWidgetShowsInBoth)
{
    Open();
    auto text = Widget<DAL::Text>(21);
    auto combo = Widget<DAL::ComboBox>(31);
    auto list = Widget<DAL::ListBox>(41);
    auto check = Widget<DAL::CheckBox>(51);
    ASSERT_TRUE(text && combo && list && check);
    text->SetText(u"new");
    combo->SetSelection(u"two");
    list->SetSelection({u"beta"});
    check->SetState(DAL::CheckBox::StateChecked);
    const std::string path = Save("twice.pdf");

    const struct {
        const char* what;
        const Box* widgets;
        std::vector<std::string> text; // empty: no text to read
    } cases[] = {
        {"text field", kTextWidgets, {"new"}},
        {"combo box", kComboWidgets, {"two"}},
        {"list box", kListWidgets, {"alpha", "beta"}},
        {"check box", kCheckWidgets, {}},
    };
    const Image page = Render(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Image first = Crop(page, c.widgets[0]), second = Crop(page, c.widgets[1]);
        EXPECT_GT(Ink(first), 20u);
        // The same look in both: the other widget does not keep the old one.
        const auto same = Corvanta::TestSupport::CompareImages(first, second, 48, 0.002, 0.001);
        EXPECT_TRUE(same.agrees) << same.Describe();
        if (!c.text.empty()) {
            EXPECT_EQ(TextIn(path, c.widgets[0]), c.text);
            EXPECT_EQ(TextIn(path, c.widgets[1]), c.text);
        }
    }

    // Read back, every widget's object reports the new value.
    m_form = Corvanta::TestSupport::ReadFile(path);
    Open();
    EXPECT_EQ(Widget<DAL::Text>(22)->GetText(), u"new");
    EXPECT_EQ(Widget<DAL::ComboBox>(32)->GetSelection(), u"two");
    DAL::ListBox::Values selected;
    Widget<DAL::ListBox>(42)->GetSelection(selected);
    EXPECT_EQ(selected, DAL::ListBox::Values{u"beta"});
    EXPECT_EQ(Widget<DAL::CheckBox>(52)->GetState(), DAL::CheckBox::StateChecked);
}

TEST_F(FieldTextRealFiles, RepeatedValuesRewriteTheWidgetsOwnAppearances)
{
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    // Objects in use in a full save after `edits` values set through the
    // first widget, as qpdf lists the cross-reference table.
    const auto afterEdits = [&](int edits) {
        Open();
        auto text = Widget<DAL::Text>(21);
        auto combo = Widget<DAL::ComboBox>(31);
        for (int i = 0; i < edits; ++i) {
            text->SetText(i % 2 ? u"odd" : u"even");
            combo->SetSelection(i % 2 ? u"one" : u"two");
        }
        const std::string path = Save("edited.pdf");
        const TestTools::Result xref = TestTools::Run({"qpdf", "--show-xref", path});
        EXPECT_EQ(xref.status, 0) << xref.output;
        std::size_t used = 0;
        std::istringstream lines(xref.output);
        for (std::string line; std::getline(lines, line);)
            used += line.find("compressed") != std::string::npos;
        EXPECT_EQ(TextIn(path, kTextWidgets[1]), std::vector<std::string>{edits % 2 ? "even" : "odd"});
        return used;
    };
    const std::size_t once = afterEdits(1);
    EXPECT_GT(once, 0u);
    EXPECT_EQ(afterEdits(50), once);
}

} // namespace
