#pragma once
// Writes the texts a pop-up note changed (the annotation's and its
// replies', to any depth) in one step.
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"

#include <QMap>
#include <QPair>
#include <QString>

namespace Corvanta {
namespace KWB {

class AnnotationController;

class ChangeAnnotationContentCommand : public UndoCommand {
public:
    ChangeAnnotationContentCommand(const QMap<AnnotationInfo, QPair<QString, QString>>& changes, PdfDocument* document, AnnotationController* controller);
    ~ChangeAnnotationContentCommand() override = default;

    QMap<AnnotationInfo, QString> GetOldTexts() const { return m_oldTexts; }
    QMap<AnnotationInfo, QString> GetNewTexts() const { return m_newTexts; }

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    QMap<AnnotationInfo, QString> m_oldTexts;
    QMap<AnnotationInfo, QString> m_newTexts;
};

} // namespace KWB
} // namespace Corvanta
