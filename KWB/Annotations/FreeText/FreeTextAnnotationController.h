#pragma once
// The controller of the FreeText annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/FreeText/FreeTextAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class FreeTextAnnotationController : public QObject {
    Q_OBJECT
public:
    FreeTextAnnotationController(AnnotationController* parent, MainDocView* view);
    ~FreeTextAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::FreeTextAnnotationViewItem*, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath);
    void ProcessEditAreaRectChangeRequest(KWB::FreeTextAnnotationViewItem*, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >);
    void ProcessCalloutPositionsChangeRequest(KWB::FreeTextAnnotationViewItem*, QRectF, QVector<QPointF>, QPainterPath, QRectF, QVector<QPointF>, QPainterPath);
    void ProcessContentTextChanged(KWB::FreeTextAnnotationViewItem*, QString, QVector<QPair<QString,QPointF> >, QString, QVector<QPair<QString,QPointF> >);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
