#pragma once
// A remote go-to action: a page of another file. Running it opens the file
// through the desktop in the safe form of KWB::Util::OpenPdfRemoteFile: a
// relative path is taken from the folder of the document holding the
// action, a PDF opens at once, any other file only after a question, a
// missing one is reported. The page and the window choice are kept but not
// used when opening.

#include "KWB/Wrappers/Actions/PDFAction.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class PDFRemoteGoToAction : public PDFAction {
    Q_OBJECT
public:
    explicit PDFRemoteGoToAction(QObject* parent);
    // A new library action to the page (from 1) of `file`, in a new window
    // when `newWindow`, else without a window entry. The destination comes
    // from the document `parent` is; without one the action stays without
    // library action. A library refusal passes to the caller.
    PDFRemoteGoToAction(QString file, unsigned int page, bool newWindow, QObject* parent);
    PDFRemoteGoToAction(std::shared_ptr<DOD::DAL::RemoteGoToAction> action, PdfDocument* document, QObject* parent);

    QString GetDestination() const { return m_file; }
    unsigned GetDestinationPageNoInFile() const { return m_page; }
    bool OpenInNewWindow() const { return m_newWindow; }
    // Whether the file was handed to the desktop.
    bool ExecuteAction(MainDocView* view) override;

private:
    unsigned m_page = 0;
    QString m_file;
    bool m_newWindow = false;
    std::shared_ptr<DOD::DAL::RemoteGoToAction> m_remote;
};

} // namespace KWB
} // namespace Corvanta
