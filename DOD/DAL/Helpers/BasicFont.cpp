/*
 * Binds a font dictionary to a FreeType face and answers the queries that need only the
 * dictionary, its descriptor and the font's name. The constructor works in a fixed order:
 * descriptor, embedded program, installed face when no program opened, base name, ToUnicode CMap;
 * each step reads members that earlier ones set. Queries such as GetFontType and IsFlagSet pass
 * through UpdateTimeStamp, which changes the shared clock even though they are const. The static
 * helpers at the end reduce looked-up Unicode text to single UTF-16 units and expand ligatures
 * again.
 */
#include "DOD/DAL/Helpers/BasicFont.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Helpers/CMaps.h"
#include "DOD/Util/MachineFailure.h"
#include "DOD/Util/Path.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

// The ligatures a Unicode mapping of several units may stand for.
struct Ligature {
    // Zero ends the table, so no real row may use it.
    std::uint16_t single;
    // Unused places at the end hold 0, which SequenceOf leaves out.
    std::uint16_t sequence[4];
};

// Row order does not affect a look-up, since whole sequences are compared. The all-zero last row
// must stay: both search loops stop only there. U+FB05 has no row and is reported as no ligature.
const Ligature kLigatures[] = {
    {0xFB00, {0x0066, 0x0066, 0, 0}},
    {0xFB01, {0x0066, 0x0069, 0, 0}},
    {0xFB02, {0x0066, 0x006C, 0, 0}},
    {0xFB03, {0x0066, 0x0066, 0x0069, 0}},
    {0xFB04, {0x0066, 0x0066, 0x006C, 0}},
    {0xFB06, {0x0073, 0x0074, 0, 0}},
    {0, {0, 0, 0, 0}},
};

// Drops the zero padding, so that comparing strings compares lengths too: the row of 0xFB03
// becomes the three units 0066 0066 0069.
Util::U16String SequenceOf(const Ligature& ligature)
{
    Util::U16String sequence;
    for (std::uint16_t unit : ligature.sequence)
        if (unit)
            sequence.push_back(static_cast<char16_t>(unit));
    return sequence;
}

// Case-sensitive and true at any position, so a subset tag does not hide the name:
// "ABCDEF+Courier-Bold" contains "Courier".
bool Contains(const Std::String& text, const char* part)
{
    return text.find(part) != Std::String::npos;
}

} // namespace

bool BasicFont::IsFontProgramError(const Error& error)
{
    switch (error.Code()) {
    case ERR_UNKNOWN:
        // The glyph engine's own failures carry its error code; running out
        // of memory there is no fault of the program.
        return error.entries[0].sec != 0 && error.entries[0].sec != FT_Err_Out_Of_Memory;
    case ERR_PDF_SYNTAX:
    case ERR_PDF_STRUCTURE:
    case ERR_PDF_OBJECT_DAMAGED:
    case ERR_PDF_RESOURCE_DAMAGED:
    case ERR_PDF_STREAM_CORRUPTED:
    case ERR_PDF_UNSUPPORTED_FEATURE:
    case ERR_RESOURCE_DAMAGED:
    case ERR_WRONG_FORMAT:
        return true;
    default:
        return false;
    }
}

BasicFont::BasicFont(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
                     Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex,
                     StandInFaces* standIns)
    : m_Font(std::move(font)), m_TimeStampCounter(std::move(clock)), m_Library(std::move(library)),
      m_SystemFontName(std::move(systemFontName)), m_SystemFontPath(std::move(systemFontPath))
{
    // The members are tested, not the parameters, because the initializer list has already moved
    // from those.
    if (!m_TimeStampCounter || m_Font.IsEmpty() || !m_Library)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Dereferences the clock, so it has to follow the null check. The new font starts out as the
    // most recently used one.
    UpdateTimeStamp();
    ADP::Memory::AutoLockPtr lock(m_Font);
    m_Subtype = m_Font->subtype;

    if (m_Subtype == ADP::Dictionary_Font::Type0) {
        const std::vector<ADP::Dictionary_CID_FontPtr>& descendants = m_Font->descendantFonts;
        // Stricter than the static GetBaseFontName, which accepts further descendants and reads
        // the first.
        if (descendants.size() != 1 || descendants[0].IsEmpty())
            throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
        ADP::Dictionary_CID_FontPtr descendant = descendants[0];
        m_FontDescriptor = descendant->fontDescriptor;
    } else {
        m_FontDescriptor = m_Font->fontDescriptor;
    }
    // A descriptor that cannot be read (no /Flags) gives nothing a font
    // could use: the font goes on as one without descriptor.
    if (!m_FontDescriptor.IsEmpty()) {
        // Reading the flags is a probe: IsFlagSet later reads them with no handler of its own, so
        // a descriptor that fails here must not be kept.
        try {
            (void)m_FontDescriptor->flags;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            m_FontDescriptor = ADP::Dictionary_FontDescriptorPtr();
        }
    }

    ADP::Stream_FontFilePtr program;
    if (!m_FontDescriptor.IsEmpty() && m_Subtype != ADP::Dictionary_Font::Type3) {
        ADP::Memory::AutoLockPtr descriptorLock(m_FontDescriptor);
        // A composite font is grouped with TrueType and looks in fontFile2 first, the other kinds
        // in fontFile. Both fall back to fontFile3, so a Type 0 font that has only fontFile3 still
        // finds its program.
        const bool trueType = m_Subtype == ADP::Dictionary_Font::TrueType || m_Subtype == ADP::Dictionary_Font::Type0;
        program = trueType ? m_FontDescriptor->fontFile2 : m_FontDescriptor->fontFile;
        if (program.IsEmpty())
            program = m_FontDescriptor->fontFile3;
    }
    if (!program.IsEmpty()) {
        try {
            ADP::Memory::AutoLockPtr programLock(program);
            Std::String bytes = program->Data;
            // Thrown into the handler below: IsFontProgramError accepts this code, so an empty
            // program leads to the installed font.
            if (bytes.empty())
                throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
            OpenFace(std::move(bytes), 0);
            // Set only once the face has opened; after a failure it stays false and the font
            // counts as not embedded.
            m_Embedded = true;
        } catch (const Error& error) {
            // Only a program that is damaged or of a kind the glyph engine
            // does not read is replaced by the installed font.
            if (!IsFontProgramError(error))
                throw;
            m_Face.reset();
            m_FontProgram.reset();
            m_ProgramError = error;
        }
    }
    // Reached with no face when there was no program or it was rejected above. A Type 3 font keeps
    // a null m_Face.
    if (m_Subtype != ADP::Dictionary_Font::Type3 && !m_Face) {
        if (m_SystemFontPath.empty())
            throw Error(ERR_FILE_OPEN, CORVANTA_HERE);
        const StandInFaces::Opened opened = standIns
                                                ? standIns->Get(m_SystemFontPath, systemFaceIndex)
                                                : StandInFaces::OpenFile(m_Library, m_SystemFontPath, systemFaceIndex);
        m_Face = opened.face;
        m_FontProgram = opened.bytes;
        // Unicode is preferred; a face without such a charmap, as symbol fonts may be, takes any
        // it has. The number is kept because another font sharing the face may select a different
        // one.
        if (!m_Face->SetCharmap(FreeType::Face::Unicode))
            m_Face->SetCharmap(FreeType::Face::Any);
        m_StandInCharmap = m_Face->GetCharmapNo();
    }

    m_BaseFontName = GetBaseFontName(m_Font);
    // Only an embedded face may supply the name; an installed one would give the name of the
    // substitute. This needs the face, hence its place after the opening steps.
    if (m_BaseFontName.empty() && m_Embedded)
        m_BaseFontName = m_Face->GetPostScriptName();
    if (m_BaseFontName.empty())
        m_BaseFontName = "Times-Roman";
    m_ToUnicodeCMap = cmaps.CreateToUnicodeCMaps(m_Font);
}

BasicFont::~BasicFont() = default;

void BasicFont::OpenFace(Std::String bytes, std::int32_t faceIndex)
{
    const StandInFaces::Opened opened = StandInFaces::Open(m_Library, std::move(bytes), faceIndex);
    m_Face = opened.face;
    m_FontProgram = opened.bytes;
}

// Does nothing for an embedded face, which is not shared, for a missing face or charmap, or when
// the right charmap is already selected.
void BasicFont::SelectOwnCharmap() const
{
    if (m_Embedded || !m_Face || m_StandInCharmap < 0 || m_Face->GetCharmapNo() == m_StandInCharmap)
        return;
    m_Face->SetCharmapNo(m_StandInCharmap);
}

Std::String BasicFont::GetBaseFontName(ADP::Dictionary_FontPtr font)
{
    if (font.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr lock(font);
    // Called only when a /BaseFont is empty, so an unreadable descriptor does no harm to a font
    // that names itself.
    const auto nameOfDescriptor = [](ADP::Dictionary_FontDescriptorPtr descriptor) {
        if (descriptor.IsEmpty())
            return Std::String();
        try {
            return Std::String(descriptor->fontName);
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            return Std::String(); // a descriptor that cannot be read names nothing
        }
    };
    if (font->subtype == ADP::Dictionary_Font::Type0) {
        const std::vector<ADP::Dictionary_CID_FontPtr>& descendants = font->descendantFonts;
        if (descendants.empty() || descendants[0].IsEmpty())
            throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
        ADP::Dictionary_CID_FontPtr descendant = descendants[0];
        Std::String name = descendant->baseFont;
        if (name.empty())
            name = nameOfDescriptor(descendant->fontDescriptor);
        if (name.empty())
            name = font->baseFont;
        return name;
    }
    Std::String name = font->baseFont;
    if (name.empty())
        name = nameOfDescriptor(font->fontDescriptor);
    return name;
}

ADP::Dictionary_Font::Subtype BasicFont::GetFontType() const
{
    UpdateTimeStamp();
    return m_Subtype;
}

Std::String BasicFont::GetBaseFontName() const
{
    UpdateTimeStamp();
    return m_BaseFontName;
}

bool BasicFont::IsFlagSet(ADP::Dictionary_FontDescriptor::Flags flag) const
{
    using Flags = ADP::Dictionary_FontDescriptor;
    // Accepts exactly one known flag; a combination of bits is rejected here, before the clock
    // advances.
    switch (flag) {
    case Flags::FixedPitch:
    case Flags::Serif:
    case Flags::Symbolic:
    case Flags::Script:
    case Flags::Nonsymbolic:
    case Flags::Italic:
    case Flags::AllCap:
    case Flags::SmallCap:
    case Flags::ForceBold:
        break;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(flag));
    }
    UpdateTimeStamp();
    const bool symbolName = Contains(m_BaseFontName, "ZapfDingbats") || Contains(m_BaseFontName, "Symbol");
    // Without a descriptor, flags the name cannot suggest are false. Nonsymbolic is among them, so
    // "Helvetica" is then neither Symbolic nor Nonsymbolic.
    if (m_FontDescriptor.IsEmpty()) {
        switch (flag) {
        case Flags::FixedPitch:
            for (const char* fixed : {"Courier", "Terminal", "Console", "Consolas", "Fixed"})
                if (Contains(m_BaseFontName, fixed))
                    return true;
            return false;
        case Flags::Symbolic:
            return symbolName;
        case Flags::Italic:
            return Contains(m_BaseFontName, "Italic") || Contains(m_BaseFontName, "Oblique");
        default:
            return false;
        }
    }
    ADP::Dictionary_FontDescriptorPtr descriptor = m_FontDescriptor;
    const std::uint32_t bits = descriptor->flags;
    // With a descriptor these two answers are exact opposites. The Symbolic bit itself is not
    // consulted: with both bits set and a name like "Arial", Symbolic is false and Nonsymbolic
    // true.
    switch (flag) {
    case Flags::Symbolic:
        return symbolName || !(bits & Flags::Nonsymbolic);
    case Flags::Nonsymbolic:
        return !symbolName && (bits & Flags::Nonsymbolic);
    default:
        return (bits & flag) != 0;
    }
}

void BasicFont::UpdateTimeStamp() const
{
    // Increments first, so a clock at 7 moves to 8 and the stamp is 8; no two queries of fonts
    // sharing the clock get the same stamp.
    m_TimeStamp = ++*m_TimeStampCounter;
}

// Gives the match even when the embedded program is in use, so it does not tell which face is
// open.
void BasicFont::GetSystemFontMatch(Std::String& name, Util::U8String& path) const
{
    UpdateTimeStamp();
    name = m_SystemFontName;
    path = m_SystemFontPath;
}

Std::String BasicFont::GetCharName(const Std::String&) const
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

ADP::Content::Operators::ConstPtr BasicFont::GetCharProc(const Std::String&) const
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

void BasicFont::GetPositionVector(const Std::String&, double&, double&) const
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

bool BasicFont::UnicodeMultipleToSingle(const Util::U16String& sequence, std::uint16_t& single)
{
    if (sequence.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    single = 0;
    for (const Ligature* row = kLigatures; row->single; ++row) {
        // The whole text must match: "ffi" gives 0xFB03 and not the 0xFB00 of its first two
        // letters, and "fix" gives nothing.
        if (SequenceOf(*row) == sequence) {
            single = row->single;
            return true;
        }
    }
    return false;
}

bool BasicFont::UnicodeSingleToMultiple(std::uint16_t single, Util::U16String& sequence)
{
    if (single == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    sequence.clear();
    for (const Ligature* row = kLigatures; row->single; ++row) {
        if (row->single == single) {
            sequence = SequenceOf(*row);
            return true;
        }
    }
    return false;
}

// The first unit is the last resort: 0065 0301 gives 0065, and the pair D83D DE00 gives the lone
// surrogate D83D. Empty text throws inside UnicodeMultipleToSingle, before text[0] is read.
std::uint16_t BasicFont::UnicodeOf(const Util::U16String& text)
{
    if (text.size() == 1)
        return static_cast<std::uint16_t>(text[0]);
    std::uint16_t single = 0;
    if (UnicodeMultipleToSingle(text, single))
        return single;
    return static_cast<std::uint16_t>(text[0]);
}

Util::U16String BasicFont::SupplementaryOf(const Util::U16String& text)
{
    // The size must be exactly 2, so a pair followed by a combining mark gives an empty result.
    if (text.size() == 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        return text;
    return Util::U16String();
}

// Goes through the virtual GetUCS2Code, so this default never yields more than one unit.
Util::U16String BasicFont::GetUnicodeChar(const Std::String& codes) const
{
    const std::uint16_t unit = GetUCS2Code(codes);
    return unit ? Util::U16String(1, static_cast<Util::U16String::value_type>(unit)) : Util::U16String();
}

Util::U16String BasicFont::GetUnicodeText(const Std::String& codes) const
{
    return GetUnicodeChar(codes);
}

void BasicFont::RequireCodes(const Std::String& codes)
{
    if (codes.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
