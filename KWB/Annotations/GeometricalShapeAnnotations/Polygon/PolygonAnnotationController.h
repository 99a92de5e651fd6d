#pragma once
// The controller of the Polygon annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class PolygonAnnotationController : public QObject {
    Q_OBJECT
public:
    PolygonAnnotationController(AnnotationController* parent, MainDocView* view);
    ~PolygonAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::PolygonAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties);
    void ProcessPolygonPointsChangeRequest(KWB::PolygonAnnotationViewItem*, QRectF, QPolygonF, QRectF, QPolygonF);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
