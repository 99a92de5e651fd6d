/*
 * Keeps the values given to the setters beside the widgets, together with changed flags for width,
 * style, highlight and action, and lets the getters choose between the two. Setters fill the
 * controls under m_loading, so the slots reached by the widget signals return early and neither
 * set a flag nor emit. A user's change of style, width or highlight runs through the same slots,
 * which set the flag and emit a preview signal. The colour needs no flag, as its getter reads
 * m_color directly. Edits of the action emit nothing; GetAction builds the new action from the
 * fields when it is asked.
 */
#include "KWB/Annotations/Link/LinkAnnotationOptionsDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Util/Model/OSInfo.h"
#include "KWB/Wrappers/Actions/PDFGoToAction.h"
#include "KWB/Wrappers/Actions/PDFLaunchAction.h"
#include "KWB/Wrappers/Actions/PDFRemoteGoToAction.h"
#include "KWB/Wrappers/Actions/PDFURIAction.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "ui_LinkOptionsDialog.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace Corvanta {

using namespace KWB;

LinkAnnotationOptionsDialog::LinkAnnotationOptionsDialog(unsigned int pageCount, QWidget* parent)
    : QDialog(parent), m_ui(new Ui_LinkOptionsDialog), m_pageCount(pageCount)
{
    // Creates the widgets, so it has to run before anything reads a member of m_ui.
    m_ui->setupUi(this);
    m_ui->m_borderStyleComboBox->setCurrentIndex(0);
    DashPattern solid = SolidDashPattern();
    DashPattern dashed;
    dashed.dashes = {3.0, 3.0};
    // Index 0 is solid and index 1 dashed, 3 on and 3 off; the style setter, the pattern getter
    // and the style slot rely on this order.
    m_patterns = {solid, dashed};
    // Admits digits without a leading zero: 12 can be typed, 0 and 012 cannot. It sets no upper
    // bound, so OkButtonPressed still has to compare the number with the page count.
    m_ui->m_goToPageLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]([0-9]){0,}")), this));
    using D = LinkAnnotationOptionsDialog;
    connect(m_ui->m_borderStyleComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &D::EmitBorderDashPatternChanged);
    connect(m_ui->m_highlightTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &D::EmitHighlightModeChanged);
    connect(m_ui->m_borderVisibleCheckBox, &QCheckBox::toggled, this, &D::BorderVisibilityChanged);
    connect(m_ui->m_borderWidthComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &D::EmitBorderWidthChanged);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &D::ShowColorPickDialog);
    connect(m_ui->m_chooseFileButton, &QPushButton::clicked, this, &D::ShowFilePickDialog);
    connect(m_ui->m_chooseAppButton, &QPushButton::clicked, this, &D::ShowProgramPickDialog);
    if (QPushButton* ok = m_ui->m_buttonBox->button(QDialogButtonBox::Ok))
        connect(ok, &QPushButton::clicked, this, &D::OkButtonPressed);
    // A change of the action tab by the user: its kind or one of its fields.
    auto actionTouched = [this] {
        if (!m_loading)
            m_actionChanged = true;
    };
    // activated and textEdited fire on user input, not on setCurrentIndex or setText, so filling
    // the tab in SetAction does not count as a change. The two file pick slots write with setText
    // and therefore set the flag themselves.
    connect(m_ui->m_actionTypeComboBox, QOverload<int>::of(&QComboBox::activated), this, actionTouched);
    for (QLineEdit* edit : {m_ui->m_goToPageLineEdit, m_ui->m_fileLineEdit, m_ui->m_webURLLineEdit,
                            m_ui->m_appLocationLineEdit, m_ui->m_appParametersLineEdit})
        connect(edit, &QLineEdit::textEdited, this, actionTouched);
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
LinkAnnotationOptionsDialog::~LinkAnnotationOptionsDialog() = default;

LINK_HIGHLIGHT_MODE LinkAnnotationOptionsDialog::GetHighlightMode() const
{
    if (!m_modeChanged)
        return m_givenMode;
    const int index = m_ui->m_highlightTypeComboBox->currentIndex();
    // The rows stand for the enum values 0 to 3, so the index is cast directly; no selected row
    // (-1) gives LINK_HIGHLIGHT_NONE.
    return index >= 0 && index <= 3 ? LINK_HIGHLIGHT_MODE(index) : LINK_HIGHLIGHT_NONE;
}

double LinkAnnotationOptionsDialog::GetBorderWidth() const
{
    if (!m_widthChanged)
        return m_givenWidth;
    if (!m_ui->m_borderVisibleCheckBox->isChecked())
        return 0;
    // Row 0 stands for width 1, so row 2 gives 3.
    return m_ui->m_borderWidthComboBox->currentIndex() + 1;
}

DashPattern LinkAnnotationOptionsDialog::GetBorderDashPattern() const
{
    if (!m_styleChanged)
        return m_givenPattern;
    // Underline (row 2) shares the solid pattern with row 0; GetBorderStyle tells the two apart.
    switch (m_ui->m_borderStyleComboBox->currentIndex()) {
    case 0:
    case 2: return m_patterns[0];
    case 1: return m_patterns[1];
    default: return DashPattern();
    }
}

BORDER_LINE_STYLE LinkAnnotationOptionsDialog::GetBorderStyle() const
{
    if (!m_styleChanged)
        return m_givenStyle;
    switch (m_ui->m_borderStyleComboBox->currentIndex()) {
    case 1: return BORDER_LINE_DASHED;
    case 2: return BORDER_LINE_UNDERLINE;
    default: return BORDER_LINE_SOLID;
    }
}

// After a change of the action tab, every call that succeeds builds another action, so a caller
// should ask once and keep the pointer. Exceptions from the constructors are logged and end in
// null, as does a combo box with no selected row.
PDFAction* LinkAnnotationOptionsDialog::GetAction() const
{
    if (!m_actionChanged)
        return m_givenAction;
    QObject* parent = m_document;
    try {
        switch (m_ui->m_actionTypeComboBox->currentIndex()) {
        case 0: {
            bool ok = false;
            const unsigned page = m_ui->m_goToPageLineEdit->text().trimmed().toUInt(&ok);
            return new PDFGoToAction(ok ? page : 0u, parent);
        }
        case 1: return new PDFRemoteGoToAction(m_ui->m_fileLineEdit->text(), 1, true, parent);
        case 2: return new PDFURIAction(m_ui->m_webURLLineEdit->text(), false, parent);
        case 3: return new PDFLaunchAction(m_ui->m_appLocationLineEdit->text(), WindowsParameters(), true, parent);
        default: return nullptr;
        }
    } catch (const Error& error) {
        KWB_LOG << Message("The link's new action could not be made:") << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message("The link's new action could not be made:") << Message(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
    return nullptr;
}

void LinkAnnotationOptionsDialog::SetHighlightMode(LINK_HIGHLIGHT_MODE mode)
{
    m_givenMode = mode;
    m_loading = true;
    // A mode outside 0 to 3 moves no row, but GetHighlightMode still answers it from m_givenMode.
    if (mode >= 0 && mode <= 3)
        m_ui->m_highlightTypeComboBox->setCurrentIndex(int(mode));
    m_loading = false;
}

void LinkAnnotationOptionsDialog::SetBorderWidth(double width)
{
    m_givenWidth = width;
    m_loading = true;
    if (width != 0) {
        // Fractions are cut off for display: 2.7 becomes 2 and selects row 1. A width of 4, 0.5 or
        // infinity has no row and clears the selection (-1), while m_givenWidth keeps the exact
        // value.
        const double whole = std::isfinite(width) ? std::trunc(width) : -1;
        m_ui->m_borderWidthComboBox->setCurrentIndex(whole >= 1 && whole <= 3 ? int(whole) - 1 : -1);
    }
    m_ui->m_borderVisibleCheckBox->setChecked(width != 0);
    m_loading = false;
}

void LinkAnnotationOptionsDialog::SetBorderColor(const QColor& color)
{
    m_color = color;
    m_ui->m_colorButton->setIcon(OptionsDialogKit::ColorIcon(color));
}

void LinkAnnotationOptionsDialog::SetBorderStyle(BORDER_LINE_STYLE style)
{
    m_givenStyle = style;
    // Supplies a pattern that fits the style only while none has been given. A pattern set earlier
    // stays, and a later SetBorderDashPattern replaces this default.
    if (m_givenPattern.dashes.isEmpty())
        m_givenPattern = style == BORDER_LINE_DASHED ? m_patterns[1] : m_patterns[0];
    m_loading = true;
    if (style == BORDER_LINE_SOLID)
        m_ui->m_borderStyleComboBox->setCurrentIndex(0);
    else if (style == BORDER_LINE_DASHED)
        m_ui->m_borderStyleComboBox->setCurrentIndex(1);
    else if (style == BORDER_LINE_UNDERLINE)
        m_ui->m_borderStyleComboBox->setCurrentIndex(2);
    m_loading = false;
}

// Without an action, or with one of a kind that has no tab, the go-to-page tab appears with page
// 1. That is display only: m_givenAction is still returned until the user edits the tab. The casts
// rely on GetActionType matching the object's real class.
void LinkAnnotationOptionsDialog::SetAction(PDFAction* action)
{
    m_givenAction = action;
    m_loading = true;
    int index = 0;
    const PDF_ACTION_TYPE type = action ? action->GetActionType() : PDF_ACTION_NONE;
    switch (type) {
    case PDF_ACTION_GOTO:
        m_ui->m_goToPageLineEdit->setText(
            QString::number(static_cast<PDFGoToAction*>(action)->GetDestinationPageNo(nullptr)));
        break;
    case PDF_ACTION_GOTO_REMOTE:
        index = 1;
        m_ui->m_fileLineEdit->setText(static_cast<PDFRemoteGoToAction*>(action)->GetDestination());
        break;
    case PDF_ACTION_URI:
        index = 2;
        m_ui->m_webURLLineEdit->setText(static_cast<PDFURIAction*>(action)->GetURL());
        break;
    case PDF_ACTION_LAUNCH:
        index = 3;
        m_ui->m_appLocationLineEdit->setText(static_cast<PDFLaunchAction*>(action)->GetLocation());
        break;
    default: m_ui->m_goToPageLineEdit->setText(QStringLiteral("1")); break;
    }
    m_ui->m_actionTypeComboBox->setCurrentIndex(index);
    m_ui->m_actionStackWidget->setCurrentIndex(index);
    m_loading = false;
}

// The button box is not in the list, so the dialog can still be closed. The explicit list type is
// needed because the pointers have different widget types and none could be deduced.
void LinkAnnotationOptionsDialog::DisableAllEditOptions()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_ui->m_actionTypeComboBox, m_ui->m_appLocationLineEdit, m_ui->m_appParametersLineEdit,
             m_ui->m_borderStyleComboBox, m_ui->m_borderVisibleCheckBox, m_ui->m_borderWidthComboBox,
             m_ui->m_chooseAppButton, m_ui->m_chooseFileButton, m_ui->m_colorButton, m_ui->m_fileLineEdit,
             m_ui->m_goToPageLineEdit, m_ui->m_highlightTypeComboBox, m_ui->m_lockedCheckBox,
             m_ui->m_makePropsDefCheckBox, m_ui->m_webURLLineEdit})
        widget->setEnabled(false);
}

void LinkAnnotationOptionsDialog::EmitBorderDashPatternChanged(int index)
{
    if (m_loading || index < 0 || index > 2)
        return;
    m_styleChanged = true;
    // The style goes out before its pattern, so a listener already knows the style when the dashes
    // arrive. Row 2, for example, emits underline and then the solid pattern.
    emit BorderStyleChanged(index == 1 ? BORDER_LINE_DASHED : index == 2 ? BORDER_LINE_UNDERLINE : BORDER_LINE_SOLID);
    emit BorderDashPatternChanged(m_patterns[index == 1 ? 1 : 0]);
}

void LinkAnnotationOptionsDialog::EmitBorderWidthChanged(int index)
{
    if (m_loading)
        return;
    m_widthChanged = true;
    // While the border is hidden, choosing another width still counts as a change but previews 0.
    emit BorderWidthChanged(m_ui->m_borderVisibleCheckBox->isChecked() ? index + 1 : 0);
}

void LinkAnnotationOptionsDialog::EmitHighlightModeChanged(int index)
{
    if (m_loading || index < 0 || index > 3)
        return;
    m_modeChanged = true;
    emit HighlightModeChanged(LINK_HIGHLIGHT_MODE(index));
}

void LinkAnnotationOptionsDialog::BorderVisibilityChanged(bool visible)
{
    if (m_loading)
        return;
    m_widthChanged = true;
    // Hiding leaves the selected row alone, so with row 1 selected, switching the border off emits
    // 0 and on again emits 2.
    emit BorderWidthChanged(visible ? m_ui->m_borderWidthComboBox->currentIndex() + 1 : 0);
}

void LinkAnnotationOptionsDialog::ShowColorPickDialog()
{
    QColor chosen;
    if (!OptionsDialogKit::PickColor(this, &m_color, chosen))
        return;
    SetBorderColor(chosen);
    emit BorderColorChanged(chosen);
}

void LinkAnnotationOptionsDialog::ShowFilePickDialog()
{
    const QString path = FileDialog::GetOpenFileDialog(this, QString());
    // An empty path, or one that is not an existing file, leaves both the field and the flag
    // untouched.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        m_ui->m_fileLineEdit->setText(path);
        m_actionChanged = true;
    }
}

void LinkAnnotationOptionsDialog::ShowProgramPickDialog()
{
    // Values other than 0 to 2 open no file dialog; 0 limits the choice to .exe files.
    const int os = OSInfo::GetOSType();
    if (os < 0 || os > 2)
        return;
    const QString path =
        FileDialog::GetOpenFileDialog(this, os == 0 ? tr("Executable Files (*.exe)") : QString());
    if (!path.isEmpty()) {
        m_ui->m_appLocationLineEdit->setText(path);
        m_actionChanged = true;
    }
}

void LinkAnnotationOptionsDialog::OkButtonPressed()
{
    // The page is checked when a go-to-page action would be built or kept. An untouched action of
    // a kind without a tab also sits on row 0, but its displayed page 1 means nothing, so it
    // passes unchecked.
    if (m_ui->m_actionTypeComboBox->currentIndex() == 0 && (m_actionChanged || !m_givenAction ||
                                                            m_givenAction->GetActionType() == PDF_ACTION_GOTO)) {
        bool ok = false;
        const int page = m_ui->m_goToPageLineEdit->text().toInt(&ok);
        // With 10 pages, 11 is refused, and so are an empty field and a number too large for int.
        // Testing page <= 0 first keeps a negative value from turning into a huge unsigned one. On
        // refusal the dialog stays open for a correction.
        if (!ok || page <= 0 || unsigned(page) > m_pageCount) {
            ErrorMessageDialog::ShowError(tr("Invalid page number!"), this);
            return;
        }
    }
    accept();
}

} // namespace Corvanta
