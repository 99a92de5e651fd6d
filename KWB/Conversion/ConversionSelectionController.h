#pragma once
// The conversion selection of one document view, driven by the mouse and by
// the selection commands.
//
// Placeholder: this first form holds the slot the menu bar's signal mapper
// reaches and the calls of the main view (DeselectAll clears the selection
// of the view's document; the mouse operations write nothing yet), and is
// filled in place by the controller itself (mouse selection, the selection
// commands). SetSelectionForcing keeps the value here until the controller
// passes it on to its document.

#include "KWB/Conversion/SelectionForcing.h"

#include <QObject>
#include <QPointF>

class QMouseEvent;

namespace Corvanta {
namespace KWB {

class ConversionSelectionController : public QObject {
    Q_OBJECT

public:
    explicit ConversionSelectionController(QObject* parent = nullptr);
    ~ConversionSelectionController() override;

    SelectionForcing GetSelectionForcing() const { return m_selectionForcing; }

    // Clears the conversion selection of the view's whole document (the
    // parent, when it is a main document view).
    void DeselectAll();
    // The selection rectangle being dragged follows the pages.
    void OnFirstPageMoved(QPointF delta);
    // The conversion-area selection by mouse, in the main view's
    // coordinates.
    void OnMousePress(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseRelease(QMouseEvent* event);

public slots:
    void SetSelectionForcing(SelectionForcing selectionForcing);

private:
    SelectionForcing m_selectionForcing = SelectionForcingNone;
};

} // namespace KWB
} // namespace Corvanta
