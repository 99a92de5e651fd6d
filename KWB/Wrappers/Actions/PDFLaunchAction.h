#pragma once
// A launch action: a program (or file) the document names. Running it goes
// through KWB::Util::StartPdfProgram: the command line is split into a
// program and its arguments (double quotes group), the user is asked with
// each of them shown as it will be passed, and on yes the program is started
// detached with that argument vector, never through a shell. The Windows
// parameters and the window choice are kept but not used.

#include "KWB/Wrappers/Actions/PDFAction.h"

#include <QString>

namespace Corvanta {
namespace KWB {

// The launch action's /Win dictionary.
struct WindowsParameters {
    QString defaultDirectory; // /D
    int operation = 0;        // /O: 0 "open", 1 "print"
    QString parameters;       // /P
};

class PDFLaunchAction : public PDFAction {
    Q_OBJECT
public:
    explicit PDFLaunchAction(QObject* parent);
    // A new library launch action; the library refuses an empty location
    // and that error passes to the caller.
    PDFLaunchAction(QString location, const WindowsParameters& parameters, bool newWindow, QObject* parent);
    PDFLaunchAction(std::shared_ptr<DOD::DAL::LaunchAction> action, PdfDocument* document, QObject* parent);

    QString GetLocation() const { return m_location; }
    WindowsParameters GetWindowsParameters() const;
    bool OpenInNewWindow() const { return m_newWindow; }
    // Whether the program was started.
    bool ExecuteAction(MainDocView* view) override;

private:
    QString m_location;
    QString m_defaultDirectory;
    int m_operation = 0;
    QString m_parameters;
    bool m_newWindow = false;
    std::shared_ptr<DOD::DAL::LaunchAction> m_launch;
};

} // namespace KWB
} // namespace Corvanta
