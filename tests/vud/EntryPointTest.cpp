// The conversion entry points of the document: the order of their checks,
// which of them run in the custom spreadsheet mode, the options they set for
// a conversion and put back, and the selection marks and structures they
// leave. The format writers behind them are the later writers' business;
// here a writer is reached when its own error (ERR_NOT_IMPLEMENTED, or
// ERR_ABORTED for a cancel) comes back, or, for a writer that converts,
// when no check refused the call.

#include "PageWriterTestSupport.h"

#include "converter/ProgressMonitor.h"
#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace PageModelTest;
using Corvanta::TestSupport::ScratchDir;

namespace {

// Notes what the document looked like whenever the running conversion asked
// whether to cancel, and answers with `cancel`.
class SnapshotMonitor : public ProgressMonitor {
public:
    explicit SnapshotMonitor(const Document& doc) : m_doc(doc) {}
    int Show(int, int, Message) override { return 100; }
    void SetProgress(int) override {}
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override
    {
        seen.push_back(m_doc.ConvOptions);
        return cancel;
    }

    bool cancel = false;
    std::vector<Options> seen;

private:
    const Document& m_doc;
};

using Call = std::function<void(Document&, ProgressMonitor*, const std::wstring&)>;

struct EntryPoint {
    const char* name;
    Call call;
    // Converts in the custom spreadsheet mode (else refuses it).
    bool inCustomMode;
    // Works in the custom spreadsheet mode only.
    bool preview;
    // Its writer converts: past the checks it runs (and may make a file).
    bool built = false;
};

const std::vector<EntryPoint>& EntryPoints()
{
    static const std::vector<EntryPoint> all = {
        {"ConvertToText(path)", [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToText(p, m); },
         false, false, true},
        {"ConvertToText(text)",
         [](Document& d, ProgressMonitor* m, const std::wstring&) {
             std::wstring text;
             d.ConvertToText(text, m, nullptr);
         },
         false, false, true},
        {"ConvertToRTF(0)",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToRTF(p, m, Document::RTF_Simple); },
         false, false, true},
        {"ConvertToRTF(2)",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToRTF(p, m, Document::RTF_Frames); },
         false, false, true},
        {"ConvertToMSWord2007",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) {
             d.ConvertToMSWord2007(p, m, Document::MSWord2007_Frames);
         },
         false, false, true},
        {"ConvertToOOoWriter",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToOOoWriter(p, m); }, false, false,
         true},
        {"ConvertToMSPowerPoint2007",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToMSPowerPoint2007(p, m); }, false,
         false, true},
        {"ConvertToACAD",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToACAD(p, true, false, m); }, false,
         false, true},
        {"ConvertToOOoImpress",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToOOoImpress(p, m); }, false, false,
         true},
        {"ConvertToHTML", [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToHTML(p, m); }, false,
         false, true},
        {"ConvertToXMLDocument",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToXMLDocument(p, m); }, false, false,
         true},
        {"ConvertToImages",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) {
             d.ConvertToImages(std::filesystem::path(p).parent_path().wstring(), L"page", m, PDF2Image::PNG, false,
                               false, 72, 0, 0, 90, 0);
         },
         false, false, true},
        {"ConvertToCSV", [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToCSV(p, m); }, true,
         false, true},
        {"ConvertToMSExcel2007",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToMSExcel2007(p, m); }, true, false,
         true},
        {"ConvertToOOoCalc", [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToOOoCalc(p, m); },
         true, false, true},
        {"ConvertToMSExcel21(0)",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) {
             d.ConvertToMSExcel21(p, m, Document::MSExcel21_Auto);
         },
         true, false, true},
        {"ConvertToXMLSpreadsheet",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToXMLSpreadsheet(p, m); }, true, false,
         true},
        {"ConvertToCSVPreview",
         [](Document& d, ProgressMonitor* m, const std::wstring&) {
             std::wstring text;
             d.ConvertToCSVPreview(text, m, PageRange{0, 0});
         },
         true, true, true},
        {"ConvertToTablePreview",
         [](Document& d, ProgressMonitor* m, const std::wstring&) {
             Table table;
             d.ConvertToTablePreview(table, m, PageRange{0, 0});
         },
         true, true, true},
    };
    return all;
}

const std::vector<PageBox> kThreePages = {{612, 792, 0}, {612, 792, 0}, {612, 792, 0}};

// A document whose pages each hold one text token.
std::unique_ptr<TestDocument> NewDocument()
{
    auto doc = std::make_unique<TestDocument>(kThreePages);
    for (PageNumber p = 1; p <= 3; ++p) {
        TokenBox box;
        box.left = 100;
        box.top = 100;
        box.right = 200;
        box.bottom = 112;
        doc->Drawing().contents[p].tokens = {box};
    }
    return doc;
}

// Gives every page tokens whose selection marks are set.
void MarkTokens(TestDocument& doc)
{
    for (PageNumber p = 1; p <= doc.GetPagesNum(); ++p) {
        const Page::Ptr page = doc.GetPage(p);
        page->Load();
        TokenBox box;
        box.right = 10;
        box.bottom = 10;
        TestDraw::Append(*page->PageTokenizer, box);
        for (Token* t = page->PageTokenizer->pFirst; t; t = t->pNext)
            t->bActive = true;
    }
}

// Switches the custom spreadsheet mode on over the selected pages as one
// range. The column analysis finds no table on these few tokens and leaves
// the range skipped with an empty selection, which the mode never has when
// it finds tables: the range's page keeps a table area's rectangle.
void EnterCustomMode(TestDocument& doc)
{
    doc.EnableCustSpreadsheetMode(Document::ForecastOneRange, nullptr);
    if (doc.Selections.empty())
        doc.Selections[1] = {{0, 100, 0, 100}};
}

ErrorCode CodeOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Error& e) {
        return e.Code();
    }
    return ERR_SUCCESS;
}

} // namespace

TEST(EntryPoint, ChecksComeFirstInTheirOrderAndCreateNoFile)
{
    ScratchDir dir;
    const std::wstring path = std::filesystem::path(dir / "out").wstring();
    for (const EntryPoint& e : EntryPoints()) {
        struct Case {
            const char* state;
            bool select;
            bool customMode;
            ErrorCode expected;
        };
        const ErrorCode converts = ERR_NOT_IMPLEMENTED;
        const std::vector<Case> cases = {
            {"nothing selected", false, false, e.preview ? ERR_OBJ_NOT_SUPPORTED_OPERATION : ERR_NO_SELECTION},
            {"a page selected", true, false, e.preview ? ERR_OBJ_NOT_SUPPORTED_OPERATION : converts},
            {"custom spreadsheet mode", true, true, e.inCustomMode ? converts : ERR_OBJ_NOT_SUPPORTED_OPERATION},
        };
        for (const Case& c : cases) {
            auto doc = NewDocument();
            if (c.select)
                doc->SelectPage(2);
            if (c.customMode)
                EnterCustomMode(*doc);
            const auto selection = doc->Selections;
            SnapshotMonitor monitor(*doc);
            const ErrorCode code = CodeOf([&] { e.call(*doc, &monitor, path); });
            if (e.built && c.expected == converts) {
                // A writer that converts got past the checks.
                EXPECT_NE(code, ERR_NO_SELECTION) << e.name << ", " << c.state;
                EXPECT_NE(code, ERR_OBJ_NOT_SUPPORTED_OPERATION) << e.name << ", " << c.state;
                for (const auto& made : std::filesystem::directory_iterator(dir.Path()))
                    std::filesystem::remove_all(made.path());
            } else {
                EXPECT_EQ(code, c.expected) << e.name << ", " << c.state;
            }
            if (c.expected != converts) {
                EXPECT_TRUE(monitor.seen.empty()) << e.name << ", " << c.state << ": a writer ran";
            }
            EXPECT_EQ(doc->IsCustSpreadsheetModeEnabled(), c.customMode) << e.name << ", " << c.state;
            EXPECT_EQ(doc->Selections.size(), selection.size()) << e.name << ", " << c.state;
            EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << e.name << ", " << c.state;
        }
    }
}

TEST(EntryPoint, SearchablePDFNeedsAnOCREngineBeforeAnything)
{
    for (const bool select : {false, true})
        for (const bool customMode : {false, true}) {
            auto doc = NewDocument();
            if (select)
                doc->SelectPage(1);
            if (customMode)
                doc->EnableCustSpreadsheetMode(Document::ForecastNone, nullptr);
            EXPECT_VUD_ERROR(doc->ConvertToSearchablePDF(L"/nonexistent/out.pdf", nullptr), ERR_FEATURE_NOT_AVAILABLE);
        }
}

TEST(EntryPoint, OptionsAreSetForTheConversionAndPutBackHoweverItEnds)
{
    // Each row: the options before the call, and the changes the writer must
    // see.
    Options acadBefore;
    acadBefore.SetSmartVectGr(true);
    acadBefore.SetLinesToRTF(false);
    acadBefore.SetImagesToBkgrnd(true);
    acadBefore.SetRotatedCharsToBkgrnd(true);
    acadBefore.SetOCRMode(Options::OCRModeAllPages);
    acadBefore.SetProcessHyperLinks(true);
    acadBefore.SetShadingTilingOn(true);
    Options acadDuring = acadBefore;
    acadDuring.SetSmartVectGr(false);
    acadDuring.SetLinesToRTF(true);
    acadDuring.SetImagesToBkgrnd(false);
    acadDuring.SetRotatedCharsToBkgrnd(false);
    acadDuring.SetOCRMode(Options::OCRModeNoPages);
    acadDuring.SetProcessHyperLinks(false);
    acadDuring.SetShadingTilingOn(false);

    Options plainBefore;
    plainBefore.SetRotatedCharsToBkgrnd(false);
    plainBefore.SetConvertImagePages(false);
    Options rotatedDuring = plainBefore;
    rotatedDuring.SetRotatedCharsToBkgrnd(true);
    Options slidesDuring = rotatedDuring;
    slidesDuring.SetConvertImagePages(true);

    const struct {
        const char* name;
        Call call;
        Options before, during;
    } cases[] = {
        {"ConvertToACAD DXF",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToACAD(p, false, true, m); }, acadBefore,
         acadDuring},
        {"ConvertToACAD DWG",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToACAD(p, true, false, m); }, acadBefore,
         acadDuring},
        {"ConvertToOOoWriter",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToOOoWriter(p, m); }, plainBefore,
         rotatedDuring},
        {"ConvertToMSPowerPoint2007",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToMSPowerPoint2007(p, m); }, plainBefore,
         slidesDuring},
        {"ConvertToOOoImpress",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToOOoImpress(p, m); }, plainBefore,
         rotatedDuring},
        {"ConvertToHTML", [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToHTML(p, m); },
         plainBefore, rotatedDuring},
        {"ConvertToText", [](Document& d, ProgressMonitor* m, const std::wstring& p) { d.ConvertToText(p, m); },
         plainBefore, plainBefore},
        {"ConvertToMSWord2007",
         [](Document& d, ProgressMonitor* m, const std::wstring& p) {
             d.ConvertToMSWord2007(p, m, Document::MSWord2007_Standard);
         },
         plainBefore, plainBefore},
    };
    for (const auto& c : cases)
        for (const bool cancel : {false, true}) {
            TestDocument doc(kThreePages, c.before);
            doc.SelectPage(1);
            SnapshotMonitor monitor(doc);
            monitor.cancel = cancel;
            // A folder that exists: the writer runs in the conversion's
            // staging folder there.
            const Corvanta::TestSupport::ScratchDir folder;
            const std::string out = folder / "out";
            const ErrorCode code = CodeOf([&] { c.call(doc, &monitor, std::wstring(out.begin(), out.end())); });
            if (std::string(c.name) == "ConvertToMSWord2007") {
                // The word-processor writer converts: without resource
                // folders its template check fails before any page.
                EXPECT_EQ(code, ERR_NOT_INITIALIZED) << c.name;
                EXPECT_TRUE(doc.ConvOptions == c.before) << c.name;
                continue;
            }
            // Writers that convert, to the end or to a failure of their own.
            static const std::set<std::string> converting = {"ConvertToOOoWriter", "ConvertToMSPowerPoint2007",
                                                             "ConvertToHTML", "ConvertToText", "ConvertToOOoImpress"};
            if (converting.count(c.name) || std::string(c.name).rfind("ConvertToACAD", 0) == 0) {
                EXPECT_NE(code, ERR_NOT_IMPLEMENTED) << c.name;
                EXPECT_TRUE(doc.ConvOptions == c.before) << c.name;
                continue;
            }
            EXPECT_EQ(code, cancel ? ERR_ABORTED : ERR_NOT_IMPLEMENTED) << c.name;
            ASSERT_EQ(monitor.seen.size(), 1u) << c.name;
            EXPECT_TRUE(monitor.seen[0] == c.during) << c.name << (cancel ? ", cancelled" : ", failed");
            EXPECT_TRUE(doc.ConvOptions == c.before) << c.name << (cancel ? ", cancelled" : ", failed");
        }
}

TEST(EntryPoint, SpreadsheetConversionsLeaveNoTokenMarked)
{
    for (const EntryPoint& e : EntryPoints()) {
        if (!e.inCustomMode)
            continue;
        for (const bool customMode : {false, true}) {
            auto doc = NewDocument();
            doc->SelectPage(1);
            if (customMode)
                EnterCustomMode(*doc);
            MarkTokens(*doc);
            ASSERT_GT(MarkedTokens(*doc), 0);
            const ErrorCode code = CodeOf([&] { e.call(*doc, nullptr, L"/nonexistent/out"); });
            if (e.preview && !customMode) {
                EXPECT_EQ(code, ERR_OBJ_NOT_SUPPORTED_OPERATION) << e.name;
            } else {
                // A built writer fails on the unwritable path, or converts.
                if (!e.built)
                    EXPECT_EQ(code, ERR_NOT_IMPLEMENTED) << e.name << (customMode ? " in the mode" : "");
                else
                    EXPECT_NE(code, ERR_NOT_IMPLEMENTED) << e.name << (customMode ? " in the mode" : "");
                EXPECT_EQ(MarkedTokens(*doc), 0) << e.name << (customMode ? " in the mode" : "");
            }
        }
    }
}

TEST(EntryPoint, Excel21OverAOneRangeStructureLeavesTheModeOffAndTheSelectionAsItWas)
{
    const struct {
        const char* what;
        std::vector<PageNumber> pages;
        ErrorCode expected;
    } cases[] = {
        {"pages 1 and 3 do not follow each other", {1, 3}, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        // The calculation pass runs over the structure; the output pass then
        // cannot stage its file in a folder that does not exist.
        {"pages 2 and 3", {2, 3}, ERR_FILE_CREATE},
        {"page 2", {2}, ERR_FILE_CREATE},
    };
    for (const auto& c : cases) {
        auto doc = NewDocument();
        for (PageNumber p : c.pages)
            doc->SetSelection(p, {{10, 20, 30, 40}, {50, 60, 70, 80}});
        MarkTokens(*doc);
        const auto selection = doc->Selections;
        const ErrorCode code =
            CodeOf([&] { doc->ConvertToMSExcel21(L"/nonexistent/out.xls", nullptr, Document::MSExcel21_OneRange); });
        // The structure is built before anything else: the rotation of the
        // first selected page is detected in it, by one drawing.
        EXPECT_EQ(code, c.expected) << c.what;
        if (c.expected == ERR_OBJ_NOT_SUPPORTED_OPERATION) {
            EXPECT_TRUE(doc->Drawing().calls.empty()) << c.what;
        } else {
            // One drawing for the structure, one per page for its column
            // measurement (no page finds a table); the output pass draws
            // nothing before its file is staged.
            ASSERT_EQ(doc->Drawing().calls.size(), 1u + c.pages.size()) << c.what;
            EXPECT_EQ(doc->Drawing().calls[0].page, c.pages[0]) << c.what;
        }
        EXPECT_FALSE(doc->IsCustSpreadsheetModeEnabled()) << c.what;
        for (const Page::Ptr& page : doc->Pages)
            EXPECT_FALSE(page->RangeCSData) << c.what;
        ASSERT_EQ(doc->Selections.size(), selection.size()) << c.what;
        for (const auto& entry : selection) {
            const auto& now = doc->Selections.at(entry.first);
            ASSERT_EQ(now.size(), entry.second.size()) << c.what;
            for (std::size_t i = 0; i < now.size(); ++i) {
                EXPECT_EQ(now[i].Top, entry.second[i].Top) << c.what;
                EXPECT_EQ(now[i].Right, entry.second[i].Right) << c.what;
            }
        }
        EXPECT_TRUE(doc->SavedSelections.empty()) << c.what;
        EXPECT_EQ(MarkedTokens(*doc), 0) << c.what;
    }
}

TEST(EntryPoint, Excel21FormatsBeyondOneDoNothingAfterTheSelectionCheck)
{
    auto doc = NewDocument();
    const auto format = static_cast<Document::MSExcel21Format>(7);
    EXPECT_VUD_ERROR(doc->ConvertToMSExcel21(L"/nonexistent/out.xls", nullptr, format), ERR_NO_SELECTION);
    doc->SelectPage(1);
    EXPECT_NO_THROW(doc->ConvertToMSExcel21(L"/nonexistent/out.xls", nullptr, format));
    EXPECT_FALSE(doc->IsCustSpreadsheetModeEnabled());

    // Format 1 in the mode converts over the structure as it stands.
    doc->EnableCustSpreadsheetMode(Document::ForecastOneRange, nullptr);
    const auto record = doc->GetPage(1)->RangeCSData;
    // The structure keeps its band selected: the mode converts it, and
    // cannot create the file.
    EXPECT_VUD_ERROR(doc->ConvertToMSExcel21(L"/nonexistent/out.xls", nullptr, Document::MSExcel21_OneRange),
                     ERR_FILE_CREATE);
    EXPECT_TRUE(doc->IsCustSpreadsheetModeEnabled());
    EXPECT_EQ(doc->GetPage(1)->RangeCSData, record);
}

TEST(EntryPoint, Excel21TurnsTheSelectionWithAPageItsRotationDetectionTurned)
{
    auto doc = NewDocument();
    // Page 2 reads sideways: the detection turns it by 90 degrees.
    doc->Drawing().contents[2].glyphs = {0, 100, 0, 0};
    doc->SetSelection(2, {{10, 20, 30, 40}});
    doc->SetSelection(3, {{50, 60, 70, 80}});
    TestDocument expected(kThreePages);
    expected.Selections = doc->Selections;
    expected.RotateSelectionClockwise(2, 612, 792, 90);

    EXPECT_EQ(CodeOf([&] { doc->ConvertToMSExcel21(L"/nonexistent/out.xls", nullptr, Document::MSExcel21_OneRange); }),
              ERR_FILE_CREATE);
    EXPECT_EQ(doc->GetPage(2)->Rotation, 90u);
    EXPECT_FALSE(doc->IsCustSpreadsheetModeEnabled());
    ASSERT_EQ(doc->Selections.size(), 2u);
    for (PageNumber p : {2u, 3u}) {
        const Document::Selection& got = doc->Selections.at(p).at(0);
        const Document::Selection& want = expected.Selections.at(p).at(0);
        EXPECT_EQ(std::make_tuple(got.Top, got.Bottom, got.Left, got.Right),
                  std::make_tuple(want.Top, want.Bottom, want.Left, want.Right))
            << p;
    }
    EXPECT_NE(doc->Selections.at(2).at(0).Top, 10);
}
