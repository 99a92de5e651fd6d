#pragma once
// The undo command that writes changed document information: the keys
// "Author", "Keywords", "Subject" and "Title" of its map, in that order,
// through the document's setters (an empty text removes the entry); other
// keys are ignored. Only the first run writes; undo and redo go through the
// document's snapshots.

#include "KWB/UndoCommand.h"

#include <QMap>
#include <QString>

namespace Corvanta {
namespace KWB {

class DocumentPropertiesEditingCommand : public UndoCommand {
public:
    DocumentPropertiesEditingCommand(QMap<QString, QString>& changes, PdfDocument* document, QUndoCommand* parent);
    ~DocumentPropertiesEditingCommand() override;

    const QMap<QString, QString>& GetChanges() const { return m_changes; }

protected:
    void UndoAction() override {}
    void FirstTimeRedoAction() override;
    void RedoAction() override {}

private:
    QMap<QString, QString> m_changes;
};

} // namespace KWB
} // namespace Corvanta
