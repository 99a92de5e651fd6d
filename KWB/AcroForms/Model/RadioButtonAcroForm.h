#pragma once
// The model of one radio button, one widget of a radio-group field
// (KWB/AcroForms/Model/AcroFormField.h): names (the group's), on and default
// state (true for on), exported value, the group's two flags, the other
// buttons of the group, its pictures and the keys "Name", "RadioChecked",
// "RadioNoToggleOff", "RadioUnison", "RadioExportedValue" (not written) of
// the property map; "ReadOnly", "Required" and "ToolTip" reach every button
// of the group.

#include "KWB/AcroForms/Model/ToggleAcroForm.h"

#include "DOD/DAL/RadioButton.h"

namespace Corvanta {
namespace KWB {

class RadioButtonAcroForm : public ToggleAcroForm<DOD::DAL::RadioButton, RadioButtonAcroForm, FF_RADIO_BUTTON> {
    Q_OBJECT
public:
    // Any other value goes to the library unchanged.
    enum Flag : quint32 { NoToggleToOff = 0, RadiosInUnison = 1 };

    using ToggleAcroForm::ToggleAcroForm;

    void SetProperties(QMap<QString, QVariant>& properties) override;

    bool GetRadioSpecificFlag(Flag flag) const;
    void SetRadioButtonFlag(Flag flag, bool on);
    // Whether another button of the group shows on as well (a file whose
    // buttons are all on): a click on this one still picks it.
    bool OthersOfGroupOn() const;

    std::shared_ptr<DOD::DAL::RadioButton> GetDODRadioButton() const { return Typed<DOD::DAL::RadioButton>(); }
};

} // namespace KWB
} // namespace Corvanta
