#pragma once
// What a font's name says of its design, for sources whose fonts do not say
// it otherwise.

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

} // namespace VUD
} // namespace Corvanta
