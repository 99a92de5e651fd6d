#include "KWB/AcroForms/PushButtonAcroForm.h"

namespace Corvanta {
namespace KWB {

PushButtonAcroForm::PushButtonAcroForm(std::shared_ptr<DOD::DAL::PushButton> field, PdfDocument* document,
                                       QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
