#pragma once
// The model of a list box (KWB/AcroForms/AcroFormField.h).

#include "KWB/AcroForms/AcroFormField.h"

#include "DOD/DAL/ListBox.h"

namespace Corvanta {
namespace KWB {

class ListBoxAcroForm : public AcroFormField {
    Q_OBJECT
public:
    ListBoxAcroForm(std::shared_ptr<DOD::DAL::ListBox> field, PdfDocument* document, QObject* parent = nullptr);
    ~ListBoxAcroForm() override = default;

    FormFieldsTypes GetType() const override { return FF_LIST_BOX; }
    std::shared_ptr<DOD::DAL::ListBox> GetDODListBox() const { return Typed<DOD::DAL::ListBox>(); }
};

} // namespace KWB
} // namespace Corvanta
