/*
 * Builds a widget's token with its full width set from the start and marks it non-empty, so walks
 * that skip empty tokens keep it.
 */
#include "converter/ControlToken.h"

namespace Corvanta {
namespace VUD {

ControlToken::ControlToken(enum Subtype subtype, unsigned char flags, float left, float bottom, float right, float top)
    : Token(Control, left, bottom, right, top, false), Subtype(subtype), Flags(flags)
{
    fXMax = right;
    fXMaxRaw = right;
    fXMaxClosed = right;
    bEmpty = false;
}

ControlToken::~ControlToken()
{
    Texts.clear();
}

} // namespace VUD
} // namespace Corvanta
