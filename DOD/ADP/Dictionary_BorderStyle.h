#pragma once
// The border style of an annotation or widget ("BS"): line width, style and
// dash pattern. /Type may be absent or /Border (anything else is refused,
// also by Create); /Border and "W" are written on every save, "S" only for
// a style other than solid (solid is the absence of "S"), "D" only when it
// holds values. A style outside the enumeration is refused on saving
// (ERR_INCONSISTENCY, the value as the error's extra value). A value no
// member takes (a style name not in the list, a width of another kind, a
// dash array with a bad element) is kept as read and written back in its
// place while its member is unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_BorderStyle(F)                                                                      \
    F(double, m_W, "W", Kit::Value(1.0, Kit::Always))                                                                  \
    F(S, m_S, "S", Kit::Enum(S_SOLID, kStyleNames))                                                                    \
    F(std::vector<double>, m_D, "D", Kit::Value(std::vector<double>()))

class Dictionary_BorderStyle : public DictionaryBase {
public:
    // Unsigned: a negative value stored by a caller is out of range too.
    enum S : std::uint32_t { S_SOLID = 0, S_DASHED = 1, S_BEVELED = 2, S_INSET = 3, S_UNDERLINE = 4 };
    static constexpr Kit::EnumName<S> kStyleNames[] = {
        {"S", S_SOLID}, {"D", S_DASHED}, {"B", S_BEVELED}, {"I", S_INSET}, {"U", S_UNDERLINE}};

    CORVANTA_TYPED_CLASS(Dictionary_BorderStyle, DictionaryBase, CORVANTA_FIELDS_Dictionary_BorderStyle,
                         Kit::TypeName("Border"))
};

using Dictionary_BorderStylePtr = Dictionary_BorderStyle::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
