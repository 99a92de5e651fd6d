#pragma once
// A font dictionary of every subtype: Type 1, multiple master, TrueType,
// Type 3 and Type 0 (composite). Scalar keys are plain members; dictionaries
// and streams are typed references. Every key is read for every subtype, and
// nothing is checked between keys.
//
// /Subtype is one of the five names (ERR_PDF_OBJECT_DAMAGED for another
// name, ERR_PDF_SYNTAX when no name; an empty name reads as TrueType); a font
// without it is read as Type 1, and written back without it while it stays
// Type 1. The reading
// constructor does not look at /Type; Create takes a direct dictionary only
// with /Type /Font.
//
// /Encoding has one member per form: a name (`encodingName`), an encoding
// dictionary, or an embedded CMap stream (only with /Type /CMap; told apart
// without decoding the stream). A font built in code that sets several is
// saved with the last of name, dictionary, CMap.
//
// What the font held is written back whole: /FirstChar and /LastChar when
// the font had them, or has widths it was not read with; /FontBBox and
// /FontMatrix when the font had them or they are set (a Type 3 font built in
// code always writes both; nothing is made up for a font read without
// them). A value a member cannot take (a
// /FirstChar outside 0 to 255, /Widths cut short by a non-number, a
// /FontBBox of five numbers, /DescendantFonts that does not hold exactly one
// font), and one given by reference, is written back as read for as long as
// its member stays as loaded.
//
// /DescendantFonts, /FontDescriptor, /ToUnicode, the glyph procedures of
// /CharProcs and /Resources are bound unread, so loading and saving follow
// no chain of them.

#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Dictionary_Encoding.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Kit/KeptValue.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_CMap.h"
#include "DOD/ADP/Stream_Font_ToUnicode.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Font(F)                                                                             \
    F(Subtype, subtype, "Subtype", Kit::Enum(Type1, kSubtypes, Kit::Strict | Kit::Always))                             \
    F(Std::String, baseFont, "BaseFont", Kit::NameValue())                                                             \
    F(Dictionary_EncodingPtr, encodingDictionary, "Encoding", Kit::Ref(Kit::Check))                                    \
    F(Stream_CMapPtr, encodingCMap, "Encoding", Kit::Ref(Kit::Check))                                                  \
    F(Stream_Font_ToUnicodePtr, toUnicode, "ToUnicode", Kit::Ref())                                                    \
    F(Std::String, fontName, "Name", Kit::NameValue())                                                                 \
    F(Dictionary_FontDescriptorPtr, fontDescriptor, "FontDescriptor", Kit::Ref())                                      \
    F(Memory::SwapablePtr<Dictionary<StreamPtr>>, charProcs, "CharProcs", Kit::Ref(Kit::Check))                        \
    F(Dictionary_ResourcePtr, resources, "Resources", Kit::Ref())

class Dictionary_Font : public DictionaryBase {
public:
    enum Subtype : std::int32_t { Type1 = 0, MMType1 = 1, TrueType = 2, Type3 = 3, Type0 = 4 };
    static constexpr Kit::EnumName<Subtype> kSubtypes[] = {{"Type1", Type1},       {"MMType1", MMType1},
                                                           {"TrueType", TrueType}, {"Type3", Type3},
                                                           {"Type0", Type0},       {"", TrueType}};

    CORVANTA_TYPED_CLASS(Dictionary_Font, DictionaryBase, CORVANTA_FIELDS_Dictionary_Font,
                         Kit::FixedName("Type", "Font"))

    // /Encoding as a name (the first of its forms).
    Std::String encodingName;
    std::uint8_t firstChar = 0;
    std::uint8_t lastChar = 255;
    std::vector<double> widths;
    // One font for a Type 0 font; saved only when it holds exactly one.
    std::vector<Dictionary_CID_FontPtr> descendantFonts;
    // Lower-left x and y, upper-right x and y, as in the array.
    std::array<double, 4> fontBBox{};
    // The six numbers of the array; zeros until set.
    std::array<double, 6> fontMatrix{};

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
    // Create takes a direct font only with /Type /Font.
    static bool OnAccept(Document& document, const COS::ConstObjectPtr& object);

private:
    Kit::KeptValue<Std::String> m_encodingName;
    Kit::KeptValue<std::uint8_t> m_firstChar;
    Kit::KeptValue<std::uint8_t> m_lastChar;
    Kit::KeptValue<std::vector<double>> m_widths;
    Kit::KeptValue<std::vector<Dictionary_CID_FontPtr>> m_descendantFonts;
    Kit::KeptValue<std::array<double, 4>> m_fontBBox;
    Kit::KeptValue<std::array<double, 6>> m_fontMatrix;
    bool m_read = false;
    bool m_readWithoutSubtype = false;
};

using Dictionary_FontPtr = Dictionary_Font::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
