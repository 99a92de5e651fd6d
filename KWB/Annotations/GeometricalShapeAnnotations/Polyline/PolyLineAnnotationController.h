#pragma once
// The controller of the polyline annotations of one document view: it turns
// the requests of their page items (new vertices, the options dialog's
// values) into undo commands, and applies a command's values to the
// annotation of every page item with the command's key.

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

    void ChangeAnnotationProperties(const AnnotationInfo& info, const InDialogOpenShapeProperties& properties,
                                    const QRectF& borderRect, bool force);
    void ChangePolyLinePointsCoordinates(const AnnotationInfo& info, const QRectF& boundingRect,
                                         const QVector<QPointF>& points, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::PolyLineAnnotationViewItem* invoker,
                                                InDialogOpenShapeProperties oldProps, QRectF dodOldBorderRect,
                                                InDialogOpenShapeProperties newProps, QRectF dodNewBorderRect);
    void ProcessPolyLinePointsChangeRequest(KWB::PolyLineAnnotationViewItem* invoker, QRectF dodOldBoundingrect,
                                            QVector<QPointF> dodOldPolyLinePoints, QRectF dodNewBoundingRect,
                                            QVector<QPointF> dodNewPolyLinePoints);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
