#include "KWB/Token_Editing/TokenEditAbstractTool.h"

namespace Corvanta {
namespace KWB {

TokenEditAbstractTool::TokenEditAbstractTool(QGraphicsItem* parent) : QGraphicsObject(parent) {}

TokenEditAbstractTool::~TokenEditAbstractTool() = default;

} // namespace KWB
} // namespace Corvanta
