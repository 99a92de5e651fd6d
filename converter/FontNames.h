#pragma once
// What a font's name says of its design, for sources whose fonts do not say
// it otherwise.

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <string>

namespace Corvanta {
namespace VUD {

// Whether a font's name says it is italic or slanted: a word of it
// ("Italic", "Oblique", "Slant", "-It"), a style that ends the name in its
// short forms ("ReguItal", "BdIta", "BookObli", "SemiboldIt"), or a TeX
// face whose name says so only by its letters (CMTI10, CMMI10, CMSL10,
// SFTI1000 ..., and the math italics of other families, named "...mi"
// with a design size: rtxmi, NewTXMI7, grmi1000, but not "Demi" or
// "Semi"). TeX's fonts carry no italic flag, and many of their descriptors
// give an italic angle of 0, so a source's italic flag and the layout's
// notion of a slanted glyph both take this besides the flag. A subset tag
// ("ABCDEF+") and an encoding suffix ("-Identity-H") are passed over; case
// does not matter but for "It", which ends a name only after a lower-case
// letter or a digit.
inline bool IsItalicFontName(const std::wstring& fontName)
{
    std::wstring name = fontName;
    if (const std::size_t plus = name.find(L'+'); plus != std::wstring::npos && plus <= 6)
        name.erase(0, plus + 1);
    for (const wchar_t* suffix : {L"-Identity-H", L"-Identity-V"}) {
        const std::wstring tail = suffix;
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            name.erase(name.size() - tail.size());
    }
    const std::wstring original = name;
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    static const wchar_t* const kWords[] = {L"ITALIC", L"OBLIQUE", L"SLANT", L"-IT", L"-BOLDIT"};
    static const wchar_t* const kTeXFaces[] = {L"CMTI", L"CMMI",    L"CMSL", L"CMBXTI", L"CMBXSL", L"CMITT", L"CMSSI",
                                               L"CMSSBXI", L"SFTI", L"SFSL", L"SFIT",   L"SFBI",   L"SFSI"};
    for (const wchar_t* word : kWords)
        if (name.find(word) != std::wstring::npos)
            return true;
    for (const wchar_t* face : kTeXFaces)
        if (name.rfind(face, 0) == 0)
            return true;
    // A math italic inside another name ("mwa_cmmi10").
    if (name.find(L"CMMI") != std::wstring::npos)
        return true;
    const auto endsWith = [&name](const wchar_t* tail) {
        const std::wstring t = tail;
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    for (const wchar_t* style : {L"ITAL", L"ITA", L"OBLI"})
        if (endsWith(style))
            return true;
    const std::size_t n = original.size();
    if (n >= 3 && original[n - 2] == L'I' && original[n - 1] == L't' &&
        ((original[n - 3] >= L'a' && original[n - 3] <= L'z') || (original[n - 3] >= L'0' && original[n - 3] <= L'9')))
        return true;
    // "...MI" and a design size.
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= L'0' && name[end - 1] <= L'9')
        --end;
    if (end >= 3 && name.compare(end - 2, 2, L"MI") == 0) {
        const bool demiOrSemi =
            end >= 4 && (name.compare(end - 4, 2, L"DE") == 0 || name.compare(end - 4, 2, L"SE") == 0);
        if (!demiOrSemi)
            return true;
    }
    return false;
}

namespace FontNameDetail {

// The family part of a font's name in capitals: a subset tag ("ABCDEF+")
// passed over, and the name cut at the first "-" or "," (its style and
// encoding words).
inline std::wstring Family(const std::wstring& fontName)
{
    std::wstring name = fontName;
    if (const std::size_t plus = name.find(L'+'); plus != std::wstring::npos && plus <= 6)
        name.erase(0, plus + 1);
    name = name.substr(0, std::min(name.find(L'-'), name.find(L',')));
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return name;
}

inline bool HasAny(const std::wstring& family, std::initializer_list<const wchar_t*> parts)
{
    for (const wchar_t* part : parts)
        if (family.find(part) != std::wstring::npos)
            return true;
    return false;
}

inline bool StartsWithAny(const std::wstring& family, std::initializer_list<const wchar_t*> prefixes)
{
    for (const wchar_t* prefix : prefixes)
        if (family.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// TeX's typewriter faces by their names (Computer Modern, EC and CM-Super,
// Latin Modern, TeX Gyre, the tx and newtx fonts, Bera, Inconsolata).
inline bool TeXTypewriterFamily(const std::wstring& family)
{
    if (StartsWithAny(family, {L"CMTT", L"CMSLTT", L"CMITT", L"CMTCTT", L"CMVTT", L"SFTT", L"SFST", L"SFIT", L"SFTC",
                               L"LMTYPEWRITER", L"TEXGYRECURSOR", L"T1XTT", L"TXTT", L"RTXTT", L"NEWTXTT",
                               L"INCONSOLATA", L"BERASANSMONO", L"CMUTYPEWRITER"}))
        return true;
    // Latin Modern Mono, but not its proportional cousin.
    return family.rfind(L"LMMONO", 0) == 0 && family.find(L"PROP") == std::wstring::npos;
}

} // namespace FontNameDetail

// Whether a font's name is that of one of TeX's typewriter faces (CMTT10,
// SFTT1000, LMMono10-Regular, TeXGyreCursor-Bold, t1xtt, Inconsolata-zi4r,
// ...): fixed-pitch designs whose descriptors, as TeX writes them, do not
// say so. LMMonoProp, Latin Modern's proportional typewriter, is not one.
inline bool IsTypewriterFontName(const std::wstring& fontName)
{
    return FontNameDetail::TeXTypewriterFamily(FontNameDetail::Family(fontName));
}

// Whether a font's name is that of a serif design whose descriptor may not
// say so: TeX writes its fonts' descriptors symbolic and never serif, so
// Computer Modern (CMR10, CMBX12, CMTI10, the EC fonts' SFRM1000), Latin
// Modern's LMRoman, the TeX Gyre serif families (Termes, Pagella, Bonum,
// Schola), Libertine and Libertinus, the Palatino, Charter, Utopia,
// Garamond and Baskerville kin, and any family calling itself "Roman" or
// "Serif" are known by their names. Their sans and typewriter cousins
// (CMSS, LMSans, TeXGyreHeros, LibertinusSans, CMTT, LMMono, ...) are not.
inline bool IsSerifFontName(const std::wstring& fontName)
{
    using namespace FontNameDetail;
    const std::wstring family = Family(fontName);
    if (family.empty() || TeXTypewriterFamily(family))
        return false;
    if (HasAny(family, {L"SANS", L"MONO", L"TYPEWRITER", L"GOTHIC", L"BIOLINUM", L"HEROS", L"ADVENTOR", L"CURSOR",
                        L"CMUBRIGHT"}) ||
        StartsWithAny(family, {L"CMSS", L"CMTEX", L"SFSS", L"SFSI", L"SFSX", L"LMSS"}))
        return false;
    if (StartsWithAny(family, {L"CMR", L"CMBX", L"CMTI", L"CMSL", L"CMMI", L"CMCSC", L"CMB", L"CMDUNH", L"CMFI", L"CMU",
                               L"SFRM", L"SFBX", L"SFTI", L"SFSL", L"SFCC", L"SFXC", L"SFBI", L"SFRB"}))
        return true;
    return HasAny(family, {L"ROMAN",         L"SERIF",    L"TEXGYRETERMES", L"TEXGYREPAGELLA", L"TEXGYREBONUM",
                           L"TEXGYRESCHOLA", L"PALATINO", L"PALLADIO",      L"LIBERTIN",       L"CHARTER",
                           L"UTOPIA",        L"EREWHON",  L"GARAMOND",      L"BASKERV",        L"CASLON",
                           L"COCHINEAL",     L"CRIMSON",  L"STIXGENERAL",   L"STIXTWOTEXT",    L"CENTURYSCH",
                           L"BOOKMAN",       L"NEWCM",    L"TIMES"});
}

// Whether a font's name says its weight is bold: a word of it ("Bold",
// "Black", "Heavy", "Demi", a style "Medi" that ends it, as the URW fonts
// write it; case matters), or a TeX face whose name says so only by its letters (CMBX12,
// CMB10, CMSSBX10, CMMIB10, SFBX1000, LinLibertineTB, ...).
inline bool IsBoldFontName(const std::wstring& fontName)
{
    using namespace FontNameDetail;
    std::wstring name = fontName;
    if (const std::size_t plus = name.find(L'+'); plus != std::wstring::npos && plus <= 6)
        name.erase(0, plus + 1);
    // The words as names write them ("Academicons" is no "Demi").
    if (HasAny(name, {L"Bold", L"BOLD", L"Semibold", L"Black", L"Heavy", L"Demi"}))
        return true;
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, L"-Medi") == 0)
        return true;
    const std::wstring family = Family(fontName);
    if (StartsWithAny(family, {L"CMBX", L"CMSSBX", L"CMMIB", L"CMBSY", L"SFBX", L"SFBI", L"SFXC", L"SFSX"}))
        return true;
    // CMB10, the bold face that is not extended.
    if (family.size() > 3 && family.rfind(L"CMB", 0) == 0 && family[3] >= L'0' && family[3] <= L'9')
        return true;
    // Libertine's and Biolinum's Type 1 faces: TB, OB, TBI, OBI, TZ (semibold).
    for (const wchar_t* kin : {L"LINLIBERTINE", L"LINBIOLINUM"})
        if (family.rfind(kin, 0) == 0) {
            const std::wstring style = family.substr(std::wcslen(kin));
            if (style.size() >= 2 && (style[0] == L'T' || style[0] == L'O') && (style[1] == L'B' || style[1] == L'Z'))
                return true;
        }
    return false;
}

} // namespace VUD
} // namespace Corvanta
