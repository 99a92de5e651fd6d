#pragma once
// Lays a string of character codes out in a box and writes it as the text
// operators of an appearance form XObject (text fields, list and combo
// boxes, buttons).
//
// The box spans 0 to m_width and 0 to m_height in the form's space, y
// growing upwards. The text is cut into pieces: a line feed ends a line, a
// run of spaces and tabs is one blank piece, any other run one word.
// Pieces are measured and cut by the font's own character codes, so a
// composite font's two-byte codes are never split, and a code is a line
// feed or a blank by its Unicode value, never by its bytes. With wrapping,
// a word wider than a column is broken between its codes, blanks at the
// start of a line are dropped, lines that fit no column are dropped, and a
// full column opens the next one; without wrapping (one column only) lines
// run on below the box.
//
// Text comes as codes (m_text) or as Unicode (SetText). Unicode text is
// written in the font's codes at layout; its line breaks (line feed,
// carriage return, or both) stay out of the codes, since a composite font
// may have no code for a line feed and its codes may hold the byte 10.
//
// The operator text places every line by an absolute Tm at its baseline;
// GetLineBoxes gives each line's box from that same baseline up by the font
// size, across the whole column, so a selection painted behind a line's box
// sits behind the line's text. Numbers are written in fixed notation with
// three decimals, whatever the process locale.
//
// Unicode text may name fallback fonts (m_fallbackFonts): a character the
// font has no code for is written in the first of them whose codes hold it,
// measured by that font's widths, and a line's runs in another font are each
// preceded by their Tf (same size), their codes written as a hexadecimal
// string. Without fallback fonts, or with text the font holds entirely, the
// operator text is the one font's alone.
//
// The font resource names must name fonts of the resources of the form
// XObject that receives the text: the writers own that dictionary.

#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/DAL/Types.h"
#include "DOD/Util/StringTypes.h"

#include <list>
#include <map>
#include <sstream>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class TypeSetterOptions {
public:
    enum AlignHorzOptions { HorzLeft = 0, HorzCenter = 1, HorzRight = 2 };
    enum AlignVertOptions { VertTop = 0, VertCenter = 1, VertBottom = 2 };
    // What an alignment accessor answers for an alignment never set.
    static constexpr int kUnset = 3;

    TypeSetterOptions() = default;
    TypeSetterOptions(const TypeSetterOptions&) = default;
    TypeSetterOptions& operator=(const TypeSetterOptions&) = default;

    double m_width = 100;
    double m_height = 100;
    double m_marginTop = 0;
    double m_marginBottom = 0;
    double m_marginLeft = 0;
    double m_marginRight = 0;
    // Written through SetPageColumns.
    unsigned long m_pageColumns = 1;
    double m_columnSpacing = 0;
    BasicFont::Ptr m_font;
    // The font's resource name, written after "/" in Tf.
    Std::String m_fontName;
    double m_fontSize = 8;
    double m_textColor[3] = {0, 0, 0};
    double m_leading = 8;
    // Character codes of m_font. A code whose Unicode value is a line feed
    // breaks a line (so does a one-byte code 10 the font gives no value);
    // space and tab are blanks the same way.
    Std::String m_text;

    // A font for characters m_font lacks: its resource name, its widths and
    // the code of each character it holds.
    struct FallbackFont {
        Std::String name;
        BasicFont::Ptr font;
        std::map<char32_t, Std::String> codes;
    };
    // Tried in order for Unicode text only.
    std::vector<FallbackFont> m_fallbackFonts;

    // Unicode text, laid out in the codes of m_font while m_text is empty
    // (SetText empties it); a character neither the font nor a fallback font
    // can show becomes "?".
    TypeSetterOptions& SetText(const Util::U16String& text);
    const Util::U16String& GetText() const { return m_unicodeText; }

    // 0 left, 1 centre, anything else right.
    TypeSetterOptions& SetTextHorizontalAlignment(AlignHorzOptions align);
    // 0 top, 1 centre, anything else bottom.
    TypeSetterOptions& SetTextVerticalAlignment(AlignVertOptions align);
    // Only while there is one column; more columns always wrap.
    TypeSetterOptions& SetTextLineWrapping(bool wrap);
    // 0 gives one column; more than one switches wrapping on.
    TypeSetterOptions& SetPageColumns(unsigned long columns);
    // 0, 1 or 2, or kUnset.
    int GetTextHorizontalAlignment() const { return m_horz; }
    int GetTextVerticalAlignment() const { return m_vert; }
    bool GetTextLineWrapping() const { return m_wrap; }
    // Whether the record can be laid out.
    bool CheckArguments() const;
    double GetColumnWidth() const;

private:
    int m_horz = HorzLeft;
    int m_vert = VertTop;
    bool m_wrap = true;
    Util::U16String m_unicodeText;
};

class TypeSetter {
public:
    // Codes of one font: 0 the options' font, i the fallback font i - 1.
    struct Run_t {
        int font = 0;
        Std::String codes;
    };
    struct Line_t {
        Std::String text;
        // Of everything placed on the line, trailing blanks included.
        double width = 0;
        // The line's codes by font, in order (text is their codes joined).
        std::vector<Run_t> runs;
    };
    struct Column_t {
        std::vector<Line_t> lines;
        double left = 0;
        double right = 0;
    };

    // ERR_WRONG_PARAM for options that fail CheckArguments.
    explicit TypeSetter(const TypeSetterOptions& options);
    // Takes the new options and lays out again; on ERR_WRONG_PARAM the setter
    // keeps the new options with no lines.
    void SetNewOptions(const TypeSetterOptions& options);
    void Deinit();
    void Init();

    const TypeSetterOptions& GetOptions() const { return m_options; }
    const std::list<Column_t>& GetColumns() const { return m_columns; }

    // Per line, columns in order and lines top to bottom: (left, bottom,
    // right, top) with the bottom at the line's baseline.
    std::vector<RectangleDoubles> GetLineBoxes() const;
    // Built on the first call, then the same text.
    Std::String Generate_FormXObjectString();

private:
    TypeSetterOptions m_options;
    std::list<Column_t> m_columns;
    Std::String m_formXObjectString;
    // The runs of the line being filled, beside the buffer's codes.
    std::vector<Run_t> m_runs;

    void MoveToNextLine(double& y, double& x, std::list<Column_t>::iterator& column, std::ostringstream& buffer,
                        bool& noColumnLeft);
    // The baseline of the first line of a column of `lines` lines.
    double FirstBaseline(std::size_t lines) const;
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
