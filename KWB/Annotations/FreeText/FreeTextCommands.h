#pragma once
// The four undoable edits of a free text: its callout, its text box, its
// text and its dialog's properties. Each keeps the annotation's key and the
// values before and after; its first run has the free-text controller write
// the new values (and regenerate the appearance), undo and redo only
// announce the values the document's snapshots restore (UndoCommand.h).

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Annotations/Model/FreeTextAnnotation.h"
#include "KWB/Annotations/FreeText/InDialogFreeTextAnnotationProperties.h"

#include <QPainterPath>
#include <QRectF>

namespace Corvanta {
namespace KWB {

class FreeTextAnnotationController;

// What the four share: the annotation's key and the free-text controller;
// each command writes its values before or after the edit through Apply.
class FreeTextCommand : public UndoCommand {
protected:
    FreeTextCommand(const AnnotationInfo& key, PdfDocument* document, FreeTextAnnotationController* controller)
        : UndoCommand(document, nullptr, nullptr), m_key(key), m_controller(controller)
    {
    }

    // The values after the edit (`after`) or before it, with `force`.
    virtual void Apply(bool after, bool force) = 0;

    void UndoAction() override { Apply(false, true); }
    void FirstTimeRedoAction() override { Apply(true, false); }
    void RedoAction() override { Apply(true, true); }

    AnnotationInfo m_key;
    FreeTextAnnotationController* m_controller;
};

class ChangeFreeTextCalloutPositionCommand : public FreeTextCommand {
public:
    ChangeFreeTextCalloutPositionCommand(const AnnotationInfo& key, const QRectF& oldRect,
                                         const QVector<QPointF>& oldCallout, const QPainterPath& oldEnding,
                                         const QRectF& newRect, const QVector<QPointF>& newCallout,
                                         const QPainterPath& newEnding, PdfDocument* document,
                                         FreeTextAnnotationController* controller);

protected:
    void Apply(bool after, bool force) override;

private:
    QRectF m_oldRect, m_newRect;
    QVector<QPointF> m_oldCallout, m_newCallout;
    QPainterPath m_oldEnding, m_newEnding;
};

class ChangeFreeTextEditAreaRectCommand : public FreeTextCommand {
public:
    ChangeFreeTextEditAreaRectCommand(const AnnotationInfo& key, const QRectF& oldRect, const QRectF& oldEditRect,
                                      const QVector<QPointF>& oldCallout, const FreeTextLines& oldLines,
                                      const QRectF& newRect, const QRectF& newEditRect,
                                      const QVector<QPointF>& newCallout, const FreeTextLines& newLines,
                                      PdfDocument* document, FreeTextAnnotationController* controller);

protected:
    void Apply(bool after, bool force) override;

private:
    QRectF m_oldRect, m_oldEditRect, m_newRect, m_newEditRect;
    QVector<QPointF> m_oldCallout, m_newCallout;
    FreeTextLines m_oldLines, m_newLines;
};

class ChangeContentTextCommand : public FreeTextCommand {
public:
    ChangeContentTextCommand(const AnnotationInfo& key, const QString& oldText, const FreeTextLines& oldLines,
                             const QString& newText, const FreeTextLines& newLines, PdfDocument* document,
                             FreeTextAnnotationController* controller);

protected:
    void Apply(bool after, bool force) override;

private:
    QString m_oldText, m_newText;
    FreeTextLines m_oldLines, m_newLines;
};

class ChangeFreeTextPropertiesCommand : public FreeTextCommand {
public:
    ChangeFreeTextPropertiesCommand(const AnnotationInfo& key, const InDialogFreeTextAnnotationProperties& oldProperties,
                                    const QRectF& oldRect, const QPainterPath& oldEnding,
                                    const InDialogFreeTextAnnotationProperties& newProperties, const QRectF& newRect,
                                    const QPainterPath& newEnding, PdfDocument* document,
                                    FreeTextAnnotationController* controller);

protected:
    void Apply(bool after, bool force) override;

private:
    InDialogFreeTextAnnotationProperties m_oldProperties, m_newProperties;
    QRectF m_oldRect, m_newRect;
    QPainterPath m_oldEnding, m_newEnding;
};

} // namespace KWB
} // namespace Corvanta
