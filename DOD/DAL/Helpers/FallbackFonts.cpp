/*
 * Picks installed faces for characters, builds a composite font around a subset of one, and reads
 * such a font back into its character codes. The constructor takes a candidate list shared by the
 * process; FaceOf walks it through Open, and the number it returns is an index into that list,
 * which Make turns back into an open face. Answers about characters and unusable faces are shared
 * between objects under one mutex, while open FreeType faces belong to a single object. Make and
 * ReadFont are two ends of one format, so a change to the names, code width or bfchar text that
 * Make writes must be matched in ReadFont.
 */
#include "DOD/DAL/Helpers/FallbackFonts.h"

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Dictionary_CID_SystemInfo.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream_FontFile.h"
#include "DOD/ADP/Stream_Font_ToUnicode.h"
#include "DOD/DAL/Helpers/FontProgram.h"
#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/Libfreetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

ADP::NumberPtr ScaledNumber(double v, double unitsPerEm)
{
    return ADP::NumberPtr(new ADP::Number(ThousandthsOfEm(v, unitsPerEm)));
}

// Only `text` is lowered, so `tail` must be given in lower case. "Arial.TTF" against ".ttf"
// compares from index 9 - 4 = 5 and matches.
bool EndsWith(const std::string& text, const char* tail)
{
    const std::size_t n = std::char_traits<char>::length(tail);
    if (text.size() < n)
        return false;
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold for non-ASCII path bytes.
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i])
            return false;
    return true;
}

// Compares whole words, case included. The answer only affects the order of the candidates; a face
// that is not regular is still listed, after the regular ones.
bool IsRegular(const Fonts::FontRecord& record)
{
    for (const std::string& word : record.m_Components)
        if (word == "Bold" || word == "Italic" || word == "Oblique" || word == "Black" || word == "Light" ||
            word == "Condensed" || word == "Mono" || word == "Math" || word == "Extra" || word == "Sharp")
            return false;
    return true;
}

// A character as UTF-16BE hexadecimal digits.
std::string Utf16Hex(char32_t c)
{
    char buffer[16];
    if (c < 0x10000) {
        std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(c));
    } else {
        // Beyond the BMP a surrogate pair is written. U+1F600 gives v = 0xF600, high 0xD800 + 0x3D
        // and low 0xDC00 + 0x200, so "D83DDE00".
        const std::uint32_t v = static_cast<std::uint32_t>(c) - 0x10000;
        std::snprintf(buffer, sizeof buffer, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                      static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
    return buffer;
}

// The value of one digit in either case, or -1, which HexBytes takes as the sign to reject the
// whole string.
int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The hexadecimal digits of a <...> string as bytes; false for anything
// else.
bool HexBytes(const std::string& digits, std::string& bytes)
{
    // An empty string passes and yields no bytes; ReadFont turns it down afterwards, by the code's
    // length or by CharacterOf giving 0. White space between digits is rejected.
    if (digits.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = Hex(digits[i]), low = Hex(digits[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high << 4 | low);
    }
    return true;
}

// The one character UTF-16BE bytes stand for; 0 for anything else.
char32_t CharacterOf(const std::string& bytes)
{
    // Reads a big-endian unit at a byte offset. Without the unsigned char casts a byte such as
    // 0xD8 could be sign-extended and spoil the upper bits.
    auto unit = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
               static_cast<unsigned char>(bytes[at + 1]);
    };
    if (bytes.size() == 2) {
        const std::uint32_t u = unit(0);
        // Half of a surrogate pair on its own is no character, so D83D alone gives 0.
        return u >= 0xD800 && u < 0xE000 ? 0 : char32_t(u);
    }
    if (bytes.size() == 4) {
        const std::uint32_t high = unit(0), low = unit(2);
        // Reverses Utf16Hex: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Two units
        // that are not a high and then a low surrogate fall through to 0, so a ligature's several
        // characters are not accepted.
        if (high >= 0xD800 && high < 0xDC00 && low >= 0xDC00 && low < 0xE000)
            return char32_t(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
    }
    return 0;
}

// Six capital letters that stand for the face and the characters of a
// subset.
std::string SubsetTag(const Std::String& faceName, const std::u32string& characters)
{
    // The tag depends on nothing but its arguments, so the same face name and characters in the
    // same order give the same tag in every run; another order generally gives another. The
    // multiplication wraps modulo 2^64, which is well defined for unsigned types.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint32_t v) {
        hash ^= v;
        hash *= 1099511628211ull;
    };
    for (unsigned char c : faceName)
        mix(c);
    for (char32_t c : characters)
        mix(static_cast<std::uint32_t>(c));
    std::string tag;
    // Takes base-26 digits from the low end: a hash of 27 would give B, B and then four times A.
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

// The shortest name accepted is like "ABCDEF+X", eight characters, so ReadFont's substr(7) always
// leaves a face name that is not empty.
bool IsSubsetName(const Std::String& name)
{
    if (name.size() < 8 || name[6] != '+')
        return false;
    return std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

ADP::Dictionary_FontDescriptorPtr DescribeFace(const FreeType::Face& face, const Std::String& fontName, bool symbolic)
{
    const FT_Face handle = face.GetHandle();
    // A face without units_per_EM, as FreeType reports for one that is not scalable, counts as
    // 1000 units, which keeps a zero out of the scaling.
    const double em = handle->units_per_EM ? handle->units_per_EM : 1000.0;
    ADP::Dictionary_FontDescriptorPtr descriptor(new ADP::Dictionary_FontDescriptor());
    if (handle->family_name)
        descriptor->fontFamily = ADP::ByteString::Ptr(new ADP::ByteString(handle->family_name));
    descriptor->fontBBox = ADP::RectanglePtr(
        new ADP::Rectangle(ThousandthsOfEm(handle->bbox.xMin, em), ThousandthsOfEm(handle->bbox.yMin, em),
                           ThousandthsOfEm(handle->bbox.xMax, em), ThousandthsOfEm(handle->bbox.yMax, em)));
    double italicAngle = 0;
    // The angle is 16.16 fixed point, so -786432 becomes -12 degrees. A face without a post table
    // keeps 0.
    if (const auto* post =
            static_cast<const TT_Postscript*>(DOD::Util::GetLibfreetype().Get_Sfnt_Table(handle, FT_SFNT_POST)))
        italicAngle = post->italicAngle / 65536.0;
    descriptor->italicAngle = ADP::NumberPtr(new ADP::Number(italicAngle));
    // The charmap is state of the FT_Face itself, so the Unicode one stays selected after the
    // return although `face` is const. The result is not checked: a face without a Unicode charmap
    // still gets a descriptor.
    DOD::Util::GetLibfreetype().Select_Charmap(handle, FT_ENCODING_UNICODE);
    // Symbol and CJK faces may lack "X" and "l": the OS/2 table's cap
    // height, else the ascender, and no stem width stand in.
    const FT_UInt capital = GlyphOfCharacter(handle, 'X', "X");
    double capHeight = handle->ascender;
    if (capital != 0) {
        capHeight = static_cast<double>(UnscaledMetrics(handle, capital).height);
    } else if (const auto* os2 =
                   static_cast<const TT_OS2*>(DOD::Util::GetLibfreetype().Get_Sfnt_Table(handle, FT_SFNT_OS2))) {
        // FreeType marks a missing OS/2 table with version 0xFFFF, and sCapHeight exists from
        // version 2 on; in other cases the ascender set above stays.
        if (os2->version >= 2 && os2->version != 0xFFFF && os2->sCapHeight > 0)
            capHeight = os2->sCapHeight;
    }
    descriptor->capHeight = ScaledNumber(capHeight, em);
    const FT_UInt small = GlyphOfCharacter(handle, 'l', "l");
    descriptor->stemV = ScaledNumber(small ? static_cast<double>(UnscaledMetrics(handle, small).width) : 0.0, em);
    descriptor->ascent = ScaledNumber(handle->ascender, em);
    descriptor->descent = ScaledNumber(handle->descender, em);
    if (handle->style_name) {
        const std::string style = handle->style_name;
        // The style name must be exactly one of these words; "Condensed Bold" leaves fontStretch
        // unset.
        if (style == "Condensed" || style == "Normal" || style == "Expanded")
            descriptor->fontStretch = ADP::NamePtr(new ADP::Name(style));
    }
    descriptor->fontName = fontName;
    // The flags are separate bits: a nonsymbolic bold italic face of fixed width ends as 32 + 64 +
    // 262144 + 1 = 262241.
    std::uint32_t flags = symbolic ? 4 : 32;
    if (handle->style_flags & FT_STYLE_FLAG_ITALIC)
        flags |= 64;
    if (handle->style_flags & FT_STYLE_FLAG_BOLD)
        flags |= 262144;
    if (FT_IS_FIXED_WIDTH(handle))
        flags |= 1;
    descriptor->flags = flags;
    return descriptor;
}

// --- Faces ------------------------------------------------------------------------------

struct FallbackFonts::Candidate {
    Util::U8String path;
    // Tells the faces of one .ttc collection apart, since they share a path.
    std::int32_t faceIndex = 0;
};

// Exists only for a face that passed all of Open's tests, so `name` is never empty and the Unicode
// charmap was selected when it was made.
struct FallbackFonts::OpenFace {
    std::unique_ptr<FreeType::Face> face;
    Std::String name;
};

namespace {

} // namespace

// What the process knows of one font index: its candidates and, per
// character, the candidate that has it (-1: none).
struct FallbackFonts::Knowledge {
    // The font index these answers hold for; KnowledgeOf compares it with the current one.
    Fonts::FontCollector::Ptr collector;
    // Filled before the record is published and unchanged afterwards. That keeps face numbers
    // stable and lets objects read the list without the lock.
    std::shared_ptr<std::vector<FallbackFonts::Candidate>> candidates;
    // Guarded by l_Lock, as `usable` is. A character not in the map has not been looked for yet.
    std::map<char32_t, int> faceOf;
    // No entry means not tried yet, false spares every object another attempt. True is no
    // shortcut: each object still has to open the face for itself.
    std::map<int, bool> usable;
};

namespace {

// Guards l_Knowledge and the two maps inside it. It is not recursive and Open takes it, so it must
// not be held across a call to Open.
std::mutex l_Lock;
std::shared_ptr<FallbackFonts::Knowledge> l_Knowledge;

// The list is built under the lock, so threads that arrive together share one record. Only the
// latest index is remembered; objects made for an earlier one keep its record alive through their
// own shared_ptr.
std::shared_ptr<FallbackFonts::Knowledge> KnowledgeOf(const Fonts::FontCollector::Ptr& collector)
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (l_Knowledge && l_Knowledge->collector == collector)
        return l_Knowledge;
    auto knowledge = std::make_shared<FallbackFonts::Knowledge>();
    knowledge->collector = collector;
    knowledge->candidates = std::make_shared<std::vector<FallbackFonts::Candidate>>();
    auto& list = *knowledge->candidates;
    // The order of the calls is the order of preference, because FaceOf stops at the first face
    // that fits. A face added earlier as a common font is met again among the records and dropped
    // here.
    auto add = [&list](const Fonts::FontRecord& record) {
        if (!EndsWith(record.m_Path, ".ttf") && !EndsWith(record.m_Path, ".ttc"))
            return;
        for (const FallbackFonts::Candidate& c : list)
            if (c.path == record.m_Path && c.faceIndex == record.m_FaceIndex)
                return;
        list.push_back({record.m_Path, record.m_FaceIndex});
    };
    const auto& common = collector->GetCommonFonts();
    for (const auto key : {Fonts::FontCollector::CF_ARIAL, Fonts::FontCollector::CF_ARIAL_UNICODE_MS}) {
        const auto found = common.find(key);
        if (found != common.end())
            add(found->second);
    }
    // Two passes over the same records keep the index order within each group: bold A, regular B,
    // regular C are added as B, C, A.
    for (const bool regular : {true, false})
        for (const Fonts::FontRecord& record : collector->GetRecords())
            if (IsRegular(record) == regular)
                add(record);
    l_Knowledge = knowledge;
    return knowledge;
}

} // namespace

FallbackFonts::FallbackFonts() : m_Library(std::make_shared<FreeType::Library>())
{
    const Fonts::FontCollector::Ptr collector = Fonts::FontCollector::Instance();
    m_Knowledge = KnowledgeOf(collector);
    m_Candidates = m_Knowledge->candidates;
}

// Defined here because OpenFace is incomplete in the header and unique_ptr needs the full type to
// delete it. m_Open is declared after m_Library, so the faces are destroyed before this object
// lets go of the library.
FallbackFonts::~FallbackFonts() = default;

// The pointer stays owned by m_Open and is valid until that entry is erased, which FaceOf does for
// faces it merely looked into.
FallbackFonts::OpenFace* FallbackFonts::Open(int face)
{
    if (face < 0 || static_cast<std::size_t>(face) >= m_Candidates->size())
        return nullptr;
    const auto found = m_Open.find(face);
    if (found != m_Open.end())
        return found->second.get();
    {
        // The lock covers the lookup alone and is released before the font file is opened.
        std::lock_guard<std::mutex> lock(l_Lock);
        const auto known = m_Knowledge->usable.find(face);
        if (known != m_Knowledge->usable.end() && !known->second)
            return nullptr;
    }
    std::unique_ptr<OpenFace> open;
    try {
        const Candidate& candidate = (*m_Candidates)[static_cast<std::size_t>(face)];
        auto opened = std::make_unique<FreeType::Face>(m_Library, candidate.path, candidate.faceIndex);
        const FT_Face handle = opened->GetHandle();
        const char* format = DOD::Util::GetLibfreetype().Get_Font_Format(handle);
        FT_ULong glyf = 0;
        // With a null buffer and a length of 0, FreeType only reports the size of the glyf table.
        // The test shuts out faces in an sfnt file that carry other outlines or none, which could
        // not go into a FontFile2.
        const bool trueType = format && std::string(format) == "TrueType" && FT_IS_SFNT(handle) &&
                              DOD::Util::GetLibfreetype().Load_Sfnt_Table(handle, TTAG_glyf, 0, nullptr, &glyf) == 0 &&
                              glyf > 0 && FT_IS_SCALABLE(handle);
        const Std::String name = opened->GetPostScriptName();
        // The name becomes part of the embedded font's baseFont, and characters are looked up by
        // Unicode value, so a face lacking either is unusable.
        if (trueType && !name.empty() && DOD::Util::GetLibfreetype().Select_Charmap(handle, FT_ENCODING_UNICODE) == 0) {
            open = std::make_unique<OpenFace>();
            open->face = std::move(opened);
            open->name = name;
        }
    } catch (const Error&) {
        // A face that cannot be opened shows nothing.
    }
    {
        std::lock_guard<std::mutex> lock(l_Lock);
        // Failures are recorded as well as successes. An exception other than Error leaves the
        // function before this point and records nothing.
        m_Knowledge->usable[face] = open != nullptr;
    }
    if (!open)
        return nullptr;
    return (m_Open[face] = std::move(open)).get();
}

int FallbackFonts::FaceOf(char32_t character)
{
    const std::shared_ptr<Knowledge>& knowledge = m_Knowledge;
    {
        std::lock_guard<std::mutex> lock(l_Lock);
        const auto known = knowledge->faceOf.find(character);
        // The remembered answer may be -1, so a character no face has costs one search per font
        // index. A number found by another object need not be open in this one; Open sees to that
        // when it is used.
        if (known != knowledge->faceOf.end())
            return known->second;
    }
    int result = -1;
    // Runs without the lock, since Open takes it. Two threads may search for the same character at
    // once; they walk the same list and store their answer under the same key.
    for (int face = 0; face < static_cast<int>(m_Candidates->size()) && result < 0; ++face) {
        // Noted before Open adds the face, so that a face already in use by this object is not
        // closed below.
        const bool wasOpen = m_Open.count(face) != 0;
        OpenFace* open = Open(face);
        if (!open)
            continue;
        if (DOD::Util::GetLibfreetype().Get_Char_Index(open->face->GetHandle(), character) != 0)
            result = face;
        else if (!wasOpen)
            m_Open.erase(face); // faces only looked into are not kept
    }
    std::lock_guard<std::mutex> lock(l_Lock);
    knowledge->faceOf[character] = result;
    return result;
}

// The face found stays open, ready for the MakeFont call that is likely to follow.
int FallbackFonts::AnyFace()
{
    for (int face = 0; face < static_cast<int>(m_Candidates->size()); ++face)
        if (Open(face))
            return face;
    return -1;
}

Std::String FallbackFonts::FaceName(int face)
{
    OpenFace* open = Open(face);
    if (!open)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, face);
    return open->name;
}

// --- Composite fonts ----------------------------------------------------------------------

ADP::Dictionary_FontPtr FallbackFonts::MakeFont(ADP::Document& document, int face, const std::u32string& characters,
                                                Codes& codes)
{
    return Make(&document, face, characters, codes);
}

ADP::Dictionary_FontPtr FallbackFonts::MakeDirectFont(int face, const std::u32string& characters, Codes& codes)
{
    return Make(nullptr, face, characters, codes);
}

// Everything that reads the face or builds the subset runs before the first AddNewObject, and
// `codes` is replaced at the very end, so an error on the way leaves the caller's codes as they
// were.
ADP::Dictionary_FontPtr FallbackFonts::Make(ADP::Document* document, int face, const std::u32string& characters,
                                            Codes& codes)
{
    OpenFace* open = Open(face);
    if (!open || characters.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, face);
    const FT_Face handle = open->face->GetHandle();
    DOD::Util::GetLibfreetype().Select_Charmap(handle, FT_ENCODING_UNICODE);
    std::vector<FreeType::GID> glyphs;
    glyphs.reserve(characters.size());
    // A character the face lacks gives index 0, the .notdef glyph. Repeated indices are kept on
    // purpose: the position in this list, not the glyph, decides the code.
    for (char32_t c : characters)
        glyphs.push_back(DOD::Util::GetLibfreetype().Get_Char_Index(handle, c));
    const TrueTypeSubset subset = SubsetTrueTypeFace(*open->face, glyphs);
    // The form IsSubsetName tests for: six capitals, a plus sign and the face name, which Open
    // guarantees is not empty.
    const Std::String name = SubsetTag(open->name, characters) + "+" + open->name;

    // Character i has code and glyph i + 1.
    Codes made;
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<ADP::Dictionary_CID_Font::W> widths;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Starts at 1 because glyph 0 of the subset is .notdef. Character 300, counted from 0,
        // gets 301 = 0x012D: the bytes 01 2D in `made` and <012D> in the map.
        const std::uint32_t cid = static_cast<std::uint32_t>(i + 1);
        Std::String code;
        code += static_cast<char>(cid >> 8);
        code += static_cast<char>(cid & 0xFF);
        made[characters[i]] = code;
        // A bfchar block may hold at most 100 entries, so 250 characters give blocks of 100, 100
        // and 50. Each new block closes the one before it; the last is closed after the loop.
        if (i % 100 == 0) {
            const std::size_t block = std::min<std::size_t>(100, characters.size() - i);
            if (i != 0)
                cmap += "endbfchar\n";
            cmap += std::to_string(block) + " beginbfchar\n";
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cid));
        cmap += "<" + std::string(hex) + "> <" + Utf16Hex(characters[i]) + ">\n";
    }
    cmap += "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    // Covers glyph 0 too. The glyph number serves as CID here, which holds only while the
    // CIDToGIDMap below is Identity.
    for (std::size_t g = 0; g < subset.Advances.size(); ++g) {
        ADP::Dictionary_CID_Font::W w;
        w.first = w.last = static_cast<std::uint32_t>(g);
        w.width = static_cast<double>(ThousandthsOfEm(subset.Advances[g], subset.UnitsPerEm));
        widths.push_back(w);
    }

    ADP::Stream_FontFilePtr program(new ADP::Stream_FontFile());
    program->Data = subset.Program;
    program->length1 = ADP::IntegerPtr(new ADP::Integer(static_cast<long long>(program->Data.size())));
    ADP::Dictionary_FontDescriptorPtr descriptor = DescribeFace(*open->face, name, true);
    ADP::Dictionary_CID_SystemInfoPtr info(new ADP::Dictionary_CID_SystemInfo());
    info->registry = "Adobe";
    info->ordering = "Identity";
    info->supplement = 0;
    ADP::Dictionary_CID_FontPtr descendant(new ADP::Dictionary_CID_Font());
    descendant->subtype = ADP::Dictionary_CID_Font::CIDFontType2;
    descendant->baseFont = name;
    descendant->cidSystemInfo = info;
    descendant->w = widths;
    // Together with Identity-H this makes code, CID and glyph number one value: <0005> draws glyph
    // 5 of the subset. ReadFont insists on both names.
    descendant->cidToGIDMapName = ADP::NamePtr(new ADP::Name("Identity"));
    ADP::Stream_Font_ToUnicodePtr toUnicode(new ADP::Stream_Font_ToUnicode());
    toUnicode->Data = cmap;
    ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
    font->subtype = ADP::Dictionary_Font::Type0;
    font->baseFont = name;
    font->encodingName = "Identity-H";
    font->toUnicode = toUnicode;

    // The parts are added from the inside out, each before it is hung into its parent. Without a
    // document the same links are made between direct objects.
    if (document)
        document->AddNewObject(program);
    descriptor->fontFile2 = program;
    if (document)
        document->AddNewObject(descriptor);
    descendant->fontDescriptor = descriptor;
    if (document) {
        document->AddNewObject(descendant);
        document->AddNewObject(toUnicode);
    }
    font->descendantFonts.push_back(descendant);
    if (document)
        document->AddNewObject(font);
    codes.swap(made);
    return font;
}

// Outputs are written only once the whole font has been accepted; on false, `faceName` and `codes`
// are untouched.
bool FallbackFonts::ReadFont(ADP::Dictionary_FontPtr font, Std::String& faceName, Codes& codes)
{
    if (font.IsEmpty())
        return false;
    try {
        ADP::Memory::AutoLockPtr pin(font);
        if (font->subtype != ADP::Dictionary_Font::Type0 || font->encodingName != "Identity-H" ||
            !IsSubsetName(font->baseFont) || font->descendantFonts.size() != 1 || font->toUnicode.IsEmpty())
            return false;
        ADP::Dictionary_CID_FontPtr descendant = font->descendantFonts[0];
        if (descendant.IsEmpty())
            return false;
        {
            ADP::Memory::AutoLockPtr pinDescendant(descendant);
            if (descendant->subtype != ADP::Dictionary_CID_Font::CIDFontType2 ||
                descendant->baseFont != font->baseFont || descendant->cidToGIDMapName.IsEmpty() ||
                descendant->cidToGIDMapName->Value != "Identity")
                return false;
        }
        ADP::Stream_Font_ToUnicodePtr toUnicode = font->toUnicode;
        ADP::Memory::AutoLockPtr pinMap(toUnicode);
        // A reference into the stream's data, not a copy, so pinMap has to outlive the parsing
        // below.
        const std::string& text = toUnicode->Data;
        // The pairs "<code> <character>" of the bfchar blocks, as written.
        Codes read;
        std::size_t at = 0;
        while ((at = text.find("beginbfchar", at)) != std::string::npos) {
            const std::size_t end = text.find("endbfchar", at);
            if (end == std::string::npos)
                return false;
            // Skips the 11 letters of "beginbfchar" itself.
            std::size_t p = at + 11;
            for (;;) {
                const std::size_t open1 = text.find('<', p);
                // A bracket past `end` belongs to a later block or to the text between blocks, so
                // this block is finished.
                if (open1 == std::string::npos || open1 > end)
                    break;
                const std::size_t close1 = text.find('>', open1);
                const std::size_t open2 = text.find('<', close1);
                const std::size_t close2 = open2 == std::string::npos ? open2 : text.find('>', open2);
                // A missing '>' after the code makes the searches that follow start at npos and
                // fail too, so one test here catches any unfinished pair, and also one that runs
                // over the end of its block.
                if (close1 == std::string::npos || close2 == std::string::npos || close2 > end)
                    return false;
                std::string code, value;
                if (!HexBytes(text.substr(open1 + 1, close1 - open1 - 1), code) || code.size() != 2 ||
                    !HexBytes(text.substr(open2 + 1, close2 - open2 - 1), value))
                    return false;
                const char32_t c = CharacterOf(value);
                if (c == 0)
                    return false;
                // If a character is listed twice, emplace keeps its first code.
                read.emplace(c, code);
                p = close2 + 1;
            }
            // Continuing at "endbfchar" cannot find the same block again, and `at` grows each
            // round, so the loop ends.
            at = end;
        }
        if (read.empty())
            return false;
        // Drops the six letters and the plus sign: "ABCDEF+Foo" gives "Foo", the name FaceName
        // reports for the face.
        faceName = font->baseFont.substr(7);
        codes.swap(read);
        return true;
    } catch (const Error&) {
        // An Error raised while reading the font's objects counts as "not such a font"; other
        // exceptions pass to the caller.
        return false;
    }
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
