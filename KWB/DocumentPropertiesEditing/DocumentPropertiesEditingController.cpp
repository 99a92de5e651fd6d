#include "KWB/DocumentPropertiesEditing/DocumentPropertiesEditingController.h"

#include "KWB/DebugLogger.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

DocumentPropertiesEditingController::DocumentPropertiesEditingController(MainWindow* mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow)
{
}

DocumentPropertiesEditingController::~DocumentPropertiesEditingController() = default;

void DocumentPropertiesEditingController::SetDocView(MainDocView* view)
{
    m_view = view;
}

MainDocView* DocumentPropertiesEditingController::GetDocView() const
{
    return m_view.data();
}

void DocumentPropertiesEditingController::DoPropertiesEditing()
{
    KWB_LOG << Message("Document Information is not available yet");
}

void DocumentPropertiesEditingController::DoViewerPreferencesEditing()
{
    KWB_LOG << Message("Viewer Preferences is not available yet");
}

} // namespace KWB
} // namespace Corvanta
