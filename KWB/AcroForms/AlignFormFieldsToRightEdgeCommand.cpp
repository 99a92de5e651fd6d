#include "KWB/AcroForms/AlignFormFieldsToRightEdgeCommand.h"

namespace Corvanta {
namespace KWB {

AlignFormFieldsToRightEdgeCommand::AlignFormFieldsToRightEdgeCommand(unsigned int pageNo, double edge, QList<unsigned int> formFieldIndexes,
                                                                      PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_edge(edge)
{
}

void AlignFormFieldsToRightEdgeCommand::Write(AcroFormField& field, int)
{
    const QRectF g = field.GetGeometry();
    field.Shift(m_edge - (g.x() + g.width()), 0);
}

} // namespace KWB
} // namespace Corvanta
