/*
 * Keeps a list of the installed fonts and picks from it the face that stands in for a requested
 * name or for a font's properties. Each system font becomes a record cut into words; the words
 * first fill the slots of common families and are later scored against requests. The public
 * functions share one static list under its lock, and the system is scanned at the first query
 * after FontEnum_Init has marked the build as pending. Scoring writes its counts into the records,
 * so queries need the lock as much as changes do.
 */
#include "converter/FontEnum.h"

#include "DOD/DAL/Helpers/Fonts.h" // first: it brings DOD/Util/Error.h
#include "converter/FontEnumList.h"
#include "converter/FontNames.h"
#include "converter/Util/StringConv.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace Corvanta {
namespace VUD {
namespace FontEnumDetail {

namespace {

// This is a case-sensitive substring test, not a word test: "News" contains "New". The scoring in
// GetBestMatchInternal has exceptions for such accidents.
bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// A slot's family and the words its faces may carry besides the family's.
struct CommonFamily {
    const wchar_t* family;
    const wchar_t* skip[4];
};

// Rows are looked up by CommonFontType, so their order must follow that enumeration. Null skip
// entries are ignored. "Arial Unicode MS" does not list MS as skippable, because there it is one
// of the family's own words.
const CommonFamily kFamilies[CommonFontTypesNumber] = {
    {L"Times New Roman", {L"PS", L"MT", L"MS", L"Regular"}},
    {L"Times New Roman Bold", {L"PS", L"MT", L"MS", nullptr}},
    {L"Times New Roman Italic", {L"PS", L"MT", L"MS", nullptr}},
    {L"Times New Roman Bold Italic", {L"PS", L"MT", L"MS", nullptr}},
    {L"Arial", {L"PS", L"MT", L"MS", L"Regular"}},
    {L"Arial Bold", {L"PS", L"MT", L"MS", nullptr}},
    {L"Arial Italic", {L"PS", L"MT", L"MS", nullptr}},
    {L"Arial Bold Italic", {L"PS", L"MT", L"MS", nullptr}},
    {L"Arial Narrow", {L"PS", L"MT", L"MS", nullptr}},
    {L"Arial Narrow Bold", {L"PS", L"MT", L"MS", L"Regular"}},
    {L"Arial Narrow Italic", {L"PS", L"MT", L"MS", nullptr}},
    {L"Arial Narrow Bold Italic", {L"PS", L"MT", L"MS", nullptr}},
    {L"Arial Unicode MS", {L"PS", L"MT", L"Regular", nullptr}},
    {L"Courier New", {L"PS", L"MT", L"MS", nullptr}},
    {L"Courier New Bold", {L"PS", L"MT", L"MS", L"Regular"}},
    {L"Courier New Italic", {L"PS", L"MT", L"MS", nullptr}},
    {L"Courier New Bold Italic", {L"PS", L"MT", L"MS", nullptr}},
    {L"Symbol", {L"PS", L"MT", L"MS", nullptr}},
    {L"Wingdings", {L"PS", L"MT", L"Regular", nullptr}},
    {L"Wingdings 2", {L"PS", L"MT", L"Regular", nullptr}},
    {L"Wingdings 3", {L"PS", L"MT", L"Regular", nullptr}},
};

// The order in which a face is tested against the families.
const CommonFontType kFillOrder[] = {
    TimesNewRoman,
    TimesNewRomanBold,
    TimesNewRomanItalic,
    TimesNewRomanBoldItalic,
    ArialUnicodeMS,
    Arial,
    ArialBold,
    ArialItalic,
    ArialBoldItalic,
    ArialNarrow,
    ArialNarrowBold,
    ArialNarrowItalic,
    ArialNarrowBoldItalic,
    CourierNew,
    CourierNewBold,
    CourierNewItalic,
    CourierNewBoldItalic,
    Symbol,
    Wingdings2,
    Wingdings3,
    Wingdings,
};

// The slots tried, in order, when a slot of the types 0 to 16 is empty.
const int kFallbacks[17][16] = {
    {4, 12, 8, 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16}, {5, 9, 0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16},
    {6, 10, 0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16}, {7, 11, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16},
    {12, 8, 0, 5, 6, 7, 9, 10, 11, 1, 2, 3, 13, 14, 15, 16}, {9, 1, 4, 6, 7, 8, 10, 11, 12, 0, 2, 3, 13, 14, 15, 16},
    {10, 2, 4, 5, 7, 8, 9, 11, 12, 0, 1, 3, 13, 14, 15, 16}, {11, 3, 4, 5, 6, 8, 9, 10, 12, 0, 1, 2, 13, 14, 15, 16},
    {4, 12, 9, 10, 11, 5, 6, 7, 0, 1, 2, 3, 13, 14, 15, 16}, {5, 1, 8, 10, 11, 4, 6, 7, 12, 0, 2, 3, 13, 14, 15, 16},
    {6, 2, 8, 9, 11, 4, 5, 7, 12, 0, 1, 3, 13, 14, 15, 16},  {7, 3, 8, 9, 10, 4, 5, 6, 12, 0, 1, 2, 13, 14, 15, 16},
    {4, 8, 0, 5, 6, 7, 9, 10, 11, 1, 2, 3, 13, 14, 15, 16},  {14, 15, 16, 0, 4, 8, 12, 1, 2, 3, 5, 6, 7, 9, 10, 11},
    {13, 15, 16, 1, 5, 9, 0, 2, 3, 4, 6, 7, 8, 10, 11, 12},  {13, 14, 16, 2, 6, 10, 0, 1, 3, 4, 5, 7, 8, 9, 11, 12},
    {13, 14, 15, 3, 7, 11, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12},
};

// The families taken out of matching by name once the slots are filled.
const wchar_t* const kUnmatchedFamilies[] = {L"Symbol",       L"Wingdings", L"Wingdings 2",     L"Wingdings 3",
                                             L"ZapfDingbats", L"Webdings",  L"Arial Unicode MS"};

// The second name comes from savedName, which is empty for a record whose words were cut from a
// name given to it, unless the caller sets it.
void Assign(const FontRecord& record, std::wstring& faceName, std::wstring& secondName, std::wstring& path)
{
    faceName = record.name;
    secondName = record.savedName;
    path = record.path;
}

} // namespace

// Works in two ways, chosen by whether name is already set. A given name is only split, while an
// empty one is composed from postScriptName together with savedName. A second call on a finished
// record therefore splits its name and no longer looks at the PostScript name.
void FontRecord::CreateElements()
{
    elements.clear();
    if (!name.empty()) {
        // A requested name: its space-separated words.
        std::size_t start = 0;
        // Runs of spaces give no empty words: in "Arial  Bold" the second space yields end equal
        // to start and is passed over. After the last word start is one past the size, which ends
        // the loop.
        while (start < name.size()) {
            const std::size_t space = name.find(L' ', start);
            const std::size_t end = space == std::wstring::npos ? name.size() : space;
            if (end > start)
                elements.push_back(name.substr(start, end - start));
            start = end + 1;
        }
        return;
    }
    static const std::pair<const wchar_t*, const wchar_t*> kFixedNames[] = {{L"JCsmPC", L"PCMyungjo"},
                                                                            {L"SIL-Hei-Med-Jian", L"Hei"},
                                                                            {L"SIL-Kai-Reg-Jian", L"Kai"},
                                                                            {L"JCfg", L"PilGi"},
                                                                            {L"JCHEadA", L"HeadLineA"}};
    for (const auto& fixed : kFixedNames) {
        // The whole PostScript name must be equal. These records return before savedName is set,
        // so a fresh one keeps it empty, and Build respects that.
        if (postScriptName == fixed.first) {
            name = fixed.second;
            elements.push_back(name);
            return;
        }
    }
    // Words begin at an upper-case letter after a lower-case one, before the
    // last of a run of capitals that a lower-case letter follows, and after
    // any other character; the vendor tags end a word ("MT" and "PS" are
    // dropped), and a digit after a few words that take numbers starts one.
    enum State { Start, Upper, Lower, Separated } state = Start;
    std::wstring word;
    const auto flush = [&] {
        if (!word.empty())
            elements.push_back(word);
        word.clear();
    };
    // "TimesNewRomanPS-BoldMT" gives Times, New, Roman and Bold: each capital after a small letter
    // closes a word, PS and MT are cleared as soon as their second letter arrives, and the hyphen
    // finds nothing left to close.
    for (const wchar_t c : postScriptName) {
        if (c >= L'A' && c <= L'Z') {
            if (!word.empty() && state != Upper)
                flush();
            word += c;
            state = Upper;
            // A tag is recognised only when it makes up the whole word so far, so it must open a
            // run of capitals. "MSGothic" gives MS and Gothic, but in "ABMT" the word is already
            // longer than two when MT is complete, and it stays whole.
            if (word.size() == 2) {
                for (const wchar_t* tag : {L"MT", L"MS", L"PS", L"MV", L"UI", L"GK", L"CY"}) {
                    if (word == tag) {
                        if (word == L"MT" || word == L"PS")
                            word.clear();
                        else
                            flush();
                        state = Separated;
                        break;
                    }
                }
            }
        } else if (c >= L'a' && c <= L'z') {
            // A small letter shows that the last capital began a new word. For "ITCFont" the word
            // is "ITCF" when the o arrives: F is taken back, "ITC" is stored, and the new word
            // goes on as "Fo". A single capital needs no such split.
            if (state == Upper && word.size() >= 2) {
                const wchar_t last = word.back();
                word.pop_back();
                flush();
                word = last;
            }
            word += c;
            state = Lower;
        } else if (c >= L'0' && c <= L'9') {
            // Other digits join the current word and leave the state alone, so "W3" stays
            // together. "Wingdings2" is cut into Wingdings and 2, the same words that the spaced
            // family name "Wingdings 2" gives, which lets it match its slot.
            if (word == L"Wingdings" || word == L"Pinpoint" || word == L"Outline")
                flush();
            word += c;
        } else {
            state = Separated;
            flush();
        }
    }
    flush();
    // Joins a separate "Li" to the word after it, so "AppleLiGothic" ends as Apple and LiGothic.
    // The bound i + 1 keeps a final "Li" as it is and also copes with an empty list.
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        if (elements[i] == L"Li") {
            elements[i] += elements[i + 1];
            elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    // The name is still empty here, as a given one returned at the top. If tags and separators
    // were all there was, it stays empty.
    for (const std::wstring& element : elements)
        name += (name.empty() ? L"" : L" ") + element;
    savedName = name;
}

// Walks both strings letter by letter, ignoring spaces and ASCII case, to replace the guessed word
// breaks by the family's own spelling. "Deja Vu Sans Bold" with family "DejaVu Sans" becomes
// "DejaVu Sans Bold". If the family does not fit, the words come back unchanged.
std::wstring NamedByFamily(const std::wstring& words, const std::wstring& family)
{
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    std::size_t i = 0, j = 0, letters = 0;
    for (;;) {
        // Spaces are skipped before the end test, so trailing spaces in the family do not stop it
        // from being fully matched.
        while (j < family.size() && family[j] == L' ')
            ++j;
        if (j == family.size())
            break;
        while (i < words.size() && words[i] == L' ')
            ++i;
        // The words ran out while the family still has letters, so the family is the fuller name.
        // This restores a dropped tag: "Brush Script" with family "Brush Script MT" becomes "Brush
        // Script MT", the name ScriptFace looks for.
        if (i == words.size())
            return family;
        if (lower(words[i]) != lower(family[j]))
            return words;
        ++i;
        ++j;
        ++letters;
    }
    // The family's last letter must end a word of `words`.
    if (letters == 0 || (i < words.size() && words[i] != L' '))
        return words;
    std::wstring named = family.substr(0, family.find_last_not_of(L' ') + 1);
    named.erase(0, named.find_first_not_of(L' '));
    // The style words, but those that name the upright face of normal
    // weight, which no family name holds.
    std::wistringstream rest(words.substr(i));
    // Only the words after the family are filtered. "Nimbus Roman Regular" with family "Nimbus
    // Roman" gives "Nimbus Roman": the Roman of the family stays and Regular goes.
    for (std::wstring word; rest >> word;)
        if (word != L"Regular" && word != L"Roman" && word != L"Book" && word != L"Normal" && word != L"Plain")
            named += L" " + word;
    return named;
}

bool FontRecord::IsExactMatch(const std::wstring& family, const wchar_t* skip1, const wchar_t* skip2,
                              const wchar_t* skip3, const wchar_t* skip4) const
{
    // The name may have been respelled after the words were cut, so it can equal the family even
    // where the words do not.
    if (family == name)
        return true;
    FontRecord wanted;
    // Setting the name first makes CreateElements split it at spaces instead of reading a
    // PostScript name.
    wanted.name = family;
    wanted.CreateElements();
    return IsExactMatch(family, wanted.elements, skip1, skip2, skip3, skip4);
}

bool FontRecord::IsExactMatch(const std::wstring& family, const std::vector<std::wstring>& familyElements,
                              const wchar_t* skip1, const wchar_t* skip2, const wchar_t* skip3,
                              const wchar_t* skip4) const
{
    if (family == name)
        return true;
    // A record without words can match only a family without words.
    if (elements.empty())
        return familyElements.empty();
    // The family's words must appear in order, with nothing between or after them but skippable
    // words. For "Arial", the words Arial and Regular pass because Regular is in its skip list,
    // while Arial and Bold fail at Bold.
    std::size_t next = 0;
    for (const std::wstring& element : elements) {
        // The family is compared before the skip words, so a word that is in both counts towards
        // the family.
        if (next < familyElements.size() && element == familyElements[next]) {
            ++next;
            continue;
        }
        bool skipped = false;
        for (const wchar_t* skip : {skip1, skip2, skip3, skip4})
            if (skip && element == skip)
                skipped = true;
        if (!skipped)
            return false;
    }
    // Words left over in the family mean no match: Times and New against "Times New Roman" stop at
    // 2 of 3.
    return next == familyElements.size();
}

bool IsFontBlacklisted(const std::wstring& path)
{
    // The files of Mac OS X fonts that the engine cannot use for output. No
    // Linux path is on the list; it is kept as it is rather than guessed at.
    static const std::vector<std::wstring> kBlacklist = {
        L"/Library/Fonts/AlBayan.ttf",
        L"/Library/Fonts/AlBayanBold.ttf",
        L"/Library/Fonts/Apple LiGothic Medium.ttf",
        L"/Library/Fonts/Apple LiSung Light.ttf",
        L"/Library/Fonts/AppleMyungjo.ttf",
        L"/Library/Fonts/ArialHB.ttf",
        L"/Library/Fonts/ArialHBBold.ttf",
        L"/Library/Fonts/Baghdad.ttf",
        L"/Library/Fonts/BiauKai.ttf",
        L"/Library/Fonts/Corsiva.ttf",
        L"/Library/Fonts/CorsivaBold.ttf",
        L"/Library/Fonts/Damascus.ttc",
        L"/Library/Fonts/DecoTypeNaskh.ttf",
        L"/Library/Fonts/GenevaCY.dfont",
        L"/Library/Fonts/GujaratiMT.ttf",
        L"/Library/Fonts/GujaratiMTBold.ttf",
        L"/Library/Fonts/Gungseouche.ttf",
        L"/Library/Fonts/Gurmukhi.ttf",
        L"/Library/Fonts/HeadlineA.ttf",
        L"/Library/Fonts/Hei.ttf",
        L"/Library/Fonts/Hiragino Sans GB W3.otf",
        L"/Library/Fonts/Hiragino Sans GB W6.otf",
        L"/Library/Fonts/Kai.ttf",
        L"/Library/Fonts/Kailasa.ttf",
        L"/Library/Fonts/Kokonor.ttf",
        L"/Library/Fonts/MshtakanBold.ttf",
        L"/Library/Fonts/MshtakanBoldOblique.ttf",
        L"/Library/Fonts/MshtakanOblique.ttf",
        L"/Library/Fonts/MshtakanRegular.ttf",
        L"/Library/Fonts/NISC18030.ttf",
        L"/Library/Fonts/Nadeem.ttf",
        L"/Library/Fonts/NanumGothic.ttc",
        L"/Library/Fonts/NanumMyeongjo.ttc",
        L"/Library/Fonts/NanumScript.ttc",
        L"/Library/Fonts/NewPeninimMT.ttf",
        L"/Library/Fonts/NewPeninimMTBold.ttf",
        L"/Library/Fonts/NewPeninimMTBoldInclined.ttf",
        L"/Library/Fonts/NewPeninimMTInclined.ttf",
        L"/Library/Fonts/Osaka.ttf",
        L"/Library/Fonts/OsakaMono.ttf",
        L"/Library/Fonts/PCmyoungjo.ttf",
        L"/Library/Fonts/Pilgiche.ttf",
        L"/Library/Fonts/Raanana.ttf",
        L"/Library/Fonts/RaananaBold.ttf",
        L"/Library/Fonts/Microsoft/Batang.ttf",
        L"/Library/Fonts/Microsoft/Gulim.ttf",
        L"/Library/Fonts/Microsoft/MS Gothic.ttf",
        L"/Library/Fonts/Microsoft/MS Mincho.ttf",
        L"/Library/Fonts/Microsoft/MS PGothic.ttf",
        L"/Library/Fonts/Microsoft/MS PMincho.ttf",
        L"/Library/Fonts/Microsoft/Meiryo Bold Italic.ttf",
        L"/Library/Fonts/Microsoft/Meiryo Bold.ttf",
        L"/Library/Fonts/Microsoft/Meiryo Italic.ttf",
        L"/Library/Fonts/Microsoft/Meiryo.ttf",
        L"/Library/Fonts/Microsoft/MingLiU.ttf",
        L"/Library/Fonts/Microsoft/MingLiU_HKSCS-ExtB.ttf",
        L"/Library/Fonts/Microsoft/PMingLiU.ttf",
        L"/Library/Fonts/Microsoft/SimSun.ttf",
        L"/Library/Fonts/Microsoft/TaiLeb.ttf",
        L"/Library/Fonts/Microsoft/msyi.ttf",
        L"/Library/Fonts/Microsoft/taile.ttf",
        L"/System/Library/Fonts/Apple Braille Outline 6 Dot.ttf",
        L"/System/Library/Fonts/Apple Braille Outline 8 Dot.ttf",
        L"/System/Library/Fonts/Apple Braille Pinpoint 6 Dot.ttf",
        L"/System/Library/Fonts/Apple Braille Pinpoint 8 Dot.ttf",
        L"/System/Library/Fonts/Apple Braille.ttf",
        L"/System/Library/Fonts/Apple Color Emoji.ttf",
        L"/System/Library/Fonts/AppleGothic.ttf",
        L"/System/Library/Fonts/AquaKana.ttc",
        L"/System/Library/Fonts/Geeza Pro Bold.ttf",
        L"/System/Library/Fonts/Geeza Pro.ttf",
        L"/System/Library/Fonts/Keyboard.ttf",
        L"/System/Library/Fonts/LastResort.ttf",
        L"/System/Library/Fonts/STHeiti Light.ttc",
        L"/System/Library/Fonts/STHeiti Medium.ttc",
    };
    // The full path is compared exactly, with case, so the same font file in another folder is
    // accepted.
    return std::find(kBlacklist.begin(), kBlacklist.end(), path) != kBlacklist.end();
}

const wchar_t* GetCommonFontFamily(CommonFontType type)
{
    return type >= 0 && type < CommonFontTypesNumber ? kFamilies[type].family : L"";
}

// The order of the steps matters. The slots are filled from the records, aliases then go only into
// slots still empty, and the symbol families leave the records last, so that their slots have been
// filled by then. A repeated call keeps the existing records and slots and adds fonts whose
// PostScript name is not listed.
void FontList::Build(const SystemFontList& fonts, const CommonFontAliases& aliases)
{
    m_records.reserve(std::max<std::size_t>(200, m_records.size() + fonts.size()));
    std::set<std::wstring> listed;
    for (const FontRecord::Ptr& r : m_records)
        listed.insert(r->postScriptName);
    for (const auto& font : fonts) {
        FontRecord::Ptr record = std::make_shared<FontRecord>();
        record->postScriptName = ToWStr(font.name);
        record->path = ToWStr(font.path);
        // The first font with a given PostScript name wins. A blacklisted file is passed over
        // without noting its name, so a later copy at another path can still be listed.
        if (listed.count(record->postScriptName) || IsFontBlacklisted(record->path))
            continue;
        listed.insert(record->postScriptName);
        // The words must be cut before the name is rewritten below. In the other order
        // CreateElements would split the family's spelling, and scoring would no longer use the
        // words of the PostScript name.
        record->CreateElements();
        // Matched by the words of its PostScript name, written under the
        // family it names itself.
        record->name = NamedByFamily(record->name, ToWStr(font.family));
        // An empty savedName marks one of the fixed names of CreateElements and is left empty.
        if (!record->savedName.empty())
            record->savedName = record->name;
        m_records.push_back(std::move(record));
    }
    // Resizing keeps slots that are already filled and adds empty ones, so FillSlots can index by
    // any family type.
    m_commonFonts.resize(CommonFontTypesNumber);
    FillSlots();
    for (int type = 0; type < CommonFontTypesNumber; ++type) {
        const CommonFontAlias& alias = aliases[static_cast<std::size_t>(type)];
        // An installed face goes before an alias, and an alias without a path offers no file.
        if (m_commonFonts[static_cast<std::size_t>(type)] || alias.path.empty())
            continue;
        FontRecord::Ptr record = std::make_shared<FontRecord>();
        record->name = alias.name.empty() ? std::wstring(kFamilies[type].family) : alias.name;
        record->savedName = record->name;
        record->path = alias.path;
        record->CreateElements();
        m_commonFonts[static_cast<std::size_t>(type)] = std::move(record);
    }
    // Elimination compares whole names, so removing "Wingdings" leaves "Wingdings 2", which is why
    // the numbered families are listed separately.
    for (const wchar_t* family : kUnmatchedFamilies)
        EliminateFromMatching(family);
}

// Offers every record to the families and puts it into the slot of the first one it matches. The
// slots must already have their full size.
void FontList::FillSlots()
{
    // Each family's words are cut once, not once for every record.
    std::vector<std::vector<std::wstring>> familyElements(CommonFontTypesNumber);
    for (CommonFontType type : kFillOrder) {
        FontRecord wanted;
        wanted.name = kFamilies[type].family;
        wanted.CreateElements();
        familyElements[static_cast<std::size_t>(type)] = std::move(wanted.elements);
    }
    for (const FontRecord::Ptr& record : m_records) {
        for (CommonFontType type : kFillOrder) {
            const CommonFamily& family = kFamilies[type];
            if (!record->IsExactMatch(family.family, familyElements[static_cast<std::size_t>(type)], family.skip[0],
                                      family.skip[1], family.skip[2], family.skip[3]))
                continue;
            FontRecord::Ptr& slot = m_commonFonts[static_cast<std::size_t>(type)];
            // A slot keeps its record once that is named exactly as the family. Until then each
            // later match replaces the one before, so a face with the plain family name displaces
            // one that matched only through skipped words.
            if (!slot || slot->name != family.family)
                slot = record;
            break;
        }
    }
}

void FontList::EliminateFromMatching(const std::wstring& name)
{
    // Only the list gives up the record. A slot holds its own shared pointer, so the face can
    // still be chosen as a common font.
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&](const FontRecord::Ptr& record) { return record->name == name; }),
                    m_records.end());
}

// Fills the outputs from the slot of the type, or from the nearest filled slot when that one is
// empty. When it throws, the outputs are untouched.
void FontList::GetCommonFontData(int type, std::wstring& faceName, std::wstring& secondName, std::wstring& path) const
{
    if (type < 0 || static_cast<std::size_t>(type) >= m_commonFonts.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, type);
    if (const FontRecord::Ptr& slot = m_commonFonts[static_cast<std::size_t>(type)]) {
        Assign(*slot, faceName, secondName, path);
        return;
    }
    if (type < 17) {
        // The row lists the nearest relatives first. For an empty Courier New, type 13, it tries
        // 14, 15 and 16, the other Courier styles, and then 0, Times New Roman.
        for (int fallback : kFallbacks[type]) {
            if (static_cast<std::size_t>(fallback) >= m_commonFonts.size())
                continue;
            if (const FontRecord::Ptr& slot = m_commonFonts[static_cast<std::size_t>(fallback)]) {
                Assign(*slot, faceName, secondName, path);
                return;
            }
        }
    } else {
        // Symbol and the Wingdings families have no row of their own, so the first filled slot in
        // type order serves.
        for (const FontRecord::Ptr& slot : m_commonFonts) {
            if (slot) {
                Assign(*slot, faceName, secondName, path);
                return;
            }
        }
    }
    // No slot that was tried holds a face, as on a system without fonts.
    throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE, type);
}

int FontList::UnicodeSubstitute() const
{
    // The size is tested before the slot is read. Arial is returned even if its own slot is empty,
    // since GetCommonFontData then looks for a substitute.
    return m_commonFonts.size() > ArialUnicodeMS && m_commonFonts[ArialUnicodeMS] ? ArialUnicodeMS : Arial;
}

// Goes from the certain to the loose: standard names with a fixed slot, then symbol fonts, then
// scoring against the installed faces, then a few families with a set substitute. True means the
// outputs were filled; false is possible only without keepName and leaves them as the caller
// passed them. A slot request throws when no slot is filled.
bool FontList::GetBestMatchInternal(const std::wstring& requested, bool keepName, std::wstring& faceName,
                                    std::wstring& secondName, std::wstring& path)
{
    std::wstring n = requested;
    // Blanks the word so that it cannot count for a face: "ArialExtraBold" becomes "Arial
    // Bold". Five spaces replace five letters.
    if (Contains(n, L"Extra") && !Contains(n, L"MT"))
        n.replace(n.find(L"Extra"), 5, L"     ");
    const auto slot = [&](int type) {
        GetCommonFontData(type, faceName, secondName, path);
        return true;
    };

    // A caller that keeps the name goes past this and the other symbol tests, because a substitute
    // would replace the name.
    if (!keepName && !n.empty() && Contains(n, L"ZapfDingbats"))
        return slot(UnicodeSubstitute());

    // The standard names of the Times and Courier faces (no Helvetica name
    // is among them, so they may be tested first).
    static const std::pair<const wchar_t*, int> kExact[] = {
        {L"Times-Roman", TimesNewRoman},
        {L"Times-Bold", TimesNewRomanBold},
        {L"Times-Italic", TimesNewRomanItalic},
        {L"Times-BoldItalic", TimesNewRomanBoldItalic},
        {L"Courier", CourierNew},
        {L"Courier-Bold", CourierNewBold},
        {L"Courier-Oblique", CourierNewItalic},
        {L"Courier-BoldOblique", CourierNewBoldItalic},
    };
    for (const auto& exact : kExact)
        if (n == exact.first)
            return slot(exact.second);

    // The name may stand anywhere, so a subset prefix such as "ABCDEF+" does no harm.
    // "Helvetica-BoldOblique" goes to Arial Bold Italic, and with "Condensed" in the name to Arial
    // Narrow Bold Italic. "Black" counts as bold only for the normal width.
    if (Contains(n, L"Helvetica")) {
        const bool oblique = Contains(n, L"Oblique");
        if (!Contains(n, L"Condensed")) {
            if (Contains(n, L"Bold") || Contains(n, L"Black"))
                return slot(oblique ? ArialBoldItalic : ArialBold);
            return slot(oblique ? ArialItalic : Arial);
        }
        if (Contains(n, L"Bold"))
            return slot(oblique ? ArialNarrowBoldItalic : ArialNarrowBold);
        return slot(oblique ? ArialNarrowItalic : ArialNarrow);
    }

    // URW's clones of the standard faces under their older names, which
    // TeX and Ghostscript documents embed: the standard slots, styled by the
    // weight and slant words of the names ("Medi", "Ital", "Obli").
    const auto urwSlot = [&](int plain, int bold, int italic, int boldItalic) {
        // "NimbusRomNo9L-MediItal" sets both flags and takes Times New Roman Bold Italic, while
        // "NimbusRomNo9L-Regu" sets neither and takes the upright face.
        const bool b = Contains(n, L"Bold") || Contains(n, L"Medi");
        const bool i = Contains(n, L"Ital") || Contains(n, L"Obli");
        return slot(b && i ? boldItalic : i ? italic : b ? bold : plain);
    };
    if (Contains(n, L"NimbusRomNo9L"))
        return urwSlot(TimesNewRoman, TimesNewRomanBold, TimesNewRomanItalic, TimesNewRomanBoldItalic);
    // Must come before the plain NimbusSanL test, which a condensed name would pass too:
    // "NimbusSanL-BoldCond" belongs to Arial Narrow Bold.
    if (Contains(n, L"NimbusSanL") && Contains(n, L"Cond"))
        return urwSlot(ArialNarrow, ArialNarrowBold, ArialNarrowItalic, ArialNarrowBoldItalic);
    if (Contains(n, L"NimbusSanL"))
        return urwSlot(Arial, ArialBold, ArialItalic, ArialBoldItalic);
    if (Contains(n, L"NimbusMonL"))
        return urwSlot(CourierNew, CourierNewBold, CourierNewItalic, CourierNewBoldItalic);

    if (!keepName) {
        // Symbol counts only at the start or right after a subset prefix, so a name that merely
        // contains the word further on goes on to scoring.
        if (Contains(n, L"+Symbol") || n.compare(0, 6, L"Symbol") == 0)
            return slot(UnicodeSubstitute());
        for (const wchar_t* pictographs : {L"Wingdings3", L"Wingdings.3", L"Wingdings2", L"Wingdings.2"})
            if (Contains(n, pictographs))
                return slot(UnicodeSubstitute());
        // If the slot of Arial Unicode MS is empty, its fallback row begins with Arial.
        if (Contains(n, L"Wingdings"))
            return slot(ArialUnicodeMS);
        if (Contains(n, L"Webdings"))
            return slot(UnicodeSubstitute());
    }

    // Scoring: a face takes part when the request holds its first significant
    // word; then every further word it holds counts for it, every other one
    // against it.
    for (const FontRecord::Ptr& record : m_records) {
        FontRecord& r = *record;
        // The counts are kept in the shared records from one request to the next, so each is
        // cleared before the record is judged again.
        r.matchedCount = 0;
        r.missedCount = 0;
        r.isCandidate = false;
        if (!n.empty() && !r.elements.empty()) {
            std::size_t first = 0;
            const std::vector<std::wstring>& e = r.elements;
            // A leading vendor tag says nothing about the design: for MS, Reference, Sans the
            // significant word is Reference, and for MS followed by UI it is the third word.
            if (CompareNoCaseASCII(e[0], std::wstring(L"MS")) || CompareNoCaseASCII(e[0], std::wstring(L"MT")) ||
                CompareNoCaseASCII(e[0], std::wstring(L"MV"))) {
                first = 1;
                if (e.size() > 1 && CompareNoCaseASCII(e[1], std::wstring(L"UI")))
                    first = 2;
            }
            // A record made of nothing but such tags has no significant word and takes no part.
            if (first < e.size()) {
                const std::wstring& significant = e[first];
                bool candidate = Contains(n, significant);
                // A face whose first word is Italic would otherwise answer any slanted font, such
                // as "Garamond-Italic". The space demands a word standing by itself.
                if (candidate && significant == L"Italic")
                    candidate = Contains(n, L" Italic");
                // "RomanCondensed" contains "RomanC" only because of the C of Condensed. The next
                // test likewise keeps Berlin from answering for Berling.
                if (candidate && significant == L"RomanC")
                    candidate = !Contains(n, L"RomanCondensed");
                if (candidate && significant == L"Berlin")
                    candidate = !Contains(n, L"Berling");
                // In "NewsGothic" the word New is found only as part of News, so only a face with
                // News in its own name may stay.
                if (candidate && significant == L"New" && Contains(n, L"News"))
                    candidate = Contains(r.name, L"News");
                // A face of symbols stands in for a symbol font only
                // ("Symbol", "StandardSymL"): a text font whose name shares
                // another of its words ("OldStandard", "Standard Symbols PS")
                // would set its letters as Greek signs.
                if (candidate && Contains(r.name, L"Symbol"))
                    candidate = Contains(n, L"Sym");
                if (candidate) {
                    r.matchedCount = 1;
                    r.isCandidate = true;
                    // For "GaramondBold" a face with the words Garamond, Bold and Italic gets 2
                    // matched and 1 missed. Leading tags are counted on neither side.
                    for (std::size_t i = first + 1; i < e.size(); ++i) {
                        if (Contains(n, e[i]))
                            ++r.matchedCount;
                        else
                            ++r.missedCount;
                    }
                }
            }
        }
        // A count of 0 keeps the record out of the choice below, whatever it scored above.
        if (Contains(r.name, L"Gothic"))
            r.matchedCount = 0;
    }

    const FontRecord* best = nullptr;
    std::int32_t bestMatched = 0;
    std::int32_t bestMissed = 0;
    for (const FontRecord::Ptr& record : m_records) {
        const FontRecord& r = *record;
        if (r.matchedCount <= 0 || !r.isCandidate)
            continue;
        // More matched words win however many are missed: 2 matched and 3 missed beat 1 and 0. The
        // best count starts at 0, so the first eligible record is taken here.
        bool better = r.matchedCount > bestMatched;
        // With equal matches, fewer missed words win, and a full tie leaves the earlier record.
        // Goudy Stout does not win such a tie unless the request names Stout.
        if (!better && r.matchedCount == bestMatched && r.missedCount < bestMissed)
            better = !(Contains(r.name, L"Goudy") && Contains(n, L"Goudy") && Contains(r.name, L"Stout") &&
                       !Contains(n, L"Stout"));
        if (better) {
            best = &r;
            bestMatched = r.matchedCount;
            bestMissed = r.missedCount;
        }
    }

    // A name that scores the same for faces of different families (their
    // words the name lacks are not the same, as for "NimbusRomNo9L-Regu"
    // against "Nimbus Mono Bold" and "Nimbus Roman Regular") does not tell
    // them apart: the font's own properties choose instead.
    if (best) {
        // The list covers all words of the record, leading tags too, so it can differ between
        // records whose missed counts are equal.
        const auto missedWords = [&n](const FontRecord& r) {
            std::vector<std::wstring> missed;
            for (const std::wstring& element : r.elements)
                if (!Contains(n, element))
                    missed.push_back(element);
            return missed;
        };
        const std::vector<std::wstring> bestMissedWords = missedWords(*best);
        for (const FontRecord::Ptr& record : m_records) {
            const FontRecord& r = *record;
            // For "Garamond", the faces Garamond Bold and Garamond Italic both score 1 matched and
            // 1 missed, but miss different words, so neither is taken. Two records that miss the
            // same words are no conflict, and the earlier one stays.
            if (&r != best && r.isCandidate && r.matchedCount == bestMatched && r.missedCount == bestMissed &&
                missedWords(r) != bestMissedWords) {
                best = nullptr;
                break;
            }
        }
    }

    bool found = false;
    if (best) {
        // One shared word is too little for an "Old" face that misses two or more: "Bookman" does
        // not take Bookman Old Style, while "BookmanOldStyle" matches all three words. After such
        // a refusal the fixed substitutes of the else branch are not tried.
        const bool looseOld = best->matchedCount == 1 && best->missedCount >= 2 &&
                              std::find(best->elements.begin(), best->elements.end(), L"Old") != best->elements.end();
        if (!looseOld) {
            Assign(*best, faceName, secondName, path);
            return true;
        }
    } else {
        if (Contains(n, L"FuturaMdCnBT") || Contains(n, L"EGEGBF+MyriadMM_700_600_") ||
            Contains(n, L"EGEPGJ+MyriadMM_830_600_"))
            return slot(ArialBold);
        // The longer names go first, as "Frutiger-BoldItalic" also contains "Frutiger-Bold" and
        // both contain "Frutiger".
        if (Contains(n, L"Frutiger-BoldItalic"))
            return slot(ArialBoldItalic);
        if (Contains(n, L"Frutiger-Bold"))
            return slot(ArialBold);
        if (Contains(n, L"Frutiger"))
            return slot(Arial);
        if (Contains(n, L"Sabon")) {
            const bool bold = Contains(n, L"Bold");
            const bool italic = Contains(n, L"Italic");
            return slot(bold && italic ? TimesNewRomanBoldItalic
                        : italic       ? TimesNewRomanItalic
                        : bold         ? TimesNewRomanBold
                                       : TimesNewRoman);
        }
    }
    // Nothing has matched by this point, so the outputs still hold what the caller passed in.
    if (!keepName)
        return found;

    // The requested name is kept; the file is that of a looser match, when
    // there is one, so that the text can still be measured.
    std::wstring innerFace = faceName;
    // The inner names are working copies that are thrown away; only the path is passed through.
    // The call goes one level deep, as it runs without keepName, and that also opens the symbol
    // tests skipped above: "Wingdings-Regular" gets the file of the Unicode slot but keeps its
    // name. If the looser search fails too, the path stays the caller's and the result is still
    // true.
    std::wstring innerSecond = secondName;
    GetBestMatchInternal(n, false, innerFace, innerSecond, path);
    faceName = n;
    secondName = n;
    return true;
}

void FontList::ScriptFace(bool bold, bool italic, std::wstring& faceName, std::wstring& secondName,
                          std::wstring& path) const
{
    (void)italic;
    // These point into records owned by the list, which does not change during the search.
    const FontRecord* firstScript = nullptr;
    const FontRecord* freestyle = nullptr;
    const FontRecord* vladimir = nullptr;
    for (const FontRecord::Ptr& record : m_records) {
        if (!firstScript && Contains(record->name, L"Script"))
            firstScript = record.get();
        // The preferred face ends the search at once. The others are only remembered, since a
        // better one may still follow in the list.
        if (CompareNoCaseASCII(record->name, std::wstring(L"Brush Script MT"))) {
            Assign(*record, faceName, secondName, path);
            return;
        }
        if (CompareNoCaseASCII(record->name, std::wstring(L"Freestyle Script")))
            freestyle = record.get();
        if (CompareNoCaseASCII(record->name, std::wstring(L"Vladimir Script")))
            vladimir = record.get();
    }
    // Without a preferred face, the first record with "Script" in its name is used, so that choice
    // depends on the order of the list.
    const FontRecord* choice = freestyle ? freestyle : vladimir ? vladimir : firstScript;
    if (choice) {
        Assign(*choice, faceName, secondName, path);
        return;
    }
    // With no script face installed, a slanted serif stands in, even when the font is not marked
    // italic.
    GetCommonFontData(bold ? TimesNewRomanBoldItalic : TimesNewRomanItalic, faceName, secondName, path);
}

// Chooses by the font's properties alone, for callers whose name search gave no answer or who want
// a Unicode face. The name is read just for its weight; the font's isBold flag is not consulted. A
// common slot or a script face supplies the result.
void FontList::GetBestMatch(const Font* font, bool unicodeFace, std::wstring& faceName, std::wstring& secondName,
                            std::wstring& path)
{
    if (!font)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Bold by the name's words, TeX's short names (CMBX12, SFBX1000) among
    // them: their descriptors do not say it.
    const bool bold = IsBoldFontName(font->name);
    const bool italic = font->isItalic;
    // One face serves all styles here, so bold, italic and the design flags are ignored. Without a
    // face in that slot the choice goes on by style.
    if (unicodeFace && UnicodeSubstitute() == ArialUnicodeMS) {
        GetCommonFontData(ArialUnicodeMS, faceName, secondName, path);
        return;
    }
    const auto styled = [&](int plain, int boldType, int italicType, int boldItalic) {
        GetCommonFontData(bold && italic ? boldItalic
                          : bold         ? boldType
                          : italic       ? italicType
                                         : plain,
                          faceName, secondName, path);
    };
    // The first flag that is set decides, so a fixed-pitch font with serifs gets Courier New and
    // not Times New Roman. A font with none of the flags is taken as sans serif.
    if (font->isFixedPitch)
        styled(CourierNew, CourierNewBold, CourierNewItalic, CourierNewBoldItalic);
    else if (font->isScript)
        ScriptFace(bold, italic, faceName, secondName, path);
    else if (font->isSerif)
        styled(TimesNewRoman, TimesNewRomanBold, TimesNewRomanItalic, TimesNewRomanBoldItalic);
    else
        styled(Arial, ArialBold, ArialItalic, ArialBoldItalic);
}

// Declared ahead because ProcessFontList calls it, while its body needs AliasesOf further down.
void BuildPendingList(FontList& list);

// The list as it is, built or not.
FontList& UnbuiltFontList()
{
    // A local static is created at first use, and C++ makes that safe when several threads arrive
    // together.
    static FontList list;
    return list;
}

FontList& ProcessFontList()
{
    FontList& list = UnbuiltFontList();
    // The lock is released on return, so callers take it again for their own work. It is a plain
    // std::mutex: calling this with the lock already held would deadlock.
    std::lock_guard<std::mutex> lock(list.Lock());
    if (list.buildPending)
        BuildPendingList(list);
    return list;
}

namespace {

// The stand-ins of the PDF library's alias table for the families it knows.
CommonFontAliases AliasesOf(const DOD::DAL::Helpers::Fonts::FontCollector& collector)
{
    using Collector = DOD::DAL::Helpers::Fonts::FontCollector;
    static const std::pair<CommonFontType, Collector::CommonFont> kKeys[] = {
        {TimesNewRoman, Collector::CF_TIMES_NEW_ROMAN},
        {TimesNewRomanBold, Collector::CF_TIMES_NEW_ROMAN_BOLD},
        {TimesNewRomanItalic, Collector::CF_TIMES_NEW_ROMAN_ITALIC},
        {TimesNewRomanBoldItalic, Collector::CF_TIMES_NEW_ROMAN_BOLD_ITALIC},
        {Arial, Collector::CF_ARIAL},
        {ArialBold, Collector::CF_ARIAL_BOLD},
        {ArialItalic, Collector::CF_ARIAL_ITALIC},
        {ArialBoldItalic, Collector::CF_ARIAL_BOLD_ITALIC},
        {ArialNarrow, Collector::CF_ARIAL_NARROW},
        {ArialNarrowBold, Collector::CF_ARIAL_NARROW_BOLD},
        {ArialNarrowItalic, Collector::CF_ARIAL_NARROW_ITALIC},
        {ArialNarrowBoldItalic, Collector::CF_ARIAL_NARROW_BOLD_ITALIC},
        {ArialUnicodeMS, Collector::CF_ARIAL_UNICODE_MS},
        {CourierNew, Collector::CF_COURIER_NEW},
        {CourierNewBold, Collector::CF_COURIER_NEW_BOLD},
        {CourierNewItalic, Collector::CF_COURIER_NEW_ITALIC},
        {CourierNewBoldItalic, Collector::CF_COURIER_NEW_BOLD_ITALIC},
        {Symbol, Collector::CF_SYMBOL},
    };
    CommonFontAliases aliases;
    const auto& common = collector.GetCommonFonts();
    for (const auto& key : kKeys) {
        const auto found = common.find(key.second);
        // The alias keeps an empty path, which tells Build that there is none.
        if (found == common.end())
            continue;
        CommonFontAlias& alias = aliases[static_cast<std::size_t>(key.first)];
        alias.path = ToWStr(found->second.m_Path);
        // The stand-in of Arial Unicode MS keeps its own name: no office
        // suite maps that family to it.
        if (key.first == ArialUnicodeMS)
            alias.name = NamedByFamily(ToWStr(found->second.m_Name), ToWStr(found->second.m_Family));
    }
    return aliases;
}

} // namespace

} // namespace FontEnumDetail

using FontEnumDetail::ProcessFontList;

namespace FontEnumDetail {

// Under the list's lock. A failure leaves the build pending.
void BuildPendingList(FontList& list)
{
    // Everything is gathered in locals first, so an exception from the scan leaves the list as it
    // was.
    SystemFontList fonts;
    CommonFontAliases aliases;
    try {
        const DOD::DAL::Helpers::Fonts::FontCollector::Ptr collector =
            DOD::DAL::Helpers::Fonts::FontCollector::Instance();
        for (const auto& record : collector->GetRecords())
            fonts.push_back(SystemFont{record.m_Name, record.m_Path, record.m_Family});
        aliases = AliasesOf(*collector);
    } catch (const DOD::Error& error) {
        // An installation without any font leaves the list empty.
        if (error.Code() != DOD::ERR_NOT_INITIALIZED)
            throw;
    }
    // Called even when nothing was found: it gives the slots their size, so a later request for a
    // family reports ERR_NOT_INITIALIZED instead of a wrong parameter.
    list.Build(fonts, aliases);
    // Cleared last, so that if the scan or the build throws, the next query tries again.
    list.buildPending = false;
}

} // namespace FontEnumDetail

// Counts users and does no scanning itself, which keeps it cheap. The build is requested only when
// the count leaves 0; further calls just add to it.
void FontEnum_Init()
{
    FontEnumDetail::FontList& list = FontEnumDetail::UnbuiltFontList();
    std::lock_guard<std::mutex> lock(list.Lock());
    if (list.initCount == 0)
        list.buildPending = true;
    ++list.initCount;
}

// The count stops at 0, so a surplus call does no harm. The list is not emptied: queries still
// work, and the next FontEnum_Init asks for a build that adds to it.
void FontEnum_UnInit()
{
    FontEnumDetail::FontList& list = FontEnumDetail::UnbuiltFontList();
    std::lock_guard<std::mutex> lock(list.Lock());
    if (list.initCount > 0)
        --list.initCount;
}

// Takes a face out of name matching but not out of a common slot. The effect lasts until the next
// build, which lists the font again if the system still has it.
void FontEnum_EliminateFromMatching(const std::wstring& name)
{
    FontEnumDetail::FontList& list = ProcessFontList();
    std::lock_guard<std::mutex> lock(list.Lock());
    list.EliminateFromMatching(name);
}

// A false result means that no face fits the name. The caller's strings are then unchanged, and
// the overload that takes a Font can choose by properties.
bool FontEnum_GetBestMatch(const std::wstring& name, bool keepName, std::wstring& faceName, std::wstring& secondName,
                           std::wstring& path)
{
    FontEnumDetail::FontList& list = ProcessFontList();
    std::lock_guard<std::mutex> lock(list.Lock());
    return list.GetBestMatchInternal(name, keepName, faceName, secondName, path);
}

// Unlike the search by name, this has no result for a missing face: it throws for a null font or
// when no face can be supplied.
void FontEnum_GetBestMatch(const Font* font, bool unicodeFace, std::wstring& faceName, std::wstring& secondName,
                           std::wstring& path)
{
    FontEnumDetail::FontList& list = ProcessFontList();
    std::lock_guard<std::mutex> lock(list.Lock());
    list.GetBestMatch(font, unicodeFace, faceName, secondName, path);
}

// Lists the faces in order of usefulness: the Unicode face, the other common slots, then the
// remaining records. The result holds copies, so it stays valid after the lock is released.
std::vector<FontEnum_Face> FontEnum_ListedFaces()
{
    FontEnumDetail::FontList& list = ProcessFontList();
    std::lock_guard<std::mutex> lock(list.Lock());
    std::vector<FontEnum_Face> faces;
    std::set<std::wstring> paths;
    const auto add = [&](const FontEnumDetail::FontRecord::Ptr& record) {
        // The path is the key, so a file is listed once, under the name met first. The Unicode
        // face is offered again with the slots and dropped here, as are further faces from one
        // collection file.
        if (record && !record->path.empty() && paths.insert(record->path).second)
            faces.push_back(FontEnum_Face{record->name, record->path});
    };
    const std::vector<FontEnumDetail::FontRecord::Ptr>& slots = list.CommonFonts();
    // The vector is empty if no build has run, so its size is tested before indexing.
    if (slots.size() > FontEnumDetail::ArialUnicodeMS)
        add(slots[FontEnumDetail::ArialUnicodeMS]);
    for (const FontEnumDetail::FontRecord::Ptr& slot : slots)
        add(slot);
    for (const FontEnumDetail::FontRecord::Ptr& record : list.Records())
        add(record);
    return faces;
}

} // namespace VUD
} // namespace Corvanta
