#pragma once
// The workings of the engine's font list (converter/FontEnum.h): the records,
// the common-font slots and the matching over one list, so that they can be
// run over a list other than the process's own. Only the list's own unit and
// its tests use this header.

#include "converter/Error.h"
#include "converter/Font.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace FontEnumDetail {

// One installed face, or a requested name cut into words.
class FontRecord {
public:
    using Ptr = std::shared_ptr<FontRecord>;

    // The words joined by single spaces; a requested name as given.
    std::wstring name;
    // `name` when built from a PostScript name; empty for the five names
    // replaced by fixed ones.
    std::wstring savedName;
    std::wstring path;
    std::wstring postScriptName;
    std::vector<std::wstring> elements;
    // Scratch of the matching by name.
    std::int32_t matchedCount = 0;
    std::int32_t missedCount = 0;
    bool isCandidate = false;

    // With `name` set: its space-separated words. Otherwise cuts
    // `postScriptName` into words at case changes, separators and the
    // vendor tags ("MT" and "PS" dropped), and sets `name` and `savedName`.
    void CreateElements();
    // Whether the record is a face of `family`: its words are the family's,
    // in order, apart from the given skip words (any of them null).
    bool IsExactMatch(const std::wstring& family, const wchar_t* skip1, const wchar_t* skip2, const wchar_t* skip3,
                      const wchar_t* skip4) const;
    // The same with the family's words already cut (the `elements` of a
    // record named `family`), for a family compared with many records.
    bool IsExactMatch(const std::wstring& family, const std::vector<std::wstring>& familyElements, const wchar_t* skip1,
                      const wchar_t* skip2, const wchar_t* skip3, const wchar_t* skip4) const;
};

// Whether the font file at `path` is one never recorded. The list names
// files of the Mac OS X font folders only, so no path on Linux is on it.
bool IsFontBlacklisted(const std::wstring& path);

enum CommonFontType {
    TimesNewRoman = 0,
    TimesNewRomanBold,
    TimesNewRomanItalic,
    TimesNewRomanBoldItalic,
    Arial,
    ArialBold,
    ArialItalic,
    ArialBoldItalic,
    ArialNarrow,
    ArialNarrowBold,
    ArialNarrowItalic,
    ArialNarrowBoldItalic,
    ArialUnicodeMS,
    CourierNew,
    CourierNewBold,
    CourierNewItalic,
    CourierNewBoldItalic,
    Symbol,
    Wingdings,
    Wingdings2,
    Wingdings3,
    CommonFontTypesNumber
};

// The family name a slot is filled with.
const wchar_t* GetCommonFontFamily(CommonFontType type);

// The face that stands in for a slot's family where it is not installed.
struct CommonFontAlias {
    std::wstring name; // the face's own name; empty: the family's name
    std::wstring path; // empty: no stand-in
};
using CommonFontAliases = std::array<CommonFontAlias, CommonFontTypesNumber>;

// An installed face as the PDF library's index lists it: its name (the
// words of its PostScript name), file path and the family the font names
// itself (empty when none).
struct SystemFont {
    std::string name;
    std::string path;
    std::string family{};
};
using SystemFontList = std::vector<SystemFont>;

// The name a face is given to the writers: the family the font names
// itself, then the words of `words` beyond the family's letters (the style:
// "Bold", "Condensed Bold") but those of the upright face of normal weight
// ("Regular", "Roman", "Book", "Normal", "Plain"), so that the words "Deja
// Vu Sans Bold" of DejaVuSans-Bold with the family "DejaVu Sans" give
// "DejaVu Sans Bold" and "C059 Roman" with "C059" gives "C059": the writers
// name the family as other programs list it. Letters are compared without
// case and spaces; words that end inside the family give the family.
// `words` as they are when the family is empty or its letters do not begin
// the words at a word's end.
std::wstring NamedByFamily(const std::wstring& words, const std::wstring& family);

// One font list with its slots. The caller holds the lock around every
// member but the public entry points of converter/FontEnum.h, which take it.
class FontList {
public:
    std::mutex& Lock() { return m_lock; }

    // Adds the faces not yet listed and not blacklisted, fills the slots
    // (then the empty ones from `aliases`) and takes the symbol and
    // pictograph families out of the list.
    void Build(const SystemFontList& fonts, const CommonFontAliases& aliases);
    void EliminateFromMatching(const std::wstring& name);
    bool GetBestMatchInternal(const std::wstring& requested, bool keepName, std::wstring& faceName,
                              std::wstring& secondName, std::wstring& path);
    void GetBestMatch(const Font* font, bool unicodeFace, std::wstring& faceName, std::wstring& secondName,
                      std::wstring& path);
    // The slot's face, else the first filled one of its fallback order.
    // ERR_WRONG_PARAM (type as extra value) before the slots exist;
    // ERR_NOT_INITIALIZED when none of them is filled.
    void GetCommonFontData(int type, std::wstring& faceName, std::wstring& secondName, std::wstring& path) const;

    const std::vector<FontRecord::Ptr>& Records() const { return m_records; }
    const std::vector<FontRecord::Ptr>& CommonFonts() const { return m_commonFonts; }

    int initCount = 0;
    // Set by the first start; the list is built when it is first asked for.
    bool buildPending = false;

private:
    std::mutex m_lock;
    std::vector<FontRecord::Ptr> m_records;
    std::vector<FontRecord::Ptr> m_commonFonts;

    int UnicodeSubstitute() const;
    void FillSlots();
    void ScriptFace(bool bold, bool italic, std::wstring& faceName, std::wstring& secondName, std::wstring& path) const;
};

// The process's list. Reading the installed faces takes a while, so the
// start only asks for it and the first call after the start builds it.
FontList& ProcessFontList();

} // namespace FontEnumDetail
} // namespace VUD
} // namespace Corvanta
