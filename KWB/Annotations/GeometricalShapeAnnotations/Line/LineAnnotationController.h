#pragma once
// The controller of the Line annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class LineAnnotationController : public QObject {
    Q_OBJECT
public:
    LineAnnotationController(AnnotationController* parent, MainDocView* view);
    ~LineAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::LineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF, InDialogOpenShapeProperties, QRectF);
    void ProcessLineCoordinatesChangeRequest(KWB::LineAnnotationViewItem*, QRectF, QLineF, QRectF, QLineF);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
