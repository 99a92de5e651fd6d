#pragma once
// Puts the right edge of every listed field on `edge`.

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class AlignFormFieldsToRightEdgeCommand : public FormFieldsPlacementCommand {
public:
    AlignFormFieldsToRightEdgeCommand(unsigned int pageNo, double edge, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_edge;
};

} // namespace KWB
} // namespace Corvanta
