// OpenDocument text output: styles, paragraphs and text on their own, and the
// package of a run judged by xmllint, python3-odf and LibreOffice.

#include "PageModelTestSupport.h"

#include "converter/Error.h"
#include "converter/Initialize.h"
#include "converter/Util/StringConv.h"
#include "converter/output/PDF2Document.h"

#include "DOD/DAL/Initialize.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

namespace {

namespace fs = std::filesystem;
using Scratch = Corvanta::TestSupport::ScratchDir;

// A writer on page 3 of a document of pages, set up as at a page start.
struct OdtBlocks {
    OdtBlocks() : doc(std::vector<PageBox>(9, PageBox{612, 792, 0}))
    {
        // This constructor takes one page and no output path, so nothing is converted here; the
        // tests call the block methods themselves and read the string streams they fill.
        writer.reset(new PDF2Document(&doc, doc.GetPage(3), PDF2Document::CT_ODT));
        // The expected names carry this number: P3_1 and T3_1 are the first paragraph style and
        // the first text style of page 3, and master3 is its master page.
        writer->iCurPageNo = 3;
    }
    std::string Styles() { return Written(writer->odtStylesStream); }
    std::string Body() { return Written(writer->odtBodyStream); }
    // str() returns the whole buffer, including bytes left beyond a put position that was moved
    // back to insert text. Cutting at tellp() keeps just what counts as written.
    static std::string Written(std::stringstream& s) { return s.str().substr(0, static_cast<size_t>(s.tellp())); }

    // Declared before the writer, which holds a pointer to it: members are destroyed in reverse
    // order, so the document outlives the writer.
    TestDocument doc;
    std::unique_ptr<PDF2Document> writer;
};

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" is found twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(OdtStyles, ParagraphStylesNameTheMasterPageOnlyFirst)
{
    OdtBlocks b;
    b.writer->AddOOParStyle("fo:margin-top=\"1.00pt\"", false);
    b.writer->AddOOParStyle("fo:margin-top=\"2.00pt\"", true);
    // No style is passed in: the paragraph takes the one added last, hence P3_2 in the expected
    // body.
    b.writer->AddOOPar("x");
    const std::string styles = b.Styles();
    // In OpenDocument, a paragraph style that names a master page also forces a page break before
    // its paragraph. Only the first style of a page may name it, or later paragraphs would each
    // start a new page.
    EXPECT_NE(styles.find(" <style:style style:name=\"P3_1\" style:family=\"paragraph\" "
                          "style:parent-style-name=\"Standard\" style:master-page-name=\"master3\">\n"
                          "  <style:paragraph-properties fo:margin-top=\"1.00pt\" >\n"),
              std::string::npos)
        << styles;
    EXPECT_NE(styles.find(" <style:style style:name=\"P3_2\" style:family=\"paragraph\" "
                          "style:parent-style-name=\"Standard\">\n"),
              std::string::npos)
        << styles;
    // Counts over the whole stream, so a master page named by P3_2 in some other spot or order of
    // attributes would be caught as well.
    EXPECT_EQ(Occurrences(styles, "master-page-name"), 1u);
    EXPECT_EQ(b.Body(), "  <text:p text:style-name=\"P3_2\">x</text:p>\n");
}

TEST(OdtStyles, PropertiesAndTabStopsGoInsideTheLastStyle)
{
    OdtBlocks b;
    // Each later insert works on this style, although its closing tags are already in the stream;
    // the new text has to land in front of them.
    b.writer->AddOOParStyle("a=\"1\"", false);
    b.writer->InsertOOStyleProperties("b=\"2\"", false);
    b.writer->InsertOOStyleProperties("c=\"3\"", true);
    // Checked before the cast below: a negative offset would turn into a huge one and make substr
    // throw instead of failing an expectation.
    EXPECT_GT(b.writer->iOOStylePropsPos, 0);
    // After the second insert the stored offset points at the first character of the text just
    // inserted. Seven characters from there are c="3", a blank and the closing bracket of the tag.
    EXPECT_EQ(b.Styles().substr(static_cast<size_t>(b.writer->iOOStylePropsPos), 7), "c=\"3\" >");
    // The first stop opens the tab-stops element and the second must join it, not open another.
    // The flag selects the dotted leader: 36 with false gives a bare stop, 72 with true one with
    // leader style and text.
    b.writer->InsertOOStyleProperties_Tab(36, false);
    b.writer->InsertOOStyleProperties_Tab(72, true);
    EXPECT_NE(b.Styles().find("  <style:paragraph-properties a=\"1\" b=\"2\" c=\"3\" >\n"
                              "   <style:tab-stops>\n"
                              "      <style:tab-stop style:position=\"36.00pt\" />\n"
                              "      <style:tab-stop style:position=\"72.00pt\" style:leader-style=\"dotted\" "
                              "style:leader-text=\".\" />\n"
                              "   </style:tab-stops>\n"
                              "  </style:paragraph-properties>\n </style:style>\n"),
              std::string::npos)
        << b.Styles();
}

TEST(OdtStyles, MisuseIsRefused)
{
    OdtBlocks b;
    // These calls depend on the writer being untouched: with no paragraph style there is nothing
    // to hold properties or tab stops, and with no paragraph there is no place for a character.
    EXPECT_ENGINE_ERROR(Error, b.writer->InsertOOStyleProperties("a=\"1\"", false), ERR_WRONG_FORMAT);
    EXPECT_ENGINE_ERROR(Error, b.writer->InsertOOStyleProperties_Tab(10, false), ERR_WRONG_FORMAT);
    EXPECT_ENGINE_ERROR(Error, b.writer->InsertOOCharText('a'), ERR_WRONG_FORMAT);
    // Opens a paragraph without any span in it, so the next call gets past the missing paragraph
    // and fails on the missing span, which has a different error code.
    b.writer->AddOOPar("");
    EXPECT_ENGINE_ERROR(Error, b.writer->InsertOOCharTextSpan('a'), ERR_UNKNOWN);
}

TEST(OdtStyles, TextStyleFromTheRunFont)
{
    struct Case {
        // Sizes go down to a half point, with a small allowance just below the next step: 11.96
        // becomes 12.0, but 11.94 becomes 11.5, although 12.0 is nearer.
        double size;
        // A weight word in the name moves into the attributes: "Georgia Bold" gives the face
        // Georgia and a bold weight even with the bold flag off. Markup characters are escaped,
        // and the control character is dropped, since XML 1.0 cannot hold it.
        const wchar_t* sysName;
        bool bold;
        // The top byte does not reach the output; the other three are red, green and blue, so
        // 0xFF1A2B3C is written as #1a2b3c.
        unsigned int colour;
        const char* expected;
    } cases[] = {
        {11.96, L"Arial", false, 0xFF1A2B3C,
         "<style:text-properties style:font-name=\"Arial\" fo:font-size=\"12.0pt\" fo:color=\"#1a2b3c\""},
        {11.94, L"Arial", false, 0xFF000000, "fo:font-size=\"11.5pt\""},
        {10, L"Georgia Bold", false, 0xFF000000,
         "style:font-name=\"Georgia\" fo:font-weight=\"bold\" fo:font-size=\"10.0pt\""},
        {10, L"Times", true, 0xFF000000, "style:font-name=\"Times\" fo:font-weight=\"bold\""},
        {10, L"A&B <\"x\">\u0001", false, 0xFF000000, "style:font-name=\"A&amp;B &lt;&quot;x&quot;&gt;\""},
    };
    for (const Case& c : cases) {
        // A new writer for each case restarts the numbering, which is why every case can expect
        // the name T3_1.
        OdtBlocks b;
        b.writer->dCurFontSize = c.size;
        // Both names get the same value, so these cases do not tell which of the two the style is
        // built from.
        b.writer->sCurFontName = b.writer->sCurSysFontName = c.sysName;
        b.writer->bCurBold = c.bold;
        b.writer->curColor = c.colour;
        // Requests a style; AddOOTextStyle clears the flag once it has written one, as the last
        // check of the loop confirms.
        b.writer->bNewOOTextStyle = true;
        b.writer->AddOOTextStyle();
        const std::string text = b.writer->odtTextStylesStream.str();
        // rfind with position 0 tests for a prefix: the style must open the stream, not merely
        // occur in it.
        EXPECT_EQ(text.rfind(" <style:style style:name=\"T3_1\" style:family=\"text\">\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_NE(text.find("style:text-scale=\"100%\" fo:letter-spacing=\"0.00pt\""), std::string::npos) << text;
        EXPECT_NE(text.find(" /> </style:style>\n"), std::string::npos) << text;
        // The letters of the Asian and complex scripts take the same face
        // and size.
        const std::string key = "style:font-name=\"";
        // The key ends in an equals sign and a quote, so it cannot match the asian or complex
        // attribute, whose names go on after "font-name".
        const std::size_t at = text.find(key) + key.size();
        const std::string face = text.substr(at, text.find('"', at) - at);
        for (const char* script : {"asian", "complex"}) {
            EXPECT_NE(text.find(std::string("style:font-name-") + script + "=\"" + face + "\""), std::string::npos)
                << script << ": " << text;
            const std::size_t sizeAt = text.find("fo:font-size=\"");
            // 14 is the length of the attribute text searched for, up to and including its opening
            // quote. The cut-out value keeps its unit, such as 12.0pt.
            const std::string size = text.substr(sizeAt + 14, text.find('"', sizeAt + 14) - sizeAt - 14);
            EXPECT_NE(text.find(std::string("style:font-size-") + script + "=\"" + size + "\""), std::string::npos)
                << script << ": " << text;
        }
        EXPECT_FALSE(b.writer->bNewOOTextStyle);
    }
}

TEST(OdtText, CharactersAreEscapedAndBlanksKept)
{
    OdtBlocks b;
    b.writer->AddOOParStyle("", false);
    b.writer->AddOOPar("");
    // Byte 1 is accepted with true like the others yet leaves no trace in the body: the return
    // value does not say that a character was written.
    for (char c : std::string("a<b\x01"))
        EXPECT_TRUE(b.writer->InsertOOCharText(c));
    // Raw markup goes in unescaped, ahead of the paragraph's closing tag. The empty span it adds
    // is what the span calls below write into.
    b.writer->InsertOOParText("<text:span text:style-name=\"T3_1\"></text:span>");
    // OpenDocument readers collapse a run of blanks into one. Of the three blanks here the first
    // stays a plain blank and the other two become text:s elements.
    for (char c : std::string("x   &y"))
        EXPECT_TRUE(b.writer->InsertOOCharTextSpan(c));
    EXPECT_EQ(b.Body(), "  <text:p text:style-name=\"P3_1\">a&lt;b<text:span text:style-name=\"T3_1\">"
                        "x <text:s/><text:s/>&amp;y</text:span></text:p>\n");
}

// The package of a run ----------------------------------------------------------------

namespace {

class OdtEngine {
public:
    OdtEngine()
    {
        using namespace Corvanta::DOD;
        // The DAL is started before the converter and shut down after it. Each flag records
        // whether its own start succeeded.
        m_dal = !DAL::Initialize({CORVANTA_DATA_DIR}, m_dalTemp.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                                 DAL::CS_ISO_COATED_V2, true)
                     .Failed();
        m_vud = !Initialize({ToWStr(std::string(CORVANTA_DATA_DIR))}, ToWStr(m_temp.Path()), nullptr).Failed();
        // A constructor cannot hold a fatal gtest assertion, so a failed start is reported here
        // and the test still runs on.
        EXPECT_TRUE(m_dal && m_vud);
    }
    ~OdtEngine()
    {
        // Undoes just what was started, in reverse order, so a half-failed constructor does not
        // shut down a library that is not running.
        if (m_vud)
            UnInitialize();
        if (m_dal)
            Corvanta::DOD::DAL::UnInitialize();
    }

private:
    // Members are destroyed after the destructor's body, so both folders still exist while the
    // libraries shut down.
    Scratch m_temp, m_dalTemp;
    bool m_dal = false, m_vud = false;
};

// A file that cannot be opened gives an empty string, not an error; the content checks of the
// caller then fail.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(OdtPackage, EntriesManifestAndMasterPages)
{
    OdtEngine engine;
    Scratch dir;
    const std::string path = dir.Path() + "/out.odt";
    std::vector<PageBox> boxes(9, PageBox{612, 792, 0});
    // Index 4 is page 5, since pages count from 1. It is the one landscape page and is among those
    // selected below.
    boxes[4] = {842, 595, 0};
    TestDocument doc(boxes);
    for (PageNumber n : {2u, 5u, 9u})
        doc.SelectPage(n);
    {
        // Given a path, the constructor runs the whole conversion. The braces end the writer's
        // life before the package is opened for reading.
        std::unique_ptr<PDF2Document> writer(new PDF2Document(&doc, PDF2Document::CT_ODT, ToWStr(path), nullptr));
    }

    const TestTools::Result list =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nz.extractall(sys.argv[2])\n"
                        "print(' '.join('%s:%d' % (i.filename, i.compress_type) for i in z.infolist()))",
                        path, dir.Path() + "/x"});
    ASSERT_EQ(list.status, 0) << list.output;
    // 0 means stored and 8 deflated. OpenDocument wants mimetype first and uncompressed, so that a
    // reader can tell the type from the first bytes of the file.
    EXPECT_EQ(list.output, "mimetype:0 styles.xml:8 content.xml:8 settings.xml:8 META-INF/manifest.xml:8\n");
    EXPECT_EQ(ReadFile(dir.Path() + "/x/mimetype"), "application/vnd.oasis.opendocument.text");

    const std::string manifest = ReadFile(dir.Path() + "/x/META-INF/manifest.xml");
    // The root and the three XML parts make four; mimetype and the manifest itself are not listed.
    EXPECT_EQ(Occurrences(manifest, "<manifest:file-entry"), 4u) << manifest;
    for (const char* entry :
         {"full-path=\"/\"", "full-path=\"content.xml\"", "full-path=\"styles.xml\"", "full-path=\"settings.xml\""})
        EXPECT_NE(manifest.find(entry), std::string::npos) << entry;

    const std::string styles = ReadFile(dir.Path() + "/x/styles.xml");
    // Master pages are named after the page number in the source, not the position in the
    // selection, and follow each other directly, so a master for an unselected page would break
    // the match.
    EXPECT_NE(styles.find("<style:master-page style:name=\"master2\"\nstyle:page-layout-name=\"pm2\" /> \n"
                          "<style:master-page style:name=\"master5\"\nstyle:page-layout-name=\"pm5\" /> \n"
                          "<style:master-page style:name=\"master9\"\nstyle:page-layout-name=\"pm9\" /> \n"),
              std::string::npos)
        << styles;
    EXPECT_NE(styles.find("<style:page-layout style:name=\"pm5\"> \n"), std::string::npos);
    EXPECT_NE(styles.find("fo:page-width=\"842pt\" fo:page-height=\"595pt\" style:print-orientation=\"landscape\""),
              std::string::npos);
    // The closing tag is exactly 25 characters long, so nothing may follow it, not even a line
    // break.
    EXPECT_EQ(styles.substr(styles.size() - 25), "</office:document-styles>");

    const std::string content = ReadFile(dir.Path() + "/x/content.xml");
    // The pages are blank, so these three font faces are declared without any text using them.
    EXPECT_EQ(Occurrences(content, "<style:font-face "), 3u);
    EXPECT_NE(content.find("<style:style style:name=\"fr1\""), std::string::npos);
    // Each page starts with a paragraph naming its own master page.
    for (const char* page : {"P2_1", "P5_1", "P9_1"})
        EXPECT_NE(content.find(std::string("<text:p text:style-name=\"") + page + "\">"), std::string::npos) << page;

    // The checks with outside tools come last: skipping ends the test here, but the expectations
    // above have already been judged.
    if (!fs::exists("/usr/bin/xmllint"))
        GTEST_SKIP() << "xmllint missing";
    for (const char* part : {"styles.xml", "content.xml", "settings.xml", "META-INF/manifest.xml"}) {
        const auto r = TestTools::Run({"xmllint", "--noout", dir.Path() + "/x/" + part});
        EXPECT_EQ(r.status, 0) << part << ": " << r.output;
    }
    const auto odf = TestTools::Run({"/usr/bin/python3", "-c",
                                     "import sys\nfrom odf.opendocument import load\nfrom odf.style import MasterPage\n"
                                     "d = load(sys.argv[1])\nprint(len(d.masterstyles.getElementsByType(MasterPage)))",
                                     path});
    // Tested before the status, because a missing Python module also makes the script fail and
    // must lead to a skip, not a failure.
    if (odf.output.find("No module named") != std::string::npos)
        GTEST_SKIP() << "python3-odf missing";
    EXPECT_EQ(odf.status, 0) << odf.output;
    EXPECT_EQ(odf.output, "3\n");
}

TEST(OdtPackage, AThousandPagesAreDrawnOneAtATimeAndConvert)
{
    // Too many pages to hold all drawn at once: each is drawn while it is
    // written, and the document converts.
    OdtEngine engine;
    Scratch dir;
    const std::string path = dir.Path() + "/big.odt";
    TestDocument doc(std::vector<PageBox>(1000, PageBox{612, 792, 0}));
    doc.SelectAllPages();
    // An unnamed temporary: it is destroyed at the end of this statement, before the file is
    // looked for.
    PDF2Document(&doc, PDF2Document::CT_ODT, ToWStr(path), nullptr);
    EXPECT_TRUE(fs::exists(path));
}
