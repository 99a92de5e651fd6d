#include "KWB/AcroForms/MainFormFieldsControler.h"

#include "KWB/AcroForms/CheckBoxFormFieldItem.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

void MainFormFieldsControler::AddNewFormField(QPointF, QPointF)
{
    KWB_LOG << Message("Adding a form field is not built yet");
}

void MainFormFieldsControler::InsertCheckBoxInGroup(QString groupName, CheckBoxFormFieldItem* item)
{
    CheckBoxGroupControler* group = m_checkBoxGroups.value(groupName, nullptr);
    if (!group) {
        group = new CheckBoxGroupControler(this);
        group->SetGroupName(groupName);
        m_checkBoxGroups.insert(groupName, group);
    }
    group->AddNewCheckBox(item);
}

void MainFormFieldsControler::DeleteCheckBoxFromGroup(QString groupName, CheckBoxFormFieldItem* item)
{
    CheckBoxGroupControler* group = m_checkBoxGroups.value(groupName, nullptr);
    if (!group)
        return;
    group->DeleteCheckBox(item);
    if (group->IsEmpty()) {
        m_checkBoxGroups.remove(groupName);
        delete group;
    }
    item->DeleteBackground();
    delete item;
}

void MainFormFieldsControler::ChangeCheckBoxGroupState(QString groupName)
{
    if (CheckBoxGroupControler* group = m_checkBoxGroups.value(groupName, nullptr))
        group->GetNewStatePictures();
}

} // namespace KWB
} // namespace Corvanta
