/*
 * Spaces form fields evenly across a page by setting their x positions; y and size are left alone.
 */
#include "KWB/AcroForms/DistributeHorisontallyCommand.h"

namespace Corvanta {
namespace KWB {

DistributeHorisontallyCommand::DistributeHorisontallyCommand(unsigned int pageNo, double firstCentre, double step, QList<unsigned int> formFieldIndexes,
                                                              PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_firstCentre(firstCentre), m_step(step)
{
}

void DistributeHorisontallyCommand::Write(AcroFormField& field, int position)
{
    const QRectF g = field.GetGeometry();
    // position starts at 0: with firstCentre 100, step 50 and width 20, the first field gets 150 -
    // 10 = 140.
    field.SetXPosition(m_firstCentre + (position + 1) * m_step - 0.5 * g.width());
}

} // namespace KWB
} // namespace Corvanta
