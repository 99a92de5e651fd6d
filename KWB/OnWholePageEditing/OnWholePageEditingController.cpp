#include "KWB/OnWholePageEditing/OnWholePageEditingController.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/DebugLogger.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

OnWholePageEditingController::OnWholePageEditingController(MainWindow* mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow)
{
}

OnWholePageEditingController::~OnWholePageEditingController() = default;

void OnWholePageEditingController::SetDocView(MainDocView* view)
{
    m_view = view;
}

MainDocView* OnWholePageEditingController::GetDocView() const
{
    return m_view.data();
}

void OnWholePageEditingController::ConnectActions()
{
    ActionManager* registry = ActionManager::GetInstance();
    const struct {
        unsigned identifier;
        void (OnWholePageEditingController::*slot)();
    } bindings[] = {{51, &OnWholePageEditingController::RotatePages},
                    {52, &OnWholePageEditingController::DeletePages},
                    {53, &OnWholePageEditingController::MovePages},
                    {54, &OnWholePageEditingController::ResizePages},
                    {55, &OnWholePageEditingController::ScalePages}};
    for (const auto& binding : bindings)
        if (Action* action = registry->GetAction(binding.identifier))
            connect(action, &QAction::triggered, this, binding.slot);
}

void OnWholePageEditingController::RotatePages()
{
    KWB_LOG << Message("Rotate Pages is not available yet");
}

void OnWholePageEditingController::DeletePages()
{
    KWB_LOG << Message("Delete Pages is not available yet");
}

void OnWholePageEditingController::MovePages()
{
    KWB_LOG << Message("Move Pages is not available yet");
}

void OnWholePageEditingController::ResizePages()
{
    KWB_LOG << Message("Resize Pages is not available yet");
}

void OnWholePageEditingController::ScalePages()
{
    KWB_LOG << Message("Scale Pages is not available yet");
}

} // namespace KWB
} // namespace Corvanta
