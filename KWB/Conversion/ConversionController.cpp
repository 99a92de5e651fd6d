#include "KWB/Conversion/ConversionController.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

ConversionController::ConversionController(MainTabWidget* tabWidget, ModeManager* modeManager, QObject* parent)
    : QObject(parent), m_tabWidget(tabWidget), m_modeManager(modeManager)
{
}

ConversionController::~ConversionController() = default;

void ConversionController::BatchConvert()
{
    KWB_LOG << Message("Batch Conversion is not available yet");
}

} // namespace KWB
} // namespace Corvanta
