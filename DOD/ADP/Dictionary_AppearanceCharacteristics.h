#pragma once
// The appearance characteristics of a widget or screen annotation ("MK"):
// the rotation of its contents, its border and background colours, a push
// button's captions and icons for the normal, rollover and down
// appearances, the icon fit, and where the caption stands by the icon.
//
// "R" is read as an angle reduced into [0, 360) (450 and -270 are 90); one
// that is no multiple of 90 is kept as read. "BC" and "BG" are taken when
// they hold 1, 3 or 4 components within [0, 1]; any other colour array
// (an empty one included) leaves its member empty and is kept as read, as
// is a "TP" outside 0 to 6. "R" 0 and "TP" 0 are the defaults and are not
// written. A rotation or caption position outside its enumeration is
// refused on saving with ERR_INCONSISTENCY (the value as the error's extra
// value).
//
// The captions, icons and icon fit are bound without a test of what a
// reference leads to. An icon is a stream and so always indirect: a new
// one is added to the document before it is set here.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_IconFit.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/String.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_AppearanceCharacteristics(F)                                                        \
    F(TextStringPtr, m_CA, "CA", Kit::Ref())                                                                           \
    F(TextStringPtr, m_RC, "RC", Kit::Ref())                                                                           \
    F(TextStringPtr, m_AC, "AC", Kit::Ref())                                                                           \
    F(Stream_XObject_FormPtr, m_I, "I", Kit::Ref())                                                                    \
    F(Stream_XObject_FormPtr, m_RI, "RI", Kit::Ref())                                                                  \
    F(Stream_XObject_FormPtr, m_IX, "IX", Kit::Ref())                                                                  \
    F(Dictionary_IconFitPtr, m_IF, "IF", Kit::Ref())

class Dictionary_AppearanceCharacteristics : public DictionaryBase {
public:
    // Rotation in steps of 90 degrees.
    enum R : std::int32_t { R_0 = 0, R_90 = 1, R_180 = 2, R_270 = 3 };
    // The caption's position; the value is the number in "TP".
    enum TP : std::int32_t {
        TP_CAPTION_ONLY = 0,
        TP_ICON_ONLY = 1,
        TP_CAPTION_BELOW = 2,
        TP_CAPTION_ABOVE = 3,
        TP_CAPTION_RIGHT = 4,
        TP_CAPTION_LEFT = 5,
        TP_CAPTION_OVERLAID = 6,
    };

    R m_R = R_0;
    std::vector<double> m_BC; // 1, 3 or 4 components; empty for none
    std::vector<double> m_BG;

    CORVANTA_TYPED_CLASS(Dictionary_AppearanceCharacteristics, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_AppearanceCharacteristics)

    TP m_TP = TP_CAPTION_ONLY;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_AppearanceCharacteristicsPtr = Dictionary_AppearanceCharacteristics::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
