#include "KWB/AcroForms/SetToSameHeightCommand.h"

namespace Corvanta {
namespace KWB {

SetToSameHeightCommand::SetToSameHeightCommand(unsigned int pageNo, double height, QList<unsigned int> formFieldIndexes,
                                                PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsSizeCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_height(height)
{
}

void SetToSameHeightCommand::Write(AcroFormField& field, int)
{
    field.Resize(-1, m_height);
}

} // namespace KWB
} // namespace Corvanta
