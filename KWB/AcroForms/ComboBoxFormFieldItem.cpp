/*
 * Shows a combo box field on the page through an embedded QComboBox and keeps the widget and the
 * PDF field in step. A choice from the list and text found changed at focus-out both end in
 * WriteSelection, which writes the model, falls back to the model's value when refused, and
 * renders anew. The connection m_choice decides whether a choice reaches the field and whether
 * typing marks the document. SetLook switches the widget, its line and the background together, so
 * that the text is drawn by one of them at a time.
 */
#include "KWB/AcroForms/ComboBoxFormFieldItem.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QKeyEvent>

namespace Corvanta {
namespace KWB {

namespace {

const QString DropDownImage = QStringLiteral(":/Images/FormFieldComboBox/combo_box_background.png");
const QString ArrowImage = QStringLiteral(":/Images/FormFieldComboBox/combo_box_arrow.png");

// In force from construction until the first SetStyleSheet call; unlike RestSheet it gives the
// list no visible border.
QString InitialSheet()
{
    return QStringLiteral("QComboBox::drop-down { border-image: url(%1);}QComboBox::down-arrow { border-image: "
                          "url(%2); height: 10px; width: 10px}QComboBox{ background: transparent}QComboBox{color: "
                          "transparent}QComboBox{ border: 0px solid transparent}QComboBox QAbstractItemView {border: "
                          "0px dotted darkgray; selection-background-color: lightgray;}")
        .arg(DropDownImage, ArrowImage);
}

QString EditingSheet(const QColor& color)
{
    // An invalid colour has the components 0: black.
    const QString r = QString::number(color.isValid() ? color.red() : 0);
    const QString g = QString::number(color.isValid() ? color.green() : 0);
    const QString b = QString::number(color.isValid() ? color.blue() : 0);
    // The three components are passed twice because each placeholder takes one argument: %3 to %5
    // colour the box, %6 to %8 the list. QColor(255, 0, 0) gives rgb(255, 0, 0) in both.
    return QStringLiteral("QComboBox::drop-down {  border-image: url(%1);}QComboBox::down-arrow { border-image: "
                          "url(%2); height: 10px; width: 10px}QComboBox{ background: transparent}QComboBox{ color: "
                          "rgb(%3, %4, %5);}QComboBox{ border: 0px solid transparent}QComboBox QAbstractItemView "
                          "{border: 1px solid black; selection-background-color: lightgray; background: "
                          "white;}QComboBox QAbstractItemView {color: rgb(%6, %7, %8)}")
        .arg(DropDownImage, ArrowImage, r, g, b, r, g, b);
}

QString RestSheet()
{
    return QStringLiteral("QComboBox::drop-down {  border-image: url(%1);}QComboBox::down-arrow { border-image: "
                          "url(%2); height: 10px; width: 10px}QComboBox{ background: transparent}QComboBox{ color: "
                          "transparent}QComboBox{ border: 0px solid transparent}QComboBox QAbstractItemView {border: "
                          "1px solid black; selection-background-color: lightgray;}")
        .arg(DropDownImage, ArrowImage);
}

} // namespace

LineEditComboBox::LineEditComboBox(QWidget* parent) : QLineEdit(parent)
{
    SetStyleSheet(false);
}

// The stored colour is read only here, so one set by SetColor shows at the next call with true.
void LineEditComboBox::SetStyleSheet(bool coloured)
{
    if (!coloured) {
        setStyleSheet(QStringLiteral(
            "QLineEdit {background: transparent}QLineEdit {color: transparent}QLineEdit {border: 0px solid transparent}"));
        return;
    }
    const QColor c = m_color.isValid() ? m_color : QColor(0, 0, 0);
    setStyleSheet(QStringLiteral("QLineEdit {background: transparent}QLineEdit {color: rgb(%1, %2, %3)}QLineEdit "
                                 "{border: 0px solid transparent}")
                      .arg(c.red())
                      .arg(c.green())
                      .arg(c.blue()));
}

void LineEditComboBox::keyPressEvent(QKeyEvent* event)
{
    if (m_editable)
        QLineEdit::keyPressEvent(event);
}

ComboBoxFormFieldWidget::ComboBoxFormFieldWidget(QWidget* parent) : QComboBox(parent), m_line(nullptr)
{
    // An explicit minimum replaces Qt's minimum size hint, which would otherwise keep the widget
    // larger than a small field.
    setMinimumHeight(1);
    setMinimumWidth(1);
    setEditable(true);
    m_line = new LineEditComboBox(nullptr);
    // The combo box takes ownership of the line and deletes the one setEditable created; m_line
    // must not be deleted separately.
    setLineEdit(m_line);
    setStyleSheet(InitialSheet());
    setFocusPolicy(Qt::WheelFocus);
    setFrame(false);
    // Under Qt's default policy, Enter would append the typed text to the list as a new item.
    setInsertPolicy(QComboBox::NoInsert);
}

void ComboBoxFormFieldWidget::SetStyleSheet(bool editing)
{
    setStyleSheet(editing ? EditingSheet(m_textColor) : RestSheet());
}

void ComboBoxFormFieldWidget::SetFontSize(double size)
{
    QFont f = font();
    f.setPointSizeF(size);
    setFont(f);
    m_line->setFont(f);
}

void ComboBoxFormFieldWidget::SetTextColor(QColor color)
{
    m_textColor = color;
    m_line->SetColor(color);
}

// Filling an emptied QComboBox makes its first item current. The index therefore goes to -1 and
// then to 0, and the 0 counts as a choice while ConnectChoice is on.
void ComboBoxFormFieldWidget::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
}

// The first signal comes before the list opens, so the field is already raised and in its editing
// look; the second comes after, because PlacePopUp needs the opened list's geometry.
void ComboBoxFormFieldWidget::showPopup()
{
    emit ShowPopUp();
    QComboBox::showPopup();
    emit PopUpOpened();
}

void ComboBoxFormFieldWidget::hidePopup()
{
    emit HidePopUp();
    QComboBox::hidePopup();
}

// The base is initialised before the members, so it receives the model before the pointer is moved
// into m_comboModel. For a new field the widget stays empty until its setters or SetProperties
// fill it.
ComboBoxFormFieldItem::ComboBoxFormFieldItem(bool newField, FormFieldsControler* controller,
                                             BackgroundWidgetItem* background, std::shared_ptr<ComboBoxAcroForm> model,
                                             QGraphicsItem* parent)
    : ProxyFormFieldItem(controller, background, model, parent), m_widget(new ComboBoxFormFieldWidget(nullptr)),
      m_comboModel(std::move(model))
{
    if (!newField) {
        Guarded("Cannot read the combo box", [&] {
            QStringList items, exported;
            m_comboModel->GetOptions(items, exported);
            m_widget->addItems(items);
            // addItems has made the first item current; this replaces it with the field's value,
            // or with no item (-1) where the list lacks that value.
            m_widget->setCurrentIndex(m_widget->findText(m_comboModel->GetSelection(), Qt::MatchExactly |
                                                                                           Qt::MatchCaseSensitive));
            // QFont takes only point sizes above 0; for other values the widget keeps its font.
            const double size = m_comboModel->GetTextSize();
            if (size > 0)
                m_widget->SetFontSize(size);
            m_widget->SetEditable(m_comboModel->GetComboSpecificFlag(ComboBoxAcroForm::Edit));
            m_widget->SetTextColor(m_comboModel->GetTextColor());
        }, false);
    }
    setWidget(m_widget);
    SetFormsType(FF_COMBO_BOX);
    connect(m_widget, &ComboBoxFormFieldWidget::ShowPopUp, this, &ComboBoxFormFieldItem::ShowPopUp);
    connect(m_widget, &ComboBoxFormFieldWidget::HidePopUp, this, &ComboBoxFormFieldItem::HidePopUp);
    connect(m_widget, &ComboBoxFormFieldWidget::PopUpOpened, this, &ComboBoxFormFieldItem::PlacePopUp);
    // textEdited reports the user's edits only, so text set by ShowModelSelection does not mark
    // the document as filled.
    connect(m_widget->GetLine(), &QLineEdit::textEdited, this, &ComboBoxFormFieldItem::OnTextTyped);
    // Comes last, because filling the list above changes the current index and would be written to
    // the field as a choice.
    ConnectChoice(true);
}

ComboBoxFormFieldItem::~ComboBoxFormFieldItem() = default;

// Can be called repeatedly with the same value: a second connection would write each choice twice,
// so a live m_choice prevents it.
void ComboBoxFormFieldItem::ConnectChoice(bool on)
{
    if (on && !m_choice)
        m_choice = connect(m_widget, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                           &ComboBoxFormFieldItem::OnIndexChanged);
    else if (!on && m_choice)
        disconnect(m_choice);
    // An empty Connection tests false, which the next ConnectChoice(true) and OnTextTyped rely on.
    if (!on)
        m_choice = QMetaObject::Connection();
}

void ComboBoxFormFieldItem::OnIndexChanged(int index)
{
    // Emptying the list is not a choice.
    if (index >= 0)
        ChangeCurrentSelection(m_widget->itemText(index));
}

void ComboBoxFormFieldItem::OnTextTyped()
{
    // In form design (the choice cut off) nothing the widget does reaches
    // the field.
    if (!m_choice || IsReadOnly())
        return;
    if (PdfDocument* document = m_comboModel->GetDocument())
        document->MarkFormFilled();
}

void ComboBoxFormFieldItem::SetWorkingMode(DocumentInteractionSubMode mode)
{
    ProxyFormFieldItem::SetWorkingMode(mode);
    // In form design nothing the widget does reaches the field.
    ConnectChoice(mode != DocumentInteractionSubMode::EditAcroForms);
}

void ComboBoxFormFieldItem::RenderNewPicture()
{
    RenderPicturesToBackground();
}

void ComboBoxFormFieldItem::SetLook(bool editing)
{
    // Set before the repaint, so that ShownPicture already answers with the state being painted.
    m_editingLook = editing;
    m_widget->SetStyleSheet(editing);
    // The typed text shows in the field's colour while edited.
    m_widget->GetLine()->SetStyleSheet(editing);
    if (GetBackground())
        GetBackground()->Repaint(editing ? AcroFormField::Down : AcroFormField::Normal);
}

void ComboBoxFormFieldItem::ShowModelSelection()
{
    QString selection;
    Guarded("Cannot read the combo box", [&] { selection = m_comboModel->GetSelection(); }, false);
    // Without the blocker the index change would arrive in OnIndexChanged and write the value just
    // read back to the field.
    const QSignalBlocker blocker(m_widget);
    const int index = m_widget->findText(selection, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_widget->setCurrentIndex(index);
    // A custom value has no row. With the items Red and Blue and the value Green, the index is -1,
    // which empties the line, and Green is then put in as text; the order matters.
    if (index < 0)
        m_widget->setEditText(selection);
}

// Other widgets are refreshed only after a successful write. The picture is rendered in both
// cases, after the model and the widget agree again.
void ComboBoxFormFieldItem::WriteSelection(const QString& text)
{
    if (Guarded("Cannot write the combo box", [&] { m_comboModel->SetSelection(text); }, true))
        ShowValueInOtherWidgets();
    else
        ShowModelSelection();
    RenderNewPicture();
}

void ComboBoxFormFieldItem::ShowFieldValue()
{
    ShowModelSelection();
    RenderNewPicture();
}

void ComboBoxFormFieldItem::ChangeCurrentSelection(QString text)
{
    WriteSelection(text);
}

void ComboBoxFormFieldItem::ShowPopUp()
{
    m_popUpShown = true;
    setZValue(PopUpZValue);
    if (GetBackground())
        GetBackground()->setZValue(PopUpZValue);
    SetLook(true);
}

void ComboBoxFormFieldItem::PlacePopUp()
{
    QAbstractItemView* list = m_widget->view();
    // Qt embeds the popup of an embedded widget as a proxy of its own. A list without a proxy is
    // not in the scene and is left where it is.
    QGraphicsProxyWidget* popup = list && list->window() ? list->window()->graphicsProxyWidget() : nullptr;
    QGraphicsScene* shownIn = scene();
    if (!popup || !shownIn)
        return;
    QGraphicsView* view = nullptr;
    // Takes the first visible view, but a later visible one with the focus replaces it: with A
    // unfocused and B focused, B is used.
    for (QGraphicsView* candidate : shownIn->views())
        if (candidate->isVisible() && (!view || candidate->hasFocus()))
            view = candidate;
    if (!view)
        return;
    const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
    const QRectF field = sceneBoundingRect();
    QRectF shown = popup->sceneBoundingRect();
    // Written as negations so that NaN is refused too; the shown height is the divisor below.
    if (!(visible.height() > 0) || !(shown.height() > 0))
        return;
    // The popup's own units per scene unit (the page item's zoom).
    const double scale = popup->geometry().height() / shown.height();
    // At zoom 2 a list 200 units high covers 400 in the scene, so the scale is 0.5. A view 300
    // high then cuts it to 150 of its own units, and its scene rectangle is read again for the
    // placement below.
    if (shown.height() > visible.height()) {
        popup->resize(popup->size().width(), visible.height() * scale);
        shown = popup->sceneBoundingRect();
    }
    double top = shown.top();
    // Example: the view spans 0 to 600, the field 500 to 520 and the list is 200 high. Below it
    // would end at 720, above it starts at 300, so the top becomes 300. The second test on the
    // field's bottom keeps a list from starting above the view when the field is scrolled out
    // there.
    if (shown.bottom() > visible.bottom() || shown.top() < visible.top()) {
        if (field.bottom() + shown.height() <= visible.bottom() && field.bottom() >= visible.top())
            top = field.bottom();
        else if (field.top() - shown.height() >= visible.top())
            top = field.top() - shown.height();
        else
            top = visible.top();
    }
    double left = shown.left();
    // The right edge is corrected first and the left edge last, so a list wider than the view
    // keeps its beginning visible.
    if (shown.right() > visible.right())
        left = visible.right() - shown.width();
    if (left < visible.left())
        left = visible.left();
    const QPointF target(left, top);
    if (target == shown.topLeft())
        return;
    // The proxy's position is in its parent's units.
    QGraphicsItem* parent = popup->parentItem();
    // Mapping both points and subtracting cancels the parent's offset and leaves its scale: a move
    // of -220 in the scene is -110 in a parent at zoom 2.
    popup->setPos(popup->pos() + (parent ? parent->mapFromScene(target) - parent->mapFromScene(shown.topLeft())
                                         : target - shown.topLeft()));
}

void ComboBoxFormFieldItem::HidePopUp()
{
    m_popUpShown = false;
    setZValue(GetZValue());
    if (GetBackground())
        GetBackground()->setZValue(GetZValue());
    SetLook(false);
}

void ComboBoxFormFieldItem::focusInEvent(QFocusEvent* event)
{
    // Closing the list returns the focus with the popup reason; taking the editing look then would
    // undo what HidePopUp has just set.
    if (event->reason() != Qt::PopupFocusReason)
        SetLook(true);
    ProxyFormFieldItem::focusInEvent(event);
}

void ComboBoxFormFieldItem::focusOutEvent(QFocusEvent* event)
{
    // Other reasons, such as the list opening or another window becoming active, do not end the
    // editing, so the typed text and the look stay.
    if (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::TabFocusReason) {
        QString selection;
        // The text is written only if the field could be read and differs, so passing through a
        // field changes nothing.
        if (Guarded("Cannot read the combo box", [&] { selection = m_comboModel->GetSelection(); }, false) &&
            selection != m_widget->currentText() && !IsReadOnly())
            WriteSelection(m_widget->currentText());
        // Follows the write, so the background that comes back with the text already has the new
        // value.
        SetLook(false);
        setZValue(GetZValue());
    }
    ProxyFormFieldItem::focusOutEvent(event);
}

void ComboBoxFormFieldItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_mousePressed = true;
    ProxyFormFieldItem::mousePressEvent(event);
}

void ComboBoxFormFieldItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    // Kept from the widget, where the wheel would step through the items; the ignored event stays
    // available for scrolling.
    event->ignore();
}

void ComboBoxFormFieldItem::SetItems(QStringList items)
{
    m_widget->SetItems(items);
}

// A text not in the list leaves the current item as it is, unlike ShowModelSelection. Signals are
// not blocked, so a new index counts as a choice while ConnectChoice is on.
void ComboBoxFormFieldItem::SetSelection(QString text)
{
    const int index = m_widget->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_widget->setCurrentIndex(index);
}

// Reorders the widget's rows only; the options stored in the field are not touched.
void ComboBoxFormFieldItem::Sort()
{
    m_widget->model()->sort(0, Qt::AscendingOrder);
}

void ComboBoxFormFieldItem::GetProperties(QMap<QString, QVariant>& properties)
{
    Guarded("Cannot read the combo box's properties", [&] {
        // Called first, so that a key inserted below replaces the base's entry of the same name.
        ProxyFormFieldItem::GetProperties(properties);
        QStringList items, exported;
        m_comboModel->GetOptions(items, exported);
        properties.insert(QStringLiteral("Name"), m_comboModel->GetName());
        properties.insert(QStringLiteral("ComboBoxItems"), items);
        properties.insert(QStringLiteral("ComboBoxExportedValues"), exported);
        properties.insert(QStringLiteral("ComboBoxSelection"), m_comboModel->GetSelection());
        properties.insert(QStringLiteral("SortComboBox"), m_comboModel->GetComboSpecificFlag(ComboBoxAcroForm::Sort));
        properties.insert(QStringLiteral("EditComboBox"), m_comboModel->GetComboSpecificFlag(ComboBoxAcroForm::Edit));
        properties.insert(QStringLiteral("ComboBoxSpellChecking"),
                          m_comboModel->GetComboSpecificFlag(ComboBoxAcroForm::DoNotSpellCheck));
        properties.insert(QStringLiteral("CommitOnCombotBoxSelectionChange"),
                          m_comboModel->GetComboSpecificFlag(ComboBoxAcroForm::CommitOnSelChange));
    }, false);
}

// The keys only say what has changed; the combo box values are read from the model, which must
// already hold them. Handled keys leave `rest`, and the base receives the others: of TextSize and
// an unknown key, only the unknown one.
void ComboBoxFormFieldItem::SetProperties(bool& needsRender, QMap<QString, QVariant>& properties)
{
    QMap<QString, QVariant> rest = properties;
    Guarded("Cannot update the combo box", [&] {
        // QMap returns its keys sorted, so ComboBoxItems fills the list before ComboBoxSelection
        // looks for its item there.
        for (const QString& key : properties.keys()) {
            if (key == QLatin1String("Name")) {
                SetName(m_comboModel->GetName());
            } else if (key == QLatin1String("TextSize")) {
                const double size = m_comboModel->GetTextSize();
                if (size > 0)
                    m_widget->SetFontSize(size);
                needsRender = true;
            } else if (key == QLatin1String("TextColor")) {
                m_widget->SetTextColor(m_comboModel->GetTextColor());
                needsRender = true;
            } else if (key == QLatin1String("ComboBoxItems")) {
                QStringList items, exported;
                m_comboModel->GetOptions(items, exported);
                m_widget->SetItems(items);
            } else if (key == QLatin1String("ComboBoxSelection")) {
                SetSelection(m_comboModel->GetSelection());
                needsRender = true;
            } else if (key == QLatin1String("SortComboBox")) {
                Sort();
                SetSelection(m_comboModel->GetSelection());
            } else if (key == QLatin1String("EditComboBox")) {
                m_widget->SetEditable(m_comboModel->GetComboSpecificFlag(ComboBoxAcroForm::Edit));
            } else if (key != QLatin1String("ComboBoxExportedValues") &&
                       key != QLatin1String("ComboBoxSpellChecking") &&
                       key != QLatin1String("CommitOnCombotBoxSelectionChange")) {
                // Skips the removal, leaving the key to the base. The three keys named above have
                // no counterpart in the widget and are just taken out.
                continue;
            }
            rest.remove(key);
        }
        ProxyFormFieldItem::SetProperties(needsRender, rest);
    }, false);
    // The caller or the base may have set the flag as well, so it is tested after both have had
    // their turn.
    if (needsRender)
        RenderNewPicture();
}

} // namespace KWB
} // namespace Corvanta
