#pragma once
// The form-field controller of one document view: the page controllers of
// its pages, the add-field tool and the page context menu.
//
// Placeholder: keeps nothing, no add-field operation is ever active, and
// field creation writes a log line only; the form-field control component
// fills it in place. The operations are virtual so that the view's tests can
// record them.

#include "KWB/AcroForms/AcroFormField.h"
#include "KWB/AcroForms/AddFormsOperationsLayer.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QGraphicsObject>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QVariant>

#include <memory>

namespace Corvanta {
namespace KWB {

class CheckBoxFormFieldItem;
class CheckBoxGroupControler;
class FormFieldsControler;
class FormPropertiesEditingDialog;
class ProxyFormFieldItem;
class RadioButtonFormFieldItem;
class RadioButtonGroupControler;

class MainFormFieldsControler : public QObject {
    Q_OBJECT
public:
    explicit MainFormFieldsControler(QObject* parent = nullptr) : QObject(parent) {}
    ~MainFormFieldsControler() override = default;

    virtual void AddNewFormField(QPointF from, QPointF to);
    virtual void InsertFormFields(quint32, quint32) {}
    virtual bool IsActiveAddFormOperation() { return false; }
    virtual AddFormsOperationsLayer* GetAddFormsOperationLayer() { return nullptr; }
    virtual void ManageActiveFormFieldControler(FormFieldsControler*) {}
    virtual void RemoveFormsControlerFromList(quint32) {}
    virtual void MoveFormFieldsControllers(quint32, quint32, quint32, bool, bool) {}
    virtual void SetWorkingMode(DocumentInteractionMode, DocumentInteractionSubMode) {}
    virtual void ShowPageContextMenu(QPoint) {}
    // Records the numeric suffix of a field name for new default names.
    virtual void EnumerateNameSufixes(QString) {}

    // The check boxes of the view by fully qualified name: a click on one
    // re-renders all of them.
    void InsertCheckBoxInGroup(QString groupName, CheckBoxFormFieldItem* item);
    // Takes the item out of its group (dropping an emptied group), then
    // deletes the item's background and the item; nothing for an unknown
    // name.
    void DeleteCheckBoxFromGroup(QString groupName, CheckBoxFormFieldItem* item);
    void ChangeCheckBoxGroupState(QString groupName);
    CheckBoxGroupControler* GetCheckBoxGroup(const QString& groupName) const
    {
        return m_checkBoxGroups.value(groupName, nullptr);
    }

    // The same for the buttons of each radio field.
    void InsertRadioButtonInGroup(QString groupName, RadioButtonFormFieldItem* item);
    void DeleteRadioButtonFromGroup(QString groupName, RadioButtonFormFieldItem* item);
    void ChangeRadioButtonGroupState(QString groupName);
    RadioButtonGroupControler* GetRadioButtonGroup(const QString& groupName) const
    {
        return m_radioButtonGroups.value(groupName, nullptr);
    }

    // Properties editing (MainFormFieldsControlerProperties.cpp): the
    // properties dialog of the active page's focus field, the commands it
    // makes, and the group-aware refreshes of check boxes and radio buttons.
public slots:
    void ShowPropertiesDialog();
    void ChangeFormProperties(quint32 pageNo, quint32 fieldIndex, FormFieldsTypes types,
                              QMap<QString, QVariant> changedProperties);
    void HidePropertiesDialog();
    // Flips the focus field's required flag; the argument does not enter.
    void SetFormFieldAsRequired(bool isRequired);

public:
    void RenameAndSetAsRequiredFormField(bool requirementChange, bool nameChanged, FormFieldsTypes type,
                                         QString name);
    void UpdateViewAfterRadioButtonPropertyEditing(bool& haveToReRender, quint32 fieldIndex, quint32 pageNo,
                                                   QMap<QString, QVariant>& properties);
    void UpdateViewAfterCheckBoxPropertyEditing(bool& haveToReRender, quint32 fieldIndex, quint32 pageNo,
                                                QMap<QString, QVariant>& properties);
    // A renamed check box or radio button joins the group of the name the
    // document now gives it (made when missing; an emptied group goes).
    void RegroupAfterRename(ProxyFormFieldItem* item);
    // Made on first use, without a parent, and kept for every field.
    FormPropertiesEditingDialog* GetPropertiesDialog();
    // The page controller of page `pageNo` (from 1), null for none.
    FormFieldsControler* GetPageFormFieldsControler(quint32 pageNo) const;
    // The page controller the user last pressed on, null for none.
    FormFieldsControler* GetCurrentActiveControler() const;

private:
    std::shared_ptr<FormPropertiesEditingDialog> m_propertiesDialog;

private:
    QMap<QString, CheckBoxGroupControler*> m_checkBoxGroups;
    QMap<QString, RadioButtonGroupControler*> m_radioButtonGroups;
};

} // namespace KWB
} // namespace Corvanta
