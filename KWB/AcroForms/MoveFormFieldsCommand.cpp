#include "KWB/AcroForms/MoveFormFieldsCommand.h"
#include "KWB/AcroForms/FormFieldsControler.h"

namespace Corvanta {
namespace KWB {

MoveFormFieldsCommand::MoveFormFieldsCommand(unsigned int pageNo, double xPosShift, double yPosShift, QList<unsigned int> formFieldIndexes,
                                              PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent)
    : FormFieldsPlacementCommand(pageNo, std::move(formFieldIndexes), document, controler, parent), m_xPosShift(xPosShift), m_yPosShift(yPosShift)
{
}

void MoveFormFieldsCommand::Write(AcroFormField& field, int)
{
    field.Shift(m_xPosShift, m_yPosShift);
}

void MoveFormFieldsCommand::Update(FormFieldsControler& page)
{
    page.UpdateViewAfterFormFieldsMoving(m_xPosShift, m_yPosShift, m_formFieldIndexes);
}

void MoveFormFieldsCommand::UndoAction()
{
    if (FormFieldsControler* page = PageControler())
        page->UpdateViewAfterFormFieldsMoving(-m_xPosShift, -m_yPosShift, m_formFieldIndexes);
}

} // namespace KWB
} // namespace Corvanta
