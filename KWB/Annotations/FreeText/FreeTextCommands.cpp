#include "KWB/Annotations/FreeText/FreeTextCommands.h"

#include "KWB/Annotations/FreeText/FreeTextAnnotationController.h"

namespace Corvanta {
namespace KWB {

ChangeFreeTextCalloutPositionCommand::ChangeFreeTextCalloutPositionCommand(
    const AnnotationInfo& key, const QRectF& oldRect, const QVector<QPointF>& oldCallout,
    const QPainterPath& oldEnding, const QRectF& newRect, const QVector<QPointF>& newCallout,
    const QPainterPath& newEnding, PdfDocument* document, FreeTextAnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_key(key), m_oldRect(oldRect), m_newRect(newRect),
      m_oldCallout(oldCallout), m_newCallout(newCallout), m_oldEnding(oldEnding), m_newEnding(newEnding),
      m_document(document), m_controller(controller)
{
}

void ChangeFreeTextCalloutPositionCommand::FirstTimeRedoAction()
{
    m_controller->ChangeCalloutPosition(m_key, m_newRect, m_newCallout, m_newEnding, false);
}
void ChangeFreeTextCalloutPositionCommand::RedoAction()
{
    m_controller->ChangeCalloutPosition(m_key, m_newRect, m_newCallout, m_newEnding, true);
}
void ChangeFreeTextCalloutPositionCommand::UndoAction()
{
    m_controller->ChangeCalloutPosition(m_key, m_oldRect, m_oldCallout, m_oldEnding, true);
}

ChangeFreeTextEditAreaRectCommand::ChangeFreeTextEditAreaRectCommand(
    const AnnotationInfo& key, const QRectF& oldRect, const QRectF& oldEditRect, const QVector<QPointF>& oldCallout,
    const FreeTextLines& oldLines, const QRectF& newRect, const QRectF& newEditRect,
    const QVector<QPointF>& newCallout, const FreeTextLines& newLines, PdfDocument* document,
    FreeTextAnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_key(key), m_oldRect(oldRect), m_oldEditRect(oldEditRect),
      m_newRect(newRect), m_newEditRect(newEditRect), m_oldCallout(oldCallout), m_newCallout(newCallout),
      m_oldLines(oldLines), m_newLines(newLines), m_document(document), m_controller(controller)
{
}

void ChangeFreeTextEditAreaRectCommand::FirstTimeRedoAction()
{
    m_controller->ChangeEditAreaRect(m_key, m_newRect, m_newEditRect, m_newCallout, m_newLines, false);
}
void ChangeFreeTextEditAreaRectCommand::RedoAction()
{
    m_controller->ChangeEditAreaRect(m_key, m_newRect, m_newEditRect, m_newCallout, m_newLines, true);
}
void ChangeFreeTextEditAreaRectCommand::UndoAction()
{
    m_controller->ChangeEditAreaRect(m_key, m_oldRect, m_oldEditRect, m_oldCallout, m_oldLines, true);
}

ChangeContentTextCommand::ChangeContentTextCommand(const AnnotationInfo& key, const QString& oldText,
                                                   const FreeTextLines& oldLines, const QString& newText,
                                                   const FreeTextLines& newLines, PdfDocument* document,
                                                   FreeTextAnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_key(key), m_oldText(oldText), m_newText(newText),
      m_oldLines(oldLines), m_newLines(newLines), m_document(document), m_controller(controller)
{
}

void ChangeContentTextCommand::FirstTimeRedoAction()
{
    m_controller->ChangeContentText(m_key, m_newText, m_newLines, false);
}
void ChangeContentTextCommand::RedoAction()
{
    m_controller->ChangeContentText(m_key, m_newText, m_newLines, true);
}
void ChangeContentTextCommand::UndoAction()
{
    m_controller->ChangeContentText(m_key, m_oldText, m_oldLines, true);
}

ChangeFreeTextPropertiesCommand::ChangeFreeTextPropertiesCommand(
    const AnnotationInfo& key, const InDialogFreeTextAnnotationProperties& oldProperties, const QRectF& oldRect,
    const QPainterPath& oldEnding, const InDialogFreeTextAnnotationProperties& newProperties, const QRectF& newRect,
    const QPainterPath& newEnding, PdfDocument* document, FreeTextAnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_key(key), m_oldProperties(oldProperties),
      m_newProperties(newProperties), m_oldRect(oldRect), m_newRect(newRect), m_oldEnding(oldEnding),
      m_newEnding(newEnding), m_document(document), m_controller(controller)
{
}

void ChangeFreeTextPropertiesCommand::FirstTimeRedoAction()
{
    m_controller->ChangeAnnotationProperties(m_key, m_newProperties, m_newRect, m_newEnding, false);
}
void ChangeFreeTextPropertiesCommand::RedoAction()
{
    m_controller->ChangeAnnotationProperties(m_key, m_newProperties, m_newRect, m_newEnding, true);
}
void ChangeFreeTextPropertiesCommand::UndoAction()
{
    m_controller->ChangeAnnotationProperties(m_key, m_oldProperties, m_oldRect, m_oldEnding, true);
}

} // namespace KWB
} // namespace Corvanta
