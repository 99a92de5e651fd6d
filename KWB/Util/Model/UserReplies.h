#pragma once
// How the models speak to the user without knowing a dialog: a yes/no
// question, an information and an error message, each shown over a parent
// window. The application's message boxes provide them (see
// KWB/Dialogs/MessageBoxReplies.h), installed by the application object
// before any window exists; until then a question is answered No and a
// message is only written to the log. GUI thread only.

#include <QString>

class QWidget;

namespace Corvanta {
namespace KWB {
namespace Util {

class UserReplies {
public:
    virtual ~UserReplies() = default;

    // Yes and No, the box opening on No; true for Yes only.
    virtual bool AskYesNo(const QString& question, QWidget* parent) = 0;
    virtual void ShowInformation(const QString& text, QWidget* parent) = 0;
    virtual void ShowError(const QString& text, QWidget* parent) = 0;

    // The replies in use (never null: without an installed one, the log's).
    static UserReplies& Get();
    // `replies` serves from now on (null: the log's again); the caller keeps
    // it alive while it is installed.
    static void Install(UserReplies* replies);
};

} // namespace Util
} // namespace KWB
} // namespace Corvanta
