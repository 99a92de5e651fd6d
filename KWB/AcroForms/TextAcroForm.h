#pragma once
// The model of a text field (KWB/AcroForms/AcroFormField.h).

#include "KWB/AcroForms/AcroFormField.h"

#include "DOD/DAL/Text.h"

namespace Corvanta {
namespace KWB {

class TextAcroForm : public AcroFormField {
    Q_OBJECT
public:
    TextAcroForm(std::shared_ptr<DOD::DAL::Text> field, PdfDocument* document, QObject* parent = nullptr);
    ~TextAcroForm() override = default;

    FormFieldsTypes GetType() const override { return FF_TEXT; }
    std::shared_ptr<DOD::DAL::Text> GetDODText() const { return Typed<DOD::DAL::Text>(); }
};

} // namespace KWB
} // namespace Corvanta
