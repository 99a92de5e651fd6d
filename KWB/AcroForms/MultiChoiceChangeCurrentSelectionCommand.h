#pragma once
// A list box's new selection as one undo step. The filling path writes the value into the
// document itself, so the first run writes nothing; undo and redo refresh
// the field on the active page.

#include "KWB/AcroForms/FormFieldsCommand.h"

#include "DOD/Util/StringTypes.h"

#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWB {

class MultiChoiceChangeCurrentSelectionCommand : public FormFieldsCommand {
public:
    MultiChoiceChangeCurrentSelectionCommand(unsigned int pageNo, unsigned int widgetNumber, QStringList itemsText, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override {}
    void RedoAction() override;

private:
    void Refresh();
    QStringList m_itemsText;
};

} // namespace KWB
} // namespace Corvanta
