/*
 * Routes the models' questions and messages to the dialog classes through one static object, which
 * lives as long as the program, so the pointer given to Install stays valid.
 */
#include "KWB/Dialogs/MessageBoxReplies.h"

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Util/Model/UserReplies.h"

namespace Corvanta {
namespace KWB {

namespace {

class MessageBoxReplies : public Util::UserReplies {
public:
    bool AskYesNo(const QString& question, QWidget* parent) override
    {
        // Any result other than KWBYes counts as a No.
        return QuestionMessageDialog::ShowQuestion(question, KWBYes | KWBNo, QString(), parent) == KWBYes;
    }
    void ShowInformation(const QString& text, QWidget* parent) override { InfoMessageDialog::ShowInfo(text, parent); }
    void ShowError(const QString& text, QWidget* parent) override { ErrorMessageDialog::ShowError(text, parent); }
};

MessageBoxReplies l_messageBoxReplies;

} // namespace

void InstallMessageBoxReplies()
{
    Util::UserReplies::Install(&l_messageBoxReplies);
}

} // namespace KWB
} // namespace Corvanta
