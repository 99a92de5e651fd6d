#include "KWB/Token_Editing/MainEditingController.h"

#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

MainEditingController::MainEditingController(MainDocView* view)
    : QObject(view), m_view(view)
{
    qRegisterMetaType<TokenTransformationData>("TokenTransformationData");
}

} // namespace KWB
} // namespace Corvanta
