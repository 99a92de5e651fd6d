#include "converter/Layout/Token.h"

namespace Corvanta {
namespace VUD {

namespace {
// Room reserved for the characters of an ordinary word.
constexpr std::size_t kReservedChars = 50;
} // namespace

Token::Token(Type type, float xMin, float yBottom, float /*xMax*/, float yTop, bool fromPlainText)
    : iType(type), fXMin(xMin), fYBottom(yBottom), fYTop(yTop), bFromPlainText(fromPlainText)
{
    // The right edge is taken from xMax only for rotated text; a new token is
    // upright, so its right edge waits for its glyphs.
    sText.reserve(kReservedChars);
    vCharX.reserve(kReservedChars);
}

Token::~Token() = default;

} // namespace VUD
} // namespace Corvanta
