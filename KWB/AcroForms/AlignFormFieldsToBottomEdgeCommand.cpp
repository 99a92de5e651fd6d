/*
 * Lines up the bottoms of the listed fields on one edge by shifting each vertically by its own
 * distance.
 */
#include "KWB/AcroForms/AlignFormFieldsToBottomEdgeCommand.h"

namespace Corvanta {
namespace KWB {

AlignFormFieldsToBottomEdgeCommand::AlignFormFieldsToBottomEdgeCommand(unsigned int pageNo, double edge, QList<unsigned int> formFieldIndexes,
                                                                        PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_edge(edge)
{
}

void AlignFormFieldsToBottomEdgeCommand::Write(AcroFormField& field, int)
{
    const QRectF g = field.GetGeometry();
    // With y 100 and height 40 the bottom is 140, so an edge at 130 passes 10.
    field.Shift(0, (g.y() + g.height()) - m_edge);
}

} // namespace KWB
} // namespace Corvanta
