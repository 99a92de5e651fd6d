#pragma once
// The model of one check-box widget (KWB/AcroForms/Model/AcroFormField.h): names,
// checked and default state (true for checked), exported value, the other
// widgets of its field, its pictures (appearance i in picture i) and the
// keys "Name", "CheckBoxChecked", "CheckBoxExportedValue" (not written) of
// the property map; "ReadOnly", "Required" and "ToolTip" reach every
// widget of the field.

#include "KWB/AcroForms/Model/ToggleAcroForm.h"

#include "DOD/DAL/CheckBox.h"

namespace Corvanta {
namespace KWB {

class CheckBoxAcroForm : public ToggleAcroForm<DOD::DAL::CheckBox, CheckBoxAcroForm, FF_CHECK_BOX> {
    Q_OBJECT
public:
    using ToggleAcroForm::ToggleAcroForm;

    void SetProperties(QMap<QString, QVariant>& properties) override;

    std::shared_ptr<DOD::DAL::CheckBox> GetDODCheckBox() const { return Typed<DOD::DAL::CheckBox>(); }
};

} // namespace KWB
} // namespace Corvanta
