#pragma once
// A font descriptor: the metrics, flags and embedded font programs of a
// font, with the keys of a CIDFont's descriptor (/Style, /Lang, /FD,
// /CIDSet). Every key is read for every font: no key decides whether another
// is read, and nothing is checked between keys.
//
// /Flags is required: a descriptor without it, or whose /Flags is no number,
// cannot be read (ERR_PDF_SYNTAX); a number outside 0 to 2^32 - 1 leaves the
// flags at 0 and is written back as read. A /FontName that is not a name
// (some producers write a string) leaves the font name empty and is written
// back as read. A /Type, when present, must be /FontDescriptor; Create takes
// a direct dictionary only when it says so.
//
// The descriptors of /FD are bound unread: a chain of them that leads back
// to a descriptor is never followed here.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_FontDescriptor_CIDFonts_Style.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_FontFile.h"
#include "DOD/ADP/String.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_FontDescriptor;

#define CORVANTA_FIELDS_Dictionary_FontDescriptor(F)                                                                   \
    F(Std::String, fontName, "FontName", Kit::NameValue("", Kit::Always))                                              \
    F(ByteString::Ptr, fontFamily, "FontFamily", Kit::Ref())                                                           \
    F(NamePtr, fontStretch, "FontStretch", Kit::Ref())                                                                 \
    F(NumberPtr, fontWeight, "FontWeight", Kit::Ref())                                                                 \
    F(std::uint32_t, flags, "Flags", Kit::Value(std::uint32_t(0), Kit::Always))                                        \
    F(RectanglePtr, fontBBox, "FontBBox", Kit::Ref())                                                                  \
    F(NumberPtr, italicAngle, "ItalicAngle", Kit::Ref())                                                               \
    F(NumberPtr, ascent, "Ascent", Kit::Ref())                                                                         \
    F(NumberPtr, descent, "Descent", Kit::Ref())                                                                       \
    F(NumberPtr, leading, "Leading", Kit::Ref())                                                                       \
    F(NumberPtr, capHeight, "CapHeight", Kit::Ref())                                                                   \
    F(NumberPtr, xHeight, "XHeight", Kit::Ref())                                                                       \
    F(NumberPtr, stemV, "StemV", Kit::Ref())                                                                           \
    F(NumberPtr, stemH, "StemH", Kit::Ref())                                                                           \
    F(NumberPtr, avgWidth, "AvgWidth", Kit::Ref())                                                                     \
    F(NumberPtr, maxWidth, "MaxWidth", Kit::Ref())                                                                     \
    F(NumberPtr, missingWidth, "MissingWidth", Kit::Ref())                                                             \
    F(Stream_FontFilePtr, fontFile, "FontFile", Kit::Ref())                                                            \
    F(Stream_FontFilePtr, fontFile2, "FontFile2", Kit::Ref())                                                          \
    F(Stream_FontFilePtr, fontFile3, "FontFile3", Kit::Ref())                                                          \
    F(StringPtr, charSet, "CharSet", Kit::Ref(Kit::Check))                                                             \
    F(Dictionary_FontDescriptor_CIDFonts_StylePtr, style, "Style", Kit::Ref())                                         \
    F(NamePtr, lang, "Lang", Kit::Ref())                                                                               \
    F(Memory::SwapablePtr<Dictionary<Memory::SwapablePtr<Dictionary_FontDescriptor>>>, fd, "FD", Kit::Ref())           \
    F(StreamPtr, cidSet, "CIDSet", Kit::Ref())

class Dictionary_FontDescriptor : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_FontDescriptor, DictionaryBase, CORVANTA_FIELDS_Dictionary_FontDescriptor,
                         Kit::TypeName("FontDescriptor"))

    // The bits of /Flags, as the PDF reference numbers them.
    enum Flags : std::uint32_t {
        FixedPitch = 1u << 0,
        Serif = 1u << 1,
        Symbolic = 1u << 2,
        Script = 1u << 3,
        Nonsymbolic = 1u << 5,
        Italic = 1u << 6,
        AllCap = 1u << 16,
        SmallCap = 1u << 17,
        ForceBold = 1u << 18,
    };

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    // Create takes a direct descriptor only when its /Type says so.
    static bool OnAccept(Document& document, const COS::ConstObjectPtr& object);
};

using Dictionary_FontDescriptorPtr = Dictionary_FontDescriptor::Ptr;
using Dictionary_FontDescriptorsPtr = Dictionary<Dictionary_FontDescriptorPtr>::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
