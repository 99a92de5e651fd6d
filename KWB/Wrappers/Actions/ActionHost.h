#pragma once
// What the document actions (KWB/Wrappers/Actions) need of the view they run
// in, a view they know only by its name: its page count, turning to a page,
// the window their questions and messages belong to, and opening a PDF in a
// tab of its main window. The document views provide it
// (KWB/Views/DocViewActionHost.h), installed by the application object before
// any view exists. Without one, an action run in a view does nothing that
// needs the view: a go-to does not turn, a question has no parent window, a
// PDF is not opened in a tab. GUI thread only.

#include "KWB/Util/Model/PdfTargets.h"

#include <QtGlobal>

class QWidget;

namespace Corvanta {
namespace KWB {

class MainDocView;

class ActionHost {
public:
    virtual ~ActionHost() = default;

    // `view` is never null for these.
    virtual quint32 GetPageCount(MainDocView* view) const = 0;
    virtual void GoToPage(MainDocView* view, quint32 pageNo) const = 0;
    virtual QWidget* GetWindow(MainDocView* view) const = 0;
    // Opens a PDF in a tab through the view's main window while the view
    // lives.
    virtual Util::PdfTabOpener GetTabOpener(MainDocView* view) const = 0;

    // The host in use, or null.
    static const ActionHost* Get();
    // `host` serves from now on (null: none); the caller keeps it alive.
    static void Install(const ActionHost* host);

    // The window of `view` for questions and messages; null without a view
    // or a host.
    static QWidget* WindowOf(MainDocView* view);
    // The tab opener of `view`; none without a view or a host.
    static Util::PdfTabOpener TabOpenerOf(MainDocView* view);
};

} // namespace KWB
} // namespace Corvanta
