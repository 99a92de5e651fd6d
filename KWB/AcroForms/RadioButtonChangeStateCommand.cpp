#include "KWB/AcroForms/RadioButtonChangeStateCommand.h"

namespace Corvanta {
namespace KWB {

RadioButtonChangeStateCommand::RadioButtonChangeStateCommand(bool isCurrentActiveValid, unsigned int pageNo,
                                                             unsigned int newActiveButton,
                                                             unsigned int currentActiveButton, PdfDocument* document,
                                                             MainFormFieldsControler* controler, QString groupName,
                                                             QUndoCommand* parent)
    : FormFieldsCommand(pageNo, {newActiveButton}, document, controler, parent),
      m_isCurrentActiveValid(isCurrentActiveValid), m_currentActiveButton(currentActiveButton),
      m_groupName(std::move(groupName))
{
}

} // namespace KWB
} // namespace Corvanta
