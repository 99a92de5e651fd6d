/*
 * Connects the current view's PDF document with two modal dialogs and turns their results into
 * undo commands. Both slots follow the same path: get the document from the view, read its values
 * into a map, run the dialog, replace the map with the changes and hand a new command to the view.
 * The map keys are the contract between the readers here, the dialogs and the commands, so a
 * renamed key must change in each of them. SetDocView has to supply a view before either slot can
 * do its work.
 */
#include "KWB/DocumentPropertiesEditing/DocumentPropertiesEditingController.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/DocumentPropertiesEditing/DocumentInformationDialog.h"
#include "KWB/DocumentPropertiesEditing/DocumentPropertiesEditingCommand.h"
#include "KWB/DocumentPropertiesEditing/ViewerPreferencesDialog.h"
#include "KWB/DocumentPropertiesEditing/ViewerPreferencesEditingCommand.h"
#include "KWB/MainWindow.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDestination.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

DocumentPropertiesEditingController::DocumentPropertiesEditingController(MainWindow* mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow)
{
    // Registers the type under this name with Qt's meta-object system, which looks types up by
    // name, for example for queued signal arguments.
    qRegisterMetaType<PdfDestination>("KWB::PdfDestination");
}

DocumentPropertiesEditingController::~DocumentPropertiesEditingController() = default;

void DocumentPropertiesEditingController::SetDocView(MainDocView* view)
{
    // The member is a QPointer, so it turns null by itself when the view is destroyed; passing
    // null clears it.
    m_view = view;
}

MainDocView* DocumentPropertiesEditingController::GetDocView() const
{
    return m_view.data();
}

QWidget* DocumentPropertiesEditingController::DialogParent() const
{
    return m_mainWindow;
}

QMap<QString, QString> DocumentPropertiesEditingController::ReadInformation(PdfDocument* document)
{
    QMap<QString, QString> information;
    information.insert(QStringLiteral("Author"), document->GetAuthor());
    information.insert(QStringLiteral("Subject"), document->GetSubject());
    information.insert(QStringLiteral("Title"), document->GetTitle());
    information.insert(QStringLiteral("Keywords"), document->GetKeywords());
    return information;
}

// Flags go in as booleans and the three modes as integers, which the dialog uses directly as list
// positions.
QMap<QString, QVariant> DocumentPropertiesEditingController::ReadViewerPreferences(PdfDocument* document)
{
    QMap<QString, QVariant> preferences;
    preferences.insert(QStringLiteral("Hide Toolbar"), document->GetHideToolbar());
    preferences.insert(QStringLiteral("Hide Window User Interface"), document->GetHideWindowUI());
    preferences.insert(QStringLiteral("Center Window"), document->GetCenterWindow());
    preferences.insert(QStringLiteral("Hide Menubar"), document->GetHideMenubar());
    preferences.insert(QStringLiteral("Resize Window to First Page Size"), document->GetFitWindow());
    preferences.insert(QStringLiteral("Show Document Title"), document->GetDisplayDocTitle());
    preferences.insert(QStringLiteral("Page Mode"), int(document->GetPageMode()));
    preferences.insert(QStringLiteral("Page Mode after Full Screen"), int(document->GetNonFullScreenPageMode()));
    preferences.insert(QStringLiteral("Page Layout"), int(document->GetPageLayout()));
    PdfDestination destination;
    document->GetOpenDestination(destination);
    preferences.insert(QStringLiteral("Destination"), QVariant::fromValue(destination));
    return preferences;
}

void DocumentPropertiesEditingController::DoPropertiesEditing()
{
    MainDocView* view = m_view.data();
    if (!view) {
        KWB_LOG << Message("Error, current doc view is null object");
        return;
    }
    // The cast gives null when there is no document or it is not a PdfDocument, and the command
    // then ends quietly.
    auto* document = qobject_cast<PdfDocument*>(view->GetDoc());
    if (!document)
        return;
    // In this sub-mode the dialog still opens, but with its fields disabled.
    const bool editable =
        document->GetDocumentInteractionSubMode() != DocumentInteractionSubMode::CustomSpreadsheetConversion;
    QMap<QString, QString> information;
    // Reading finishes before the dialog is built, so a failing getter leaves nothing half shown.
    // Exceptions of other types are logged without a message box.
    try {
        information = ReadInformation(document);
    } catch (const Error& error) {
        ErrorMessageDialog::ShowError(error, DialogParent());
        return;
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
        return;
    }
    DocumentInformationDialog dialog(DialogParent());
    if (dialog.Exec(editable, information) == 0)
        return;
    // From here the map holds the changed entries instead of the full set read above.
    dialog.GetChanges(information);
    // Exec ran a nested event loop in which the view may have been destroyed. The local pointer
    // would not notice that, so the QPointer is tested again; if it is null, the changes are
    // dropped.
    if (m_view)
        m_view->ExecuteCommand(new DocumentPropertiesEditingCommand(information, document, nullptr));
}

void DocumentPropertiesEditingController::DoViewerPreferencesEditing()
{
    MainDocView* view = m_view.data();
    if (!view)
        return;
    auto* document = qobject_cast<PdfDocument*>(view->GetDoc());
    if (!document)
        return;
    QMap<QString, QVariant> preferences;
    try {
        preferences = ReadViewerPreferences(document);
    } catch (const Error& error) {
        ErrorMessageDialog::ShowError(error, DialogParent());
        return;
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
        return;
    }
    // The page count sets the upper limit of the start page box.
    ViewerPreferencesDialog dialog(document->GetPageCount(), DialogParent());
    if (dialog.Exec(preferences) == 0)
        return;
    dialog.GetChanges(preferences);
    // Same test as in DoPropertiesEditing: the view may have gone while the dialog was open.
    if (m_view)
        m_view->ExecuteCommand(new ViewerPreferencesEditingCommand(preferences, document, nullptr));
}

} // namespace KWB
} // namespace Corvanta
