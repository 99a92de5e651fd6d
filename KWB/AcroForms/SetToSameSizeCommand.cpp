#include "KWB/AcroForms/SetToSameSizeCommand.h"

namespace Corvanta {
namespace KWB {

SetToSameSizeCommand::SetToSameSizeCommand(unsigned int pageNo, QSizeF size, QList<unsigned int> formFieldIndexes,
                                            PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsSizeCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_size(size)
{
}

void SetToSameSizeCommand::Write(AcroFormField& field, int)
{
    field.Resize(m_size.width(), m_size.height());
}

} // namespace KWB
} // namespace Corvanta
