#include "KWB/AcroForms/FormFieldsControler.h"

#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QApplication>
#include <QBrush>
#include <QPen>

namespace Corvanta {
namespace KWB {

namespace {

MainDocViewPageItem* MainPageItem(const QObject* controller)
{
    return qobject_cast<MainDocViewPageItem*>(controller->parent());
}

const QColor GroupFill(204, 224, 236, 235);
const QColor GroupPen(153, 193, 218, 235);

} // namespace

FormFieldsControler::FormFieldsControler(QObject* parent) : QObject(parent)
{
    if (MainDocViewPageItem* page = MainPageItem(this)) {
        m_rubberBand = new QGraphicsRectItem(page->GetLayer(MainDocViewPageItem::FormFieldRubberBandLayer));
        m_rubberBand->setBrush(QBrush(GroupFill, Qt::SolidPattern));
        m_rubberBand->setPen(QPen(GroupPen));
        m_rubberBand->hide();
    }
}

FormFieldsControler::~FormFieldsControler() = default;

QList<FormFieldsPrediction*> FormFieldsControler::Outlines() const
{
    QList<FormFieldsPrediction*> outlines;
    for (ProxyFormFieldItem* item : m_items)
        if (FormFieldsPrediction* outline = item->GetPrediction())
            outlines << outline;
    return outlines;
}

void FormFieldsControler::BecomeActive()
{
    if (m_currentActive)
        return;
    if (MainFormFieldsControler* main = GetMainFormFieldControler())
        main->ManageActiveFormFieldControler(this);
    m_currentActive = true;
}

void FormFieldsControler::MoveFocusTo(FormFieldsPrediction* outline)
{
    if (m_focusedOutline)
        m_focusedOutline->SetFocus(false);
    m_focusedOutline = outline;
    outline->SetFocus(true);
}

void FormFieldsControler::Append(FormFieldsPrediction* outline)
{
    m_selectedOutlines << outline;
    m_selectedFieldNumbers << outline->GetOrderNumber();
    outline->SetSelected(true);
}

void FormFieldsControler::Deselect(FormFieldsPrediction* outline)
{
    outline->SetSelected(false);
    m_selectedOutlines.removeOne(outline);
    m_selectedFieldNumbers.removeOne(outline->GetOrderNumber());
}

void FormFieldsControler::ClearSelection()
{
    for (FormFieldsPrediction* outline : m_selectedOutlines) {
        outline->SetSelected(false);
        outline->SetFocus(false);
    }
    m_selectedOutlines.clear();
    m_selectedFieldNumbers.clear();
    emit SelectionChangedSignal();
}

void FormFieldsControler::UpdateSelection(Qt::MouseButton button, bool onHandle, bool wasSelected,
                                          FormFieldsPrediction* outline, QPointF startPos, QPointF pressPos)
{
    if (!outline)
        return;
    BecomeActive();
    const bool control = QApplication::keyboardModifiers() == Qt::ControlModifier;
    if (onHandle) {
        MoveFocusTo(outline);
        if (!wasSelected) {
            if (!control)
                ClearSelection();
            Append(outline);
        }
    } else if (control && !wasSelected) {
        if (!m_selectedOutlines.isEmpty() && m_focusedOutline)
            m_focusedOutline->SetFocus(false);
        m_focusedOutline = outline;
        outline->SetFocus(true);
        Append(outline);
        if (button == Qt::LeftButton)
            CreateGroup(false, startPos, pressPos, GetSelectionBoundingRect(false));
    } else if (control && button == Qt::LeftButton) {
        Deselect(outline);
        if (m_focusedOutline == outline) {
            outline->SetFocus(false);
            if (!m_selectedOutlines.isEmpty()) {
                m_focusedOutline = m_selectedOutlines.first();
                m_focusedOutline->SetFocus(true);
            }
        }
    } else if (control && button == Qt::RightButton) {
        MoveFocusTo(outline);
    } else if (!control && !wasSelected) {
        if (m_focusedOutline)
            m_focusedOutline->SetFocus(false);
        for (FormFieldsPrediction* o : m_selectedOutlines)
            o->SetSelected(false);
        m_selectedOutlines.clear();
        m_selectedFieldNumbers.clear();
        Append(outline);
        MoveFocusTo(outline);
        if (button == Qt::LeftButton)
            CreateGroup(true, startPos, pressPos, GetSelectionBoundingRect(false));
    } else if (!control && button == Qt::LeftButton) {
        MoveFocusTo(outline);
        CreateGroup(true, startPos, pressPos, GetSelectionBoundingRect(false));
    } else if (!control && button == Qt::RightButton) {
        MoveFocusTo(outline);
    }
    emit SelectionChangedSignal();
}

PredictionGroupItem* FormFieldsControler::GetGroupItem()
{
    if (!m_groupItem) {
        MainDocViewPageItem* page = MainPageItem(this);
        if (!page)
            return nullptr;
        m_groupItem = new PredictionGroupItem(this, page->GetLayer(MainDocViewPageItem::FormFieldPredictionsLayer));
        m_groupItem->hide();
    }
    return m_groupItem;
}

void FormFieldsControler::CreateGroup(bool movable, QPointF, QPointF pressPos, QRectF rect)
{
    PredictionGroupItem* group = GetGroupItem();
    if (!group)
        return;
    SetScrollingEnabled(false);
    group->show();
    group->SetGeometry(rect);
    group->SetClickedPosition(pressPos);
    group->SetMOvable(movable);
    for (FormFieldsPrediction* outline : m_selectedOutlines) {
        outline->SetColor(GroupFill, GroupPen);
        group->addToGroup(outline);
    }
}

void FormFieldsControler::DestroyGroup(bool movable, bool moved)
{
    SetScrollingEnabled(true);
    MainDocViewPageItem* page = MainPageItem(this);
    QGraphicsItem* layer = page ? page->GetLayer(MainDocViewPageItem::FormFieldPredictionsLayer) : nullptr;
    for (FormFieldsPrediction* outline : m_selectedOutlines) {
        outline->SetColor(Qt::transparent, Qt::transparent);
        if (m_groupItem)
            m_groupItem->removeFromGroup(outline);
        if (layer)
            outline->setParentItem(layer);
    }
    if (m_groupItem)
        m_groupItem->hide();
    if (movable && m_focusedOutline) {
        const QPointF offset = m_focusedOutline->CurrentTopLeftPoint() - m_focusedOutline->GetStartPosition();
        if (moved) {
            for (FormFieldsPrediction* outline : m_selectedOutlines)
                outline->setPos(outline->pos() - offset);
            const double ppuX = page ? page->GetPixelsPerUnitX() : 1.0;
            const double ppuY = page ? page->GetPixelsPerUnitY() : 1.0;
            emit FormFieldsHaveToMoveSignal(page ? page->GetPageNo() : 0, offset.x() / ppuX, -offset.y() / ppuY,
                                            m_selectedFieldNumbers);
        } else {
            for (FormFieldsPrediction* outline : m_selectedOutlines)
                outline->SetSelected(false);
            m_selectedOutlines.clear();
            m_selectedFieldNumbers.clear();
            Append(m_focusedOutline);
        }
    }
    emit SelectionChangedSignal();
}

QRectF FormFieldsControler::GetSelectionBoundingRect(bool inUserSpace) const
{
    QRectF bounds;
    for (const FormFieldsPrediction* outline : m_selectedOutlines)
        bounds = bounds.isNull() ? outline->rect() : bounds.united(outline->rect());
    MainDocViewPageItem* page = MainPageItem(this);
    return inUserSpace && page && !bounds.isNull() ? page->MapToUserSpace(bounds) : bounds;
}

void FormFieldsControler::StartRectangleSelection()
{
    ClearSelection();
    if (m_rubberBand)
        m_rubberBand->show();
}

void FormFieldsControler::DrawSelectionRectangle(QPointF start, QPointF current)
{
    if (!m_rubberBand)
        return;
    QRectF band = QRectF(start, current).normalized();
    const BasicPageItem* page = GetPageItem();
    if (page && !page->boundingRect().contains(current))
        band = band.intersected(page->boundingRect());
    m_rubberBand->setRect(band);
}

void FormFieldsControler::TerminateRectangleSelection(bool apply)
{
    if (apply && m_rubberBand) {
        const QRectF band = m_rubberBand->rect();
        for (FormFieldsPrediction* outline : Outlines())
            if (outline->boundingRect().intersects(band))
                Append(outline);
        if (!m_selectedOutlines.isEmpty()) {
            m_focusedOutline = m_selectedOutlines.first();
            m_focusedOutline->SetFocus(true);
        }
    }
    if (m_rubberBand) {
        m_rubberBand->hide();
        m_rubberBand->setRect(QRectF());
    }
    emit SelectionChangedSignal();
}

void FormFieldsControler::SelectAllFormFields()
{
    BecomeActive();
    const bool empty = m_selectedOutlines.isEmpty();
    for (FormFieldsPrediction* outline : Outlines())
        if (!m_selectedOutlines.contains(outline))
            Append(outline);
    if (empty && !m_selectedOutlines.isEmpty()) {
        m_focusedOutline = m_selectedOutlines.first();
        m_focusedOutline->SetFocus(true);
    }
}

void FormFieldsControler::UpdateSelectionAfterSwitchToFormEditing(FormFieldsPrediction* outline)
{
    if (!outline)
        return;
    if (MainDocViewPageItem* page = MainPageItem(this))
        page->setFocus(Qt::MouseFocusReason);
    BecomeActive();
    MoveFocusTo(outline);
    Append(outline);
    emit SelectionChangedSignal();
}

QRectF FormFieldsControler::GetFocusFieldGeometry() const
{
    MainDocViewPageItem* page = MainPageItem(this);
    if (!m_focusedOutline || !page)
        return QRectF();
    return page->MapToUserSpace(m_focusedOutline->rect());
}

ProxyFormFieldItem* FormFieldsControler::GetInFocusFormFieldItem() const
{
    if (!m_focusedOutline)
        return nullptr;
    const unsigned int index = m_focusedOutline->GetOrderNumber();
    return index < static_cast<unsigned int>(m_items.size()) ? m_items.at(static_cast<int>(index)) : nullptr;
}

unsigned int FormFieldsControler::GetInFocusFormFieldItemIndex() const
{
    return m_focusedOutline ? m_focusedOutline->GetOrderNumber() : 0;
}

BasicPageItem* FormFieldsControler::GetPageItem() const
{
    return MainPageItem(this);
}

quint16 FormFieldsControler::GetPageRotation() const
{
    const BasicPageItem* item = GetPageItem();
    return item ? item->GetRotation() : 0;
}

void FormFieldsControler::SetScrollingEnabled(bool enabled)
{
    MainDocViewPageItem* item = MainPageItem(this);
    MainDocView* view = item ? item->GetDocView() : nullptr;
    if (view)
        view->SetScrollingEnabled(enabled);
}

void FormFieldsControler::ManageFocusTransition(unsigned int index)
{
    const int count = m_items.size();
    if (count == 0 || index >= static_cast<unsigned int>(count))
        return;
    const int next = static_cast<int>(index) + 1 < count ? static_cast<int>(index) + 1 : 0;
    m_items.at(next)->setFocus(Qt::TabFocusReason);
}

MainFormFieldsControler* FormFieldsControler::GetMainFormFieldControler() const
{
    MainDocViewPageItem* item = MainPageItem(this);
    MainDocView* view = item ? item->GetDocView() : nullptr;
    return view ? view->GetMainFormFieldControler() : nullptr;
}

void FormFieldsControler::EmitCheckBoxHasToChangeState(unsigned int orderNumber)
{
    const BasicPageItem* item = GetPageItem();
    emit CheckBoxHasToChangeStateSignal(item ? item->GetPageNo() : 0, orderNumber);
}

void FormFieldsControler::EmitFormFieldHasToResize(unsigned int orderNumber, QRectF rect)
{
    MainDocViewPageItem* item = MainPageItem(this);
    if (!item)
        return;
    emit FormFieldHasToResizeSignal(item->GetPageNo(), orderNumber, item->MapToUserSpace(rect));
}

void FormFieldsControler::EmitShowPropertiesDialog()
{
    emit ShowPropertiesDialogSignal();
}

void FormFieldsControler::ShowFormFieldContextMenu(QPoint screenPosition)
{
    emit ShowFormFieldContextMenuSignal(screenPosition);
}

} // namespace KWB
} // namespace Corvanta
