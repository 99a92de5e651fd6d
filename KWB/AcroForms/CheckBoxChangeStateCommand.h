#pragma once
// A check box's state change as one undo step. The filling path writes the value into the
// document itself, so the first run writes nothing; undo and redo refresh
// the field on the active page.

#include "KWB/AcroForms/FormFieldsCommand.h"

#include "DOD/Util/StringTypes.h"

#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWB {

class CheckBoxChangeStateCommand : public FormFieldsCommand {
public:
    CheckBoxChangeStateCommand(unsigned int pageNo, unsigned int formFieldIndex, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override {}
    void RedoAction() override;

private:
    void Refresh();

};

} // namespace KWB
} // namespace Corvanta
