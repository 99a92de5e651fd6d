#include "KWB/Annotations/FreeText/FreeTextCommands.h"

#include "KWB/Annotations/FreeText/FreeTextAnnotationController.h"

namespace Corvanta {
namespace KWB {

ChangeFreeTextCalloutPositionCommand::ChangeFreeTextCalloutPositionCommand(
    const AnnotationInfo& key, const QRectF& oldRect, const QVector<QPointF>& oldCallout,
    const QPainterPath& oldEnding, const QRectF& newRect, const QVector<QPointF>& newCallout,
    const QPainterPath& newEnding, PdfDocument* document, FreeTextAnnotationController* controller)
    : FreeTextCommand(key, document, controller), m_oldRect(oldRect), m_newRect(newRect), m_oldCallout(oldCallout),
      m_newCallout(newCallout), m_oldEnding(oldEnding), m_newEnding(newEnding)
{
}

void ChangeFreeTextCalloutPositionCommand::Apply(bool after, bool force)
{
    m_controller->ChangeCalloutPosition(m_key, after ? m_newRect : m_oldRect, after ? m_newCallout : m_oldCallout,
                                        after ? m_newEnding : m_oldEnding, force);
}

ChangeFreeTextEditAreaRectCommand::ChangeFreeTextEditAreaRectCommand(
    const AnnotationInfo& key, const QRectF& oldRect, const QRectF& oldEditRect, const QVector<QPointF>& oldCallout,
    const FreeTextLines& oldLines, const QRectF& newRect, const QRectF& newEditRect,
    const QVector<QPointF>& newCallout, const FreeTextLines& newLines, PdfDocument* document,
    FreeTextAnnotationController* controller)
    : FreeTextCommand(key, document, controller), m_oldRect(oldRect), m_oldEditRect(oldEditRect), m_newRect(newRect),
      m_newEditRect(newEditRect), m_oldCallout(oldCallout), m_newCallout(newCallout), m_oldLines(oldLines),
      m_newLines(newLines)
{
}

void ChangeFreeTextEditAreaRectCommand::Apply(bool after, bool force)
{
    m_controller->ChangeEditAreaRect(m_key, after ? m_newRect : m_oldRect, after ? m_newEditRect : m_oldEditRect,
                                     after ? m_newCallout : m_oldCallout, after ? m_newLines : m_oldLines, force);
}

ChangeContentTextCommand::ChangeContentTextCommand(const AnnotationInfo& key, const QString& oldText,
                                                   const FreeTextLines& oldLines, const QString& newText,
                                                   const FreeTextLines& newLines, PdfDocument* document,
                                                   FreeTextAnnotationController* controller)
    : FreeTextCommand(key, document, controller), m_oldText(oldText), m_newText(newText), m_oldLines(oldLines),
      m_newLines(newLines)
{
}

void ChangeContentTextCommand::Apply(bool after, bool force)
{
    m_controller->ChangeContentText(m_key, after ? m_newText : m_oldText, after ? m_newLines : m_oldLines, force);
}

ChangeFreeTextPropertiesCommand::ChangeFreeTextPropertiesCommand(
    const AnnotationInfo& key, const InDialogFreeTextAnnotationProperties& oldProperties, const QRectF& oldRect,
    const QPainterPath& oldEnding, const InDialogFreeTextAnnotationProperties& newProperties, const QRectF& newRect,
    const QPainterPath& newEnding, PdfDocument* document, FreeTextAnnotationController* controller)
    : FreeTextCommand(key, document, controller), m_oldProperties(oldProperties), m_newProperties(newProperties),
      m_oldRect(oldRect), m_newRect(newRect), m_oldEnding(oldEnding), m_newEnding(newEnding)
{
}

void ChangeFreeTextPropertiesCommand::Apply(bool after, bool force)
{
    m_controller->ChangeAnnotationProperties(m_key, after ? m_newProperties : m_oldProperties,
                                             after ? m_newRect : m_oldRect, after ? m_newEnding : m_oldEnding, force);
}

} // namespace KWB
} // namespace Corvanta
