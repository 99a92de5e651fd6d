/*
 * Passes the shared list-box field on to the AcroFormField base, where GetDODListBox fetches it
 * typed.
 */
#include "KWB/AcroForms/ListBoxAcroForm.h"

namespace Corvanta {
namespace KWB {

ListBoxAcroForm::ListBoxAcroForm(std::shared_ptr<DOD::DAL::ListBox> field, PdfDocument* document, QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
