#pragma once
// The model of a radio button (KWB/AcroForms/AcroFormField.h).

#include "KWB/AcroForms/AcroFormField.h"

#include "DOD/DAL/RadioButton.h"

namespace Corvanta {
namespace KWB {

class RadioButtonAcroForm : public AcroFormField {
    Q_OBJECT
public:
    RadioButtonAcroForm(std::shared_ptr<DOD::DAL::RadioButton> field, PdfDocument* document, QObject* parent = nullptr);
    ~RadioButtonAcroForm() override = default;

    FormFieldsTypes GetType() const override { return FF_RADIO_BUTTON; }
    std::shared_ptr<DOD::DAL::RadioButton> GetDODRadioButton() const { return Typed<DOD::DAL::RadioButton>(); }
};

} // namespace KWB
} // namespace Corvanta
