/*
 * Gives a DOD::DAL::ComboBox the common form-field interface: it reports FF_COMBO_BOX as its type
 * and returns the field under its own type through Typed, with no data added.
 */
#pragma once
// The model of a combo box (KWB/AcroForms/AcroFormField.h).

#include "KWB/AcroForms/AcroFormField.h"

#include "DOD/DAL/ComboBox.h"

namespace Corvanta {
namespace KWB {

class ComboBoxAcroForm : public AcroFormField {
    Q_OBJECT
public:
    ComboBoxAcroForm(std::shared_ptr<DOD::DAL::ComboBox> field, PdfDocument* document, QObject* parent = nullptr);
    ~ComboBoxAcroForm() override = default;

    FormFieldsTypes GetType() const override { return FF_COMBO_BOX; }
    std::shared_ptr<DOD::DAL::ComboBox> GetDODComboBox() const { return Typed<DOD::DAL::ComboBox>(); }
};

} // namespace KWB
} // namespace Corvanta
