#pragma once
// Puts the bottom edge of every listed field on `edge` (y down).

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class AlignFormFieldsToBottomEdgeCommand : public FormFieldsPlacementCommand {
public:
    AlignFormFieldsToBottomEdgeCommand(unsigned int pageNo, double edge, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_edge;
};

} // namespace KWB
} // namespace Corvanta
