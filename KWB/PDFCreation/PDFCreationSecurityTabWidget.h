#pragma once
// The Security tab of the PDF-creation options dialog: whether created PDFs
// are encrypted, their user and owner passwords and the permissions granted
// without the owner password. With "Secure PDF" on, the owner password must
// not be empty and must differ from the user password; otherwise the tab
// refuses saving with a message box. GUI thread only.

#include "KWB/PDFCreation/PDFCreationOptionsDialogTabWidget.h"
#include "KWB/Widgets/GroupBox.h"

namespace Corvanta {
namespace KWB {

class CheckBox;
class LineEdit;

class CreationPasswordsGroupBox : public GroupBox {
    Q_OBJECT
public:
    CreationPasswordsGroupBox(const QString& title, PCROptions& options, PDFCreationOptions& creationOptions,
                              QWidget* parent = nullptr);
    ~CreationPasswordsGroupBox() override;

    QString GetOwner() const;
    QString GetUser() const;
    void SetEnable(bool enable);
    void LoadSettings();
    void SaveSettings();

signals:
    void OwnerContentChanged();

private:
    PCROptions& m_options;
    PDFCreationOptions& m_creationOptions;
    LineEdit* m_userEdit;
    LineEdit* m_ownerEdit;
};

class CreationPermissionsGroupBox : public GroupBox {
    Q_OBJECT
public:
    CreationPermissionsGroupBox(const QString& title, PCROptions& options, PDFCreationOptions& creationOptions,
                                QWidget* parent = nullptr);
    ~CreationPermissionsGroupBox() override;

    void SetEnable(bool enable);
    void LoadSettings();
    void SaveSettings();

private:
    PCROptions& m_options;
    PDFCreationOptions& m_creationOptions;
    CheckBox* m_printCheckBox;
    CheckBox* m_lowResPrintCheckBox;
    CheckBox* m_copyCheckBox;
    CheckBox* m_copyAccessibilityCheckBox;
    CheckBox* m_modifyCheckBox;
    CheckBox* m_fillFormsCheckBox;
    CheckBox* m_commentsCheckBox;
    CheckBox* m_assembleCheckBox;
};

class PDFCreationSecurityTabWidget : public PDFCreationOptionsDialogTabWidget {
    Q_OBJECT
public:
    PDFCreationSecurityTabWidget(PCROptions& options, PDFCreationOptions& creationOptions, QWidget* parent = nullptr);
    ~PDFCreationSecurityTabWidget() override;

public slots:
    void LoadSettings() override;
    void SaveSettings() override;
    bool IsValuesValid() override;
    void DoEnabling();

private:
    CheckBox* m_secureCheckBox;
    CreationPasswordsGroupBox* m_passwordsGroupBox;
    CreationPermissionsGroupBox* m_permissionsGroupBox;
};

} // namespace KWB
} // namespace Corvanta
