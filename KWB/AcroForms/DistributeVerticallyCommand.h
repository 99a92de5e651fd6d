#pragma once
// Puts the vertical centre of the i-th listed field (from 1) at the
// geometry y firstCentre + i x step (y down).

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class DistributeVerticallyCommand : public FormFieldsPlacementCommand {
public:
    DistributeVerticallyCommand(unsigned int pageNo, double firstCentre, double step, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_firstCentre;
    double m_step;
};

} // namespace KWB
} // namespace Corvanta
