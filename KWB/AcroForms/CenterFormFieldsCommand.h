#pragma once
// Shifts every listed field by the horizontal and the PDF vertical shift
// (the vertical one comes first).

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class CenterFormFieldsCommand : public FormFieldsPlacementCommand {
public:
    CenterFormFieldsCommand(unsigned int pageNo, double verticalShift, double horizontalShift, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_verticalShift;
    double m_horizontalShift;
};

} // namespace KWB
} // namespace Corvanta
