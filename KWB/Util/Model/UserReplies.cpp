#include "KWB/Util/Model/UserReplies.h"

#include "KWB/Model/DebugLogger.h"

#include <atomic>

namespace Corvanta {
namespace KWB {
namespace Util {

namespace {

// No window can be shown: nothing is agreed to, and the text is kept in the log.
class LoggedReplies : public UserReplies {
public:
    bool AskYesNo(const QString& question, QWidget*) override
    {
        KWB_LOG << Message("Question answered No, no message box installed: " + question);
        return false;
    }
    void ShowInformation(const QString& text, QWidget*) override
    {
        KWB_LOG << Message("Information, no message box installed: " + text);
    }
    void ShowError(const QString& text, QWidget*) override
    {
        KWB_LOG << Message("Error, no message box installed: " + text);
    }
};

LoggedReplies l_loggedReplies;
std::atomic<UserReplies*> l_installed{nullptr};

} // namespace

UserReplies& UserReplies::Get()
{
    UserReplies* installed = l_installed.load();
    return installed != nullptr ? *installed : static_cast<UserReplies&>(l_loggedReplies);
}

void UserReplies::Install(UserReplies* replies)
{
    l_installed.store(replies);
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
