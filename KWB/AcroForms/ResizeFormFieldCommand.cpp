#include "KWB/AcroForms/ResizeFormFieldCommand.h"

namespace Corvanta {
namespace KWB {

ResizeFormFieldCommand::ResizeFormFieldCommand(unsigned int pageNo, unsigned int formFieldIndex, QRectF newSize,
                                               PdfDocument* document, MainFormFieldsControler* controler,
                                               QUndoCommand* parent)
    : FormFieldsSizeCommand(pageNo, {formFieldIndex}, document, controler, parent), m_newSize(newSize)
{
}

void ResizeFormFieldCommand::Write(AcroFormField& field, int)
{
    field.SetGeometry(m_newSize);
}

} // namespace KWB
} // namespace Corvanta
