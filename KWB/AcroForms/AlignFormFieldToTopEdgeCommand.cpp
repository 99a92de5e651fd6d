/*
 * Lines up the tops of the listed fields on one edge by shifting each vertically by its own
 * distance.
 */
#include "KWB/AcroForms/AlignFormFieldToTopEdgeCommand.h"

namespace Corvanta {
namespace KWB {

AlignFormFieldToTopEdgeCommand::AlignFormFieldToTopEdgeCommand(unsigned int pageNo, double edge, QList<unsigned int> formFieldIndexes,
                                                                PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_edge(edge)
{
}

void AlignFormFieldToTopEdgeCommand::Write(AcroFormField& field, int)
{
    const QRectF g = field.GetGeometry();
    // A top at 120 with the edge at 100 passes 20; a top at 90 passes -10.
    field.Shift(0, g.y() - m_edge);
}

} // namespace KWB
} // namespace Corvanta
