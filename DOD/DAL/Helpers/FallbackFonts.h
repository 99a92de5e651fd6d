#pragma once
// Fonts for text that a standard font's encoding cannot hold.
//
// `FallbackFonts` finds, for each character, an installed face with
// TrueType outlines that has a glyph for it, and embeds what a piece of
// text needs of such a face as a composite font: a Type 0 font with
// /Encoding /Identity-H over a CIDFontType2 font whose program is a subset
// of the face (FontFile2, /CIDToGIDMap /Identity, /W of every glyph), and a
// /ToUnicode map, so that the text is shown with the face's glyphs and read
// back as the characters it was written of. Every character gets a code of
// its own: two characters that share a glyph get a copy each, and a
// character no installed face has is drawn as the face's .notdef glyph
// under its own code.
//
// The faces are tried in this order: the stand-in of Arial (Liberation
// Sans, which has Helvetica's widths), that of Arial Unicode MS (DejaVu
// Sans), then every indexed face of a ".ttf" or ".ttc" file in the font
// index's order, upright regular faces before the others. Which face has a
// character is remembered for the process, per font index.
//
// DescribeFace makes the font descriptor of an installed face, as the
// document's installed fonts have it.
//
// Faces are opened by the object that asks for them and closed with it;
// one object is used by one thread at a time.

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Document.h"
#include "DOD/Util/FTFace.h"
#include "DOD/Util/StringTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

// The descriptor of `face` under `fontName`: family, bounding box, italic
// angle, ascent, descent, cap height (that of "X", else the OS/2 table's,
// else the ascender), stem width (that of "l", else 0), stretch and flags
// (Nonsymbolic with FixedPitch, Italic and ForceBold as the face has them;
// Symbolic instead when `symbolic`). A new direct object; nothing is added
// to a document. FreeType's errors pass through.
ADP::Dictionary_FontDescriptorPtr DescribeFace(const FreeType::Face& face, const Std::String& fontName,
                                               bool symbolic = false);

class FallbackFonts {
public:
    // The codes of a composite font made here: character to its two bytes.
    using Codes = std::map<char32_t, Std::String>;

    // ERR_NOT_INITIALIZED when no font is installed (the font index's
    // error).
    FallbackFonts();
    ~FallbackFonts();
    FallbackFonts(const FallbackFonts&) = delete;
    FallbackFonts& operator=(const FallbackFonts&) = delete;

    // The face that shows `character`: a number for MakeFont, -1 when no
    // face has a glyph for it.
    int FaceOf(char32_t character);
    // The first face that can be embedded at all, for characters no face
    // has; -1 when there is none.
    int AnyFace();
    // The PostScript name of face `face`.
    Std::String FaceName(int face);

    // A new composite font of face `face` (FaceOf) for `characters` (each
    // once, in the order given), added to `document` with its descendant,
    // descriptor, program and /ToUnicode; the code of each character in
    // `codes`. ERR_WRONG_PARAM for a face number not handed out or no
    // characters; the subsetter's and FreeType's errors pass through,
    // before anything is added.
    ADP::Dictionary_FontPtr MakeFont(ADP::Document& document, int face, const std::u32string& characters, Codes& codes);
    // The same font and parts as direct objects of no document, for text
    // drawn once and not kept.
    ADP::Dictionary_FontPtr MakeDirectFont(int face, const std::u32string& characters, Codes& codes);

    // The PostScript name of the face a font made by MakeFont embeds and
    // the codes of its characters, read from the font; false for any other
    // font.
    static bool ReadFont(ADP::Dictionary_FontPtr font, Std::String& faceName, Codes& codes);

    // What the process knows of one font index (defined with the code).
    struct Candidate;
    struct Knowledge;

private:
    struct OpenFace;
    std::shared_ptr<const std::vector<Candidate>> m_Candidates;
    std::shared_ptr<Knowledge> m_Knowledge;
    std::shared_ptr<FreeType::Library> m_Library;
    std::map<int, std::unique_ptr<OpenFace>> m_Open;

    // Face `face` opened; null when it cannot be embedded.
    OpenFace* Open(int face);
    // MakeFont, the objects added to `document` unless it is null.
    ADP::Dictionary_FontPtr Make(ADP::Document* document, int face, const std::u32string& characters, Codes& codes);
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
