#pragma once
// The controller of the PolyLine annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class PolyLineAnnotationController : public QObject {
    Q_OBJECT
public:
    PolyLineAnnotationController(AnnotationController* parent, MainDocView* view);
    ~PolyLineAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::PolyLineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF, InDialogOpenShapeProperties, QRectF);
    void ProcessPolyLinePointsChangeRequest(KWB::PolyLineAnnotationViewItem*, QRectF, QVector<QPointF>, QRectF, QVector<QPointF>);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
