#pragma once
// The model of a push button (KWB/AcroForms/AcroFormField.h).

#include "KWB/AcroForms/AcroFormField.h"

#include "DOD/DAL/PushButton.h"

namespace Corvanta {
namespace KWB {

class PushButtonAcroForm : public AcroFormField {
    Q_OBJECT
public:
    PushButtonAcroForm(std::shared_ptr<DOD::DAL::PushButton> field, PdfDocument* document, QObject* parent = nullptr);
    ~PushButtonAcroForm() override = default;

    FormFieldsTypes GetType() const override { return FF_PUSH_BUTTON; }
    std::shared_ptr<DOD::DAL::PushButton> GetDODPushButton() const { return Typed<DOD::DAL::PushButton>(); }
};

} // namespace KWB
} // namespace Corvanta
