#pragma once
// The controller of the Stamp annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class StampAnnotationController : public QObject {
    Q_OBJECT
public:
    StampAnnotationController(AnnotationController* parent, MainDocView* view);
    ~StampAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessStampItemRotateRequest(KWB::StampAnnotationViewItem*, QTransform, QTransform, QRectF, QRectF);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
