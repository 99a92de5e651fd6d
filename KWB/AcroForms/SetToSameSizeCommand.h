#pragma once
// Gives every listed field the size; the top-left corner stays.

#include "KWB/AcroForms/FormFieldsCommand.h"
#include <QSizeF>

namespace Corvanta {
namespace KWB {

class SetToSameSizeCommand : public FormFieldsSizeCommand {
public:
    SetToSameSizeCommand(unsigned int pageNo, QSizeF size, QList<unsigned int> formFieldIndexes, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    QSizeF m_size;
};

} // namespace KWB
} // namespace Corvanta
