// The range colours and the preview spans of the custom spreadsheet
// controller over pages whose skip state and range the test scripts, among
// them ranges that cannot be read or that do not hold their page.

#include "kwb/MainView/ConversionDoubles.h"

#include "KWB/Actions/ActionManager.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/CustomExcelPanel.h"
#include "KWB/CustomExcelConversion/CustomExcelWidget.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace Corvanta {
namespace KWBTest {
namespace {

namespace CEC = KWB::CEC;

class ScriptedDoc;

// A page that answers its skip state and range as scripted; a failing skip
// read reports an error and answers skipped, as the real page does.
class ScriptedPage : public ConversionPageDouble {
public:
    ScriptedPage(ConversionDocDouble* doc, quint32 no) : ConversionPageDouble(doc, no, QSizeF(200, 300)) {}
    bool IsSkipped(KWB::Error* error) const override
    {
        if (error)
            error->Clear();
        if (failSkip) {
            if (error)
                *error = KWB::Error(KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION, __PRETTY_FUNCTION__, __LINE__);
            return true;
        }
        ++reads;
        return skipped;
    }
    CEC::PageRange GetRange(KWB::Error* error) const override
    {
        // A walk that keeps coming back here is stopped past every page.
        if (++reads > 100)
            return CEC::PageRange{~0u - 1, ~0u - 1};
        if (failRange) {
            if (error)
                *error = KWB::Error(KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION, __PRETTY_FUNCTION__, __LINE__);
            return CEC::PageRange{0, 0};
        }
        return range;
    }
    bool skipped = false;
    bool failSkip = false;
    bool failRange = false;
    CEC::PageRange range{0, 0};
    mutable int reads = 0;
};

class ScriptedDoc : public ConversionDocDouble {
public:
    explicit ScriptedDoc(int pages) : ConversionDocDouble({})
    {
        for (int i = 0; i < pages; ++i)
            m_scripted << std::make_shared<ScriptedPage>(this, quint32(i + 1));
        InitializeForConversion();
    }
    quint32 GetPageCount() const override { return quint32(m_scripted.size()); }
    bool IsInCustomSpreadsheetMode(KWB::Error* error) const override
    {
        if (error)
            error->Clear();
        return inMode;
    }
    bool inMode = false;
    std::shared_ptr<KWB::IPage> GetPage(quint32 n) const override
    {
        return n >= 1 && n <= GetPageCount() ? m_scripted[int(n) - 1] : nullptr;
    }
    ScriptedPage* At(quint32 n) const { return m_scripted[int(n) - 1].get(); }

private:
    QList<std::shared_ptr<ScriptedPage>> m_scripted;
};

// Ranges as "first-last" words, "s" for a skipped page, "s?" for a skipped
// page whose range cannot be read, "x" for a page whose skip state cannot be
// read; a range is given on each of its pages.
std::unique_ptr<KWB::MainDocView> ViewOf(const std::vector<std::string>& pages, ScriptedDoc** doc)
{
    *doc = new ScriptedDoc(int(pages.size()));
    for (quint32 p = 1; p <= pages.size(); ++p) {
        const std::string& page = pages[p - 1];
        ScriptedPage* scripted = (*doc)->At(p);
        if (page == "s") {
            scripted->skipped = true;
        } else if (page == "s?") {
            scripted->skipped = true;
            scripted->failRange = true;
        } else if (page == "x") {
            scripted->failSkip = true;
        } else {
            unsigned first = 0, last = 0;
            sscanf(page.c_str(), "%u-%u", &first, &last);
            scripted->range = CEC::PageRange{first, last};
        }
    }
    return std::make_unique<KWB::MainDocView>(*doc);
}

QString Colours(const KWB::MainDocView& view)
{
    QString colours;
    for (quint32 p = 1; p <= view.GetPageCount(); ++p) {
        const QColor c = view.GetPageItem(p)->GetCECRangeBackgroundColor();
        colours += c == QColor(77, 199, 64) ? 'g' : c == QColor(253, 57, 57) ? 'r' : c.alpha() == 0 ? 't' : '?';
    }
    return colours;
}

TEST(CECRangeColoursTest, RangesAlternateAndUnreadableRangesStillEndTheWalk)
{
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        const char* colours;
    } const cases[] = {
        {"two ranges around a skipped page", {"1-2", "1-2", "s", "4-6", "4-6", "4-6"}, "ggtrrr"},
        {"three ranges", {"1-2", "1-2", "3-3", "4-4"}, "ggrg"},
        {"an unreadable range colours its page alone", {"1-1", "0-0", "3-4", "3-4"}, "grgg"},
        {"a range that does not hold its page", {"2-3", "2-3", "2-3"}, "grr"},
        {"a range past the last page", {"1-1", "2-4294967295", "2-4294967295"}, "grr"},
        {"a page whose skip state fails is left transparent", {"1-1", "x", "3-3"}, "gtr"},
        {"no pages", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDoc* doc = nullptr;
        auto view = ViewOf(c.pages, &doc);
        KWB::CECDocController* controller = view->GetCECDocController();
        QSignalSpy changed(controller, &KWB::CECDocController::PageRangesChanged);
        controller->UpdatePageRangeColors();
        EXPECT_EQ(Colours(*view).toStdString(), c.colours);
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(CECRangeColoursTest, EachRangeIsReadOnce)
{
    ScriptedDoc* doc = nullptr;
    auto view = ViewOf({"1-3", "1-3", "1-3", "s", "5-6", "5-6"}, &doc);
    view->GetCECDocController()->UpdatePageRangeColors();
    // The first page of a range: skip state and range; a skipped page: its
    // skip state; the other pages of a range are not asked.
    const int reads[] = {2, 0, 0, 1, 2, 0};
    for (quint32 p = 1; p <= 6; ++p)
        EXPECT_EQ(doc->At(p)->reads, reads[p - 1]) << p;
}

TEST(CECRangeColoursTest, PreviewSpansWithoutPagesToPreviewOnlyRebuildTheModel)
{
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        CEC::PageRange range; // given to DoTablePreview; (0, 0): the whole document
    } const cases[] = {
        {"(0, 0)", {"1-1", "2-2"}, {0, 0}},
        {"(3, 0)", {"1-1", "2-2"}, {3, 0}},
        {"(5, 4)", {"1-1", "2-2"}, {5, 4}},
        {"every page skipped", {"s", "s", "s"}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDoc* doc = nullptr;
        auto view = ViewOf(c.pages, &doc);
        QSignalSpy rebuilt(doc, &KWB::BasicConversionDocument::TablePreviewChanged);
        QSignalSpy started(doc->GetCustomExcelWorker(), &QThread::started);
        if (std::string(c.what) == "every page skipped")
            view->GetCECDocController()->UpdateTablePreview();
        else
            view->GetCECDocController()->DoTablePreview(c.range);
        EXPECT_EQ(rebuilt.count(), 1);
        EXPECT_EQ(started.count(), 0);
        EXPECT_FALSE(doc->GetCustomExcelWorker()->isRunning());
        EXPECT_EQ(doc->GetDocumentInteractionMode(), KWB::DocumentInteractionMode::ReadOnly);
    }
}

TEST(CECRangeColoursTest, UnreadablePagesAreReportedAndStopTheirCommand)
{
    ScriptedDoc* doc = nullptr;
    auto view = ViewOf({"1-1", "x", "3-3"}, &doc);
    KWB::CECDocController* controller = view->GetCECDocController();
    qRegisterMetaType<KWB::Error>("KWB::Error");
    QSignalSpy errors(view.get(), &KWB::MainDocView::ErrorOccured);
    QSignalSpy started(doc->GetCustomExcelWorker(), &QThread::started);

    // Hiding row lines: the page whose skip state fails is reported and
    // passed over, the flag is cleared all the same.
    doc->GetCECDocumentSettings()->horizontalLinesShown = true;
    controller->HideHorizontalLines();
    EXPECT_EQ(errors.count(), 1);
    EXPECT_FALSE(doc->GetCECDocumentSettings()->horizontalLinesShown);

    // Manual row editing on or off with a current range that cannot be read:
    // reported, no request, no mode change.
    doc->At(1)->failRange = true;
    doc->SetCurrentPage(1);
    controller->EnableCustomHorizontaLines();
    EXPECT_EQ(errors.count(), 2);
    controller->DisableCustomHorizontalLines(false);
    EXPECT_EQ(errors.count(), 3);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(doc->GetDocumentInteractionMode(), KWB::DocumentInteractionMode::ReadOnly);
}

// The side panel's walks over the ranges (the convert button's state, the
// list of ranges for its dialogs) go past a range that cannot be read, which
// comes back as (0, 0), instead of starting again at page 1.
TEST(CECRangeColoursTest, ThePanelsWalksPassRangesThatCannotBeRead)
{
    // The panel's buttons look up the registry; one made here goes with the test.
    struct RegistryScope {
        const bool made = KWB::ActionManager::GetExistingInstance() == nullptr;
        ~RegistryScope()
        {
            if (made)
                KWB::ActionManager::Destroy();
        }
    } registry;
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        bool convertible;
        QVector<quint32> listed; // first pages of the listed ranges
    } const cases[] = {
        {"unreadable skipped pages before a range", {"s?", "s?", "3-4", "3-4"}, true, {0, 0, 3}},
        {"only unreadable skipped pages", {"s?", "s?", "s?"}, false, {0, 0, 0}},
        {"an unreadable page between ranges", {"1-1", "s?", "3-3"}, true, {1, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDoc* doc = nullptr;
        auto view = ViewOf(c.pages, &doc);
        doc->inMode = true;
        {
            KWB::CustomExcelPanel panel(nullptr);
            panel.DocumentChange(nullptr, view.get());
            EXPECT_EQ(panel.GetPanelWidget()->convertButton->isEnabled(), c.convertible);
            QVector<quint32> listed;
            for (const CEC::PageRangeDialogItem& item : panel.CreatePageRangeTableList())
                listed << item.firstPage;
            EXPECT_EQ(listed, c.listed);
            panel.DocumentChange(view.get(), nullptr);
        }
        for (quint32 p = 1; p <= c.pages.size(); ++p)
            EXPECT_LE(doc->At(p)->reads, 10) << p;
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
