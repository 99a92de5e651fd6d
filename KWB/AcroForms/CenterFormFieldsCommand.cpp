#include "KWB/AcroForms/CenterFormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

CenterFormFieldsCommand::CenterFormFieldsCommand(unsigned int pageNo, double verticalShift, double horizontalShift, QList<unsigned int> formFieldIndexes,
                                                  PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_verticalShift(verticalShift), m_horizontalShift(horizontalShift)
{
}

void CenterFormFieldsCommand::Write(AcroFormField& field, int)
{
    field.Shift(m_horizontalShift, m_verticalShift);
}

} // namespace KWB
} // namespace Corvanta
