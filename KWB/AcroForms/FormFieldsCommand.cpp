/*
 * Runs the first write, the undo and the redo of an edit that covers several form fields of one
 * page. The first run passes each listed field to the subclass's Write through ForEachField, then
 * UpdatePage has the page's controller place the items again. Undo and redo skip the writing and
 * only update the view. Size commands differ in the Update they choose.
 */
#include "KWB/AcroForms/FormFieldsCommand.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

namespace Corvanta {
namespace KWB {

FormFieldsCommand::FormFieldsCommand(unsigned int pageNo, QList<unsigned int> formFieldIndexes,
                                     PdfDocument* document, MainFormFieldsControler* controler,
                                     QUndoCommand* parent)
    : UndoCommand(document, parent, nullptr), m_pageNo(pageNo), m_formFieldIndexes(std::move(formFieldIndexes)),
      m_controler(controler)
{
}

std::shared_ptr<PdfPage> FormFieldsCommand::Page() const
{
    std::shared_ptr<PdfPage> page = GetDocument()->GetPdfPage(m_pageNo);
    if (!page)
        throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
    return page;
}

FormFieldsControler* FormFieldsCommand::PageControler() const
{
    // Pages count from 1 and controllers from 0, so page 3 is at position 2. The test for 0 comes
    // first because the unsigned subtraction would wrap round.
    FormFieldsControler* page =
        m_controler && m_pageNo > 0 ? m_controler->GetFormsControlerAtPosition(m_pageNo - 1) : nullptr;
    if (!page)
        KWB_LOG << Message(QStringLiteral("No form-field controller for page %1 to update").arg(m_pageNo));
    return page;
}

void FormFieldsCommand::ForEachField(const std::function<void(AcroFormField& field, int position)>& write) const
{
    // An empty list leaves before Page() is called, so it does not throw even for a page number
    // outside the document.
    if (m_formFieldIndexes.isEmpty())
        return;
    const QVector<AcroFormPtr> fields = Page()->GetFormFields();
    for (int position = 0; position < m_formFieldIndexes.size(); ++position) {
        const unsigned int index = m_formFieldIndexes.at(position);
        const AcroFormPtr field = index < unsigned(fields.size()) ? fields.at(int(index)) : AcroFormPtr();
        if (!field)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__, 0,
                        "no form field " + std::to_string(index) + " on page " + std::to_string(m_pageNo));
        write(*field, position);
    }
}

void FormFieldsPlacementCommand::Update(FormFieldsControler& page)
{
    page.UpdateFormFieldsAfterAligningOperation(m_formFieldIndexes);
}

void FormFieldsPlacementCommand::UpdatePage()
{
    // The view is optional here: without a controller the document keeps the edit and only the
    // update of the items is left out.
    if (FormFieldsControler* page = PageControler())
        Update(*page);
}

void FormFieldsPlacementCommand::UndoAction()
{
    UpdatePage();
}

void FormFieldsPlacementCommand::FirstTimeRedoAction()
{
    ForEachField([this](AcroFormField& field, int position) { Write(field, position); });
    UpdatePage();
}

void FormFieldsPlacementCommand::RedoAction()
{
    UpdatePage();
}

void FormFieldsSizeCommand::Update(FormFieldsControler& page)
{
    page.UpdateFormFieldsAfterSetToSizeOperation(m_formFieldIndexes);
}

} // namespace KWB
} // namespace Corvanta
