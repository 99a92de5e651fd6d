// The tokenizer's side of the tables drawn with graphic lines.

#include "converter/Layout/Tokenizer.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace VUD {

bool Tokenizer::bUseMSWordTable(const Token* first, const VGVertLine* left, const VGHorLine* top) const
{
    if (!left || !top)
        return false;
    const double low = std::min(left->Y1, left->Y2), high = std::max(left->Y1, left->Y2);
    for (const Token* t = first; t; t = t->pNext) {
        if (!t->bActive || t->iType != Token::Text)
            continue;
        const double middle = std::trunc((static_cast<double>(t->fYTop) + t->fYBottom) / 2);
        if (!(low <= middle && middle <= high))
            continue;
        if (left->X > t->fXMin + 3 || t->fXMax - 3 > top->X2)
            return false;
    }
    return true;
}

} // namespace VUD
} // namespace Corvanta
