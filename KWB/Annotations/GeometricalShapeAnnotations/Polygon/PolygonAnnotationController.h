#pragma once
// The controller of the polygon annotations of one document view: it turns
// the requests of their page items (new vertices, the options dialog's
// values) into undo commands, and applies a command's values to the model
// of every page item with the command's key.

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

    void ChangePolygonPointsCoordinates(const AnnotationInfo& info, const QRectF& rect, const QPolygonF& polygon,
                                        bool force);
    void ChangeAnnotationProperties(const AnnotationInfo& info, const InDialogClosedShapeProperties& props, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::PolygonAnnotationViewItem* invoker,
                                                InDialogClosedShapeProperties oldProps,
                                                InDialogClosedShapeProperties newProps);
    void ProcessPolygonPointsChangeRequest(KWB::PolygonAnnotationViewItem* invoker, QRectF dodOldBorderRect,
                                           QPolygonF dodOldPolygon, QRectF dodNewBorderRect, QPolygonF dodNewPolygon);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
