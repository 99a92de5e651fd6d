#include "KWB/AcroForms/CheckBoxAcroForm.h"

namespace Corvanta {
namespace KWB {

CheckBoxAcroForm::CheckBoxAcroForm(std::shared_ptr<DOD::DAL::CheckBox> field, PdfDocument* document, QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
