#pragma once
// One horizontal band of a custom spreadsheet page structure: a table area
// from its top down to the next section's top (the last one to the page's
// bottom), cut into columns by its column lines, with the rule by which its
// row lines are found.
//
// A plain value, handled by the page structure through Section::Ptr. What
// Load, the older template loaders and CreateSkipped produce keeps these
// invariants: at least one column line, the first at 0, the lines ascending
// and distinct, and in KeyColumn mode a key column below the number of lines.
// Direct changes of the fields are not checked: the page's editing
// operations keep the invariants.

#include "converter/VertLine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace XML {
class Node;
}

class Section {
public:
    using Ptr = std::shared_ptr<Section>;
    using ConstPtr = std::shared_ptr<const Section>;

    // Where the row lines of the section come from.
    enum HorLinesCalcMode : std::int32_t {
        Standard = 0,      // the text rows of the section
        DocumentLines = 1, // the page's horizontal graphic lines
        KeyColumn = 2,     // the cells of the key column
    };

    // The element name, "Section".
    static const wchar_t* const m_Name;

    // Top 0, no column lines, Standard, key column 0, shift 0.
    Section() = default;
    // The same at `posTop`; ERR_WRONG_PARAM (extra value the top) when
    // negative.
    explicit Section(int posTop);

    // Top 0, no lines, Standard, key column 0, shift 0; returns the section.
    Section& Reset();

    // Tops, lines (by VertLine::operator==), modes and shifts equal; the key
    // columns count only in KeyColumn mode.
    bool operator==(const Section& other) const;
    bool operator!=(const Section& other) const { return !(*this == other); }
    // a starts above b: the order of a structure's sections.
    static bool Compare(const ConstPtr& a, const ConstPtr& b) { return a->PosTop < b->PosTop; }

    // Every column is of the Skip type. ERR_INCONSISTENCY without lines.
    bool IsSkipped() const;
    // The lines become the single line (0, Skip); the rest stays.
    void MakeSkipped();
    // A new section at `posTop` with the single line (0, Skip).
    // ERR_WRONG_PARAM for a negative top.
    static Ptr CreateSkipped(int posTop);
    // Merges neighbouring Skip columns into the first of each run; true when
    // a line was removed. The key column stays; KeyColumn mode ends when the
    // key column is gone.
    bool Optimize();
    // Removes every line at most `distance` right of the line before it; a
    // removed line at or left of the key column ends KeyColumn mode.
    void RemoveCloseVertLines(int distance);

    // Appends a "Section" element to `parent`: "PosTop", the lines, then
    // "HorLinesCalcMode", "HorLinesCalcKeyColumn" and "HorLinesShift", each
    // when `all` or not 0. ERR_WRONG_PARAM for an invalid parent.
    bool Save(XML::Node& parent, bool all) const;
    // Reads a "Section" element (the section is reset first); false, nothing
    // changed, for an invalid element. ERR_WRONG_FORMAT for any element that
    // would break the invariants; the section is then reset and partly read.
    bool Load(const XML::Node& element);
    // The column list of an older template's parameter element ("aVLines"
    // positions and "aVLineTypes" codes, space separated). False without
    // "aVLines"; ERR_WRONG_PARAM for an invalid element; ERR_WRONG_FORMAT for
    // malformed lists. The three dialects store the lists alike.
    bool Load_7_0_CL(const XML::Node& parameters);
    bool Load_7_0_Server(const XML::Node& parameters);
    bool Load_7_0_VORN(const XML::Node& parameters);

    std::int32_t PosTop = 0;
    std::vector<VertLine> VertLines;
    HorLinesCalcMode CalcMode = Standard;
    // 0-based column index, used in KeyColumn mode.
    std::size_t HorLinesCalcKeyColumn = 0;
    // Every calculated row line of the section moves up by this much.
    std::int32_t HorLinesShift = 0;

private:
    bool LoadOldColumnList(const XML::Node& parameters);
};

} // namespace VUD
} // namespace Corvanta
