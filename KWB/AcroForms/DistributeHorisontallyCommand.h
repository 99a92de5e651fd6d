#pragma once
// Puts the horizontal centre of the i-th listed field (from 1) at
// firstCentre + i x step.

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class DistributeHorisontallyCommand : public FormFieldsPlacementCommand {
public:
    DistributeHorisontallyCommand(unsigned int pageNo, double firstCentre, double step, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_firstCentre;
    double m_step;
};

} // namespace KWB
} // namespace Corvanta
