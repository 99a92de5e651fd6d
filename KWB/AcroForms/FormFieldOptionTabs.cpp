/*
 * Builds the option pages of three kinds of form field and works out which options differ from the
 * values they started with. SetInitialValues must come first: it stores a baseline and fills the
 * widgets, and CheckForChange later compares the two and inserts differing options into the
 * caller's map under fixed string keys. On the text page the multi-line box steers the rest: it
 * decides whether password or scrolling is available and whether the editor wraps and takes
 * Return. The widgets belong to their page through Qt's parent links.
 */
#include "KWB/AcroForms/FormFieldOptionTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// The label of an explanation box: centred in the box, as wide as its
// widest line plus `extra`, five first lines high.
QLabel* ExplanationLabel(QGroupBox* box, const QString& text, int extra)
{
    // The label has no parent yet; adding it to the box's layout below hands it to the box, which
    // then deletes it.
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    const QFontMetrics metrics(box->font());
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = qMax(width, metrics.boundingRect(line).width());
    label->setMinimumWidth(width + extra);
    // Both explanation texts have four lines, so five line heights leave about one line to spare.
    label->setMinimumHeight(5 * metrics.boundingRect(text.section(QLatin1Char('\n'), 0, 0)).height());
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(label, 0, Qt::AlignCenter);
    return label;
}

} // namespace

// The parent argument is ignored and the box starts without one; the tab's layout adopts it in
// addWidget, so a box used elsewhere needs an owner too.
CheckFormFieldGroupBox::CheckFormFieldGroupBox(QWidget*) : QGroupBox(nullptr)
{
    m_label = ExplanationLabel(this,
                               tr("Check boxes should be used to create lists\nof items where zero or more items "
                                  "can be selected\nat once. To make a list of items where only one item\ncan be "
                                  "selected, use radio button field."),
                               2);
}

RadioFormFieldGroupBox::RadioFormFieldGroupBox(QWidget*) : QGroupBox(nullptr)
{
    m_label = ExplanationLabel(this,
                               tr("To create a set of mutually exclusive radio\nbuttons(i.e., where only one can "
                                  "be\nselected at a time), give the fields the same\nname but diferrrent button "
                                  "choices."),
                               0);
}

// Check box.

CheckFormFieldOptionTab::CheckFormFieldOptionTab(QWidget* parent) : QWidget(parent)
{
    m_exportedValue = new QLineEdit(this);
    m_exportedValue->setMaximumWidth(70);
    m_checked = new QCheckBox(tr("Check box is checked by default "), this);
    auto* form = new QFormLayout;
    form->addRow(tr("Export Value:"), m_exportedValue);
    form->addRow(QString(), m_checked);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(10);
    layout->addWidget(new CheckFormFieldGroupBox(this));
    adjustSize();
}

CheckFormFieldOptionTab::~CheckFormFieldOptionTab() = default;

void CheckFormFieldOptionTab::SetInitialValues(bool checked, QString exportedValue)
{
    m_initialChecked = checked;
    m_initialExportedValue = exportedValue;
    m_checked->setChecked(checked);
    m_exportedValue->setText(exportedValue);
}

void CheckFormFieldOptionTab::CheckForChange(QMap<QString, QVariant>& changes)
{
    // The end state counts, not the clicks: a box ticked and unticked again adds no key. With a
    // baseline of "Yes" and an edit to "On", only CheckBoxExportedValue is inserted. The map is
    // not cleared, so entries from elsewhere stay.
    if (m_checked->isChecked() != m_initialChecked)
        changes.insert(QStringLiteral("CheckBoxChecked"), m_checked->isChecked());
    if (m_exportedValue->text() != m_initialExportedValue)
        changes.insert(QStringLiteral("CheckBoxExportedValue"), m_exportedValue->text());
}

// Radio button.

RadioFormFieldOptionTab::RadioFormFieldOptionTab(QWidget* parent) : QWidget(parent)
{
    m_checked = new QCheckBox(tr("Button is checked by default"), this);
    m_unison = new QCheckBox(tr("Buttons with the same name are selected in unison "), this);
    m_noToggleOff = new QCheckBox(tr("No toggle to off"), this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->addWidget(m_checked, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_unison, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_noToggleOff, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(15);
    layout->addLayout(grid);
    layout->addSpacing(15);
    layout->addWidget(new RadioFormFieldGroupBox(this));
    adjustSize();
}

RadioFormFieldOptionTab::~RadioFormFieldOptionTab() = default;

void RadioFormFieldOptionTab::SetInitialValues(bool checked, bool unison, bool noToggleOff)
{
    m_initialChecked = checked;
    m_initialUnison = unison;
    m_initialNoToggleOff = noToggleOff;
    m_checked->setChecked(checked);
    m_unison->setChecked(unison);
    m_noToggleOff->setChecked(noToggleOff);
}

void RadioFormFieldOptionTab::CheckForChange(QMap<QString, QVariant>& changes)
{
    // Each flag is compared by itself: going from true, false, true to true, true, true inserts
    // only RadioUnison, as true.
    if (m_checked->isChecked() != m_initialChecked)
        changes.insert(QStringLiteral("RadioChecked"), m_checked->isChecked());
    if (m_unison->isChecked() != m_initialUnison)
        changes.insert(QStringLiteral("RadioUnison"), m_unison->isChecked());
    if (m_noToggleOff->isChecked() != m_initialNoToggleOff)
        changes.insert(QStringLiteral("RadioNoToggleOff"), m_noToggleOff->isChecked());
}

// The default-value editor.

TextOptionTabTextWidget::TextOptionTabTextWidget(QWidget* parent) : QTextEdit(parent)
{
    // Pasted formatting is dropped, since the value is read back as plain text.
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Sets the wrap mode to match the single-line default; QTextEdit itself would start with
    // wrapping on.
    SetMultiline(false);
}

TextOptionTabTextWidget::~TextOptionTabTextWidget() = default;

void TextOptionTabTextWidget::SetMultiline(bool multiline)
{
    m_multiline = multiline;
    setLineWrapMode(multiline ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TextOptionTabTextWidget::keyPressEvent(QKeyEvent* event)
{
    if (!m_multiline && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Returning here keeps the line break out of the text, and ignore() lets Qt offer the key
        // to the parent widget, where a dialog may act on it.
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// Text field.

TextFormFieldOptionsTab::TextFormFieldOptionsTab(QWidget* parent) : QWidget(parent)
{
    m_alignment = new QComboBox(this);
    m_alignment->addItem(tr("Right"));
    m_alignment->addItem(tr("Center"));
    m_alignment->addItem(tr("Left"));
    m_alignment->setFixedWidth(200);
    m_alignment->setEnabled(false);
    m_defaultValue = new TextOptionTabTextWidget(this);
    m_defaultValue->setFixedSize(200, 100);
    m_multiline = new QCheckBox(tr("Multi-line"), this);
    m_scroll = new QCheckBox(tr("Scroll long text"), this);
    m_limit = new QCheckBox(tr("Limit of"), this);
    m_limit->setEnabled(false);
    m_password = new QCheckBox(tr("Password"), this);
    m_count = new QLineEdit(this);
    m_count->setEnabled(false);

    auto* form = new QFormLayout(this);
    form->setVerticalSpacing(10);
    form->addRow(tr("Alignment:"), m_alignment);
    form->addRow(tr("Default value:"), m_defaultValue);
    form->addItem(new QSpacerItem(0, 30, QSizePolicy::Minimum, QSizePolicy::Fixed));
    form->addRow(QString(), m_multiline);
    form->addRow(QString(), m_scroll);
    form->addRow(QString(), m_password);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(m_limit, 0, Qt::AlignLeft);
    limitRow->addSpacing(7);
    limitRow->addWidget(m_count, 0, Qt::AlignLeft);
    limitRow->addSpacing(7);
    limitRow->addWidget(new QLabel(tr("characters"), this), 0, Qt::AlignLeft);
    limitRow->addStretch();
    form->addRow(QString(), limitRow);

    // toggled fires on a change of state, whether from the user or from setChecked, which is why
    // SetInitialValues blocks it.
    connect(m_multiline, &QCheckBox::toggled, this, &TextFormFieldOptionsTab::MultilineToggled);
    connect(m_password, &QCheckBox::toggled, this, &TextFormFieldOptionsTab::PasswordToggled);
    connect(m_scroll, &QCheckBox::toggled, this, &TextFormFieldOptionsTab::ScrollLongTextToggled);
    adjustSize();
}

TextFormFieldOptionsTab::~TextFormFieldOptionsTab() = default;

void TextFormFieldOptionsTab::SetInitialValues(bool multiline, bool scroll, bool limitCharacters, bool password,
                                               int limit, QString text)
{
    m_initialMultiline = multiline;
    m_initialScroll = scroll;
    m_initialLimit = limitCharacters;
    m_initialPassword = password;
    m_initialCount = limit;
    m_initialText = text;
    {
        // The enabling below follows the given state; nothing is unchecked.
        const QSignalBlocker blocker(m_multiline);
        // If the state changed with signals on, MultilineToggled would run and untick Password or
        // Scroll before their given values are set.
        m_multiline->setChecked(multiline);
    }
    m_scroll->setChecked(scroll);
    m_password->setChecked(password);
    // The blocked signal would have set the editor's mode, so it is set here by hand.
    m_defaultValue->SetMultiline(multiline);
    m_defaultValue->setPlainText(text);
    // Same rule as in MultilineToggled: password goes with single-line, scrolling with multi-line.
    // A field given as both multi-line and password keeps its tick, but the box is greyed.
    m_password->setEnabled(!multiline);
    m_scroll->setEnabled(multiline);
}

void TextFormFieldOptionsTab::CheckForChange(QMap<QString, QVariant>& changes)
{
    if (m_multiline->isChecked() != m_initialMultiline)
        changes.insert(QStringLiteral("MultilineText"), m_multiline->isChecked());
    if (m_scroll->isChecked() != m_initialScroll)
        changes.insert(QStringLiteral("Scrolltext"), m_scroll->isChecked());
    if (m_limit->isChecked() != m_initialLimit)
        changes.insert(QStringLiteral("LimitCharacters"), m_limit->isChecked());
    if (m_password->isChecked() != m_initialPassword)
        changes.insert(QStringLiteral("Password"), m_password->isChecked());
    // toPlainText separates paragraphs with a newline, so a multi-line value is compared as one
    // string.
    const QString text = m_defaultValue->toPlainText();
    if (text != m_initialText)
        changes.insert(QStringLiteral("Text"), text);
}

void TextFormFieldOptionsTab::EnableAllWidgets(bool enable)
{
    // Qt disables the children along with the page; on enabling, those switched off on their own,
    // such as the scroll box of a single-line field, stay off.
    setEnabled(enable);
}

void TextFormFieldOptionsTab::MultilineToggled(bool on)
{
    // Password and multi-line exclude each other, and scrolling needs multi-line. The option that
    // loses out is unticked as well as greyed, so CheckForChange reports it if it was on at the
    // start: with Scrolltext true at first, switching multi-line off yields MultilineText false
    // and Scrolltext false.
    if (on) {
        m_password->setChecked(false);
        m_password->setEnabled(false);
        m_scroll->setEnabled(true);
    } else {
        m_password->setEnabled(true);
        m_scroll->setChecked(false);
        m_scroll->setEnabled(false);
    }
    m_defaultValue->SetMultiline(on);
}

void TextFormFieldOptionsTab::PasswordToggled(bool) {}

void TextFormFieldOptionsTab::ScrollLongTextToggled(bool) {}

} // namespace KWB
} // namespace Corvanta
