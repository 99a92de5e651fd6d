#include "KWB/CustomExcelConversion/CECPageController.h"

#include "KWB/DebugLogger.h"
#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

CECPageController::CECPageController(MainDocViewPageItem* item) : QObject(item), m_item(item) {}

CECTableGraphicsItem* CECPageController::GetCECTableItem(unsigned long long) const
{
    return nullptr;
}

void CECPageController::ShowHeader(bool, bool)
{
    KWB_LOG << Message("The custom spreadsheet header band is not built yet");
}

void CECPageController::ShowFooter(bool)
{
    KWB_LOG << Message("The custom spreadsheet footer band is not built yet");
}

void CECPageController::UpdateTablePreview()
{
    KWB_LOG << Message("The custom spreadsheet page preview is not built yet");
}

} // namespace KWB
} // namespace Corvanta
