#pragma once
// Shifts every listed field by (x, PDF y); the items move by the shift,
// back on undo.

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class MoveFormFieldsCommand : public FormFieldsPlacementCommand {
public:
    MoveFormFieldsCommand(unsigned int pageNo, double xPosShift, double yPosShift, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;
    void Update(FormFieldsControler& page) override;
    void UndoAction() override;

private:
    double m_xPosShift;
    double m_yPosShift;
};

} // namespace KWB
} // namespace Corvanta
