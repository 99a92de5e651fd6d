#include "KWB/Annotations/FreeText/FreeTextAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/UndoStack.h"
#include "KWB/Annotations/FreeText/FreeTextCommands.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

FreeTextAnnotationController::FreeTextAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view), m_undoStack(view ? view->GetUndoStack() : nullptr)
{
}

PdfDocument* FreeTextAnnotationController::LiveDocument() const
{
    if (!m_view || !m_undoStack)
        return nullptr;
    return dynamic_cast<PdfDocument*>(m_view->GetDoc());
}

QVector<std::shared_ptr<FreeTextAnnotation>> FreeTextAnnotationController::Models(const AnnotationInfo& key) const
{
    QVector<std::shared_ptr<FreeTextAnnotation>> models;
    if (!m_annotationController)
        return models;
    for (AnnotationViewItem* item : m_annotationController->GetAnnotationItemList()) {
        if (!item || !item->GetAnnotation() || !(item->GetAnnotation()->GetAnnotationInfo() == key))
            continue;
        if (auto model = std::dynamic_pointer_cast<FreeTextAnnotation>(item->GetAnnotation()))
            models.append(model);
    }
    return models;
}

void FreeTextAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& key,
                                                              const InDialogFreeTextAnnotationProperties& properties,
                                                              const QRectF& boundingRect,
                                                              const QPainterPath& endingPath, bool force)
{
    for (const auto& model : Models(key)) {
        const QRectF editRect = model->GetTextEditRect();
        const FreeTextLines lines = force ? FreeTextLines() : model->GetVisibleTextLines();
        model->SetBoundingRect(boundingRect, force);
        model->SetTextEditRect(editRect, force);
        model->SetLineWidth(properties.lineWidth, force);
        model->SetOpacity(properties.opacity, force);
        model->SetDashPattern(properties.dashPattern, force);
        model->SetCalloutEndingStyle(properties.calloutEndingStyle, force);
        model->SetTitle(properties.title, force);
        model->SetSubject(properties.subject, force);
        if (!force)
            model->SaveAppearanceStream(properties.lineColor, properties.fillColor, properties.textColor, endingPath,
                                        lines);
        else
            emit model->AppearanceStreamChanged();
    }
}

void FreeTextAnnotationController::ChangeCalloutPosition(const AnnotationInfo& key, const QRectF& boundingRect,
                                                         const QVector<QPointF>& callout,
                                                         const QPainterPath& endingPath, bool force)
{
    for (const auto& model : Models(key)) {
        const QRectF editRect = model->GetTextEditRect();
        const QColor line = model->GetLineColor(), interior = model->GetInteriorColor(), text = model->GetTextColor();
        const FreeTextLines lines = force ? FreeTextLines() : model->GetVisibleTextLines();
        model->SetBoundingRect(boundingRect, force);
        model->SetTextEditRect(editRect, force);
        model->SetCalloutCoordinates(callout, force);
        if (!force)
            model->SaveAppearanceStream(line, interior, text, endingPath, lines);
    }
}

void FreeTextAnnotationController::ChangeEditAreaRect(const AnnotationInfo& key, const QRectF& boundingRect,
                                                      const QRectF& editRect, const QVector<QPointF>& callout,
                                                      const FreeTextLines& lines, bool force)
{
    for (const auto& model : Models(key)) {
        const QPainterPath ending = model->GetVisibleCalloutEndingPath();
        const QColor line = model->GetLineColor(), interior = model->GetInteriorColor(), text = model->GetTextColor();
        model->SetBoundingRect(boundingRect, force);
        model->SetTextEditRect(editRect, force);
        model->SetCalloutCoordinates(callout, force);
        if (!force)
            model->SaveAppearanceStream(line, interior, text, ending, lines);
    }
}

void FreeTextAnnotationController::ChangeContentText(const AnnotationInfo& key, const QString& text,
                                                     const FreeTextLines& lines, bool force)
{
    for (const auto& model : Models(key)) {
        const QPainterPath ending = model->GetVisibleCalloutEndingPath();
        const QColor line = model->GetLineColor(), interior = model->GetInteriorColor(),
                     textColor = model->GetTextColor();
        model->SetAnnotationContent(text, force);
        if (!force)
            model->SaveAppearanceStream(line, interior, textColor, ending, lines);
    }
}

bool FreeTextAnnotationController::Execute(UndoCommand* command)
{
    if (!m_view || !m_undoStack) {
        delete command;
        return false;
    }
    return m_view->ExecuteCommand(command);
}

void FreeTextAnnotationController::ProcessInDialogPropertiesChangeRequest(
    KWB::FreeTextAnnotationViewItem* item, InDialogFreeTextAnnotationProperties oldProperties, QRectF oldRect,
    QPainterPath oldEnding, InDialogFreeTextAnnotationProperties newProperties, QRectF newRect,
    QPainterPath newEnding)
{
    PdfDocument* document = LiveDocument();
    if (!item || !item->GetAnnotation() || !document)
        return;
    Execute(new ChangeFreeTextPropertiesCommand(item->GetAnnotation()->GetAnnotationInfo(), oldProperties, oldRect,
                                                oldEnding, newProperties, newRect, newEnding, document, this));
}

void FreeTextAnnotationController::ProcessEditAreaRectChangeRequest(
    KWB::FreeTextAnnotationViewItem* item, QRectF oldRect, QRectF oldEditRect, QVector<QPointF> oldCallout,
    QVector<QPair<QString, QPointF>> oldLines, QRectF newRect, QRectF newEditRect, QVector<QPointF> newCallout,
    QVector<QPair<QString, QPointF>> newLines)
{
    PdfDocument* document = LiveDocument();
    if (!item || !item->GetAnnotation() || !document)
        return;
    Execute(new ChangeFreeTextEditAreaRectCommand(item->GetAnnotation()->GetAnnotationInfo(), oldRect, oldEditRect,
                                                  oldCallout, oldLines, newRect, newEditRect, newCallout, newLines,
                                                  document, this));
}

void FreeTextAnnotationController::ProcessCalloutPositionsChangeRequest(
    KWB::FreeTextAnnotationViewItem* item, QRectF oldRect, QVector<QPointF> oldCallout, QPainterPath oldEnding,
    QRectF newRect, QVector<QPointF> newCallout, QPainterPath newEnding)
{
    PdfDocument* document = LiveDocument();
    if (!item || !item->GetAnnotation() || !document)
        return;
    Execute(new ChangeFreeTextCalloutPositionCommand(item->GetAnnotation()->GetAnnotationInfo(), oldRect, oldCallout,
                                                     oldEnding, newRect, newCallout, newEnding, document, this));
}

void FreeTextAnnotationController::ProcessContentTextChanged(KWB::FreeTextAnnotationViewItem* item, QString oldText,
                                                             QVector<QPair<QString, QPointF>> oldLines,
                                                             QString newText,
                                                             QVector<QPair<QString, QPointF>> newLines)
{
    PdfDocument* document = LiveDocument();
    if (!item || !item->GetAnnotation() || !document)
        return;
    Execute(new ChangeContentTextCommand(item->GetAnnotation()->GetAnnotationInfo(), oldText, oldLines, newText,
                                         newLines, document, this));
}

} // namespace KWB
} // namespace Corvanta
