#pragma once
// The controller of the Circle annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class CircleAnnotationController : public QObject {
    Q_OBJECT
public:
    CircleAnnotationController(AnnotationController* parent, MainDocView* view);
    ~CircleAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::CircleAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
