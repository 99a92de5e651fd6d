#pragma once
// The controller of the circle annotations of one document view: it turns
// an accepted options dialog of their page items into an undo command, and
// applies a command's values to the model of every page item with its key.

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

    void ChangeAnnotationProperties(const AnnotationInfo& info, const InDialogClosedShapeProperties& props, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::CircleAnnotationViewItem* invoker, InDialogClosedShapeProperties oldProps,
                                                InDialogClosedShapeProperties newProps);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
