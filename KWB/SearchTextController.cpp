/*
 * Drives the text search of one view. The dialog's edits go straight into the options, and each
 * Search Next reads them back, searches the document, marks the hit, scrolls to it and moves the
 * dialog away if it covers the hit. m_hitPage links the calls: 0 means no search is under way,
 * otherwise it is the page the next search starts from and the one to clear of its mark. The
 * monitor's progress reaches a new progress dialog through this class's own signals.
 */
#include "KWB/SearchTextController.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Dialogs/SearchTextDialog.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QPolygonF>

namespace Corvanta {
namespace KWB {

SearchTextController::SearchTextController(MainDocView* view)
    : QObject(view), m_view(view), m_monitor(new ProgressMonitor(ProgressMonitor::Searching, this))
{
    connect(m_monitor, &ProgressMonitor::Started, this, &SearchTextController::OnProgressStarted);
    connect(m_monitor, &ProgressMonitor::Progress, this, &SearchTextController::OnProgress);
    connect(m_monitor, &ProgressMonitor::MessageChanged, this, &SearchTextController::OnProgressMessage);
    connect(m_monitor, &ProgressMonitor::Finished, this, &SearchTextController::OnProgressFinished);
}

SearchTextController::~SearchTextController() = default;

void SearchTextController::OnSearchStart()
{
    Options* options = Options::GetInstance();
    const QString text = options->GetSearchText();
    const bool wholeWords = options->GetSearchWholeWords();
    const bool caseSensitive = options->GetSearchCaseSensitive();
    if (!m_dialog) {
        m_dialog = new SearchTextDialog(text, wholeWords, caseSensitive, m_view);
        connect(m_dialog, &SearchTextDialog::SetSearchText, this, &SearchTextController::OnSetSearchText);
        connect(m_dialog, &SearchTextDialog::SetWholeWords, this, &SearchTextController::OnSetWholeWords);
        connect(m_dialog, &SearchTextDialog::SetCaseSensitive, this, &SearchTextController::OnSetCaseSensitive);
        connect(m_dialog, &SearchTextDialog::SearchNext, this, &SearchTextController::OnSearchNext);
        connect(m_dialog, &SearchTextDialog::CancelSearch, this, &SearchTextController::OnSearchCancel);
        m_dialog->show();
        m_dialog->raise();
        m_dialog->activateWindow();
    } else if (m_dialog->isHidden()) {
        // Reopening a hidden dialog begins a new search: the old mark goes, and the next search
        // starts at the page then current. A dialog still visible is left as it is.
        ResetSearch();
        m_dialog->Init(text, wholeWords, caseSensitive);
        m_dialog->show();
    }
}

void SearchTextController::OnSetSearchText(QString searchText)
{
    // m_hitPage is not touched, so a changed text is still searched from the page of the last hit.
    Options::GetInstance()->SetSearchText(searchText);
}

void SearchTextController::OnSetWholeWords(bool isWholeWords)
{
    Options::GetInstance()->SetSearchWholeWords(isWholeWords);
}

void SearchTextController::OnSetCaseSensitive(bool isCaseSensitive)
{
    Options::GetInstance()->SetSearchCaseSensitive(isCaseSensitive);
}

void SearchTextController::ClearMark(quint32 pageNo)
{
    if (MainDocViewPageItem* item = m_view->GetPageItem(pageNo)) {
        item->ClearSearchRect();
        item->update();
    }
}

void SearchTextController::ResetSearch()
{
    if (m_hitPage == 0)
        return;
    if (BasicConversionDocument* document = m_view->GetConversionDocument()) {
        KWB::Error error;
        document->ResetSearch(&error);
        // An error here is only logged: the mark and m_hitPage are reset all the same.
        if (!error.IsEmpty())
            KWB_LOG << Message(error);
    }
    ClearMark(m_hitPage);
    m_hitPage = 0;
}

void SearchTextController::OnSearchNext()
{
    Options* options = Options::GetInstance();
    const QString text = options->GetSearchText();
    const bool wholeWords = options->GetSearchWholeWords();
    const bool caseSensitive = options->GetSearchCaseSensitive();
    if (text.isEmpty()) {
        InfoMessageDialog::ShowInfo(tr("No search text."), m_view);
        return;
    }
    BasicConversionDocument* document = m_view->GetConversionDocument();
    if (!document)
        return;
    if (m_hitPage == 0)
        m_hitPage = m_view->GetCurrentPageNo();

    // A copy goes in and comes back as the page of the hit; m_hitPage still names the old page,
    // whose mark has to go.
    unsigned page = m_hitPage;
    QRectF match;
    KWB::Error error;
    bool found = false;
    try {
        m_monitor->Reset();
        found = document->Search(page, text, wholeWords, caseSensitive, m_monitor, match, &error);
    } catch (const KWB::Error& thrown) {
        // A thrown error and one handed back through the pointer end up in the same variable, and
        // the branch below reports either.
        error = thrown;
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
        error = KWB::Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
    if (!found) {
        // The finished search leaves no mark behind.
        ClearMark(m_hitPage);
        m_hitPage = 0;
        // An empty error means the search ran through without a hit.
        if (!error.IsEmpty())
            ErrorMessageDialog::ShowError(error, m_view);
        else
            InfoMessageDialog::ShowInfo(tr("No matches found."), m_view);
        return;
    }

    if (m_hitPage != 0 && m_hitPage != page)
        ClearMark(m_hitPage);
    m_hitPage = page;
    MainDocViewPageItem* item = m_view->GetPageItem(page);
    // m_hitPage is set already, so the next search goes on from this page even without an item to
    // mark.
    if (!item)
        return;
    QRectF itemRect = item->MapFromUserSpace(match);
    item->SetSearchRect(itemRect);
    item->update();

    // Works from the item's present place, so it is called again after GoTo; the hit is cut to the
    // page's bounds.
    auto hitInScene = [&] { return item->mapRectToScene(itemRect).intersected(item->sceneBoundingRect()); };
    QRectF hit = hitInScene();
    GraphicsView* graphicsView = m_view->GetGraphicsView();
    bool haveTarget = true;
    QPointF target = hit.center();
    if (m_view->IsPageVisible(page)) {
        const QRectF shown = graphicsView->mapToScene(QRect(0, 0, graphicsView->width(), graphicsView->height()))
                                 .boundingRect();
        // A hit in full view needs no scrolling. With one corner in view the target is the other,
        // so a hit cut off at the bottom brings up its lower right corner; with neither it stays
        // the centre.
        const bool topLeftShown = shown.contains(hit.topLeft());
        const bool bottomRightShown = shown.contains(hit.bottomRight());
        if (topLeftShown && bottomRightShown)
            haveTarget = false;
        else if (bottomRightShown)
            target = hit.topLeft();
        else if (topLeftShown)
            target = hit.bottomRight();
    }
    if (haveTarget) {
        m_view->GoTo(page, item->MapToUserSpace(item->mapFromScene(target)));
        hit = hitInScene();
    }

    if (!m_dialog || !m_dialog->isVisible())
        return;
    QWidget* viewport = graphicsView->viewport();
    const QPoint topLeft = viewport->mapToGlobal(graphicsView->mapFromScene(hit.topLeft()));
    const QPoint bottomRight = viewport->mapToGlobal(graphicsView->mapFromScene(hit.bottomRight()));
    const QRect onScreen = QRect(topLeft, bottomRight).normalized();
    const QRect frame = m_dialog->frameGeometry();
    if (frame.intersects(onScreen)) {
        // The dialog goes up and left of the hit with a gap of 10: a hit starting at 500 and a
        // dialog 300 wide give x 190. A hit at 200 would give -110, so the dialog goes to its
        // right instead; y works the same way.
        int x = onScreen.left() - frame.width() - 10;
        int y = onScreen.top() - frame.height() - 10;
        if (x < 0)
            x = onScreen.right() + 10;
        if (y < 0)
            y = onScreen.bottom() + 10;
        m_dialog->move(x, y);
    }
}

void SearchTextController::OnSearchCancel()
{
    // The hit, its mark and m_hitPage stay; OnSearchStart clears them when the hidden dialog is
    // reopened.
    emit SearchProgressFinished();
}

void SearchTextController::OnProgressStarted(int minValue, int maxValue, int initialValue, QString message)
{
    auto* dialog = new MainProgressDialog(false, m_view);
    m_view->SetDialog(dialog);
    // Connected before SearchProgressStarted is emitted below, as that signal initializes the
    // dialog.
    connect(this, &SearchTextController::SearchProgressStarted, dialog, &MainProgressDialog::Initialize);
    connect(this, &SearchTextController::SearchProgress, dialog, &MainProgressDialog::SetProgress);
    connect(this, &SearchTextController::SearchProgressMessage, dialog, &MainProgressDialog::SetMessage);
    connect(this, &SearchTextController::SearchProgressFinished, dialog, &QDialog::accept);
    emit SearchProgressStarted(minValue, maxValue, initialValue, message);
}

void SearchTextController::OnProgress(int value)
{
    emit SearchProgress(value);
}

void SearchTextController::OnProgressMessage(QString message)
{
    emit SearchProgressMessage(message);
}

void SearchTextController::OnProgressFinished()
{
    // Reaches the progress dialog's accept; the next search that reports a start opens a new one.
    emit SearchProgressFinished();
}

} // namespace KWB
} // namespace Corvanta
