#pragma once
// The controller of the free-text annotations of one document view: it
// turns the requests of their page items into undo commands, and carries
// out those commands' changes on every shown model of the annotation.
// `force` false writes the values and regenerates the appearance, true only
// announces them (the document was restored by the command's snapshot).

#include "KWB/Annotations/FreeText/FreeTextAnnotationViewItem.h"

#include <QObject>
#include <QPointer>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;
class UndoCommand;
class UndoStack;

class FreeTextAnnotationController : public QObject {
    Q_OBJECT
public:
    FreeTextAnnotationController(AnnotationController* parent, MainDocView* view);
    ~FreeTextAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    void ChangeAnnotationProperties(const KWB::AnnotationInfo& key, const InDialogFreeTextAnnotationProperties& properties,
                                    const QRectF& boundingRect, const QPainterPath& endingPath, bool force);
    void ChangeCalloutPosition(const KWB::AnnotationInfo& key, const QRectF& boundingRect,
                               const QVector<QPointF>& callout, const QPainterPath& endingPath, bool force);
    void ChangeEditAreaRect(const KWB::AnnotationInfo& key, const QRectF& boundingRect, const QRectF& editRect,
                            const QVector<QPointF>& callout, const FreeTextLines& lines, bool force);
    void ChangeContentText(const KWB::AnnotationInfo& key, const QString& text, const FreeTextLines& lines,
                           bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::FreeTextAnnotationViewItem*, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath);
    void ProcessEditAreaRectChangeRequest(KWB::FreeTextAnnotationViewItem*, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >);
    void ProcessCalloutPositionsChangeRequest(KWB::FreeTextAnnotationViewItem*, QRectF, QVector<QPointF>, QPainterPath, QRectF, QVector<QPointF>, QPainterPath);
    void ProcessContentTextChanged(KWB::FreeTextAnnotationViewItem*, QString, QVector<QPair<QString,QPointF> >, QString, QVector<QPair<QString,QPointF> >);

private:
    // The document of a live view; null once the view is being destroyed
    // (its undo stack goes first), when requests are dropped.
    PdfDocument* LiveDocument() const;
    // The free-text models of the shown items with the key.
    QVector<std::shared_ptr<FreeTextAnnotation>> Models(const AnnotationInfo& key) const;
    bool Execute(UndoCommand* command);

    AnnotationController* m_annotationController;
    MainDocView* m_view;
    QPointer<UndoStack> m_undoStack;
};

} // namespace KWB
} // namespace Corvanta
