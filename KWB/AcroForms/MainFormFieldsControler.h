#pragma once
// The form-field controller of one PDF document view.
//
// It registers the page controller of every page (position page number - 1)
// and knows the active one, the page last pressed on in the form modes. It
// keeps the radio-button and check-box groups by name and the counter of the
// default field names, runs the placing of a new field, turns design gestures
// and the form-field commands (actions 110 to 136) into undo commands pushed
// through the view, relays the filling requests of the pages, switches the
// form-field actions to suit the active page's selection and shows the page
// and field context menus.
//
// The actions reach the controller only while ConnectAllFormFieldActions
// holds (the main window connects the current view's). The operations the
// view and the page handlers call are virtual so that the view's tests can
// record them. GUI thread only.

#include "KWB/AcroForms/Model/AcroFormField.h"
#include "KWB/AcroForms/AddFormsOperationsLayer.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

#include "DOD/Util/StringTypes.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace Corvanta {
namespace KWB {

class CheckBoxFormFieldItem;
class CheckBoxGroupControler;
class FormFieldsControler;
class MainDocView;
class Menu;
class RadioButtonAcroForm;
class FormPropertiesEditingDialog;
class ProxyFormFieldItem;
class RadioButtonFormFieldItem;
class RadioButtonGroupControler;
class RenameDialogProxyWidget;
class UndoCommand;

using RadioButtonAcroFormPtr = std::shared_ptr<RadioButtonAcroForm>;

class MainFormFieldsControler : public QObject {
    Q_OBJECT
public:
    // The parent is the main document view; without one the controller
    // keeps groups and names only.
    explicit MainFormFieldsControler(QObject* parent = nullptr);
    ~MainFormFieldsControler() override;

    // Registers, links and builds the page controllers of pages `first` to
    // `last`; nothing when last < first. A page that fails keeps what it
    // built; the error is shown and the next page follows.
    virtual void InsertFormFields(quint32 first, quint32 last);
    // Moves the page controllers in step with the view's page move.
    virtual void MoveFormFieldsControllers(quint32 first, quint32 last, quint32 target, bool flag1, bool flag2);
    virtual void SetWorkingMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    virtual bool IsActiveAddFormOperation() { return m_pendingFieldType != FF_NONE; }
    // Switches the fields' and outlines' mouse input off while a new field
    // is placed (false) and back to what the mode gives them (true).
    void EnableMouseForForms(bool enable);
    // Whether the field items take the mouse and the keyboard now: in the
    // modes that fill the form in (conversion, snapshot, PDF editing's
    // sub-mode 16), unless a new field is being placed. Every page
    // controller follows this whenever it sets a mode or lists an item.
    bool FieldItemsTakeInput() const;
    // Whether the design outlines take the mouse: in form design, unless a
    // new field is being placed.
    bool OutlinesTakeInput() const;
    DocumentInteractionMode GetInteractionMode() const { return m_mode; }
    MainDocView* GetMainDocView() const { return m_docView; }
    FormFieldsControler* GetActiveFormFieldControler() const { return m_activeFormFieldControler; }
    int GetNumberOfFormsControlers() const { return m_formsControlers.size(); }
    DocumentInteractionSubMode GetWorkingMode() const { return m_workingMode; }
    FormFieldsTypes GetPendingFieldType() const { return m_pendingFieldType; }
    QSizeF GetPendingFieldSize() const { return m_pendingFieldSize; }

    // Default names: the type's word and the first number no registered
    // name ends in; empty for a type above 5.
    QString GenerateDefaultFormName(FormFieldsTypes type);
    // Records the decimal number a field name ends in.
    virtual void EnumerateNameSufixes(QString name);
    quint32 GetNameCounter() const { return m_nameCounter; }
    QList<quint32> GetUsedNameSuffixes() const { return m_usedNameSuffixes; }
    void PrepareAddingNewFormFieldOperation(QSizeF size);
    // The names of every page's fields, without repeats.
    void GetAllFormsFieldsNames(QStringList& names);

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
    // The items of `changed`'s field other than `changed`, on every page,
    // show the field's value anew.
    void ShowFieldValueElsewhere(ProxyFormFieldItem* changed);
    RadioButtonGroupControler* GetRadioButtonGroup(const QString& groupName) const
    {
        return m_radioButtonGroups.value(groupName, nullptr);
    }

    // The form-field actions and their states.
    void ConnectAllFormFieldActions();
    void DisconnectAllFormFieldActions();
    void UpdateAddFormFieldsActionsState(bool enabled);
    void UpdatePropertiesActionState(bool enabled);
    void UpdateSetAsRequiredActionState(bool enabled);
    void UpdateAlignActionsState(bool enabled);
    void UpdateDistributeActionsState(bool enabled);
    void UpdateCenterActionsState(bool enabled);
    void UpdateSetToSameSizeActionsState(bool enabled);
    void UpdateDeleteActionState(bool enabled);

    void CreatePageContextMenu();
    void CreateAlignAndDistributeContextMenu();
    void CreateSetSameSizeContextMenu();
    void CreateFormFieldContextMenu();
    Menu* GetPageContextMenu() const { return m_pageContextMenu; }
    Menu* GetFormFieldContextMenu() const { return m_formFieldContextMenu; }
    RenameDialogProxyWidget* GetRenameDialogProxy() const { return m_renameDialogProxy; }

public slots:
    void InsertFormsControlerToList(FormFieldsControler* formFieldControler, uint position);
    // Takes the controller at the position out of the list and deletes it.
    virtual void RemoveFormsControlerFromList(quint32 position);
    // Null for a position beyond the list.
    FormFieldsControler* GetFormsControlerAtPosition(uint position) const;
    virtual void ManageActiveFormFieldControler(FormFieldsControler* controller);
    void UpdateActionsStates();
    // Runs the page menu at the screen position; whether an entry was
    // chosen.
    virtual bool ShowPageContextMenu(QPoint position);
    void ShowFormFieldContextMenu(QPoint position);
    virtual AddFormsOperationsLayer* GetAddFormsOperationLayer() { return m_addFormsLayer; }

    // Placing a new field.
    void StartAddingNewTextField();
    void StartAddingNewCheckBox();
    void StartAddingNewRadioButton();
    void StartAddingNewPushButton();
    void StartAddingNewDropDown();
    void StartAddingNewListBox();
    // A drag from `topLeft` to `bottomRight`, or a click at `topLeft` when
    // `bottomRight` is (0, 0), in the active page item's coordinates.
    virtual void AddNewFormField(QPointF topLeft, QPointF bottomRight);
    void AddNewFormField(QPointF topLeft) { AddNewFormField(topLeft, QPointF(0, 0)); }
    void CancelingAddOperation();
    void SwitchBackFromAddingMode();
    void RadioButtonStateChanged(RadioButtonAcroFormPtr radioButtonPtr, bool state);

    // Design edits of the active page's selection.
    void FormFieldsHaveToMove(quint32 pageNo, qreal xPosShift, qreal yPosShift, QList<quint32> formFieldIndexes);
    void FormFieldHasToResize(quint32 pageNo, quint32 formFieldIndex, QRectF newSize);
    void FormFieldsHaveToBeDeleted();
    void AlignFormFieldsToLeftEdge();
    void AlignFormFieldsToRightEdge();
    void AlignFormFieldsToTopEdge();
    void AlignFormFieldsToBottomEdge();
    void AlignFormFieldsHorizontally();
    void AlignFormFieldsVertically();
    void CenterFormFieldsHorizontally();
    void CenterFormFieldsVertically();
    void CenterFormFieldsHorizontallyAndVertically();
    void DistributeFormFieldsVertically();
    void DistributeFormFieldsHorizontally();
    void SetFormFieldsToSameWidth();
    void SetFormFieldsToSameHeight();
    void SetFormFieldToSameSize();

    // Filling requests of the pages.
    void CheckBoxHasToChangeState(quint32 pageNo, quint32 formFieldIndex);
    void RadioButtonHasToChangeState(bool isCurrentActiveValid, quint32 pageNo, quint32 newActiveButton,
                                     quint32 currentActiveButton, QString groupName);
    void SingleChoiceHasToChangeCurrentSelection(quint32 pageNo, quint32 widgetNumber, QString itemText);
    void MultiChoiceHasToChangeCurrentSelection(quint32 pageNo, quint32 widgetNumber, QStringList itemsText);
    void TextEditHasToChangeContent(quint32 pageNo, quint32 widgetNumber, DOD::Util::U16String textContent);

private slots:
    void ForgetFormsControler(QObject* controller);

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
    void RenameAndSetAsRequiredFormField(bool requirementChange, bool nameChanged, FormFieldsTypes type, QString name);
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
    void StartAdding(FormFieldsTypes type, QSizeF size);
    // Hides the placing overlay (and restores an override cursor).
    void HidePlacing();
    // Pushes the command through the view; false when it was not kept.
    bool Execute(UndoCommand* command);
    // Page number, selection and focus rectangle of the active page; false
    // without an active page or selection.
    bool ActiveSelection(quint32& pageNo, QList<quint32>& fields, QRectF* reference = nullptr) const;
    // Connects (or disconnects) the form-field actions to their slots.
    void WireActions(bool connectThem);
    void SetGroupEnabled(const std::initializer_list<unsigned int>& ids, bool enabled);
    void FillMenu(Menu* menu, unsigned int first, unsigned int last, const QList<unsigned int>& separatorsAfter);

    quint32 m_nameCounter = 1;
    DocumentInteractionMode m_mode = DocumentInteractionMode::Conversion;
    DocumentInteractionSubMode m_workingMode = DocumentInteractionSubMode::Conversion;
    bool m_mouseEnabled = true;
    FormFieldsTypes m_pendingFieldType = FF_NONE;
    QSizeF m_pendingFieldSize;
    Menu* m_pageContextMenu = nullptr;
    Menu* m_formFieldContextMenu = nullptr;
    Menu* m_alignAndDistributeMenu = nullptr;
    Menu* m_setSameSizeMenu = nullptr;
    FormFieldsControler* m_activeFormFieldControler = nullptr;
    RenameDialogProxyWidget* m_renameDialogProxy = nullptr;
    MainDocView* m_docView = nullptr;
    QPointer<AddFormsOperationsLayer> m_addFormsLayer; // the scene's
    QList<quint32> m_usedNameSuffixes;
    QList<FormFieldsControler*> m_formsControlers;
    QList<QMetaObject::Connection> m_actionConnections; // the commands' connections while wired
    QMap<QString, CheckBoxGroupControler*> m_checkBoxGroups;
    QMap<QString, RadioButtonGroupControler*> m_radioButtonGroups;
};

} // namespace KWB
} // namespace Corvanta
