#pragma once
// The model of a check box (KWB/AcroForms/AcroFormField.h).

#include "KWB/AcroForms/AcroFormField.h"

#include "DOD/DAL/CheckBox.h"

namespace Corvanta {
namespace KWB {

class CheckBoxAcroForm : public AcroFormField {
    Q_OBJECT
public:
    CheckBoxAcroForm(std::shared_ptr<DOD::DAL::CheckBox> field, PdfDocument* document, QObject* parent = nullptr);
    ~CheckBoxAcroForm() override = default;

    FormFieldsTypes GetType() const override { return FF_CHECK_BOX; }
    std::shared_ptr<DOD::DAL::CheckBox> GetDODCheckBox() const { return Typed<DOD::DAL::CheckBox>(); }
};

} // namespace KWB
} // namespace Corvanta
