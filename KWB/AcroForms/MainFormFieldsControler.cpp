#include "KWB/AcroForms/MainFormFieldsControler.h"

#include "KWB/AcroForms/CheckBoxFormFieldItem.h"
#include "KWB/AcroForms/RadioButtonFormFieldItem.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

void MainFormFieldsControler::AddNewFormField(QPointF, QPointF)
{
    KWB_LOG << Message("Adding a form field is not built yet");
}

namespace {

template <typename Group, typename Item>
void InsertInGroup(QMap<QString, Group*>& groups, QObject* owner, const QString& name, Item* item,
                   void (Group::*add)(Item*))
{
    Group* group = groups.value(name, nullptr);
    if (!group) {
        group = new Group(owner);
        group->SetGroupName(name);
        groups.insert(name, group);
    }
    (group->*add)(item);
}

template <typename Group, typename Item>
void DeleteFromGroup(QMap<QString, Group*>& groups, const QString& name, Item* item, void (Group::*remove)(Item*))
{
    Group* group = groups.value(name, nullptr);
    if (!group)
        return;
    (group->*remove)(item);
    if (group->IsEmpty()) {
        groups.remove(name);
        delete group;
    }
    item->DeleteBackground();
    delete item;
}

} // namespace

void MainFormFieldsControler::InsertCheckBoxInGroup(QString groupName, CheckBoxFormFieldItem* item)
{
    InsertInGroup(m_checkBoxGroups, this, groupName, item, &CheckBoxGroupControler::AddNewCheckBox);
}

void MainFormFieldsControler::DeleteCheckBoxFromGroup(QString groupName, CheckBoxFormFieldItem* item)
{
    DeleteFromGroup(m_checkBoxGroups, groupName, item, &CheckBoxGroupControler::DeleteCheckBox);
}

void MainFormFieldsControler::ChangeCheckBoxGroupState(QString groupName)
{
    if (CheckBoxGroupControler* group = m_checkBoxGroups.value(groupName, nullptr))
        group->GetNewStatePictures();
}

void MainFormFieldsControler::InsertRadioButtonInGroup(QString groupName, RadioButtonFormFieldItem* item)
{
    InsertInGroup(m_radioButtonGroups, this, groupName, item, &RadioButtonGroupControler::AddNewRadioButton);
}

void MainFormFieldsControler::DeleteRadioButtonFromGroup(QString groupName, RadioButtonFormFieldItem* item)
{
    DeleteFromGroup(m_radioButtonGroups, groupName, item, &RadioButtonGroupControler::DeleteRadioButton);
}

void MainFormFieldsControler::ChangeRadioButtonGroupState(QString groupName)
{
    if (RadioButtonGroupControler* group = m_radioButtonGroups.value(groupName, nullptr))
        group->GetNewStatePictures();
}

} // namespace KWB
} // namespace Corvanta
