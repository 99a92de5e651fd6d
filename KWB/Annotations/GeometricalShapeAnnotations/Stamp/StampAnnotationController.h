#pragma once
// The controller of the stamp annotations of one document view: a rotation
// request of their page items becomes a ChangeStampAnnotationRotationCommand
// and an accepted properties dialog (opacity, title, subject) a
// ChangeStampAnnotationPropertiesCommand on the view's stack; both apply to
// every loaded model of the annotation. GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

#include <QObject>
#include <QRectF>
#include <QTransform>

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

    // The appearance matrix, then the rectangle, on every model of the
    // annotation; notifyOnly: only announced.
    void SetStampRotation(const KWB::AnnotationInfo& info, const QTransform& matrix, const QRectF& rect,
                          bool notifyOnly);
    // Opacity, title and subject, each with `force`; the colour too unless
    // it is invalid (the stamp's dialog does not edit it).
    void ChangeAnnotationProperties(const KWB::AnnotationInfo& info,
                                    const KWB::InDialogTextMarkupAnnotationProperties& properties, bool force);

public slots:
    void ProcessStampItemRotateRequest(KWB::StampAnnotationViewItem* item, QTransform oldTransform,
                                       QTransform newTransform, QRectF oldRect, QRectF newRect);
    void ProcessInDialogPropertiesChangeRequest(KWB::StampAnnotationViewItem* item,
                                                KWB::InDialogTextMarkupAnnotationProperties oldProps,
                                                KWB::InDialogTextMarkupAnnotationProperties newProps);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
