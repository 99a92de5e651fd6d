/*
 * Lets the document actions work on a MainDocView through one stateless constant object, whose
 * address InstallDocViewActionHost hands to ActionHost. Its methods forward to the view they are
 * given, so this single object serves several views at once.
 */
#include "KWB/Views/DocViewActionHost.h"

#include "KWB/FilePathsAndSourceName.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/Actions/ActionHost.h"

#include <QPointer>

namespace Corvanta {
namespace KWB {

namespace {

class DocViewActionHost : public ActionHost {
public:
    quint32 GetPageCount(MainDocView* view) const override { return view->GetPageCount(); }
    void GoToPage(MainDocView* view, quint32 pageNo) const override { view->GoToPage(pageNo, false); }
    QWidget* GetWindow(MainDocView* view) const override { return view; }
    Util::PdfTabOpener GetTabOpener(MainDocView* view) const override
    {
        // The returned function may be called after the view is gone: the guard is null then, and
        // the opener reports false.
        QPointer<BasicDocView> guard(view);
        return [guard](const QString& path, const QString& shownName) {
            if (!guard)
                return false;
            emit guard->OpenFilesRequest(FilePathsAndSourceNames{FilePathsAndSourceName{path, shownName, QString()}});
            return true;
        };
    }
};

const DocViewActionHost l_docViewActionHost;

} // namespace

void InstallDocViewActionHost()
{
    ActionHost::Install(&l_docViewActionHost);
}

} // namespace KWB
} // namespace Corvanta
