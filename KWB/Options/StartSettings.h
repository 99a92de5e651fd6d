#pragma once
// The settings of folivex as the program starts: every settings file read
// the one way of KWB/Options/Model/SettingsFile.h, after the engines are set up
// (their settings need them), and the one message about the files that
// could not be read, shown once the main window is there. The user-interface
// scale ("Options.UI.Common.xml") is read earlier, before any widget exists,
// through the same reading.

#include <QString>

class QWidget;

namespace Corvanta {
namespace KWB {

class ErrorHandler;

// The user-interface settings with the recent files, the conversion and
// PDF-creation preferences and both engines' settings. False only when the
// conversion engine's installed defaults cannot be read (the program is
// incomplete; `handler` holds why); a damaged file of the user's never fails.
bool LoadStartSettings(ErrorHandler& handler);

// The one message about the settings files set aside so far
// (KWB/Options/Model/SettingsFile.h), over `parent`; nothing when there are none.
// GUI thread.
void ShowDamagedSettingsNotice(QWidget* parent);

// Shows the message about the settings files set aside so far, as soon as
// the event loop runs, over `window`.
void NoticeDamagedSettings(QWidget* window);

// The print relay's notice, once, after its settings were read: the damaged
// files set aside and, when the PDF-creation engine's file was one of them,
// the security settings the PDF files are now made with (encryption and
// passwords). The text of the notice; empty when nothing was set aside.
QString RelayDamagedSettingsText();
// Shows that text in a box as soon as the event loop runs, and writes it to
// the log as one line ("Damaged settings notice: ...").
void NoticeRelayDamagedSettings();

} // namespace KWB
} // namespace Corvanta
