#pragma once
// The stamps of the stamp tools: 14 to 35, the tool number plus 3.
//
// Placeholder: only the range; the stamp annotations name the values.

#include <QtGlobal>

namespace Corvanta {
namespace KWB {

enum STAMP_TYPE : qint32 {
    STAMP_FIRST = 14,
    STAMP_LAST = 35,
};

} // namespace KWB
} // namespace Corvanta
