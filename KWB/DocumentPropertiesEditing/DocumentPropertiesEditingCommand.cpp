/*
 * Applies a map of changed document texts by passing each recognized key's value to the matching
 * setter when the command first runs.
 */
#include "KWB/DocumentPropertiesEditing/DocumentPropertiesEditingCommand.h"

#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

// The map is copied into the member, so the caller's map may go out of scope while the command
// lives on.
DocumentPropertiesEditingCommand::DocumentPropertiesEditingCommand(QMap<QString, QString>& changes,
                                                                   PdfDocument* document, QUndoCommand* parent)
    : UndoCommand(document, parent, nullptr), m_changes(changes)
{
}

DocumentPropertiesEditingCommand::~DocumentPropertiesEditingCommand() = default;

void DocumentPropertiesEditingCommand::FirstTimeRedoAction()
{
    PdfDocument* document = GetDocument();
    // QMap iterates in ascending key order.
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it) {
        // A key absent from the map causes no setter call, so that entry keeps its value.
        if (it.key() == QLatin1String("Author"))
            document->SetAuthor(it.value());
        else if (it.key() == QLatin1String("Keywords"))
            document->SetKeywords(it.value());
        else if (it.key() == QLatin1String("Subject"))
            document->SetSubject(it.value());
        else if (it.key() == QLatin1String("Title"))
            document->SetTitle(it.value());
    }
}

} // namespace KWB
} // namespace Corvanta
