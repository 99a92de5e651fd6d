#pragma once
// One page-label range of the page-label number tree: the numbering style,
// the prefix and the first number of the pages from its key on. /Type, when
// present, must be /PageLabel; /PageLabel is always written.
//
// /St is taken only from 1 to 2^32 - 1 and written only from 2 on; a start
// number the label cannot hold (0, negative, larger, of another kind) and
// an /S other than the five style names are kept as read and written back
// for as long as the member stays as loaded.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_PageLabel(F)                                                                        \
    F(Style, m_S, "S", Kit::Enum(Style::None, kStyles))                                                                \
    F(TextStringPtr, m_P, "P", Kit::Ref())

class Dictionary_PageLabel : public DictionaryBase {
public:
    enum class Style : std::int32_t {
        None = 0,
        Decimal = 1,      // "D"
        UpperRoman = 2,   // "R"
        LowerRoman = 3,   // "r"
        UpperLetters = 4, // "A"
        LowerLetters = 5, // "a"
    };
    static constexpr Kit::EnumName<Style> kStyles[] = {{"D", Style::Decimal},
                                                       {"R", Style::UpperRoman},
                                                       {"r", Style::LowerRoman},
                                                       {"A", Style::UpperLetters},
                                                       {"a", Style::LowerLetters}};

    CORVANTA_TYPED_CLASS(Dictionary_PageLabel, DictionaryBase, CORVANTA_FIELDS_Dictionary_PageLabel,
                         Kit::TypeName("PageLabel"))

    // The number of the range's first page (/St), 1 when not given.
    std::uint32_t m_St = 1;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_PageLabelPtr = Dictionary_PageLabel::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
