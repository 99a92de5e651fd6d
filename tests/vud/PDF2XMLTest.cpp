// The XML document writer judged by independent readers: xmllint for
// well-formedness and the values it finds by XPath, pdfinfo for metadata and
// page sizes, pdftotext for the words of each page, pdfimages and djpeg for
// the pictures; hostile inputs (control characters, a huge author, a blocked
// folder, a file-size limit, inconsistent shape lists) end cleanly.

#include "TextXMLFixtures.h"

#include "converter/Document.h"
#include "converter/Layout/Iterator.h"
#include "converter/Layout/Token.h"
#include "converter/Shape.h"
#include "converter/Util/StringConv.h"
#include "converter/Image/ImageConverter.h"
#include "converter/output/PDF2XML.h"
#include "converter/output/PageOutputSupport.h"

#include "support/ExpectEngineError.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <set>

namespace {

using namespace Corvanta;
using namespace TextXMLTest;
using TestSupport::Exists;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

// Asks xmllint for one XPath expression and returns the printed answer as text. string() of an
// element that isn't there gives "", so a missing element and an empty one look alike here;
// callers that turn the answer into a number need an expression such as count() that yields one.
std::string XPath(const std::string& file, const std::string& expression)
{
    std::string out = TestTools::Run({"xmllint", "--xpath", expression, file}, TestTools::ErrorOutput::Passed).output;
    // xmllint ends its answer with a newline, so "12\n" has to become "12" before it can equal an
    // expected value. Just one is taken off.
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Complaints from xmllint are recorded as a failure along with the file's path, while the result
// rests on the exit status. Callers can thus stop with ASSERT_TRUE before they query a file that
// doesn't parse.
bool WellFormed(const std::string& file)
{
    // --noout keeps xmllint from echoing the parsed document, which would otherwise fill the
    // output that must be empty.
    const TestTools::Result r = TestTools::Run({"xmllint", "--noout", file});
    EXPECT_EQ(r.output, "") << file;
    return r.status == 0;
}

// A line of `pdfinfo` output after its label, spaces trimmed.
std::string Pdfinfo(const std::vector<std::string>& args, const std::string& label)
{
    std::vector<std::string> command = {"pdfinfo"};
    command.insert(command.end(), args.begin(), args.end());
    for (const std::string& line : Lines(TestTools::Run(command, TestTools::ErrorOutput::Passed).output)) {
        // The label has to start the line, and the first such line wins; a label that pdfinfo
        // doesn't print ends in the empty string below.
        if (line.compare(0, label.size(), label) != 0)
            continue;
        std::string value = line.substr(label.size());
        // For a value of nothing but spaces the search gives npos and the erase empties the
        // string, so a blank value reads the same as a missing label.
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    return "";
}

// The texts of the blockvalue elements of page `page`, read by Python's
// own XML parser.
std::string BlockTexts(const std::string& file, int page)
{
    // The page number is compared as text, since attributes are strings. ElementTree gives None
    // for an element without text, which join would reject, hence the fallback to ''. The space
    // between blocks keeps the last word of one from running into the first word of the next.
    const char* script = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
for p in root.iter('beginpage'):
    if p.get('pagenumber') == sys.argv[2]:
        print(' '.join(b.text or '' for b in p.iter('blockvalue')))
)";
    return TestTools::Run({"/usr/bin/python3", "-c", script, file, std::to_string(page)},
                          TestTools::ErrorOutput::Passed)
        .output;
}

// Hands the base class the external programs these tests rely on. qpdf isn't in the list because
// the one test that uses it asks for it first and does without it otherwise.
class PDF2XMLTest : public WriterTest {
protected:
    PDF2XMLTest() : WriterTest({"gs", "xmllint", "pdfinfo", "pdftotext", "pdfimages", "djpeg"}) {}
};

// Converts each PDF, then compares the metadata, the page geometry and the words with what pdfinfo
// and pdftotext report for the same file, so most expected values are read from the PDF instead of
// being written down here.
TEST_F(PDF2XMLTest, MetadataPagesAndWordsAgreeWithPoppler)
{
    std::vector<std::string> pdfs = {
        Make("cols", kColumns), Make("three", kThreePages), Make("special", kSpecial),
        Write("producer.pdf", HandWritten("Hand made text", "/Author (Pat O'Neil & <Sons>) "
                                                            "/Producer (Prod & <Co> \"x\" >)"))};
    // The turned copy is optional and goes last, so indexes 0 to 3 stay fixed for the checks after
    // the loop, and index 4 exists only if qpdf ran.
    if (TestTools::HaveProgram("qpdf")) {
        ASSERT_EQ(TestTools::Run({"qpdf", "--rotate=+90", pdfs[0], scratch / "turned.pdf"}).status, 0);
        pdfs.push_back(scratch / "turned.pdf");
    }
    for (const std::string& pdf : pdfs) {
        SCOPED_TRACE(pdf);
        const std::string xml = pdf + ".xml";
        // The turned page as the file shows it: the engine's own automatic
        // rotation would turn it upright again.
        const bool turned = pdf == scratch / "turned.pdf";
        if (turned)
            ASSERT_EQ(Vudconvert({"-o", "UseAutoRotation=false", "xml", pdf, xml}), "");
        else
            ASSERT_EQ(Vudconvert({"xml", pdf, xml}), "");
        ASSERT_TRUE(WellFormed(xml));
        const std::string pages = Pdfinfo({pdf}, "Pages:");
        EXPECT_EQ(XPath(xml, "string(/document/metadata/pagecount)"), pages);
        EXPECT_EQ(XPath(xml, "string(/document/metadata/version)"), Pdfinfo({pdf}, "PDF version:"));
        for (const char* field : {"author", "producer"}) {
            // One word serves as both the XML element and the pdfinfo label: "author" becomes
            // "Author:" by moving its first letter from lower to upper case.
            std::string label = field;
            label[0] = static_cast<char>(label[0] - 'a' + 'A');
            std::string expected = Pdfinfo({pdf}, label + ":");
            // pdfinfo prints no line for a field the PDF lacks, so Pdfinfo returns "" and the XML
            // must hold "NA" instead.
            EXPECT_EQ(XPath(xml, std::string("string(/document/metadata/") + field + ")"),
                      expected.empty() ? "NA" : expected);
        }
        // The size is that of the source PDF in bytes, not of the XML.
        EXPECT_EQ(XPath(xml, "string(/document/metadata/size)"), std::to_string(std::filesystem::file_size(pdf)));

        for (int n = 1; n <= std::stoi(pages); ++n) {
            SCOPED_TRACE(n);
            const std::vector<std::string> args = {"-f", std::to_string(n), "-l", std::to_string(n), pdf};
            char label[32];
            // With -f and -l pdfinfo labels its lines by page, the number right-aligned in four
            // columns: page 1 gives "Page    1 size:" and "Page    1 rot:".
            std::snprintf(label, sizeof label, "Page %4d ", n);
            double w = 0, h = 0;
            ASSERT_EQ(std::sscanf(Pdfinfo(args, std::string(label) + "size:").c_str(), "%lf x %lf", &w, &h), 2);
            const int rotation = std::stoi(Pdfinfo(args, std::string(label) + "rot:"));
            // pdfinfo gives the size before rotation, the XML the size as displayed. A page of 595
            // x 842 turned by 90 must therefore appear as 842 wide; 0 and 180 leave the sides as
            // they are.
            if (rotation % 180 != 0)
                std::swap(w, h);
            const std::string page = "//beginpage[@pagenumber='" + std::to_string(n) + "']";
            // The cast drops the fraction instead of rounding, so a width of 595.9 would be
            // expected as "595".
            EXPECT_EQ(XPath(xml, "string(" + page + "/@width)"), std::to_string(static_cast<int>(w)));
            EXPECT_EQ(XPath(xml, "string(" + page + "/@height)"), std::to_string(static_cast<int>(h)));
            EXPECT_EQ(XPath(xml, "string(" + page + "/@rotation)"), std::to_string(rotation));
            if (turned)
                continue;
            // The comparison runs one way: each word pdftotext finds must occur in the XML page,
            // but extra words there, or a different number of repeats, don't fail the test.
            const std::vector<std::string> ours = Words(BlockTexts(xml, n));
            const std::multiset<std::string> have(ours.begin(), ours.end());
            for (const std::string& word : Words(Pdftotext(pdf, {"-f", std::to_string(n), "-l", std::to_string(n)})))
                EXPECT_TRUE(have.count(word)) << word;
        }
    }
    if (pdfs.size() > 4) {
        EXPECT_EQ(XPath(pdfs[4] + ".xml", "string(//beginpage/@width)"), "842");
        EXPECT_EQ(XPath(pdfs[4] + ".xml", "string(//beginpage/@rotation)"), "90");
    }
    // The special characters came through.
    EXPECT_EQ(XPath(pdfs[2] + ".xml", "string(/document/metadata/author)"), "Ana <Caf\xC3\xA9> & \"Bob\" > 'x'");
    EXPECT_EQ(XPath(pdfs[3] + ".xml", "string(/document/metadata/producer)"), "Prod & <Co> \"x\" >");
}

// Three rows of four columns must give exactly 12 entries, so a lost, merged or doubled cell shows
// up in the count even when the rows and cols attributes are right.
TEST_F(PDF2XMLTest, TableGivesOneTableOfThreeRowsAndFourColumns)
{
    const std::string pdf = Make("table", kTable);
    ASSERT_EQ(Vudconvert({"xml", pdf, scratch / "table.xml"}), "");
    const std::string xml = scratch / "table.xml";
    ASSERT_TRUE(WellFormed(xml));
    EXPECT_EQ(XPath(xml, "count(//table)"), "1");
    EXPECT_EQ(XPath(xml, "string(//table/tgroup/@rows)"), "3");
    EXPECT_EQ(XPath(xml, "string(//table/tgroup/@cols)"), "4");
    EXPECT_EQ(XPath(xml, "count(//table//entry)"), "12");
    // Both attributes are in the condition, so exchanged row and column numbers would pick the
    // cell of row 3, column 2 instead.
    EXPECT_EQ(XPath(xml, "string(//entry[@rownum='2'][@colnum='3']/block/blockvalue)"), "737");
    // XPath doesn't see how the file is broken into lines, so the raw text is searched for the one
    // line that carries both closing tags with their exact indentation.
    bool together = false;
    for (const std::string& line : Lines(ReadFile(xml)))
        together = together || line == "        </tgroup>      </table>";
    EXPECT_TRUE(together);
}

TEST_F(PDF2XMLTest, PicturesAndBackgroundsAreSavedBesideTheDocument)
{
    const std::string pdf = Write("twelve.ps", PicturePages(12));
    ASSERT_EQ(TestTools::PdfFromPostScript(pdf, scratch / "twelve.pdf", {"-dCompatibilityLevel=1.4"}).status, 0);
    ASSERT_EQ(Vudconvert({"xml", scratch / "twelve.pdf", scratch / "twelve.xml"}), "");
    const std::string xml = scratch / "twelve.xml";
    ASSERT_TRUE(WellFormed(xml));
    EXPECT_TRUE(Exists(scratch / "twelve_files/background07.jpg"));
    // The stored path begins with a dot and a single backslash, while the folder and the file name
    // are joined by a forward slash.
    EXPECT_EQ(XPath(xml, "string(//beginpage[@pagenumber='7']/image[@type='background'])"),
              ".\\twelve_files/background07.jpg");

    // As many embedded pictures as pdfimages lists, each a JPEG djpeg reads.
    const std::vector<std::string> rows = Lines(TestTools::Run({"pdfimages", "-list", scratch / "twelve.pdf"}).output);
    // Guards the subtraction below, which is unsigned: with fewer than two lines it would wrap to
    // a huge count.
    ASSERT_GE(rows.size(), 2u);
    // pdfimages -list begins with two heading lines, the column names and a rule, so 14 lines
    // would mean 12 pictures.
    const std::size_t listed = rows.size() - 2;
    EXPECT_EQ(XPath(xml, "count(//image[@type='embedded'])"), std::to_string(listed));
    // Picture files are numbered from 1 with three digits, so the loop starts at image001.jpg and
    // ends at the listed count itself.
    for (std::size_t i = 1; i <= listed; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "twelve_files/image%03zu.jpg", i);
        const ImageReaders::Decoded d = ImageReaders::ReadJPEG(scratch / name);
        EXPECT_TRUE(d.ok) << name << " " << d.note;
    }
    EXPECT_EQ(XPath(xml, "string(//image[@type='embedded'][1])"), ".\\twelve_files/image001.jpg");
}

// Looks for the drawn line, rectangle and triangle among the shapes of the XML, with y turned over
// against the 842-point page height, and then checks that a conversion without the two options
// writes no shapes.
TEST_F(PDF2XMLTest, VectorShapesKeepThePostScriptCoordinates)
{
    const std::string pdf = Make("vector", kVector);
    const std::string xml = scratch / "vector.xml";
    ASSERT_EQ(Vudconvert({"-o", "SmartVectGr=false", "-o", "LinesToRTF=true", "xml", pdf, xml}), "");
    ASSERT_TRUE(WellFormed(xml));
    // Allows one point either way: for 242 the values 241 to 243 pass. An empty answer counts as a
    // miss, since std::stoi would throw on it.
    const auto near = [](const std::string& value, int expected) {
        return !value.empty() && std::abs(std::stoi(value) - expected) <= 1;
    };
    // PostScript y is up from the bottom of the 842-point page.
    bool line = false;
    // count() covers the whole document while the index in the loop counts among siblings, so the
    // loop reaches each line as long as they share one parent element.
    const std::string count = XPath(xml, "count(//PDFShape[Type='Line'])");
    for (int i = 1; i <= std::stoi(count); ++i) {
        const std::string s = "//PDFShape[Type='Line'][" + std::to_string(i) + "]/";
        std::string v[4];
        const char* names[4] = {"StartX", "StartY", "EndX", "EndY"};
        for (int k = 0; k < 4; ++k)
            v[k] = XPath(xml, "string(" + s + names[k] + ")");
        // A line has no fixed direction, so the two ends may come in either order. The height 600
        // becomes 842 - 600 = 242.
        line = line || (near(v[0], 100) && near(v[1], 842 - 600) && near(v[2], 250) && near(v[3], 842 - 600)) ||
               (near(v[2], 100) && near(v[3], 842 - 600) && near(v[0], 250) && near(v[1], 842 - 600));
    }
    EXPECT_TRUE(line) << ReadFile(xml);
    EXPECT_TRUE(near(XPath(xml, "string(//PDFShape[Type='Rectangle']/Left)"), 120));
    // Top is the smaller number because y now grows downwards: 842 - 480 = 362, against 842 - 420
    // = 422 for the bottom.
    EXPECT_TRUE(near(XPath(xml, "string(//PDFShape[Type='Rectangle']/Top)"), 842 - 480));
    EXPECT_TRUE(near(XPath(xml, "string(//PDFShape[Type='Rectangle']/Right)"), 200));
    EXPECT_TRUE(near(XPath(xml, "string(//PDFShape[Type='Rectangle']/Bottom)"), 842 - 420));
    // A set makes the starting corner, the direction and a repeated closing corner irrelevant;
    // what counts is that each expected corner lies within one point of some vertex.
    std::set<std::pair<int, int>> vertices;
    const std::string polygon = "//PDFShape[Type='Polygon'][1]/Vertex";
    for (int i = 1; i <= std::stoi(XPath(xml, "count(" + polygon + ")")); ++i)
        vertices.insert({std::stoi(XPath(xml, "string(" + polygon + "[" + std::to_string(i) + "]/X)")),
                         std::stoi(XPath(xml, "string(" + polygon + "[" + std::to_string(i) + "]/Y)"))});
    for (const std::pair<int, int>& corner : {std::pair<int, int>{300, 542}, {400, 542}, {350, 462}}) {
        bool found = false;
        for (const auto& v : vertices)
            found = found || (std::abs(v.first - corner.first) <= 1 && std::abs(v.second - corner.second) <= 1);
        EXPECT_TRUE(found) << corner.first << "," << corner.second;
    }
    // Without the option no shape is written.
    ASSERT_EQ(Vudconvert({"xml", pdf, scratch / "plain.xml"}), "");
    EXPECT_EQ(XPath(scratch / "plain.xml", "count(//PDFShape)"), "0");
}

TEST_F(PDF2XMLTest, SourcesWithoutInformation)
{
    // The doubled backslashes put the octal escapes \001 and \037 into the PDF string itself. XML
    // 1.0 doesn't allow those characters, so the well-formedness check depends on how the writer
    // deals with them.
    const std::string pdf = Write("bare.pdf", HandWritten("Bare \\001words\\037 here"));
    ASSERT_EQ(Vudconvert({"xml", pdf, scratch / "bare.xml"}), "");
    const std::string xml = scratch / "bare.xml";
    ASSERT_TRUE(WellFormed(xml));
    for (const char* field : {"created", "lastmod", "author", "producer"})
        EXPECT_EQ(XPath(xml, std::string("string(/document/metadata/") + field + ")"), "NA") << field;
    EXPECT_EQ(XPath(xml, "string(/document/metadata/size)"), std::to_string(std::filesystem::file_size(pdf)));
    EXPECT_EQ(XPath(xml, "string(/document/metadata/version)"), "1.4");

    WriteFile(scratch / "plain.txt", "Plain source words\n");
    ASSERT_EQ(Vudconvert({"xml", scratch / "plain.txt", scratch / "plain.xml"}), "");
    ASSERT_TRUE(WellFormed(scratch / "plain.xml"));
    // The three queries that follow each find a value, so with a count of 3 author, producer and
    // pagecount are the whole metadata of a text source: it has no size, version or dates.
    EXPECT_EQ(XPath(scratch / "plain.xml", "count(/document/metadata/*)"), "3");
    EXPECT_EQ(XPath(scratch / "plain.xml", "string(/document/metadata/author)"), "NA");
    EXPECT_EQ(XPath(scratch / "plain.xml", "string(/document/metadata/producer)"), "NA");
    EXPECT_EQ(XPath(scratch / "plain.xml", "string(/document/metadata/pagecount)"), "1");
    EXPECT_NE(BlockTexts(scratch / "plain.xml", 1).find("Plain source words"), std::string::npos);
}

TEST_F(PDF2XMLTest, MemoryModeMakesNoFolderAndNoFile)
{
    const std::string pdf = Make("vector", kVector);
    // Counted after the PDF is made, so that file is already included. Counting uses up the
    // iterator, which is why a new one is built for the later comparison.
    const auto before = std::distance(std::filesystem::directory_iterator(scratch.Path()), {});
    std::unique_ptr<VUD::PDF::Document> doc = Open(pdf);
    doc->SelectPage(1);
    // Starts with other content so that the check for a leading "<?xml" also shows that the buffer
    // is replaced and not appended to.
    std::basic_string<unsigned char> data = reinterpret_cast<const unsigned char*>("old");
    {
        // The inner block ends the writer's life before the buffer is read, so whatever its
        // destructor still adds is part of the text checked.
        VUD::PDF2XML writer(L"", data, doc.get(), nullptr);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()), {}), before);
    const std::string text(data.begin(), data.end());
    EXPECT_EQ(text.compare(0, 5, "<?xml"), 0);
    // xmllint needs a file, so the test writes one itself, and only after the folder has been
    // counted.
    WriteFile(scratch / "memory.xml", text);
    EXPECT_TRUE(WellFormed(scratch / "memory.xml"));
    EXPECT_EQ(XPath(scratch / "memory.xml", "count(//image)"), "0");
    EXPECT_NE(BlockTexts(scratch / "memory.xml", 1).find("Vector page caption"), std::string::npos);
}

TEST_F(PDF2XMLTest, HostileTextStaysWellFormed)
{
    // 100,000 characters of markup, quotes and control characters.
    const std::string unit = "a<&\\001\\033>\"'xy";
    std::string author = "/Author (";
    // The limit applies to the escaped form: a unit is 16 characters here but 10 once the PDF
    // string is decoded. The loop stops after 6,250 units, so the decoded author has at most
    // 62,500 characters, and the later bound of 50,000 shows that it wasn't cut short.
    while (author.size() < 100000)
        author += unit;
    author += ")";
    struct Case {
        const char* name;
        std::string pdf;
    };
    // The \000 escapes put zero bytes in the middle of the page text and of the producer, where
    // code that treats them as the end of a string would lose the rest.
    for (const Case& c : {Case{"controls.pdf", HandWritten("A\\001B\\000C\\037D & <E> \\033F", "/Producer (P\\000Q)")},
                          Case{"author.pdf", HandWritten("Long author", author)}}) {
        SCOPED_TRACE(c.name);
        const std::string pdf = Write(c.name, c.pdf);
        const std::string xml = pdf + ".xml";
        ASSERT_EQ(Vudconvert({"xml", pdf, xml}), "");
        EXPECT_TRUE(WellFormed(xml));
    }
    EXPECT_GT(std::stoi(XPath(scratch / "author.pdf.xml", "string-length(/document/metadata/author)")), 50000);
    // The control characters are gone, the markup characters kept.
    EXPECT_EQ(XPath(scratch / "author.pdf.xml", "substring(/document/metadata/author, 1, 3)"), "a<&");
    // Only the ends are checked: a Q at the end proves the zero byte didn't cut the value, while
    // what becomes of it between the two letters is left open.
    const std::string producer = XPath(scratch / "controls.pdf.xml", "string(/document/metadata/producer)");
    EXPECT_EQ(producer.front(), 'P');
    EXPECT_EQ(producer.back(), 'Q');
}

// Each failing conversion must print exactly one error name and leave no XML behind, be it a
// blocked folder, an impossible path or a write that stops halfway.
TEST_F(PDF2XMLTest, FailuresLeaveNoDocument)
{
    const std::string pdf = Make("cols", kColumns);
    // The picture folder's name is taken by a file.
    WriteFile(scratch / "blocked_files", "mine");
    // The folder is named after the output file, blocked.xml giving blocked_files, so the file of
    // that name stands in its way.
    EXPECT_EQ(Vudconvert({"xml", pdf, scratch / "blocked.xml"}), "ERR_FILE_SAVE\n");
    EXPECT_FALSE(Exists(scratch / "blocked.xml"));
    EXPECT_EQ(ReadFile(scratch / "blocked_files"), "mine");
    // A path below a regular file.
    EXPECT_EQ(Vudconvert({"xml", pdf, scratch / "blocked_files/out.xml"}), "ERR_FILE_CREATE\n");
    // A file-size limit stops the writing.
    EXPECT_EQ(VudconvertWithFileLimit({"xml", pdf, scratch / "cut.xml"}, 1500), "ERR_FILE_IO\n");
    EXPECT_FALSE(Exists(scratch / "cut.xml"));
    // A plain-text source has no background picture: the document's own
    // writes hit the limit.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "Line " + std::to_string(i) + " of a long plain text source\n";
    WriteFile(scratch / "long.txt", text);
    EXPECT_EQ(VudconvertWithFileLimit({"xml", scratch / "long.txt", scratch / "long.xml"}, 4096), "ERR_FILE_IO\n");
    EXPECT_FALSE(Exists(scratch / "long.xml"));
    ASSERT_EQ(Vudconvert({"xml", scratch / "long.txt", scratch / "long.xml"}), "");
    // The same source without the limit gives more than 4096 bytes, which confirms that the
    // limited run was stopped by the limit.
    EXPECT_GT(std::filesystem::file_size(scratch / "long.xml"), 4096u);
}

// Feeds shape records straight to the writer. Broken lists must raise ERR_INCONSISTENCY and leave
// the page without shapes; a sound list must then still be accepted by the same writer.
TEST_F(PDF2XMLTest, InconsistentShapeListsAreRefused)
{
    const std::string pdf = Write("bare.pdf", HandWritten("Shapes"));
    std::unique_ptr<VUD::PDF::Document> doc = Open(pdf);
    doc->SelectPage(1);
    std::basic_string<unsigned char> data;
    VUD::PDF2XML writer(L"", data, doc.get(), nullptr);
    const VUD::Page::Ptr page = doc->GetPage(1);

    // Type 0 is a line, 1 the head of a polygon, 2 one of its vertices and 3 its last vertex,
    // which closes it.
    const auto record = [](std::int32_t type, std::uint32_t count, std::int32_t x = 200, std::int32_t y = 400) {
        VUD::Shape s;
        s.iType = type;
        // In a head record this field carries the number of vertices to follow, not a colour.
        s.uColor = count;
        s.iX1 = x;
        s.iY1 = y;
        return s;
    };
    // Records listed oldest first; the page keeps them newest first.
    const auto shapes = [&](const std::vector<VUD::Shape>& oldestFirst) {
        // The reversed range puts the oldest record last. List and cursor are built anew for each
        // case, because a refusal empties the list.
        page->Shapes = std::make_shared<VUD::ShapeRecords>(oldestFirst.rbegin(), oldestFirst.rend());
        // The cursor begins at the last element, the oldest record. std::prev needs a list that
        // isn't empty, so each case must have at least one record.
        page->ShapeCursor = VUD::Iterator<VUD::ShapeRecords>(page->Shapes, std::prev(page->Shapes->end()));
        return page;
    };
    struct Case {
        const char* what;
        std::vector<VUD::Shape> records;
    };
    const VUD::Shape line = record(0, 0);
    // A sound polygon has as many vertices as its head says, the last one of type 3. In the second
    // case a head of 2 is followed by three vertices, in the third a head of 1,000,000 by two, and
    // in the last nothing closes the polygon.
    for (const Case& c : {Case{"head of count 0", {line, record(1, 0), record(3, 0)}},
                          Case{"a vertex too many", {record(1, 2), record(2, 0), record(2, 0), record(3, 0)}},
                          Case{"a head larger than the list", {record(1, 1000000), record(2, 0), record(3, 0)}},
                          Case{"a vertex without head", {line, record(3, 0)}},
                          Case{"a polygon left open", {record(1, 3), record(2, 0), record(2, 0)}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_VUD_ERROR(writer.WriteShapesInfo(shapes(c.records)), VUD::ERR_INCONSISTENCY);
        // A refused page may have no list or an empty one, but no leftover records that a later
        // call could take up.
        EXPECT_FALSE(page->Shapes && !page->Shapes->empty());
    }
    // A consistent list: a line and a box.
    EXPECT_TRUE(writer.WriteShapesInfo(shapes(
        {line, record(1, 4), record(2, 0, 0, 0), record(2, 0, 400, 0), record(2, 0, 400, 200), record(3, 0, 0, 200)})));
    int x[4] = {0, 20, 20, 0}, y[4] = {0, 0, 10, 10};
    // IsRect also rewrites the arrays it is given. Index 1 goes in as (20, 0) and comes out as
    // (21, 11), the far corner of the box moved out by one in both directions, so callers can't
    // count on their vertices afterwards.
    EXPECT_TRUE(writer.IsRect(x, y, 4));
    EXPECT_EQ(x[1], 21);
    EXPECT_EQ(y[1], 11);
    int tx[3] = {0, 20, 10}, ty[3] = {0, 0, 10};
    EXPECT_FALSE(writer.IsRect(tx, ty, 3));
}

} // namespace

namespace {

// A token of `text` whose characters start 10 points apart from x = 100,
// box 100 to 100 + 10 x length (right) and 50 to 62.
std::unique_ptr<VUD::Token> TokenOf(const std::u16string& text)
{
    auto token = std::make_unique<VUD::Token>(VUD::Token::Text, 100.0f, 62.0f, 0.0f, 50.0f, false);
    for (std::size_t i = 0; i < text.size(); ++i)
        token->PushBackChar(text[i], 2, 100.0f + 10.0f * static_cast<float>(i), false);
    // Ends the token 3 points short of the ten-point grid, at 127 for three characters. An
    // expected right edge therefore tells its source: a multiple of ten is the start of the next
    // space, a number ending in 7 the edge of the token.
    token->fXMax = 100.0f + 10.0f * static_cast<float>(text.size()) - 3.0f;
    return token;
}

TEST_F(PDF2XMLTest, BlocksSplitTheirWordsAtSpaces)
{
    const std::string pdf = Write("bare.pdf", HandWritten("Blocks"));
    std::unique_ptr<VUD::PDF::Document> doc = Open(pdf);
    doc->SelectPage(1);
    std::basic_string<unsigned char> data;
    VUD::PDF2XML writer(L"", data, doc.get(), nullptr);
    // In "a b" the characters start at 100, 110 and 120, so the first word ends at 110, where the
    // space starts, and the second runs from 120 to the token's edge at 127. In "ab  cd" the
    // second word starts at 130 because it takes in the second space.
    const struct {
        std::u16string text;
        std::string words;
    } cases[] = {
        {u"a b", "<word left=\"100\" right=\"110\">a</word><word left=\"120\" right=\"127\">b</word>"},
        // The second space of a run goes with the next word.
        {u"ab  cd", "<word left=\"100\" right=\"120\">ab</word><word left=\"130\" right=\"157\"> cd</word>"},
        // Trailing spaces make no word.
        {u"ab ", "<word left=\"100\" right=\"120\">ab</word>"},
        {u"a<b", "<word left=\"100\" right=\"127\">a&lt;b</word>"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<VUD::Token> token = TokenOf(c.text);
        std::wstring text, unused;
        writer.WriteTextInfoToString(0, unused, text, 0, token.get());
        const std::string block = VUD::ToU8(text);
        EXPECT_EQ(block.substr(0, 9), "<block >\n") << block;
        // The words are searched for together with the tags on either side, so an extra or missing
        // word element breaks the match.
        EXPECT_NE(block.find("</blockvalue>" + c.words + "</block>\n"), std::string::npos) << block;
    }
    // A font number that isn't known gives an empty string, not an error.
    EXPECT_EQ(writer.GetFontInfo(9999), L"");
    // The style suffix is dropped and Arial stays unquoted, while Verdana below is put in quotes;
    // both get serif as the fallback.
    EXPECT_EQ(writer.GetFontFace(L"Arial-BoldMT"), L"Arial,serif");
    EXPECT_EQ(writer.GetFontFace(L"Verdana"), L"'Verdana',serif");
    EXPECT_EQ(writer.GetFontStyle(L"Foo-Oblique"), L"oblique");
    EXPECT_TRUE(writer.IsBold(L"Foo-Bold"));
}

} // namespace

namespace {

using namespace Corvanta;

// A 24-bit picture of `width` x `height` with a diagonal stripe; `mark`
// changes the last pixel's blue byte.
VUD::ImageConverter::Ptr StripedPicture(long width, long height, unsigned char mark)
{
    // Three bytes per pixel with no padding between rows, so 40 x 24 takes 2,880 bytes. The
    // product is widened to std::size_t before it is multiplied out.
    std::shared_ptr<unsigned char[]> pixels(new unsigned char[std::size_t(width) * height * 3]);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                pixels[std::size_t((y * width + x) * 3 + c)] =
                    static_cast<unsigned char>(std::abs(x - y) < 3 ? 40 * c : 255);
    // The last pixel lies off the stripe in both sizes used here and is already 255, so a mark of
    // 255 changes nothing and a mark of 0 changes a single byte.
    pixels[std::size_t(width) * height * 3 - 1] = mark;
    auto image = std::make_shared<VUD::ImageConverter>();
    image->Adopt(std::move(pixels), width, height, 24);
    return image;
}

// What the plain saver writes for `image` at `quality`.
std::string PlainJPEG(TestSupport::ScratchDir& dir, const std::string& name, VUD::ImageConverter& image,
                      VUD::ImageQuality quality)
{
    image.SaveJPEG(VUD::ToWStr(dir / name), quality);
    return TestSupport::ReadFile(dir / name);
}

} // namespace

// The saver of repeated pictures writes what the plain saver writes: from
// its kept bytes for an equal picture in another buffer, encoded again for
// a picture that differs in its last byte, in its size or in the quality
// asked for; a file already at the path is replaced.
TEST(RepeatedPictureJPEG, WritesWhatThePlainSaverWrites)
{
    TestSupport::ScratchDir dir;
    const VUD::ImageConverter::Ptr first = StripedPicture(40, 24, 255);
    // The same pixels as the first picture but in a buffer of their own, so comparing pointers
    // wouldn't be enough to recognise them as equal.
    const VUD::ImageConverter::Ptr equal = StripedPicture(40, 24, 255);
    const VUD::ImageConverter::Ptr lastByte = StripedPicture(40, 24, 0);
    // 48 x 20 and 40 x 24 both come to 960 pixels, so the buffers are equally long and only the
    // dimensions or the contents can tell these pictures apart.
    const VUD::ImageConverter::Ptr wider = StripedPicture(48, 20, 255);
    const std::string atNinety = PlainJPEG(dir, "plain-90.jpg", *first, 90);
    const std::string atFifty = PlainJPEG(dir, "plain-50.jpg", *first, 50);
    const std::string changed = PlainJPEG(dir, "plain-changed.jpg", *lastByte, 90);
    const std::string wide = PlainJPEG(dir, "plain-wide.jpg", *wider, 90);
    // Makes sure the changed byte reaches the encoded file; otherwise the step with that picture
    // couldn't reveal bytes kept from another one.
    ASSERT_NE(atNinety, changed);

    // The name belongs to step 4 of the loop below, which has to replace this file's content.
    TestSupport::WriteFile(dir / "4.jpg", "an earlier conversion's picture");
    // One saver serves all the steps, so what it kept from one picture is still there when the
    // next arrives, and the order of the steps matters.
    VUD::RepeatedPictureJPEG saver;
    const struct {
        VUD::ImageConverter::Ptr image;
        VUD::ImageQuality quality;
        const std::string* expected;
    } steps[] = {{first, 90, &atNinety}, {equal, 90, &atNinety}, {first, 90, &atNinety}, {lastByte, 90, &changed},
                 {first, 90, &atNinety}, {first, 50, &atFifty},  {wider, 90, &wide},     {equal, 90, &atNinety}};
    int k = 0;
    for (const auto& step : steps) {
        const std::string name = std::to_string(k++) + ".jpg";
        saver.Save(step.image, VUD::ToWStr(dir / name), step.quality);
        // Comparing inside EXPECT_TRUE keeps the binary JPEG data out of the failure message.
        EXPECT_TRUE(TestSupport::ReadFile(dir / name) == *step.expected) << "step " << name;
    }
    // A null picture is refused before anything is created at the path, as the next line confirms.
    EXPECT_VUD_ERROR(saver.Save(nullptr, VUD::ToWStr(dir / "x.jpg"), 90), VUD::ERR_WRONG_PARAM);
    EXPECT_FALSE(TestSupport::Exists(dir / "x.jpg"));
}
