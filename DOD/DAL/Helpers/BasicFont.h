#pragma once
// The font object of one font dictionary of a document: the dictionary
// bound to a FreeType face (the program embedded in the document, or the
// installed font that stands in for it), with the font's base name,
// descriptor flags and ToUnicode CMap. Text code asks it how long the next
// character code is and which Unicode value, glyph and advance width that
// code has, and how Unicode text is written as codes.
//
// Fonts are built only by the document's font cache (`Fonts::CacheFont`),
// which passes its use clock: every answered query advances the clock and
// stamps the font, so that the cache can drop the font used longest ago.
// The face reads bytes that it shares with the font, so a caller may keep
// the face after the font is gone. All work happens in the constructors;
// afterwards a font only answers. No locks: the fonts of one document are
// used by one thread at a time.

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/DAL/Helpers/CMap.h"
#include "DOD/DAL/Helpers/StandInFaces.h"
#include "DOD/Util/FTFace.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class CMaps;

class BasicFont {
public:
    using Ptr = std::shared_ptr<BasicFont>;
    using ConstPtr = std::shared_ptr<const BasicFont>;
    // The use clock of a font cache, shared by its fonts.
    using Clock = std::shared_ptr<unsigned long long>;

    virtual ~BasicFont();
    BasicFont(const BasicFont&) = delete;
    BasicFont& operator=(const BasicFont&) = delete;

    // "codes" begins with the code asked about; bytes after it are ignored.
    // Byte length of the first code.
    virtual std::size_t GetCharCodeSize(const Std::String& codes) const = 0;
    // The Unicode value (one UTF-16 unit) of the first code.
    virtual std::uint16_t GetUCS2Code(const Std::String& codes) const = 0;
    // The character of the first code whole: the surrogate pair of a
    // character beyond U+FFFF that the font's ToUnicode map gives, else the
    // one unit of GetUCS2Code (empty for 0).
    virtual Util::U16String GetUnicodeChar(const Std::String& codes) const;
    // The whole text the font's ToUnicode map gives the first code (a base
    // letter with its combining marks, a ligature's letters), else
    // GetUnicodeChar's answer.
    virtual Util::U16String GetUnicodeText(const Std::String& codes) const;
    // Writes the code of the character at the start of `text`; returns the
    // UTF-16 units of `text` it stands for (at least 1).
    virtual std::size_t GetCharCode(const Util::U16String& text, Std::String& code) const = 0;
    // Advance of the first code per unit of font size; in vertical writing
    // the signed vertical displacement.
    virtual double GetWidth(const Std::String& codes) const = 0;
    virtual bool WriteModeIsHoriz() const = 0;
    // The family name and path of the installed font matched to this font.
    virtual void GetSystemFontMatch(Std::String& name, Util::U8String& path) const;
    virtual FreeType::Face::Ptr GetFace() const = 0;
    virtual FreeType::GID GetGID(const Std::String& codes) const = 0;
    // Glyph name of the first code: Type 1 fonts only, else
    // ERR_OBJ_NOT_SUPPORTED_OPERATION.
    virtual Std::String GetCharName(const Std::String& codes) const;
    // Glyph procedure of the first code: Type 3 fonts only, else
    // ERR_OBJ_NOT_SUPPORTED_OPERATION.
    virtual ADP::Content::Operators::ConstPtr GetCharProc(const Std::String& codes) const;
    // The position vector (vx, vy) of the first code per unit of font size:
    // where vertical writing puts the glyph origin. Composite fonts only,
    // else ERR_OBJ_NOT_SUPPORTED_OPERATION.
    virtual void GetPositionVector(const Std::String& codes, double& vx, double& vy) const;

    // The font's name without a font object: /BaseFont, else the
    // descriptor's /FontName; for a Type 0 font those of its descendant,
    // then its own /BaseFont. Unchanged (a subset tag stays); may be empty.
    // ERR_WRONG_PARAM for a null font, ERR_PDF_RESOURCE_DAMAGED for a Type 0
    // font without descendant.
    static Std::String GetBaseFontName(ADP::Dictionary_FontPtr font);

    ADP::Dictionary_Font::Subtype GetFontType() const;
    // The name above; else the embedded program's PostScript name; else
    // "Times-Roman".
    Std::String GetBaseFontName() const;
    // A descriptor flag, or what the name suggests without a descriptor.
    // The name decides Symbolic and Nonsymbolic for "Symbol" and
    // "ZapfDingbats" fonts. ERR_WRONG_PARAM for a value that is no flag.
    bool IsFlagSet(ADP::Dictionary_FontDescriptor::Flags flag) const;
    // Marks the font as used: the clock's next value becomes its stamp.
    void UpdateTimeStamp() const;
    unsigned long long GetTimeStamp() const { return m_TimeStamp; }
    // The dictionary the font was built for; the cache compares its record.
    const ADP::Dictionary_FontPtr& GetFontDictionary() const { return m_Font; }
    // Whether the face was opened from the program embedded in the document.
    bool IsEmbedded() const { return m_Embedded; }
    // Why the embedded program was replaced by the installed font; empty
    // when it was used or there was none.
    const Error& GetProgramError() const { return m_ProgramError; }
    // Whether an error met while opening an embedded program lies in the
    // program's data (damaged, or of a kind the glyph engine does not read),
    // so that the installed font may stand in; any other failure (memory,
    // reading the document) is not the program's.
    static bool IsFontProgramError(const Error& error);

    // The ligatures ff, fi, fl, ffi, ffl and st: sequence to single value
    // (false, single 0, when none) and back (false, empty, when none).
    // ERR_WRONG_PARAM for an empty sequence or a single value 0.
    static bool UnicodeMultipleToSingle(const Util::U16String& sequence, std::uint16_t& single);
    static bool UnicodeSingleToMultiple(std::uint16_t single, Util::U16String& sequence);

protected:
    // ERR_WRONG_PARAM for a null clock, font or library;
    // ERR_PDF_RESOURCE_DAMAGED for a Type 0 font without exactly one
    // descendant. An embedded program that is empty, damaged or unreadable
    // to FreeType (IsFontProgramError) is passed over and the reason kept
    // (GetProgramError); other failures while reading it pass through, as do
    // the installed font's file errors (ERR_FILE_OPEN) and FreeType's errors
    // on it. A Type 3 font opens no file.
    // The installed font is taken from `standIns` when given (shared with
    // the document's other fonts), else read for this font alone.
    BasicFont(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
              Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex = 0,
              StandInFaces* standIns = nullptr);

    // One UTF-16 unit for a look-up result: the unit itself, the single
    // value of a known ligature, or the first unit. ERR_WRONG_PARAM when
    // empty.
    static std::uint16_t UnicodeOf(const Util::U16String& text);
    // The surrogate pair `text` starts with, when it is one character beyond
    // U+FFFF alone; empty otherwise.
    static Util::U16String SupplementaryOf(const Util::U16String& text);
    // ERR_WRONG_PARAM for empty codes.
    static void RequireCodes(const Std::String& codes);

    ADP::Dictionary_FontPtr m_Font;
    ADP::Dictionary_FontDescriptorPtr m_FontDescriptor;
    Clock m_TimeStampCounter;
    mutable unsigned long long m_TimeStamp = 0;
    FreeType::Library::Ptr m_Library;
    Std::String m_SystemFontName;
    Util::U8String m_SystemFontPath;
    // The bytes the face reads; shared with the face.
    std::shared_ptr<const Std::String> m_FontProgram;
    FreeType::Face::Ptr m_Face;
    bool m_Embedded = false;
    Error m_ProgramError;
    Std::String m_BaseFontName;
    ToUnicodeCMap::Ptr m_ToUnicodeCMap;
    ADP::Dictionary_Font::Subtype m_Subtype = ADP::Dictionary_Font::Type1;
    // The charmap the base constructor selected on an installed face, which
    // other fonts may share: selected again by SelectOwnCharmap; -1 when
    // none.
    std::int32_t m_StandInCharmap = -1;

    // Selects m_StandInCharmap on a shared installed face before codes are
    // looked up through it.
    void SelectOwnCharmap() const;

private:
    // Opens face `faceIndex` over `bytes`, which the face then shares.
    void OpenFace(Std::String bytes, std::int32_t faceIndex);
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
