/*
 * Centres the listed fields on one horizontal line by shifting each vertically by its own
 * distance.
 */
#include "KWB/AcroForms/AlignFormFieldsHorisontalyCommand.h"

namespace Corvanta {
namespace KWB {

AlignFormFieldsHorisontalyCommand::AlignFormFieldsHorisontalyCommand(unsigned int pageNo, double line, QList<unsigned int> formFieldIndexes,
                                                                      PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_line(line)
{
}

void AlignFormFieldsHorisontalyCommand::Write(AcroFormField& field, int)
{
    const QRectF g = field.GetGeometry();
    // With y 100 and height 40 the centre is 120, so a line at 150 passes -30.
    field.Shift(0, (g.y() + 0.5 * g.height()) - m_line);
}

} // namespace KWB
} // namespace Corvanta
