#pragma once
// The controller of the line annotations of one document view: it turns the
// requests of their page items (new end points, the options dialog's values)
// into undo commands, and applies a command's values to the annotation of
// every page item with the command's key.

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

    void ChangeAnnotationProperties(const AnnotationInfo& info, const InDialogOpenShapeProperties& properties,
                                    const QRectF& borderRect, bool force);
    void ChangeLineCoordinates(const AnnotationInfo& info, const QRectF& borderRect, const QLineF& line, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::LineAnnotationViewItem* invoker,
                                                InDialogOpenShapeProperties oldProps, QRectF dodOldBorderRect,
                                                InDialogOpenShapeProperties newProps, QRectF dodNewBorderRect);
    void ProcessLineCoordinatesChangeRequest(KWB::LineAnnotationViewItem* invoker, QRectF dodOldBorderRect,
                                             QLineF dodOldLine, QRectF dodNewBorderRect, QLineF dodNewLine);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
