/*
 * Hands the field, the document and the Qt parent on to AcroFormField, keeping nothing itself.
 */
#include "KWB/AcroForms/ComboBoxAcroForm.h"

namespace Corvanta {
namespace KWB {

ComboBoxAcroForm::ComboBoxAcroForm(std::shared_ptr<DOD::DAL::ComboBox> field, PdfDocument* document, QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
