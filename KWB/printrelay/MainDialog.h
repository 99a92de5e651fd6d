#pragma once
// The print relay's save dialogs. MainDialog asks where one job's PDF goes
// and what happens with it once it exists; its "Options..." opens the
// PDF-creation options over the job's copies of the settings, so whatever is
// changed here applies to that job only. Accepting creates the chosen folder
// (a relative path counts from the home folder); a folder that cannot be
// created or written (read-only, full) keeps the dialog open with an error
// that names it and says why. ExistingPDFDialog asks what to
// do with an existing file: replace it or take a numbered name. Paths are
// shown as plain text. GUI thread only.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class ComboBox;
class FooterButton;
class LineEdit;
class PCROptions;
class PDFCreationOptions;
class RadioButton;
class StandardButton;

class MainDialog : public Dialog {
    Q_OBJECT
public:
    MainDialog(const QString& path, PCROptions& options, PDFCreationOptions& creationOptions,
               QWidget* parent = nullptr);
    ~MainDialog() override;

    bool Exec();
    QString GetFileName() const;
    bool IsValidPath();
    // Why the chosen path's folder cannot take the PDF (made when missing,
    // then tried with a file written there), in words; empty when it can.
    QString RefusedPath();

public slots:
    void BrowseClicked();
    void OptionsClicked();
    void OpenResultActionChanged();
    void OkClicked();
    void CancelClicked();

private:
    PCROptions& m_options;
    PDFCreationOptions& m_creationOptions;
    LineEdit* m_pathEdit;
    ComboBox* m_openResultComboBox;
    StandardButton* m_browseButton;
    StandardButton* m_optionsButton;
    FooterButton* m_okButton;
    FooterButton* m_cancelButton;
};

class ExistingPDFDialog : public Dialog {
    Q_OBJECT
public:
    explicit ExistingPDFDialog(QWidget* parent = nullptr);
    ~ExistingPDFDialog() override;

    // 1: replace the file, 2: take a numbered name, 0: cancelled.
    int Exec();

public slots:
    void OkClicked();
    void CancelClicked();

private:
    RadioButton* m_replaceRadioButton;
    RadioButton* m_alterRadioButton;
    FooterButton* m_okButton;
    FooterButton* m_cancelButton;
};

} // namespace KWB
} // namespace Corvanta
