/*
 * Embeds a Qt list in the page scene and keeps it in step with the list-box model. The m_editing
 * flag splits its life in two: StartEditing empties the model's selection and gives the list
 * visible colours, and focusOutEvent writes the selection back and makes the list transparent
 * again. Model calls run inside Guarded, whose result tells whether they went through.
 * GetProperties and SetProperties carry the field's settings to and from a property map, and
 * RenderNewPicture refreshes the picture behind the list.
 */
#include "KWB/AcroForms/ListFormFieldItem.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/Views/BasicPageItem.h"

#include <QFocusEvent>
#include <QGraphicsSceneWheelEvent>

#include <cmath>

namespace Corvanta {
namespace KWB {

ListFormFieldWidget::ListFormFieldWidget(QWidget* parent) : ListWidget(parent)
{
    // A minimum of one pixel lets the list shrink to the size of a very small field.
    setMinimumHeight(1);
    setMinimumWidth(1);
    setStyleSheet(QStringLiteral("QListWidget {background-color: transparent;}QListWidget {border: 0px solid "
                                 "transparent;}QListWidget {color: transparent;}QListWidget {font-size: "
                                 "11px;}QListWidget::item::selected {color: transparent;}QListWidget::item:hover "
                                 "{background-color: transparent;}"));
    setFocusPolicy(Qt::WheelFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Switches between the editing look, with coloured text and scroll bars when needed, and the idle
// look, where the list draws nothing visible over the picture. Both sheets are built from the
// current members, so a colour set through SetTextColor shows only after the next call with true.
void ListFormFieldWidget::SetStyleSheet(bool editing)
{
    if (editing) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Until a valid colour has been set the text is drawn black.
        const QColor c = m_textColor.isValid() ? m_textColor : QColor(0, 0, 0);
        setStyleSheet(QStringLiteral("QListWidget {background: transparent}QListWidget {border: 0px solid "
                                     "transparent}QListWidget {color: rgb(%1, %2, %3)}QListWidget {font-size: "
                                     "11px;}QListWidget::item::selected {background-color: cyan; border: 0px solid "
                                     "cyan; padding-top: -1px; padding-bottom: -2px}QListWidget::item::selected "
                                     "{color: black}QListWidget::item { height: %4px }QListWidget::item "
                                     "{text-align:center}QListWidget::item:hover {background-color: gray}")
                          .arg(c.red())
                          .arg(c.green())
                          .arg(c.blue())
                          .arg(m_itemHeight));
        return;
    }
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QListWidget{ background: transparent}QListWidget {border: 0px solid "
                                 "transparent}QListWidget {color: transparent}QListWidget {font-size: "
                                 "11px;}QListWidget::item::selected {background-color: "
                                 "transparent}QListWidget::item::selected {color:transparent}QListWidget::item { "
                                 "height: %1px }QListWidget::item:hover {background-color: transparent}")
                      .arg(m_itemHeight));
}

// The height lives in the style sheet, so the sheet has to be built again; this applies the idle
// look.
void ListFormFieldWidget::SetItemHeight(int height)
{
    m_itemHeight = height;
    SetStyleSheet(false);
}

// QFont accepts only point sizes above 0, so the constructor and SetProperties test the size
// before it gets here.
void ListFormFieldWidget::SetFontSize(double size)
{
    QFont f = font();
    f.setPointSizeF(size);
    setFont(f);
}

void ListFormFieldWidget::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
}

// The base gets a copy of the model pointer before the member takes the original by move; bases
// are initialised first, so the order holds. The list is created without a parent because it is
// embedded through setWidget.
ListFormFieldItem::ListFormFieldItem(bool newField, FormFieldsControler* controller, BackgroundWidgetItem* background,
                                     std::shared_ptr<ListBoxAcroForm> model, QGraphicsItem* parent)
    : ProxyFormFieldItem(controller, background, model, parent), m_widget(new ListFormFieldWidget(nullptr)),
      m_listModel(std::move(model))
{
    connect(m_widget, &QListWidget::itemSelectionChanged, this, &ListFormFieldItem::SelectionChanged);
    setWidget(m_widget);
    Guarded("Cannot read the list box", [&] {
        m_multiSelection = m_listModel->GetListBoxSpecificFlag(ListBoxAcroForm::MultiSelect);
        // Leaves only the lambda: a new field skips reading options and selection, but
        // SetFormsType below still runs.
        if (newField)
            return;
        QStringList items, exported;
        m_listModel->GetOptions(items, exported);
        m_widget->insertItems(0, items);
        const double size = m_listModel->GetTextSize();
        if (size > 0)
            m_widget->SetFontSize(size);
        m_widget->SetTextColor(m_listModel->GetTextColor());
        m_widget->SetItemHeight(ItemHeightFor(size));
        QStringList selection;
        m_listModel->GetSelection(selection);
        if (m_multiSelection)
            m_widget->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A single-selection field shows at most its first selected value; mid(0, 1) of an empty
        // list is empty, so no check is needed.
        Select(m_multiSelection ? selection : selection.mid(0, 1), m_multiSelection);
    }, false);
    SetFormsType(FF_LIST_BOX);
}

ListFormFieldItem::~ListFormFieldItem() = default;

// Converts a text size to a row height in whole pixels, rounded up: size 10 at 1.25 pixels per
// unit gives 12.5 and so 13. Without a page, one pixel per unit is assumed.
int ListFormFieldItem::ItemHeightFor(double textSize) const
{
    const BasicPageItem* page = GetControler() ? GetControler()->GetPageItem() : nullptr;
    const double ppu = page ? page->GetPixelsPerUnitY() : 1.0;
    // An automatic text size (0) would give rows no one can see.
    return std::max(1, static_cast<int>(std::ceil(textSize * ppu)));
}

void ListFormFieldItem::SetWidget(QWidget* widget)
{
    if (auto* list = qobject_cast<ListFormFieldWidget*>(widget)) {
        m_widget = list;
        if (m_multiSelection)
            m_widget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    setWidget(widget);
}

// Replaces the list's selection with the entries whose text matches exactly, including case; texts
// not in the list are skipped. With `multiple`, all entries sharing a text are selected. Without
// it each match becomes the current item, so of several texts the last one found wins.
void ListFormFieldItem::Select(const QStringList& texts, bool multiple)
{
    m_widget->clearSelection();
    for (const QString& text : texts) {
        const QList<QListWidgetItem*> found =
            m_widget->findItems(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (found.isEmpty())
            continue;
        if (multiple) {
            for (QListWidgetItem* entry : found)
                m_widget->selectionModel()->select(m_widget->indexFromItem(entry), QItemSelectionModel::Select);
        } else {
            m_widget->setCurrentItem(found.first());
        }
    }
}

// Asks the model for the flag instead of using m_multiSelection; if the read fails, the texts are
// treated as a single selection.
void ListFormFieldItem::SetSelection(QStringList texts)
{
    bool multiple = false;
    Guarded("Cannot read the list box", [&] { multiple = m_listModel->GetListBoxSpecificFlag(ListBoxAcroForm::MultiSelect); },
            false);
    Select(texts, multiple);
}

// Called when another widget of the same field has changed the value. While this item is being
// edited it does nothing, since the list then holds the user's pending choice and the model's
// selection has been emptied.
void ListFormFieldItem::ShowFieldValue()
{
    if (m_editing)
        return;
    QStringList now;
    if (!Guarded("Cannot read the list box", [&] { m_listModel->GetSelection(now); }, false))
        return;
    // Keeps the list from announcing this selection as if the user had made it.
    const QSignalBlocker blocker(m_widget);
    SetSelection(now);
    RenderNewPicture(false);
}

void ListFormFieldItem::SetAsMultiselected(bool multiple)
{
    m_widget->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Rows get 1.2 times the text height, cut to whole pixels: size 10 at 1.5 pixels per unit gives
// 15, then 18.
void ListFormFieldItem::SetTextSize(double size)
{
    m_widget->SetFontSize(size);
    m_widget->SetItemHeight(static_cast<int>(ItemHeightFor(size) * 1.2));
}

QStringList ListFormFieldItem::SelectedTexts() const
{
    QStringList texts;
    for (const QListWidgetItem* entry : m_widget->selectedItems())
        texts << entry->text();
    return texts;
}

// The argument has no effect; this overload stands beside the base's own, which the header brings
// in with a using declaration.
void ListFormFieldItem::RenderNewPicture(bool)
{
    RenderPicturesToBackground();
}

// Reached from both focus-in and mouse press, so the m_editing check matters: a second run would
// read the already emptied selection into m_heldSelection and lose the one to restore.
void ListFormFieldItem::StartEditing()
{
    if (m_editing)
        return;
    m_editing = true;
    // A read-only field keeps its selection in the PDF.
    if (!IsReadOnly()) {
        // Cleared first so that a failed read leaves an empty list and not the selection of an
        // earlier edit. The read has to come before the model is emptied in the next step.
        m_heldSelection.clear();
        Guarded("Cannot read the list box", [&] { m_listModel->GetSelection(m_heldSelection); }, false);
        Guarded("Cannot write the list box", [&] { m_listModel->SetSelection(QStringList()); }, false);
        RenderNewPicture(false);
    }
    if (GetBackground())
        GetBackground()->Repaint(AcroFormField::Down);
    m_widget->SetStyleSheet(true);
}

void ListFormFieldItem::focusInEvent(QFocusEvent* event)
{
    StartEditing();
    ProxyFormFieldItem::focusInEvent(event);
}

void ListFormFieldItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    StartEditing();
    ProxyFormFieldItem::mousePressEvent(event);
}

void ListFormFieldItem::focusOutEvent(QFocusEvent* event)
{
    if (m_editing) {
        // Reset before anything is drawn, because ShownPicture answers from this flag.
        m_editing = false;
        if (!IsReadOnly()) {
            const QStringList texts = SelectedTexts();
            if (Guarded("Cannot write the list box", [&] { m_listModel->SetSelection(texts); }, true)) {
                ShowValueInOtherWidgets();
            } else {
                // The field gets back what it held, and the list shows it.
                Guarded("Cannot write the list box", [&] { m_listModel->SetSelection(m_heldSelection); }, false);
                // Reads the field again instead of showing m_heldSelection, so the list matches
                // what the field really holds even if putting the old selection back was refused
                // too.
                QStringList now;
                Guarded("Cannot read the list box", [&] { m_listModel->GetSelection(now); }, false);
                const QSignalBlocker blocker(m_widget);
                SetSelection(now);
            }
            RenderNewPicture(false);
        }
        // Done after the write and the rendering, so the normal picture shown already has the
        // final selection.
        if (GetBackground())
            GetBackground()->Repaint(AcroFormField::Normal);
        m_widget->SetStyleSheet(false);
    }
    ProxyFormFieldItem::focusOutEvent(event);
}

// The list does not scroll by wheel; the ignored event is passed on to what lies beneath.
void ListFormFieldItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    event->ignore();
}

// The base fills the map first and the list's keys are added after, replacing any of the same
// name. "ListBoxSelection" holds the default selection, not the one shown at present.
void ListFormFieldItem::GetProperties(QMap<QString, QVariant>& properties)
{
    Guarded("Cannot read the list box's properties", [&] {
        ProxyFormFieldItem::GetProperties(properties);
        QStringList items, exported, defaults;
        m_listModel->GetOptions(items, exported);
        m_listModel->GetDefaultSelection(defaults);
        properties.insert(QStringLiteral("Name"), m_listModel->GetName());
        properties.insert(QStringLiteral("ListBoxItems"), items);
        properties.insert(QStringLiteral("ListBoxExportedValues"), exported);
        properties.insert(QStringLiteral("ListBoxSelection"), defaults);
        properties.insert(QStringLiteral("SortListBox"), m_listModel->GetListBoxSpecificFlag(ListBoxAcroForm::Sort));
        properties.insert(QStringLiteral("Multiselection"),
                          m_listModel->GetListBoxSpecificFlag(ListBoxAcroForm::MultiSelect));
        // Holds the DoNotSpellCheck flag unchanged, so true means that spelling is not checked.
        properties.insert(QStringLiteral("ListBoxSpellChecking"),
                          m_listModel->GetListBoxSpecificFlag(ListBoxAcroForm::DoNotSpellCheck));
        properties.insert(QStringLiteral("CommitOnListBoxSelectionChange"),
                          m_listModel->GetListBoxSpecificFlag(ListBoxAcroForm::CommitOnSelChange));
    }, false);
}

// Uses only the keys of the map: each tells what changed, and the new value is read from the
// model, which must therefore be updated before this call. Keys handled here are taken out of the
// copy, and the base gets the remainder.
void ListFormFieldItem::SetProperties(bool& needsRender, QMap<QString, QVariant>& properties)
{
    QMap<QString, QVariant> rest = properties;
    Guarded("Cannot update the list box", [&] {
        for (const QString& key : properties.keys()) {
            if (key == QLatin1String("Name")) {
                SetName(m_listModel->GetName());
            } else if (key == QLatin1String("TextSize")) {
                const double size = m_listModel->GetTextSize();
                if (size > 0)
                    SetTextSize(size);
                needsRender = true;
            } else if (key == QLatin1String("TextColor")) {
                m_widget->SetTextColor(m_listModel->GetTextColor());
                needsRender = true;
            } else if (key == QLatin1String("ListBoxItems")) {
                QStringList items, exported;
                m_listModel->GetOptions(items, exported);
                m_widget->SetItems(items);
                needsRender = true;
            } else if (key == QLatin1String("ListBoxSelection")) {
                needsRender = true;
            } else if (key == QLatin1String("SortListBox")) {
                Sort();
            } else if (key == QLatin1String("Multiselection")) {
                m_multiSelection = m_listModel->GetListBoxSpecificFlag(ListBoxAcroForm::MultiSelect);
                SetAsMultiselected(m_multiSelection);
            } else {
                // Skips the removal below, so an unknown key stays in `rest` for the base.
                continue;
            }
            rest.remove(key);
        }
        ProxyFormFieldItem::SetProperties(needsRender, rest);
    }, false);
    // Stands outside Guarded, so changes that got through before a failure are still drawn.
    if (needsRender)
        RenderNewPicture(false);
}

} // namespace KWB
} // namespace Corvanta
