/*
 * Spaces form fields evenly down a page by setting their y positions.
 */
#include "KWB/AcroForms/DistributeVerticallyCommand.h"

namespace Corvanta {
namespace KWB {

DistributeVerticallyCommand::DistributeVerticallyCommand(unsigned int pageNo, double firstCentre, double step, QList<unsigned int> formFieldIndexes,
                                                          PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_firstCentre(firstCentre), m_step(step)
{
}

void DistributeVerticallyCommand::Write(AcroFormField& field, int position)
{
    const QRectF g = field.GetGeometry();
    // The negation turns the y-down centre into y-up, and half the height leads to the lower edge:
    // firstCentre 100, step 50, height 20 and position 0 give -150 - 10 = -160.
    field.SetYPosition(-(m_firstCentre + (position + 1) * m_step) - 0.5 * g.height());
}

} // namespace KWB
} // namespace Corvanta
