#pragma once
// Removes the listed fields (numbers ascending) from the page in one call.
// A removal the library refuses ends the first run as failed: the base
// brings back the fields removed before it and the items stay.

#include "KWB/AcroForms/FormFieldsCommand.h"

namespace Corvanta {
namespace KWB {

class DeleteFormFieldsCommand : public FormFieldsCommand {
public:
    DeleteFormFieldsCommand(unsigned int pageNo, QList<unsigned int> formFieldIndexes, PdfDocument* document,
                            MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    void Update(bool isRedo);
};

} // namespace KWB
} // namespace Corvanta
