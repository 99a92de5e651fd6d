/*
 * Sets up the common tool base, which keeps the page item pointer without owning it.
 */
#include "KWB/Token_Editing/TokenEditAbstractTool.h"

namespace Corvanta {
namespace KWB {

TokenEditAbstractTool::TokenEditAbstractTool(MainDocViewPageItem* item, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_pageItem(item)
{
}

TokenEditAbstractTool::~TokenEditAbstractTool() = default;

} // namespace KWB
} // namespace Corvanta
