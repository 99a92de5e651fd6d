#include "KWB/AcroForms/SetToSameWidthCommand.h"

namespace Corvanta {
namespace KWB {

SetToSameWidthCommand::SetToSameWidthCommand(unsigned int pageNo, double width, QList<unsigned int> formFieldIndexes,
                                              PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsSizeCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_width(width)
{
}

void SetToSameWidthCommand::Write(AcroFormField& field, int)
{
    field.Resize(m_width, -1);
}

} // namespace KWB
} // namespace Corvanta
