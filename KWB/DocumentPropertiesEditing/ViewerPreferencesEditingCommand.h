#pragma once
// The undo command that writes changed viewer preferences: each key of its
// map in ascending order through the document's setter of that key (the six
// flags as bool, the three lists as unsigned integers, "Destination" as a
// KWB::PdfDestination); a value of the wrong type is logged and skipped, an
// unknown key ignored. "Page Mode after Full Screen" exists only under the
// page mode Full Screen: it is written only when the document's page mode is
// Full Screen once "Page Mode" has been written, else skipped with a log
// line, so the rest of the change still stands. Only the first run writes;
// undo and redo go through the document's snapshots.

#include "KWB/UndoCommand.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace Corvanta {
namespace KWB {

class ViewerPreferencesEditingCommand : public UndoCommand {
public:
    ViewerPreferencesEditingCommand(QMap<QString, QVariant>& changes, PdfDocument* document, QUndoCommand* parent);
    ~ViewerPreferencesEditingCommand() override;

    const QMap<QString, QVariant>& GetChanges() const { return m_changes; }

protected:
    void UndoAction() override {}
    void FirstTimeRedoAction() override;
    void RedoAction() override {}

private:
    QMap<QString, QVariant> m_changes;
};

} // namespace KWB
} // namespace Corvanta
