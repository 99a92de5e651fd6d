#include "DOD/ADP/Dictionary_CorvStdFonts.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CorvStdFonts, DictionaryBase)

const Dictionary_CorvStdFonts::StandardFont& Dictionary_CorvStdFonts::Standard(std::size_t number)
{
    using C = Dictionary_CorvStdFonts;
    static const StandardFont fonts[kCount] = {
        {"TimesRoman", "Times-Roman", "WinAnsiEncoding", &C::timesRoman},
        {"TimesBold", "Times-Bold", "WinAnsiEncoding", &C::timesBold},
        {"TimesItalic", "Times-Italic", "WinAnsiEncoding", &C::timesItalic},
        {"TimesBoldItalic", "Times-BoldItalic", "WinAnsiEncoding", &C::timesBoldItalic},
        {"Helvetica", "Helvetica", "WinAnsiEncoding", &C::helvetica},
        {"HelveticaBold", "Helvetica-Bold", "WinAnsiEncoding", &C::helveticaBold},
        {"HelveticaOblique", "Helvetica-Oblique", "WinAnsiEncoding", &C::helveticaOblique},
        {"HelveticaBoldOblique", "Helvetica-BoldOblique", "WinAnsiEncoding", &C::helveticaBoldOblique},
        {"Courier", "Courier", "WinAnsiEncoding", &C::courier},
        {"CourierBold", "Courier-Bold", "WinAnsiEncoding", &C::courierBold},
        {"CourierOblique", "Courier-Oblique", "WinAnsiEncoding", &C::courierOblique},
        {"CourierBoldOblique", "Courier-BoldOblique", "WinAnsiEncoding", &C::courierBoldOblique},
        {"Symbol", "Symbol", nullptr, &C::symbol},
        {"ZapfDingbats", "ZapfDingbats", nullptr, &C::zapfDingbats},
    };
    if (number >= kCount)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<std::int64_t>(number));
    return fonts[number];
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
