#include "KWB/AcroForms/SingleChoiceChangeCurrentSelectionCommand.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"

namespace Corvanta {
namespace KWB {

SingleChoiceChangeCurrentSelectionCommand::SingleChoiceChangeCurrentSelectionCommand(unsigned int pageNo, unsigned int widgetNumber, QString itemText, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsCommand(pageNo, {widgetNumber}, document, controler, parent), m_itemText(std::move(itemText))
{
}

void SingleChoiceChangeCurrentSelectionCommand::Refresh()
{
    if (FormFieldsControler* page = m_controler ? m_controler->GetActiveFormFieldControler() : nullptr)
        page->UpdateViewAfterComboBoxChangedSelection(m_formFieldIndexes.value(0));
}

void SingleChoiceChangeCurrentSelectionCommand::UndoAction()
{
    Refresh();
}

void SingleChoiceChangeCurrentSelectionCommand::RedoAction()
{
    Refresh();
}

} // namespace KWB
} // namespace Corvanta
