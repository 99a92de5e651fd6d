#pragma once
// A radio button's state change as one undo step. The filling path writes
// the state into the document itself: all three actions are empty.

#include "KWB/AcroForms/FormFieldsCommand.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class RadioButtonChangeStateCommand : public FormFieldsCommand {
public:
    RadioButtonChangeStateCommand(bool isCurrentActiveValid, unsigned int pageNo, unsigned int newActiveButton,
                                  unsigned int currentActiveButton, PdfDocument* document,
                                  MainFormFieldsControler* controler, QString groupName,
                                  QUndoCommand* parent = nullptr);

protected:
    void UndoAction() override {}
    void FirstTimeRedoAction() override {}
    void RedoAction() override {}

private:
    bool m_isCurrentActiveValid;
    unsigned int m_currentActiveButton;
    QString m_groupName;
};

} // namespace KWB
} // namespace Corvanta
