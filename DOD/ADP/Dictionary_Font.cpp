#include "DOD/ADP/Dictionary_Font.h"

#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/Values.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Font, DictionaryBase)

namespace {

// The order of the keys in a saved font; a kept value of one of them goes
// in its place, other kept entries follow.
const char* const kKeyOrder[] = {"Type",       "Subtype",   "BaseFont", "Encoding",       "ToUnicode",       "Name",
                                 "FirstChar",  "LastChar",  "Widths",   "FontDescriptor", "DescendantFonts", "FontBBox",
                                 "FontMatrix", "CharProcs", "Resources"};

template <std::size_t N> bool AllZero(const std::array<double, N>& values)
{
    for (double v : values)
        if (v != 0.0)
            return false;
    return true;
}

} // namespace

void Dictionary_Font::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    m_read = true;
    const COS::Dictionary& raw = object->dictionary;
    // A font without /Subtype is read as Type 1 (its /BaseFont then names
    // an installed font), as other readers do; a /Subtype of no known kind
    // is damage.
    if (raw.Get("Subtype") && !taken.Has("Subtype"))
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    m_readWithoutSubtype = !raw.Get("Subtype");

    // A name, told from the other forms without decoding a stream.
    if (const COS::ConstObjectPtr value = raw.Get("Encoding"); value && !taken.Has("Encoding")) {
        const NamePtr name = Kit::UnlessDamaged([&] { return Name::Create(document, value, true); });
        if (!name.IsEmpty()) {
            encodingName = Kit::UnlessDamaged([&] { return name->Value; });
            if (!encodingName.empty()) {
                m_encodingName.Note(value, true, encodingName);
                taken.Add("Encoding");
            }
        }
    }

    // Plain keys; whatever the members cannot take is kept by their notes.
    const auto plain = [&](const char* key, auto& member, auto& kept, auto read) {
        if (const COS::ConstObjectPtr value = raw.Get(key)) {
            kept.Note(value, read(value, member), member);
            taken.Add(key);
        }
    };
    const auto integer = [&](const COS::ConstObjectPtr& value, std::uint8_t& member) {
        return GetInteger(document, value, member, false);
    };
    const auto numbers = [&](const COS::ConstObjectPtr& value, auto& member) {
        return GetArrayOfDouble(document, value, member.data(), member.size(), false);
    };
    plain("FirstChar", firstChar, m_firstChar, integer);
    plain("LastChar", lastChar, m_lastChar, integer);
    plain("Widths", widths, m_widths, [&](const COS::ConstObjectPtr& value, std::vector<double>& member) {
        return GetArrayOfDouble(document, value, member, false);
    });
    plain("FontBBox", fontBBox, m_fontBBox, numbers);
    plain("FontMatrix", fontMatrix, m_fontMatrix, numbers);

    // Exactly one font.
    plain("DescendantFonts", descendantFonts, m_descendantFonts,
          [&](const COS::ConstObjectPtr& value, std::vector<Dictionary_CID_FontPtr>& member) {
              const COS::ConstObjectPtr array = ReadObject(document, value, false);
              if (!array || array->type != COS::OBJ_ARRAY || array->array.Size() != 1)
                  return false;
              const Dictionary_CID_FontPtr font =
                  Kit::UnlessDamaged([&] { return Dictionary_CID_Font::Create(document, array->array[0], false); });
              if (font.IsEmpty())
                  return false;
              member.push_back(font);
              return true;
          });
}

void Dictionary_Font::OnSave(COS::Object& out) const
{
    COS::Dictionary& dictionary = out.dictionary;
    // Written back as read while it is still read as Type 1.
    if (m_readWithoutSubtype && subtype == Type1)
        dictionary.Erase("Subtype");
    const auto name = [](const Std::String& value) { return MakeName(value); };
    if (!dictionary.Get("Encoding"))
        dictionary.Set("Encoding", m_encodingName.Form(encodingName, !encodingName.empty(), name));

    const auto integer = [](std::uint8_t value) { return MakeInteger(value); };
    const auto numbers = [](const auto& values) { return MakeArrayOfDouble(values.data(), values.size()); };
    const bool builtType3 = subtype == Type3 && !m_read;
    // Widths need their range; a font read with widths but without a range
    // is not given one.
    const bool range = !widths.empty() && !m_widths.Present();
    dictionary.Set("FirstChar", m_firstChar.Form(firstChar, range || m_firstChar.Present(), integer));
    dictionary.Set("LastChar", m_lastChar.Form(lastChar, range || m_lastChar.Present(), integer));
    dictionary.Set("Widths", m_widths.Form(widths, !widths.empty(), numbers));
    dictionary.Set("DescendantFonts", m_descendantFonts.Form(descendantFonts, descendantFonts.size() == 1,
                                                             [](const std::vector<Dictionary_CID_FontPtr>& fonts) {
                                                                 COS::ObjectPtr array = Detail::NewArray(1);
                                                                 Detail::Append(*array, Serialize(fonts[0]));
                                                                 return array;
                                                             }));
    dictionary.Set("FontBBox",
                   m_fontBBox.Form(fontBBox, builtType3 || m_fontBBox.Present() || !AllZero(fontBBox), numbers));
    dictionary.Set(
        "FontMatrix",
        m_fontMatrix.Form(fontMatrix, builtType3 || m_fontMatrix.Present() || !AllZero(fontMatrix), numbers));

    COS::Dictionary ordered;
    for (const char* key : kKeyOrder) {
        if (const COS::ObjectPtr value = dictionary.Get(key))
            ordered.Set(key, value);
        else if (const COS::ConstObjectPtr kept = Unmodelled.entries.Get(key))
            ordered.Set(key, std::make_shared<COS::Object>(*kept));
    }
    for (std::size_t i = 0; i < dictionary.Size(); ++i)
        if (!ordered.Get(dictionary[i].key))
            ordered.Set(dictionary[i].key, dictionary[i].object);
    dictionary = ordered;
}

bool Dictionary_Font::OnAccept(Document& document, const COS::ConstObjectPtr& object)
{
    return CheckDictionaryType(document, object, "Font", false, false);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
