#pragma once
// A text field's new content as one undo step. The filling path writes the value into the
// document itself, so the first run writes nothing; undo and redo refresh
// the field on the active page.

#include "KWB/AcroForms/FormFieldsCommand.h"

#include "DOD/Util/StringTypes.h"

#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWB {

class TextChangeContentCommand : public FormFieldsCommand {
public:
    TextChangeContentCommand(unsigned int pageNo, unsigned int widgetNumber, DOD::Util::U16String textContent, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override {}
    void RedoAction() override;

private:
    void Refresh();
    DOD::Util::U16String m_textContent;
};

} // namespace KWB
} // namespace Corvanta
