#pragma once
// Gives every listed field the height; the top edge stays.

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class SetToSameHeightCommand : public FormFieldsSizeCommand {
public:
    SetToSameHeightCommand(unsigned int pageNo, double height, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_height;
};

} // namespace KWB
} // namespace Corvanta
