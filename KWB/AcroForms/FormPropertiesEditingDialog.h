#pragma once
// The modal properties dialog of the form field in focus: one tab set per
// field type, filled from the field's property map (SetProperties), run
// (Exec) and read back as a change map of what the user changed
// (CheckForChanges). It has no OK and no Cancel: "Close", Escape and the
// window's close control all keep the edits. "Locked" only guards the
// pages against accidental edits.
#include "KWB/AcroForms/Model/AcroFormField.h"

#include <QDialog>
#include <QMap>
#include <QTabWidget>
#include <QVariant>

class QCheckBox;
class QPushButton;

namespace Corvanta {
namespace KWB {

class AppearanceFormEditingTab;
class ButtonFormFieldActionsTab;
class ButtonFormFieldOptionTab;
class CheckFormFieldOptionTab;
class DropDownFormFieldOptionTab;
class GeneralFormEditingTab;
class ListBoxFormFieldOptionTab;
class RadioFormFieldOptionTab;
class TextFormFieldOptionsTab;

// Keeps its size to the current page plus the tab bar.
class FormPropertyTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit FormPropertyTabWidget(QWidget* parent = nullptr);

    void MakeUpdateConnection();
    void DisconnectUpdateConnection();
    QSize sizeHint() const override;

public slots:
    void UpdateGeometry();

private:
    QMetaObject::Connection m_update;
};

class FormPropertiesEditingDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormPropertiesEditingDialog(QWidget* parent = nullptr);
    ~FormPropertiesEditingDialog() override;

    void SetProperties(QMap<QString, QVariant>& properties, FormFieldsTypes type);
    int Exec(FormFieldsTypes type);
    void AddCorrespondingTabs(FormFieldsTypes type);
    void CheckForChanges(QMap<QString, QVariant>& changes, FormFieldsTypes type);
    QSize sizeHint() const override;

    FormFieldsTypes GetType() const { return m_type; }
    GeneralFormEditingTab* GetGeneralTab() const { return m_general; }
    AppearanceFormEditingTab* GetAppearanceTab() const { return m_appearance; }
    TextFormFieldOptionsTab* GetTextTab() const { return m_text; }
    CheckFormFieldOptionTab* GetCheckTab() const { return m_check; }
    RadioFormFieldOptionTab* GetRadioTab() const { return m_radio; }
    ListBoxFormFieldOptionTab* GetListBoxTab() const { return m_listBox; }
    DropDownFormFieldOptionTab* GetDropDownTab() const { return m_dropDown; }
    ButtonFormFieldActionsTab* GetButtonActionsTab() const { return m_buttonActions; }
    ButtonFormFieldOptionTab* GetButtonOptionTab() const { return m_buttonOption; }
    FormPropertyTabWidget* GetTabWidget() const { return m_tabs; }
    QCheckBox* GetLockedBox() const { return m_locked; }
    QPushButton* GetCloseButton() const { return m_close; }

public slots:
    void LockEditing(bool locked);

private:
    // The option page whose widgets follow the Appearance page's template
    // (text, combo and list boxes), or null.
    QWidget* TemplateFollower(FormFieldsTypes type) const;

    FormFieldsTypes m_type = FF_NONE;
    GeneralFormEditingTab* m_general;
    AppearanceFormEditingTab* m_appearance;
    TextFormFieldOptionsTab* m_text;
    CheckFormFieldOptionTab* m_check;
    RadioFormFieldOptionTab* m_radio;
    ListBoxFormFieldOptionTab* m_listBox;
    DropDownFormFieldOptionTab* m_dropDown;
    ButtonFormFieldActionsTab* m_buttonActions;
    ButtonFormFieldOptionTab* m_buttonOption;
    FormPropertyTabWidget* m_tabs;
    QCheckBox* m_locked;
    QPushButton* m_close;
    QMetaObject::Connection m_templateConnection;
};

} // namespace KWB
} // namespace Corvanta
