/*
 * Runs the image conversion dialog on a working copy of the caller's settings. Exec copies the
 * settings into m_work and Load puts them into the controls; Convert reads the controls back
 * through Save and only then overwrites the caller's object, while Cancel leaves it untouched. In
 * between, the toggled handlers keep the options consistent by enabling only what fits the chosen
 * format and size mode. Formats and scales are addressed by index, so button arrays, group ids and
 * stored numbers have to keep the same order.
 */
#include "KWB/Conversion/Convert2ImagesDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/GroupBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/Slider.h"
#include "KWB/Widgets/SpinBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// The preset percentages, index for index the first five scale buttons; index 5 is the "Other"
// button and has no entry here.
const int kScales[5] = {25, 50, 100, 200, 400};

SpinBox* NewSpinBox(int minimum, int maximum, int minimumWidth, QWidget* parent) {
    auto* box = new SpinBox(parent);
    box->setRange(minimum, maximum);
    box->setMinimumWidth(GetUIScaledSize(minimumWidth));
    return box;
}

} // namespace

// The settings are held by reference and written on Convert, so the caller's object has to outlive
// the dialog. No radio button is checked here; that is left to Load, which Exec calls before
// showing the dialog.
Convert2ImagesDialog::Convert2ImagesDialog(Convert2ImagesDialogSettings& settings, QWidget* parent)
    : Dialog("File-Convert2Images.htm", parent), m_settings(settings), m_work() {
    setWindowTitle(QStringLiteral("Convert to Images"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    const int spacing = GetUIScaledSize(10);

    // Format group: the buttons on the left, the options on the right.
    auto* formatBox = new GroupBox(QStringLiteral("Image Format"), this);
    auto* formatRow = new QHBoxLayout(formatBox);
    formatRow->setSpacing(spacing);
    auto* formatColumn = new QVBoxLayout;
    formatColumn->setSpacing(spacing);
    // This order defines the format numbers: 0 BMP, 1 JPG, 2 PNG, 3 GIF, 4 TIFF. Load, Save,
    // IsFormat and the format handler all depend on it.
    const char* formatTexts[5] = {"&BMP - Windows Bitmap", "&JPG - Joint Photographic Experts Group",
                                  "&PNG - Portable Network Graphics", "&GIF - Graphics Interchange Format",
                                  "&TIFF - Tagged Image File Format"};
    auto* formatGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_formats[i] = new RadioButton(QString::fromLatin1(formatTexts[i]), formatBox);
        formatGroup->addButton(m_formats[i], i);
        formatColumn->addWidget(m_formats[i]);
        RadioButton* button = m_formats[i];
        // The handler uses option widgets that are created further down, so no format may be
        // checked before they exist. The lambda captures the button by value because the loop
        // variable is gone when the signal arrives.
        connect(button, &QAbstractButton::toggled, this, [this, button] { OnImageFormatChanged(button); });
    }
    formatRow->addLayout(formatColumn);
    auto* options = new QVBoxLayout;
    options->setSpacing(spacing);
    auto* qualityRow = new QHBoxLayout;
    qualityRow->setSpacing(spacing);
    m_qualityLabel = new Label(QStringLiteral("JPEG Image Quality:"), formatBox);
    m_quality = new Slider(formatBox);
    m_quality->setOrientation(Qt::Horizontal);
    // The slider limits values set later, so a stored quality of 0 would load as 1.
    m_quality->setRange(1, 100);
    m_quality->setValue(100);
    m_quality->setMinimumWidth(GetUIScaledSize(100));
    m_quality->setFixedHeight(GetUIScaledSize(21));
    // Has to match the slider's starting value of 100. Loading 100 again emits no valueChanged,
    // and the label would keep whatever text it has here.
    m_qualityValue = new Label(QStringLiteral("100%"), formatBox);
    m_qualityValue->setFixedWidth(GetUIScaledSize(40));
    qualityRow->addWidget(m_qualityLabel);
    qualityRow->addWidget(m_quality);
    qualityRow->addWidget(m_qualityValue);
    options->addLayout(qualityRow);
    m_gallery = new CheckBox(QStringLiteral("Create &HTML Gallery"), formatBox);
    m_multipage = new CheckBox(QStringLiteral("&Multipage Image"), formatBox);
    options->addWidget(m_gallery);
    options->addWidget(m_multipage);
    auto* speedRow = new QHBoxLayout;
    speedRow->setSpacing(spacing);
    speedRow->addSpacing(GetUIScaledSize(20));
    m_speedLabel = new Label(QStringLiteral("GIF Animation Speed:"), formatBox);
    m_speed = NewSpinBox(0, 10, 50, formatBox);
    m_speedUnit = new Label(QStringLiteral("s/page"), formatBox);
    speedRow->addWidget(m_speedLabel);
    speedRow->addWidget(m_speed);
    speedRow->addWidget(m_speedUnit);
    speedRow->addStretch();
    options->addLayout(speedRow);
    // Can only be called once all three widgets of the row exist. The row stays off until a
    // multipage GIF is chosen.
    SetSpeedRowEnabled(false);
    m_blackAndWhite = new CheckBox(QStringLiteral("Black and &White"), formatBox);
    options->addWidget(m_blackAndWhite);
    formatRow->addLayout(options);
    m_mainLayout->addWidget(formatBox);

    // Size.
    auto* size = new QGridLayout;
    size->setSpacing(spacing);
    size->addWidget(new Label(QStringLiteral("Image Size Is Defined by:"), this), 0, 0);
    m_byDimension = new RadioButton(QStringLiteral("&Dimension:"), this);
    m_byScale = new RadioButton(QStringLiteral("Sca&le:"), this);
    auto* byGroup = new QButtonGroup(this);
    byGroup->addButton(m_byDimension, 0);
    byGroup->addButton(m_byScale, 1);
    size->addWidget(m_byDimension, 0, 1);
    size->addWidget(m_byScale, 1, 1);
    // toggled fires for the button that loses the check as well as for the one that gains it; the
    // handlers ignore the former.
    for (RadioButton* button : {m_byDimension, m_byScale})
        connect(button, &QAbstractButton::toggled, this, [this, button] { OnImageSizeIsDefinedByChanged(button); });

    auto* dimensionBox = new GroupBox(QString(), this);
    auto* dimensionGrid = new QGridLayout(dimensionBox);
    dimensionGrid->setSpacing(spacing);
    m_widthButton = new RadioButton(QStringLiteral("W&idth:"), dimensionBox);
    m_heightButton = new RadioButton(QStringLiteral("H&eight:"), dimensionBox);
    // Width and height form their own group, separate from the choice between dimension and scale,
    // so each pair keeps its own checked button.
    auto* dimensionGroup = new QButtonGroup(this);
    dimensionGroup->setExclusive(true);
    dimensionGroup->addButton(m_widthButton, 0);
    dimensionGroup->addButton(m_heightButton, 1);
    m_width = NewSpinBox(1, 5000, 60, dimensionBox);
    m_height = NewSpinBox(1, 5000, 60, dimensionBox);
    m_width->setValue(1000);
    m_height->setValue(1000);
    m_widthUnit = new Label(QStringLiteral("samples"), dimensionBox);
    m_heightUnit = new Label(QStringLiteral("samples"), dimensionBox);
    dimensionGrid->addWidget(m_widthButton, 0, 0);
    dimensionGrid->addWidget(m_width, 0, 1);
    dimensionGrid->addWidget(m_widthUnit, 0, 2);
    dimensionGrid->addWidget(m_heightButton, 1, 0);
    dimensionGrid->addWidget(m_height, 1, 1);
    dimensionGrid->addWidget(m_heightUnit, 1, 2);
    for (RadioButton* button : {m_widthButton, m_heightButton})
        connect(button, &QAbstractButton::toggled, this, [this, button] { OnDimensionChanged(button); });
    size->addWidget(dimensionBox, 0, 2);

    auto* scaleBox = new GroupBox(QString(), this);
    auto* scaleGrid = new QGridLayout(scaleBox);
    scaleGrid->setSpacing(spacing);
    auto* scaleGroup = new QButtonGroup(this);
    // Row and column of each preset, filled column by column: 25% above 50%, 100% above 200%, then
    // 400%. The "Other" row goes into the free cell below 400%, at row 1, column 2.
    const int places[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
    for (int i = 0; i < 5; ++i) {
        m_scales[i] = new RadioButton(QStringLiteral("%1%").arg(kScales[i]), scaleBox);
        scaleGrid->addWidget(m_scales[i], places[i][0], places[i][1]);
    }
    m_scales[5] = new RadioButton(QStringLiteral("&Other:"), scaleBox);
    m_otherScale = NewSpinBox(1, 1000, 50, scaleBox);
    m_percent = new Label(QStringLiteral("%"), scaleBox);
    auto* otherRow = new QHBoxLayout;
    otherRow->setSpacing(spacing);
    otherRow->addWidget(m_scales[5]);
    otherRow->addWidget(m_otherScale);
    otherRow->addWidget(m_percent);
    scaleGrid->addLayout(otherRow, 1, 2);
    // Covers the five presets and "Other" in one group, so that checking one of the six clears the
    // rest.
    for (int i = 0; i < 6; ++i) {
        scaleGroup->addButton(m_scales[i], i);
        RadioButton* button = m_scales[i];
        connect(button, &QAbstractButton::toggled, this, [this, button] { OnScaleChanged(button); });
    }
    size->addWidget(scaleBox, 1, 2);
    m_mainLayout->addLayout(size);

    // Connected after the starting values were set, so building the dialog does not run these
    // three handlers.
    connect(m_quality, &QSlider::valueChanged, this, &Convert2ImagesDialog::OnJPEGImageQualitySliderValueChanged);
    connect(m_gallery, &QAbstractButton::toggled, this, &Convert2ImagesDialog::OnCreateHTMLGalleryCheckBoxToggled);
    connect(m_multipage, &QAbstractButton::toggled, this, &Convert2ImagesDialog::OnMultipageImageCheckBoxToggled);

    m_convert = new FooterButton(QStringLiteral("Con&vert"), this);
    m_cancel = new FooterButton(QStringLiteral("&Cancel"), this);
    m_reset = new FooterButton(QStringLiteral("&Reset"), this);
    m_convert->setDefault(true);
    // Goes through a handler of its own and not straight to accept, because the settings have to
    // be saved before the dialog closes.
    connect(m_convert, &QPushButton::clicked, this, &Convert2ImagesDialog::OnConvertButtonClicked);
    connect(m_cancel, &QPushButton::clicked, this, &Convert2ImagesDialog::OnCancelButtonClicked);
    connect(m_reset, &QPushButton::clicked, this, &Convert2ImagesDialog::OnResetButtonClicked);
    // The null first argument stands where the CAD dialog passes its "save as default" box; this
    // dialog has none.
    FinishLayout(nullptr, m_convert, m_cancel, m_reset);
    m_convert->setFocus(Qt::OtherFocusReason);
}

Convert2ImagesDialog::~Convert2ImagesDialog() = default;

// The entry point for callers. Plain exec() would skip the copy and Load, and show the dialog
// without the caller's settings. Copying on each call also drops edits left over from a cancelled
// run.
bool Convert2ImagesDialog::Exec() {
    m_work = m_settings;
    Load();
    return exec() == QDialog::Accepted;
}

// Fills the controls from m_work, both on opening and on reset. The setters fire the toggled
// handlers, which adjust the enabled states along the way.
void Convert2ImagesDialog::Load() {
    // The format goes first because the gallery and multipage handlers ask which format is
    // checked. For a stored GIF with multipage on, checking GIF enables both boxes; checking
    // multipage then disables the gallery and enables the speed row. A number outside 0 to 4
    // leaves the checked format as it was.
    if (m_work.imageFormat >= 0 && m_work.imageFormat <= 4)
        m_formats[m_work.imageFormat]->setChecked(true);
    m_quality->setValue(m_work.jpegQuality);
    m_gallery->setChecked(m_work.createHtmlGallery);
    m_multipage->setChecked(m_work.multipageImage);
    m_speed->setValue(m_work.gifAnimationSpeed);
    m_blackAndWhite->setChecked(m_work.blackAndWhite);
    // Values other than 0 and 1 leave the current choice alone, here and for the dimension below.
    if (m_work.sizeDefinedBy == 1)
        m_byScale->setChecked(true);
    else if (m_work.sizeDefinedBy == 0)
        m_byDimension->setChecked(true);
    if (m_work.dimension == 1)
        m_heightButton->setChecked(true);
    else if (m_work.dimension == 0)
        m_widthButton->setChecked(true);
    m_width->setValue(m_work.width);
    m_height->setValue(m_work.height);
    // Starts at "Other" and moves to a preset only on an exact match: 200 selects index 3, while
    // 150 stays at 5.
    int scale = 5;
    for (int i = 0; i < 5; ++i) {
        if (kScales[i] == m_work.scalePercent)
            scale = i;
    }
    m_scales[scale]->setChecked(true);
    // Filled for presets too, so the field starts from the current percentage if the user switches
    // to "Other".
    m_otherScale->setValue(m_work.scalePercent);
}

// Reads the controls back into m_work only; the caller's settings are written by the Convert
// handler.
void Convert2ImagesDialog::Save() {
    // TIFF is the fallback, so the loop needs to test only the first four buttons.
    m_work.imageFormat = 4;
    for (int i = 0; i < 4; ++i) {
        if (m_formats[i]->isChecked()) {
            m_work.imageFormat = i;
            break;
        }
    }
    m_work.jpegQuality = m_quality->value();
    m_work.createHtmlGallery = m_gallery->isChecked();
    m_work.multipageImage = m_multipage->isChecked();
    m_work.gifAnimationSpeed = m_speed->value();
    m_work.blackAndWhite = m_blackAndWhite->isChecked();
    m_work.sizeDefinedBy = m_byDimension->isChecked() ? 0 : 1;
    m_work.dimension = m_widthButton->isChecked() ? 0 : 1;
    m_work.width = m_width->value();
    m_work.height = m_height->value();
    // Takes the free value first, then lets a checked preset replace it. With 50% checked and 150
    // in the field the result is 50; with "Other" checked no preset matches and 150 stays.
    m_work.scalePercent = m_otherScale->value();
    for (int i = 0; i < 5; ++i) {
        if (m_scales[i]->isChecked()) {
            m_work.scalePercent = kScales[i];
            break;
        }
    }
}

// Expects an index from 0 to 4; there is no range check.
bool Convert2ImagesDialog::IsFormat(int format) const {
    return m_formats[format]->isChecked();
}

void Convert2ImagesDialog::SetQualityRowEnabled(bool enabled) {
    m_qualityLabel->setEnabled(enabled);
    m_quality->setEnabled(enabled);
    m_qualityValue->setEnabled(enabled);
}

void Convert2ImagesDialog::SetSpeedRowEnabled(bool enabled) {
    m_speedLabel->setEnabled(enabled);
    m_speed->setEnabled(enabled);
    m_speedUnit->setEnabled(enabled);
}

// Applies the rules of the newly checked format to the quality row, the gallery, the multipage box
// and the speed row. The signal for the button being unchecked is dropped by the isChecked test,
// so the rules run once per change.
void Convert2ImagesDialog::OnImageFormatChanged(QWidget* button) {
    auto* radio = qobject_cast<RadioButton*>(button);
    if (!radio || !radio->isChecked())
        return;
    // Disabling alone would not be enough, because Save reads the check mark whether or not the
    // box is enabled.
    auto off = [](CheckBox* box) {
        box->setChecked(false);
        box->setEnabled(false);
    };
    if (radio == m_formats[0]) { // BMP
        SetQualityRowEnabled(false);
        off(m_gallery);
        off(m_multipage);
        SetSpeedRowEnabled(false);
    } else if (radio == m_formats[1] || radio == m_formats[2]) { // JPG, PNG
        // Quality applies to JPG alone. JPG and PNG both allow a gallery but no multipage image.
        SetQualityRowEnabled(radio == m_formats[1]);
        off(m_multipage);
        m_gallery->setEnabled(true);
        SetSpeedRowEnabled(false);
    } else if (radio == m_formats[3]) { // GIF
        SetQualityRowEnabled(false);
        // For GIF the gallery and multipage exclude each other, so each box is available only
        // while the other is unchecked. Coming from PNG with the gallery checked, the gallery
        // stays on, multipage is disabled and the speed row remains off.
        m_gallery->setEnabled(!m_multipage->isChecked());
        m_multipage->setEnabled(!m_gallery->isChecked());
        SetSpeedRowEnabled(m_multipage->isChecked());
    } else { // TIFF
        SetQualityRowEnabled(false);
        off(m_gallery);
        // Set after the gallery was switched off, and without a condition, since TIFF has no
        // gallery that could exclude multipage.
        m_multipage->setEnabled(true);
        SetSpeedRowEnabled(false);
    }
}

void Convert2ImagesDialog::OnJPEGImageQualitySliderValueChanged(int value) {
    m_qualityValue->setText(QString::number(value) + "%");
}

void Convert2ImagesDialog::OnCreateHTMLGalleryCheckBoxToggled(bool checked) {
    // Only GIF and TIFF offer multipage, so unchecking the gallery under JPG or PNG must not
    // enable the box.
    m_multipage->setEnabled(!checked && (IsFormat(3) || IsFormat(4)));
}

void Convert2ImagesDialog::OnMultipageImageCheckBoxToggled(bool checked) {
    // The counterpart for the gallery, which JPG, PNG and GIF offer. Unchecking multipage under
    // TIFF therefore leaves the gallery disabled.
    m_gallery->setEnabled(!checked && (IsFormat(1) || IsFormat(2) || IsFormat(3)));
    // The speed is needed only for a multipage GIF; a multipage TIFF leaves the row disabled.
    SetSpeedRowEnabled(checked && IsFormat(3));
}

// Switches between the two ways of giving the size by enabling the controls of one side and
// disabling those of the other. Values and check marks on the disabled side are kept, so switching
// back restores them.
void Convert2ImagesDialog::OnImageSizeIsDefinedByChanged(QWidget* button) {
    auto* radio = qobject_cast<RadioButton*>(button);
    if (!radio || !radio->isChecked())
        return;
    const bool byDimension = radio == m_byDimension;
    m_widthButton->setEnabled(byDimension);
    m_heightButton->setEnabled(byDimension);
    // An edit field needs both its mode and its own radio button: in dimension mode with width
    // checked, the width field is enabled and the height field is not.
    const bool width = m_widthButton->isChecked();
    m_width->setEnabled(byDimension && width);
    m_widthUnit->setEnabled(byDimension && width);
    m_height->setEnabled(byDimension && !width);
    m_heightUnit->setEnabled(byDimension && !width);
    for (RadioButton* scale : m_scales)
        scale->setEnabled(!byDimension);
    if (byDimension) {
        m_otherScale->setEnabled(false);
        m_percent->setEnabled(false);
    } else if (m_scales[5]->isChecked()) {
        m_otherScale->setEnabled(true);
        m_percent->setEnabled(true);
    }
}

// Width and height are alternatives, so enabling one field with its unit disables the other pair.
void Convert2ImagesDialog::OnDimensionChanged(QWidget* button) {
    auto* radio = qobject_cast<RadioButton*>(button);
    if (!radio || !radio->isChecked())
        return;
    const bool width = radio == m_widthButton;
    m_width->setEnabled(width);
    m_widthUnit->setEnabled(width);
    m_height->setEnabled(!width);
    m_heightUnit->setEnabled(!width);
}

void Convert2ImagesDialog::OnScaleChanged(QWidget* button) {
    auto* radio = qobject_cast<RadioButton*>(button);
    if (!radio || !radio->isChecked())
        return;
    // The free percentage can be edited only under "Other"; a preset takes its number from
    // kScales.
    const bool other = radio == m_scales[5];
    m_otherScale->setEnabled(other);
    m_percent->setEnabled(other);
}

// The caller's object is written before accept, so the new settings are in place when Exec returns
// true.
void Convert2ImagesDialog::OnConvertButtonClicked() {
    Save();
    m_settings = m_work;
    accept();
}

void Convert2ImagesDialog::OnCancelButtonClicked() {
    reject();
}

// Loads the default settings into the controls without closing the dialog. The caller's object
// still holds the old values, so Cancel after a reset changes nothing and Convert makes the reset
// take effect.
void Convert2ImagesDialog::OnResetButtonClicked() {
    m_work = Convert2ImagesDialogSettings();
    Load();
}

} // namespace KWB
} // namespace Corvanta
