#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"

namespace Corvanta {
namespace KWB {

namespace {
using Dod = DOD::DAL::CheckBox;
} // namespace

void CheckBoxAcroForm::SetProperties(QMap<QString, QVariant>& properties)
{
    std::vector<PropertyAction> actions = GroupActions<Dod, CheckBoxAcroForm>();
    actions.push_back({"CheckBoxChecked", [this](const QVariant& v) { SetState(v.toBool()); }});
    actions.push_back({"CheckBoxExportedValue", [](const QVariant&) {}});
    actions.push_back({"Name", [this](const QVariant& v) { SetPartialName(v.toString()); }});
    ApplyProperties(properties, actions);
}

} // namespace KWB
} // namespace Corvanta
