#pragma once
// The controller of the ink annotations of one document view: it turns the
// requests of their page items (the options dialog's values, a scaling)
// into undo commands, and applies a command's values to the annotation of
// every page item with the command's key.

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

    void ChangeAnnotationProperties(const AnnotationInfo& info, const InDialogInkAnnotationProperties& props,
                                    bool force);
    void ScaleInkRect(const AnnotationInfo& info, const QRectF& rect, const QVector<Line>& lines, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::InkAnnotationViewItem* invoker,
                                                InDialogInkAnnotationProperties oldProps,
                                                InDialogInkAnnotationProperties newProps);
    void ProcessBorderRectScaledRequest(KWB::InkAnnotationViewItem* invoker, QRectF dodOldBoundingRect,
                                        QVector<KWB::Line> dodOldLines, QRectF dodNewBoundingRect,
                                        QVector<KWB::Line> dodNewLines);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
