#include "KWB/Token_Editing/PageEditingController.h"

#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

PageEditingController::PageEditingController(MainDocViewPageItem* item) : QObject(item), m_item(item) {}

} // namespace KWB
} // namespace Corvanta
