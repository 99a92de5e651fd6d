/*
 * Checks a tiling pattern's values once they have been read, and refuses the whole pattern with
 * one syntax error.
 */
#include "DOD/ADP/Stream_Pattern_Type1.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_Pattern_Type1, StreamBase)

void Stream_Pattern_Type1::OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet&)
{
    // Resources is looked up in the raw dictionary, so one its member could not take still counts
    // as present.
    const bool valid = patternType == 1 && (paintType == PAINT_COLOURED || paintType == PAINT_UNCOLOURED) &&
                       tilingType >= TILING_CONSTANT_SPACING && tilingType <= TILING_CONSTANT_SPACING_FASTER &&
                       bBox.size() == 4 && object->dictionary.Get("Resources");
    if (!valid)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
