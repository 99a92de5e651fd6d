// The properties-editing flow of the view's form-field controller.
#include "KWB/AcroForms/CheckBoxFormFieldItem.h"
#include "KWB/AcroForms/FormFieldPropertyEditingCommands.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/FormPropertiesEditingDialog.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/RadioButtonFormFieldItem.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

namespace {

// Moves `item` from the group it was registered under to the group of
// `newName`, making that group when missing and dropping an emptied one.
template <typename Group, typename Item>
void MoveToGroup(QMap<QString, Group*>& groups, QObject* owner, Item* item, const QString& newName,
                 void (Group::*add)(Item*), void (Group::*remove)(Item*))
{
    // The stored name is the key the item was registered under; the document may already carry the
    // new one. It is overwritten last because it finds the old group. An item registered under "A"
    // whose field is now "B" leaves "A", enters "B" and only then stores "B".
    const QString oldName = item->GetGroupName();
    if (oldName == newName)
        return;
    if (Group* old = groups.value(oldName, nullptr)) {
        (old->*remove)(item);
        // The map entry goes before the group is deleted, so no lookup can return a pointer to a
        // dead group.
        if (old->IsEmpty()) {
            groups.remove(oldName);
            delete old;
        }
    }
    Group* group = groups.value(newName, nullptr);
    if (!group) {
        group = new Group(owner);
        group->SetGroupName(newName);
        groups.insert(newName, group);
    }
    (group->*add)(item);
    item->SetGroupName(newName);
}

// Gives every item of `group` the field's tool tip and required mark, as
// the document holds them, for the keys present.
template <typename Group>
void SpreadValues(Group* group, const AcroFormField& field, const QMap<QString, QVariant>& properties)
{
    // Only the keys of `properties` count here; the values come from the field, so the group shows
    // what the document holds even if the map says something else.
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        if (it.key() == QLatin1String("ToolTip")) {
            const QString toolTip = field.GetToolTip();
            for (auto* item : group->GetItems())
                item->SetToolTip(toolTip);
        } else if (it.key() == QLatin1String("Required")) {
            const bool required = field.GetFlag(AcroFormField::Required);
            for (auto* item : group->GetItems())
                item->SetAsRequired(required);
        }
    }
}

// A KWB::Error from reading the field is logged and goes no further, so the caller still reaches
// its re-rendering of the group.
template <typename Group>
void SpreadOverGroup(Group* group, const AcroFormField& field, const QMap<QString, QVariant>& properties)
{
    try {
        SpreadValues(group, field, properties);
    } catch (const KWB::Error& error) {
        KWB_LOG << Message("Cannot show the field's properties on its group: ") << Message(error);
    }
}

} // namespace

FormPropertiesEditingDialog* MainFormFieldsControler::GetPropertiesDialog()
{
    if (!m_propertiesDialog)
        m_propertiesDialog = std::make_shared<FormPropertiesEditingDialog>(nullptr);
    return m_propertiesDialog.get();
}

// Page numbers start at 1, so 0 gives null, as does a parent that is not a MainDocView. The lookup
// goes through the view's page items, not through m_formsControlers, whose positions start at 0.
FormFieldsControler* MainFormFieldsControler::GetPageFormFieldsControler(quint32 pageNo) const
{
    auto* view = qobject_cast<MainDocView*>(parent());
    MainDocViewPageItem* page = view && pageNo >= 1 ? view->GetPageItem(pageNo) : nullptr;
    return page ? page->GetFormFieldsControler() : nullptr;
}

// Asks the page controllers in page order instead of reading m_activeFormFieldControler; should
// several call themselves current, the lowest page number wins.
FormFieldsControler* MainFormFieldsControler::GetCurrentActiveControler() const
{
    auto* view = qobject_cast<MainDocView*>(parent());
    if (!view)
        return nullptr;
    for (quint32 pageNo = 1; pageNo <= view->GetPageCount(); ++pageNo)
        if (FormFieldsControler* controller = GetPageFormFieldsControler(pageNo))
            if (controller->IsCurrentActive())
                return controller;
    return nullptr;
}

// Runs the whole edit in one call: the focus field's properties fill the dialog, Exec runs it,
// CheckForChanges collects the differences and ChangeFormProperties turns them into one undo
// command. Nothing is written to the field directly here.
void MainFormFieldsControler::ShowPropertiesDialog()
{
    FormFieldsControler* active = GetCurrentActiveControler();
    ProxyFormFieldItem* item = active ? active->GetInFocusFormFieldItem() : nullptr;
    const BasicPageItem* page = active ? active->GetPageItem() : nullptr;
    if (!item || !page)
        return; // the action is offered only with a focus field
    const FormFieldsTypes type = item->GetFormsType();
    QMap<QString, QVariant> properties;
    item->GetProperties(properties);
    FormPropertiesEditingDialog* dialog = GetPropertiesDialog();
    dialog->SetProperties(properties, type);
    dialog->Exec(type);
    // The modal loop may have run other slots: take the field as it is now.
    const quint32 pageNo = page->GetPageNo();
    const quint32 fieldIndex = active->GetInFocusFormFieldItemIndex();
    QMap<QString, QVariant> changes;
    dialog->CheckForChanges(changes, type);
    ChangeFormProperties(pageNo, fieldIndex, type, changes);
}

void MainFormFieldsControler::ChangeFormProperties(quint32 pageNo, quint32 fieldIndex, FormFieldsTypes types,
                                                   QMap<QString, QVariant> changedProperties)
{
    // An empty map makes no command, so it adds no empty step to the undo history.
    if (changedProperties.isEmpty())
        return;
    auto* view = qobject_cast<MainDocView*>(parent());
    if (!view)
        return;
    PdfDocument* document = qobject_cast<PdfDocument*>(view->GetDoc());
    UndoCommand* command = nullptr;
    // The type must match the field at fieldIndex, since nothing here checks one against the
    // other. The command gets the page number and the index, not an item pointer, to find its
    // field.
    switch (types) {
    case FF_TEXT:
        command = new TextFormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document, this,
                                                          nullptr);
        break;
    case FF_CHECK_BOX:
        command = new CheckBoxFormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document, this,
                                                              nullptr);
        break;
    case FF_RADIO_BUTTON:
        command = new RadioButtonFormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document,
                                                                 this, nullptr);
        break;
    case FF_PUSH_BUTTON:
        command = new PushButtonFormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document, this,
                                                                nullptr);
        break;
    case FF_COMBO_BOX:
        command = new ComboFormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document, this,
                                                           nullptr);
        break;
    case FF_LIST_BOX:
        command = new ListBoxFormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document, this,
                                                             nullptr);
        break;
    // A type without a command, FF_NONE among them, ends here, before the null command could reach
    // the view.
    default:
        return;
    }
    view->ExecuteCommand(command);
}

void MainFormFieldsControler::HidePropertiesDialog()
{
    // The in-place rename panel is not shown in this system: there is no
    // rename state of the active page to end.
}

void MainFormFieldsControler::SetFormFieldAsRequired(bool)
{
    RenameAndSetAsRequiredFormField(true, false, FF_NONE, QString());
}

// Acts on the focus field of the current page controller and pushes one command that can carry a
// change of the required mark, of the name, or of both. FF_NONE as type means that the type is
// taken from the focus item.
void MainFormFieldsControler::RenameAndSetAsRequiredFormField(bool requirementChange, bool nameChanged,
                                                              FormFieldsTypes type, QString name)
{
    FormFieldsControler* active = GetCurrentActiveControler();
    ProxyFormFieldItem* item = active ? active->GetInFocusFormFieldItem() : nullptr;
    const BasicPageItem* page = active ? active->GetPageItem() : nullptr;
    auto* view = qobject_cast<MainDocView*>(parent());
    if (!item || !page || !view)
        return;
    if (type == FF_NONE)
        type = item->GetFormsType();
    view->ExecuteCommand(new RenameAndSetAsRequiredCommand(
        page->GetPageNo(), active->GetInFocusFormFieldItemIndex(), requirementChange, nameChanged, type, name,
        qobject_cast<PdfDocument*>(view->GetDoc()), this, nullptr));
}

// The document must hold the new name before this runs, since the new key is read from the field.
// Called earlier, old and new name would be equal and MoveToGroup would return at once. Items of
// other kinds have no group and are left alone.
void MainFormFieldsControler::RegroupAfterRename(ProxyFormFieldItem* item)
{
    if (auto* radio = qobject_cast<RadioButtonFormFieldItem*>(item)) {
        // The items register under their field's full name.
        MoveToGroup(m_radioButtonGroups, this, radio, radio->GetRadiobuttonFormField()->GetName(),
                    &RadioButtonGroupControler::AddNewRadioButton, &RadioButtonGroupControler::DeleteRadioButton);
    } else if (auto* check = qobject_cast<CheckBoxFormFieldItem*>(item)) {
        MoveToGroup(m_checkBoxGroups, this, check, check->GetCheckBoxFormField()->GetName(),
                    &CheckBoxGroupControler::AddNewCheckBox, &CheckBoxGroupControler::DeleteCheckBox);
    }
}

// haveToReRender is input and output: the item gets it by reference, the keys below may set it,
// and the caller sees the result.
void MainFormFieldsControler::UpdateViewAfterRadioButtonPropertyEditing(bool& haveToReRender, quint32 fieldIndex,
                                                                        quint32 pageNo,
                                                                        QMap<QString, QVariant>& properties)
{
    FormFieldsControler* page = GetPageFormFieldsControler(pageNo);
    // value() gives null for an index past the list and qobject_cast gives null for an item of
    // another kind, so an index that does not lead to a radio button ends at the check below.
    auto* item = page ? qobject_cast<RadioButtonFormFieldItem*>(page->GetFormFieldItems().value(int(fieldIndex)))
                      : nullptr;
    if (!item)
        return;
    item->SetProperties(haveToReRender, properties);
    if (properties.contains(QStringLiteral("Name")))
        RegroupAfterRename(item);
    // Looked up after the regrouping, since a rename changes GetGroupName. Looked up earlier, the
    // refresh would go to the group the button has left, which may already be deleted.
    RadioButtonGroupControler* group = m_radioButtonGroups.value(item->GetGroupName(), nullptr);
    if (!group)
        return;
    SpreadOverGroup(group, *item->GetRadiobuttonFormField(), properties);
    // Any one of these keys forces new pictures for the whole group, whatever the item decided:
    // with only "RadioUnison" in the map and a flag of false, the flag turns true.
    for (const char* key : {"RadioChecked", "RadioUnison", "RadioNoToggleOff"})
        if (properties.contains(QLatin1String(key)))
            haveToReRender = true;
    if (haveToReRender)
        group->GetNewStatePictures();
}

// Takes the same steps as the radio-button version, but no key forces the re-rendering here: the
// group gets new pictures only if the flag is true after the item took its properties. Without a
// group the method stops once the item itself is updated.
void MainFormFieldsControler::UpdateViewAfterCheckBoxPropertyEditing(bool& haveToReRender, quint32 fieldIndex,
                                                                     quint32 pageNo,
                                                                     QMap<QString, QVariant>& properties)
{
    FormFieldsControler* page = GetPageFormFieldsControler(pageNo);
    auto* item =
        page ? qobject_cast<CheckBoxFormFieldItem*>(page->GetFormFieldItems().value(int(fieldIndex))) : nullptr;
    if (!item)
        return;
    item->SetProperties(haveToReRender, properties);
    if (properties.contains(QStringLiteral("Name")))
        RegroupAfterRename(item);
    CheckBoxGroupControler* group = m_checkBoxGroups.value(item->GetGroupName(), nullptr);
    if (!group)
        return;
    SpreadOverGroup(group, *item->GetCheckBoxFormField(), properties);
    if (haveToReRender)
        group->GetNewStatePictures();
}

} // namespace KWB
} // namespace Corvanta
