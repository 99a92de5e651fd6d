#pragma once
// The private dictionary in which the document keeps the font dictionaries it
// made for the fourteen standard fonts (the catalog's "CorvStdFonts"), so
// that each standard font is added to a document once. One slot per font,
// keyed by the font's base name without hyphens ("TimesRoman"); /Type
// /CorvStdFonts is required (Create takes nothing else) and always written.
//
// The access layer reaches a slot by standard-font number (0 to 13) through
// Slot(), and makes the font of an empty slot from Standard(number): its
// base font and encoding. Keys outside the table (a hyphenated
// "Times-Roman", say) and values no font takes are kept as read and written
// back.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Kit/TypedClass.h"

#include <cstddef>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CorvStdFonts(F)                                                                     \
    F(Dictionary_FontPtr, timesRoman, "TimesRoman", Kit::Ref())                                                        \
    F(Dictionary_FontPtr, timesBold, "TimesBold", Kit::Ref())                                                          \
    F(Dictionary_FontPtr, timesItalic, "TimesItalic", Kit::Ref())                                                      \
    F(Dictionary_FontPtr, timesBoldItalic, "TimesBoldItalic", Kit::Ref())                                              \
    F(Dictionary_FontPtr, helvetica, "Helvetica", Kit::Ref())                                                          \
    F(Dictionary_FontPtr, helveticaBold, "HelveticaBold", Kit::Ref())                                                  \
    F(Dictionary_FontPtr, helveticaOblique, "HelveticaOblique", Kit::Ref())                                            \
    F(Dictionary_FontPtr, helveticaBoldOblique, "HelveticaBoldOblique", Kit::Ref())                                    \
    F(Dictionary_FontPtr, courier, "Courier", Kit::Ref())                                                              \
    F(Dictionary_FontPtr, courierBold, "CourierBold", Kit::Ref())                                                      \
    F(Dictionary_FontPtr, courierOblique, "CourierOblique", Kit::Ref())                                                \
    F(Dictionary_FontPtr, courierBoldOblique, "CourierBoldOblique", Kit::Ref())                                        \
    F(Dictionary_FontPtr, symbol, "Symbol", Kit::Ref())                                                                \
    F(Dictionary_FontPtr, zapfDingbats, "ZapfDingbats", Kit::Ref())

class Dictionary_CorvStdFonts : public DictionaryBase {
public:
    static constexpr std::size_t kCount = 14;

    // What a slot stands for.
    struct StandardFont {
        const char* key;      // the slot's key
        const char* baseFont; // the base font of a font made for it
        const char* encoding; // its encoding; null for none
        Dictionary_FontPtr Dictionary_CorvStdFonts::*slot;
    };
    // The standard font of number 0 to 13; ERR_OUT_OF_RANGE for another.
    static const StandardFont& Standard(std::size_t number);

    // The slot of standard font 0 to 13; ERR_OUT_OF_RANGE for another.
    Dictionary_FontPtr& Slot(std::size_t number) { return this->*Standard(number).slot; }
    const Dictionary_FontPtr& Slot(std::size_t number) const { return this->*Standard(number).slot; }

    CORVANTA_TYPED_CLASS(Dictionary_CorvStdFonts, DictionaryBase, CORVANTA_FIELDS_Dictionary_CorvStdFonts,
                         Kit::RequiredTypeName("CorvStdFonts"))
};

using Dictionary_CorvStdFontsPtr = Dictionary_CorvStdFonts::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
