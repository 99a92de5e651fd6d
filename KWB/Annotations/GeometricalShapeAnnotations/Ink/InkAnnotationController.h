#pragma once
// The controller of the Ink annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class InkAnnotationController : public QObject {
    Q_OBJECT
public:
    InkAnnotationController(AnnotationController* parent, MainDocView* view);
    ~InkAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::InkAnnotationViewItem*, InDialogInkAnnotationProperties, InDialogInkAnnotationProperties);
    void ProcessBorderRectScaledRequest(KWB::InkAnnotationViewItem*, QRectF, QVector<KWB::Line>, QRectF, QVector<KWB::Line>);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
