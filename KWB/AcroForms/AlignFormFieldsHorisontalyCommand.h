#pragma once
// Puts the vertical centre of every listed field on the horizontal line
// `line` (y down).

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class AlignFormFieldsHorisontalyCommand : public FormFieldsPlacementCommand {
public:
    AlignFormFieldsHorisontalyCommand(unsigned int pageNo, double line, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_line;
};

} // namespace KWB
} // namespace Corvanta
