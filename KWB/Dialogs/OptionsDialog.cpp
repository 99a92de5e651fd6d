/*
 * Edits two sets of conversion options on working copies. Prepare copies the options the dialog
 * was built with, and LoadKWB and LoadVUD fill the controls; SaveKWB and SaveVUD write the
 * controls back to the copies, and HandOver passes the copies on. Until HandOver runs, through OK
 * or Save as Default, a cancel leaves the originals alone. Lengths are stored in points and shown
 * in the common unit. The Set...Configuration methods hold the enabling rules and are shared by
 * loading and by the slots, so a control changed in code runs the same rules as one changed by the
 * user.
 */
#include "KWB/Dialogs/OptionsDialog.h"
#include "KWB/Util/Model/ErrorNames.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/AdvancedOptionsDialog.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Util/Model/Units.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/GroupBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/SpinBox.h"
#include "KWB/Widgets/Tab.h"
#include "KWB/Widgets/TabWidget.h"
#include "converter/Error.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {

namespace {

const char kLogSource[] = "KWB/Dialogs/optionsdialog";
const QString kSettingsFilter = QStringLiteral("Conversion Settings Files (*.vuzo)");

// The upper bounds of the four length fields, in inches.
const double kMarginMaxInches = 1.0;
const double kColumnWidthMaxInches = 10.0;
const double kHeaderFooterMaxInches = 1.5;

// The layout has no parent yet; it gets one when a caller adds it to another layout. Zero margins
// keep nested rows from shifting each other.
QHBoxLayout* NewRow()
{
    QHBoxLayout* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(GetUIScaledSize(10));
    return row;
}

QVBoxLayout* NewColumn()
{
    QVBoxLayout* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(GetUIScaledSize(10));
    return column;
}

// `item` behind a leading space of `indent` unscaled pixels.
QHBoxLayout* Indented(QWidget* widget, double indent = 20)
{
    QHBoxLayout* row = NewRow();
    row->addSpacing(GetUIScaledSize(indent));
    row->addWidget(widget);
    return row;
}

// Takes a whole layout, such as a WidgetRow, and hands it to the new row, so indents can be
// nested: the preset rows of the Word tab sit 10 plus 20 unscaled pixels in.
QHBoxLayout* Indented(QLayout* layout, double indent = 20)
{
    QHBoxLayout* row = NewRow();
    row->addSpacing(GetUIScaledSize(indent));
    row->addLayout(layout);
    return row;
}

// A row of widgets closed by a stretch.
QHBoxLayout* WidgetRow(std::initializer_list<QWidget*> widgets)
{
    QHBoxLayout* row = NewRow();
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

// Radio buttons with the same parent otherwise exclude each other, and a tab holds several
// independent sets, so each set gets its own group. The parent owns the group; the id -1 lets Qt
// number the buttons.
QButtonGroup* Exclusive(QObject* parent, std::initializer_list<RadioButton*> buttons)
{
    QButtonGroup* group = new QButtonGroup(parent);
    for (RadioButton* button : buttons)
        group->addButton(button, -1);
    return group;
}

template <typename W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The range is left at the widget's default here, because it depends on the unit; SetLengthRanges
// sets it once the four fields exist.
DoubleSpinBox* LengthField(QWidget* parent, const char* name)
{
    DoubleSpinBox* field = Named(new DoubleSpinBox(parent), name);
    field->setMinimumWidth(GetUIScaledSize(80));
    field->setSingleStep(0.01);
    return field;
}

// Scales bounds given in inches to the unit. A limit of 1.0 inch becomes 72 points, 2.54 cm or
// 25.4 mm, while the step stays 0.01 in each unit. A new range also pulls a value outside it to
// the nearest bound, so the order of setting ranges and values matters to the callers.
void SetLengthRange(DoubleSpinBox* field, double maxInches, int unit)
{
    const CommonUnit to = CommonUnit(unit);
    field->setRange(UnitConversion(UnitInch, 0.0, to), UnitConversion(UnitInch, maxInches, to));
    field->setSingleStep(0.01);
}

// The engine options keep lengths in points: 36 points show as 0.5 in inches and as 12.7 in
// millimetres.
double FromPoints(double points, int unit)
{
    return UnitConversion(UnitPoint, points, CommonUnit(unit));
}

// The way back for SaveVUD: 0.5 inches become 36 points.
double ToPoints(double value, int unit)
{
    return UnitConversion(CommonUnit(unit), value, UnitPoint);
}

} // namespace

// Builds and connects the controls but loads no option values; Prepare does that when the dialog
// is run. The tabs come first because the ranges and connections below use their widgets.
OptionsDialog::OptionsDialog(VUDOptions& vudOptions, ConversionOptions& conversionOptions, QWidget* parent)
    : Dialog("View-ConversionOptions.htm", parent), m_vudOptions(vudOptions), m_conversionOptions(conversionOptions)
{
    setWindowTitle(tr("Conversion Options"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Errors from the engine options and from ReportTransferError arrive through this one handler,
    // and ErrorThrown shows them.
    connect(&m_errorHandler, &ErrorHandler::ErrorThrown, this, &OptionsDialog::ErrorThrown);

    m_tabWidget = Named(new TabWidget(this), "tabWidget");
    m_tabWidget->addTab(BuildGeneralTab(), tr("     &General     "));
    m_tabWidget->addTab(BuildWordTab(), tr("      &Word      "));
    m_tabWidget->addTab(BuildExcelTab(), tr("      &Excel      "));
    GetMainLayout()->addWidget(m_tabWidget);

    m_unitComboBox = Named(new ComboBox(this), "unitComboBox");
    m_unitComboBox->setEditable(false);
    m_unitComboBox->setMinimumWidth(GetUIScaledSize(80));
    // LoadKWB and SetCommonUnit find a unit by these translated texts, not by position, so a text
    // changed here has to change there too.
    m_unitComboBox->addItems({tr("Inches"), tr("Points"), tr("CMs"), tr("MMs")});
    m_restoreStandardButton = Named(new StandardButton(QStringLiteral("&Restore Standard"), this), "restoreStandard");
    m_setAsDefaultButton = Named(new StandardButton(QStringLiteral("Save as &Default"), this), "saveAsDefault");
    m_loadButton = Named(new StandardButton(QStringLiteral("&Load from File..."), this), "loadFromFile");
    m_saveButton = Named(new StandardButton(QStringLiteral("&Save to File..."), this), "saveToFile");
    QHBoxLayout* buttonRow = NewRow();
    buttonRow->addWidget(m_unitComboBox);
    buttonRow->addStretch();
    for (StandardButton* button : {m_restoreStandardButton, m_setAsDefaultButton, m_loadButton, m_saveButton})
        buttonRow->addWidget(button);
    GetMainLayout()->addLayout(buttonRow);

    m_okButton = Named(new FooterButton(QStringLiteral("&OK"), this), "okButton");
    m_cancelButton = Named(new FooterButton(QStringLiteral("&Cancel"), this), "cancelButton");
    m_okButton->setDefault(true);

    // No button of this dialog opens the advanced options; Ctrl+A does, with the whole window as
    // its scope.
    m_advancedShortcut = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_A), this);
    m_advancedShortcut->setContext(Qt::WindowShortcut);

    // The ranges of the length fields in the unit in force.
    SetLengthRanges(GetCommonUnit());

    // Connected after the controls are built, so building runs no slot. Later changes made in
    // code, such as setChecked in LoadVUD, do run them, which is why the methods below set enabled
    // states after check states.
    connect(m_autoSpacingCheckBox, &QCheckBox::stateChanged, this, &OptionsDialog::AutoSpacingCheckBoxStateChanged);
    connect(m_customMarginsRadioButton, &QRadioButton::toggled, this,
            &OptionsDialog::UseCustomMarginsRadioButtonToggled);
    connect(m_autoGraphicsRadioButton, &QRadioButton::toggled, this,
            &OptionsDialog::AutoManualGraphicsRadioButtonToggled);
    connect(m_manualGraphicsRadioButton, &QRadioButton::toggled, this,
            &OptionsDialog::AutoManualGraphicsRadioButtonToggled);
    connect(m_useTablesCheckBox, &QCheckBox::stateChanged, this, &OptionsDialog::UseTablesCheckBoxStateChanged);
    connect(m_keepLayoutRadioButton, &QRadioButton::toggled, this, &OptionsDialog::KeepLayoutRadioButtonToggled);
    connect(m_moreEditableRadioButton, &QRadioButton::toggled, this, &OptionsDialog::MoreEditableRadioButtonToggled);
    connect(m_customRadioButton, &QRadioButton::toggled, this, &OptionsDialog::CustomRadioButtonToggled);
    connect(m_insertHeadersCheckBox, &QCheckBox::stateChanged, this, &OptionsDialog::InsertHeaderCheckBoxStateChanged);
    connect(m_autoHeadersCheckBox, &QCheckBox::stateChanged, this,
            &OptionsDialog::AutoCalculateHeadersCheckBoxStateChanged);
    connect(m_insertFootersCheckBox, &QCheckBox::stateChanged, this, &OptionsDialog::InsertFootersCheckBoxStateChanged);
    connect(m_autoFootersCheckBox, &QCheckBox::stateChanged, this,
            &OptionsDialog::AutoCalculateFootersCheckBoxStateChanged);
    // Adding entries to an empty combo box selects the first one. Were this connected before the
    // list is filled, that would switch the common unit to inches.
    connect(m_unitComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { OnCommonUnitChange(m_unitComboBox->itemText(index)); });
    connect(m_restoreStandardButton, &QPushButton::clicked, this, &OptionsDialog::RestoreStandardButtonClicked);
    connect(m_setAsDefaultButton, &QPushButton::clicked, this, &OptionsDialog::SetAsDefaultButtonClicked);
    connect(m_loadButton, &QPushButton::clicked, this, &OptionsDialog::LoadButtonClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &OptionsDialog::SaveButtonClicked);
    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::OkButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &OptionsDialog::CancelButtonClicked);
    connect(m_advancedShortcut, &QShortcut::activated, this, &OptionsDialog::OnAdvancedOptionsDialog);

    FinishLayout(nullptr, m_okButton, m_cancelButton);
    m_tabWidget->setFocus();
}

OptionsDialog::~OptionsDialog() = default;

// Creates the controls of the tab without option values; LoadVUD sets them, except the box for
// opening the file, which LoadKWB sets. The widgets are made with the tab as parent and move to a
// group box when its layout is installed.
QWidget* OptionsDialog::BuildGeneralTab()
{
    Tab* tab = new Tab(this);
    QVBoxLayout* layout = NewColumn();
    const int spacing = GetUIScaledSize(10);
    layout->setContentsMargins(spacing, spacing, spacing, spacing);

    GroupBox* spacingGroup = new GroupBox(QStringLiteral("Auto-spacing"), tab);
    QVBoxLayout* spacingLayout = NewColumn();
    spacingLayout->setContentsMargins(spacing, spacing, spacing, spacing);
    m_autoSpacingCheckBox = Named(new CheckBox(QStringLiteral("Au&to-spacing Between Words"), tab), "autoSpacing");
    m_autoSpacingNumbersCheckBox =
        Named(new CheckBox(QStringLiteral("Auto-spacing Between Close Num&bers"), tab), "autoSpacingNumbers");
    m_standardGapRadioButton = Named(new RadioButton(QStringLiteral("Sta&ndard"), tab), "standardGap");
    m_smallerGapRadioButton = Named(new RadioButton(QStringLiteral("S&maller"), tab), "smallerGap");
    Exclusive(tab, {m_standardGapRadioButton, m_smallerGapRadioButton});
    spacingLayout->addWidget(m_autoSpacingCheckBox);
    spacingLayout->addLayout(Indented(m_autoSpacingNumbersCheckBox));
    spacingLayout->addLayout(WidgetRow({new Label(QStringLiteral("Gap (between letters) Treated as Space:"), tab),
                                        m_standardGapRadioButton, m_smallerGapRadioButton}));
    spacingGroup->setLayout(spacingLayout);
    layout->addWidget(spacingGroup);

    GroupBox* symbolsGroup = new GroupBox(QStringLiteral("Unrecognized Symbols"), tab);
    QVBoxLayout* symbolsLayout = NewColumn();
    symbolsLayout->setContentsMargins(spacing, spacing, spacing, spacing);
    m_replaceUnrecognizedCheckBox =
        Named(new CheckBox(QStringLiteral("Replace b&y '%1' (U+00A4)").arg(QChar(0x00A4)), tab), "replaceUnrecognized");
    symbolsLayout->addWidget(m_replaceUnrecognizedCheckBox);
    symbolsGroup->setLayout(symbolsLayout);
    layout->addWidget(symbolsGroup);

    m_eliminateAllRadioButton = Named(new RadioButton(QStringLiteral("For All Con&versions"), tab), "eliminateAll");
    m_eliminateExcelRadioButton = Named(new RadioButton(QStringLiteral("For E&xcel Only"), tab), "eliminateExcel");
    m_keepAllCharsRadioButton = Named(new RadioButton(QStringLiteral("&Keep All Characters"), tab), "keepAllChars");
    Exclusive(tab, {m_eliminateAllRadioButton, m_eliminateExcelRadioButton, m_keepAllCharsRadioButton});
    layout->addLayout(WidgetRow({new Label(QStringLiteral("Eliminate Repeated Characters (if more than 5):"), tab),
                                 m_eliminateAllRadioButton, m_eliminateExcelRadioButton, m_keepAllCharsRadioButton}));

    m_retainFontNamesCheckBox = Named(
        new CheckBox(QStringLiteral("Retain Problematic Font Names From the Source Document"), tab), "retainFontNames");
    layout->addWidget(m_retainFontNamesCheckBox);

    m_resolutionComboBox = Named(new ComboBox(tab), "resolution");
    m_resolutionComboBox->setEditable(true);
    // The combo box has to be editable first, because the validator goes to its line edit. It
    // blocks letters, but unfinished input such as an empty field can remain until SaveVUD reads
    // it.
    m_resolutionComboBox->setValidator(new QIntValidator(1, 1200, m_resolutionComboBox));
    m_resolutionComboBox->setMinimumWidth(GetUIScaledSize(80));
    AddStandardResolutions();
    layout->addLayout(WidgetRow({new Label(QStringLiteral("Background Image Resolution:"), tab), m_resolutionComboBox,
                                 new Label(QStringLiteral("samples per inch"), tab)}));

    m_openAfterConversionCheckBox =
        Named(new CheckBox(QStringLiteral("Open File &after Conversion"), tab), "openAfterConversion");
    layout->addWidget(m_openAfterConversionCheckBox);
    layout->addStretch();
    tab->setLayout(layout);
    return tab;
}

// The boxes under Manual Settings and the rows under the formatting buttons are enabled by rules
// elsewhere, so a control added here also needs its line in LoadVUD and SaveVUD, and in
// SetMSWordFormattingConfiguration if a preset steers it.
QWidget* OptionsDialog::BuildWordTab()
{
    Tab* tab = new Tab(this);
    QVBoxLayout* layout = NewColumn();
    const int spacing = GetUIScaledSize(10);
    layout->setContentsMargins(spacing, spacing, spacing, spacing);

    // First row: page margins and graphics, side by side.
    GroupBox* marginsGroup = new GroupBox(QStringLiteral("Page Margins"), tab);
    QVBoxLayout* marginsLayout = NewColumn();
    marginsLayout->setContentsMargins(spacing, spacing, spacing, spacing);
    m_calculateMarginsRadioButton =
        Named(new RadioButton(QStringLiteral("Calculate &Margins"), tab), "calculateMargins");
    m_defaultMarginsRadioButton = Named(new RadioButton(QStringLiteral("Use Default Margi&ns"), tab), "defaultMargins");
    m_customMarginsRadioButton = Named(new RadioButton(QStringLiteral("Use C&ustom:"), tab), "customMargins");
    // One field stands for the left, right, top and bottom margin; SaveVUD writes an edited value
    // to the four of them.
    m_customMarginSpinBox = LengthField(tab, "customMargin");
    Exclusive(tab, {m_calculateMarginsRadioButton, m_defaultMarginsRadioButton, m_customMarginsRadioButton});
    marginsLayout->addWidget(m_calculateMarginsRadioButton);
    marginsLayout->addWidget(m_defaultMarginsRadioButton);
    marginsLayout->addLayout(WidgetRow({m_customMarginsRadioButton, m_customMarginSpinBox}));
    marginsGroup->setLayout(marginsLayout);

    GroupBox* graphicsGroup = new GroupBox(QStringLiteral("Graphics and Image Management"), tab);
    QVBoxLayout* graphicsLayout = NewColumn();
    graphicsLayout->setContentsMargins(spacing, spacing, spacing, spacing);
    m_autoGraphicsRadioButton = Named(new RadioButton(QStringLiteral("&Auto Detect"), tab), "autoGraphics");
    m_manualGraphicsRadioButton = Named(new RadioButton(QStringLiteral("&Manual Settings"), tab), "manualGraphics");
    Exclusive(tab, {m_autoGraphicsRadioButton, m_manualGraphicsRadioButton});
    m_imagesToBackgroundCheckBox =
        Named(new CheckBox(QStringLiteral("Place All Images in &Background"), tab), "imagesToBackground");
    m_vectorToBackgroundCheckBox =
        Named(new CheckBox(QStringLiteral("&Vector Graphics as Background Image"), tab), "vectorToBackground");
    graphicsLayout->addWidget(m_autoGraphicsRadioButton);
    graphicsLayout->addWidget(m_manualGraphicsRadioButton);
    graphicsLayout->addLayout(Indented(m_imagesToBackgroundCheckBox));
    graphicsLayout->addLayout(Indented(m_vectorToBackgroundCheckBox));
    graphicsGroup->setLayout(graphicsLayout);

    QHBoxLayout* firstRow = NewRow();
    firstRow->addWidget(marginsGroup, 1);
    firstRow->addWidget(graphicsGroup, 1);
    layout->addLayout(firstRow);

    m_rtfRadioButton = Named(new RadioButton(QStringLiteral("R&TF"), tab), "rtf");
    m_word2007RadioButton = Named(new RadioButton(QStringLiteral("Word &2007"), tab), "word2007");
    Exclusive(tab, {m_rtfRadioButton, m_word2007RadioButton});
    layout->addLayout(WidgetRow({new Label(QStringLiteral("Format:"), tab), m_rtfRadioButton, m_word2007RadioButton}));

    GroupBox* standardGroup = new GroupBox(QStringLiteral("Standard Conversion"), tab);
    QVBoxLayout* standardLayout = NewColumn();
    standardLayout->setContentsMargins(spacing, spacing, spacing, spacing);

    QVBoxLayout* leftColumn = NewColumn();
    m_keepHyphensCheckBox =
        Named(new CheckBox(QStringLiteral("&Keep Hyphens From Source Document"), tab), "keepHyphens");
    m_columnWidthSpinBox = LengthField(tab, "columnWidth");
    leftColumn->addWidget(m_keepHyphensCheckBox);
    leftColumn->addLayout(WidgetRow(
        {new Label(QStringLiteral("Column (newspaper) Paragraph Minimum Width:"), tab), m_columnWidthSpinBox}));
    QVBoxLayout* rightColumn = NewColumn();
    m_useTablesCheckBox = Named(new CheckBox(QStringLiteral("&Use Tables"), tab), "useTables");
    m_exactRowHeightCheckBox = Named(new CheckBox(QStringLiteral("E&xact Row Height"), tab), "exactRowHeight");
    rightColumn->addWidget(m_useTablesCheckBox);
    rightColumn->addLayout(Indented(m_exactRowHeightCheckBox));
    QHBoxLayout* columns = NewRow();
    columns->addLayout(leftColumn);
    columns->addSpacing(GetUIScaledSize(50));
    columns->addLayout(rightColumn);
    columns->addStretch();
    standardLayout->addLayout(columns);

    standardLayout->addWidget(new Label(QStringLiteral("Formatting:"), tab));
    m_keepLayoutRadioButton = Named(new RadioButton(QStringLiteral("&Keep Layout"), tab), "keepLayout");
    m_moreEditableRadioButton = Named(new RadioButton(QStringLiteral("More Edita&ble"), tab), "moreEditable");
    m_customRadioButton = Named(new RadioButton(QStringLiteral("C&ustom"), tab), "custom");
    // The chosen preset is not written by SaveVUD as such: LoadVUD works out the matching button
    // from the other settings.
    Exclusive(tab, {m_keepLayoutRadioButton, m_moreEditableRadioButton, m_customRadioButton});
    QVBoxLayout* formatting = NewColumn();
    formatting->addWidget(m_keepLayoutRadioButton);
    formatting->addWidget(m_moreEditableRadioButton);
    formatting->addWidget(m_customRadioButton);

    // The rows that the presets steer, indented under the three buttons.
    QVBoxLayout* presetRows = NewColumn();
    m_lineBreaksLabel = Named(new Label(QStringLiteral("Amount of Line Breaks:"), tab), "lineBreaksLabel");
    m_bestLayoutRadioButton = Named(new RadioButton(QStringLiteral("For Best La&yout"), tab), "bestLayout");
    m_fewerRadioButton = Named(new RadioButton(QStringLiteral("&Fewer"), tab), "fewer");
    m_minimumRadioButton = Named(new RadioButton(QStringLiteral("&Minimum"), tab), "minimum");
    Exclusive(tab, {m_bestLayoutRadioButton, m_fewerRadioButton, m_minimumRadioButton});
    presetRows->addLayout(
        WidgetRow({m_lineBreaksLabel, m_bestLayoutRadioButton, m_fewerRadioButton, m_minimumRadioButton}));

    QVBoxLayout* headerColumn = NewColumn();
    m_insertHeadersCheckBox = Named(new CheckBox(QStringLiteral("&Insert Headers"), tab), "insertHeaders");
    m_autoHeadersCheckBox = Named(new CheckBox(QStringLiteral("&Auto-calculate"), tab), "autoHeaders");
    m_headerValueLabel = Named(new Label(QStringLiteral("Header Value:"), tab), "headerValueLabel");
    m_headerValueSpinBox = LengthField(tab, "headerValue");
    headerColumn->addWidget(m_insertHeadersCheckBox);
    headerColumn->addLayout(Indented(m_autoHeadersCheckBox));
    headerColumn->addLayout(Indented(WidgetRow({m_headerValueLabel, m_headerValueSpinBox})));
    QVBoxLayout* footerColumn = NewColumn();
    m_insertFootersCheckBox = Named(new CheckBox(QStringLiteral("&Insert Footers"), tab), "insertFooters");
    m_autoFootersCheckBox = Named(new CheckBox(QStringLiteral("&Auto-calculate"), tab), "autoFooters");
    m_footerValueLabel = Named(new Label(QStringLiteral("Footer Value:"), tab), "footerValueLabel");
    m_footerValueSpinBox = LengthField(tab, "footerValue");
    footerColumn->addWidget(m_insertFootersCheckBox);
    footerColumn->addLayout(Indented(m_autoFootersCheckBox));
    footerColumn->addLayout(Indented(WidgetRow({m_footerValueLabel, m_footerValueSpinBox})));
    QHBoxLayout* headerFooter = NewRow();
    headerFooter->addLayout(headerColumn);
    headerFooter->addSpacing(GetUIScaledSize(50));
    headerFooter->addLayout(footerColumn);
    headerFooter->addStretch();
    presetRows->addLayout(headerFooter);

    m_fontSizeLabel = Named(new Label(QStringLiteral("Max Font Size for Header/Footer:"), tab), "fontSizeLabel");
    m_fontSizeSpinBox = Named(new SpinBox(tab), "fontSize");
    // The spin box clamps to these bounds, so a stored size of 48 shows as 40.
    m_fontSizeSpinBox->setRange(5, 40);
    m_fontSizeSpinBox->setMinimumWidth(GetUIScaledSize(50));
    m_fontSizePointsLabel = Named(new Label(QStringLiteral("points"), tab), "fontSizePointsLabel");
    presetRows->addLayout(WidgetRow({m_fontSizeLabel, m_fontSizeSpinBox, m_fontSizePointsLabel}));

    m_anchorLabel = Named(new Label(QStringLiteral("Anchor Graphics:"), tab), "anchorLabel");
    m_anchorPageRadioButton = Named(new RadioButton(QStringLiteral("to &Page"), tab), "anchorPage");
    m_anchorParagraphRadioButton = Named(new RadioButton(QStringLiteral("to Paragrap&h"), tab), "anchorParagraph");
    Exclusive(tab, {m_anchorPageRadioButton, m_anchorParagraphRadioButton});
    presetRows->addLayout(WidgetRow({m_anchorLabel, m_anchorPageRadioButton, m_anchorParagraphRadioButton}));

    formatting->addLayout(Indented(presetRows));
    standardLayout->addLayout(Indented(formatting, 10));
    standardGroup->setLayout(standardLayout);
    layout->addWidget(standardGroup);
    layout->addStretch();
    tab->setLayout(layout);
    return tab;
}

// The check boxes each map to one engine option, without dependencies between them. The CSV and
// Excel 2007 buttons belong to the conversion options instead, so LoadKWB and SaveKWB handle them.
QWidget* OptionsDialog::BuildExcelTab()
{
    Tab* tab = new Tab(this);
    QVBoxLayout* layout = NewColumn();
    const int spacing = GetUIScaledSize(10);
    layout->setContentsMargins(spacing, spacing, spacing, spacing);
    m_dataAsTextCheckBox =
        Named(new CheckBox(QStringLiteral("Use Text Format for Non-nu&meric Data"), tab), "dataAsText");
    m_trailingMinusCheckBox =
        Named(new CheckBox(QStringLiteral("&Trailing Minus Sign (-) Treatment"), tab), "trailingMinus");
    m_separateDollarCheckBox =
        Named(new CheckBox(QStringLiteral("Retain Dollar Sign ($) as Separate S&ymbol"), tab), "separateDollar");
    m_europeanCheckBox = Named(
        new CheckBox(QStringLiteral("Euro&pean Continental Settings (1.234.567,89 = 1 234 567.89)"), tab), "european");
    m_tableUnfoldCheckBox =
        Named(new CheckBox(QStringLiteral("E&nable Table Unfolding (treat rows as columns and vice versa)"), tab),
              "tableUnfold");
    m_rotatedTextCheckBox = Named(new CheckBox(QStringLiteral("Convert Rotated Text (E&xcel)"), tab), "rotatedText");
    for (CheckBox* box : {m_dataAsTextCheckBox, m_trailingMinusCheckBox, m_separateDollarCheckBox, m_europeanCheckBox,
                          m_tableUnfoldCheckBox, m_rotatedTextCheckBox})
        layout->addWidget(box);
    m_csvRadioButton = Named(new RadioButton(QStringLiteral("CS&V"), tab), "csv");
    m_excel2007RadioButton = Named(new RadioButton(QStringLiteral("Excel &2007"), tab), "excel2007");
    Exclusive(tab, {m_csvRadioButton, m_excel2007RadioButton});
    layout->addLayout(WidgetRow({new Label(QStringLiteral("Format:"), tab), m_csvRadioButton, m_excel2007RadioButton}));
    layout->addStretch();
    tab->setLayout(layout);
    return tab;
}

// ---------------------------------------------------------------------------
// Life cycle

void OptionsDialog::Prepare()
{
    // Fresh copies for each run, so edits left over from a cancelled run are gone.
    m_workingVUDOptions = m_vudOptions;
    m_workingConversionOptions = m_conversionOptions;
    // LoadKWB has to run first: it sets the ranges of the length fields for the unit in force, and
    // LoadVUD then fills in values that those ranges must already admit.
    LoadKWB();
    LoadVUD();
}

// Run the dialog through this method or Show; a bare exec() would show controls without loaded
// values. True means OK handed the options over. False does not prove them unchanged, because Save
// as Default also hands over and leaves the dialog open for a later cancel.
bool OptionsDialog::Exec()
{
    Prepare();
    return exec() != 0;
}

// Returns at once, so the caller learns of new options through ConversionOptionsChanged.
void OptionsDialog::Show()
{
    Prepare();
    show();
}

void OptionsDialog::closeEvent(QCloseEvent*)
{
    // The event stays accepted: the window hides and a modal run ends
    // rejected; nothing is saved.
}

// The place where the edits reach the options the dialog was built with. SaveKWB and SaveVUD have
// to run before it, or it passes on what was last loaded or saved.
void OptionsDialog::HandOver()
{
    m_vudOptions = m_workingVUDOptions;
    m_conversionOptions = m_workingConversionOptions;
}

// ---------------------------------------------------------------------------
// Transfer

void OptionsDialog::SetLengthRanges(int unit)
{
    // The ranges have to be in place before values are set. Under a range of 0 to 1 inch, a value
    // of 36 meant as points would be cut to 1.
    SetLengthRange(m_customMarginSpinBox, kMarginMaxInches, unit);
    SetLengthRange(m_columnWidthSpinBox, kColumnWidthMaxInches, unit);
    SetLengthRange(m_headerValueSpinBox, kHeaderFooterMaxInches, unit);
    SetLengthRange(m_footerValueSpinBox, kHeaderFooterMaxInches, unit);
}

// LoadVUD selects these entries by position, 0 to 2, and counts on a further entry landing at 3,
// so the order and number here are tied to it.
void OptionsDialog::AddStandardResolutions()
{
    m_resolutionComboBox->addItem(tr("72"), 72);
    m_resolutionComboBox->addItem(tr("150"), 150);
    m_resolutionComboBox->addItem(tr("300"), 300);
}

// Fills the controls kept outside the engine options: the unit, the box for opening the file and
// the two output formats.
void OptionsDialog::LoadKWB()
{
    const int unit = GetCommonUnit();
    QString unitText;
    switch (unit) {
    case UnitInch:
        unitText = tr("Inches");
        break;
    case UnitPoint:
        unitText = tr("Points");
        break;
    case UnitCentimetre:
        unitText = tr("CMs");
        break;
    case UnitMillimetre:
        unitText = tr("MMs");
        break;
    default:
        break;
    }
    const int index = unitText.isEmpty() ? -1 : m_unitComboBox->findText(unitText);
    // Selecting the entry runs OnCommonUnitChange, but the unit it names is already in force, so
    // SetCommonUnit returns without touching the fields.
    if (index >= 0)
        m_unitComboBox->setCurrentIndex(index);

    m_openAfterConversionCheckBox->setChecked(m_workingConversionOptions.GetOpenFileAfterConversion());
    // A format other than RTF counts as Word 2007, so one of the two buttons ends up checked; the
    // Excel pair below works the same way with CSV.
    if (m_workingConversionOptions.GetMSWordFormat() == MSWordFormatRTF)
        m_rtfRadioButton->setChecked(true);
    else
        m_word2007RadioButton->setChecked(true);
    SetLengthRanges(unit);
    if (m_workingConversionOptions.GetMSExcelFormat() == MSExcelFormatCSV)
        m_csvRadioButton->setChecked(true);
    else
        m_excel2007RadioButton->setChecked(true);
}

// Fills the controls from the working engine options. The setChecked calls run the slots, but no
// slot they reach writes to the options, so the values read further down are still the stored
// ones.
void OptionsDialog::LoadVUD()
{
    const int unit = GetCommonUnit();
    const VUD::Options& options = m_workingVUDOptions.GetOptions();

    m_autoSpacingCheckBox->setChecked(options.GetForceSpaces());
    m_autoSpacingNumbersCheckBox->setChecked(options.GetForceSpacesForNumbers());
    // Set directly, because stateChanged stays silent when the box already has the loaded state.
    m_autoSpacingNumbersCheckBox->setEnabled(options.GetForceSpaces());
    if (options.GetSmallerSpaceGap())
        m_smallerGapRadioButton->setChecked(true);
    else
        m_standardGapRadioButton->setChecked(true);
    m_replaceUnrecognizedCheckBox->setChecked(options.GetShowInvalidUnicodeChars());
    // The Excel flag counts only while elimination is on: off gives Keep All, on with the flag
    // gives Excel only, on without it gives all conversions.
    if (!options.GetEliminateRepeatedChars())
        m_keepAllCharsRadioButton->setChecked(true);
    else if (options.GetEliminateRepeatedForExcelOnly())
        m_eliminateExcelRadioButton->setChecked(true);
    else
        m_eliminateAllRadioButton->setChecked(true);
    m_retainFontNamesCheckBox->setChecked(options.GetKeepOrigFontNames());

    // Drops an extra entry from an earlier load. Without this, a value of 200 loaded before would
    // still stand at position 3, and the next odd value would land at 4 while 3 is selected.
    m_resolutionComboBox->clear();
    AddStandardResolutions();
    const unsigned int spi = options.GetBackgroundImageSPI();
    if (spi == 72)
        m_resolutionComboBox->setCurrentIndex(0);
    else if (spi == 150)
        m_resolutionComboBox->setCurrentIndex(1);
    else if (spi == 300)
        m_resolutionComboBox->setCurrentIndex(2);
    else {
        m_resolutionComboBox->addItem(QString::number(spi), spi);
        m_resolutionComboBox->setCurrentIndex(3);
    }

    switch (options.GetPageMargins()) {
    case VUD::Options::PageMarginsCalculate:
        m_calculateMarginsRadioButton->setChecked(true);
        break;
    case VUD::Options::PageMarginsDefault:
        m_defaultMarginsRadioButton->setChecked(true);
        break;
    default:
        m_customMarginsRadioButton->setChecked(true);
        break;
    }
    m_customMarginSpinBox->setEnabled(options.GetPageMargins() == VUD::Options::PageMarginsCustom);
    // The single field can show four margins only when they agree: four times 36 points appear as
    // 0.5 in inches.
    const bool equalMargins = options.GetLeftMargin() == options.GetRightMargin() &&
                              options.GetLeftMargin() == options.GetTopMargin() &&
                              options.GetLeftMargin() == options.GetBottomMargin();
    m_customMarginSpinBox->setValue(FromPoints(equalMargins ? options.GetLeftMargin() : 144.0, unit));

    if (options.GetSmartVectGr())
        m_autoGraphicsRadioButton->setChecked(true);
    else
        m_manualGraphicsRadioButton->setChecked(true);
    m_imagesToBackgroundCheckBox->setChecked(options.GetImagesToBkgrnd());
    m_imagesToBackgroundCheckBox->setEnabled(!options.GetSmartVectGr());
    // The box is the opposite of the option, so a true option clears it; SaveVUD inverts it again.
    m_vectorToBackgroundCheckBox->setChecked(!options.GetLinesToRTF());
    m_vectorToBackgroundCheckBox->setEnabled(!options.GetSmartVectGr());
    m_keepHyphensCheckBox->setChecked(options.GetKeepHyphens());
    m_useTablesCheckBox->setChecked(options.GetMSWordTables());
    m_exactRowHeightCheckBox->setChecked(options.GetMSWordTablesExact());
    m_exactRowHeightCheckBox->setEnabled(options.GetMSWordTables());
    m_columnWidthSpinBox->setValue(FromPoints(options.GetColParMinWidth(), unit));

    switch (options.GetLineFeeds()) {
    case VUD::Options::LineFeedsBestLayout:
        m_bestLayoutRadioButton->setChecked(true);
        break;
    case VUD::Options::LineFeedsFewer:
        m_fewerRadioButton->setChecked(true);
        break;
    case VUD::Options::LineFeedsMinimum:
        m_minimumRadioButton->setChecked(true);
        break;
    }
    // The states set here hold for inserted headers and footers. The two insert configurations
    // below read the auto boxes, so these must be loaded first, and they switch the rows off when
    // nothing is inserted.
    m_autoHeadersCheckBox->setChecked(options.GetAutoHeader());
    m_autoHeadersCheckBox->setEnabled(true);
    m_headerValueLabel->setEnabled(!options.GetAutoHeader());
    m_headerValueSpinBox->setEnabled(!options.GetAutoHeader());
    m_autoFootersCheckBox->setChecked(options.GetAutoFooter());
    m_autoFootersCheckBox->setEnabled(true);
    m_footerValueLabel->setEnabled(!options.GetAutoFooter());
    m_footerValueSpinBox->setEnabled(!options.GetAutoFooter());
    // Truncated toward zero; the field holds it within 5 to 40.
    m_fontSizeSpinBox->setValue(static_cast<int>(std::trunc(options.GetMaxHeadFootFontSize())));
    m_headerValueSpinBox->setValue(FromPoints(options.GetHeaderSize(), unit));
    m_footerValueSpinBox->setValue(FromPoints(options.GetFooterSize(), unit));

    // Footers go first, then headers. The header call decides the font size row last and looks at
    // the footer box, which is loaded by then: footers on and headers off leave the row enabled.
    SetInsertFootersConfiguration(options.GetAddFooter(), true);
    SetInsertHeadersConfiguration(options.GetAddHeader(), true);

    SetAnchorGraphicsConfiguration(options.GetAnchorGraphicsToPar() ? AnchorGraphicsToParagraph : AnchorGraphicsToPage,
                                   true);

    // The preset is recognised from its parts. Best layout without headers, footers or paragraph
    // anchors is Keep Layout; fewer breaks with all of them and both auto boxes is More Editable;
    // fewer breaks with headers but no footers stays Custom.
    MSWordFormatting formatting = MSWordFormattingCustom;
    if (options.GetLineFeeds() == VUD::Options::LineFeedsBestLayout && !options.GetAddHeader() &&
        !options.GetAddFooter() && !options.GetAnchorGraphicsToPar())
        formatting = MSWordFormattingKeepLayout;
    else if (options.GetLineFeeds() == VUD::Options::LineFeedsFewer && options.GetAddHeader() &&
             options.GetAddFooter() && options.GetAutoHeader() && options.GetAutoFooter() &&
             options.GetAnchorGraphicsToPar())
        formatting = MSWordFormattingMoreEditable;
    // Last among the Word settings, since a preset switches off rows that the calls above enabled.
    SetMSWordFormattingConfiguration(formatting);

    m_dataAsTextCheckBox->setChecked(options.GetDataAsTxt());
    m_trailingMinusCheckBox->setChecked(options.GetTrailMinusesExcel());
    m_separateDollarCheckBox->setChecked(options.GetKeepSeparateUSD());
    m_europeanCheckBox->setChecked(options.GetEuropNumbers());
    m_tableUnfoldCheckBox->setChecked(options.GetExcelTableUnfold());
    m_rotatedTextCheckBox->setChecked(options.GetRotTokensToExcel());
}

void OptionsDialog::ReportTransferError(const Error& error)
{
    m_errorHandler.m_lastError = error;
    emit m_errorHandler.ErrorThrown(m_errorHandler.m_lastError);
}

// Runs one transfer: the first setter that throws ends it; the error goes to
// the log and to the user through the error handler, and the caller goes on.
void OptionsDialog::Transfer(const char* function, int line, const std::function<void()>& body)
{
    try {
        // Setters that ran before the one that throws keep their effect, and those after it do not
        // run, so the working copy can end up partly updated.
        body();
    } catch (const VUD::Error& error) {
        Message(DebugLogger::GetLoggingMessagePrefix(kLogSource, line, function)) << Message(error);
        // The handler's signal carries the application's own error type, so an engine error is
        // converted first.
        ReportTransferError(Util::KWBErrorFromVUDError(error));
    } catch (const Error& error) {
        Message(DebugLogger::GetLoggingMessagePrefix(kLogSource, line, function)) << Message(error);
        ReportTransferError(error);
    } catch (...) {
        // Catches the rest, because Qt does not support exceptions that leave a slot, and the
        // transfers run inside slots.
        Message(DebugLogger::GetLoggingMessagePrefix(kLogSource, line, function))
            << Message("Unknown exception raised");
        ReportTransferError(Error(ERR_UNKNOWN, function, static_cast<unsigned>(line)));
    }
}

// Leaves out the unit, which SetCommonUnit puts in force as soon as it is chosen and which is not
// part of the working copies.
void OptionsDialog::SaveKWB()
{
    Transfer(CORVANTA_HERE, [&] {
        m_workingConversionOptions.SetOpenFileAfterConversion(m_openAfterConversionCheckBox->isChecked());
        m_workingConversionOptions.SetMSWordFormat(m_rtfRadioButton->isChecked() ? MSWordFormatRTF : MSWordFormat2007);
        m_workingConversionOptions.SetMSExcelFormat(m_csvRadioButton->isChecked() ? MSExcelFormatCSV
                                                                                  : MSExcelFormat2007);
    });
}

// Writes the controls to the working engine options, the reverse of LoadVUD. Disabled controls are
// written too, with the state they show.
void OptionsDialog::SaveVUD()
{
    const int unit = GetCommonUnit();
    VUD::Options& options = m_workingVUDOptions.GetOptions();
    // A length is written only when the field no longer shows the stored
    // value.
    auto changed = [unit](const DoubleSpinBox* field, double stored) {
        // Compared in the shown unit: with 36 points stored, a field still at 0.5 inches counts as
        // unchanged.
        return field->value() != FromPoints(stored, unit);
    };
    Transfer(CORVANTA_HERE, [&] {
        options.SetForceSpaces(m_autoSpacingCheckBox->isChecked());
        options.SetForceSpacesForNumbers(m_autoSpacingNumbersCheckBox->isChecked());
        options.SetSmallerSpaceGap(m_smallerGapRadioButton->isChecked());
        options.SetShowInvalidUnicodeChars(m_replaceUnrecognizedCheckBox->isChecked());
        // Keep All gives false and false, For All gives true and false, Excel only gives true and
        // true.
        options.SetEliminateRepeatedChars(!m_keepAllCharsRadioButton->isChecked());
        options.SetEliminateRepeatedForExcelOnly(m_eliminateExcelRadioButton->isChecked());
        options.SetKeepOrigFontNames(m_retainFontNamesCheckBox->isChecked());
        // A text that is no number reads as 0, which the engine refuses.
        options.SetBackgroundImageSPI(m_resolutionComboBox->currentText().toUInt());
        if (m_calculateMarginsRadioButton->isChecked())
            options.SetPageMargins(VUD::Options::PageMarginsCalculate);
        else if (m_defaultMarginsRadioButton->isChecked())
            options.SetPageMargins(VUD::Options::PageMarginsDefault);
        else
            options.SetPageMargins(VUD::Options::PageMarginsCustom);
        if (changed(m_customMarginSpinBox, options.GetLeftMargin())) {
            // Converted once, so the four margins get the identical value and LoadVUD can
            // recognise them as equal by exact comparison.
            const double margin = ToPoints(m_customMarginSpinBox->value(), unit);
            options.SetLeftMargin(margin);
            options.SetRightMargin(margin);
            options.SetTopMargin(margin);
            options.SetBottomMargin(margin);
        }
        options.SetSmartVectGr(m_autoGraphicsRadioButton->isChecked());
        options.SetImagesToBkgrnd(m_imagesToBackgroundCheckBox->isChecked());
        options.SetLinesToRTF(!m_vectorToBackgroundCheckBox->isChecked());
        options.SetKeepHyphens(m_keepHyphensCheckBox->isChecked());
        options.SetMSWordTables(m_useTablesCheckBox->isChecked());
        options.SetMSWordTablesExact(m_exactRowHeightCheckBox->isChecked());
        if (changed(m_columnWidthSpinBox, options.GetColParMinWidth()))
            options.SetColParMinWidth(ToPoints(m_columnWidthSpinBox->value(), unit));
        if (m_bestLayoutRadioButton->isChecked())
            options.SetLineFeeds(VUD::Options::LineFeedsBestLayout);
        else if (m_fewerRadioButton->isChecked())
            options.SetLineFeeds(VUD::Options::LineFeedsFewer);
        else if (m_minimumRadioButton->isChecked())
            options.SetLineFeeds(VUD::Options::LineFeedsMinimum);
        options.SetAddHeader(m_insertHeadersCheckBox->isChecked());
        options.SetAddFooter(m_insertFootersCheckBox->isChecked());
        options.SetAutoHeader(m_autoHeadersCheckBox->isChecked());
        options.SetAutoFooter(m_autoFootersCheckBox->isChecked());
        if (changed(m_headerValueSpinBox, options.GetHeaderSize()))
            options.SetHeaderSize(ToPoints(m_headerValueSpinBox->value(), unit));
        if (changed(m_footerValueSpinBox, options.GetFooterSize()))
            options.SetFooterSize(ToPoints(m_footerValueSpinBox->value(), unit));
        options.SetMaxHeadFootFontSize(m_fontSizeSpinBox->value());
        // One choice sets two options alike; LoadVUD reads the first of them back.
        options.SetAnchorGraphicsToPar(!m_anchorPageRadioButton->isChecked());
        options.SetAnchorVGrToPar(!m_anchorPageRadioButton->isChecked());
        options.SetDataAsTxt(m_dataAsTextCheckBox->isChecked());
        options.SetTrailMinusesExcel(m_trailingMinusCheckBox->isChecked());
        options.SetKeepSeparateUSD(m_separateDollarCheckBox->isChecked());
        options.SetEuropNumbers(m_europeanCheckBox->isChecked());
        options.SetExcelTableUnfold(m_tableUnfoldCheckBox->isChecked());
        options.SetRotTokensToExcel(m_rotatedTextCheckBox->isChecked());
    });
}

// ---------------------------------------------------------------------------
// Enabling rules

void OptionsDialog::SetFontSizeRowEnabled(bool enabled)
{
    // The row serves headers and footers together, so the callers switch it off only when neither
    // is inserted.
    m_fontSizeLabel->setEnabled(enabled);
    m_fontSizeSpinBox->setEnabled(enabled);
    m_fontSizePointsLabel->setEnabled(enabled);
}

// The first argument becomes the tick, the second says whether the user may change it. Presets
// pass false to lock the box, the slot passes true.
void OptionsDialog::SetInsertHeadersConfiguration(bool insert, bool enabled)
{
    // Check states first: the slots they run may change enabled states, which
    // the steps after them settle.
    m_insertHeadersCheckBox->setChecked(insert);
    m_insertHeadersCheckBox->setEnabled(enabled);
    if (insert) {
        m_autoHeadersCheckBox->setEnabled(true);
        m_headerValueLabel->setEnabled(!m_autoHeadersCheckBox->isChecked());
        m_headerValueSpinBox->setEnabled(!m_autoHeadersCheckBox->isChecked());
        SetFontSizeRowEnabled(true);
    } else {
        // The auto box keeps its tick while disabled, so inserting headers again brings the former
        // choice back.
        m_autoHeadersCheckBox->setEnabled(false);
        m_headerValueLabel->setEnabled(false);
        m_headerValueSpinBox->setEnabled(false);
        // Footers may still need the font size, so their box decides.
        SetFontSizeRowEnabled(m_insertFootersCheckBox->isChecked());
    }
}

// The mirror of SetInsertHeadersConfiguration; here the header box decides about the font size row
// when footers are off.
void OptionsDialog::SetInsertFootersConfiguration(bool insert, bool enabled)
{
    m_insertFootersCheckBox->setChecked(insert);
    m_insertFootersCheckBox->setEnabled(enabled);
    if (insert) {
        m_autoFootersCheckBox->setEnabled(true);
        m_footerValueLabel->setEnabled(!m_autoFootersCheckBox->isChecked());
        m_footerValueSpinBox->setEnabled(!m_autoFootersCheckBox->isChecked());
        SetFontSizeRowEnabled(true);
    } else {
        m_autoFootersCheckBox->setEnabled(false);
        m_footerValueLabel->setEnabled(false);
        m_footerValueSpinBox->setEnabled(false);
        SetFontSizeRowEnabled(m_insertHeadersCheckBox->isChecked());
    }
}

// The value is open exactly when auto is off. Unlike the insert methods this one does not look at
// the insert box, so a caller that turns headers off has to run SetInsertHeadersConfiguration
// afterwards.
void OptionsDialog::SetAutoCalculateHeadersConfiguration(bool autoCalculate, bool enabled)
{
    m_autoHeadersCheckBox->setChecked(autoCalculate);
    m_autoHeadersCheckBox->setEnabled(enabled);
    m_headerValueLabel->setEnabled(!autoCalculate);
    m_headerValueSpinBox->setEnabled(!autoCalculate);
}

void OptionsDialog::SetAutoCalculateFootersConfiguration(bool autoCalculate, bool enabled)
{
    m_autoFootersCheckBox->setChecked(autoCalculate);
    m_autoFootersCheckBox->setEnabled(enabled);
    m_footerValueLabel->setEnabled(!autoCalculate);
    m_footerValueSpinBox->setEnabled(!autoCalculate);
}

// The choice is set even when the row is locked, so a preset shows what it uses.
void OptionsDialog::SetAnchorGraphicsConfiguration(AnchorGraphicsType type, bool enabled)
{
    if (type == AnchorGraphicsToPage)
        m_anchorPageRadioButton->setChecked(true);
    else if (type == AnchorGraphicsToParagraph)
        m_anchorParagraphRadioButton->setChecked(true);
    m_anchorLabel->setEnabled(enabled);
    m_anchorPageRadioButton->setEnabled(enabled);
    m_anchorParagraphRadioButton->setEnabled(enabled);
}

void OptionsDialog::SetMSWordFormattingConfiguration(const MSWordFormatting& formatting)
{
    auto lineBreaksEnabled = [this](bool enabled) {
        for (QWidget* widget : std::initializer_list<QWidget*>{m_lineBreaksLabel, m_bestLayoutRadioButton,
                                                               m_fewerRadioButton, m_minimumRadioButton})
            widget->setEnabled(enabled);
    };
    switch (formatting) {
    case MSWordFormattingKeepLayout:
        // The first check fires toggled, and its slot calls this method again with the same
        // preset. The inner call finds the button checked, gets no further signal from it and
        // completes; the outer one then repeats the same settings, so the nesting ends after one
        // level.
        m_keepLayoutRadioButton->setChecked(true);
        m_keepLayoutRadioButton->setEnabled(true);
        // Cleared before the insert calls: clearing a tick runs the auto slot, which enables the
        // auto box and the value row, and the two insert calls then disable them again. In the
        // opposite order they would stay enabled.
        m_autoFootersCheckBox->setChecked(false);
        m_autoHeadersCheckBox->setChecked(false);
        SetInsertFootersConfiguration(false, false);
        SetInsertHeadersConfiguration(false, false);
        m_bestLayoutRadioButton->setChecked(true);
        lineBreaksEnabled(false);
        SetAnchorGraphicsConfiguration(AnchorGraphicsToPage, false);
        break;
    case MSWordFormattingMoreEditable:
        m_moreEditableRadioButton->setChecked(true);
        m_moreEditableRadioButton->setEnabled(true);
        // The insert calls enable the auto boxes, so the auto calls have to follow to tick and
        // lock them. The font size row stays open, since headers and footers are inserted.
        SetInsertFootersConfiguration(true, false);
        SetInsertHeadersConfiguration(true, false);
        SetAutoCalculateFootersConfiguration(true, false);
        SetAutoCalculateHeadersConfiguration(true, false);
        m_fewerRadioButton->setChecked(true);
        lineBreaksEnabled(false);
        SetAnchorGraphicsConfiguration(AnchorGraphicsToParagraph, false);
        break;
    case MSWordFormattingCustom: {
        // Custom changes no tick in these rows. The present states are read and passed back with
        // enabled true, which frees what the other presets locked; coming from More Editable,
        // headers, footers and paragraph anchors stay checked.
        const bool headers = m_insertHeadersCheckBox->isChecked();
        const bool footers = m_insertFootersCheckBox->isChecked();
        const bool toPage = m_anchorPageRadioButton->isChecked();
        m_customRadioButton->setChecked(true);
        m_customRadioButton->setEnabled(true);
        lineBreaksEnabled(true);
        SetInsertFootersConfiguration(footers, true);
        SetInsertHeadersConfiguration(headers, true);
        SetAnchorGraphicsConfiguration(toPage ? AnchorGraphicsToPage : AnchorGraphicsToParagraph, true);
        break;
    }
    }
}

// Converts the length fields to the named unit and puts it in force. A text that matches none of
// the three others counts as inches.
void OptionsDialog::SetCommonUnit(const QString& unitText)
{
    CommonUnit newUnit = UnitInch;
    if (unitText == tr("Points"))
        newUnit = UnitPoint;
    else if (unitText == tr("CMs"))
        newUnit = UnitCentimetre;
    else if (unitText == tr("MMs"))
        newUnit = UnitMillimetre;
    const CommonUnit oldUnit = GetCommonUnit();
    if (newUnit == oldUnit)
        return;
    const VUD::Options& options = m_workingVUDOptions.GetOptions();
    const struct {
        DoubleSpinBox* field;
        double stored;
        double maxInches;
    } fields[] = {
        {m_customMarginSpinBox, options.GetLeftMargin(), kMarginMaxInches},
        {m_columnWidthSpinBox, options.GetColParMinWidth(), kColumnWidthMaxInches},
        {m_headerValueSpinBox, options.GetHeaderSize(), kHeaderFooterMaxInches},
        {m_footerValueSpinBox, options.GetFooterSize(), kHeaderFooterMaxInches},
    };
    for (const auto& f : fields) {
        // Read before the range changes. Switching 36 points to inches sets a range of 0 to 1,
        // which would cut the field to 1; the value kept here converts to 0.5.
        const double shown = f.field->value();
        SetLengthRange(f.field, f.maxInches, newUnit);
        // A field that still shows the stored length takes it afresh in the
        // new unit; an edited one is converted.
        if (shown == FromPoints(f.stored, oldUnit))
            f.field->setValue(FromPoints(f.stored, newUnit));
        else
            f.field->setValue(UnitConversion(oldUnit, shown, newUnit));
    }
    // The qualifier picks the namespace function, which this method's own name hides. The unit
    // takes effect at once and is not part of the working copies, so Cancel does not bring the old
    // one back.
    KWB::SetCommonUnit(newUnit);
}

// ---------------------------------------------------------------------------
// Slots

void OptionsDialog::AutoSpacingCheckBoxStateChanged()
{
    // The dependent box keeps its tick while disabled, and SaveVUD still writes that tick.
    m_autoSpacingNumbersCheckBox->setEnabled(m_autoSpacingCheckBox->isChecked());
}

void OptionsDialog::UseCustomMarginsRadioButtonToggled(bool checked)
{
    m_customMarginSpinBox->setEnabled(checked);
}

// Ignores the toggle to off: the button checked instead applies its own preset.
void OptionsDialog::KeepLayoutRadioButtonToggled(bool checked)
{
    if (checked)
        SetMSWordFormattingConfiguration(MSWordFormattingKeepLayout);
}

void OptionsDialog::MoreEditableRadioButtonToggled(bool checked)
{
    if (checked)
        SetMSWordFormattingConfiguration(MSWordFormattingMoreEditable);
}

void OptionsDialog::CustomRadioButtonToggled(bool checked)
{
    if (checked)
        SetMSWordFormattingConfiguration(MSWordFormattingCustom);
}

// Takes the state from the manual button, not from the argument, because the argument means the
// opposite for the two senders.
void OptionsDialog::AutoManualGraphicsRadioButtonToggled(bool)
{
    const bool manual = m_manualGraphicsRadioButton->isChecked();
    m_imagesToBackgroundCheckBox->setEnabled(manual);
    m_vectorToBackgroundCheckBox->setEnabled(manual);
}

// Passes true because a tick the user could change belongs to an unlocked box. When a preset
// changes the tick, its own call sets the enabled state after this slot has run.
void OptionsDialog::InsertHeaderCheckBoxStateChanged()
{
    SetInsertHeadersConfiguration(m_insertHeadersCheckBox->isChecked(), true);
}

void OptionsDialog::AutoCalculateHeadersCheckBoxStateChanged()
{
    SetAutoCalculateHeadersConfiguration(m_autoHeadersCheckBox->isChecked(), true);
}

void OptionsDialog::AutoCalculateFootersCheckBoxStateChanged()
{
    SetAutoCalculateFootersConfiguration(m_autoFootersCheckBox->isChecked(), true);
}

void OptionsDialog::InsertFootersCheckBoxStateChanged()
{
    SetInsertFootersConfiguration(m_insertFootersCheckBox->isChecked(), true);
}

void OptionsDialog::UseTablesCheckBoxStateChanged()
{
    m_exactRowHeightCheckBox->setEnabled(m_useTablesCheckBox->isChecked());
}

void OptionsDialog::OnCommonUnitChange(const QString& newCommonUnit)
{
    SetCommonUnit(newCommonUnit);
}

void OptionsDialog::RestoreStandardButtonClicked()
{
    // Failures of the standard load are not shown.
    ErrorHandler standardHandler;
    // Fills the working copies alone, so the standard values count after OK or Save as Default and
    // a cancel drops them.
    m_workingVUDOptions.LoadStandard(standardHandler);
    m_workingConversionOptions.LoadStandard();
    LoadKWB();
    LoadVUD();
}

// Stores the controls as defaults and also hands them over at once; the dialog stays open.
void OptionsDialog::SetAsDefaultButtonClicked()
{
    SaveKWB();
    SaveVUD();
    m_workingVUDOptions.SaveDefault(m_errorHandler);
    // The two saves report differently: the engine options through the handler, the conversion
    // options as a returned record, which ReportFailure skips when it is empty. Neither failure
    // stops the hand-over.
    ErrorMessageDialog::ReportFailure(m_workingConversionOptions.SaveDefault(), this);
    HandOver();
    emit ConversionOptionsChanged();
}

// Replaces the engine options alone; the output formats, the unit and the box for opening the file
// keep their state.
void OptionsDialog::LoadButtonClicked()
{
    const QString path = FileDialog::GetOpenFileDialog(this, kSettingsFilter, nullptr, QString());
    if (path.isEmpty())
        return;
    // A file that cannot be taken leaves the working copy as it was (the
    // error box says why), and the controls keep what the user set in them.
    if (m_workingVUDOptions.Load(path, m_errorHandler))
        LoadVUD();
}

// Asks for a path until the file is saved, the panel is cancelled or an error other than denied
// access ends it. The dialog stays open, and the transferred values wait in the working copy for
// OK.
void OptionsDialog::SaveButtonClicked()
{
    // The first panel starts in the last folder used; a panel opened again
    // proposes the path chosen before.
    QString previous;
    // The controls are transferred once, at the first usable path. The panels block the dialog
    // meanwhile, so a repeat would find the same values and show a transfer error again.
    bool transferred = false;
    for (;;) {
        const QString path = FileDialog::GetSaveAsDialog(this, previous, kSettingsFilter, nullptr, QString(), false);
        if (path.isEmpty())
            return;
        previous = path;
        if (!QFileInfo(path).isDir()) {
            if (!transferred) {
                SaveVUD();
                transferred = true;
            }
            // The file at the path is replaced only by a complete new one; a
            // folder that takes no new file asks for another path.
            ErrorHandler saveHandler;
            // This handler is not connected to ErrorThrown, so a failure shows nothing by itself
            // and the code below can choose between asking again and reporting.
            if (m_workingVUDOptions.Save(path, saveHandler))
                return;
            // The last entry of the record decides: an access error leads to another path, other
            // codes are shown and end the saving.
            if (saveHandler.m_lastError.GetErrorCode(saveHandler.m_lastError.GetCount() - 1) !=
                ERR_FILE_ACCESS_DENIED) {
                ReportTransferError(saveHandler.m_lastError);
                return;
            }
        }
        ErrorMessageDialog::ShowError(Util::WithWriteRefusal(tr("Cannot access file: ") + path, path), nullptr);
    }
}

// Order matters: controls to working copies, copies to the options, then the signal, so a listener
// already finds the new options, and accept() last.
void OptionsDialog::OkButtonClicked()
{
    SaveKWB();
    SaveVUD();
    HandOver();
    emit ConversionOptionsChanged();
    accept();
}

// The options need no undoing, since edits not handed over live in the controls and the working
// copies.
void OptionsDialog::CancelButtonClicked()
{
    reject();
}

void OptionsDialog::OnAdvancedOptionsDialog()
{
    // The advanced dialog works on the same copy, so the controls are written first. Otherwise it
    // would start from old values, and LoadVUD would then overwrite what the user had changed
    // here.
    SaveVUD();
    // The unique_ptr destroys the dialog when this method ends; with the parent alone it would
    // stay until this dialog goes.
    std::unique_ptr<AdvancedOptionsDialog> advanced(new AdvancedOptionsDialog(m_workingVUDOptions, this));
    if (advanced->exec() == QDialog::Accepted)
        LoadVUD();
}

void OptionsDialog::ErrorThrown(const KWB::Error& error)
{
    ErrorMessageDialog::ReportFailure(error, nullptr);
}

} // namespace KWB
} // namespace Corvanta
