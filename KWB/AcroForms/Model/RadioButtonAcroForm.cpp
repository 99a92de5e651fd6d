#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"

namespace Corvanta {
namespace KWB {

namespace {
using Dod = DOD::DAL::RadioButton;
} // namespace

namespace {

// The library flag of a model flag; other values pass unchanged.
DOD::DAL::FormField::Flag LibraryFlag(RadioButtonAcroForm::Flag flag)
{
    switch (flag) {
    case RadioButtonAcroForm::NoToggleToOff:
        return DOD::DAL::FormField::NoToggleToOff;
    case RadioButtonAcroForm::RadiosInUnison:
        return DOD::DAL::FormField::RadiosInUnison;
    }
    return DOD::DAL::FormField::Flag(flag);
}

} // namespace

bool RadioButtonAcroForm::GetRadioSpecificFlag(Flag flag) const
{
    return GetLibraryFlag(LibraryFlag(flag));
}

bool RadioButtonAcroForm::OthersOfGroupOn() const
{
    return UnderLock([&] { return Typed<DOD::DAL::RadioButton>()->OthersShowOn(); });
}

void RadioButtonAcroForm::SetRadioButtonFlag(Flag flag, bool on)
{
    SetLibraryFlag(LibraryFlag(flag), on);
}

void RadioButtonAcroForm::SetProperties(QMap<QString, QVariant>& properties)
{
    std::vector<PropertyAction> actions = GroupActions<Dod, RadioButtonAcroForm>();
    actions.push_back({"RadioChecked", [this](const QVariant& v) { SetState(v.toBool()); }});
    actions.push_back({"RadioExportedValue", [](const QVariant&) {}});
    actions.push_back({"RadioNoToggleOff", [this](const QVariant& v) { SetRadioButtonFlag(NoToggleToOff, v.toBool()); }});
    actions.push_back({"RadioUnison", [this](const QVariant& v) { SetRadioButtonFlag(RadiosInUnison, v.toBool()); }});
    actions.push_back({"Name", [this](const QVariant& v) { SetPartialName(v.toString()); }});
    ApplyProperties(properties, actions);
}

} // namespace KWB
} // namespace Corvanta
