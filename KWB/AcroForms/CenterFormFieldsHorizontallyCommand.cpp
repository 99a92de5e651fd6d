#include "KWB/AcroForms/CenterFormFieldsHorizontallyCommand.h"

namespace Corvanta {
namespace KWB {

CenterFormFieldsHorizontallyCommand::CenterFormFieldsHorizontallyCommand(unsigned int pageNo, double shift, QList<unsigned int> formFieldIndexes,
                                                                          PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_shift(shift)
{
}

void CenterFormFieldsHorizontallyCommand::Write(AcroFormField& field, int)
{
    field.Shift(m_shift, 0);
}

} // namespace KWB
} // namespace Corvanta
