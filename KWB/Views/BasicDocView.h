#pragma once
// The scrolling view of one open document.
//
// Placeholder: this first form holds only what the footer tool bar, the zoom
// box and the page-number box bind to, and is filled in place by the view
// itself (scene, page items, view modes, rendering, layout pass). What it
// does already:
// - SetZoom(QVariant): a double is a free zoom (fitting mode CustomZoom),
//   held within MIN_ZOOM .. MAX_ZOOM; an int is a command: 16 fit width, 15
//   fit page, 14 actual size (zoom 1.0), 0 the zoom 1.0 as a free zoom; any
//   other value changes nothing. There is no layout pass yet, so a fit keeps
//   the zoom it had and FittingZoomChanged is not emitted here.
// - GoToPage(pageNo): 0 and numbers above the page count are ignored;
//   otherwise the document's current page becomes pageNo and, when that
//   changed it, CurrentPageNoChanged(pageNo) is emitted.
// Page numbers count from 1. GUI thread only.

#include <QVariant>
#include <QWidget>

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;

// How a view chooses its zoom.
enum FittingMode : unsigned int {
    FitWidth = 0,
    FitPage = 1,
    ActualSize = 2,
    CustomZoom = 3,
};

class BasicDocView : public QWidget {
    Q_OBJECT

public:
    static constexpr double MIN_ZOOM = 0.05;
    static constexpr double MAX_ZOOM = 4.0;

    // The view does not own the document.
    BasicDocView(IReadOnlyDoc* doc, QWidget* parent = nullptr);
    ~BasicDocView() override;

    IReadOnlyDoc* GetDoc() const { return m_doc; }
    quint32 GetCurrentPageNo() const;
    quint32 GetPageCount() const;
    double GetZoom() const { return m_zoom; }
    FittingMode GetFittingMode() const { return m_fittingMode; }

public slots:
    void SetZoom(QVariant zoom);
    void GoToPage(quint32 pageNo, bool viewModeChanged = false);

signals:
    void CurrentPageNoChanged(quint32 pageNo);
    void FittingZoomChanged(double zoom);

private:
    IReadOnlyDoc* m_doc;
    double m_zoom = 1.0;
    FittingMode m_fittingMode = CustomZoom;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::FittingMode)
