#include "KWB/Views/PageItemHandlers.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Annotations/Annotation_AbstractTool.h"
#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"
#include "KWB/Token_Editing/TokenEditAbstractTool.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

namespace Corvanta {
namespace KWB {

namespace {

// Replaces the tool a handler owns; the old one goes later, since it may be
// the sender of the call.
template <typename Tool> void ReplaceTool(Tool*& current, Tool* tool)
{
    if (current && current != tool)
        current->deleteLater();
    current = tool;
}

} // namespace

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

void AnnotationPageItemMouseHandler::SetAnnotationTool(Annotation_AbstractTool* tool)
{
    ReplaceTool(m_tool, tool);
}

void AnnotationPageItemMouseHandler::OnMouseHoverEnter(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverEnterEvent(event);
}

void AnnotationPageItemMouseHandler::OnMouseHoverMove(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverMoveEvent(event);
}

void AnnotationPageItemMouseHandler::OnMouseHoverLeave(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverLeaveEvent(event);
}

void AnnotationPageItemMouseHandler::OnMousePress(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mousePressEvent(event);
    event->accept();
}

void AnnotationPageItemMouseHandler::OnMouseMove(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mouseMoveEvent(event);
    event->accept();
}

void AnnotationPageItemMouseHandler::OnMouseRelease(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mouseReleaseEvent(event);
    event->accept();
}

void CECPageItemMouseHandler::SetTool(BaseCECTool* tool)
{
    ReplaceTool(m_tool, tool);
}

void CECPageItemMouseHandler::OnMouseHoverEnter(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverEnterEvent(event);
}

void CECPageItemMouseHandler::OnMouseHoverMove(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverMoveEvent(event);
}

void CECPageItemMouseHandler::OnMouseHoverLeave(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverLeaveEvent(event);
}

void CECPageItemMouseHandler::OnMousePress(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mousePressEvent(event);
    event->accept();
}

void CECPageItemMouseHandler::OnMouseMove(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mouseMoveEvent(event);
    event->accept();
}

void CECPageItemMouseHandler::OnMouseRelease(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mouseReleaseEvent(event);
    event->accept();
}

void TokenEditMouseHandler::SetTokenEditTool(TokenEditAbstractTool* tool)
{
    ReplaceTool(m_tool, tool);
}

void TokenEditMouseHandler::OnMouseHoverEnter(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverEnterEvent(event);
}

void TokenEditMouseHandler::OnMouseHoverMove(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverMoveEvent(event);
}

void TokenEditMouseHandler::OnMouseHoverLeave(QGraphicsSceneHoverEvent* event)
{
    if (m_tool)
        m_tool->hoverLeaveEvent(event);
}

void TokenEditMouseHandler::OnMousePress(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mousePressEvent(event);
}

void TokenEditMouseHandler::OnMouseMove(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mouseMoveEvent(event);
}

void TokenEditMouseHandler::OnMouseRelease(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mouseReleaseEvent(event);
}

void TokenEditMouseHandler::OnMouseDoubleClick(QGraphicsSceneMouseEvent* event)
{
    if (m_tool)
        m_tool->mouseDoubleClickEvent(event);
}

} // namespace KWB
} // namespace Corvanta
