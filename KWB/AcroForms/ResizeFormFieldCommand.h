#pragma once
// Gives one field a whole new rectangle (from a drag of its handles); the
// item is rendered anew.

#include "KWB/AcroForms/FormFieldsCommand.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

class ResizeFormFieldCommand : public FormFieldsSizeCommand {
public:
    ResizeFormFieldCommand(unsigned int pageNo, unsigned int formFieldIndex, QRectF newSize, PdfDocument* document,
                           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void Write(AcroFormField& field, int position) override;

private:
    QRectF m_newSize;
};

} // namespace KWB
} // namespace Corvanta
