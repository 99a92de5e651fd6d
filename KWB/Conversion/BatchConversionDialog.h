#pragma once
// "Batch Conversion": the user collects PDF and text files, chooses the
// output folder and the output type, and confirms by typing the six
// characters the dialog shows (any letter case). A new code is drawn for
// every dialog from the system-seeded generator. GUI thread only.

#include "KWB/Dialogs/Dialog.h"

#include <QFrame>
#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWB {

class ComboBox;
class FooterButton;
class LineEdit;
class ListWidget;
class StandardButton;

// The framed widget that shows the code.
class CodeWidget : public QFrame {
    Q_OBJECT
public:
    explicit CodeWidget(QWidget* parent = nullptr);
    ~CodeWidget() override;
    QString GetText() const { return m_text; }
    void SetText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

class BatchConversionDialog : public Dialog {
    Q_OBJECT
public:
    // The user data of each item of the type box.
    enum ConversionType : qint32 {
        Excel = 0,
        WordStandard = 1,
        WordFrames = 2,
        WordText = 3,
        PublisherStandard = 4,
        PublisherFramePerParagraph = 5,
        PublisherFramePerToken = 6,
        PowerPoint = 7,
        OpenOfficeWriter = 8,
        OpenOfficeCalc = 9,
        OpenOfficeImpress = 10,
        PlainText = 11,
    };

    static const QString s_codeChars;
    static const int s_codeLength = 6;

    explicit BatchConversionDialog(QWidget* parent = nullptr);
    ~BatchConversionDialog() override;

    // Draws a new code.
    void GenerateCode();
    QString GetCode() const { return m_code; }
    ConversionType GetConversionType() const;
    QString GetOutputDir() const;
    QStringList GetFileList() const;

    ListWidget* GetFileListWidget() const { return m_fileList; }
    StandardButton* GetAddButton() const { return m_addButton; }
    StandardButton* GetRemoveButton() const { return m_removeButton; }
    StandardButton* GetBrowseButton() const { return m_browseButton; }
    FooterButton* GetConvertButton() const { return m_convertButton; }
    FooterButton* GetCancelButton() const { return m_cancelButton; }
    ComboBox* GetTypeBox() const { return m_typeBox; }
    CodeWidget* GetCodeWidget() const { return m_codeWidget; }
    LineEdit* GetOutputFolderEdit() const { return m_outputFolder; }
    LineEdit* GetCodeEdit() const { return m_codeEntry; }

public slots:
    void OnAddButtonClicked();
    void OnRemoveButtonClicked();
    void OnBrowseButtonClicked();
    void UpdateConvertButton();

private:
    QString m_code;
    ListWidget* m_fileList;
    StandardButton* m_addButton;
    StandardButton* m_removeButton;
    StandardButton* m_browseButton;
    FooterButton* m_convertButton;
    FooterButton* m_cancelButton;
    ComboBox* m_typeBox;
    CodeWidget* m_codeWidget;
    LineEdit* m_outputFolder;
    LineEdit* m_codeEntry;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::BatchConversionDialog::ConversionType)
