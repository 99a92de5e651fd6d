/*
 * The first run creates the field through the page; after that, undo and redo only update the
 * view. All three go through Update, told apart by its flags: true and true for the first run,
 * true and false for a redo, false and false for an undo.
 */
#include "KWB/AcroForms/AddNewFormFieldCommand.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/Model/Error.h"
#include "KWB/Wrappers/PdfPage.h"

namespace Corvanta {
namespace KWB {

AddNewFormFieldCommand::AddNewFormFieldCommand(FormFieldsTypes type, unsigned int pageNo, unsigned int index,
                                               QRectF rect, QString name, PdfDocument* document,
                                               MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsCommand(pageNo, {index}, document, controler, parent), m_type(type), m_index(index), m_rect(rect),
      m_name(std::move(name))
{
}

void AddNewFormFieldCommand::Update(bool isRedo, bool isFirstTimeRedo)
{
    if (FormFieldsControler* page = PageControler())
        page->UpdateViewAfterNewFormFieldIsAdded(isRedo, isFirstTimeRedo, m_index);
}

void AddNewFormFieldCommand::UndoAction()
{
    Update(false, false);
}

void AddNewFormFieldCommand::FirstTimeRedoAction()
{
    // Types 0 to 5 pass; FF_NONE, which is 6, throws before the page is touched.
    if (quint32(m_type) > FF_LIST_BOX)
        throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, 0, "no form field type to add");
    Error error;
    Page()->AddNewFormField(m_type, m_name, m_rect, &error);
    // Thrown ahead of Update, so the view is not told of a refused field.
    if (!error.IsEmpty())
        throw error;
    Update(true, true);
}

void AddNewFormFieldCommand::RedoAction()
{
    Update(true, false);
}

} // namespace KWB
} // namespace Corvanta
