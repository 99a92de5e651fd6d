#include "KWB/AcroForms/AlignFormFieldsToLeftEdgeCommand.h"

namespace Corvanta {
namespace KWB {

AlignFormFieldsToLeftEdgeCommand::AlignFormFieldsToLeftEdgeCommand(unsigned int pageNo, double edge, QList<unsigned int> formFieldIndexes,
                                                                    PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_edge(edge)
{
}

void AlignFormFieldsToLeftEdgeCommand::Write(AcroFormField& field, int)
{
    const QRectF g = field.GetGeometry();
    field.Shift(m_edge - g.x(), 0);
}

} // namespace KWB
} // namespace Corvanta
