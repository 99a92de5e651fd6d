#pragma once
// A CIDFont, the descendant font of a Type 0 font: its program kind, name,
// character collection, descriptor, glyph metrics (/DW, /W, /DW2, /W2) and
// CID-to-glyph map.
//
// /Type /Font, /Subtype (/CIDFontType0 or /CIDFontType2) and /BaseFont are
// required. The metrics are read into sorted lists of entries: after a load
// `w` and `w2` are in ascending order of their first CID, and entries with
// the same first CID keep the order the file gave them (the font layer takes
// the first entry that covers a CID). Entries are never merged or split.
//
// Metrics that cannot be read whole (a non-number where a CID or width
// belongs, a negative CID, a run that passes 2^32 - 1, an unfinished range,
// a reference that cannot be read) leave the entries read before the fault
// for use, and the value is written back as the file had it for as long as
// the entries stay as loaded; so is a /DW2 that is not two numbers. /W, /W2
// and /DW2 given by reference are written back as that reference while
// unchanged. /DW and /DW2 are written when they differ from their defaults
// or the font had them. Changed or new metrics are written in groups:
// consecutive single CIDs as "first [values...]", other entries as "first
// last values".
//
// The CID-to-glyph map is classified without decoding it: a stream (direct
// or by reference) fills `cidToGIDMapStream`, a name `cidToGIDMapName`.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_CID_SystemInfo.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Kit/KeptValue.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CID_Font(F)                                                                         \
    F(Subtype, subtype, "Subtype", Kit::Enum(CIDFontType0, kSubtypes, Kit::Strict | Kit::Required | Kit::Always))      \
    F(Std::String, baseFont, "BaseFont", Kit::NameValue("", Kit::Strict | Kit::Required | Kit::Always))                \
    F(Dictionary_CID_SystemInfoPtr, cidSystemInfo, "CIDSystemInfo", Kit::Ref())                                        \
    F(Dictionary_FontDescriptorPtr, fontDescriptor, "FontDescriptor", Kit::Ref())

class Dictionary_CID_Font : public DictionaryBase {
public:
    enum Subtype : std::int32_t { CIDFontType0 = 0, CIDFontType2 = 1 };
    static constexpr Kit::EnumName<Subtype> kSubtypes[] = {{"CIDFontType0", CIDFontType0},
                                                           {"CIDFontType2", CIDFontType2}};

    CORVANTA_TYPED_CLASS(Dictionary_CID_Font, DictionaryBase, CORVANTA_FIELDS_Dictionary_CID_Font,
                         Kit::RequiredTypeName("Font"))

    // The width of the CIDs first to last.
    struct W {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        double width = 0;

        static bool Compare(const W& a, const W& b) { return a.first < b.first; }
        bool operator==(const W& other) const
        {
            return first == other.first && last == other.last && width == other.width;
        }
    };
    // The vertical metrics of the CIDs first to last: the vertical
    // displacement and the position vector.
    struct W2 {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        double w1y = 0;
        double vx = 0;
        double vy = 0;

        static bool Compare(const W2& a, const W2& b) { return a.first < b.first; }
        bool operator==(const W2& other) const
        {
            return first == other.first && last == other.last && w1y == other.w1y && vx == other.vx && vy == other.vy;
        }
    };

    double dw = 1000.0;
    std::vector<W> w;
    // v_y and w1_y, in the order of the /DW2 array.
    std::array<double, 2> dw2{{880.0, -1000.0}};
    std::vector<W2> w2;
    StreamPtr cidToGIDMapStream;
    NamePtr cidToGIDMapName;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    Kit::KeptValue<double> m_dw;
    Kit::KeptValue<std::vector<W>> m_w;
    Kit::KeptValue<std::array<double, 2>> m_dw2;
    Kit::KeptValue<std::vector<W2>> m_w2;
};

using Dictionary_CID_FontPtr = Dictionary_CID_Font::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
