#pragma once
// A shading pattern: a pattern dictionary whose /PatternType is 2 (tiling
// patterns are streams, Stream_Pattern_Type1). /Type, when present, must be
// /Pattern, and /Pattern is always written; /PatternType must be 2 (a
// missing one, another number, one of another kind or beyond 8 bits is
// ERR_PDF_SYNTAX). /Matrix must be six numbers (ERR_PDF_SYNTAX otherwise);
// the identity is not written. A referenced shading is read (as a skeleton)
// to be told; the graphics state is bound unread.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Shading.h"
#include "DOD/Util/Matrix.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Pattern_Type2(F)                                                                    \
    F(std::uint8_t, m_PatternType, "PatternType",                                                                      \
      Kit::Value<std::uint8_t>(2, Kit::Strict | Kit::Required | Kit::Always))                                          \
    F(ShadingPtr, m_Shading, "Shading", Kit::Ref(Kit::Check))                                                          \
    F(Matrix, m_Matrix, "Matrix", Kit::Value(Matrix(), Kit::Strict))                                                   \
    F(Dictionary_GraphicsStateParameterPtr, m_ExtGState, "ExtGState", Kit::Ref())

class Dictionary_Pattern_Type2 : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Pattern_Type2, DictionaryBase, CORVANTA_FIELDS_Dictionary_Pattern_Type2,
                         Kit::TypeName("Pattern"))

    // Refuses a /PatternType other than 2.
    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Dictionary_Pattern_Type2Ptr = Dictionary_Pattern_Type2::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
