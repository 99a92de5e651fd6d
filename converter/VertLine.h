#pragma once
// A column line of a custom spreadsheet section: the left edge of one column
// and the type of that column.
//
// A plain value. Positions are whole page units of the page as converted (x
// from the left edge). The line does not check what is assigned to it; the
// page's editing operations keep a section's lines ascending, distinct and
// starting at 0. The hit count is measured by the conversion (tokens the line
// cut through) and is neither compared nor written to templates.

#include <cstdint>

namespace Corvanta {
namespace VUD {

namespace XML {
class Node;
}

class VertLine {
public:
    // The type of the column that begins at the line; the template words are
    // "Default", "Text" and "Skip", the short codes of the older templates
    // "D", "@" and "-".
    enum ColumnType : std::int32_t {
        Default = 0,
        Text = 1,
        Skip = 2,
    };

    // The element name, "VertLine".
    static const wchar_t* const m_Name;

    VertLine() = default;
    // Neither value is checked; hit count 0.
    VertLine(int pos, ColumnType type) : Pos(pos), Type(type) {}

    // Position 0, Default, hit count 0; returns the line.
    VertLine& Reset();

    // Position and type; the hit count is not compared.
    bool operator==(const VertLine& other) const { return Pos == other.Pos && Type == other.Type; }
    bool operator!=(const VertLine& other) const { return !(*this == other); }
    // a lies left of b: the order of a section's lines.
    static bool Compare(const VertLine& a, const VertLine& b) { return a.Pos < b.Pos; }

    // Appends a "VertLine" element to `parent`: "Pos", then "ColumnType"
    // for Text and Skip, and for Default only when `all`. ERR_WRONG_PARAM
    // for an invalid parent.
    bool Save(XML::Node& parent, bool all) const;
    // Reads a "VertLine" element; false, the line unchanged, for an invalid
    // element. ERR_WRONG_FORMAT for a negative "Pos" (extra value the
    // position) or a "ColumnType" that is none of the three words.
    bool Load(const XML::Node& element);

    std::int32_t Pos = 0;
    ColumnType Type = Default;
    std::uint32_t HitCount = 0;
};

} // namespace VUD
} // namespace Corvanta
