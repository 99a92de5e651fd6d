#include "KWB/AcroForms/TextChangeContentCommand.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"

namespace Corvanta {
namespace KWB {

TextChangeContentCommand::TextChangeContentCommand(unsigned int pageNo, unsigned int widgetNumber, DOD::Util::U16String textContent, PdfDocument* document,
           MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsCommand(pageNo, {widgetNumber}, document, controler, parent), m_textContent(std::move(textContent))
{
}

void TextChangeContentCommand::Refresh()
{
    if (FormFieldsControler* page = m_controler ? m_controler->GetActiveFormFieldControler() : nullptr)
        page->UpdateViewAfterTextChangingContent(m_formFieldIndexes.value(0));
}

void TextChangeContentCommand::UndoAction()
{
    Refresh();
}

void TextChangeContentCommand::RedoAction()
{
    Refresh();
}

} // namespace KWB
} // namespace Corvanta
