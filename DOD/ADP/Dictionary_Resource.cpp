/*
 * Defines the typed resource dictionary with its entry classes complete: the header only
 * forward-declares them, because they may hold resources themselves and could include it back.
 */
#include "DOD/ADP/Dictionary_Resource.h"

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_Pattern_Type2.h"
#include "DOD/ADP/Shading.h"
#include "DOD/ADP/Stream_Pattern_Type1.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/ADP/Stream_XObject_PostScript.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Resource, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
