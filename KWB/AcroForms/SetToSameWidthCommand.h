#pragma once
// Gives every listed field the width; the left edge stays.

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class SetToSameWidthCommand : public FormFieldsSizeCommand {
public:
    SetToSameWidthCommand(unsigned int pageNo, double width, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    double m_width;
};

} // namespace KWB
} // namespace Corvanta
