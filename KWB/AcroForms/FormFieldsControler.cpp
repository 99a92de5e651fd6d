/*
 * Keeps the view items of one page's form fields in step with the document and turns user actions
 * on them into signals. Three parallel lists, indexed by field number, hold a field's item,
 * outline and hover frame, or nulls if it cannot be shown. Fields read from the page are built by
 * InsertItem and entered by ListAcroForm or ListInert. Presses on outlines change the selection
 * and group it for dragging, and the end of a drag emits a move request in user space. The
 * UpdateViewAfter methods bring the items in line after an edit.
 */
#include "KWB/AcroForms/FormFieldsControler.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/CheckBoxFormFieldItem.h"
#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/ComboBoxFormFieldItem.h"
#include "KWB/AcroForms/EditHoverIndicatorBorder.h"
#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/ListFormFieldItem.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"
#include "KWB/AcroForms/PushButtonFormFieldItem.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/RadioButtonFormFieldItem.h"
#include "KWB/AcroForms/Model/TabOrder.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/AcroForms/TextEditFormFieldItem.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfPage.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMetaObject>
#include <algorithm>
#include <QBrush>
#include <QPen>

namespace Corvanta {
namespace KWB {

namespace {

// The page item is looked up through the QObject parent on each call and is not stored. A missing
// parent, or one of another class, gives null, so the result needs a test before use.
MainDocViewPageItem* MainPageItem(const QObject* controller)
{
    return qobject_cast<MainDocViewPageItem*>(controller->parent());
}

const QColor GroupFill(204, 224, 236, 235);
const QColor GroupPen(153, 193, 218, 235);

} // namespace

// The base class sets the parent before this body runs, so the lookup already works. The number
// read here serves the log texts and is a fallback for signals sent without a page item.
FormFieldsControler::FormFieldsControler(QObject* parent) : QObject(parent)
{
    if (MainDocViewPageItem* page = MainPageItem(this))
        m_pageNumber = page->GetPageNo();
}

// Creates the band although the method is const, so the pointer member has to be mutable. The band
// is a child of a page layer, and Qt deletes child items with their parent. Without a page item
// the result is null.
QGraphicsRectItem* FormFieldsControler::GetRubberBand() const
{
    // Made when first used, so that the page item's layers are not made
    // for the controller alone.
    if (!m_rubberBand)
        if (MainDocViewPageItem* page = MainPageItem(this)) {
            m_rubberBand = new QGraphicsRectItem(page->GetLayer(MainDocViewPageItem::FormFieldRubberBandLayer));
            m_rubberBand->setBrush(QBrush(GroupFill, Qt::SolidPattern));
            m_rubberBand->setPen(QPen(GroupPen));
            m_rubberBand->hide();
        }
    return m_rubberBand;
}

FormFieldsControler::~FormFieldsControler() = default;

// Null entries are left out, so a position in the result is not a field number; the outline's
// GetOrderNumber gives that.
QList<FormFieldsPrediction*> FormFieldsControler::Outlines() const
{
    QList<FormFieldsPrediction*> outlines;
    for (FormFieldsPrediction* outline : m_outlines)
        if (outline)
            outlines << outline;
    return outlines;
}

// Each field of the page gets one entry in the lists, readable or not, so that list index and
// field number agree. With 4 fields of which one is null, the lists grow by 4 and the result is 3.
// The result also counts a field that InsertParticularAcroForm then lists as inert. The lists have
// to be empty before the call, as entries already there would be pushed behind the new ones.
int FormFieldsControler::InsertAcroForms(bool newField, bool deferRendering)
{
    // The group item comes with the first field (AddGraphicsFormsPrerequisites).
    MainDocViewPageItem* pageItem = MainPageItem(this);
    const auto page = pageItem ? std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage()) : nullptr;
    if (!page)
        return 0;
    QVector<AcroFormPtr> fields;
    try {
        fields = page->GetFormFields();
    } catch (const KWB::Error& error) {
        // Any failure (memory among them: the page reads no field for it),
        // logged by the page; the counted fields stay numbered, inert, and
        // the document keeps them as they are.
        fields = QVector<AcroFormPtr>(int(page->GetNumberOfFormFields()));
    }
    int built = 0;
    for (int i = 0; i < fields.size(); ++i) {
        if (!fields.at(i)) {
            KWB_LOG << Message("A form field of the page cannot be read:") << Message(QString::number(i));
            ListInert(quint32(i));
            continue;
        }
        InsertParticularAcroForm(fields.at(i), quint32(i), newField, deferRendering);
        ++built;
    }
    return built;
}

// An empty result means no page or a failed read. Callers then pass on a null field, for which
// PlaceFromModel leaves the item alone and InsertParticularAcroForm makes an inert entry.
QVector<AcroFormPtr> FormFieldsControler::ReadFields() const
{
    MainDocViewPageItem* pageItem = MainPageItem(this);
    const auto page = pageItem ? std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage()) : nullptr;
    if (!page)
        return {};
    try {
        return page->GetFormFields();
    } catch (const KWB::Error&) {
        return {}; // any failure, logged by the page: no fields to show
    }
}

// Picks the Insert method by the field's dynamic type. A null pointer fails every cast and ends in
// ListInert; callers count on this to keep the numbering when a field could not be read.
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

// The final true in Made has InsertItem pass the name to EnumerateNameSufixes. Check boxes and
// radio buttons, which are kept in groups, pass false.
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
        // The box joins its group as soon as it exists, and DeleteAcroForms takes it out again
        // under the same group name. Without a main controller it joins no group and
        // DeleteAcroForms deletes it directly.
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

// Builds the graphics of one field in a fixed order: background, item, pictures, geometry, name,
// visibility, and last the outline with the list entries. Every path that returns gives the index
// exactly one entry. A KWB::Error while the item is made leads to an inert entry, whereas one
// while drawing or reading the rectangle still leaves a listed item.
void FormFieldsControler::InsertItem(const AcroFormPtr& field, unsigned int index, bool deferRendering,
                                     const std::function<Made(BackgroundWidgetItem*, QGraphicsItem*)>& make)
{
    MainDocViewPageItem* page = MainPageItem(this);
    if (!page || !field) {
        ListInert(index);
        return;
    }
    QGraphicsItem* layer = page->GetLayer(MainDocViewPageItem::FormFieldsLayer);
    // Made before the item, because the item takes it in its constructor. If no item comes of it,
    // the background has to be deleted here or it would stay in the layer.
    auto* background = new BackgroundWidgetItem(layer);
    Made made{nullptr, QString(), false};
    try {
        made = make(background, layer);
    } catch (const KWB::Error& error) {
        // Any failure, logged: the field is listed inert (below), kept in
        // the document as it is.
        KWB_LOG << Message("A form field of the page cannot be read:") << Message(error);
    }
    ProxyFormFieldItem* item = made.item;
    if (!item) {
        delete background;
        ListInert(index);
        return;
    }
    // With deferRendering the drawing is left out and PaintFormFields can supply the pictures
    // later. Both error types are caught, so that a failed drawing does not keep the field from
    // being listed below.
    if (!deferRendering) {
        QVector<QImage> images(3);
        try {
            // A text field's down picture is drawn when its text is first
            // edited (TextEditFormFieldItem).
            if (auto text = std::dynamic_pointer_cast<TextAcroForm>(field))
                text->RenderFormFieldWithoutDown(page->scale(), page->GetPixelsPerUnitX(), page->GetPixelsPerUnitY(),
                                                 images);
            else
                field->RenderFormField(page->scale(), page->GetPixelsPerUnitX(), page->GetPixelsPerUnitY(), images);
            item->Repaint(images);
        } catch (const KWB::Error& error) {
            // Any failure, logged: drawing only, the item stays blank.
            KWB_LOG << Message("A form field cannot be drawn:") << Message(error);
        } catch (const DOD::Error& error) {
            KWB_LOG << Message("A form field cannot be drawn:") << Message(error);
        }
    }
    // Stays a null rectangle if the read fails. The outline and the hover frame copy the item's
    // geometry later and so get the same one.
    QRectF geometry;
    try {
        geometry = page->MapFromUserSpace(field->GetGeometry());
    } catch (const KWB::Error& error) {
        // Any failure, logged: the item has no place on the page.
        KWB_LOG << Message("A form field's rectangle cannot be read:") << Message(error);
    }
    item->SetGeometry(geometry);
    item->SetName(made.name);
    // A widget of a layer that the document hides, or one flagged Hidden or
    // NoView, is neither shown nor filled in; its outline stays for form
    // design.
    if (!field->IsShownByOptionalContent() || !field->IsShownByFlags()) {
        item->setVisible(false);
        background->setVisible(false);
    }
    AddGraphicsFormsPrerequisites(item, made.name, index);
    if (made.suffix)
        if (MainFormFieldsControler* main = GetMainFormFieldControler())
            main->EnumerateNameSufixes(made.name);
}

// Links item, outline and hover frame with each other and then lists all three. The item's
// geometry has to be set before the call, since the outline and the frame copy it here.
void FormFieldsControler::AddGraphicsFormsPrerequisites(ProxyFormFieldItem* item, const QString& name,
                                                        unsigned int index)
{
    MainDocViewPageItem* page = MainPageItem(this);
    if (!page)
        return;
    // Below every outline of the page, as when it was made for every page.
    GetGroupItem();
    // The order within the layer matters: Qt stacks siblings of equal Z in the order they were
    // added, so the call above has to come before the first outline is made.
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

// Enters the field at its number, or at the end if the number lies beyond it: with 3 entries,
// index 7 goes to position 3. An insertion before the end shifts the later entries without
// changing their order numbers, so the caller has to run Renumber afterwards.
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
    // Comes after SetWorkingMode, because the main controller's decision on input has to override
    // what the item took from its mode.
    FollowInputState(item, outline);
}

// The three lists get their null at the same position. A null item therefore always goes with a
// null outline and a null frame, and code that walks the lists has to test for it.
void FormFieldsControler::ListInert(unsigned int index)
{
    // Nothing shown and no input; the fields after it keep the page's
    // numbers.
    const int at = std::min(static_cast<int>(index), m_items.size());
    m_outlines.insert(at, nullptr);
    m_items.insert(at, nullptr);
    m_hoverFrames.insert(at, nullptr);
}

// The numbers have to be ascending and distinct, and they refer to the lists as they were before
// the call. Check boxes and radio buttons leave through the main controller's groups. At the end
// Renumber closes the gaps in the order numbers.
void FormFieldsControler::DeleteAcroForms(QList<quint32> fieldNumbers, bool quietFocus)
{
    MainFormFieldsControler* main = GetMainFormFieldControler();
    for (int k = 0; k < fieldNumbers.size(); ++k) {
        // The k entries removed so far lay below this one, so its position has dropped by k: for
        // 1, 3, 4 the positions taken are 1, 2 and 2. With 3 given twice, the second pass would
        // take field 2.
        const qint64 at = static_cast<qint64>(fieldNumbers.at(k)) - k;
        if (at < 0 || at >= m_items.size()) {
            KWB_LOG << Message("No form field to delete at") << Message(QString::number(fieldNumbers.at(k)));
            continue;
        }
        // Taken from all three lists before anything is deleted, so that a call coming back here
        // in the meantime no longer finds the entry.
        ProxyFormFieldItem* item = m_items.takeAt(static_cast<int>(at));
        FormFieldsPrediction* outline = m_outlines.takeAt(static_cast<int>(at));
        EditHoverIndicatorBorder* frame = m_hoverFrames.takeAt(static_cast<int>(at));
        if (!item) {
            // an inert entry
        } else if (auto* box = qobject_cast<CheckBoxFormFieldItem*>(item); box && main) {
            // After this call the method does not touch the box again. Other items, and all items
            // when there is no main controller, are deleted here together with their background.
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
        // The pointer has to be dropped before the outline is deleted below. With quietFocus the
        // main controller is not asked to update its actions, which undoing a new field makes use
        // of.
        if (outline && m_focusedOutline == outline) {
            m_focusedOutline = nullptr;
            if (!quietFocus && main)
                main->UpdateActionsStates();
        }
        delete outline;
        delete frame;
    }
    Renumber();
}

// Restores the rule that an outline's order number and the Z values of outline and item equal the
// list index. Signals and lookups use the order number as the field number, so a stale one would
// address another field. A non-null outline implies a non-null item, so one test is enough.
void FormFieldsControler::Renumber()
{
    for (int i = 0; i < m_outlines.size(); ++i) {
        if (!m_outlines.at(i))
            continue;
        m_outlines.at(i)->SetOrderNumber(static_cast<unsigned int>(i));
        m_outlines.at(i)->setZValue(i);
        m_items.at(i)->SetZValue(i);
    }
}

// Pictures are matched to fields by number, so an inert field needs its place in the vector too.
// If the vector is shorter than the list, the remaining items keep what they show.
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

// The mode is stored for items listed later, which get it in ListAcroForm. The selection is
// dropped even if the mode stays the same. FollowInputState comes last, since it overrides the
// input settings that the items took from the mode.
void FormFieldsControler::SetWorkingMode(DocumentInteractionSubMode mode)
{
    for (ProxyFormFieldItem* item : m_items)
        if (item)
            item->SetWorkingMode(mode);
    ClearSelection();
    m_workingMode = mode;
    FollowInputState();
}

void FormFieldsControler::FollowInputState()
{
    for (int i = 0; i < m_items.size(); ++i)
        FollowInputState(m_items.at(i), m_outlines.at(i));
}

// Items and outlines follow two separate answers of the main controller, so one kind can take
// input while the other does not. Without a main controller neither accepts mouse buttons. Either
// pointer may be null, as it is for an inert entry.
void FormFieldsControler::FollowInputState(ProxyFormFieldItem* item, FormFieldsPrediction* outline)
{
    MainFormFieldsControler* main = GetMainFormFieldControler();
    const Qt::MouseButtons all = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;
    if (item) {
        const bool input = main && main->FieldItemsTakeInput();
        item->setAcceptedMouseButtons(input ? all : Qt::NoButton);
        // The keyboard goes with the mouse; without a document-level
        // controller the item keeps what its working mode gave it.
        if (main) {
            item->setFlag(QGraphicsItem::ItemIsFocusable, input);
            if (!input && item->hasFocus())
                item->clearFocus();
        }
    }
    if (outline)
        outline->setAcceptedMouseButtons(main && main->OutlinesTakeInput() ? all : Qt::NoButton);
}

// Sets items and outlines alike without asking the main controller, and leaves the keyboard alone.
// The next FollowInputState, for example through SetWorkingMode, replaces what is set here.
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

// An inert field adds an empty string, so the added names stay in step with the field numbers.
// What the list already holds is kept.
void FormFieldsControler::GetFormFieldsNames(QStringList& names) const
{
    for (ProxyFormFieldItem* item : m_items)
        names << (item ? item->GetName() : QString());
}

// While m_currentActive is set, further calls do nothing, so callers need not check. The flag is
// also set when there is no main controller to tell.
void FormFieldsControler::BecomeActive()
{
    if (m_currentActive)
        return;
    if (MainFormFieldsControler* main = GetMainFormFieldControler())
        main->ManageActiveFormFieldControler(this);
    m_currentActive = true;
}

// The old outline loses the focus before the new one gets it; in the other order, moving the focus
// to the outline that already has it would leave it without. The outline must not be null.
void FormFieldsControler::MoveFocusTo(FormFieldsPrediction* outline)
{
    if (m_focusedOutline)
        m_focusedOutline->SetFocus(false);
    m_focusedOutline = outline;
    outline->SetFocus(true);
}

// The two selection lists hold the same fields but not always in the same order: PrepareDistribute
// sorts one and EmitFormFieldsHaveToBeDeleted the other, so they must not be paired by position.
// Nothing is checked here; a field appended twice would also stand twice in a move or delete
// request.
void FormFieldsControler::Append(FormFieldsPrediction* outline)
{
    m_selectedOutlines << outline;
    m_selectedFieldNumbers << outline->GetOrderNumber();
    outline->SetSelected(true);
}

// Removes by value, as the two lists may be ordered differently. The focus is left to the caller,
// which has to pass it on if this outline had it.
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

// Settles selection and focus for one press; wasSelected is the state before it. A plain left
// press on an unselected field selects it alone, while on a selected one it keeps the selection so
// that all of it can be dragged. Ctrl with the left button adds or removes the one field. A right
// press on a selected field only moves the focus, so that the whole selection remains for what
// follows.
void FormFieldsControler::UpdateSelection(Qt::MouseButton button, bool onHandle, bool wasSelected,
                                          FormFieldsPrediction* outline, QPointF startPos, QPointF pressPos)
{
    if (!outline)
        return;
    BecomeActive();
    // Compared for equality, so Ctrl held together with Shift or another modifier counts as a
    // plain press.
    const bool control = QApplication::keyboardModifiers() == Qt::ControlModifier;
    if (onHandle) {
        // A press on a handle makes no group. The focus can be set before ClearSelection, which
        // takes it only from selected outlines, and this one is not yet among them if wasSelected
        // is false.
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
        // The group is made with movable false. If DestroyGroup is later given the same value, it
        // neither asks for a move nor cuts the selection down to one field.
        if (button == Qt::LeftButton)
            CreateGroup(false, startPos, pressPos, GetSelectionBoundingRect(false));
    } else if (control && button == Qt::LeftButton) {
        Deselect(outline);
        // A field that leaves the selection while it has the focus hands it to the first field
        // still selected.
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
        // Emptied by hand instead of with ClearSelection, which would emit its own signal before
        // the new selection stands.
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

// Made once and hidden between drags: CreateGroup shows it and DestroyGroup hides it again.
// Without a page item the result is null.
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

// Puts the selected outlines into the group item so that they move as one. Scrolling is off from
// here until DestroyGroup turns it on, so each call needs that one to follow. Without a group item
// the method returns before it touches the scrolling.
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

// Undoes what CreateGroup set up: scrolling is on again, and the outlines lose their tint and
// return to their layer. For a movable group, a real move then emits a request, and a press
// without a move reduces the selection to the focused field. With movable false the selection
// stays as it is.
void FormFieldsControler::DestroyGroup(bool movable, bool moved)
{
    SetScrollingEnabled(true);
    MainDocViewPageItem* page = MainPageItem(this);
    QGraphicsItem* layer = page ? page->GetLayer(MainDocViewPageItem::FormFieldPredictionsLayer) : nullptr;
    for (FormFieldsPrediction* outline : m_selectedOutlines) {
        outline->SetColor(Qt::transparent, Qt::transparent);
        if (m_groupItem)
            m_groupItem->removeFromGroup(outline);
        // An item's pos() is relative to its parent, so the outlines have to be children of the
        // layer again before the positions are corrected below.
        if (layer)
            outline->setParentItem(layer);
    }
    if (m_groupItem)
        m_groupItem->hide();
    if (movable && m_focusedOutline) {
        // The shift of the focused outline stands for the whole group, since its members moved
        // together. The outlines are first set back by it, so that the drag is not counted twice
        // when the move is later applied to the view.
        const QPointF offset = m_focusedOutline->CurrentTopLeftPoint() - m_focusedOutline->GetStartPosition();
        if (moved) {
            for (FormFieldsPrediction* outline : m_selectedOutlines)
                outline->setPos(outline->pos() - offset);
            // User space has y pointing up and the view has it pointing down, hence the minus in
            // the signal. At 2 pixels per unit, a drag of 10 right and 6 down is sent as 5 and -3,
            // which UpdateViewAfterFormFieldsMoving turns back into 10 and 6.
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

// Without inUserSpace the result is in the outlines' own coordinates. An empty selection gives a
// null rectangle, which is returned without mapping.
QRectF FormFieldsControler::GetSelectionBoundingRect(bool inUserSpace) const
{
    QRectF bounds;
    for (const FormFieldsPrediction* outline : m_selectedOutlines)
        bounds = bounds.isNull() ? outline->rect() : bounds.united(outline->rect());
    MainDocViewPageItem* page = MainPageItem(this);
    return inUserSpace && page && !bounds.isNull() ? page->MapToUserSpace(bounds) : bounds;
}

// The selection has to be cleared first, because TerminateRectangleSelection appends the fields it
// finds without looking whether they are already selected.
void FormFieldsControler::StartRectangleSelection()
{
    ClearSelection();
    if (QGraphicsRectItem* band = GetRubberBand())
        band->show();
}

// The drag may go in any direction: from (50, 40) to (10, 70) the band is 40 by 30 with its corner
// at (10, 40). It is cut to the page only while the pointer is outside.
void FormFieldsControler::DrawSelectionRectangle(QPointF start, QPointF current)
{
    if (!GetRubberBand())
        return;
    QRectF band = QRectF(start, current).normalized();
    const BasicPageItem* page = GetPageItem();
    if (page && !page->boundingRect().contains(current))
        band = band.intersected(page->boundingRect());
    m_rubberBand->setRect(band);
}

// With apply, an outline is selected as soon as the band touches it; it need not lie wholly
// inside. The band is hidden and emptied in either case, so that the next one does not start with
// the old rectangle. The member is read directly, so that ending a selection does not create a
// band.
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

// Adds only the fields that are missing, so none is listed twice. The focus goes to the first
// field only if nothing was selected before; otherwise it stays where it is.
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
    // A scene has one focus item at a time, so giving the keyboard focus to the page takes it from
    // the field that was being filled in.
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

// Relies on the outline's order number being the index of its item, which Renumber restores after
// changes in the middle of the lists.
ProxyFormFieldItem* FormFieldsControler::GetInFocusFormFieldItem() const
{
    if (!m_focusedOutline)
        return nullptr;
    const unsigned int index = m_focusedOutline->GetOrderNumber();
    return index < static_cast<unsigned int>(m_items.size()) ? m_items.at(static_cast<int>(index)) : nullptr;
}

// 0 stands both for the first field and for no focus; GetInFocusFormFieldItem returns null without
// a focus and so tells the two apart.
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

// TabOrder is given a list without the inert entries and returns positions in that list, which
// have to be mapped back to field numbers. If field 1 of three is inert, numbers holds 0 and 2,
// and position 1 means field 2.
QVector<int> FormFieldsControler::GetTabOrder() const
{
    QVector<int> numbers;
    QVector<QRectF> rects;
    QVector<AcroFormPtr> models;
    for (int i = 0; i < m_items.size(); ++i)
        if (ProxyFormFieldItem* item = m_items.at(i)) {
            numbers << i;
            rects << item->geometry();
            models << item->GetModel();
        }
    MainDocViewPageItem* pageItem = MainPageItem(this);
    const auto page = pageItem ? std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage()) : nullptr;
    const QString tabs = page ? page->GetTabOrder() : QString();
    // Without the page, the widgets' places are their fields' order.
    const QVector<int> positions = page ? page->GetWidgetPositions(models) : numbers;
    QVector<int> order;
    for (int k : TabOrder(tabs, rects, positions))
        order << numbers.at(k);
    return order;
}

// Leaves the focus where it is if the index names no item, if the order has fewer than two
// entries, or if no other item is visible and focusable.
void FormFieldsControler::ManageFocusTransition(unsigned int index, bool backwards)
{
    if (index >= static_cast<unsigned int>(m_items.size()) || !m_items.at(static_cast<int>(index)))
        return;
    // The next (or previous) item in the page's tab order, wrapping within
    // the page.
    const QVector<int> order = GetTabOrder();
    const int count = order.size();
    const int at = order.indexOf(static_cast<int>(index));
    if (at < 0 || count < 2)
        return;
    // Fields not shown (hidden by their flags or their layer) are passed over.
    for (int step = 1; step < count; ++step) {
        // step stays below count, so the search ends before it returns to the starting item.
        // Adding count * 2 keeps the left side of % from going negative: backwards from place 0 of
        // 3, the first step gives (0 - 1 + 6) % 3 = 2, the last place.
        ProxyFormFieldItem* next =
            m_items.at(order.at(backwards ? (at - step + count * 2) % count : (at + step) % count));
        if (!next || !next->isVisible() || !(next->flags() & QGraphicsItem::ItemIsFocusable))
            continue;
        next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
}

// A controller given through SetMainFormFieldControler takes precedence over the view's. The
// result is null if there is neither, so each use has to test it.
MainFormFieldsControler* FormFieldsControler::GetMainFormFieldControler() const
{
    if (m_mainControler)
        return m_mainControler;
    MainDocViewPageItem* item = MainPageItem(this);
    MainDocView* view = item ? item->GetDocView() : nullptr;
    return view ? view->GetMainFormFieldControler() : nullptr;
}

void FormFieldsControler::EmitCheckBoxHasToChangeState(unsigned int orderNumber)
{
    const BasicPageItem* item = GetPageItem();
    emit CheckBoxHasToChangeStateSignal(item ? item->GetPageNo() : 0, orderNumber);
}

// The rectangle can be mapped to user space only by the page item, so without one nothing is
// emitted.
void FormFieldsControler::EmitFormFieldHasToResize(unsigned int orderNumber, QRectF rect)
{
    MainDocViewPageItem* item = MainPageItem(this);
    if (!item)
        return;
    emit FormFieldHasToResizeSignal(item->GetPageNo(), orderNumber, item->MapToUserSpace(rect));
}

void FormFieldsControler::EmitShowPropertiesDialog()
{
    // The main controller's properties flow is called directly; without a
    // main controller the request goes out as the signal.
    if (MainFormFieldsControler* main = GetMainFormFieldControler()) {
        main->ShowPropertiesDialog();
        return;
    }
    emit ShowPropertiesDialogSignal();
}

void FormFieldsControler::ShowFormFieldContextMenu(QPoint screenPosition)
{
    emit ShowFormFieldContextMenuSignal(screenPosition);
}

// All connections to the old controller are removed first. Otherwise a second call with the same
// controller would connect each signal twice and its slot would run twice. Null only detaches the
// old controller.
void FormFieldsControler::SetMainFormFieldControler(MainFormFieldsControler* controller)
{
    if (m_mainControler)
        disconnect(this, nullptr, m_mainControler, nullptr);
    m_mainControler = controller;
    if (!controller)
        return;
    connect(this, &FormFieldsControler::CheckBoxHasToChangeStateSignal, controller,
            &MainFormFieldsControler::CheckBoxHasToChangeState);
    connect(this, &FormFieldsControler::RadioButtonHasToChangeStateSignal, controller,
            &MainFormFieldsControler::RadioButtonHasToChangeState);
    connect(this, &FormFieldsControler::SingleChoiceHasToChangeCurrentSelection, controller,
            &MainFormFieldsControler::SingleChoiceHasToChangeCurrentSelection);
    connect(this, &FormFieldsControler::MultiChoiceHasToChangeCurrentSelectionSignal, controller,
            &MainFormFieldsControler::MultiChoiceHasToChangeCurrentSelection);
    connect(this, &FormFieldsControler::TextEditHasToChangeTextSignal, controller,
            &MainFormFieldsControler::TextEditHasToChangeContent);
}

// Compared as unsigned before the cast to int, so a very large number gives null and not a
// negative index. Null also stands for an inert entry.
ProxyFormFieldItem* FormFieldsControler::GetFormItem(quint32 n) const
{
    return n < quint32(m_items.size()) ? m_items.at(int(n)) : nullptr;
}

QRectF FormFieldsControler::GetPageBoundingRect() const
{
    MainDocViewPageItem* page = MainPageItem(this);
    return page ? page->MapToUserSpace(page->boundingRect()) : QRectF();
}

void FormFieldsControler::ShowPageContextMenu(QPoint position)
{
    emit ShowPageContextMenuSignal(position);
}

// An inert entry counts as missing too, so after a true result GetFormItem(n) can be used without
// a further test.
bool FormFieldsControler::HasItem(quint32 n, const char* update) const
{
    if (GetFormItem(n))
        return true;
    KWB_LOG << Message(QStringLiteral("No form field item %1 on page %2 to update after %3")
                           .arg(n)
                           .arg(m_pageNumber)
                           .arg(QString::fromLatin1(update)));
    return false;
}

void FormFieldsControler::PlaceFromModel(quint32 n, const AcroFormPtr& field, bool render)
{
    MainDocViewPageItem* page = MainPageItem(this);
    ProxyFormFieldItem* item = GetFormItem(n);
    if (!page || !item || !field) {
        KWB_LOG << Message(QStringLiteral("Form field %1 of page %2 cannot be read again").arg(n).arg(m_pageNumber));
        return;
    }
    try {
        // Rendering and reading the rectangle come before the first change to the item. If either
        // throws, the item keeps both its old place and its old pictures, and not a new place with
        // pictures of the old size.
        QVector<QImage> images(3);
        if (render)
            field->RenderFormField(page->scale(), page->GetPixelsPerUnitX(), page->GetPixelsPerUnitY(), images);
        item->SetGeometry(page->MapFromUserSpace(field->GetGeometry()));
        if (render)
            item->Repaint(images);
    } catch (const KWB::Error& error) {
        // Any failure, logged: the item keeps what it showed; the field in
        // the document is unchanged.
        KWB_LOG << Message("A form field cannot be shown anew:") << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message("A form field cannot be shown anew:") << Message(error);
    }
}

void FormFieldsControler::UpdateViewAfterFormFieldsMoving(qreal xPosShift, qreal yPosShift,
                                                          QList<quint32> widgetNumbers)
{
    MainDocViewPageItem* page = MainPageItem(this);
    if (!page)
        return;
    // The shift is relative and nothing is read from the document, so an undo has to pass the
    // opposite values. Calling this twice moves the items twice.
    const QPointF shift(xPosShift * page->GetPixelsPerUnitX(), -yPosShift * page->GetPixelsPerUnitY());
    for (quint32 n : widgetNumbers)
        if (HasItem(n, "moving"))
            GetFormItem(n)->MoveToNewPosition(shift);
}

void FormFieldsControler::UpdateViewAfterFormFieldResizing(quint32 widgetNumber)
{
    UpdateFormFieldsAfterSetToSizeOperation({widgetNumber});
}

void FormFieldsControler::UpdateFormFieldsAfterSetToSizeOperation(QList<quint32> widgetNumbers)
{
    // Read once for the whole list. If the read fails, the vector is empty, the range test below
    // gives a null field, and PlaceFromModel logs it and leaves the item as it is.
    const QVector<AcroFormPtr> fields = ReadFields();
    for (quint32 n : widgetNumbers)
        if (HasItem(n, "resizing"))
            PlaceFromModel(n, n < quint32(fields.size()) ? fields.at(int(n)) : AcroFormPtr(), true);
}

// Takes the same path as the size update but without rendering. The items keep their pictures,
// which is right only as long as the edit leaves the size of the fields unchanged.
void FormFieldsControler::UpdateFormFieldsAfterAligningOperation(QList<quint32> widgetNumbers)
{
    const QVector<AcroFormPtr> fields = ReadFields();
    for (quint32 n : widgetNumbers)
        if (HasItem(n, "aligning"))
            PlaceFromModel(n, n < quint32(fields.size()) ? fields.at(int(n)) : AcroFormPtr(), false);
}

// The item goes to the end of the lists whatever widgetNumber is; the two agree as long as the new
// field is the page's last. An unreadable field gets an inert entry there and has no outline to
// select. Only the first run focuses and selects the new field, while a later redo leaves the
// selection alone.
void FormFieldsControler::UpdateViewAfterNewFormFieldIsAdded(bool isRedo, bool isFirstTimeRedo, quint32 widgetNumber)
{
    if (!isRedo) {
        if (HasItem(widgetNumber, "taking a new field away"))
            DeleteAcroForms({widgetNumber}, true);
        return;
    }
    const QVector<AcroFormPtr> fields = ReadFields();
    const quint32 at = quint32(m_items.size());
    const AcroFormPtr field = widgetNumber < quint32(fields.size()) ? fields.at(int(widgetNumber)) : AcroFormPtr();
    if (!field)
        KWB_LOG << Message(QStringLiteral("The new form field %1 of page %2 cannot be read")
                               .arg(widgetNumber)
                               .arg(m_pageNumber));
    InsertParticularAcroForm(field, at, true, false);
    FormFieldsPrediction* outline = m_outlines.value(int(at), nullptr);
    if (isFirstTimeRedo && outline) {
        MoveFocusTo(outline);
        Append(outline);
    }
}

void FormFieldsControler::UpdateViewAfterFormFieldsDeleting(bool isRedo, QList<quint32> widgetNumbers)
{
    if (isRedo) {
        DeleteAcroForms(widgetNumbers, false);
        return;
    }
    // Undo needs ascending numbers. With 1 and 3 deleted out of five fields, three entries are
    // left, and inserting at 1 and then at 3 restores the order. With 3 first, it would go to the
    // end and be pushed to place 4 by the next insertion. Renumber follows because the entries
    // behind an insertion still carry the numbers of the shorter lists.
    const QVector<AcroFormPtr> fields = ReadFields();
    for (quint32 n : widgetNumbers)
        InsertParticularAcroForm(n < quint32(fields.size()) ? fields.at(int(n)) : AcroFormPtr(), n, false, false);
    Renumber();
}

void FormFieldsControler::UpdateViewAfterFormFieldsToTopEdge(qreal targetEdge, QList<quint32> widgetNumbers)
{
    MainDocViewPageItem* page = MainPageItem(this);
    if (!page)
        return;
    // The target is an absolute position along x and not a shift, so repeating the call changes
    // nothing more. At 2 pixels per unit, a target of 36 becomes 72.
    for (quint32 n : widgetNumbers)
        if (HasItem(n, "placing at an edge"))
            GetFormItem(n)->SetNewXPosition(targetEdge * page->GetPixelsPerUnitX());
}

void FormFieldsControler::UpdateViewAfterFormFieldsVerticalMoving(qreal targetEdge, QList<quint32> widgetNumbers)
{
    MainDocViewPageItem* page = MainPageItem(this);
    if (!page)
        return;
    // The target is only scaled here; its sign is not turned as it is for the y shift in
    // UpdateViewAfterFormFieldsMoving.
    for (quint32 n : widgetNumbers)
        if (HasItem(n, "vertical moving"))
            GetFormItem(n)->SetNewYPosition(targetEdge * page->GetPixelsPerUnitY());
}

namespace {

// The type has to fit the field's class: a null field or a mismatch fails the cast and gives an
// empty string, as FF_NONE does. Check boxes and radio buttons answer with GetName, the other
// types with GetPartialName.
QString NameByType(const AcroFormPtr& field, FormFieldsTypes type)
{
    switch (type) {
    case FF_TEXT:
        if (auto text = std::dynamic_pointer_cast<TextAcroForm>(field))
            return text->GetPartialName();
        break;
    case FF_CHECK_BOX:
        if (auto box = std::dynamic_pointer_cast<CheckBoxAcroForm>(field))
            return box->GetName();
        break;
    case FF_RADIO_BUTTON:
        if (auto radio = std::dynamic_pointer_cast<RadioButtonAcroForm>(field))
            return radio->GetName();
        break;
    case FF_PUSH_BUTTON:
        if (auto push = std::dynamic_pointer_cast<PushButtonAcroForm>(field))
            return push->GetPartialName();
        break;
    case FF_COMBO_BOX:
        if (auto combo = std::dynamic_pointer_cast<ComboBoxAcroForm>(field))
            return combo->GetPartialName();
        break;
    case FF_LIST_BOX:
        if (auto list = std::dynamic_pointer_cast<ListBoxAcroForm>(field))
            return list->GetPartialName();
        break;
    case FF_NONE:
        break;
    }
    return QString();
}

} // namespace

void FormFieldsControler::UpdateViewAfterFormFieldSetAsRequired(quint32 widgetNumber, FormFieldsTypes type,
                                                                bool requirementChange, bool nameChanged)
{
    if (!HasItem(widgetNumber, "a rename or required change"))
        return;
    MainDocViewPageItem* pageItem = MainPageItem(this);
    const auto page = pageItem ? std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage()) : nullptr;
    if (!page)
        return;
    try {
        const AcroFormPtr field = page->GetFormField(widgetNumber);
        if (!field)
            return;
        ProxyFormFieldItem* item = GetFormItem(widgetNumber);
        // The flag is read from the document and not worked out from the change, so the same call
        // serves the first run, undo and redo.
        if (requirementChange)
            item->SetAsRequired(field->GetFlag(AcroFormField::Required));
        if (nameChanged)
            item->SetName(NameByType(field, type));
    } catch (const KWB::Error& error) {
        // Any failure, logged: the item keeps its flags and name as shown;
        // the field in the document is unchanged.
        KWB_LOG << Message("A form field cannot be read again:") << Message(error);
    }
}

// Both references are handed on to the item, which may change them. If there is no item,
// haveToReRender keeps the caller's value, so it has to be set before the call.
void FormFieldsControler::UpdateViewAfterPropertiesEditing(bool& haveToReRender, quint32 widgetNumber,
                                                           QMap<QString, QVariant>& properties)
{
    if (HasItem(widgetNumber, "a properties edit"))
        GetFormItem(widgetNumber)->SetProperties(haveToReRender, properties);
}

// qobject_cast of null is null, so a number out of range, an inert entry and a field that is no
// combo box are all passed over, without a log entry.
void FormFieldsControler::UpdateViewAfterComboBoxChangedSelection(quint32 widgetNumber)
{
    if (auto* combo = qobject_cast<ComboBoxFormFieldItem*>(GetFormItem(widgetNumber)))
        combo->ChangeCurrentItem(QString());
}

void FormFieldsControler::EmitFormFieldsHaveToBeDeleted()
{
    // The numbers stand in the order of selection, while DeleteAcroForms needs them ascending:
    // fields picked as 4, 1, 3 go out as 1, 3, 4.
    std::sort(m_selectedFieldNumbers.begin(), m_selectedFieldNumbers.end());
    const BasicPageItem* item = GetPageItem();
    emit FormFieldsHaveToBeDeletedSignal(item ? item->GetPageNo() : m_pageNumber, m_selectedFieldNumbers);
}

// The page item's current number is preferred; m_pageNumber was read once in the constructor and
// is used only without a page item.
void FormFieldsControler::EmitSingleChoiceHasToChangeCurrentSelection(quint32 widgetNumber, QString itemText)
{
    const BasicPageItem* item = GetPageItem();
    emit SingleChoiceHasToChangeCurrentSelection(item ? item->GetPageNo() : m_pageNumber, widgetNumber, itemText);
}

void FormFieldsControler::EmitMultiChoiceHasToChangeCurrentSelection(quint32 widgetNumber, QStringList itemsText)
{
    const BasicPageItem* item = GetPageItem();
    emit MultiChoiceHasToChangeCurrentSelectionSignal(item ? item->GetPageNo() : m_pageNumber, widgetNumber,
                                                      itemsText);
}

void FormFieldsControler::EmitTextHasToChangeContent(quint32 widgetNumber, DOD::Util::U16String text)
{
    const BasicPageItem* item = GetPageItem();
    emit TextEditHasToChangeTextSignal(item ? item->GetPageNo() : m_pageNumber, widgetNumber, text);
}

// Fields with the same x are ordered by y, so a column still has a definite order. Two fields with
// the same centre count as equal, and the stable sort then leaves them as they were selected.
bool CompareFormFieldsPredictionCentersByX(const FormFieldsPrediction* a, const FormFieldsPrediction* b)
{
    const QPointF ca = a->boundingRect().center();
    const QPointF cb = b->boundingRect().center();
    return ca.x() != cb.x() ? ca.x() < cb.x() : ca.y() < cb.y();
}

bool CompareFormFieldsPredictionCentersByY(const FormFieldsPrediction* a, const FormFieldsPrediction* b)
{
    const QPointF ca = a->boundingRect().center();
    const QPointF cb = b->boundingRect().center();
    return ca.y() != cb.y() ? ca.y() < cb.y() : ca.x() < cb.x();
}

// Works out, in user units, the first centre and the step for even spacing. Centres at 10, 25 and
// 70 pixels with 2 pixels per unit give 5 and (70 - 10) / 2 / 2 = 15, so the middle field belongs
// at 20, which is 40 pixels. The result lists the inner fields in that order, as the outer two
// stay in place. With fewer than two selected the outputs are not written; with exactly two the
// list is empty.
QList<quint32> FormFieldsControler::PrepareDistribute(bool horizontal, double& firstCentre, double& step)
{
    QList<quint32> inner;
    MainDocViewPageItem* page = MainPageItem(this);
    if (!page || m_selectedOutlines.size() < 2)
        return inner;
    // This sorts the selection itself and not a copy, so the outline that first() gives for a
    // later change of focus may be another one. m_selectedFieldNumbers keeps its order.
    std::stable_sort(m_selectedOutlines.begin(), m_selectedOutlines.end(),
                     horizontal ? CompareFormFieldsPredictionCentersByX : CompareFormFieldsPredictionCentersByY);
    const QPointF first = m_selectedOutlines.first()->boundingRect().center();
    const QPointF last = m_selectedOutlines.last()->boundingRect().center();
    const double ppu = horizontal ? page->GetPixelsPerUnitX() : page->GetPixelsPerUnitY();
    const double a = horizontal ? first.x() : first.y();
    const double b = horizontal ? last.x() : last.y();
    firstCentre = a / ppu;
    step = (b - a) / double(m_selectedOutlines.size() - 1) / ppu;
    for (int i = 1; i + 1 < m_selectedOutlines.size(); ++i)
        inner << m_selectedOutlines.at(i)->GetOrderNumber();
    return inner;
}

QList<quint32> FormFieldsControler::PrepareForHorisontallyDistribute(double& firstCentre, double& step)
{
    return PrepareDistribute(true, firstCentre, step);
}

QList<quint32> FormFieldsControler::PrepareForVerticallyDistribute(double& firstCentre, double& step)
{
    return PrepareDistribute(false, firstCentre, step);
}

// Looks for the largest point size from 1 to 199 in two passes: the width sets an upper bound and
// the height then lowers it. Only the line that is widest in the given font is measured, on the
// premise that it stays the widest at other sizes. 0 means that not even 1 point fits.
int FormFieldsControler::CalculateFontSize(QRectF rect, QString text, QFont font)
{
    const QString separator = QStringLiteral("/n");
    const QStringList lines = text.split(separator);
    QString widest;
    int widestWidth = -1;
    {
        const QFontMetrics metrics(font);
        for (const QString& line : lines) {
            const QRect box = metrics.boundingRect(line);
            // In a QRect, right() is left() + width() - 1, so the added 1 gives the full width.
            const int width = box.right() - box.left() + 1;
            if (width > widestWidth) {
                widestWidth = width;
                widest = line;
            }
        }
    }
    const double rectWidth = rect.width();
    // In a QRectF, bottom() is exactly top() plus the height, so the 1 lets the strict comparisons
    // below accept an equal height: for a height of 20 the limit is 21, and a box 20 high fits.
    // The width has no such margin, and text 100 wide is too wide for 100.
    const double rectHeight = rect.bottom() - rect.top() + 1;
    // Stays at 199 if no tried size reaches the width. If 13 points is the first that does, the
    // size becomes 12; if 1 point already does, it becomes 0 and the method gives up.
    int size = 199;
    for (int tried = 1; tried <= 199; ++tried) {
        font.setPointSize(tried);
        const QRect box = QFontMetrics(font).boundingRect(widest);
        if (box.right() - box.left() + 1 >= rectWidth) {
            size = tried - 1;
            break;
        }
    }
    if (size < 1)
        return 0;
    font.setPointSize(size);
    QRect box = QFontMetrics(font).boundingRect(widest);
    if (box.bottom() - box.top() + 1 < rectHeight)
        return size;
    // Only the height needs testing on the way down, since the first pass has found each of these
    // sizes narrow enough.
    for (int tried = size; tried >= 1; --tried) {
        font.setPointSize(tried);
        box = QFontMetrics(font).boundingRect(widest);
        if (box.bottom() - box.top() + 1 < rectHeight)
            return tried;
    }
    return 0;
}

} // namespace KWB
} // namespace Corvanta

