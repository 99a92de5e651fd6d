#pragma once
// The resource dictionary of a page, page tree node, form, tiling pattern,
// Type 3 font or the interactive form: the named objects a content stream
// refers to. Each sub-dictionary is held by value as a typed map (empty
// when the key is absent) and written back as a direct dictionary, with
// its entries in ascending byte order of their names, only when it holds
// something; one that was an indirect object in the file is written direct
// with the same entries. /ProcSet is a list of names.
//
// Entries are bound unread, except where their class must be told: a
// referenced pattern is read as a skeleton to tell a tiling pattern (a
// stream) from a shading pattern, a referenced XObject to tell an image or
// a PostScript XObject from a form. A direct entry its class refuses (a
// font without /Subtype, say) and a value no class takes stay in the
// sub-dictionary as read; a sub-dictionary or /ProcSet of another kind is
// kept as read.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stub.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

// The classes of the entries, which may hold resources of their own.
class Dictionary_Font;
class Dictionary_GraphicsStateParameter;
class Dictionary_Pattern_Type2;
class Shading;
class Stream_Pattern_Type1;
class Stream_XObject_Form;
class Stream_XObject_Image;
class Stream_XObject_PostScript;

#define CORVANTA_FIELDS_Dictionary_Resource(F)                                                                         \
    F(GraphicsStates, m_ExtGState, "ExtGState", Kit::Embedded(Kit::IfNotEmpty))                                        \
    F(Dictionary<ColorSpacePtr>, m_ColorSpace, "ColorSpace", Kit::Embedded(Kit::IfNotEmpty))                           \
    F(Patterns, m_Pattern, "Pattern", Kit::Embedded(Kit::IfNotEmpty))                                                  \
    F(Shadings, m_Shading, "Shading", Kit::Embedded(Kit::IfNotEmpty))                                                  \
    F(XObjects, m_XObject, "XObject", Kit::Embedded(Kit::IfNotEmpty))                                                  \
    F(Fonts, m_Font, "Font", Kit::Embedded(Kit::IfNotEmpty))                                                           \
    F(std::vector<Std::String>, m_ProcSet, "ProcSet", Kit::Values<Std::String>())                                      \
    F(Dictionary<StubPtr>, m_Properties, "Properties", Kit::Embedded(Kit::IfNotEmpty))

class Dictionary_Resource : public DictionaryBase {
public:
    using GraphicsStates = Dictionary<Memory::SwapablePtr<Dictionary_GraphicsStateParameter>>;
    // Tiling patterns (Entries1), then shading patterns (Entries2).
    using Patterns =
        Dictionary2<Memory::SwapablePtr<Stream_Pattern_Type1>, Memory::SwapablePtr<Dictionary_Pattern_Type2>>;
    using Shadings = Dictionary<Memory::SwapablePtr<Shading>>;
    // Images, PostScript XObjects, then forms (which take every reference
    // the others refuse).
    using XObjects =
        Dictionary3<Memory::SwapablePtr<Stream_XObject_Image>, Memory::SwapablePtr<Stream_XObject_PostScript>,
                    Memory::SwapablePtr<Stream_XObject_Form>>;
    using Fonts = Dictionary<Memory::SwapablePtr<Dictionary_Font>>;

    CORVANTA_TYPED_CLASS(Dictionary_Resource, DictionaryBase, CORVANTA_FIELDS_Dictionary_Resource)
};

using Dictionary_ResourcePtr = Dictionary_Resource::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
