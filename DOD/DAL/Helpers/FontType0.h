#pragma once
// A composite (Type 0) font: one descendant CIDFont whose codes, one to four
// bytes long, the encoding CMap cuts and maps to CIDs. Unicode comes from
// the ToUnicode CMap, else from the character collection's CID-to-Unicode
// CMap, else is the CID itself. A code that the font's ToUnicode CMap
// leaves out has no character when the collection is Adobe-Identity: its
// CIDs number the glyphs of the font program (XeTeX and LuaTeX leave their
// conjuncts and ligature glyphs out of the map), so reading one as a
// character would put unrelated letters into the text. Widths and vertical metrics come from the
// descendant's /W, /DW, /W2 and /DW2, looked up through an index built once
// (the first range in list order that holds the CID wins). A glyph index is
// the /CIDToGIDMap entry of an embedded TrueType-based CIDFont (the CID
// itself beyond the map's data), the CID for other embedded programs, and
// for an installed substitute the glyph of the character's Unicode value.

#include "DOD/DAL/Helpers/BasicFont.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class FontType0 : public BasicFont {
public:
    // The CMaps' errors pass through; ERR_PDF_RESOURCE_DAMAGED for a font
    // without exactly one descendant.
    FontType0(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
              Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex = 0,
              StandInFaces* standIns = nullptr);

    std::size_t GetCharCodeSize(const Std::String& codes) const override;
    std::uint16_t GetUCS2Code(const Std::String& codes) const override;
    Util::U16String GetUnicodeChar(const Std::String& codes) const override;
    Util::U16String GetUnicodeText(const Std::String& codes) const override;
    std::size_t GetCharCode(const Util::U16String& text, Std::String& code) const override;
    // Horizontal: the /W width, else /DW. Vertical: the /W2 vertical
    // displacement, else the second /DW2 number (-1 by default).
    double GetWidth(const Std::String& codes) const override;
    bool WriteModeIsHoriz() const override;
    FreeType::Face::Ptr GetFace() const override;
    FreeType::GID GetGID(const Std::String& codes) const override;
    // The /W2 position vector, else half the horizontal width and the first
    // /DW2 number (880 by default).
    void GetPositionVector(const Std::String& codes, double& vx, double& vy) const override;

    const EncodingCMap::Ptr& GetEncodingCMap() const { return m_EncodingCMap; }
    const CIDToUnicodeCMap::Ptr& GetCIDToUnicodeCMap() const { return m_CIDToUnicodeCMap; }

    // First-match look-up over ranges {first, last, value...}, in list
    // order.
    template <typename Range> class RangeIndex {
    public:
        explicit RangeIndex(std::vector<Range> ranges);
        // The first range holding `cid`, or null.
        const Range* Find(std::uint32_t cid) const;

    private:
        std::vector<Range> m_ranges;          // ordered by first CID, stable
        std::vector<std::uint32_t> m_maxLast; // highest last CID of ranges 0..i
    };

private:
    ADP::Dictionary_CID_FontPtr m_DescendantFont;
    EncodingCMap::Ptr m_EncodingCMap;
    CIDToUnicodeCMap::Ptr m_CIDToUnicodeCMap;

    bool m_TrueTypeBased = false;
    // The descendant's collection is Adobe-Identity.
    bool m_IdentityCollection = false;
    double m_DW = 1000;
    double m_DW2[2] = {880, -1000};
    RangeIndex<ADP::Dictionary_CID_Font::W> m_W;
    RangeIndex<ADP::Dictionary_CID_Font::W2> m_W2;
    // The /CIDToGIDMap's data; null for /Identity or none.
    std::shared_ptr<const Std::String> m_CIDToGIDMap;

    CID CidOf(const Std::String& codes) const;
    double HorizontalWidth(CID cid) const;
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
