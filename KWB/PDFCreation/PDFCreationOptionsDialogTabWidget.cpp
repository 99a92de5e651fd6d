/*
 * Implements the base of the settings tabs and three concrete tabs that map plain controls onto
 * the Document, Fonts, Color and Misc parts of PCROptions. Each concrete constructor creates its
 * controls without a parent and arranges them in a layout, and setLayout then makes them children
 * of the tab. LoadSettings has to run before SaveSettings, because a new tab shows the controls'
 * initial state and saving would write that over the record. The tabs keep no values of their own:
 * between the two calls the controls hold the state.
 */
#include "KWB/PDFCreation/PDFCreationOptionsDialogTabWidget.h"

#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/SpinBox.h"
#include "KWB/Widgets/TextEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

// Stores references, so both records must outlive the tab, and the owner can change their content
// and call LoadSettings again.
PDFCreationOptionsDialogTabWidget::PDFCreationOptionsDialogTabWidget(PCROptions& options,
                                                                     PDFCreationOptions& creationOptions,
                                                                     QWidget* parent)
    : Tab(parent), m_options(options), m_creationOptions(creationOptions)
{
}

PDFCreationOptionsDialogTabWidget::~PDFCreationOptionsDialogTabWidget() = default;

// Accepts by default, so only a tab with values that can be wrong has to override this.
bool PDFCreationOptionsDialogTabWidget::IsValuesValid()
{
    return true;
}

void PDFCreationOptionsDialogTabWidget::UnitsChanged() {}

// The form is created without a parent; the caller takes it over by passing it to setLayout.
QFormLayout* CreateCreationFormLayout()
{
    auto* form = new QFormLayout();
    form->setSpacing(GetUIScaledSize(10));
    // Lets fields widen with the window unless their size policy is fixed, whatever the platform
    // style's own default is.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->setLabelAlignment(Qt::AlignLeft);
    return form;
}

namespace {

template <typename T> T* Named(T* widget, const char* name)
{
    return NamedCreationControl(widget, name);
}

// The edit has no parent yet; it gets one when the layout that holds it is set on the tab.
LineEdit* WideLineEdit(const char* name)
{
    auto* edit = Named(new LineEdit(), name);
    edit->setMinimumWidth(GetUIScaledSize(300));
    return edit;
}

} // namespace

// ---- General ----------------------------------------------------------

PDFCreationGeneralTabWidget::PDFCreationGeneralTabWidget(PCROptions& options, PDFCreationOptions& creationOptions,
                                                         QWidget* parent)
    : PDFCreationOptionsDialogTabWidget(options, creationOptions, parent),
      m_titleEdit(WideLineEdit("titleEdit")), m_authorEdit(WideLineEdit("authorEdit")),
      m_subjectEdit(WideLineEdit("subjectEdit")), m_keywordsEdit(Named(new TextEdit(), "keywordsEdit"))
{
    m_keywordsEdit->setMinimumSize(GetUIScaledSize(300), GetUIScaledSize(62));
    m_keywordsEdit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    // Formatting is dropped when text is pasted. This matches LoadSettings and SaveSettings, which
    // exchange the keywords as plain text.
    m_keywordsEdit->setAcceptRichText(false);
    QFormLayout* form = CreateCreationFormLayout();
    form->addRow(new Label(tr("Title:")), m_titleEdit);
    form->addRow(new Label(tr("Author:")), m_authorEdit);
    form->addRow(new Label(tr("Subject:")), m_subjectEdit);
    form->addRow(new Label(tr("Keywords:")), m_keywordsEdit);
    // Makes the tab the parent of the edits and labels, which are deleted with it from then on.
    setLayout(form);
}

PDFCreationGeneralTabWidget::~PDFCreationGeneralTabWidget() = default;

void PDFCreationGeneralTabWidget::LoadSettings()
{
    const PCROptions::Document& document = m_options.GetDocument();
    m_titleEdit->setText(document.GetTitle());
    m_authorEdit->setText(document.GetAuthor());
    m_subjectEdit->setText(document.GetSubject());
    // Set as plain text, so keywords that look like markup, such as "<b>", appear as typed and
    // come back unchanged from toPlainText.
    m_keywordsEdit->setPlainText(document.GetKeywords());
}

// Writes the four texts as they stand, without trimming or checking; a cleared field is stored as
// an empty string.
void PDFCreationGeneralTabWidget::SaveSettings()
{
    PCROptions::Document& document = m_options.GetDocument();
    document.SetTitle(m_titleEdit->text());
    document.SetAuthor(m_authorEdit->text());
    document.SetSubject(m_subjectEdit->text());
    document.SetKeywords(m_keywordsEdit->toPlainText());
}

// ---- Fonts & Colors ---------------------------------------------------

PDFCreationFontsAndColorsTabWidget::PDFCreationFontsAndColorsTabWidget(PCROptions& options,
                                                                       PDFCreationOptions& creationOptions,
                                                                       QWidget* parent)
    : PDFCreationOptionsDialogTabWidget(options, creationOptions, parent),
      m_embedCheckBox(Named(new CheckBox(tr("Embed All Fonts")), "embedCheckBox")),
      m_subsetCheckBox(Named(new CheckBox(tr("Subset Fonts When Percentage of Characters Used Is Less Than:")),
                             "subsetCheckBox")),
      m_cmykCheckBox(Named(new CheckBox(tr("Convert CMYK Images to RGB")), "cmykCheckBox")),
      m_percentageSpinBox(Named(new SpinBox(), "percentageSpinBox")),
      m_percentLabel(Named(new Label(QStringLiteral("%")), "percentLabel"))
{
    // Must be set before a value is loaded, because a spin box forces values into its range. Qt's
    // initial range ends at 99, so a stored 100 would otherwise show as 99. With this range a
    // stored 0 shows as 1, and the next SaveSettings writes 1.
    m_percentageSpinBox->setRange(1, 100);
    m_percentageSpinBox->setMinimumWidth(GetUIScaledSize(50));
    auto* column = new QVBoxLayout();
    column->setSpacing(GetUIScaledSize(10));
    column->addWidget(m_embedCheckBox);
    auto* row = new QHBoxLayout();
    row->setSpacing(GetUIScaledSize(10));
    // The indent shows that this row depends on the box above it, as EnableControls enforces.
    row->addSpacing(GetUIScaledSize(20));
    row->addWidget(m_subsetCheckBox);
    row->addWidget(m_percentageSpinBox);
    row->addWidget(m_percentLabel);
    row->addStretch();
    column->addLayout(row);
    column->addWidget(m_cmykCheckBox);
    column->addStretch();
    setLayout(column);
    // The toggled signal also fires when code changes the state, so the dependent controls follow
    // LoadSettings as well as the user's clicks.
    connect(m_embedCheckBox, &QCheckBox::toggled, this, &PDFCreationFontsAndColorsTabWidget::EnableControls);
    connect(m_subsetCheckBox, &QCheckBox::toggled, this, &PDFCreationFontsAndColorsTabWidget::EnableControls);
}

PDFCreationFontsAndColorsTabWidget::~PDFCreationFontsAndColorsTabWidget() = default;

// Two levels of dependency: subsetting needs embedding, and the percentage needs both. With
// embedding off and subsetting checked, all three dependent controls are grey; with embedding on
// and subsetting off, only the percentage and its sign are. Disabling leaves checks and numbers
// alone, so an earlier choice returns when embedding is switched on again.
void PDFCreationFontsAndColorsTabWidget::EnableControls()
{
    const bool embed = m_embedCheckBox->isChecked();
    m_subsetCheckBox->setEnabled(embed);
    const bool percentage = embed && m_subsetCheckBox->isChecked();
    m_percentageSpinBox->setEnabled(percentage);
    m_percentLabel->setEnabled(percentage);
}

void PDFCreationFontsAndColorsTabWidget::LoadSettings()
{
    const PCROptions::Fonts& fonts = m_options.GetFonts();
    m_embedCheckBox->setChecked(fonts.GetEmbedAllFonts());
    m_subsetCheckBox->setChecked(fonts.GetSubsetFonts());
    m_percentageSpinBox->setValue(fonts.GetPercentage());
    m_cmykCheckBox->setChecked(m_options.GetColor().GetConvertCMYK2RGB());
    // Needed although toggled is connected, because that signal fires only on a change. A new
    // check box is unchecked, so loading "off" into it emits nothing and the dependent controls
    // would stay enabled.
    EnableControls();
}

// Reads the state of the controls whether they are enabled or not. With embedding off, subsetting
// checked and 35 in the box, the record gets false, true and 35, and the next load shows the same.
void PDFCreationFontsAndColorsTabWidget::SaveSettings()
{
    PCROptions::Fonts& fonts = m_options.GetFonts();
    fonts.SetEmbedAllFonts(m_embedCheckBox->isChecked());
    fonts.SetSubsetFonts(m_subsetCheckBox->isChecked());
    fonts.SetPercentage(m_percentageSpinBox->value());
    m_options.GetColor().SetConvertCMYK2RGB(m_cmykCheckBox->isChecked());
}

// ---- Office (not shown) -----------------------------------------------

PDFCreationMSOfficeTabWidget::PDFCreationMSOfficeTabWidget(PCROptions& options, PDFCreationOptions& creationOptions,
                                                           QWidget* parent)
    : PDFCreationOptionsDialogTabWidget(options, creationOptions, parent),
      m_hyperlinksCheckBox(Named(new CheckBox(tr("Retain Hyperlinks from Source Document")), "hyperlinksCheckBox")),
      m_bookmarksCheckBox(Named(new CheckBox(tr("Retain Bookmarks from Source Document")), "bookmarksCheckBox")),
      m_commentsCheckBox(Named(new CheckBox(tr("Retain Comments from Source Document")), "commentsCheckBox")),
      m_currentSheetRadioButton(Named(new RadioButton(tr("Current Sheet or First Sheet")), "currentSheetRadioButton")),
      m_workbookRadioButton(Named(new RadioButton(tr("Entire Workbook")), "workbookRadioButton"))
{
    auto* column = new QVBoxLayout();
    column->setSpacing(GetUIScaledSize(10));
    column->addWidget(m_hyperlinksCheckBox);
    column->addWidget(m_bookmarksCheckBox);
    column->addWidget(m_commentsCheckBox);
    column->addWidget(new Label(tr("When Source Document Is MS Excel Spreadsheet, Create PDF From:")));
    auto* row = new QHBoxLayout();
    row->setSpacing(GetUIScaledSize(10));
    row->addSpacing(GetUIScaledSize(10));
    auto* radios = new QVBoxLayout();
    radios->setSpacing(GetUIScaledSize(10));
    // Both radio buttons end up with the tab as parent, despite the nested layouts. Qt makes radio
    // buttons with the same parent exclusive, so no button group is needed.
    radios->addWidget(m_currentSheetRadioButton);
    radios->addWidget(m_workbookRadioButton);
    radios->addStretch();
    row->addLayout(radios);
    column->addLayout(row);
    column->addStretch();
    setLayout(column);
}

PDFCreationMSOfficeTabWidget::~PDFCreationMSOfficeTabWidget() = default;

void PDFCreationMSOfficeTabWidget::LoadSettings()
{
    const PCROptions::Misc& misc = m_options.GetMisc();
    m_hyperlinksCheckBox->setChecked(misc.GetRetainHyperlinks());
    m_bookmarksCheckBox->setChecked(misc.GetRetainBookmarks());
    m_commentsCheckBox->setChecked(misc.GetRetainComments());
    // Checks the button that applies instead of passing false to the other one: Qt does not let
    // the checked button of an exclusive set be unchecked directly, but checking its partner
    // clears it.
    if (misc.GetExcelPrintEntireWorkbook())
        m_workbookRadioButton->setChecked(true);
    else
        m_currentSheetRadioButton->setChecked(true);
}

void PDFCreationMSOfficeTabWidget::SaveSettings()
{
    PCROptions::Misc& misc = m_options.GetMisc();
    misc.SetRetainHyperlinks(m_hyperlinksCheckBox->isChecked());
    misc.SetRetainBookmarks(m_bookmarksCheckBox->isChecked());
    misc.SetRetainComments(m_commentsCheckBox->isChecked());
    // One button is enough to store the choice, since after LoadSettings exactly one of the two is
    // checked; false stands for the current or first sheet.
    misc.SetExcelPrintEntireWorkbook(m_workbookRadioButton->isChecked());
}

} // namespace KWB
} // namespace Corvanta
