/*
 * Deletes form fields as an undoable command. The first run removes them through the page wrapper
 * and then updates the page's view; the undo and redo steps here update the view alone.
 */
#include "KWB/AcroForms/DeleteFormFieldsCommand.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/Model/Error.h"
#include "KWB/Wrappers/PdfPage.h"

namespace Corvanta {
namespace KWB {

DeleteFormFieldsCommand::DeleteFormFieldsCommand(unsigned int pageNo, QList<unsigned int> formFieldIndexes,
                                                 PdfDocument* document, MainFormFieldsControler* controler,
                                                 QUndoCommand* parent)
    : FormFieldsCommand(pageNo, std::move(formFieldIndexes), document, controler, parent)
{
}

void DeleteFormFieldsCommand::Update(bool isRedo)
{
    if (FormFieldsControler* page = PageControler())
        page->UpdateViewAfterFormFieldsDeleting(isRedo, m_formFieldIndexes);
}

void DeleteFormFieldsCommand::UndoAction()
{
    Update(false);
}

void DeleteFormFieldsCommand::FirstTimeRedoAction()
{
    Error error;
    Page()->RemoveFormFields(m_formFieldIndexes, &error);
    // Leaves before Update, so the view hears of a deletion only once the page has carried it out
    // without an error.
    if (!error.IsEmpty())
        throw error;
    Update(true);
}

void DeleteFormFieldsCommand::RedoAction()
{
    Update(true);
}

} // namespace KWB
} // namespace Corvanta
