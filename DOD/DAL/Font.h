#pragma once
// The document access layer's handle to one font resource of a document: the
// document core and an indirect font dictionary. The handle holds no font
// data: its name and its installed substitute come from the document's font
// cache, which builds the font object on first use (and may then drop
// another font it no longer needs). Two handles denote the same font when
// they hold the same font dictionary object; two dictionaries of equal
// content are different fonts.
//
// Callers hold the document lock around every call.

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/DAL/Core.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

// The fourteen standard fonts of PDF.
enum StandardFont : std::int32_t {
    SF_TIMES_ROMAN = 0,
    SF_TIMES_BOLD = 1,
    SF_TIMES_ITALIC = 2,
    SF_TIMES_BOLD_ITALIC = 3,
    SF_HELVETICA = 4,
    SF_HELVETICA_BOLD = 5,
    SF_HELVETICA_OBLIQUE = 6,
    SF_HELVETICA_BOLD_OBLIQUE = 7,
    SF_COURIER = 8,
    SF_COURIER_BOLD = 9,
    SF_COURIER_OBLIQUE = 10,
    SF_COURIER_BOLD_OBLIQUE = 11,
    SF_SYMBOL = 12,
    SF_ZAPF_DINGBATS = 13,
};

class Font {
public:
    using Ptr = std::shared_ptr<Font>;
    using ConstPtr = std::shared_ptr<const Font>;

    // ERR_WRONG_PARAM for an empty core or font reference, or a font
    // dictionary that is no indirect object.
    Font(Core::Ptr core, ADP::Dictionary_FontPtr font);
    virtual ~Font();

    // The same font dictionary object (the cores are not compared).
    // ERR_OBJECT_NOT_FOUND when this handle holds no font.
    bool operator==(const Font& other) const;
    bool operator!=(const Font& other) const { return !(*this == other); }

    ADP::Dictionary_FontPtr GetFontPtr() const { return m_Font; }
    Core::Ptr GetCore() const { return m_Core; }
    // The font's name: "BaseFont" as written (a subset tag kept), else the
    // descriptor's, else the program's. ERR_OBJECT_NOT_FOUND without font;
    // the font cache's errors pass through.
    Std::String GetBaseFontName() const;
    // The family name and path of the installed font that stands in for
    // this one (also for an embedded font). As GetBaseFontName for errors.
    void GetSystemFontMatch(Std::String& name, Util::U8String& path) const;

private:
    Core::Ptr m_Core;
    ADP::Dictionary_FontPtr m_Font;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
