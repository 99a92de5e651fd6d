#pragma once
// The conversion selection of one document view, driven by the mouse and by
// the selection commands.
//
// A left-button drag over the pages shows a live highlight of the content
// under the rubber band on every page it covers and, on release, records
// one selection step of the document: per page the bounding rectangle of
// the content the dragged rectangle touches. Unless area selection is on,
// the rectangle is widened to a band across the page (across the text lines
// on a turned page). Without Control a drag first clears the selection.
// The anchor of a drag stays on the same spot of the document while the
// view scrolls under it.
//
// Positions are in the view's coordinates, which are the scene coordinates
// of its page items. Every change goes through the view's conversion
// document. GUI thread only.

#include "KWB/Conversion/Model/SelectionForcing.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

class QMouseEvent;

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class MainDocView;

class ConversionSelectionController : public QObject {
    Q_OBJECT

public:
    // The view is also the parent.
    explicit ConversionSelectionController(MainDocView* view);
    ~ConversionSelectionController() override;

    // The document's forcing (the last one set when the view has no
    // conversion document).
    SelectionForcing GetSelectionForcing() const;
    Q_INVOKABLE bool IsAreaSelection() const { return m_areaSelection; }

    // The view's mouse events of the conversion mode.
    void OnMousePress(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseRelease(QMouseEvent* event);
    // The view's first page moved by `delta` (the view scrolled).
    void OnFirstPageMoved(QPointF delta);

    // True when one of `tokens` intersects `rect`.
    static bool SelectionHasTokens(const QRectF& rect, QList<QRectF> tokens);
    // The core step: `rect` in view coordinates; interactive shows the live
    // highlight, otherwise the step is recorded.
    void Update(QRectF rect, bool interactive);

public slots:
    void SetAreaSelection(bool areaSelection);
    void SetSelectionForcing(SelectionForcing selectionForcing);
    void SelectCurrentPage();
    void SelectPageRange();
    void SelectAll();
    void DeselectAll();
    void DeselectLast();

private:
    BasicConversionDocument* Document() const;
    QRectF DragRect() const;

    MainDocView* m_view;
    bool m_areaSelection = false;
    bool m_pressed = false;
    QPointF m_currentPoint;
    QPointF m_pageOffset;
    // Kept for a view without a conversion document.
    SelectionForcing m_selectionForcing = SelectionForcingNone;
};

} // namespace KWB
} // namespace Corvanta
