#pragma once
// The C library's character classes as the "C" locale gives them, whatever
// locale the process runs in. The engine's rules for letters and cases read
// them: a program that takes the user's locale at start (a Qt application
// does) converts a page as one that keeps the "C" locale does, instead of
// taking, say, Arabic letters for letters only there.

#include <cwctype>
#include <locale.h>

namespace Corvanta {
namespace VUD {

// The "C" locale's character classes, made once.
inline locale_t ClassicCharacterClasses()
{
    static const locale_t classes = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    return classes;
}

inline bool CIsAlpha(wint_t c)
{
    return iswalpha_l(c, ClassicCharacterClasses()) != 0;
}

inline bool CIsAlnum(wint_t c)
{
    return iswalnum_l(c, ClassicCharacterClasses()) != 0;
}

inline bool CIsLower(wint_t c)
{
    return iswlower_l(c, ClassicCharacterClasses()) != 0;
}

inline wint_t CToLower(wint_t c)
{
    return towlower_l(c, ClassicCharacterClasses());
}

} // namespace VUD
} // namespace Corvanta
