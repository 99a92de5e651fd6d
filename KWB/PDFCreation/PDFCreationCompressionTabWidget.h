#pragma once
// The Compression tab of the PDF-creation options dialog: downsampling,
// compression and resolution of colour, greyscale and monochrome images (and
// the JPEG quality of the first two), and whether text is compressed. Each
// image kind is one CreationCompressionTabImagesGroupBox. The index of a
// combo box entry is the value of its setting. GUI thread only.

#include "KWB/PDFCreation/PDFCreationOptionsDialogTabWidget.h"
#include "KWB/Widgets/GroupBox.h"

namespace Corvanta {
namespace KWB {

class ComboBox;

class CreationCompressionTabImagesGroupBox : public GroupBox {
    Q_OBJECT
public:
    enum Group { Color = 0, Greyscale = 1, Monochrome = 2 };

    CreationCompressionTabImagesGroupBox(const QString& title, Group group, PCROptions& options,
                                         PDFCreationOptions& creationOptions, QWidget* parent = nullptr);
    ~CreationCompressionTabImagesGroupBox() override;

    void LoadSettings();
    void SaveSettings();

public slots:
    // The quality is enabled exactly while a colour or greyscale group
    // compresses with JPEG.
    void CompresionComboBoxChanged(const QString& text);

private:
    PCROptions& m_options;
    PDFCreationOptions& m_creationOptions;
    Group m_group;
    ComboBox* m_downsampleComboBox;
    ComboBox* m_compressionComboBox;
    SpinBox* m_resolutionSpinBox;
    ComboBox* m_qualityComboBox = nullptr;
};

class PDFCreationCompressionTabWidget : public PDFCreationOptionsDialogTabWidget {
    Q_OBJECT
public:
    PDFCreationCompressionTabWidget(PCROptions& options, PDFCreationOptions& creationOptions,
                                    QWidget* parent = nullptr);
    ~PDFCreationCompressionTabWidget() override;

public slots:
    void LoadSettings() override;
    void SaveSettings() override;

private:
    CreationCompressionTabImagesGroupBox* m_colorGroupBox;
    CreationCompressionTabImagesGroupBox* m_greyscaleGroupBox;
    CreationCompressionTabImagesGroupBox* m_monochromeGroupBox;
    CheckBox* m_compressTextCheckBox;
};

} // namespace KWB
} // namespace Corvanta
