#pragma once
// The custom spreadsheet settings of one document, changed in place by the
// custom spreadsheet controllers.

#include "KWB/Actions/Model/ToolValues.h"

namespace Corvanta {
namespace KWB {
namespace CEC {

struct DocumentSettings {
    bool horizontalLinesShown = false;
    bool previewLimitedToCurrentPage = false;
    Tool tool = ToolNone;
};

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
