#include "KWB/AcroForms/MultiChoiceChangeCurrentSelectionCommand.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"

namespace Corvanta {
namespace KWB {

MultiChoiceChangeCurrentSelectionCommand::MultiChoiceChangeCurrentSelectionCommand(unsigned int pageNo, unsigned int widgetNumber, QStringList itemsText, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsCommand(pageNo, {widgetNumber}, document, controler, parent), m_itemsText(std::move(itemsText))
{
}

void MultiChoiceChangeCurrentSelectionCommand::Refresh()
{
    if (FormFieldsControler* page = m_controler ? m_controler->GetActiveFormFieldControler() : nullptr)
        page->UpdateViewAfterMultiChoiceChangingSelection(m_formFieldIndexes.value(0));
}

void MultiChoiceChangeCurrentSelectionCommand::UndoAction()
{
    Refresh();
}

void MultiChoiceChangeCurrentSelectionCommand::RedoAction()
{
    Refresh();
}

} // namespace KWB
} // namespace Corvanta
