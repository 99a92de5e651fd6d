#pragma once
// The custom spreadsheet controller of a view on the real main controller and
// main window over the six-page fixture: opening, entering the mode from the
// Excel command, the requests the worker reported, ranges, colours.

// (The dialog support below needs the buttons complete.)
#include "KWB/Widgets/DialogButtons.h"

#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/CustomExcel/CustomSupport.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/Conversion/BasicConversionDialog.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/ConversionDialogCellWidget.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QVector>

#include <utility>

namespace Corvanta {
namespace KWBTest {

using KWB::CECOperationData;
using namespace KWB::OptionsDialogTest;
namespace CEC = KWB::CEC;
using RangeList = QVector<std::pair<quint32, quint32>>;

inline const QColor kGreen(77, 199, 64, 255);
inline const QColor kRed(253, 57, 57, 255);

// The settings the tests change, given back however a test ends.
class SettingsScope {
public:
    SettingsScope()
        : m_excel(KWB::ConversionOptions::GetInstance()->GetMSExcelFormat()),
          m_open(KWB::ConversionOptions::GetInstance()->GetOpenFileAfterConversion()),
          m_preview(KWB::Options::GetInstance()->GetCustomExcelPreviewVisible())
    {
    }
    ~SettingsScope()
    {
        KWB::ConversionOptions::GetInstance()->SetMSExcelFormat(m_excel);
        KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(m_open);
        KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(m_preview);
    }

private:
    KWB::MSExcelFormat m_excel;
    bool m_open;
    bool m_preview;
};

// One request as the worker reported it, read while the record lives.
struct Seen {
    int operation;
    int requester;
    const char* outcome;
    QVector<quint32> pages;  // enable custom row lines
    int tablePages = -1;     // column-line recalculation: entries of the map
    CEC::PageRange range{0, 0}; // table preview
    int items = -1;             // row-line recalculation: the ranges it carries
    // The document's mode once the controller has dealt with the outcome.
    KWB::DocumentInteractionMode mode = KWB::DocumentInteractionMode::ReadOnly;
};

class CECDocControllerTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        if (m_doc) {
            m_doc->GetCustomExcelWorker()->wait();
            QApplication::processEvents();
        }
        MainWindowTest::TearDown();
    }

    // Opens the six-page fixture (or `pdf`) and selects `pages` (all when empty).
    bool OpenCustom(const QVector<quint32>& pages = {}, QString pdf = QString())
    {
        if (pdf.isNull())
            pdf = CustomPdf();
        if (pdf.isEmpty() || !Open(pdf))
            return false;
        m_view = Tabs()->GetCurrentDocView();
        m_doc = m_view ? m_view->GetConversionDocument() : nullptr;
        if (!m_doc)
            return false;
        m_controller = m_view->GetCECDocController();
        // Error boxes are counted and closed; every other box is the test's.
        m_boxes.SetPolicy([](QWidget* box) { return !qobject_cast<KWB::ErrorMessageDialog*>(box); });
        if (pages.isEmpty())
            A(16)->trigger();
        for (quint32 p : pages)
            m_doc->SelectWholePage(p);
        Watch();
        return m_doc->HasSelectionSet();
    }
    // Records every outcome of the worker while the record is alive.
    void Watch()
    {
        KWB::CustomExcelDocWorker* worker = m_doc->GetCustomExcelWorker();
        const auto note = [this](const char* outcome) {
            return [this, outcome](CECOperationData* r) {
                Seen s{int(r->operation), r->requester, outcome, {}, -1, {0, 0}};
                if (r->operation == CECOperationData::EnableCustomHorizontalLines)
                    s.pages = static_cast<KWB::CECEnableCustomHorizontaLineData*>(r)->pages;
                if (r->operation == CECOperationData::RecalculateVerticalLines)
                    s.tablePages = static_cast<KWB::CECRecalculateVerticalLinesData*>(r)->tablesByPage.size();
                if (r->operation == CECOperationData::ConvertToTablePreview)
                    s.range = static_cast<KWB::CECConvertToTablePreviewData*>(r)->range;
                if (r->operation == CECOperationData::RecalculateHorizontalLines)
                    s.items = static_cast<KWB::CECRecalculateHorizontalLinesData*>(r)->items.size();
                s.mode = m_doc->GetDocumentInteractionMode();
                m_seen.append(s);
            };
        };
        QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationFinished, m_view, note("finished"));
        QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationCancelled, m_view, note("cancelled"));
        QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationError, m_view, note("error"));
    }
    // Waits until no request runs and the document is out of Busy.
    bool Idle()
    {
        const bool idle = WaitFor([this] {
            return !m_doc->GetCustomExcelWorker()->isRunning() &&
                   m_doc->GetDocumentInteractionMode() != KWB::DocumentInteractionMode::Busy;
        });
        QApplication::processEvents();
        return idle && m_doc->GetDocumentInteractionMode() != KWB::DocumentInteractionMode::Busy;
    }
    // Action 72 with the Excel dialog answered "Custom".
    bool ActivateFromTheExcelCommand()
    {
        ModalOf<KWB::BasicConversionDialog> custom([](KWB::BasicConversionDialog* dialog) {
            const auto cells = dialog->findChildren<KWB::ConversionDialogCellWidget*>();
            if (cells.size() == 2)
                cells[1]->GetButton()->click();
            else
                dialog->reject();
        });
        A(72)->trigger();
        // The request has just been started: its progress dialog covers the
        // view until the request's end is delivered.
        m_progressSeen = qobject_cast<KWB::MainProgressDialog*>(m_view->GetOverlay()->GetDialog()) != nullptr;
        return Idle();
    }
    bool InCustomMode() const
    {
        return m_doc->GetDocumentInteractionMode() == KWB::DocumentInteractionMode::Conversion &&
               m_doc->GetDocumentInteractionSubMode() == KWB::DocumentInteractionSubMode::CustomSpreadsheetConversion;
    }
    bool InConversionMode() const
    {
        return m_doc->GetDocumentInteractionMode() == KWB::DocumentInteractionMode::Conversion &&
               m_doc->GetDocumentInteractionSubMode() == KWB::DocumentInteractionSubMode::Conversion;
    }
    RangeList Ranges() const
    {
        RangeList ranges;
        for (quint32 p = 1; p <= m_doc->GetPageCount();) {
            const CEC::PageRange range = m_doc->GetPageRange(p, nullptr);
            ranges.append({range.firstPage, range.lastPage});
            p = std::max(range.lastPage, p) + 1;
        }
        return ranges;
    }
    // The colour of every page item: g green, r red, t transparent, ? other.
    QString Colours() const
    {
        QString colours;
        for (quint32 p = 1; p <= m_view->GetPageCount(); ++p) {
            const QColor c = m_view->GetPageItem(p)->GetCECRangeBackgroundColor();
            colours += c == kGreen ? 'g' : c == kRed ? 'r' : c.alpha() == 0 ? 't' : '?';
        }
        return colours;
    }
    std::shared_ptr<KWB::BasicConversionPage> Page(quint32 p) const { return m_doc->GetConversionPage(p); }
    QString CustomRows() const
    {
        QString rows;
        for (quint32 p = 1; p <= m_doc->GetPageCount(); ++p)
            rows += Page(p)->IsCustomHorizontalLinesEnabled(nullptr) ? 'c' : '-';
        return rows;
    }
    int Count(int operation, const char* outcome = "finished") const
    {
        int n = 0;
        for (const Seen& s : m_seen)
            n += s.operation == operation && s.requester == 1 && qstrcmp(s.outcome, outcome) == 0;
        return n;
    }
    const Seen* Last(int operation) const
    {
        for (int i = m_seen.size() - 1; i >= 0; --i)
            if (m_seen[i].operation == operation)
                return &m_seen[i];
        return nullptr;
    }
    // The worker cancels as soon as the request reports its start, from the
    // worker's own thread, so the engine stops at its next check.
    QMetaObject::Connection CancelAtStart()
    {
        KWB::CustomExcelDocWorker* worker = m_doc->GetCustomExcelWorker();
        return QObject::connect(worker, &KWB::CustomExcelDocWorker::ActivationStarted, worker,
                                [worker](int, int, int, QString) { worker->Cancel(); }, Qt::DirectConnection);
    }
    // Runs a request of another issuer on the worker.
    void RunOwn(CECOperationData* request)
    {
        request->requester = CECOperationData::PageController;
        RunRequest(m_doc->GetCustomExcelWorker(), request);
        delete request;
    }

    SettingsScope m_settings;
    KWB::MainDocView* m_view = nullptr;
    KWB::BasicConversionDocument* m_doc = nullptr;
    KWB::CECDocController* m_controller = nullptr;
    QVector<Seen> m_seen;
    bool m_progressSeen = false;
    Boxes m_boxes;
};

#define OPEN_OR_SKIP(...)                                                                                              \
    if (!OpenCustom(__VA_ARGS__))                                                                                      \
        GTEST_SKIP() << "Ghostscript or qpdf is missing";

} // namespace KWBTest
} // namespace Corvanta
