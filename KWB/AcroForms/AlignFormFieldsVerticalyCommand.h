#pragma once
// Puts the horizontal centre of every listed field on the vertical line
// `line`.

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class AlignFormFieldsVerticalyCommand : public FormFieldsPlacementCommand {
public:
    AlignFormFieldsVerticalyCommand(unsigned int pageNo, double line, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_line;
};

} // namespace KWB
} // namespace Corvanta
