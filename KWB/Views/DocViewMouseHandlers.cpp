/*
 * Turns the mouse events of the document view into work for the tool in use. The conversion
 * handler passes press, move and release to its controller, the custom spreadsheet one passes on
 * only the end of its mode. The snapshot handler keeps state between events: a press clears it, a
 * move chooses a page and stores the rectangle in that page's item, and the release reads the
 * rectangle back from the item, copies the picture and changes the mode.
 */
#include "KWB/Views/DocViewMouseHandlers.h"

#include "KWB/Model/BasicDocument.h"
#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Rounded to the nearest integer, halves upward.
int Nearest(double value)
{
    // -2.5 becomes -2 here, where std::round would give -3.
    return int(std::floor(value + 0.5));
}

} // namespace

ConversionDocViewMouseHandler::ConversionDocViewMouseHandler(ConversionSelectionController* controller)
    : NoOpDocViewMouseHandler(controller), m_controller(controller)
{
}

void ConversionDocViewMouseHandler::OnMousePress(QMouseEvent* event)
{
    m_controller->OnMousePress(event);
}

void ConversionDocViewMouseHandler::OnMouseMove(QMouseEvent* event)
{
    m_controller->OnMouseMove(event);
}

void ConversionDocViewMouseHandler::OnMouseRelease(QMouseEvent* event)
{
    m_controller->OnMouseRelease(event);
}

CECDocViewMouseHandler::CECDocViewMouseHandler(CECDocController* controller)
    : NoOpDocViewMouseHandler(controller), m_controller(controller)
{
}

void CECDocViewMouseHandler::UnInitialize()
{
    m_controller->UnInitialize();
}

SnapshotDocViewMouseHandler::SnapshotDocViewMouseHandler(MainDocView* view)
    : NoOpDocViewMouseHandler(view), m_view(view)
{
}

void SnapshotDocViewMouseHandler::OnMousePress(QMouseEvent*)
{
    m_pageChosen = false;
    m_selection = QRectF(0, 0, 0, 0);
}

void SnapshotDocViewMouseHandler::OnMouseMove(QMouseEvent* event)
{
    const QPointF position(Nearest(event->localPos().x()), Nearest(event->localPos().y()));
    // A drag up or to the left gives a negative size first: pressed at (300, 200) and moved to
    // (100, 50), it becomes 200 by 150 at (100, 50).
    const QRectF dragged = QRectF(m_view->GetLastMousePressPos(), position).normalized();
    // The page stays the same until the release, even if the drag goes on over others; a drag that
    // leaves it has an empty selection.
    if (m_pageChosen) {
        if (MainDocViewPageItem* item = m_view->GetPageItem(m_chosenPage))
            m_selection = dragged.intersected(item->sceneBoundingRect());
    } else {
        const quint32 current = m_view->GetCurrentPageNo();
        for (quint32 p = 1; p <= m_view->GetPageCount(); ++p) {
            MainDocViewPageItem* item = m_view->GetPageItem(p);
            if (!item)
                continue;
            const QRectF part = dragged.intersected(item->sceneBoundingRect());
            if (!(part.width() > 0 && part.height() > 0))
                continue;
            if (p == current) {
                m_pageChosen = true;
                m_chosenPage = p;
                m_selection = part;
                break;
            }
            // The first page touched is kept while the loop looks on for the current one: with
            // pages 2 and 3 touched and 3 current, page 2 is noted, then replaced by 3.
            if (!m_pageChosen) {
                m_pageChosen = true;
                m_chosenPage = p;
                m_selection = part;
            }
        }
    }
    if (m_pageChosen)
        if (MainDocViewPageItem* item = m_view->GetPageItem(m_chosenPage))
            item->SetSnapshotSelection(item->mapFromScene(m_selection).boundingRect());
}

void SnapshotDocViewMouseHandler::OnMouseRelease(QMouseEvent*)
{
    MainDocViewPageItem* item = m_pageChosen ? m_view->GetPageItem(m_chosenPage) : nullptr;
    // A click without a move ends here, as the press left a selection of no size.
    if (!(m_selection.width() > 0 && m_selection.height() > 0) || !item) {
        InfoMessageDialog::ShowInfo(tr("No selection was made."), m_view);
    } else {
        const QRectF area = item->mapToScene(item->GetSnapshotSelection()).boundingRect();
        // Cleared before the view is rendered, so that the picture is taken without the selection.
        item->SetSnapshotSelection(QRectF());
        const QSize size(Nearest(area.width()), Nearest(area.height()));
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        m_view->render(&image, QPoint(0, 0), QRegion(QRect(QPoint(Nearest(area.x()), Nearest(area.y())), size)),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        QApplication::clipboard()->setImage(image, QClipboard::Clipboard);
        InfoMessageDialog::ShowInfo(tr("The selected area has been copied to the clipboard."), m_view);
    }
    m_pageChosen = false;
    m_selection = QRectF(0, 0, 0, 0);
    if (auto* document = qobject_cast<BasicDocument*>(m_view->GetDoc()))
        document->SetDocumentInteractionMode(DocumentInteractionMode::Conversion,
                                             DocumentInteractionSubMode::Conversion);
}

} // namespace KWB
} // namespace Corvanta
