#include "KWB/AcroForms/TextAcroForm.h"

namespace Corvanta {
namespace KWB {

TextAcroForm::TextAcroForm(std::shared_ptr<DOD::DAL::Text> field, PdfDocument* document, QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
