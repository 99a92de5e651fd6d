#include "KWB/AcroForms/FormFieldsControler.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/CheckBoxAcroForm.h"
#include "KWB/AcroForms/CheckBoxFormFieldItem.h"
#include "KWB/AcroForms/ComboBoxFormFieldItem.h"
#include "KWB/AcroForms/EditHoverIndicatorBorder.h"
#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/ListFormFieldItem.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/PushButtonFormFieldItem.h"
#include "KWB/AcroForms/RadioButtonFormFieldItem.h"
#include "KWB/AcroForms/TextEditFormFieldItem.h"
#include "KWB/DebugLogger.h"
#include "KWB/Error.h"
#include "KWB/Wrappers/PdfPage.h"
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
    for (FormFieldsPrediction* outline : m_outlines)
        if (outline)
            outlines << outline;
    return outlines;
}

int FormFieldsControler::InsertAcroForms(bool newField, bool deferRendering)
{
    GetGroupItem();
    MainDocViewPageItem* pageItem = MainPageItem(this);
    const auto page = pageItem ? std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage()) : nullptr;
    if (!page)
        return 0;
    Error error;
    const quint32 count = page->GetNumberOfFormFields(&error);
    int built = 0;
    for (quint32 i = 0; i < count; ++i) {
        Error fieldError;
        AcroFormPtr field;
        try {
            field = page->GetFormField(i, &fieldError);
        } catch (const KWB::Error& error) {
            fieldError = error;
        }
        if (!field) {
            KWB_LOG << Message("A form field of the page cannot be read:") << Message(fieldError);
            ListInert(i);
            continue;
        }
        InsertParticularAcroForm(field, i, newField, deferRendering);
        ++built;
    }
    return built;
}

void FormFieldsControler::InsertParticularAcroForm(const AcroFormPtr& field, unsigned int index, bool newField,
                                                   bool deferRendering)
{
    if (auto text = std::dynamic_pointer_cast<TextAcroForm>(field))
        InsertTextAcroForm(text, index, newField, deferRendering);
    else if (auto check = std::dynamic_pointer_cast<CheckBoxAcroForm>(field))
        InsertCheckBoxAcroForm(check, index, newField, deferRendering);
    else if (auto radio = std::dynamic_pointer_cast<RadioButtonAcroForm>(field))
        InsertRadioButtonAcroForm(radio, index, newField, deferRendering);
    else if (auto push = std::dynamic_pointer_cast<PushButtonAcroForm>(field))
        InsertPushButtonAcroForm(push, index, newField, deferRendering);
    else if (auto combo = std::dynamic_pointer_cast<ComboBoxAcroForm>(field))
        InsertComboBoxAcroForm(combo, index, newField, deferRendering);
    else if (auto list = std::dynamic_pointer_cast<ListBoxAcroForm>(field))
        InsertListBoxAcroForm(list, index, newField, deferRendering);
    else
        ListInert(index);
}

void FormFieldsControler::InsertTextAcroForm(std::shared_ptr<TextAcroForm> field, unsigned int index, bool newField,
                                             bool deferRendering)
{
    InsertItem(field, index, deferRendering, [&](BackgroundWidgetItem* background, QGraphicsItem* layer) {
        return Made{new TextEditFormFieldItem(newField, this, background, field, layer), field->GetPartialName(), true};
    });
}

void FormFieldsControler::InsertCheckBoxAcroForm(std::shared_ptr<CheckBoxAcroForm> field, unsigned int index, bool,
                                                 bool deferRendering)
{
    InsertItem(field, index, deferRendering, [&](BackgroundWidgetItem* background, QGraphicsItem* layer) {
        auto* box = new CheckBoxFormFieldItem(this, background, field, layer);
        if (MainFormFieldsControler* main = GetMainFormFieldControler())
            main->InsertCheckBoxInGroup(box->GetGroupName(), box);
        return Made{box, field->GetName(), false};
    });
}

void FormFieldsControler::InsertRadioButtonAcroForm(std::shared_ptr<RadioButtonAcroForm> field, unsigned int index,
                                                    bool, bool deferRendering)
{
    InsertItem(field, index, deferRendering, [&](BackgroundWidgetItem* background, QGraphicsItem* layer) {
        auto* button = new RadioButtonFormFieldItem(this, background, field, layer);
        if (MainFormFieldsControler* main = GetMainFormFieldControler())
            main->InsertRadioButtonInGroup(button->GetGroupName(), button);
        return Made{button, field->GetPartialName(), false};
    });
}

void FormFieldsControler::InsertPushButtonAcroForm(std::shared_ptr<PushButtonAcroForm> field, unsigned int index,
                                                   bool newField, bool deferRendering)
{
    InsertItem(field, index, deferRendering, [&](BackgroundWidgetItem* background, QGraphicsItem* layer) {
        return Made{new PushButtonFormFieldItem(newField, this, background, field, layer), field->GetPartialName(),
                    true};
    });
}

void FormFieldsControler::InsertComboBoxAcroForm(std::shared_ptr<ComboBoxAcroForm> field, unsigned int index,
                                                 bool newField, bool deferRendering)
{
    InsertItem(field, index, deferRendering, [&](BackgroundWidgetItem* background, QGraphicsItem* layer) {
        return Made{new ComboBoxFormFieldItem(newField, this, background, field, layer), field->GetPartialName(), true};
    });
}

void FormFieldsControler::InsertListBoxAcroForm(std::shared_ptr<ListBoxAcroForm> field, unsigned int index,
                                                bool newField, bool deferRendering)
{
    InsertItem(field, index, deferRendering, [&](BackgroundWidgetItem* background, QGraphicsItem* layer) {
        return Made{new ListFormFieldItem(newField, this, background, field, layer), field->GetPartialName(), true};
    });
}

void FormFieldsControler::InsertItem(const AcroFormPtr& field, unsigned int index, bool deferRendering,
                                     const std::function<Made(BackgroundWidgetItem*, QGraphicsItem*)>& make)
{
    MainDocViewPageItem* page = MainPageItem(this);
    if (!page || !field) {
        ListInert(index);
        return;
    }
    QGraphicsItem* layer = page->GetLayer(MainDocViewPageItem::FormFieldsLayer);
    auto* background = new BackgroundWidgetItem(layer);
    Made made{nullptr, QString(), false};
    try {
        made = make(background, layer);
    } catch (const KWB::Error& error) {
        KWB_LOG << Message("A form field of the page cannot be read:") << Message(error);
    }
    ProxyFormFieldItem* item = made.item;
    if (!item) {
        delete background;
        ListInert(index);
        return;
    }
    if (!deferRendering) {
        QVector<QImage> images(3);
        try {
            field->RenderFormField(page->scale(), page->GetPixelsPerUnitX(), page->GetPixelsPerUnitY(), images);
            item->Repaint(images);
        } catch (const KWB::Error& error) {
            KWB_LOG << Message("A form field cannot be drawn:") << Message(error);
        } catch (const DOD::Error& error) {
            KWB_LOG << Message("A form field cannot be drawn:") << Message(error);
        }
    }
    QRectF geometry;
    try {
        geometry = page->MapFromUserSpace(field->GetGeometry());
    } catch (const KWB::Error& error) {
        KWB_LOG << Message("A form field's rectangle cannot be read:") << Message(error);
    }
    item->SetGeometry(geometry);
    item->SetName(made.name);
    AddGraphicsFormsPrerequisites(item, made.name, index);
    if (made.suffix)
        if (MainFormFieldsControler* main = GetMainFormFieldControler())
            main->EnumerateNameSufixes(made.name);
}

void FormFieldsControler::AddGraphicsFormsPrerequisites(ProxyFormFieldItem* item, const QString& name,
                                                        unsigned int index)
{
    MainDocViewPageItem* page = MainPageItem(this);
    if (!page)
        return;
    auto* outline = new FormFieldsPrediction(this, page->GetLayer(MainDocViewPageItem::FormFieldPredictionsLayer));
    auto* frame = new EditHoverIndicatorBorder(page->GetLayer(MainDocViewPageItem::FormFieldBordersLayer));
    item->SetPrediction(outline);
    item->SetHoverIndicatorRectangle(frame);
    outline->SetBorderRectangle(item->GetBorderRectangle());
    outline->SetHoverIndicatorBorder(frame);
    const QRectF geometry = item->geometry();
    frame->SetGeometry(geometry);
    frame->SetWidgetName(name, false);
    frame->SetPixelsPerUnitX(page->GetPixelsPerUnitX());
    frame->SetPixelsPerUnitY(page->GetPixelsPerUnitY());
    outline->SetGeometry(geometry);
    ListAcroForm(item, outline, frame, index);
}

void FormFieldsControler::ListAcroForm(ProxyFormFieldItem* item, FormFieldsPrediction* outline,
                                       EditHoverIndicatorBorder* frame, unsigned int index)
{
    outline->SetOrderNumber(index);
    outline->setZValue(index);
    item->SetZValue(index);
    const int at = std::min(static_cast<int>(index), m_items.size());
    m_outlines.insert(at, outline);
    m_items.insert(at, item);
    m_hoverFrames.insert(at, frame);
    item->SetWorkingMode(m_workingMode);
}

void FormFieldsControler::ListInert(unsigned int index)
{
    // Nothing shown and no input; the fields after it keep the page's
    // numbers.
    const int at = std::min(static_cast<int>(index), m_items.size());
    m_outlines.insert(at, nullptr);
    m_items.insert(at, nullptr);
    m_hoverFrames.insert(at, nullptr);
}

void FormFieldsControler::DeleteAcroForms(QList<quint32> fieldNumbers, bool quietFocus)
{
    MainFormFieldsControler* main = GetMainFormFieldControler();
    for (int k = 0; k < fieldNumbers.size(); ++k) {
        const qint64 at = static_cast<qint64>(fieldNumbers.at(k)) - k;
        if (at < 0 || at >= m_items.size()) {
            KWB_LOG << Message("No form field to delete at") << Message(QString::number(fieldNumbers.at(k)));
            continue;
        }
        ProxyFormFieldItem* item = m_items.takeAt(static_cast<int>(at));
        FormFieldsPrediction* outline = m_outlines.takeAt(static_cast<int>(at));
        EditHoverIndicatorBorder* frame = m_hoverFrames.takeAt(static_cast<int>(at));
        if (!item) {
            // an inert entry
        } else if (auto* box = qobject_cast<CheckBoxFormFieldItem*>(item); box && main) {
            main->DeleteCheckBoxFromGroup(box->GetGroupName(), box);
        } else if (auto* button = qobject_cast<RadioButtonFormFieldItem*>(item); button && main) {
            main->DeleteRadioButtonFromGroup(button->GetGroupName(), button);
        } else {
            item->DeleteBackground();
            delete item;
        }
        if (outline) {
            m_selectedOutlines.removeOne(outline);
            m_selectedFieldNumbers.removeOne(fieldNumbers.at(k));
        }
        if (m_focusedOutline == outline)
            m_focusedOutline = nullptr;
        (void)quietFocus; // the action states follow with the design controller
        delete outline;
        delete frame;
    }
    for (int i = 0; i < m_outlines.size(); ++i) {
        if (!m_outlines.at(i))
            continue;
        m_outlines.at(i)->SetOrderNumber(static_cast<unsigned int>(i));
        m_outlines.at(i)->setZValue(i);
        m_items.at(i)->SetZValue(i);
    }
}

void FormFieldsControler::PaintFormFields(const ImageVector& images)
{
    for (int i = 0; i < m_items.size() && i < images.size(); ++i) {
        ProxyFormFieldItem* item = m_items.at(i);
        if (!item)
            continue;
        // A field being edited keeps the pictures it rendered of its own
        // state; the page's, drawn before the edit, would show it as it
        // was and without its editing look.
        if (item->ShownPicture() == AcroFormField::Normal)
            item->Repaint(images.at(i));
    }
}

void FormFieldsControler::SetWorkingMode(DocumentInteractionSubMode mode)
{
    for (ProxyFormFieldItem* item : m_items)
        if (item)
            item->SetWorkingMode(mode);
    ClearSelection();
    m_workingMode = mode;
}

void FormFieldsControler::EnableMouseForForms(bool enable)
{
    const Qt::MouseButtons buttons = enable ? (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton) : Qt::NoButton;
    for (FormFieldsPrediction* outline : m_outlines)
        if (outline)
            outline->setAcceptedMouseButtons(buttons);
    for (ProxyFormFieldItem* item : m_items)
        if (item)
            item->setAcceptedMouseButtons(buttons);
}

void FormFieldsControler::GetFormFieldsNames(QStringList& names) const
{
    for (ProxyFormFieldItem* item : m_items)
        names << (item ? item->GetName() : QString());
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
    // The next field that has an item, wrapping within the page.
    for (int step = 1; step <= count; ++step) {
        ProxyFormFieldItem* next = m_items.at((static_cast<int>(index) + step) % count);
        if (next) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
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
