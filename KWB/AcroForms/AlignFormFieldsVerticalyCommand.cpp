#include "KWB/AcroForms/AlignFormFieldsVerticalyCommand.h"

namespace Corvanta {
namespace KWB {

AlignFormFieldsVerticalyCommand::AlignFormFieldsVerticalyCommand(unsigned int pageNo, double line, QList<unsigned int> formFieldIndexes,
                                                                  PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_line(line)
{
}

void AlignFormFieldsVerticalyCommand::Write(AcroFormField& field, int)
{
    const QRectF g = field.GetGeometry();
    field.Shift((m_line - g.x()) - 0.5 * g.width(), 0);
}

} // namespace KWB
} // namespace Corvanta
