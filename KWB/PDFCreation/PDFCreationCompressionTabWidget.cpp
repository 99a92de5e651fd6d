/*
 * Lets the user edit how images and text are compressed in a PDF. The tab holds three group boxes
 * built from one class, for colour, greyscale and monochrome images, and a check box for text.
 * LoadSettings copies the values from the shared PCROptions into the controls and SaveSettings
 * copies them back; edits in between stay in the controls. The position of an entry in a list is
 * the engine's enumeration value, so list order and enumeration have to agree.
 */
#include "KWB/PDFCreation/PDFCreationCompressionTabWidget.h"

#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/SpinBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

using Comp = PCR::Options::Compression;

// The box is returned without a parent; it gets one, and with it an owner, when the layout holding
// it is set on the group box.
ComboBox* EntriesComboBox(const QStringList& entries, const QString& name)
{
    auto* box = new ComboBox();
    box->setObjectName(name);
    box->addItems(entries);
    box->setMinimumWidth(GetUIScaledSize(80));
    return box;
}

Label* FixedLabel(const QString& text)
{
    auto* label = new Label(text);
    // Keeps the label at its preferred size, so spare room goes to the controls.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// Selects the entry of a stored value; a value outside the list keeps the
// selection.
void SelectIndex(ComboBox* box, int value)
{
    // With the four downsample entries, 0 to 3 select one, while -1 and 4 change nothing.
    if (value >= 0 && value < box->count())
        box->setCurrentIndex(value);
}

// Indexed by the Group value, so the order has to follow that enumeration. The name becomes a
// prefix of object names: "color" leads to "colorGroupBox" and "colorDownsampleComboBox".
const char* const kGroupNames[] = {"color", "greyscale", "monochrome"};

} // namespace

CreationCompressionTabImagesGroupBox::CreationCompressionTabImagesGroupBox(const QString& title, Group group,
                                                                           PCROptions& options,
                                                                           PDFCreationOptions& creationOptions,
                                                                           QWidget* parent)
    : GroupBox(title, parent), m_options(options), m_creationOptions(creationOptions), m_group(group)
{
    const QString prefix = QString::fromLatin1(kGroupNames[group]);
    setObjectName(prefix + QStringLiteral("GroupBox"));
    // The order is part of the stored meaning: "Average" at index 1 is saved as
    // ImageDownsample(1). Moving an entry would change what is saved without any error.
    m_downsampleComboBox = EntriesComboBox({tr("Off"), tr("Average"), tr("Subsample"), tr("Bicubic")},
                                           prefix + QStringLiteral("DownsampleComboBox"));
    // The two kinds of image use different enumerations, so the same index differs in meaning: 2
    // is "Run Length" for monochrome images and "JPEG" for the others.
    const QStringList compressions = group == Monochrome
                                         ? QStringList{tr("Off"), tr("CCITT"), tr("Run Length"), tr("ZIP"), tr("LZW")}
                                         : QStringList{tr("Off"), tr("Automatic"), tr("JPEG"), tr("ZIP"), tr("LZW")};
    m_compressionComboBox = EntriesComboBox(compressions, prefix + QStringLiteral("CompressionComboBox"));
    m_resolutionSpinBox = new SpinBox();
    m_resolutionSpinBox->setObjectName(prefix + QStringLiteral("ResolutionSpinBox"));
    // A value outside the range is brought to its nearest end: a stored 3000 is shown as 2400, and
    // SaveSettings writes what is shown.
    m_resolutionSpinBox->setRange(10, 2400);
    // Stands only until LoadSettings puts the stored resolution in its place.
    m_resolutionSpinBox->setValue(150);
    m_resolutionSpinBox->setMinimumWidth(GetUIScaledSize(80));

    auto* grid = new QGridLayout();
    grid->setSpacing(GetUIScaledSize(10));
    grid->addWidget(FixedLabel(tr("Downsample:")), 0, 0);
    grid->addWidget(m_downsampleComboBox, 0, 1);
    grid->addWidget(FixedLabel(tr("Resolution:")), 0, 2);
    // Number and unit share one grid cell, so the quality box in the row below lines up with the
    // pair.
    auto* resolutionRow = new QHBoxLayout();
    resolutionRow->setSpacing(GetUIScaledSize(10));
    resolutionRow->addWidget(m_resolutionSpinBox);
    resolutionRow->addWidget(FixedLabel(tr("SPI")));
    grid->addLayout(resolutionRow, 0, 3);
    grid->addWidget(FixedLabel(tr("Compression:")), 1, 0);
    grid->addWidget(m_compressionComboBox, 1, 1);
    // Monochrome images have no quality setting and get no box. That is why
    // CompresionComboBoxChanged tests the pointer and the monochrome branches of loading and
    // saving return before they reach it.
    if (group != Monochrome) {
        m_qualityComboBox = EntriesComboBox({tr("Minimum"), tr("Low"), tr("Medium"), tr("High"), tr("Maximum")},
                                            prefix + QStringLiteral("QualityComboBox"));
        grid->addWidget(FixedLabel(tr("Quality:")), 1, 2);
        grid->addWidget(m_qualityComboBox, 1, 3);
    }
    setLayout(grid);
    // Connected after the entries were added, so filling the list does not call the handler. The
    // int overload is named explicitly because the signal may also exist with a text argument.
    connect(m_compressionComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { CompresionComboBoxChanged(m_compressionComboBox->currentText()); });
}

CreationCompressionTabImagesGroupBox::~CreationCompressionTabImagesGroupBox() = default;

void CreationCompressionTabImagesGroupBox::CompresionComboBoxChanged(const QString&)
{
    // Quality counts for JPEG alone, so "Automatic" disables the box too. The test uses the index
    // and not the text passed in, and so works in every translation.
    if (m_qualityComboBox)
        m_qualityComboBox->setEnabled(m_compressionComboBox->currentIndex() == Comp::CG_COMPRESSION_JPEG);
}

void CreationCompressionTabImagesGroupBox::LoadSettings()
{
    const PCROptions::Compression& compression = m_options.GetCompression();
    if (m_group == Monochrome) {
        const PCROptions::Compression::MonochromeImages& images = compression.GetMonochromeImages();
        SelectIndex(m_downsampleComboBox, images.GetDownsample());
        SelectIndex(m_compressionComboBox, images.GetCompression());
        m_resolutionSpinBox->setValue(images.GetResolution());
        return;
    }
    // The two groups are sibling types with no conversion between them; casting one to the base
    // they share gives the conditional expression a common type.
    const PCROptions::Compression::CGImages& images =
        m_group == Color ? static_cast<const PCROptions::Compression::CGImages&>(compression.GetColorImages())
                         : compression.GetGreyscaleImages();
    SelectIndex(m_downsampleComboBox, images.GetDownsample());
    SelectIndex(m_compressionComboBox, images.GetCompression());
    m_resolutionSpinBox->setValue(images.GetResolution());
    SelectIndex(m_qualityComboBox, images.GetQuality());
    // Called directly because Qt sends no change signal when the index stays the same: with a
    // stored 0 and the list already at 0, the quality box would otherwise remain enabled.
    CompresionComboBoxChanged(m_compressionComboBox->currentText());
}

void CreationCompressionTabImagesGroupBox::SaveSettings()
{
    PCROptions::Compression& compression = m_options.GetCompression();
    // Reverses the selection made in LoadSettings: the index is turned back into the enumeration
    // value.
    const auto downsample = Comp::ImageDownsample(m_downsampleComboBox->currentIndex());
    if (m_group == Monochrome) {
        PCROptions::Compression::MonochromeImages& images = compression.GetMonochromeImages();
        images.SetDownsample(downsample);
        images.SetCompression(Comp::MonochromeImages::Compression(m_compressionComboBox->currentIndex()));
        images.SetResolution(m_resolutionSpinBox->value());
        return;
    }
    PCROptions::Compression::CGImages& images =
        m_group == Color ? static_cast<PCROptions::Compression::CGImages&>(compression.GetColorImages())
                         : compression.GetGreyscaleImages();
    // Each setter is guarded by itself, so a value the engine refuses shows its own error box and
    // the ones after it are still stored.
    images.SetDownsample(downsample);
    images.SetCompression(Comp::CGImageCompression(m_compressionComboBox->currentIndex()));
    images.SetResolution(m_resolutionSpinBox->value());
    // Stored even while the box is disabled, so the chosen quality is still there when the user
    // returns to JPEG.
    images.SetQuality(Comp::ImageJPEGQuality(m_qualityComboBox->currentIndex()));
}

PDFCreationCompressionTabWidget::PDFCreationCompressionTabWidget(PCROptions& options,
                                                                 PDFCreationOptions& creationOptions,
                                                                 QWidget* parent)
    : PDFCreationOptionsDialogTabWidget(options, creationOptions, parent),
      m_colorGroupBox(new CreationCompressionTabImagesGroupBox(
          tr("Color Images"), CreationCompressionTabImagesGroupBox::Color, options, creationOptions)),
      m_greyscaleGroupBox(new CreationCompressionTabImagesGroupBox(
          tr("Grayscale Images"), CreationCompressionTabImagesGroupBox::Greyscale, options, creationOptions)),
      m_monochromeGroupBox(new CreationCompressionTabImagesGroupBox(
          tr("Monochrome Images"), CreationCompressionTabImagesGroupBox::Monochrome, options, creationOptions)),
      m_compressTextCheckBox(NamedCreationControl(new CheckBox(tr("Compress Text")), "compressTextCheckBox"))
{
    auto* column = new QVBoxLayout();
    column->setSpacing(GetUIScaledSize(10));
    for (GroupBox* box : {m_colorGroupBox, m_greyscaleGroupBox, m_monochromeGroupBox}) {
        // Makes the layout measure the whole widget and not the smaller area a style may report,
        // so the spacing between the boxes comes out even.
        box->setAttribute(Qt::WA_LayoutUsesWidgetRect);
        column->addWidget(box);
    }
    column->addWidget(m_compressTextCheckBox);
    // Takes up spare height, so the controls stay together at the top.
    column->addStretch();
    // The column's widgets become children of the tab here, which then deletes them with itself.
    setLayout(column);
}

PDFCreationCompressionTabWidget::~PDFCreationCompressionTabWidget() = default;

void PDFCreationCompressionTabWidget::LoadSettings()
{
    m_compressTextCheckBox->setChecked(m_options.GetCompression().GetCompressText());
    m_colorGroupBox->LoadSettings();
    m_greyscaleGroupBox->LoadSettings();
    m_monochromeGroupBox->LoadSettings();
}

void PDFCreationCompressionTabWidget::SaveSettings()
{
    // Changes the record in memory only; writing it to a file takes a separate PCROptions::Save or
    // SaveDefault.
    m_options.GetCompression().SetCompressText(m_compressTextCheckBox->isChecked());
    m_colorGroupBox->SaveSettings();
    m_greyscaleGroupBox->SaveSettings();
    m_monochromeGroupBox->SaveSettings();
}

} // namespace KWB
} // namespace Corvanta
