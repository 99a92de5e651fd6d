// What a conversion of a damaged file records as left out is the same
// whichever road the file takes: converted directly (vudconvert opens and
// converts in one go), opened by the application, its pages shown, then
// converted from the menu (in this process, through the document's
// conversion thread), and kwbconvert (opened, then converted as the menus
// do). The library tells each damage it notes only once, to whoever listens
// at that moment, so an object read cut off while the file was opened or a
// page was shown must still reach the conversion made after. Every road
// writes the pages that can be read.

#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "converter/Document.h"
#include "support/CutCatalogPdf.h"
#include "tests/vudsupport/SkippedLines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AsyncDocumentConverter;
using KWB::ConversionParams;

// Writes objects in the order added, with their offsets in the table.
struct Writer {
    std::string data = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;

    void Object(int n, const std::string& body)
    {
        offsets[n] = data.size();
        data += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    void Stream(int n, const std::string& dictionary, const std::string& content)
    {
        Object(n, "<< " + dictionary + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
    }
    std::string Finish()
    {
        const std::size_t at = data.size();
        const int last = offsets.rbegin()->first;
        data += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
        for (int n = 1; n <= last; ++n) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu %05d %c \n", offsets.count(n) ? offsets[n] : 0,
                          offsets.count(n) ? 0 : 1, offsets.count(n) ? 'n' : 'f');
            data += line;
        }
        data += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
        return data;
    }
};

const char* const kWords[] = {"Alphapage", "Betapage", "Gammapage"};

std::string Text(int page, int y = 700, const char* font = "/F1")
{
    return std::string("BT ") + font + " 12 Tf 72 " + std::to_string(y) + " Td (" + kWords[page] + " words) Tj ET";
}

const std::string kNotDeflate = std::string("x\x9c not deflate data ") + std::string(40, '\x07');
const char kHelvetica[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// Pages of the given contents (objects 3, 5, ... with their streams after
// them), each with the resources `resources` and its entry of `entries`;
// `extra` objects are written after the pages, in their order.
std::string Pages(const std::vector<std::string>& contents, const std::string& resources,
                  const std::vector<std::pair<int, std::string>>& extra, const std::vector<std::string>& entries = {},
                  const std::vector<std::string>& filters = {})
{
    Writer w;
    std::string kids;
    for (std::size_t i = 0; i < contents.size(); ++i)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>");
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const int page = static_cast<int>(3 + 2 * i);
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << " + resources + " >> " + (i < entries.size() ? entries[i] : "") +
                           " >>");
        w.Stream(page + 1, i < filters.size() ? filters[i] : "", contents[i]);
    }
    for (const auto& object : extra)
        w.Object(object.first, object.second);
    return w.Finish();
}

const std::string kFont = "/Font << /F1 19 0 R >>";

// The file ends inside page 2's content stream, its last object: the
// stream is read as far as it goes.
std::string CutContent()
{
    Writer w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << " + kFont + " >> >>");
    w.Stream(4, "", Text(0));
    w.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 30 0 R /Resources << " + kFont +
                    " >> >>");
    w.Object(19, kHelvetica);
    w.Stream(30, "", Text(1) + " " + Text(2, 650) + " 0 0 1 rg 72 72 100 100 re f");
    return w.data.substr(0, w.data.find("0 0 1 rg") + 3);
}

// Page 2's content object has a damaged header ("obj" misspelt) where the
// table places it.
std::string DamagedHeader()
{
    std::string pdf = Pages({Text(0), Text(1)}, kFont, {{19, kHelvetica}});
    const std::size_t at = pdf.find("\n6 0 obj");
    pdf.replace(at + 1, 7, "6 0 oXj");
    return pdf;
}

// Page 2's content stream does not inflate.
std::string UninflatableContent()
{
    return Pages({Text(0), kNotDeflate, Text(2)}, kFont, {{19, kHelvetica}}, {}, {"", "/Filter /FlateDecode", ""});
}

// Page 2 holds an Ink annotation without /Rect.
std::string AnnotationWithoutRect()
{
    return Pages({Text(0), Text(1)}, kFont,
                 {{19, kHelvetica}, {20, "<< /Type /Annot /Subtype /Ink /InkList [[100 100 200 200]] >>"}},
                 {"", "/Annots [20 0 R]"});
}

// Page 2's text is in a TrueType font whose embedded file does not inflate.
std::string DamagedFont()
{
    std::string widths;
    for (int i = 32; i <= 126; ++i)
        widths += "500 ";
    return Pages({Text(0), Text(1, 700, "/F2")}, "/Font << /F1 19 0 R /F2 20 0 R >>",
                 {{19, kHelvetica},
                  {20, "<< /Type /Font /Subtype /TrueType /BaseFont /Broken /FirstChar 32 /LastChar 126 /Widths [" +
                           widths + "] /FontDescriptor 21 0 R >>"},
                  {21, "<< /Type /FontDescriptor /FontName /Broken /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle "
                       "0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 22 0 R >>"},
                  {22, "<< /Filter /FlateDecode /Length " + std::to_string(kNotDeflate.size()) + " >>\nstream\n" +
                           kNotDeflate + "\nendstream"}});
}

// Page 2 draws an image whose data do not inflate. The formats that show
// images leave it out and record it: as pictures of their own (DOCX) or in
// the page picture (HTML); the others carry none.
std::string DamagedImage()
{
    return Pages({Text(0), Text(1) + " q 100 0 0 100 72 400 cm /Im1 Do Q"}, kFont + " /XObject << /Im1 20 0 R >>",
                 {{19, kHelvetica},
                  {20, "<< /Type /XObject /Subtype /Image /Width 40 /Height 40 /ColorSpace /DeviceGray "
                       "/BitsPerComponent 8 /Filter /FlateDecode /Length " +
                           std::to_string(kNotDeflate.size()) + " >>\nstream\n" + kNotDeflate + "\nendstream"}});
}

// A pdfTeX-like file cut inside its catalog's /Lang string: the catalog is
// read (as far as it goes) when the file is opened, before any page.
std::string CutCatalog()
{
    return CorvantaTest::CutCatalogPdf(Text(0), Text(1));
}

// The file ends inside page 1's font, its last object: read (as far as it
// goes) when page 1 is first drawn, by the view before any conversion.
std::string CutFont()
{
    const std::string whole =
        Pages({Text(0), Text(1)}, kFont,
              {{19, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}});
    return whole.substr(0, whole.rfind("/WinAnsiEncoding") + 17);
}

// More objects cut off than the record lists, all read when the file is
// opened: the pages, each the one object of an object stream whose data
// end inside it (the file has no table: the repair scan finds the streams;
// the page tree gives size and resources). Every one is counted, the first
// ones listed.
constexpr int kCutPages = 110;

std::string ManyCutObjects()
{
    Writer w;
    std::string kids;
    for (int i = 0; i < kCutPages; ++i)
        kids += std::to_string(1000 + i) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kCutPages) +
                    " /MediaBox [0 0 612 792] /Resources << " + kFont + " >> >>");
    w.Stream(4, "", Text(0));
    w.Object(19, kHelvetica);
    for (int i = 0; i < kCutPages; ++i) {
        const std::string header = std::to_string(1000 + i) + " 0 ";
        w.Stream(100 + i, "/Type /ObjStm /N 1 /First " + std::to_string(header.size()),
                 header + "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [(cut off");
    }
    return w.data;
}

std::vector<std::string> ManyCutObjectsLines()
{
    std::vector<std::string> lines = {"skipped: 0 pages",
                                      "skipped: " + std::to_string(kCutPages - 100) + " more"};
    for (int i = 0; i < 100; ++i)
        lines.push_back("skipped: cut object (object " + std::to_string(1000 + i) + "): ERR_PDF_SYNTAX");
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct Case {
    const char* name;
    std::string (*make)();
    // The skipped lines, sorted; then those of formats that show images.
    std::vector<std::string> skipped;
    std::vector<std::string> drawn;
    // The pages whose words every output holds (0-based into kWords).
    std::vector<int> pages;
};

const Case kCases[] = {
    {"cut content stream",
     CutContent,
     {"skipped: 0 pages", "skipped: cut object (object 30): ERR_PDF_SYNTAX"},
     {},
     {0, 1}},
    {"damaged object header", DamagedHeader, {}, {}, {0, 1}},
    {"content that does not inflate",
     UninflatableContent,
     {"skipped: 1 pages", "skipped: page 2 page (object 5): ERR_PDF_STREAM_CORRUPTED"},
     {},
     {0, 2}},
    {"annotation without /Rect",
     AnnotationWithoutRect,
     {"skipped: 0 pages", "skipped: page 2 annotation (object 20): ERR_PDF_OBJECT_DAMAGED"},
     {},
     {0, 1}},
    {"font file that does not inflate",
     DamagedFont,
     {"skipped: 0 pages", "skipped: font (object 20): ERR_PDF_STREAM_CORRUPTED"},
     {},
     {0}},
    {"image that does not inflate",
     DamagedImage,
     {},
     {"skipped: 0 pages", "skipped: image (object 20): ERR_PDF_STREAM_CORRUPTED"},
     {0, 1}},
    {"cut catalog",
     CutCatalog,
     {"skipped: 0 pages", "skipped: cut object (object 10): ERR_PDF_SYNTAX",
      "skipped: cut object (object 7): ERR_PDF_SYNTAX"},
     {},
     {0, 1}},
    {"cut font", CutFont, {"skipped: 0 pages", "skipped: cut object (object 19): ERR_PDF_SYNTAX"}, {}, {0, 1}},
    {"more cut objects than listed", ManyCutObjects, ManyCutObjectsLines(), {}, {0}},
};

struct Format {
    const char* name;
    ConversionParams* (*job)();
    bool showsImages;
};

const Format kFormats[] = {
    {"txt", [] { return static_cast<ConversionParams*>(new KWB::TextConversionOptions); }, false},
    {"docx", [] { return static_cast<ConversionParams*>(new KWB::Word2007ConversionOptions); }, true},
    {"xlsx", [] { return static_cast<ConversionParams*>(new KWB::Excel2007ConversionOptions); }, false},
    {"html", [] { return static_cast<ConversionParams*>(new KWB::HtmlConversionOptions); }, true},
};

// The lines a case gives in a format, sorted.
std::vector<std::string> Expected(const Case& c, const Format& format)
{
    std::vector<std::string> lines = c.skipped;
    if (format.showsImages)
        for (const std::string& line : c.drawn)
            if (std::find(lines.begin(), lines.end(), line) == lines.end())
                lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct Outcome {
    bool done = false;
    std::vector<std::string> skipped;
};

// Runs a conversion program: done when it exits with 0; its "skipped: "
// lines of standard error.
Outcome RunProgramOf(const char* program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QString::fromLocal8Bit(program), args);
    Outcome run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.done = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    for (const QByteArray& line : process.readAllStandardError().split('\n'))
        if (line.startsWith("skipped: "))
            run.skipped.push_back(line.toStdString());
    return run;
}

// Opened as the application opens a file, every page drawn as the view
// draws it, then converted on the document's conversion thread.
Outcome ShownThenConverted(const QString& pdf, const Format& format, const QString& out)
{
    Outcome run;
    const std::unique_ptr<KWB::BasicConversionDocument> doc = OpenForConversion(pdf);
    if (!doc)
        return run;
    for (unsigned n = 1; n <= doc->GetPageCount(); ++n)
        RenderPage(*doc, n, QSize(306, 396));
    std::unique_ptr<ConversionParams> job(format.job());
    job->filePath = out;
    doc->SelectAllPages();
    doc->LoadConversionOptions(nullptr);
    AsyncDocumentConverter* thread = doc->GetAsyncConverter();
    bool finished = false, ended = false;
    QObject context;
    QObject::connect(thread, &AsyncDocumentConverter::ConversionFinished, &context,
                     [&](ConversionParams*) { finished = true; });
    QObject::connect(thread, &QThread::finished, &context, [&] { ended = true; });
    thread->StartConversion(job.get());
    WaitFor([&] { return ended; }, 240000);
    thread->wait();
    run.done = finished;
    if (doc->GetVUDDocument())
        run.skipped = VUDSupport::SkippedLines(doc->GetVUDDocument()->Skipped);
    return run;
}

// The text of an output: a zipped format's XML parts, or the file, with
// every markup tag taken out.
QString OutputText(const QString& path, const char* format)
{
    QByteArray text;
    if (!Python(QStringLiteral("import re, sys, zipfile\n"
                               "p, f = sys.argv[1], sys.argv[2]\n"
                               "if f in ('docx', 'xlsx'):\n"
                               "    z = zipfile.ZipFile(p)\n"
                               "    t = ' '.join(z.read(n).decode('utf-8', 'replace') for n in z.namelist() if "
                               "n.endswith('.xml'))\n"
                               "else:\n"
                               "    t = open(p, encoding='utf-8', errors='replace').read()\n"
                               "print(re.sub('<[^>]*>', ' ', t))\n"),
                {path, QString::fromLatin1(format)}, &text))
        return QString();
    return QString::fromUtf8(text);
}

class SkippedListRoadsTest : public DocumentTest {};

TEST_F(SkippedListRoadsTest, EveryRoadRecordsTheSameSkippedObjectsAndWritesTheRest)
{
#if defined(VUDCONVERT_PATH) && defined(KWBCONVERT_PATH)
    const QString dir = NewFolder(QStringLiteral("skipped-roads"));
    int i = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString pdf = QDir(dir).filePath(QStringLiteral("case%1.pdf").arg(++i));
        {
            QFile file(pdf);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const std::string bytes = c.make();
            ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
        }
        for (const Format& format : kFormats) {
            SCOPED_TRACE(format.name);
            const QString ext = QString::fromLatin1(format.name);
            const QString direct = QDir(dir).filePath(QStringLiteral("case%1-direct.%2").arg(i).arg(ext));
            const QString shown = QDir(dir).filePath(QStringLiteral("case%1-shown.%2").arg(i).arg(ext));
            const Outcome r1 = RunProgramOf(VUDCONVERT_PATH, {ext, pdf, direct});
            const Outcome r2 = ShownThenConverted(pdf, format, shown);
            ASSERT_TRUE(r1.done);
            ASSERT_TRUE(r2.done);
            EXPECT_EQ(Sorted(r1.skipped), Expected(c, format)) << "converted directly";
            EXPECT_EQ(Sorted(r2.skipped), Expected(c, format)) << "shown, then converted";
            for (const QString& out : {direct, shown}) {
                const QString text = OutputText(out, format.name);
                for (int page : c.pages)
                    EXPECT_TRUE(text.contains(QLatin1String(kWords[page])))
                        << out.toStdString() << " lacks " << kWords[page] << ": " << text.toStdString();
            }
        }
        // kwbconvert, the menus' road on the command line, prints the same.
        const QString menu = QDir(dir).filePath(QStringLiteral("case%1-menu.txt").arg(i));
        const Outcome r3 = RunProgramOf(KWBCONVERT_PATH, {QStringLiteral("txt"), pdf, menu});
        ASSERT_TRUE(r3.done);
        EXPECT_EQ(Sorted(r3.skipped), Expected(c, kFormats[0])) << "kwbconvert";
    }
#else
    GTEST_SKIP() << "vudconvert or kwbconvert is not built";
#endif
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
