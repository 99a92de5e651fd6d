#include "KWB/AcroForms/RadioButtonAcroForm.h"

namespace Corvanta {
namespace KWB {

RadioButtonAcroForm::RadioButtonAcroForm(std::shared_ptr<DOD::DAL::RadioButton> field, PdfDocument* document,
                                         QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
