#include "KWB/AcroForms/CenterFormFieldsVerticallyCommand.h"

namespace Corvanta {
namespace KWB {

CenterFormFieldsVerticallyCommand::CenterFormFieldsVerticallyCommand(unsigned int pageNo, double shift, QList<unsigned int> formFieldIndexes,
                                                                      PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_shift(shift)
{
}

void CenterFormFieldsVerticallyCommand::Write(AcroFormField& field, int)
{
    field.Shift(0, m_shift);
}

} // namespace KWB
} // namespace Corvanta
