#include "KWB/Views/PageItemHandlers.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

namespace Corvanta {
namespace KWB {

AcroFormPageItemMouseHandler::AcroFormPageItemMouseHandler(MainDocViewPageItem* item)
    : NoOpPageItemMouseHandler(item), m_item(item)
{
}

void AcroFormPageItemMouseHandler::OnMousePress(QGraphicsSceneMouseEvent* event)
{
    m_dragged = false;
    m_pressedButton = event->button();
    m_lastPressPos = event->pos();
    FormFieldsControler* page = m_item ? m_item->GetFormFieldsControler() : nullptr;
    MainDocView* view = m_item ? m_item->GetDocView() : nullptr;
    MainFormFieldsControler* main = view ? view->GetMainFormFieldControler() : nullptr;
    if (page && main) {
        if (!page->IsCurrentActive())
            main->ManageActiveFormFieldControler(page);
        if (event->button() == Qt::LeftButton) {
            m_pressPos = event->pos();
            page->ClearSelection();
            if (main->IsActiveAddFormOperation())
                if (AddFormsOperationsLayer* layer = main->GetAddFormsOperationLayer())
                    layer->MakeCursorIndicatorVisible(false, true, true);
            page->StartRectangleSelection();
        } else if (event->button() == Qt::RightButton && !main->IsActiveAddFormOperation()) {
            main->ShowPageContextMenu(event->screenPos());
        }
    }
    event->accept();
}

void AcroFormPageItemMouseHandler::OnMouseMove(QGraphicsSceneMouseEvent* event)
{
    if (m_pressedButton == Qt::LeftButton) {
        m_dragged = true;
        if (FormFieldsControler* page = m_item ? m_item->GetFormFieldsControler() : nullptr)
            page->DrawSelectionRectangle(m_pressPos, event->pos());
    }
    event->accept();
}

void AcroFormPageItemMouseHandler::OnMouseRelease(QGraphicsSceneMouseEvent* event)
{
    FormFieldsControler* page = m_item ? m_item->GetFormFieldsControler() : nullptr;
    MainDocView* view = m_item ? m_item->GetDocView() : nullptr;
    MainFormFieldsControler* main = view ? view->GetMainFormFieldControler() : nullptr;
    if (event->button() == Qt::LeftButton && page && main) {
        const bool adding = main->IsActiveAddFormOperation();
        if (m_dragged && adding) {
            page->TerminateRectangleSelection(false);
            main->AddNewFormField(m_lastPressPos, event->pos());
        } else if (m_dragged) {
            page->TerminateRectangleSelection(true);
        } else if (adding) {
            main->AddNewFormField(m_lastPressPos, QPointF(0, 0));
        }
    }
    event->accept();
}

} // namespace KWB
} // namespace Corvanta
