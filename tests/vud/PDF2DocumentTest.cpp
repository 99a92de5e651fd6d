// The word-processor writer's run on pages the tests make (blank pages of
// known sizes, hand-built token chains): argument and template checks,
// progress and cancel, the DOCX package and the RTF file, disk buffers,
// failing writes; and its DOCX building blocks, their output parsed as XML.

#include "PageModelTestSupport.h"
#include "WriterEngineSupport.h"

#include "converter/Error.h"
#include "converter/Font.h"
#include "converter/Initialize.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PDF2Document.h"

#include "DOD/DAL/Initialize.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/NodeList.h>
#include <Poco/SAX/InputSource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

namespace {

namespace fs = std::filesystem;
using Scratch = Corvanta::TestSupport::ScratchDir;

// The writer takes its file names as wide strings, while the scratch folder helper and the
// literals in these tests are narrow, so paths pass through here on their way in. ToU8 is used for
// the way back, as with the disk buffer's path.
std::wstring W(const std::string& s)
{
    return ToWStr(s);
}

using VUDTest::WriterEngine;

// Selecting the pages is part of the setup because the writer refuses a document without a
// selection with ERR_NO_SELECTION. A test that needs that state has to build its TestDocument
// directly. Each box gives width and length in points, and the document is returned by pointer so
// that a test can still inspect its drawing calls after the run.
std::unique_ptr<TestDocument> Pages(const std::vector<PageBox>& boxes, const Options& options = Options())
{
    auto doc = std::make_unique<TestDocument>(boxes, options);
    doc->SelectAllPages();
    return doc;
}

// The whole conversion runs inside the constructor and the writer is destroyed when this function
// returns, so a test can read the finished file on the next line. If the constructor throws, the
// error passes straight through to the caller. The writer's destructor body does not run then, and
// cleaning up is left to its already built members and to the constructor itself.
void Convert(Document& doc, PDF2Document::ConversionType type, const std::string& path,
             ProgressMonitor* monitor = nullptr)
{
    std::unique_ptr<PDF2Document> writer(new PDF2Document(&doc, type, W(path), monitor));
}

// The entries of a ZIP package in their order, read by Python's zipfile,
// each extracted under `folder`.
std::vector<std::string> Unzip(const std::string& package, const std::string& folder)
{
    // The script receives both paths as separate arguments, so no quoting of the names is needed.
    // The entry names come back on standard output, one a line, in the order of the package's
    // directory, which lets callers check the order of the parts as well as their presence.
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nz.extractall(sys.argv[2])\n"
                        "print('\\n'.join(z.namelist()))",
                        package, folder});
    // A failed run is recorded and the function goes on, since a fatal assertion cannot stand in a
    // function that returns a value. Callers then compare whatever lines came back with their
    // expected list.
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> names;
    std::istringstream in(r.output);
    // Printing an empty list still gives one empty line. Without the check, a package with no
    // entries would come back as one entry with an empty name.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// Parses `xml` (a fragment is wrapped into a root declaring the package's
// namespaces); ADD_FAILURE with the text when it is not well-formed.
Poco::AutoPtr<Poco::XML::Document> Parse(const std::string& xml, bool fragment = true)
{
    // A fragment may hold several elements side by side and uses prefixes it does not declare, and
    // a namespace-aware parser refuses both. A whole part has its own root and may begin with an
    // XML declaration, which must not stand inside another element, so those callers pass false.
    const std::string text =
        fragment ? "<root xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                   "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:w10=\"urn:schemas-microsoft-com:office:word\">" +
                       xml + "</root>"
                 : xml;
    Poco::XML::DOMParser parser;
    try {
        // The parser hands over a new document, and the returned AutoPtr takes that reference, so
        // nothing has to release it by hand. On a parse error the result is null, which Count and
        // Attribute below accept.
        return parser.parseString(text);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not well-formed: " << e.what() << "\n" << text;
        return nullptr;
    }
}

// A document that did not parse gives -1, which no test expects. With 0 instead, a check such as
// "no w:type elements" would pass on broken XML. The node list is a new object owned by the
// caller, hence the AutoPtr.
int Count(Poco::XML::Document* doc, const std::string& name)
{
    if (!doc)
        return -1;
    Poco::AutoPtr<Poco::XML::NodeList> list = doc->getElementsByTagName(name);
    return static_cast<int>(list->length());
}

std::string Attribute(Poco::XML::Document* doc, const std::string& element, const std::string& attribute,
                      unsigned index = 0)
{
    if (!doc)
        return "<none>";
    Poco::AutoPtr<Poco::XML::NodeList> list = doc->getElementsByTagName(element);
    if (index >= list->length())
        return "<none>";
    return static_cast<Poco::XML::Element*>(list->item(index))->getAttribute(attribute);
}

// Stands in for a progress display and doubles as a probe into a running conversion. Each reported
// step is stored, then passed to onStep on the same call stack, so a test can look at temporary
// files or drawing calls at an exact point, or set cancel, which the writer reads through
// InterruptionRequested. Repeated reports of one step are kept as they come.
class RecordingMonitor : public ProgressMonitor {
public:
    int Show(int from, int to, Message) override { return to - from; }
    void SetProgress(int step) override
    {
        steps.push_back(step);
        // The callback is optional, and calling an empty std::function would throw from inside the
        // conversion.
        if (onStep)
            onStep(step);
    }
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override { return cancel; }

    std::vector<int> steps;
    bool cancel = false;
    std::function<void(int)> onStep;
};

} // namespace

// The run ---------------------------------------------------------------------------

TEST(PDF2DocumentRun, ArgumentsAreCheckedBeforeAnythingIsMade)
{
    WriterEngine engine;
    Scratch out;
    auto doc = Pages({{612, 792, 0}});
    // Made without Pages, so no page is selected. The document is valid otherwise, which leaves
    // the missing selection as the one reason for an error.
    auto none = std::make_unique<TestDocument>(std::vector<PageBox>{{612, 792, 0}});
    struct Case {
        Document* doc;
        std::string path;
        ErrorCode code;
    } cases[] = {
        {nullptr, out / "a.docx", ERR_WRONG_PARAM},
        {none.get(), out / "a.docx", ERR_NO_SELECTION},
        {doc.get(), "", ERR_WRONG_PARAM},
    };
    // Each row breaks one argument and keeps the other two usable, so the error code can be tied
    // to that argument. Both formats go through the same three rows, and the empty folder
    // afterwards shows that no output file was created before the check.
    for (const Case& c : cases)
        for (auto type : {PDF2Document::CT_DOCX, PDF2Document::CT_RTF})
            EXPECT_VUD_ERROR(PDF2Document(c.doc, type, W(c.path), nullptr), c.code);
    EXPECT_TRUE(fs::is_empty(out.Path()));
    EXPECT_TRUE(engine.TempFiles().empty());
}

TEST(PDF2DocumentRun, MissingTemplateNamesItAndLeavesNoOutput)
{
    for (const char* missing : {"word/styles.xml", "word/theme/theme1.xml", "_rels/.rels", "[Content_Types].xml"}) {
        WriterEngine engine;
        Scratch out;
        // The template is taken out of the engine's resource folder before the conversion starts.
        // Engine and output folder are made anew in each turn, so that one removal is not mixed
        // with the next and the description can be matched against a single name.
        fs::remove(engine.Resources() / (std::string("DOCX/") + missing));
        auto doc = Pages({{612, 792, 0}, {595, 842, 0}});
        bool thrown = false;
        try {
            Convert(*doc, PDF2Document::CT_DOCX, out / "a.docx");
        } catch (const Error& e) {
            thrown = true;
            EXPECT_EQ(e.Code(), ERR_MISSING_RESOURCE) << missing;
            EXPECT_NE(e.entries[0].description.find(missing), std::string::npos) << e.entries[0].description;
        }
        EXPECT_TRUE(thrown) << missing;
        EXPECT_TRUE(fs::is_empty(out.Path())) << missing;
        // No drawing call at all means that the templates are looked for before the first page is
        // drawn, so a missing one is reported without any page work.
        EXPECT_TRUE(doc->Drawing().calls.empty()) << missing;
    }
}

TEST(PDF2DocumentRun, ProgressReportsFourStepsPerPageAndCancelLeavesNothing)
{
    WriterEngine engine;
    Scratch out;
    {
        auto doc = Pages({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}});
        RecordingMonitor monitor;
        Convert(*doc, PDF2Document::CT_DOCX, out / "p.docx", &monitor);
        // Four steps a page, then the last step once the pages are written and
        // before the package is finished, so the bar leaves the last page.
        const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // Neighbouring equal steps are folded into one, so 0, 0, 1, 2 becomes 0, 1, 2. A step that
        // went backwards would still show up, because a value is compared with the last one kept
        // and not with all earlier ones. Three pages of four steps end at 12.
        std::vector<int> seen;
        for (int s : monitor.steps)
            if (seen.empty() || seen.back() != s)
                seen.push_back(s);
        // The wrapper reports its start (0) once more at creation.
        EXPECT_EQ(seen, expected);
        // Each page is drawn after its first report, in ascending number,
        // and drawn once more for its background.
        ASSERT_EQ(doc->Drawing().calls.size(), 6u);
        // Calls 4 and 5 are the last two of six, and both belong to page 3. The page's own drawing
        // and its background drawing thus follow each other, and the backgrounds are not left for
        // a second round over the document.
        EXPECT_EQ(doc->Drawing().calls[4].page, 3u);
        EXPECT_EQ(doc->Drawing().calls[5].page, 3u);
    }
    // A cancel asked for while page 3 of 5 is converted.
    for (auto type : {PDF2Document::CT_DOCX, PDF2Document::CT_RTF}) {
        Options options;
        // Five pages against a limit of 2 put the body into a disk buffer. The check for temporary
        // files further down therefore also covers the removal of a buffer that was in use when
        // the run was cancelled.
        options.SetNumOfPagesToUseDiskBuf(2);
        auto doc = Pages({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}, {612, 792, 0}, {612, 792, 0}}, options);
        RecordingMonitor monitor;
        monitor.onStep = [&monitor](int step) {
            // Two finished pages account for steps up to 8, so 9 falls into the work on page 3.
            // The request takes effect at a later poll: page 3 still gets both of its drawings,
            // which gives the six calls counted below.
            if (step == 9)
                monitor.cancel = true;
        };
        EXPECT_VUD_ERROR(Convert(*doc, type, out / (type == PDF2Document::CT_DOCX ? "c.docx" : "c.rtf"), &monitor),
                         ERR_ABORTED);
        EXPECT_FALSE(Corvanta::TestSupport::Exists(out / "c.docx"));
        EXPECT_FALSE(Corvanta::TestSupport::Exists(out / "c.rtf"));
        EXPECT_TRUE(engine.TempFiles().empty());
        // Pages 1 to 3 were drawn, each with its background; 4 and 5 never.
        EXPECT_EQ(doc->Drawing().calls.size(), 6u);
    }
}

TEST(PDF2DocumentRun, DocxPackageOfBlankPages)
{
    WriterEngine engine;
    Scratch out;
    // One portrait page, one landscape page and one wider than usual paper. Sizes are written in
    // twips, twenty to a point, so 612 becomes 12240, 842 becomes 16840 and the last page's length
    // of 1000 becomes 20000.
    auto doc = Pages({{612, 792, 0}, {842, 595, 0}, {2000, 1000, 0}});
    Convert(*doc, PDF2Document::CT_DOCX, out / "blank.docx");
    const std::vector<std::string> expected = {
        "word/document.xml", "word/theme/theme1.xml", "word/_rels/document.xml.rels", "word/fontTable.xml",
        "word/settings.xml", "word/styles.xml",       "word/webSettings.xml",         "docProps/app.xml",
        "docProps/core.xml", "_rels/.rels",           "[Content_Types].xml"};
    Scratch parts;
    EXPECT_EQ(Unzip(out / "blank.docx", parts.Path()), expected);

    const std::string document = Corvanta::TestSupport::ReadFile(parts / "word/document.xml");
    const std::string tail = "  </w:body>\n</w:document>";
    // The size must be checked first: both values are unsigned, and a document shorter than the
    // tail would make the difference below wrap to a huge offset and substr throw. The comparison
    // itself shows that nothing follows the closing tags.
    ASSERT_GE(document.size(), tail.size());
    EXPECT_EQ(document.substr(document.size() - tail.size()), tail);
    auto body = Parse(document, false);
    EXPECT_EQ(Count(body, "w:sectPr"), 3);
    EXPECT_EQ(Count(body, "w:type"), 0); // every page starts its own page
    EXPECT_EQ(Attribute(body, "w:pgSz", "w:w", 0), "12240");
    EXPECT_EQ(Attribute(body, "w:pgSz", "w:orient", 0), "");
    EXPECT_EQ(Attribute(body, "w:pgSz", "w:w", 1), "16840");
    EXPECT_EQ(Attribute(body, "w:pgSz", "w:orient", 1), "landscape");
    EXPECT_EQ(Attribute(body, "w:pgSz", "w:h", 2), "20000");

    auto rels = Parse(Corvanta::TestSupport::ReadFile(parts / "word/_rels/document.xml.rels"), false);
    ASSERT_EQ(Count(rels, "Relationship"), 5);
    const char* ids[] = {"rId8", "rId3", "rId7", "rId2", "rId1"};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(Attribute(rels, "Relationship", "Id", i), ids[i]);
    auto types = Parse(Corvanta::TestSupport::ReadFile(parts / "[Content_Types].xml"), false);
    EXPECT_EQ(Count(types, "Override"), 10);
    EXPECT_EQ(Count(types, "Default"), 3);
    EXPECT_EQ(Attribute(types, "Override", "PartName", 0), "/word/footnotes.xml");
    // This pass is an extra one for machines that have the program. With --noout it prints no
    // document and reports through its exit status whether each part could be parsed, including
    // those parts the test does not read itself.
    if (TestTools::HaveProgram("xmllint")) {
        for (const std::string& part : expected)
            EXPECT_EQ(TestTools::Run({"xmllint", "--noout", parts / part}).status, 0) << part;
    }
    EXPECT_TRUE(engine.TempFiles().empty());
}

TEST(PDF2DocumentRun, RtfFileOfBlankPages)
{
    WriterEngine engine;
    Scratch out;
    // With the page margins from the text, a blank page's top margin is 1
    // point: the room below the flow is the page length less 1. Where two
    // points or more are left, a one-point paragraph carries the break.
    struct Case {
        // Page length in points. After the margin of 1, length 2 leaves 1 point, too little for
        // the extra paragraph; 4 leaves 3 and 11 leaves 10, and both get it. Length 16 leaves 15,
        // where the break follows an ordinary paragraph and no line height is fixed. In these
        // strings \fs2 is a font of one point and \sl-20 a line of exactly one point.
        unsigned length;
        std::string end;
    } cases[] = {
        {11, "\\par\\pard\\plain\\fs2\\sl-20\\slmult0\\sect\\sectd\\fs24\\sl-140"},
        {4, "\\par\\pard\\plain\\fs2\\sl-20\\slmult0\\sect\\sectd\\fs24\\sl-60"},
        {2, "\\sect\\sectd\\fs24\\sl-60"},
        {16, "\\par\\pard\\sect\\sectd\\fs24"},
    };
    for (const Case& c : cases) {
        const std::string path = out / ("r" + std::to_string(c.length) + ".rtf");
        // The second page is wider than long, so the section after the break opens with
        // \landscape. The search below uses that word as the end mark: it pins down everything
        // between page 1's bookmark and the next section, and any stray paragraph in between would
        // break the match.
        auto doc = Pages({{612, c.length, 0}, {2000, 1000, 0}});
        Convert(*doc, PDF2Document::CT_RTF, path);
        const std::string rtf = Corvanta::TestSupport::ReadFile(path);
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a prefix test that does not scan the file.
        EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
        EXPECT_NE(rtf.find("{\\fonttbl\n{\\f1000000 Times New Roman;}\n}{\\colortbl;\n}\\viewkind1\\viewscale100"),
                  std::string::npos)
            << rtf;
        // The page background ran and no block was written: "\\pard".
        EXPECT_NE(rtf.find("\\pard\\sb0\\sl-240{\\bkmkstart Pg1}{\\bkmkend Pg1}\\pard" + c.end + "\\landscape"),
                  std::string::npos)
            << rtf;
        // A wide page keeps its width beyond 22 inches, where Word stops.
        EXPECT_NE(rtf.find("\\paperw40000\\paperh20000"), std::string::npos) << rtf;
        // No section break after the last page, which ends with a paragraph
        // of one point.
        const std::string last = "{\\bkmkend Pg2}\\pard\\par\\pard\\plain\\fs2\\sl-20\\slmult0}\n";
        ASSERT_GE(rtf.size(), last.size());
        EXPECT_EQ(rtf.substr(rtf.size() - last.size()), last);
    }
    // An output file that already exists is never replaced.
    Corvanta::TestSupport::WriteFile(out / "exists.rtf", "mine");
    auto doc = Pages({{612, 792, 0}});
    EXPECT_VUD_ERROR(Convert(*doc, PDF2Document::CT_RTF, out / "exists.rtf"), ERR_FILE_CREATE);
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(out / "exists.rtf"), "mine");
    // A folder that does not exist.
    for (auto type : {PDF2Document::CT_RTF, PDF2Document::CT_DOCX}) {
        EXPECT_VUD_ERROR(Convert(*doc, type, out / "missing/x.out"), ERR_FILE_CREATE);
        EXPECT_FALSE(Corvanta::TestSupport::Exists(out / "missing"));
    }
    EXPECT_TRUE(engine.TempFiles().empty());
}

TEST(PDF2DocumentRun, PagesWithTextGetTheirBookmarkBeforeTheFirstBlock)
{
    WriterEngine engine;
    Scratch out;
    auto doc = Pages({{612, 792, 0}, {612, 792, 0}});
    // Two text lines given as left, top, right and bottom in points, with y growing downwards. The
    // left margin is one point less than the leftmost text, 50 - 1 = 49 points or 980 twips. The
    // top one is 40 points, written as -800. On the right 612 - 200 leaves far more than the
    // greatest margin of 72 points, hence 1440.
    PageModelTest::PageContent text;
    text.tokens = {{Token::Text, 50, 40, 200, 52}, {Token::Text, 50, 300, 200, 312}};
    auto font = std::make_shared<Font>();
    font->name = font->faceName = font->secondName = L"Liberation Serif";
    text.fontId = doc->OutputFonts.GetFontID(font, 12, 0xff000000u, false);
    // The contents are keyed by page number, counted from 1. Page 2 gets no entry and so stays
    // blank, which puts both kinds of page start into one file.
    doc->Drawing().contents[1] = text;
    Convert(*doc, PDF2Document::CT_RTF, out / "t.rtf");
    const std::string rtf = Corvanta::TestSupport::ReadFile(out / "t.rtf");
    // Page 1 has text: its margins follow it and its bookmark comes without
    // the empty page's paragraph, in a paragraph one point high; page 2 is
    // empty.
    EXPECT_NE(rtf.find("\\marglsxn980\\margrsxn1440\\margtsxn-800"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\pghsxn15840\\sl-20\\slmult0{\\bkmkstart Pg1}{\\bkmkend Pg1}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\pard\\sb0\\sl-240{\\bkmkstart Pg2}"), std::string::npos) << rtf;
    // The second search starts one character after the first hit, so not finding anything means
    // that the bookmark was written once. A repeated name would leave a link to the page with two
    // possible targets.
    EXPECT_EQ(rtf.find("\\bkmkstart Pg1", rtf.find("\\bkmkstart Pg1") + 1), std::string::npos);
}

TEST(PDF2DocumentRun, PrePassAndDocumentMargins)
{
    WriterEngine engine;
    Scratch out;
    // Drawn before the loop when the selection is no larger than
    // NumOfPagesToCleanTokVHLines: both pages before the first page report.
    {
        Options options;
        // The limit equals the number of selected pages, which is the largest selection that still
        // gets the early pass.
        options.SetNumOfPagesToCleanTokVHLines(2);
        auto doc = Pages({{612, 792, 0}, {612, 792, 0}}, options);
        RecordingMonitor monitor;
        std::size_t drawnAtFirstReport = 0;
        // The number of drawings is taken once, at the first report of step 1, and the zero check
        // keeps a repeated report from overwriting it. Two calls at that moment mean that both
        // pages were drawn before page 1 was processed.
        monitor.onStep = [&](int step) {
            if (step == 1 && drawnAtFirstReport == 0)
                drawnAtFirstReport = doc->Drawing().calls.size();
        };
        Convert(*doc, PDF2Document::CT_DOCX, out / "pre.docx", &monitor);
        EXPECT_EQ(drawnAtFirstReport, 2u);
        // Later only the backgrounds are drawn.
        EXPECT_EQ(doc->Drawing().calls.size(), 4u);
        // A thousand pages are too many to hold drawn at once: each is
        // drawn when its turn comes, as without the first pass.
        options.SetNumOfPagesToCleanTokVHLines(5000);
        // The limit of 5000 would allow the early pass for 1000 pages, so a lower bound inside the
        // writer has to decide. When step 4 is reported, page 1 is done and has cost two drawings.
        // Had the early pass run, the count would be at least 1000. The total of 2000 is again two
        // a page.
        auto many = Pages(std::vector<PageBox>(1000, PageBox{100, 100, 0}), options);
        RecordingMonitor manyMonitor;
        std::size_t drawnAtSecondPage = 0;
        manyMonitor.onStep = [&](int step) {
            if (step == 4 && drawnAtSecondPage == 0)
                drawnAtSecondPage = many->Drawing().calls.size();
        };
        Convert(*many, PDF2Document::CT_RTF, out / "many.rtf", &manyMonitor);
        EXPECT_EQ(drawnAtSecondPage, 2u);
        EXPECT_EQ(many->Drawing().calls.size(), 2000u);
    }
    struct Case {
        Options::PageMargins margins;
        bool header, footer;
        std::string words;
    } cases[] = {
        {Options::PageMarginsDefault, true, false, "\\margl0\\margr0\\margt-20\\margb0\\deftab80"},
        {Options::PageMarginsDefault, false, false, "\\margl0\\margr0\\margt-20\\margb-20\\deftab80"},
        {Options::PageMarginsCustom, false, false, "\\margl1440\\margr209\\margt-720\\margb-720\\deftab80"},
    };
    int n = 0;
    for (const Case& c : cases) {
        Options options;
        options.SetPageMargins(c.margins);
        options.SetAddHeader(c.header);
        options.SetAddFooter(c.footer);
        // Custom values are in points and come out in twips: 72 gives 1440 and 36 gives -720,
        // where the minus sign tells the reader to keep the margin exact. The right margin of
        // 10.49 makes 209.8 twips and is expected as 209, so the product is cut off and not
        // rounded.
        if (c.margins == Options::PageMarginsCustom) {
            options.SetLeftMargin(72);
            options.SetRightMargin(10.49);
            options.SetTopMargin(36);
            options.SetBottomMargin(36);
        }
        auto doc = Pages({{612, 792, 0}}, options);
        const std::string path = out / ("m" + std::to_string(n++) + ".rtf");
        Convert(*doc, PDF2Document::CT_RTF, path);
        const std::string rtf = Corvanta::TestSupport::ReadFile(path);
        EXPECT_NE(rtf.find("\\viewkind1\\viewscale100" + c.words), std::string::npos) << rtf;
        // Only margins taken from the text give section margins.
        EXPECT_EQ(rtf.find("\\marglsxn"), std::string::npos) << rtf;
    }
}

TEST(PDF2DocumentRun, RtfFontNamesAreEscapedInWindows1252)
{
    struct Case {
        // Braces and backslashes steer RTF and need a backslash in front, while a semicolon ends
        // an entry of the font table, so the name is cut there and "d;e" keeps just its d. A
        // control character is dropped. XML's special characters mean nothing in RTF and stay as
        // they are.
        std::wstring name;
        std::string rtf;
    } cases[] = {
        {L"Arial", "Arial"},
        {L"A{b}c\\d;e", "A\\{b\\}c\\\\de"},
        {L"Caf\u00e9 \u20ac", "Caf\\'e9 \\'80"},
        {L"\u0416\u4e2d", "\\u1046?\\u20013?"},
        {L"x\U0001F600", "x\\u-10179?\\u-8704?"},
        {L"\"&<>", "\"&<>"},
        {std::wstring(L"a\x01"
                      L"b"),
         "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PDF2Document::RTFFontName(c.name), c.rtf);
}

TEST(PDF2DocumentRun, LongDocumentsKeepTheirBodyInADiskBuffer)
{
    WriterEngine engine;
    Scratch out;
    for (auto type : {PDF2Document::CT_DOCX, PDF2Document::CT_RTF}) {
        const bool docx = type == PDF2Document::CT_DOCX;
        Options options;
        // Three pages with a limit of 3: the buffer is used as soon as the page count reaches the
        // limit, not just above it.
        options.SetNumOfPagesToUseDiskBuf(3);
        auto doc = Pages({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}}, options);
        RecordingMonitor monitor;
        std::vector<std::string> during;
        // The buffer exists only while the conversion runs, so the temporary folder has to be
        // listed from inside. Step 6 lies in the middle of page 2, when the body is already being
        // written.
        monitor.onStep = [&](int step) {
            if (step == 6)
                during = engine.TempFiles();
        };
        const std::string path = out / (docx ? "d.docx" : "d.rtf");
        Convert(*doc, type, path, &monitor);
        ASSERT_EQ(during.size(), 1u);
        EXPECT_NE(during[0].find("buf"), std::string::npos);
        EXPECT_EQ(fs::path(during[0]).extension(), docx ? ".xml" : ".rtf");
        EXPECT_TRUE(engine.TempFiles().empty());
        // The same file as a run in memory gives.
        auto memory = Pages({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}});
        const std::string inMemory = out / (docx ? "m.docx" : "m.rtf");
        Convert(*memory, type, inMemory);
        // The two packages are compared by their main part and not byte by byte, because ZIP
        // entries carry a modification time that can differ between two runs. The RTF file has no
        // such wrapping here and is compared whole.
        if (docx) {
            Scratch a, b;
            Unzip(path, a.Path());
            Unzip(inMemory, b.Path());
            EXPECT_EQ(Corvanta::TestSupport::ReadFile(a / "word/document.xml"),
                      Corvanta::TestSupport::ReadFile(b / "word/document.xml"));
        } else {
            EXPECT_EQ(Corvanta::TestSupport::ReadFile(path), Corvanta::TestSupport::ReadFile(inMemory));
        }
    }
}

TEST(PDF2DocumentRun, ThreeHundredPagesStreamTheirBodyToDisk)
{
    WriterEngine engine;
    Scratch out;
    for (auto type : {PDF2Document::CT_DOCX, PDF2Document::CT_RTF}) {
        Options options;
        options.SetNumOfPagesToUseDiskBuf(100);
        auto doc = Pages(std::vector<PageBox>(300, PageBox{612, 792, 0}), options);
        RecordingMonitor monitor;
        std::vector<std::string> during;
        monitor.onStep = [&](int step) {
            // With four steps a page, step 1000 is reached after 250 of the 300 pages, when much
            // of the body is on disk. One temporary file at this point shows that the body goes
            // into a single buffer and is not split by page.
            if (step == 4 * 250)
                during = engine.TempFiles();
        };
        const std::string path = out / (type == PDF2Document::CT_DOCX ? "l.docx" : "l.rtf");
        Convert(*doc, type, path, &monitor);
        EXPECT_EQ(during.size(), 1u);
        EXPECT_TRUE(engine.TempFiles().empty());
        if (type == PDF2Document::CT_DOCX) {
            Scratch parts;
            Unzip(path, parts.Path());
            auto body = Parse(Corvanta::TestSupport::ReadFile(parts / "word/document.xml"), false);
            EXPECT_EQ(Count(body, "w:sectPr"), 300);
        } else {
            const std::string rtf = Corvanta::TestSupport::ReadFile(path);
            EXPECT_NE(rtf.find("{\\bkmkend Pg300}"), std::string::npos);
        }
    }
}

TEST(PDF2DocumentRun, WritesThatFailPartWayLeaveNothing)
{
    WriterEngine engine;
    Scratch out;
    // The file-size limit is met in the disk buffer (body on disk) or in the
    // output file itself (body in memory).
    struct Case {
        PDF2Document::ConversionType type;
        // The smallest page count that sends the body to disk. For the 300 pages below, 100 turns
        // the buffer on and 1000 keeps the body in memory, so each format meets the limit on both
        // routes.
        unsigned diskBufferFrom;
        rlim_t limit;
    } cases[] = {
        {PDF2Document::CT_DOCX, 100, 16384},
        {PDF2Document::CT_RTF, 100, 16384},
        {PDF2Document::CT_DOCX, 1000, 2048},
        {PDF2Document::CT_RTF, 1000, 2048},
    };
    for (const Case& c : cases) {
        const std::string path = out / (c.type == PDF2Document::CT_DOCX ? "f.docx" : "f.rtf");
        // The size limit holds for a whole process, and a lowered hard limit cannot normally be
        // raised again, so the conversion runs in a child. The parent keeps its own limits for the
        // remaining cases and for writing the test report.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Passing the limit raises SIGXFSZ, which ends a process by default. With the signal
            // ignored, the write fails with an error code instead, and that is the path the writer
            // has to handle.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            int code = 0;
            try {
                Options options;
                options.SetNumOfPagesToUseDiskBuf(c.diskBufferFrom);
                std::vector<PageBox> boxes(300, PageBox{612, 792, 0});
                auto doc = Pages(boxes, options);
                Convert(*doc, c.type, path);
                code = 10;
            } catch (const Error& e) {
                // The exit status tells the parent what happened: 0 for the expected ERR_FILE_IO,
                // 10 for a conversion that went through, 20 plus the code for another engine error
                // and 99 for a foreign exception. The parent shows the number when the check
                // fails.
                code = e.Code() == ERR_FILE_IO ? 0 : 20 + static_cast<int>(e.Code());
            } catch (...) {
                code = 99;
            }
            // _exit skips exit handlers and the destructors of the child's copies of engine and
            // out. Those objects belong to the parent, which still needs the folders behind them.
            // The document and the writer live inside the try block and have already been
            // destroyed here, so the writer's own cleanup has taken place.
            _exit(code);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "type " << c.type << ", buffer from " << c.diskBufferFrom;
        EXPECT_FALSE(Corvanta::TestSupport::Exists(path)) << "type " << c.type << ", buffer from " << c.diskBufferFrom;
        EXPECT_TRUE(engine.TempFiles().empty());
    }
}

// DOCX building blocks ------------------------------------------------------------

namespace {

// A writer on page 1 of a one-page document, its tokenizer made.
struct Blocks {
    explicit Blocks(unsigned width = 612, unsigned length = 792, Options options = Options())
        : doc(std::vector<PageBox>{{width, length, 0}}, options)
    {
        // This constructor of the writer takes a page and no output path, and it does not run a
        // conversion as the one in Convert does. The tests call single building blocks on it and
        // set the writer's fields by hand. The page is loaded first, since the writer is made for
        // that page.
        doc.GetPage(1)->Load();
        writer.reset(new PDF2Document(&doc, doc.GetPage(1), PDF2Document::CT_DOCX));
    }
    // The text is cut at the put position because the stream can be moved back, as
    // StreamRemoveLastWritten does. str() would still return the characters behind that position,
    // although they no longer belong to the body.
    std::string Body() { return writer->docxDocStream.str().substr(0, writer->docxDocStream.tellp()); }

    // The document is declared before the writer, so it is destroyed after it. The writer holds a
    // pointer to the document, and swapping the two members would leave that pointer dangling
    // during the writer's destruction.
    TestDocument doc;
    std::unique_ptr<PDF2Document> writer;
};

Token* TextToken(std::u16string text, float left, float top, float right, float bottom, double size = 12)
{
    // Mind the order: this helper takes left, top, right, bottom, while the Token constructor
    // wants left, bottom, right, top. Swapped values would turn the token upside down without an
    // error from the compiler.
    Token* t = new Token(Token::Text, left, bottom, right, top, false);
    t->fXMax = right;
    t->sText = text;
    t->vFontIds.assign(text.size(), 0);
    // Every character gets a left edge, evenly spread over the box, next to its entry in the font
    // list. "Box" between 50 and 90 starts its characters at 50, 63.3 and 76.7. An empty text
    // never enters the loop, so there is no division by zero.
    for (std::size_t i = 0; i < text.size(); ++i)
        t->vCharX.push_back(left + (right - left) * static_cast<float>(i) / static_cast<float>(text.size()));
    t->dFontSize = size;
    // Tokens have to be marked active to count: the margin test below switches one off and expects
    // it to be ignored.
    t->bActive = true;
    t->bEmpty = false;
    return t;
}

// Owns a hand-built chain.
struct Chain {
    // The chain owns its tokens from Add onwards, so they are made with new and a test must not
    // delete them. The pointers a test gets back from Add are valid for as long as the chain
    // lives.
    ~Chain() { Tokenizer::DeleteTokenChain(first); }
    // Appends at the end and links both directions, as code that walks the chain may go either
    // way. The token is returned so that a test can set further fields on it in place.
    Token* Add(Token* t)
    {
        if (last) {
            last->pNext = t;
            t->pPrev = last;
        } else {
            first = t;
        }
        return last = t;
    }
    Token* first = nullptr;
    Token* last = nullptr;
};

} // namespace

TEST(PDF2DocumentBlocks, DiskBufferHoldsTheBody)
{
    WriterEngine engine;
    Scratch out;
    // The body goes to the buffer: the memory body stays empty.
    Blocks b;
    bool useDiskBuf = true;
    b.writer->DocxStreamsInitialFilling(useDiskBuf, W(out / "b.docx"));
    EXPECT_TRUE(useDiskBuf);
    b.writer->GetDOCXDocumentStream() << "   <w:p />\n";
    // The memory stream's put position is still 0 after something was written, so
    // GetDOCXDocumentStream has handed out the disk buffer and not the memory stream.
    EXPECT_EQ(b.writer->docxDocStream.tellp(), 0);
    EXPECT_TRUE(b.writer->docxDocDiskBuf.IsOpen());
    const std::wstring buffer = b.writer->docxDocDiskBuf.path;
    EXPECT_NE(buffer.find(L"buf"), std::wstring::npos);
    // The buffer holds the text of the document, so it may be readable and writable for its owner
    // and for nobody else, whatever the process's default mask is.
    EXPECT_EQ(Corvanta::TestSupport::Mode(ToU8(buffer)) & 0777, 0600);
    // Destroying the writer without finishing the package stands for an aborted run: the buffer
    // file and the half-written output both have to disappear.
    b.writer.reset();
    EXPECT_TRUE(engine.TempFiles().empty());
    // The unfinished package goes with the writer.
    EXPECT_FALSE(Corvanta::TestSupport::Exists(out / "b.docx"));
}

TEST(PDF2DocumentBlocks, SectionsWithAndWithoutColumns)
{
    Blocks b(612, 792);
    PDF2Document& w = *b.writer;
    // Margins are set in points and read back in twips: 36 gives -720 at the top, 30 gives 600 on
    // the left. The header distance of 600 comes from the header size of 30 points set below.
    w.dMarginTop = 36;
    w.dMarginBottom = 0;
    w.dMarginLeft = 30;
    w.dMarginRight = 20;
    w.m_headerRelId = 9;
    w.m_footerRelId = 10;
    b.doc.ConvOptions.SetAddHeader(true);
    b.doc.ConvOptions.SetAutoHeader(false);
    b.doc.ConvOptions.SetHeaderSize(30);
    // Columns in twips: 600 to 4600, 5160 to 9000 and 9200 to 11000.
    b.doc.GetPage(1)->PageTokenizer->vColParColumns = {{{600, 4000}, {5160, 3840}, {9200, 1800}}};
    // The first argument picks a set of columns, and -1 stands for none. Attribute looks at the
    // first matching element, so finding three columns at index 0 also shows that this first
    // section wrote no column element of its own.
    w.AddSectDOCX(-1, true);
    const int firstEnd = w.iDocxSectEndPos;
    w.AddSectDOCX(0, true);
    auto xml = Parse(b.Body());
    ASSERT_TRUE(xml);
    EXPECT_EQ(Count(xml, "w:sectPr"), 2);
    EXPECT_EQ(Attribute(xml, "w:headerReference", "r:id"), "rId9");
    EXPECT_EQ(Attribute(xml, "w:footerReference", "r:id"), "rId10");
    EXPECT_EQ(Attribute(xml, "w:pgMar", "w:top", 0), "-720");
    EXPECT_EQ(Attribute(xml, "w:pgMar", "w:bottom", 0), "0");
    EXPECT_EQ(Attribute(xml, "w:pgMar", "w:header", 0), "600");
    EXPECT_EQ(Attribute(xml, "w:pgMar", "w:left", 0), "600");
    // The second is continuous, with header and footer distance 0.
    EXPECT_EQ(Attribute(xml, "w:type", "w:val"), "continuous");
    EXPECT_EQ(Attribute(xml, "w:pgMar", "w:header", 1), "0");
    // The header's id is reset once a section has referred to it, so later sections do not repeat
    // the reference.
    EXPECT_EQ(w.m_headerRelId, -1);
    EXPECT_EQ(Attribute(xml, "w:cols", "w:num"), "3");
    // Gap 560 to the second column: space 160; first width 5160-160-600.
    EXPECT_EQ(Attribute(xml, "w:col", "w:space", 0), "160");
    EXPECT_EQ(Attribute(xml, "w:col", "w:w", 0), "4400");
    // Gap 200: 110; middle width 9200-110-5160.
    EXPECT_EQ(Attribute(xml, "w:col", "w:space", 1), "110");
    EXPECT_EQ(Attribute(xml, "w:col", "w:w", 1), "3930");
    // Last: room to the margin 12240-9200-1800-400 = 840: 160; width
    // 12240-9200-160-400.
    EXPECT_EQ(Attribute(xml, "w:col", "w:w", 2), "2480");
    EXPECT_GT(w.iDocxSectEndPos, firstEnd);

    // The last column is at least 100 twips wide; PageMargins 2 gives a top
    // of -20 for a zero margin.
    int width = 0, space = 0;
    b.doc.GetPage(1)->PageTokenizer->vColParColumns = {{{600, 4000}, {12200, 30}}};
    // Column 1 starts at 12200 on a page 12240 twips wide with a right margin of 400. The room is
    // 12240 - 12200 - 30 - 400 = -390, for which the space is 20, and the width of 12240 - 12200 -
    // 20 - 400 = -380 is raised to the minimum of 100.
    w.CalcColWidth(1, 0, width, space);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(space, 20);
    EXPECT_VUD_ERROR(w.CalcColWidth(2, 0, width, space), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(w.CalcColWidth(0, 1, width, space), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(w.iDistBetweenCols(0, 5), ERR_INCONSISTENCY);
}

TEST(PDF2DocumentBlocks, RunsWithLinksScriptsScaleAndHostileText)
{
    Blocks b;
    PDF2Document& w = *b.writer;
    Chain chain;
    // "see www.a.eu now": the link over characters 5 to 12 (1-based).
    Token* t = chain.Add(TextToken(u"see www.a.eu now", 100, 100, 200, 112));
    // The text splits into "see " (1 to 4), the link (5 to 12, both ends included) and " now",
    // which makes three runs with the middle one inside the hyperlink element.
    t->iLinkCount = 1;
    t->aLinks[0] = {5, 12, L"http://www.a.eu/?a=1&b=\"2\""};
    std::ostringstream out;
    const int before = w.iDocxRelId;
    w.PutTokenTextDOCX(out, t, "", 100, 0, 0, false, false, 1);
    auto xml = Parse(out.str());
    EXPECT_EQ(Count(xml, "w:r"), 3);
    EXPECT_EQ(Count(xml, "w:hyperlink"), 1);
    EXPECT_EQ(w.iDocxRelId, before + 1);
    EXPECT_EQ(Attribute(xml, "w:hyperlink", "r:id"), "rId" + std::to_string(before + 1));
    auto rel = Parse(w.docxRelsStream.str(), true);
    EXPECT_EQ(Count(rel, "Relationship"), 1);
    // The target holds an ampersand and quotation marks, which must be escaped to stand in an
    // attribute. The parser turns them back, so getting the plain address here shows that they
    // were escaped exactly once.
    EXPECT_EQ(Attribute(rel, "Relationship", "Target"), "http://www.a.eu/?a=1&b=\"2\"");
    EXPECT_EQ(Attribute(rel, "Relationship", "TargetMode"), "External");

    // A superscript range on a 6-point token: half-points 18; the width
    // scale above the limit is the limit.
    Token* s = chain.Add(TextToken(u"x2", 100, 130, 110, 136, 6));
    s->vSubSupScripts.push_back({1, 1, 1});
    std::ostringstream scripts;
    w.PutTokenTextDOCX(scripts, s, "", 180, 0, 0, false, false, 1);
    auto sx = Parse(scripts.str());
    EXPECT_EQ(Count(sx, "w:r"), 2);
    EXPECT_EQ(Attribute(sx, "w:vertAlign", "w:val"), "superscript");
    EXPECT_EQ(Attribute(sx, "w:sz", "w:val", 1), "18");
    // The call asks for a width scale of 180 percent, and 150 is written.
    EXPECT_EQ(Attribute(sx, "w:w", "w:val", 0), "150");

    // Control characters and non-characters are dropped; the pending text
    // stands first, collapsed blanks are written once.
    Token* h = chain.Add(TextToken(std::u16string(u"a\u0001b\u000Bc\uFFFEd  e"), 100, 150, 160, 162));
    std::ostringstream hostile;
    w.PutTokenTextDOCX(hostile, h, "<w:r><w:t>p</w:t></w:r>", 100, 0, 1, false, true, 1);
    auto hx = Parse(hostile.str());
    ASSERT_TRUE(hx);
    Poco::AutoPtr<Poco::XML::NodeList> texts = hx->getElementsByTagName("w:t");
    ASSERT_EQ(texts->length(), 2u);
    EXPECT_EQ(texts->item(0)->innerText(), "p");
    EXPECT_EQ(texts->item(1)->innerText(), "abcd e ");
}

TEST(PDF2DocumentBlocks, TextBoxAndAnchoredDrawings)
{
    Blocks b;
    PDF2Document& w = *b.writer;
    Chain chain;
    Token* t = chain.Add(TextToken(u"Box", 50, 60, 90, 72));
    t->iZOrder = 12;
    std::ostringstream out;
    out << "<w:p>";
    // The z-index is the token's order less 10000, so 12 gives -9988. The width is 90.25 - 50 =
    // 40.25 points, written with one decimal as 40.2.
    w.AddTextBoxDOCX(out, 50, 60, 90.25f, 72, 240, t, 100, 1);
    out << "</w:p>";
    auto xml = Parse(out.str());
    const std::string style = Attribute(xml, "v:shape", "style");
    EXPECT_NE(style.find("margin-left:50.0pt;margin-top:60.0pt;width:40.2pt;height:12.0pt; z-index:-9988"),
              std::string::npos)
        << style;
    EXPECT_NE(Attribute(xml, "v:textbox", "style").find("horizontal"), std::string::npos);
    EXPECT_EQ(Attribute(xml, "w:spacing", "w:line", 0), "240");
    t->iRotation = 90;
    // An order of 20000 would give 10000, which is cut to -1. Shapes with a negative z-index are
    // drawn behind the text, and the cut keeps even the highest order on that side.
    t->iZOrder = 20000;
    std::ostringstream rotated;
    w.AddTextBoxDOCX(rotated, 50, 72, 90, 60, 240, t, 100, 1);
    auto rx = Parse(rotated.str());
    EXPECT_NE(Attribute(rx, "v:textbox", "style").find("vertical"), std::string::npos);
    EXPECT_NE(Attribute(rx, "v:shape", "style").find("z-index:-1;"), std::string::npos);

    // Pending drawings go in after the last run, before what followed it.
    std::iostream& body = w.GetDOCXDocumentStream();
    body << "<w:p><w:r/>";
    // This position marks the end of the last run. It must be taken before the closing tag is
    // written, because the pending drawings are inserted exactly here; a later position would
    // place them outside the paragraph.
    w.iDocxParTextPos = static_cast<int>(body.tellp());
    body << "</w:p>";
    w.docxPageStream << "<w:r><w:pict/></w:r>";
    w.InsertAnchParShapesDOCX();
    EXPECT_EQ(b.Body(), "<w:p><w:r/><w:r><w:pict/></w:r></w:p>");
    // Inserting also empties the pending stream. Otherwise the second insertion below would write
    // the first drawing again.
    EXPECT_FALSE(w.docxPageStream.tellp() > 0);
    // Nothing after the last run: the drawings end the body.
    w.iDocxParTextPos = static_cast<int>(body.tellp());
    w.docxPageStream << "<x/>";
    w.InsertAnchParShapesDOCX();
    EXPECT_EQ(b.Body(), "<w:p><w:r/><w:r><w:pict/></w:r></w:p><x/>");

    // The spacer paragraph takes the pending drawings and records where they
    // were put.
    Blocks c;
    c.writer->docxPageStream << "<w:r><w:pict/></w:r>\n";
    // Two spacers are written while one drawing is pending. The single w:pict counted below shows
    // that the first call used the drawing up and that the second found nothing left.
    c.writer->AddEmptyParDOCX(0, 240, true, 4);
    c.writer->AddEmptyParDOCX(0, 240, false, 5);
    auto px = Parse(c.Body());
    EXPECT_EQ(Count(px, "w:p"), 2);
    EXPECT_EQ(Count(px, "w:jc"), 1);
    EXPECT_EQ(Attribute(px, "w:jc", "w:val"), "both");
    EXPECT_EQ(Count(px, "w:pict"), 1);
    EXPECT_EQ(Count(px, "w:br"), 1);
}

TEST(PDF2DocumentBlocks, PageMarginsAndPresentationCompression)
{
    {
        Blocks b(612, 792);
        Chain chain;
        chain.Add(TextToken(u"a", 40, 100, 300, 112));
        chain.Add(TextToken(u"b", 80, 50, 500, 62));
        Token* off = chain.Add(TextToken(u"c", 5, 5, 600, 10));
        off->bActive = false;
        // Leftmost text at 40 gives 39, and the highest at 50 gives a top margin and offset of 50.
        // On the right 612 - 500 = 112 is limited to 72. The inactive token from 5 to 600 would
        // have moved the left, right and top values if it had counted.
        b.writer->CalcPageMargins(chain.first);
        EXPECT_DOUBLE_EQ(b.writer->dMarginLeft, 39);
        EXPECT_DOUBLE_EQ(b.writer->dMarginRight, 72);
        EXPECT_DOUBLE_EQ(b.writer->dMarginTop, 50);
        EXPECT_DOUBLE_EQ(b.writer->dMarginBottom, 1);
        EXPECT_DOUBLE_EQ(b.writer->dTopOffset, 50);
        // Text near the top gives the smallest top margin; no text at all
        // the defaults.
        Chain top;
        top.Add(TextToken(u"t", 100, 8, 590, 20));
        // Text that starts at 8 points gets the smallest top margin, 1. On the right 612 - 590
        // leaves 22 points, of which 10 are kept back, giving 12.
        b.writer->CalcPageMargins(top.first);
        EXPECT_DOUBLE_EQ(b.writer->dMarginTop, 1);
        EXPECT_DOUBLE_EQ(b.writer->dMarginRight, 12);
        b.writer->CalcPageMargins(nullptr);
        EXPECT_DOUBLE_EQ(b.writer->dMarginLeft, 0);
        EXPECT_DOUBLE_EQ(b.writer->dMarginRight, 72);
        EXPECT_DOUBLE_EQ(b.writer->dMarginTop, 1);
    }
    // Groups of equal sizes take the factor of their tightest token.
    struct Case {
        double ratio;
        // The factor is not the ratio itself: 0.70, 0.80 and 0.90 are moved to 0.77, 0.85 and
        // 0.93, while 0.95 stays. At 0.97 the text fits closely enough, and 0 means that no
        // compression is set.
        double factor;
    } cases[] = {{0.70, 0.77}, {0.80, 0.85}, {0.90, 0.93}, {0.95, 0.95}, {0.97, 0.0}};
    for (const Case& c : cases) {
        Blocks b;
        Chain chain;
        Token* a = chain.Add(TextToken(u"aaaa", 0, 0, 100, 12, 12));
        // The first token fits its box exactly and would need no factor alone. It shares a group
        // with the 12.5-point token, whose box of 100 against a set length of 100 / ratio is the
        // tighter one, so both get the same factor. The 20-point token stands apart with 50 / 200
        // = 0.25 and takes the strongest factor.
        a->dLengthInWord = 100;
        Token* tight = chain.Add(TextToken(u"bbbb", 0, 20, 100, 32, 12.5));
        tight->dLengthInWord = 100 / c.ratio;
        Token* other = chain.Add(TextToken(u"cccc", 0, 40, 50, 52, 20));
        other->dLengthInWord = 200;
        b.writer->CalcCompressionForPPT(chain.first);
        EXPECT_DOUBLE_EQ(a->dCompression, c.factor) << c.ratio;
        EXPECT_DOUBLE_EQ(tight->dCompression, c.factor) << c.ratio;
        EXPECT_DOUBLE_EQ(other->dCompression, 0.77) << c.ratio;
    }
    // Small text is fitted as well: a listing at 5 points that the reader's
    // face sets wider than the page.
    {
        Blocks b;
        Chain chain;
        Token* small = chain.Add(TextToken(u"ATOM 1 N", 0, 0, 100, 5, 5));
        // The ratio is 0.875, which gives 0.93. The second token has a ratio of 1, yet at 5.5
        // points it belongs to the same group and takes that factor too.
        small->dLengthInWord = 100 / 0.875;
        Token* fits = chain.Add(TextToken(u"HETATM", 0, 10, 60, 15, 5.5));
        fits->dLengthInWord = 60;
        b.writer->CalcCompressionForPPT(chain.first);
        EXPECT_DOUBLE_EQ(small->dCompression, 0.93);
        EXPECT_DOUBLE_EQ(fits->dCompression, 0.93);
    }
}

TEST(PDF2DocumentBlocks, PackageArchiveMembers)
{
    WriterEngine engine;
    Scratch out;
    Blocks b;
    PDF2Document& w = *b.writer;
    // No package open yet.
    EXPECT_VUD_ERROR(w.OpenFileArchive(L"a.xml"), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(w.WriteArchive(""), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(w.AddFileArchive(L"a.xml", "x", 1), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(w.OpenArchive(L""), ERR_WRONG_PARAM);
    w.OpenArchive(W(out / "p.zip"));
    EXPECT_VUD_ERROR(w.OpenArchive(W(out / "q.zip")), ERR_ALREADY_INITIALIZED);
    // The member name is given with a backslash and must come out with a forward slash, the one
    // separator ZIP allows. Otherwise an unpacker could create a file with a backslash in its name
    // instead of a folder.
    w.AddFileArchive(L"META-INF\\manifest.xml", "<m/>", 4);
    w.OpenFileArchive(L"empty");
    w.WriteArchive("");
    w.CloseFileArchive();
    // A stream moved back to 10 after 50 bytes gives its first 10; more
    // asked for than there is gives what there is, and the stream stays
    // usable.
    std::stringstream stream;
    stream << std::string(50, 'a');
    // The stream still contains all 50 characters, but its put position is back at 10. The length
    // for the copy is therefore taken from tellp; the length of str() would bring back the removed
    // text.
    StreamRemoveLastWritten(stream, 40);
    w.OpenFileArchive(L"ten");
    w.WriteNArchive(stream, 0, static_cast<unsigned long>(stream.tellp()));
    w.CloseFileArchive();
    std::stringstream digits;
    digits << "0123456789";
    w.OpenFileArchive(L"tail");
    // Ten characters from position 5 on leave five, so the request for 100 yields "56789". Reading
    // up to the end sets the stream's end state, which has to be cleared again or the write that
    // follows would be lost.
    w.WriteNArchive(digits, 5, 100);
    w.CloseFileArchive();
    digits << "b";
    EXPECT_TRUE(digits.good());
    EXPECT_VUD_ERROR(w.WriteNArchive(stream, -1, 1), ERR_WRONG_PARAM);
    w.CloseArchive();
    // Closing a second time must do nothing, so that cleanup code can close the package without
    // knowing whether it was closed before.
    w.CloseArchive();
    EXPECT_EQ(w.pArchive, nullptr);
    Scratch parts;
    const std::vector<std::string> expected = {"META-INF/manifest.xml", "empty", "ten", "tail"};
    EXPECT_EQ(Unzip(out / "p.zip", parts.Path()), expected);
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(parts / "META-INF/manifest.xml"), "<m/>");
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(parts / "empty"), "");
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(parts / "ten"), std::string(10, 'a'));
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(parts / "tail"), "56789");
}

TEST(PDF2DocumentRun, PageBackgroundDecisions)
{
    WriterEngine engine;
    Scratch out;
    struct Case {
        const char* name;
        // The limit lies between 50 and 51 pictures, and the first two cases stand on either side
        // of it with everything else equal. One more picture switches the page from no background
        // to a background image.
        int images;
        bool shading;
        bool split;
        int rects;
        std::vector<std::string> zIndexes; // of the page's pictures, in order
    };
    const Case cases[] = {
        {"51 pictures go into a cropped background", 51, false, false, 0, {"z-index:-200000;"}},
        {"50 pictures leave the background out", 50, false, false, 0, {}},
        {"a shading gives a whole-page background", 0, true, false, 0, {"z-index:-100001;"}},
        {"split into one piece per area", 51, false, true, 2, {"z-index:-99993;", "z-index:-99992;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.SetSplitBkgrImage(c.split);
        auto doc = Pages({{612, 792, 0}}, options);
        auto page = doc->GetPage(1);
        page->ImageCount = c.images;
        page->HasShadingOrPattern = c.shading;
        // The area that the page's drawing covers, in points. A cropped background takes its place
        // and size from it: 300 - 72 = 228 wide and 400 - 100 = 300 high, starting at 72 and 100.
        page->DrawingLeft = 72;
        page->DrawingTop = 100;
        page->DrawingRight = 300;
        page->DrawingBottom = 400;
        for (int k = 0; k < c.rects; ++k) {
            ImageRect r;
            r.iLeft = 100 * k;
            r.iTop = 50;
            // For k = 1 the right edge is 100 + 80 + 600 = 780 on a page 612 wide. The piece has
            // to be clipped to the page, which gives the width of 612 - 100 = 512 checked below.
            r.iRight = 100 * k + 80 + 600 * k; // the second reaches past the page
            r.iBottom = 150;
            // The ids 7 and 8 decide the stacking of the pieces: -100000 + 7 = -99993 and -100000
            // + 8 = -99992, so a higher id lies further in front.
            r.iId = 7 + k;
            page->ImageRects.push_back(r);
        }
        const std::string path = out / (std::string("bg") + std::to_string(&c - cases) + ".docx");
        Convert(*doc, PDF2Document::CT_DOCX, path);
        const std::string folder = out / (std::string("bg") + std::to_string(&c - cases));
        const std::vector<std::string> names = Unzip(path, folder);
        const std::string xml = Corvanta::TestSupport::ReadFile(folder + "/word/document.xml");
        std::vector<std::string> seen;
        for (std::size_t at = xml.find("z-index:"); at != std::string::npos; at = xml.find("z-index:", at + 1))
            seen.push_back(xml.substr(at, xml.find(';', at) - at + 1));
        EXPECT_EQ(seen, c.zIndexes) << xml;
        const auto media = std::count_if(names.begin(), names.end(),
                                         [](const std::string& n) { return n.rfind("word/media/", 0) == 0; });
        // The number of stored images has to match the number of pictures referred to, so a
        // background that was decided against must not leave its file in the package.
        EXPECT_EQ(static_cast<std::size_t>(media), c.zIndexes.size());
        if (c.rects == 2) {
            EXPECT_NE(xml.find("margin-left:100.0pt;margin-top:50.0pt;width:512.0pt;"), std::string::npos) << xml;
        }
        if (c.name[0] == '5' && c.images == 51 && !c.split) {
            EXPECT_NE(xml.find("margin-left:72.0pt;margin-top:100.0pt;width:228.0pt;height:300.0pt;"),
                      std::string::npos)
                << xml;
        }
    }
}

TEST(PDF2DocumentRun, BackgroundGoesToTheHeaderFromPageTwo)
{
    WriterEngine engine;
    Scratch out;
    Options options;
    options.SetSplitBkgrImage(false);
    options.SetAddHeader(true);
    options.SetHeaderSize(36);
    auto doc = Pages({{612, 792, 0}, {612, 792, 0}}, options);
    auto font = std::make_shared<Font>();
    font->name = font->faceName = font->secondName = L"Liberation Serif";
    const FontID id = doc->OutputFonts.GetFontID(font, 12, 0xff000000u, false);
    for (unsigned n : {1u, 2u}) {
        PageModelTest::PageContent content;
        // The first line lies within the 36 points of the header area, and the second is body
        // text. The shading flag makes a background necessary on both pages.
        content.tokens = {{Token::Text, 72, 10, 200, 22}, {Token::Text, 72, 300, 200, 312}};
        content.fontId = id;
        doc->Drawing().contents[n] = content;
        doc->GetPage(n)->HasShadingOrPattern = true;
    }
    const std::string path = out / "hf.docx";
    Convert(*doc, PDF2Document::CT_DOCX, path);
    const std::vector<std::string> names = Unzip(path, out / "hf");
    const std::string body = Corvanta::TestSupport::ReadFile(out / "hf/word/document.xml");
    // Page 1 keeps its background in the body; page 2 hands it to its header.
    EXPECT_EQ(body.find("<v:imagedata"), body.rfind("<v:imagedata")) << body;
    EXPECT_NE(body.find("z-index:-100001;"), std::string::npos);
    ASSERT_NE(std::find(names.begin(), names.end(), "word/header2.xml"), names.end());
    const std::string header = Corvanta::TestSupport::ReadFile(out / "hf/word/header2.xml");
    // The header has its own relationship file with its own numbering, so its picture is rId1
    // there. Image files are numbered across the package, which is why this one is image2.
    EXPECT_NE(header.find("<v:imagedata r:id=\"rId1\""), std::string::npos) << header;
    EXPECT_NE(header.find("width:612.0pt;height:792.0pt; z-index:-109999;"), std::string::npos) << header;
    const std::string rels = Corvanta::TestSupport::ReadFile(out / "hf/word/_rels/header2.xml.rels");
    EXPECT_NE(rels.find("Target=\"media/image2.jpeg\""), std::string::npos) << rels;
    EXPECT_EQ(std::find(names.begin(), names.end(), "word/header1.xml"), names.end());
}
