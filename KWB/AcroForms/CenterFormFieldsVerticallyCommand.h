#pragma once
// Shifts every listed field by `shift` along the PDF y (up).

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class CenterFormFieldsVerticallyCommand : public FormFieldsPlacementCommand {
public:
    CenterFormFieldsVerticallyCommand(unsigned int pageNo, double shift, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_shift;
};

} // namespace KWB
} // namespace Corvanta
