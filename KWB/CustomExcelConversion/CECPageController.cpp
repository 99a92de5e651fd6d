#include "KWB/CustomExcelConversion/CECPageController.h"

#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

CECPageController::CECPageController(MainDocViewPageItem* item) : QObject(item), m_item(item) {}

} // namespace KWB
} // namespace Corvanta
