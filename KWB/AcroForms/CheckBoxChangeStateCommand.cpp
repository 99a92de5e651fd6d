#include "KWB/AcroForms/CheckBoxChangeStateCommand.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"

namespace Corvanta {
namespace KWB {

CheckBoxChangeStateCommand::CheckBoxChangeStateCommand(unsigned int pageNo, unsigned int formFieldIndex, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsCommand(pageNo, {formFieldIndex}, document, controler, parent)
{
}

void CheckBoxChangeStateCommand::Refresh()
{
    if (FormFieldsControler* page = m_controler ? m_controler->GetActiveFormFieldControler() : nullptr)
        page->UpdateViewAfterCheckBoxChangingState(m_formFieldIndexes.value(0));
}

void CheckBoxChangeStateCommand::UndoAction()
{
    Refresh();
}

void CheckBoxChangeStateCommand::RedoAction()
{
    Refresh();
}

} // namespace KWB
} // namespace Corvanta
