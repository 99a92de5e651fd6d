#pragma once
// What a font's name says of its design, for sources whose fonts do not say
// it otherwise.

#include <string>

namespace Corvanta {
namespace VUD {

// Whether a font's name says it is italic or slanted: a word of it
// ("Italic", "Oblique", "Slant", "-It"), or a TeX face whose name says so
// only by its letters (CMTI10, CMMI10, CMSL10, SFTI1000 ...). TeX's fonts
// carry no italic flag, so a source's italic flag and the layout's notion of
// a slanted glyph both take this besides the flag. A subset tag ("ABCDEF+")
// is passed over; case does not matter.
inline bool IsItalicFontName(const std::wstring& fontName)
{
    std::wstring name = fontName;
    if (const std::size_t plus = name.find(L'+'); plus != std::wstring::npos && plus <= 6)
        name.erase(0, plus + 1);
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
    return false;
}

} // namespace VUD
} // namespace Corvanta
