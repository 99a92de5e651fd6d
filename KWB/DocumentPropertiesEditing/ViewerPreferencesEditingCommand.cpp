/*
 * Turns a map of named preference changes into setter calls on a PDF document. Two local tables
 * lead from key names to setters, one for booleans and one for unsigned integers, and a single
 * pass over the stored map picks the table for each entry. The destination has a branch of its own
 * because it carries a whole object, not a number.
 */
#include "KWB/DocumentPropertiesEditing/ViewerPreferencesEditingCommand.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Wrappers/PdfDestination.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <functional>

namespace Corvanta {
namespace KWB {

// The map comes in by reference but is copied into m_changes, so later edits of the caller's map
// do not reach the command.
ViewerPreferencesEditingCommand::ViewerPreferencesEditingCommand(QMap<QString, QVariant>& changes,
                                                                 PdfDocument* document, QUndoCommand* parent)
    : UndoCommand(document, parent, nullptr), m_changes(changes)
{
}

ViewerPreferencesEditingCommand::~ViewerPreferencesEditingCommand() = default;

void ViewerPreferencesEditingCommand::FirstTimeRedoAction()
{
    PdfDocument* document = GetDocument();
    const QMap<QString, std::function<void(bool)>> flags = {
        {QStringLiteral("Center Window"), [document](bool v) { document->SetCenterWindow(v); }},
        {QStringLiteral("Hide Menubar"), [document](bool v) { document->SetHideMenubar(v); }},
        {QStringLiteral("Hide Toolbar"), [document](bool v) { document->SetHideToolbar(v); }},
        {QStringLiteral("Hide Window User Interface"), [document](bool v) { document->SetHideWindowUI(v); }},
        {QStringLiteral("Resize Window to First Page Size"), [document](bool v) { document->SetFitWindow(v); }},
        {QStringLiteral("Show Document Title"), [document](bool v) { document->SetDisplayDocTitle(v); }},
    };
    const QMap<QString, std::function<void(unsigned int)>> lists = {
        {QStringLiteral("Page Layout"), [document](unsigned int v) { document->SetPageLayout(PdfPageLayout(v)); }},
        {QStringLiteral("Page Mode"), [document](unsigned int v) { document->SetPageMode(PdfPageMode(v)); }},
        {QStringLiteral("Page Mode after Full Screen"),
         [document](unsigned int v) {
             // "Page Mode" is a prefix of this key and sorts before it, so its setter has already
             // run. If the map moves the document to PageModeFullScreen, this test sees the new
             // mode and the value is written.
             if (document->GetPageMode() != PageModeFullScreen) {
                 KWB_LOG << Message("Page Mode after Full Screen is skipped: the page mode is not Full Screen");
                 return;
             }
             document->SetNonFullScreenPageMode(PdfNonFullScreenPageMode(v));
         }},
    };
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it) {
        if (flags.contains(it.key())) {
            flags.value(it.key())(it.value().toBool());
        } else if (lists.contains(it.key())) {
            // toUInt reports a failure only through ok, its result then being 0. The text "2"
            // passes as 2, while "abc" is skipped and not written as 0.
            bool ok = false;
            const unsigned int value = it.value().toUInt(&ok);
            if (!ok) {
                KWB_LOG << Message("Cannot convert from QVariant to unsigned integer");
                continue;
            }
            lists.value(it.key())(value);
        } else if (it.key() == QLatin1String("Destination")) {
            // value<PdfDestination>() returns a default-constructed object for a value of another
            // type, so without this test a mismatch would overwrite the open destination.
            if (it.value().userType() != qMetaTypeId<PdfDestination>()) {
                KWB_LOG << Message("Cannot convert from QVariant to PdfDestination");
                continue;
            }
            document->SetOpenDestination(it.value().value<PdfDestination>());
        }
    }
}

} // namespace KWB
} // namespace Corvanta
