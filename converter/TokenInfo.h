#pragma once
// The box and kind of one token of a page, as the user interface shows the
// tokens of a page and of its selection: page units of the page as
// displayed, y growing downwards, each pair ordered (Left <= Right,
// Top <= Bottom). Note the order differs from a selection rectangle's.

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace VUD {

struct TokenInfo {
    double Left = 0.0;
    double Right = 0.0;
    double Top = 0.0;
    double Bottom = 0.0;
    // The token's kind: 0 text, 1 image, 2 control.
    std::uint32_t Type = 0;
};

using TokenInfos = std::vector<TokenInfo>;

} // namespace VUD
} // namespace Corvanta
