#pragma once
// The thumbnails panel of the preview dock: a menu button row (reduce,
// enlarge) above the thumbnail area of the current document. Every SetDoc
// deletes the old area at once and builds a new one; the page commands call
// it after each change of the pages. The panel passes the area's requests up as its own signals: a page the user
// picked (CurrentPageChanged), the custom spreadsheet range requests and
// files dropped on it. Bound to a view, the area selects and shows the
// view's current page and then follows it; it is deleted before the view's
// document. GUI thread only.

#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/FilePathsAndSourceName.h"
#include "KWB/PreviewPanel/ThumbnailViewArea.h"
#include "KWB/Views/MainDocView.h"

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QWidget>

class QAction;
class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;
class MainDocView;
class ModeManager;

class ThumbnailsWidget : public QWidget {
    Q_OBJECT

public:
    explicit ThumbnailsWidget(ModeManager* modeManager, QWidget* parent = nullptr);
    ~ThumbnailsWidget() override;

    void SetDoc(IReadOnlyDoc* doc, unsigned short rotation);
    void SetCurrentMainDocView(MainDocView* view);
    void UpdateCECBackgroundColors(QMap<quint32, QColor> colors);
    // Deletes the thumbnail area at once (its items hold pages of the
    // document, which must go before the document does).
    void ReleaseArea();
    ThumbnailViewArea* GetThumbnailViewArea() const { return m_area.data(); }
    IReadOnlyDoc* GetDoc() const { return m_doc; }
    QAction* GetReduceAction() const { return m_reduce; }
    QAction* GetEnlargeAction() const { return m_enlarge; }

protected:
    // The bound view's deletion is posted: the area over its document goes
    // first.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void CurrentPageChanged(quint32 pageNo);
    void CopyCECStructureOnPageRange(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo);
    void CECExcludePageFromRange(KWB::CEC::PageRange range);
    void OpenFilesRequest(KWB::FilePathsAndSourceNames requests);
    void CECRangeBackgroundColorChanged(quint32 pageNo, QColor color);

private:
    QAction* m_reduce;
    QAction* m_enlarge;
    IReadOnlyDoc* m_doc = nullptr;
    QPointer<ThumbnailViewArea> m_area;
    QPointer<MainDocView> m_view;
    ModeManager* m_modeManager;
    QVBoxLayout* m_layout;
};

} // namespace KWB
} // namespace Corvanta
