/*
 * Lays a text out in lines and columns and writes it as PDF text operators. The text, Unicode or
 * already encoded, is first cut into pieces (words, blanks, line feeds) whose codes are measured
 * in the font that shows them. Init then fills the columns' lines from the pieces, and
 * GetLineBoxes and Generate_FormXObjectString place those lines through FirstBaseline, so boxes
 * and text agree. The layout belongs to the options it was made with: new options need Deinit and
 * then Init, as SetNewOptions does.
 */
#include "DOD/DAL/Helpers/TypeSetter.h"

#include "DOD/DAL/Helpers/FontText.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <charconv>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

// --- Options ------------------------------------------------------------------------

TypeSetterOptions& TypeSetterOptions::SetTextHorizontalAlignment(AlignHorzOptions align)
{
    // Whatever is neither left nor center becomes HorzRight, so this never leaves the alignment at
    // kUnset.
    m_horz = align == HorzLeft ? HorzLeft : align == HorzCenter ? HorzCenter : HorzRight;
    return *this;
}

TypeSetterOptions& TypeSetterOptions::SetTextVerticalAlignment(AlignVertOptions align)
{
    m_vert = align == VertTop ? VertTop : align == VertCenter ? VertCenter : VertBottom;
    return *this;
}

TypeSetterOptions& TypeSetterOptions::SetTextLineWrapping(bool wrap)
{
    // Ignored while there are several columns, which need wrapping: SetPageColumns(2) followed by
    // SetTextLineWrapping(false) leaves wrapping on.
    if (m_pageColumns == 1)
        m_wrap = wrap;
    return *this;
}

TypeSetterOptions& TypeSetterOptions::SetText(const Util::U16String& text)
{
    m_unicodeText = text;
    // Pieces prefers m_text when it is not empty, so encoded text left here would hide the new
    // Unicode text.
    m_text.clear();
    return *this;
}

TypeSetterOptions& TypeSetterOptions::SetPageColumns(unsigned long columns)
{
    m_pageColumns = columns ? columns : 1;
    // Going back to one column does not undo this; wrapping stays on until it is switched off.
    if (columns > 1)
        m_wrap = true;
    return *this;
}

// The comparisons are written as !(a > b) so that a NaN, for which each comparison is false, is
// refused too.
bool TypeSetterOptions::CheckArguments() const
{
    if (!(m_width > 0) || !(m_height > 0))
        return false;
    if (!(m_marginTop >= 0) || !(m_marginBottom >= 0) || !(m_height > m_marginTop + m_marginBottom))
        return false;
    if (!(m_marginLeft >= 0) || !(m_marginRight >= 0) || !(m_width > m_marginLeft + m_marginRight))
        return false;
    // Each column's share must exceed the spacing, which keeps GetColumnWidth above zero: 500
    // units between the margins, 2 columns and a spacing of 20 give 250 > 20, and a column width
    // of (500 - 20) / 2 = 240.
    if (m_pageColumns == 0 ||
        !((m_width - (m_marginLeft + m_marginRight)) / static_cast<double>(m_pageColumns) > m_columnSpacing))
        return false;
    if (!m_font)
        return false;
    if (!(m_fontSize > 0) || !(m_leading > 0))
        return false;
    for (double c : m_textColor)
        if (!(c >= 0 && c <= 1))
            return false;
    if (m_horz == kUnset || m_vert == kUnset)
        return false;
    return m_pageColumns == 1 || m_wrap;
}

double TypeSetterOptions::GetColumnWidth() const
{
    const double columns = static_cast<double>(m_pageColumns ? m_pageColumns : 1);
    return (m_width - (m_marginLeft + m_marginRight) - (columns - 1) * m_columnSpacing) / columns;
}

// --- Layout -------------------------------------------------------------------------

namespace {

enum class PieceKind { LineFeed, Blank, Word };

struct Code {
    Std::String bytes;
    double width = 0;
    int font = 0; // as TypeSetter::Run_t
};

// A run of codes of one kind, which the layout moves as a whole where it can. The width is the sum
// of its codes' widths; a line feed has no codes and no width. Codes of different fonts may share
// a piece, so the font is kept with each code.
struct Piece {
    PieceKind kind = PieceKind::Word;
    std::vector<Code> codes;
    double width = 0;
};

// A no-break space counts as part of a word, so no line is broken at it.
PieceKind KindOfUnicode(std::uint32_t unicode)
{
    if (unicode == '\n')
        return PieceKind::LineFeed;
    if (unicode == ' ' || unicode == '\t')
        return PieceKind::Blank;
    return PieceKind::Word;
}

// A code by its Unicode value; a one-byte code the font gives no value
// counts by its byte.
PieceKind KindOfCode(const BasicFont& font, const Std::String& code)
{
    std::uint32_t unicode = 0;
    try {
        unicode = font.GetUCS2Code(code);
    } catch (const Error& caught) {
        // Errors that are not thrown again here leave unicode at 0, the same as a font that
        // answers 0.
        RethrowMachineFailure(caught);
        // No value from the font: the byte decides, below.
    }
    if (unicode == 0 && code.size() == 1)
        unicode = static_cast<unsigned char>(code[0]);
    return KindOfUnicode(unicode);
}

// Appends a code to the pieces: a line feed is a piece of its own (and
// writes nothing), a code of the kind of the last piece joins it.
void AddCode(std::vector<Piece>& pieces, PieceKind kind, Std::String bytes, const TypeSetterOptions& options,
             int font = 0)
{
    Code code;
    if (kind != PieceKind::LineFeed) {
        code.bytes = std::move(bytes);
        code.font = font;
        // Font 0 is the options' own font; font n is entry n - 1 of m_fallbackFonts.
        const BasicFont& measure = font == 0 ? *options.m_font : *options.m_fallbackFonts[font - 1].font;
        try {
            code.width = measure.GetWidth(code.bytes) * options.m_fontSize;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // Not measurable: the code takes no width and is written all the
            // same.
        }
        // One infinite or NaN width would spoil the sum of the piece and every line break decided
        // from it.
        if (!std::isfinite(code.width))
            code.width = 0;
    }
    if (kind == PieceKind::LineFeed || pieces.empty() || pieces.back().kind != kind) {
        pieces.emplace_back();
        pieces.back().kind = kind;
    }
    if (kind == PieceKind::LineFeed)
        return;
    pieces.back().width += code.width;
    pieces.back().codes.push_back(std::move(code));
}

// The codes of m_text; a code the font cannot size is taken as one byte,
// one it cannot measure as no width.
std::vector<Piece> CodePieces(const TypeSetterOptions& options)
{
    std::vector<Piece> pieces;
    const Std::String& text = options.m_text;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t size = 1;
        try {
            // The font sees at most the next four bytes and tells how many of them form the code.
            size = options.m_font->GetCharCodeSize(text.substr(at, 4));
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // Not sizable: the code is taken as one byte.
        }
        // A size of 0 would keep the loop in place and one past the end would overrun the text, so
        // both fall back to one byte.
        if (size == 0 || size > text.size() - at)
            size = 1;
        Std::String bytes = text.substr(at, size);
        at += size;
        // Found in a statement of its own because AddCode takes the bytes by move, and the order
        // in which arguments are evaluated is not fixed.
        const PieceKind kind = KindOfCode(*options.m_font, bytes);
        AddCode(pieces, kind, std::move(bytes), options);
    }
    return pieces;
}

bool IsHigh(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLow(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

// The fallback font (1 for the first) that holds the character at `at`,
// which the options' font has no code for, with its code and the UTF-16
// units it stands for; 0 when the font has a code, no fallback font holds
// the character or it is a lone surrogate.
int FallbackOf(const TypeSetterOptions& options, const Util::U16String& text, std::size_t at, Std::String& code,
               std::size_t& units)
{
    if (options.m_fallbackFonts.empty())
        return 0;
    char32_t c = text[at];
    units = 1;
    if (IsHigh(text[at]) && at + 1 < text.size() && IsLow(text[at + 1])) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((char32_t(text[at]) - 0xD800) << 10) + (char32_t(text[at + 1]) - 0xDC00);
        units = 2;
    } else if (IsHigh(text[at]) || IsLow(text[at])) {
        return 0;
    }
    try {
        Std::String own;
        // The options' font comes first: a fallback font is asked only when this yields no code or
        // throws.
        if (options.m_font->GetCharCode(text.substr(at, units), own) != 0 && !own.empty())
            return 0;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // No code from the options' font: the fallback fonts are asked.
    }
    // The first fallback font in list order wins. An entry without a font is passed over but still
    // counts, so the result remains an index into m_fallbackFonts plus one.
    for (std::size_t i = 0; i < options.m_fallbackFonts.size(); ++i) {
        const auto found = options.m_fallbackFonts[i].codes.find(c);
        if (found != options.m_fallbackFonts[i].codes.end() && options.m_fallbackFonts[i].font) {
            code = found->second;
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

// The Unicode text, its line breaks taken out before it is encoded.
std::vector<Piece> UnicodePieces(const TypeSetterOptions& options)
{
    std::vector<Piece> pieces;
    const Util::U16String& text = options.GetText();
    FontTextEncoder encoder(*options.m_font);
    std::size_t at = 0;
    while (at < text.size()) {
        const char16_t c = text[at];
        if (c == u'\r' || c == u'\n') {
            // CR LF is one break, while a lone CR or LF is one each: CR LF CR gives two.
            at += c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
            AddCode(pieces, PieceKind::LineFeed, Std::String(), options);
            continue;
        }
        Std::String bytes;
        std::size_t units = 1;
        if (const int font = FallbackOf(options, text, at, bytes, units)) {
            at += units;
            AddCode(pieces, KindOfUnicode(c), std::move(bytes), options, font);
            continue;
        }
        // Next returns the units it has taken, and the loop advances by nothing else here. A
        // character that yields no bytes leaves no trace in the layout.
        at += encoder.Next(text, at, bytes);
        if (!bytes.empty())
            AddCode(pieces, KindOfUnicode(c), std::move(bytes), options);
    }
    return pieces;
}

std::vector<Piece> Pieces(const TypeSetterOptions& options)
{
    return options.m_text.empty() ? UnicodePieces(options) : CodePieces(options);
}

// Appends a code to a line's runs.
void AddToRuns(std::vector<TypeSetter::Run_t>& runs, const Code& code)
{
    if (runs.empty() || runs.back().font != code.font)
        runs.push_back(TypeSetter::Run_t{code.font, {}});
    runs.back().codes += code.bytes;
}

// The bytes go to the line's text and to its runs alike, so the runs joined together always equal
// the text.
void Append(std::ostringstream& buffer, std::vector<TypeSetter::Run_t>& runs, const Code& code)
{
    buffer << code.bytes;
    AddToRuns(runs, code);
}

void Append(std::ostringstream& buffer, std::vector<TypeSetter::Run_t>& runs, const Piece& piece)
{
    for (const Code& code : piece.codes)
        Append(buffer, runs, code);
}

void HexBytes(Std::String& out, const Std::String& codes)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += '<';
    // Read as unsigned char: a negative char would index outside kHex.
    for (unsigned char c : codes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    out += '>';
}

// Fixed notation with three decimals, in no locale.
void Number(Std::String& out, double value)
{
    // Without this, a tiny negative value such as -0.0004 would be written as "-0.000". PDF
    // numbers have no exponent form, hence the fixed format below.
    if (!std::isfinite(value) || std::fabs(value) < 0.0005)
        value = 0;
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    out.append(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

// Writes a PDF name without its leading slash, which the callers add. Bytes that would end the
// name or start an escape become # and two hex digits: "My Font" gives "My#20Font".
void NameBytes(Std::String& out, const Std::String& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : name) {
        const bool escape = c < 33 || c > 126 || c == '#' || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' ||
                            c == ']' || c == '{' || c == '}' || c == '/' || c == '%';
        if (escape) {
            out += '#';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// Every byte kept as it is: a reader takes an unescaped carriage return
// in a string for a line feed, so both line-end bytes are escaped.
void LiteralBytes(Std::String& out, const Std::String& text)
{
    out += '(';
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            out += c == '\r' ? "\\r" : "\\n";
            continue;
        }
        // Parentheses are escaped even when they balance, so no count of open ones is needed.
        if (c == '\\' || c == '(' || c == ')')
            out += '\\';
        out += c;
    }
    out += ')';
}

} // namespace

TypeSetter::TypeSetter(const TypeSetterOptions& options) : m_options(options)
{
    Init();
}

void TypeSetter::SetNewOptions(const TypeSetterOptions& options)
{
    m_options = options;
    // Init appends to m_columns, and a string already generated would be returned again, so the
    // old layout must go first. When Init refuses the new options, they stay set and there are no
    // columns.
    Deinit();
    Init();
}

void TypeSetter::Deinit()
{
    m_columns.clear();
    m_formXObjectString.clear();
    m_runs.clear();
}

// Ends the line held in buffer, x and m_runs, stores it and starts an empty one. y is the height
// taken by the lines already stored in the column: with 100 units between the margins and a
// leading of 30 it goes 0, 30, 60, 90, and the next line passed here would need 120, so it opens
// the next column. The column must not be the end iterator on entry.
void TypeSetter::MoveToNextLine(double& y, double& x, std::list<Column_t>::iterator& column, std::ostringstream& buffer,
                                bool& noColumnLeft)
{
    noColumnLeft = false;
    if (y + m_options.m_leading > m_options.m_height - (m_options.m_marginTop + m_options.m_marginBottom)) {
        ++column;
        y = 0;
        if (column == m_columns.end()) {
            // The pending line is not stored, and callers must stop here: the rest of the text is
            // dropped.
            noColumnLeft = true;
            return;
        }
    }
    column->lines.push_back(Line_t{buffer.str(), x, std::move(m_runs)});
    // A moved-from vector has no promised content, so it is emptied before the next line uses it.
    m_runs.clear();
    y += m_options.m_leading;
    buffer.str(Std::String());
    x = 0;
}

// The line being built lives in three places that change together: its bytes in buffer, its width
// in x and its runs in m_runs. ERR_WRONG_PARAM when the options fail CheckArguments, before any
// column is made.
void TypeSetter::Init()
{
    if (!m_options.CheckArguments())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<Piece> pieces = Pieces(m_options);
    const double W = m_options.GetColumnWidth();
    for (unsigned long i = 0; i < m_options.m_pageColumns; ++i) {
        Column_t column;
        column.left = m_options.m_marginLeft + static_cast<double>(i) * (W + m_options.m_columnSpacing);
        column.right = column.left + W;
        m_columns.push_back(column);
    }
    std::ostringstream buffer;
    double x = 0;

    // CheckArguments allows this with one column only. Lines end at line feeds alone, whatever
    // their width or number.
    if (!m_options.GetTextLineWrapping()) {
        Column_t& column = m_columns.front();
        for (const Piece& piece : pieces) {
            if (piece.kind == PieceKind::LineFeed) {
                column.lines.push_back(Line_t{buffer.str(), x, std::move(m_runs)});
                m_runs.clear();
                buffer.str(Std::String());
                x = 0;
                continue;
            }
            Append(buffer, m_runs, piece);
            x += piece.width;
        }
        // A line feed at the end adds no empty line here: "a" and a line feed give one line, and
        // an empty text gives none.
        if (!pieces.empty() && pieces.back().kind != PieceKind::LineFeed)
            column.lines.push_back(Line_t{buffer.str(), x, std::move(m_runs)});
        m_runs.clear();
        return;
    }

    auto column = m_columns.begin();
    double y = 0;
    bool noColumnLeft = false;
    for (const Piece& piece : pieces) {
        if (piece.kind == PieceKind::LineFeed) {
            MoveToNextLine(y, x, column, buffer, noColumnLeft);
            if (noColumnLeft)
                break;
            continue;
        }
        if (piece.kind == PieceKind::Blank) {
            // Blanks never start a line, and a blank at least as wide as the column is left out
            // altogether.
            if (x == 0 || piece.width >= W)
                continue;
            // The blank is dropped and the break takes its place. It breaks even when it would
            // just fill the column, whereas a word may fill it: with W = 100, a blank of 5 at x =
            // 95 breaks, a word of 5 there stays.
            if (x + piece.width >= W) {
                MoveToNextLine(y, x, column, buffer, noColumnLeft);
                if (noColumnLeft)
                    break;
                continue;
            }
            Append(buffer, m_runs, piece);
            x += piece.width;
            continue;
        }
        // A word as wide as the column or wider is split between codes, starting on the current
        // line: with W = 100, x = 50 and codes of 30, the first ends at 80 and the second, which
        // would end at 110, goes to the next line.
        if (piece.width >= W) {
            for (const Code& code : piece.codes) {
                if (x + code.width > W) {
                    MoveToNextLine(y, x, column, buffer, noColumnLeft);
                    if (noColumnLeft)
                        break;
                }
                Append(buffer, m_runs, code);
                x += code.width;
            }
            // The break above leaves only the loop over the codes; this one ends the layout.
            if (noColumnLeft)
                break;
            continue;
        }
        if (x + piece.width > W) {
            MoveToNextLine(y, x, column, buffer, noColumnLeft);
            if (noColumnLeft)
                break;
        }
        Append(buffer, m_runs, piece);
        x += piece.width;
    }
    if (!noColumnLeft && column != m_columns.end())
        column->lines.push_back(Line_t{buffer.str(), x, std::move(m_runs)});
    m_runs.clear();
}

// The baseline of a column's first line, measured upwards from the bottom edge. With height 200,
// margins of 10, font size 12, leading 14 and 3 lines: top gives 200 - 22 = 178, center 90 + 10 +
// 21 - 12 = 109, bottom 42 + 10 - 12 = 40. Later lines lie one leading lower each.
double TypeSetter::FirstBaseline(std::size_t lines) const
{
    const TypeSetterOptions& o = m_options;
    const double n = static_cast<double>(lines);
    switch (o.GetTextVerticalAlignment()) {
    case TypeSetterOptions::VertTop:
        return o.m_height - (o.m_marginTop + o.m_fontSize);
    case TypeSetterOptions::VertCenter:
        return (o.m_height - (o.m_marginTop + o.m_marginBottom)) * 0.5 + o.m_marginBottom + n * o.m_leading * 0.5 -
               o.m_fontSize;
    case TypeSetterOptions::VertBottom:
        return n * o.m_leading + o.m_marginBottom - o.m_fontSize;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
}

std::vector<RectangleDoubles> TypeSetter::GetLineBoxes() const
{
    if (m_options.GetTextVerticalAlignment() == TypeSetterOptions::kUnset)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::size_t count = 0;
    for (const Column_t& column : m_columns)
        count += column.lines.size();
    std::vector<RectangleDoubles> boxes;
    boxes.reserve(count);
    for (const Column_t& column : m_columns) {
        const double y0 = FirstBaseline(column.lines.size());
        for (std::size_t k = 0; k < column.lines.size(); ++k) {
            const double y = y0 - static_cast<double>(k) * m_options.m_leading;
            // A box spans the whole column whatever the alignment or the line's width, and reaches
            // from the baseline up by the font size.
            boxes.push_back(RectangleDoubles{column.left, y, column.right, y + m_options.m_fontSize});
        }
    }
    return boxes;
}

Std::String TypeSetter::Generate_FormXObjectString()
{
    // A generated string starts with BT, so an empty one means it has not been made since the last
    // Deinit.
    if (!m_formXObjectString.empty())
        return m_formXObjectString;
    if (m_options.GetTextVerticalAlignment() == TypeSetterOptions::kUnset ||
        m_options.GetTextHorizontalAlignment() == TypeSetterOptions::kUnset)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const TypeSetterOptions& o = m_options;
    const double W = o.GetColumnWidth();
    Std::String out = "BT \n/";
    NameBytes(out, o.m_fontName);
    out += ' ';
    Number(out, o.m_fontSize);
    out += " Tf \n";
    for (int i = 0; i < 3; ++i) {
        Number(out, o.m_textColor[i]);
        out += i < 2 ? " " : " rg \n";
    }
    Number(out, o.m_leading);
    out += " TL \n";
    // The font last selected by Tf. It carries over from line to line because Tf stays in force: a
    // line in font 0 after one that ended in font 1 must select font 0 again.
    int current = 0;
    for (const Column_t& column : m_columns) {
        const double y0 = FirstBaseline(column.lines.size());
        for (std::size_t k = 0; k < column.lines.size(); ++k) {
            const Line_t& line = column.lines[k];
            double x = column.left;
            // In a column of 240, a line of 100 moves right by 70 when centered and by 140 at the
            // right. An unwrapped line wider than the column gets a negative shift and sticks out
            // on the left.
            if (o.GetTextHorizontalAlignment() == TypeSetterOptions::HorzCenter)
                x += (W - line.width) * 0.5;
            else if (o.GetTextHorizontalAlignment() == TypeSetterOptions::HorzRight)
                x += W - line.width;
            // Tm sets an absolute position, so a line does not depend on where the one before it
            // ended; the runs within a line follow each other without a new Tm.
            out += "1 0 0 1 ";
            Number(out, x);
            out += ' ';
            Number(out, y0 - static_cast<double>(k) * o.m_leading);
            out += " Tm \n";
            // A line of the font alone (an empty one too) is its one string.
            if (line.runs.empty() || (line.runs.size() == 1 && line.runs[0].font == current)) {
                LiteralBytes(out, line.text);
                out += " Tj \n";
                continue;
            }
            for (const Run_t& run : line.runs) {
                if (run.font != current) {
                    current = run.font;
                    out += '/';
                    NameBytes(out, current == 0 ? o.m_fontName : o.m_fallbackFonts[current - 1].name);
                    out += ' ';
                    Number(out, o.m_fontSize);
                    out += " Tf \n";
                }
                if (current == 0)
                    LiteralBytes(out, run.codes);
                else
                    HexBytes(out, run.codes);
                out += " Tj \n";
            }
        }
    }
    out += "ET \n";
    m_formXObjectString = out;
    return out;
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
