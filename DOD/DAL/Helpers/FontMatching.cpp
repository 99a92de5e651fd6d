// Which installed font stands in for a PDF font.

#include "DOD/DAL/Helpers/Fonts.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/Util/MachineFailure.h"

#include <cstring>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

using Collector = Fonts::FontCollector;

// Bits of the Flags entry in a PDF font descriptor. PDF counts them from 1, so italic is bit 7
// (0x40) and force bold is bit 19 (0x40000).
constexpr std::uint32_t kFixedPitch = 0x1;
constexpr std::uint32_t kSerif = 0x2;
constexpr std::uint32_t kItalic = 0x40;
constexpr std::uint32_t kForceBold = 0x40000;

// A case-sensitive test for a substring, not for a word: "Bold" is also found in "SemiBold", and
// "New" in "News". Compare has to exclude some such hits by hand.
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool CompareNoCaseASCII(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool InList(const std::string& word, std::initializer_list<const char*> list)
{
    for (const char* entry : list)
        if (word == entry)
            return true;
    return false;
}

// Marks that weigh 1 instead of 3 in Compare when they are the first word of a record. The
// comparison is case-sensitive.
bool LeadingVendor(const std::string& word)
{
    return InList(word, {"AE",  "AF", "AG",  "AT", "AZ",  "CC",  "CG", "EF", "F2F", "FF",  "FG",
                         "FP",  "FS", "FTN", "HS", "HVD", "ITC", "LP", "LT", "LTC", "MFC", "MS",
                         "MVB", "OL", "P22", "PF", "PTL", "RTF", "SF", "TC", "TS",  "URW", "WTC"});
}

// The counterpart for the last word of a record, with its own list: "MT" and "BT" stand here and
// not among the leading marks.
bool TrailingVendor(const std::string& word)
{
    return InList(word, {"4F",  "AE", "AEF", "AF",  "AOE", "AR",  "AS", "AT",  "BB",  "BE",  "BQ",  "BP",  "BT",
                         "BTN", "BV", "CC",  "CG",  "EF",  "F2F", "FB", "FF",  "FP",  "FS",  "FTN", "GD",  "ITC",
                         "JNL", "LP", "LT",  "LTC", "MD",  "MS",  "MT", "MVB", "ND",  "NF",  "OC",  "P22", "PTL",
                         "RTF", "SB", "SH",  "SF",  "TB",  "TH",  "TD", "TC",  "UPC", "URW", "WTC"});
}

void ReplaceFirst(std::string& text, const char* part, const char* by)
{
    const std::size_t at = text.find(part);
    if (at != std::string::npos)
        text.replace(at, std::strlen(part), by);
}

// The standard 14 fonts and their base-35 relatives: the family word of the
// PostScript name and the URW base 35 faces (regular, bold, italic, bold
// italic) by the names the index gives them.
struct Base35 {
    const char* family;
    // Slot 1 adds bold and slot 2 adds italic, so that GetFontMapping can index with bold + 2 *
    // italic; bold italic is 3.
    const char* faces[4];
};

// A family without separate styles repeats its one face in all four slots, so any style finds a
// name here.
const Base35 kBase35[] = {
    {"Times", {"Nimbus Roman Regular", "Nimbus Roman Bold", "Nimbus Roman Italic", "Nimbus Roman Bold Italic"}},
    {"Helvetica", {"Nimbus Sans Regular", "Nimbus Sans Bold", "Nimbus Sans Italic", "Nimbus Sans Bold Italic"}},
    {"Courier",
     {"Nimbus Mono PS Regular", "Nimbus Mono PS Bold", "Nimbus Mono PS Italic", "Nimbus Mono PS Bold Italic"}},
    {"Symbol", {"Standard Symbols PS", "Standard Symbols PS", "Standard Symbols PS", "Standard Symbols PS"}},
    {"ZapfDingbats", {"D050000L", "D050000L", "D050000L", "D050000L"}},
    {"NewCenturySchlbk", {"C059 Roman", "C059 Bold", "C059 Italic", "C059 Bd Ita"}},
    {"Palatino", {"P052 Roman", "P052 Bold", "P052 Italic", "P052 Bold Italic"}},
    {"Bookman", {"URW Bookman Light", "URW Bookman Demi", "URW Bookman Light Italic", "URW Bookman Demi Italic"}},
    {"ZapfChancery", {"Z003 Medium Italic", "Z003 Medium Italic", "Z003 Medium Italic", "Z003 Medium Italic"}},
};
// Has the slot order of Base35::faces and replaces it for a Helvetica whose style says Narrow or
// Condensed.
const char* const kNarrowFaces[4] = {"Nimbus Sans Narrow Regular", "Nimbus Sans Narrow Bold",
                                     "Nimbus Sans Narrow Oblique", "Nimbus Sans Narrow Bold Oblique"};

// A name without its subset tag ("ABCDEF+").
std::string WithoutSubsetTag(const std::string& name)
{
    // More than seven characters, so that a name remains behind the plus sign. "ABCDEF+Times-Bold"
    // becomes "Times-Bold", while "Abcdef+Times" stays as it is because a tag is all capitals.
    if (name.size() > 7 && name[6] == '+') {
        bool tag = true;
        for (std::size_t i = 0; i < 6; ++i)
            tag = tag && name[i] >= 'A' && name[i] <= 'Z';
        if (tag)
            return name.substr(7);
    }
    return name;
}

} // namespace

// Adds up the weights of the record's words that occur in the request, and separately of those
// that do not. "Garamond-Bold" gives the words Garamond, Bold a score of 6 with 0 unmatched, and
// Garamond, Italic a score of 3 with 3 unmatched. A score of 0 means that the record is no
// candidate.
Fonts::MatchScore Fonts::FontCollector::Compare(const std::string& request, const FontRecord& record)
{
    MatchScore score;
    const std::vector<std::string>& words = record.m_Components;
    // The words "New" and "Century" are found inside NewCenturySchlbk, so unrelated families that
    // start with them would score if this name went on.
    if (request.empty() || words.empty() || Contains(request, "NewCenturySchlbk"))
        return score;
    // Index of the first word that counts. A leading MS, MT or MV is skipped in any case of
    // letters, and so is a UI right after it: "MS UI Gothic" starts at Gothic.
    std::size_t d = 0;
    if (CompareNoCaseASCII(words[0], "MS") || CompareNoCaseASCII(words[0], "MT") ||
        CompareNoCaseASCII(words[0], "MV")) {
        d = words.size() >= 2 && CompareNoCaseASCII(words[1], "UI") ? 2 : 1;
    }
    // A record of skipped vendor words alone has nothing to match.
    if (d >= words.size())
        return score;
    const std::string& first = words[d];
    // The first counted word is required. Later words add weight but cannot make a candidate of a
    // record whose family is absent from the request.
    if (!Contains(request, first.c_str()))
        return score;
    // First words that occur inside longer, unrelated ones, such as Berlin in Berling or New in
    // News. "Italic" as a first word has to follow a space in the request.
    if ((first == "Italic" && !Contains(request, " Italic")) ||
        (first == "RomanC" && Contains(request, "RomanCondensed")) ||
        (first == "Berlin" && Contains(request, "Berling")) ||
        (first == "New" && Contains(request, "News") && !Contains(record.m_Name, "News")))
        return score;
    // From here on the score is at least 1, which leaves 0 free to mean no match.
    score.m_Score = d == 0 && LeadingVendor(words[0]) ? 1 : 3;
    for (std::size_t i = d + 1; i < words.size(); ++i) {
        // A missing vendor mark at the end costs less than a missing style word: for "Bodoni", the
        // record Bodoni MT has 1 unmatched and Bodoni Black has 3, with equal scores.
        const std::uint32_t weight = i + 1 == words.size() && TrailingVendor(words[i]) ? 1 : 3;
        if (Contains(request, words[i].c_str()))
            score.m_Score += weight;
        else
            score.m_Unmatched += weight;
    }
    return score;
}

// The comparison is exact, including case. The pointer leads into m_Records and holds only as long
// as that container is not changed.
const Fonts::FontRecord* Fonts::FontCollector::FindByName(const std::string& name) const
{
    for (const FontRecord& record : m_Records)
        if (record.m_Name == name)
            return &record;
    return nullptr;
}

// Works through stages from exact to vague, and each returns as soon as it has a face: the URW
// face of a standard font, the request rewritten to common names, the bundled dingbats, the
// common-font table, the best scored record, fixed substitutes for some families, and at last the
// style alone. The outputs are cleared first, so nothing of an earlier call remains.
void Fonts::FontCollector::GetFontMapping(ADP::Dictionary_FontPtr font, std::string& family, Util::U8String& path,
                                          std::int32_t& faceIndex) const
{
    family.clear();
    path.clear();
    faceIndex = 0;
    if (font.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::string name = BasicFont::GetBaseFontName(font);
    std::uint32_t flags = 0;
    {
        // The block ends the lock before the matching starts, which needs nothing but `name` and
        // `flags`.
        ADP::Memory::AutoLockPtr lock(font);
        if (!font->fontDescriptor.IsEmpty()) {
            try {
                ADP::Dictionary_FontDescriptorPtr descriptor = font->fontDescriptor;
                flags = descriptor->flags;
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                flags = 0; // a descriptor that cannot be read sets no flag
            }
        }
    }

    const auto output = [&](const FontRecord& record) {
        family = record.m_Name;
        path = record.m_Path;
        faceIndex = record.m_FaceIndex;
    };
    // Leaves the outputs alone when the table lacks the key, so calls can be chained with || in
    // order of preference.
    const auto common = [&](CommonFont key) {
        const auto found = m_CommonFonts.find(key);
        if (found == m_CommonFonts.end())
            return false;
        output(found->second);
        return true;
    };
    // The URW face of a standard font, by the family word before the style.
    const auto base35 = [&](const std::string& request) {
        const std::string bare = WithoutSubsetTag(request);
        // "ABCDEF+Helvetica-BoldOblique" splits into "Helvetica" and "-BoldOblique", giving face
        // 3, Nimbus Sans Bold Italic. The word must equal the family: "TimesNewRoman" does not
        // match, but "Times New Roman" ends at its first space and counts as Times.
        const std::string word = bare.substr(0, bare.find_first_of("-, "));
        const std::string style = bare.substr(word.size());
        for (const Base35& entry : kBase35) {
            if (word != entry.family)
                continue;
            const bool bold =
                Contains(style, "Bold") || Contains(style, "Black") || Contains(style, "Demi") || (flags & kForceBold);
            const bool italic = Contains(style, "Italic") || Contains(style, "Oblique") || (flags & kItalic);
            const int face = (bold ? 1 : 0) + (italic ? 2 : 0);
            const bool narrow = word == "Helvetica" && (Contains(style, "Narrow") || Contains(style, "Condensed"));
            if (const FontRecord* record = FindByName(narrow ? kNarrowFaces[face] : entry.faces[face])) {
                output(*record);
                return true;
            }
        }
        return false;
    };
    // Has to see the name before it is rewritten: further down Helvetica turns into Arial and
    // Times-Roman into Times New Roman, which would hide the URW faces.
    if (base35(name))
        return;

    std::string request = name;
    // Blanking the word keeps records from scoring by it: "ExtraBold" goes on as plain "Bold"
    // behind five spaces.
    if (Contains(request, "Extra") && !Contains(request, "MT"))
        ReplaceFirst(request, "Extra", "     ");
    if (request == "Times-Roman")
        request = "Times New Roman";
    else if (request == "Times-Bold")
        request = "Times New Roman Bold";
    else if (request == "Times-Italic")
        request = "Times New Roman Italic";
    else if (request == "Times-BoldItalic")
        request = "Times New Roman Bold Italic";
    // Reached by names such as HelveticaNeue-Bold, or when the Nimbus face is missing. The whole
    // request is built anew, so "HelveticaNeue-CondensedBold" becomes "Arial Narrow Bold" and any
    // other word or subset tag is dropped.
    if (Contains(request, "Helvetica")) {
        if (Contains(request, "UltraCompressed") && (common(CF_GILL_SANS_CONDENSED) || common(CF_ARIAL_NARROW)))
            return;
        std::string arial = "Arial";
        if (Contains(request, "Cond") || Contains(request, "Narrow") || Contains(request, "Thin") ||
            Contains(request, "Compressed"))
            arial += " Narrow";
        if (Contains(request, "Bold") || Contains(request, "Black"))
            arial += " Bold";
        if (Contains(request, "Oblique"))
            arial += " Italic";
        request = arial;
    }
    if (request == "Courier")
        request = "Courier New";
    else if (request == "Courier-Bold")
        request = "Courier New Bold";
    else if (request == "Courier-Oblique")
        request = "Courier New Italic";
    else if (request == "Courier-BoldOblique")
        request = "Courier New Bold Italic";
    if (Contains(request, "+Symbol") || request.compare(0, 6, "Symbol") == 0)
        request = "Symbol";
    // The numbered fonts are tested first because the plain "Wingdings" is contained in their
    // names too.
    if (Contains(request, "Wingdings3") || Contains(request, "Wingdings.3"))
        request = "Wingdings 3";
    else if (Contains(request, "Wingdings2") || Contains(request, "Wingdings.2"))
        request = "Wingdings 2";
    else if (Contains(request, "Wingdings"))
        request = "Wingdings";
    // The leading space matters: Compare accepts a record starting with "Italic" only if the
    // request holds it after a space.
    if (!Contains(request, "Italic") && (flags & kItalic))
        request += " Italic";
    if (!Contains(request, "Bold")) {
        if (!Contains(request, "bold") && (flags & kForceBold))
            request += " Bold";
    } else if (Contains(request, "Black")) {
        // With "Bold" left in, a Bold face could score as high as the Black one. `bold` below
        // still becomes true through "Black".
        ReplaceFirst(request, "Bold", "");
    }
    // A second try for names such as SymbolMT, which the first call did not recognise and which
    // have since been cut down to "Symbol".
    if (request == "Symbol" && base35(request))
        return;
    if (Contains(request, "ZapfDingbats")) {
        // Serves names such as ITCZapfDingbats, whose family word base35 does not match. Without
        // the installed face the bundled font file is used, with face index 0.
        if (const FontRecord* record = FindByName("D050000L")) {
            output(*record);
            return;
        }
        family = "ZapfDingbats";
        try {
            path = GetResourceFullPath("Fonts/ZAPFDING.TTF", false);
        } catch (const Error& error) {
            Error missing(ERR_MISSING_RESOURCE, CORVANTA_HERE, "ZAPFDING.TTF");
            // The caught error is const, so a copy takes the entry about the missing resource and
            // is thrown in its place.
            Error pushed = error;
            pushed.Push(missing);
            throw pushed;
        }
        return;
    }

    // Taken from the rewritten request, so an oblique Helvetica or Courier already counts as
    // italic here.
    const bool bold = Contains(request, "Bold") || Contains(request, "Black") || (flags & kForceBold);
    const bool italic = Contains(request, "Italic") || (flags & kItalic);
    // Arial, Times New Roman and Courier New, asked by name, come from the
    // common-font table, which holds their metric-compatible stand-ins.
    {
        // Without its spaces, "Times New Roman" passes the same test as "TimesNewRoman".
        std::string packed;
        for (char c : request)
            if (c != ' ')
                packed += c;
        const auto styled = [&](CommonFont regular, CommonFont boldKey, CommonFont italicKey, CommonFont both) {
            // Bold italic without a face of its own settles for italic before bold, and for
            // regular last.
            return (bold && italic && common(both)) || (italic && common(italicKey)) || (bold && common(boldKey)) ||
                   common(regular);
        };
        if (Contains(packed, "Arial")) {
            const bool narrow = Contains(packed, "Narrow") || Contains(packed, "Cond");
            // Italic is not considered for the narrow faces; when neither is in the table, the
            // normal widths are tried.
            if (narrow && ((bold && common(CF_ARIAL_NARROW_BOLD)) || common(CF_ARIAL_NARROW)))
                return;
            if (styled(CF_ARIAL, CF_ARIAL_BOLD, CF_ARIAL_ITALIC, CF_ARIAL_BOLD_ITALIC))
                return;
        } else if (Contains(packed, "TimesNewRoman")) {
            if (styled(CF_TIMES_NEW_ROMAN, CF_TIMES_NEW_ROMAN_BOLD, CF_TIMES_NEW_ROMAN_ITALIC,
                       CF_TIMES_NEW_ROMAN_BOLD_ITALIC))
                return;
        } else if (Contains(packed, "CourierNew")) {
            if (styled(CF_COURIER_NEW, CF_COURIER_NEW_BOLD, CF_COURIER_NEW_ITALIC, CF_COURIER_NEW_BOLD_ITALIC))
                return;
        }
    }

    // The best scored record; ties keep the earlier one.
    const FontRecord* best = nullptr;
    MatchScore bestScore;
    for (const FontRecord& record : m_Records) {
        const MatchScore score = Compare(request, record);
        if (score.m_Score == 0)
            continue;
        // The higher score wins whatever is unmatched; between equal scores the record with less
        // unmatched weight wins. For "Garamond", Garamond (3, 0) beats Garamond Bold (3, 3). The
        // exception keeps a Goudy Stout record from winning such a tie when the request names
        // Goudy without Stout.
        if (!best || score.m_Score > bestScore.m_Score) {
            best = &record;
            bestScore = score;
        } else if (score.m_Score == bestScore.m_Score && score.m_Unmatched < bestScore.m_Unmatched &&
                   !(Contains(record.m_Name, "Goudy") && Contains(request, "Goudy") &&
                     Contains(record.m_Name, "Stout") && !Contains(request, "Stout"))) {
            best = &record;
            bestScore = score;
        }
    }
    bool byStyle = false;
    if (best) {
        bool old = false;
        for (const std::string& word : best->m_Components)
            old = old || word == "Old";
        // A score of 1 means that only a leading vendor mark was found: "ITC Kabel" meets the
        // words ITC, Old, Face with 1 matched and 6 unmatched. Such a record is dropped, and the
        // style decides.
        if (bestScore.m_Score == 1 && bestScore.m_Unmatched >= 2 && old) {
            byStyle = true;
        } else {
            output(*best);
            return;
        }
    }

    // Substitutes by family, for requests where no record scored at all. Each depends on the table
    // having the face, so a request can fall through to the style rows.
    if (!byStyle) {
        if (Contains(request, "Futura")) {
            if (Contains(request, "Condensed") && ((Contains(request, "Bold") && common(CF_ARIAL_BOLD)) ||
                                                   common(CF_GILL_SANS_CONDENSED) || common(CF_ARIAL_NARROW)))
                return;
            if (common(CF_ARIAL_BOLD))
                return;
        }
        if (Contains(request, "MyriadMM") && common(CF_ARIAL_NARROW_BOLD))
            return;
        if (Contains(request, "Frutiger")) {
            const bool heavy = Contains(request, "Bold") || Contains(request, "Black");
            // Light is tested before Italic, so a light italic takes the upright narrow face when
            // there is one.
            if (Contains(request, "Light") && common(CF_ARIAL_NARROW))
                return;
            if (Contains(request, "Italic") && ((heavy && common(CF_ARIAL_BOLD_ITALIC)) || common(CF_ARIAL_ITALIC)))
                return;
            if ((heavy && common(CF_ARIAL_BOLD)) || common(CF_ARIAL))
                return;
        }
    }

    struct Row {
        bool applies;
        CommonFont fixed, serif, sans;
    };
    // From the most specific style to the regular one. Rows that apply are tried in turn until the
    // table has a face, so a bold italic can go on to italic, bold and then regular.
    const Row rows[] = {
        {bold && italic, CF_COURIER_NEW_BOLD_ITALIC, CF_TIMES_NEW_ROMAN_BOLD_ITALIC, CF_ARIAL_BOLD_ITALIC},
        {italic, CF_COURIER_NEW_ITALIC, CF_TIMES_NEW_ROMAN_ITALIC, CF_ARIAL_ITALIC},
        {bold, CF_COURIER_NEW_BOLD, CF_TIMES_NEW_ROMAN_BOLD, CF_ARIAL_BOLD},
        {true, CF_COURIER_NEW, CF_TIMES_NEW_ROMAN, CF_ARIAL},
    };
    for (const Row& row : rows) {
        if (!row.applies)
            continue;
        // A fixed-pitch font without a fixed face in this row falls back to serif or sans of the
        // same style before the next row is tried.
        if ((flags & kFixedPitch) && common(row.fixed))
            return;
        if (common((flags & kSerif) ? row.serif : row.sans))
            return;
    }
    // The last resort when none of the tried table entries exists. It needs at least one record in
    // m_Records.
    output(m_Records.front());
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
