/*
 * Grows a grid of cells, fits it to an Excel 2.1 sheet and writes it as BIFF2 records. Cells hold
 * indexes into shared format and font tables, which the setters fill and the full writer puts out
 * in table order, so a record's position gives its index. Both save paths first fold surplus
 * columns, then spill long texts into inserted rows, and only then count rows, since spilling adds
 * some. The full writer walks the cells twice: once to write XF records and note their numbers in
 * the cells, once to write the cells themselves.
 */
#include "converter/output/MiniExcel.h"

#include "converter/Util/Geometry.h"
#include "converter/Util/Windows1252.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>
#include <unordered_map>

namespace Corvanta {
namespace VUD {

namespace {

// Record ids as BIFF_Write puts them into a record header.
enum : std::uint16_t {
    kDimNumber = 0x0003,
    kDimLabel = 0x0004,
    kRow = 0x0008,
    kBOF = 0x0009,
    kEOF = 0x000A,
    kRefMode = 0x000F,
    kFormat = 0x001E,
    kColWidth = 0x0024,
    kFont = 0x0031,
    kWindow1 = 0x003D,
    kWindow2 = 0x003E,
    kCodePage = 0x0042,
    kXF = 0x0043,
    kIXFE = 0x0044,
};

constexpr std::size_t kMaxRows = CMiniExcel::kExcel21Rows;
constexpr std::size_t kMaxColumns = CMiniExcel::kExcel21Columns;
// The bytes of a LABEL's text.
constexpr std::size_t kLabelBytes = 255;
// Fonts 0 to 3 are filled by the constructor; a cell whose fontIndex is below this counts as
// having no font of its own.
constexpr int kDefaultFonts = 4;
// In twips, like the font heights it is compared with; a row gets a ROW record only when one of
// its fonts is higher.
constexpr int kDefaultRowHeight = 220;

// Counts bytes, not characters: the lengths of labels, font names and formats are each written in
// one byte, so 255 is the most they can state.
std::string Cut255(const std::string& text)
{
    return text.size() > 255 ? text.substr(0, 255) : text;
}

// The BIFF2 form of a grid format: the leading "E" that marks a euro amount
// (in each section, after the parenthesis of a negative amount) becomes the
// euro sign (Windows-1252 byte 0x80), quoted as a literal.
std::string Biff2Format(const std::string& format)
{
    // Works section by section: "E#,##0;(E#,##0)" has both its E marks replaced by the quoted euro
    // sign, and the parentheses and semicolon stay where they were.
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = format.find(';', start);
        std::string section = format.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t at = !section.empty() && section[0] == '(' ? 1 : 0;
        // The E must be followed by # or 0, so a section that merely begins with a word keeps it,
        // and the E of "0.00E+00" is not at the start and stays as well.
        if (section.size() > at + 1 && section[at] == 'E' && (section[at + 1] == '#' || section[at + 1] == '0'))
            section.replace(at, 1, "\"\x80\"");
        // A point that ends the number ("3.") is written as a literal,
        // which every reader shows.
        const std::size_t close = !section.empty() && section.back() == ')' ? 1 : 0;
        // "0." becomes 0"." and "(0.)" becomes (0"."). The size test leaves a section that is only
        // a point alone.
        if (section.size() > close + 1 && section[section.size() - close - 1] == '.')
            section.replace(section.size() - close - 1, 1, "\".\"");
        out += section;
        // A format ending in ';' still gets one more round with an empty section, which is why the
        // tests above check for emptiness before they index.
        if (end == std::string::npos)
            return out;
        out += ';';
        start = end + 1;
    }
}

void WriteCodePage(LittleEndianWriter& writer)
{
    BIFF_Write(&writer, kCodePage, 2);
    writer.Write2(1252);
}

} // namespace

LittleEndianWriter::LittleEndianWriter(FilePtr file) : m_file(std::move(file)), m_isLE(IsLEPlatform())
{
    // Tests the member, because the parameter has already been moved from.
    if (!m_file)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

void LittleEndianWriter::Write1(std::uint8_t value)
{
    m_file->Write(&value, 1);
}

void LittleEndianWriter::Write2(std::uint16_t value)
{
    // Low byte first, by arithmetic and so independent of the platform: 0x0102 goes out as 02 01.
    Write1(static_cast<std::uint8_t>(value & 0xFF));
    Write1(static_cast<std::uint8_t>(value >> 8));
}

void LittleEndianWriter::Write4(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        Write1(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

void LittleEndianWriter::WriteReversed(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // On a little-endian platform the bytes in memory already have the file's order and go out in
    // one call; elsewhere they are written from last to first.
    if (m_isLE) {
        m_file->Write(bytes, static_cast<File::Size>(size));
        return;
    }
    for (std::size_t i = size; i > 0; --i)
        Write1(bytes[i - 1]);
}

void LittleEndianWriter::WriteFloatIEEE(float value)
{
    WriteReversed(&value, sizeof value);
}

void LittleEndianWriter::WriteDoubleIEEE(double value)
{
    WriteReversed(&value, sizeof value);
}

void LittleEndianWriter::WriteBytes(const std::string& bytes)
{
    if (!bytes.empty())
        m_file->Write(bytes.data(), static_cast<File::Size>(bytes.size()));
}

// The caller must follow this with exactly `length` bytes, since a reader finds the next record by
// that count. Change a record's fields and its length together.
void BIFF_Write(LittleEndianWriter* writer, std::uint16_t id, std::uint16_t length)
{
    writer->Write2(id);
    writer->Write2(length);
}

// Writes 7 bytes: two for the row, two for the column and three attribute bytes. The record
// lengths of NUMBER and LABEL count on this.
void excelValueAttributes::WriteAttributes(LittleEndianWriter* writer) const
{
    writer->Write2(static_cast<std::uint16_t>(m_row & 0xFFFF));
    writer->Write2(static_cast<std::uint16_t>(m_column & 0xFFFF));
    for (std::uint8_t byte : m_cellAttr)
        writer->Write1(byte);
}

void excelBOF::Write(LittleEndianWriter* writer)
{
    // The qualified name is needed: the one-argument Write declared in this class hides the static
    // three-argument one of the base.
    BIFFRecord::Write(writer, kBOF, 4);
    writer->Write2(static_cast<std::uint16_t>(version));
    writer->Write2(static_cast<std::uint16_t>(docType));
}

void excelEOF::Write(LittleEndianWriter* writer)
{
    BIFFRecord::Write(writer, kEOF, 0);
}

void excelNUMBER::Write(LittleEndianWriter* writer)
{
    // 15 is the 7 bytes of WriteAttributes plus the 8 of the double.
    BIFFRecord::Write(writer, kDimNumber, 15);
    WriteAttributes(writer);
    writer->WriteDoubleIEEE(value);
}

excelLABEL::excelLABEL(const excelValueAttributes& attributes, const std::string& t)
    : excelValueAttributes(attributes), text(Cut255(t))
{
}

void excelLABEL::Write(LittleEndianWriter* writer)
{
    // 8 is the 7 bytes of WriteAttributes plus the length byte, so "Hi" makes a record of 10. The
    // constructor's cut keeps the size within that byte.
    BIFFRecord::Write(writer, kDimLabel, static_cast<std::uint16_t>(8 + text.size()));
    WriteAttributes(writer);
    writer->Write1(static_cast<std::uint8_t>(text.size()));
    writer->WriteBytes(text);
}

// The record takes a copy of the cell's attributes, so row, column and XF number must be set
// before this call.
void ExcelCell::Write(LittleEndianWriter* writer) const
{
    if (type == Number) {
        excelNUMBER record(attributes, value);
        record.Write(writer);
    } else if (type == Text) {
        excelLABEL record(attributes, U16ToCp1252(text));
        record.Write(writer);
    }
}

CMiniExcel::CMiniExcel(bool colourFonts) : m_colourFonts(colourFonts), m_formats{"General"}
{
    // Format 0 is "General" and is indexed, so asking for it finds entry 0. The default fonts are
    // not entered in m_fontIndex, so the first font set on a cell gets entry 4 even if it equals a
    // default one.
    m_formatIndex.emplace("General", 0);
    m_fonts.resize(kDefaultFonts);
}

ExcelCell& CMiniExcel::GetCellOrGrow(unsigned row, unsigned column)
{
    // Must come before the subtraction, which is unsigned and would wrap for a row already handed
    // on.
    if (row < m_firstRow)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<long long>(row));
    // With m_firstRow 100, row 105 is held at index 5, and the grid grows to 6 rows if it was
    // shorter. Growth may move rows and cells, so a reference returned earlier must not be used
    // after another call.
    const std::size_t at = row - m_firstRow;
    if (at >= m_rows.size())
        m_rows.resize(at + 1);
    std::vector<ExcelCell>& cells = m_rows[at];
    if (column >= cells.size())
        cells.resize(static_cast<std::size_t>(column) + 1);
    return cells[column];
}

void CMiniExcel::SetCellFormat(unsigned row, unsigned column, const std::string& format)
{
    if (format.empty())
        return;
    ExcelCell& cell = GetCellOrGrow(row, column);
    const auto found = m_formatIndex.find(format);
    if (found != m_formatIndex.end()) {
        cell.formatIndex = found->second;
        return;
    }
    // When the table is full the cell keeps the index it had. With the default limits the smaller
    // is 64, so the last index is 63, the highest that six bits hold.
    if (static_cast<int>(m_formats.size()) >= std::min(m_maxEntries, m_maxFormats))
        return;
    const int index = static_cast<int>(m_formats.size());
    m_formats.push_back(format);
    m_formatIndex.emplace(format, index);
    cell.formatIndex = index;
}

void CMiniExcel::SetCellFont(unsigned row, unsigned column, const std::string& name, int height, int style, Color color)
{
    if (name.empty())
        return;
    ExcelCell& cell = GetCellOrGrow(row, column);
    // Without colour fonts every colour becomes opaque black before the look-up, so fonts that
    // differ only in colour share one entry instead of filling the table.
    const Color kept = m_colourFonts ? color : 0xFF000000;
    const auto key = std::make_tuple(name, height, style, kept);
    const auto found = m_fontIndex.find(key);
    if (found != m_fontIndex.end()) {
        cell.fontIndex = found->second;
        return;
    }
    if (static_cast<int>(m_fonts.size()) >= m_maxEntries)
        return;
    const int index = static_cast<int>(m_fonts.size());
    m_fonts.push_back(excelFONT{name, height, style, kept});
    m_fontIndex.emplace(key, index);
    cell.fontIndex = index;
}

void CMiniExcel::SetCellOrientation(unsigned row, unsigned column, int degrees)
{
    GetCellOrGrow(row, column).orientation = degrees;
}

void CMiniExcel::SetColWidth(int count, const int* widths)
{
    if (count <= 0 || !widths)
        return;
    // Only the pointer is kept, so the caller's array must live until the grid has been written.
    m_colWidthCount = count;
    m_colWidths = widths;
}

namespace {

bool HoldsContent(const std::vector<ExcelCell>& cells)
{
    // Content is judged by type alone: a text cell with an empty string counts, while a cell with
    // just a font or format does not.
    for (const ExcelCell& cell : cells)
        if (cell.type != ExcelCell::Empty)
            return true;
    return false;
}

} // namespace

std::size_t CMiniExcel::UsedRows() const
{
    // Searches from the end: with m_firstRow 100 and the last content at index 2, the result is
    // 103. If no held row has content, the answer comes from the rows already handed on.
    for (std::size_t r = m_rows.size(); r > 0; --r)
        if (HoldsContent(m_rows[r - 1]))
            return m_firstRow + r;
    return m_usedHandedOn;
}

void CMiniExcel::ReleaseRowsBelow(std::size_t row)
{
    if (!m_sink || row <= m_firstRow)
        return;
    const std::size_t count = std::min(row - m_firstRow, m_rows.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Looked at before TakeRow, because the sink may change the cells.
        if (HoldsContent(m_rows[i]))
            m_usedHandedOn = m_firstRow + i + 1;
        m_sink->TakeRow(m_firstRow + i, m_rows[i]);
    }
    m_rows.erase(m_rows.begin(), m_rows.begin() + static_cast<std::ptrdiff_t>(count));
    // Advances by the rows really handed on, not to `row`: with rows 10 to 12 held and `row` 15,
    // the next first row is 13, so rows 13 and 14 can still be made.
    m_firstRow += count;
}

bool CMiniExcel::FoldColumnsPast(std::size_t columns)
{
    bool folded = false;
    // The call stands first in the || so that every row is folded, even after one has already
    // returned true.
    for (std::vector<ExcelCell>& cells : m_rows)
        folded = FoldRowPast(cells, columns) || folded;
    return folded;
}

bool CMiniExcel::FoldRowPast(std::vector<ExcelCell>& cells, std::size_t columns)
{
    if (columns == 0 || cells.size() <= columns)
        return false;
    const std::size_t last = columns - 1;
    bool beyond = false;
    for (std::size_t c = columns; c < cells.size() && !beyond; ++c)
        beyond = cells[c].type != ExcelCell::Empty;
    // Only empty cells lie past the limit, so they are dropped and the last column keeps its type
    // and value, a number included.
    if (!beyond) {
        cells.resize(columns);
        return false;
    }
    ExcelCell joined;
    std::u16string text;
    // Starts at the last allowed column, as its content shares the joined cell. With 256 columns,
    // "a" in column 255 and 2.5 in column 257 give "a", a line break and "2.5" in column 255.
    for (std::size_t c = last; c < cells.size(); ++c) {
        const ExcelCell& cell = cells[c];
        if (cell.type == ExcelCell::Empty)
            continue;
        std::u16string shown = cell.text;
        // A number that carries its own text is shown by that; otherwise it is formatted with the
        // classic locale, so that the decimal sign is a point and no digits are grouped.
        if (cell.type == ExcelCell::Number && shown.empty()) {
            std::ostringstream number;
            number.imbue(std::locale::classic());
            number << std::setprecision(15) << cell.value;
            for (char ch : number.str())
                shown += static_cast<char16_t>(ch);
        }
        // `joined` is still empty only at the first cell with content, which gives its font and
        // format; later cells add a line break before their text.
        if (joined.type == ExcelCell::Empty) {
            joined = cell;
            joined.orientation = 0;
        } else {
            text += u'\n';
        }
        text += shown;
    }
    // Turns the joined cell into text even when the first cell copied was a number.
    joined.SetValue(text);
    cells.resize(columns);
    cells[last] = joined;
    return true;
}

namespace {

// The pieces of `text` of at most `bytes` bytes each in Windows-1252 (a
// surrogate pair is one byte there), cut after the last line break or blank
// of a piece where it has one; the break itself is dropped. Conversion ends
// at a NUL character, as the LABEL's own does.
std::vector<std::u16string> Cp1252Pieces(const std::u16string& text, std::size_t bytes)
{
    std::vector<std::u16string> pieces;
    std::size_t start = 0;
    const std::size_t end = std::min(text.find(u'\0'), text.size());
    while (start < end) {
        // `i` counts UTF-16 units and `count` the output bytes, so a surrogate pair moves them by
        // 2 and 1 and is never split between pieces.
        std::size_t i = start, count = 0, lastBreak = std::u16string::npos;
        while (i < end && count < bytes) {
            if (text[i] == u'\n' || text[i] == u' ')
                lastBreak = i;
            const bool pair =
                text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            i += pair ? 2 : 1;
            ++count;
        }
        if (i >= end) {
            pieces.push_back(text.substr(start, end - start));
            break;
        }
        // The piece is full exactly at a break, so it needs no shortening: "abc de" at 3 bytes
        // gives "abc" and "de".
        if (text[i] == u'\n' || text[i] == u' ') {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        } else if (lastBreak != std::u16string::npos && lastBreak > start) {
            // Goes back to the last break inside the piece: "ab cd" at 3 bytes gives "ab" and
            // "cd". A break at the very start is not used, as it would yield an empty piece.
            pieces.push_back(text.substr(start, lastBreak - start));
            start = lastBreak + 1;
        } else {
            pieces.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return pieces;
}

} // namespace

bool CMiniExcel::SpillLongTexts(std::size_t bytes)
{
    // With a limit of 0 Cp1252Pieces would not move forward and would loop without end.
    if (bytes == 0)
        return false;
    bool inserted = false;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        std::vector<std::pair<std::size_t, std::vector<std::u16string>>> longCells;
        std::size_t extra = 0;
        for (std::size_t c = 0; c < m_rows[r].size(); ++c) {
            const ExcelCell& cell = m_rows[r][c];
            if (cell.type != ExcelCell::Text || U16ToCp1252(cell.text).size() <= bytes)
                continue;
            std::vector<std::u16string> pieces = Cp1252Pieces(cell.text, bytes);
            // A text one byte over the limit whose last character is a blank gives a single piece,
            // as that break is dropped; it needs no extra row.
            if (pieces.size() < 2)
                continue;
            // Long cells of one row share the inserted rows, so the longest decides: pieces of 3
            // and 2 need 2 rows, not 3.
            extra = std::max(extra, pieces.size() - 1);
            longCells.emplace_back(c, std::move(pieces));
        }
        if (extra == 0)
            continue;
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(r + 1), extra, std::vector<ExcelCell>());
        for (auto& entry : longCells) {
            const std::size_t c = entry.first;
            // Read after the insertion, which may move all rows and would leave an earlier
            // reference dangling.
            const ExcelCell model = m_rows[r][c];
            for (std::size_t k = 0; k < entry.second.size(); ++k) {
                std::vector<ExcelCell>& cells = m_rows[r + k];
                if (cells.size() <= c)
                    cells.resize(c + 1);
                cells[c] = model;
                cells[c].SetValue(entry.second[k]);
            }
        }
        inserted = true;
        // Skips the inserted rows, whose pieces already fit the limit.
        r += extra;
    }
    return inserted;
}

void CMiniExcel::RefuseRowsPastExcel21() const
{
    // Counts up to the last row with content, so empty rows past the limit are not refused; the
    // writers leave them out.
    const std::size_t rows = UsedRows();
    if (rows > kExcel21Rows)
        throw Error(ERR_OUT_DOC_CANNOT_FIT_DATA, CORVANTA_HERE, static_cast<long long>(rows),
                    "An Excel 2.1 sheet holds at most 16384 rows; this one needs " + std::to_string(rows) +
                        " (a spreadsheet format of more rows takes it)");
}

void CMiniExcel::SaveToExcel21File(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Folding joins texts and can make one too long for a label, so spilling follows it; the row
    // check comes last, and all three run before the file is made.
    FoldColumnsPast(kMaxColumns);
    SpillLongTexts(kLabelBytes);
    RefuseRowsPastExcel21();
    auto file = std::make_shared<File>(path, true, false, true, true);
    LittleEndianWriter writer(file);
    WriteExcel21(writer);
    file->Close();
}

void CMiniExcel::WriteExcel21(LittleEndianWriter& writer)
{
    excelBOF().Write(&writer);
    WriteCodePage(writer);
    BIFF_Write(&writer, kRefMode, 2);
    writer.Write2(1);

    // The column number is written in one byte, so at most 256 widths go out; each record names
    // the same column as first and last.
    const int widths = std::min<int>(m_colWidthCount, static_cast<int>(kMaxColumns));
    for (int i = 0; i < widths; ++i) {
        BIFF_Write(&writer, kColWidth, 4);
        writer.Write1(static_cast<std::uint8_t>(i));
        writer.Write1(static_cast<std::uint8_t>(i));
        writer.Write2(static_cast<std::uint16_t>(m_colWidths[i] & 0xFFFF));
    }
    for (const excelFONT& font : m_fonts) {
        const std::string name = Cut255(font.name);
        // 5 is two bytes of height, two of style and the length byte, so "Arial" makes a record of
        // 10.
        BIFF_Write(&writer, kFont, static_cast<std::uint16_t>(5 + name.size()));
        writer.Write2(static_cast<std::uint16_t>(font.height));
        writer.Write2(static_cast<std::uint16_t>(font.style));
        writer.Write1(static_cast<std::uint8_t>(name.size()));
        writer.WriteBytes(name);
    }
    for (const std::string& format : m_formats) {
        // Cut after the conversion, because the quoted euro sign takes three bytes where the E
        // took one.
        const std::string text = Cut255(Biff2Format(format));
        BIFF_Write(&writer, kFormat, static_cast<std::uint16_t>(1 + text.size()));
        writer.Write1(static_cast<std::uint8_t>(text.size()));
        writer.WriteBytes(text);
    }
    // This all-zero record is XF 0, the default for cells without format or font; the numbering
    // below therefore starts at 1.
    BIFF_Write(&writer, kXF, 4);
    writer.Write4(0);

    // One XF record per (format, font) combination, in first-met order.
    const std::size_t rowCount = std::min(m_rows.size(), kMaxRows);
    std::unordered_map<int, int> xfOfKey;
    int nextXF = 1;
    for (std::size_t r = 0; r < rowCount; ++r) {
        std::vector<ExcelCell>& cells = m_rows[r];
        const std::size_t cellCount = std::min(cells.size(), kMaxColumns);
        for (std::size_t c = 0; c < cellCount; ++c) {
            ExcelCell& cell = cells[c];
            cell.xfIndex = 0;
            // A format index past BIFF2's six bits is left "General".
            const int format = cell.formatIndex < kBiff2Formats ? cell.formatIndex : 0;
            if (cell.type == ExcelCell::Empty || (format <= 0 && cell.fontIndex < kDefaultFonts))
                continue;
            // Font indexes stay below 256 with the default m_maxEntries, so each pair has its own
            // key: format 2 with font 5 gives 517.
            const int key = format * 256 + cell.fontIndex;
            const auto found = xfOfKey.find(key);
            if (found != xfOfKey.end()) {
                cell.xfIndex = found->second;
                continue;
            }
            // Goes on rather than stopping, since later cells may still use a combination already
            // in the table.
            if (nextXF > kXFCombinations)
                continue;
            BIFF_Write(&writer, kXF, 4);
            // BIFF leaves font number 4 unused, so the first added font, index 4 here, is written
            // as 5.
            writer.Write1(
                static_cast<std::uint8_t>(cell.fontIndex < kDefaultFonts ? cell.fontIndex : cell.fontIndex + 1));
            writer.Write1(0);
            writer.Write1(static_cast<std::uint8_t>(format));
            writer.Write1(0);
            xfOfKey.emplace(key, nextXF);
            cell.xfIndex = nextXF++;
        }
    }

    for (std::size_t r = 0; r < rowCount; ++r) {
        std::vector<ExcelCell>& cells = m_rows[r];
        const std::size_t cellCount = std::min(cells.size(), kMaxColumns);
        int height = kDefaultRowHeight;
        // Empty cells count too, so a font set on a cell without content can still raise the row.
        for (std::size_t c = 0; c < cellCount; ++c) {
            const int font = cells[c].fontIndex;
            if (font >= kDefaultFonts && font < static_cast<int>(m_fonts.size()))
                height = std::max(height, m_fonts[font].height);
        }
        if (height > kDefaultRowHeight) {
            BIFF_Write(&writer, kRow, 13);
            writer.Write2(static_cast<std::uint16_t>(r));
            writer.Write2(0);
            writer.Write2(static_cast<std::uint16_t>(cellCount));
            // Adds 40 twips to the tallest font, so a 480 twip font gives a row of 520; the mask
            // keeps the top bit clear.
            writer.Write2(static_cast<std::uint16_t>((height + 40) & 0x7FFF));
            writer.Write2(0);
            writer.Write1(0);
            writer.Write2(0);
        }
        for (std::size_t c = 0; c < cellCount; ++c) {
            ExcelCell& cell = cells[c];
            // Positions are set only now, as spilling may have moved the row since the cell was
            // made. The XF number is reset so that nothing remains from an earlier save.
            cell.attributes.setRow(static_cast<int>(r));
            cell.attributes.setColumn(static_cast<int>(c));
            cell.attributes.setXFNum(0);
            if (cell.type == ExcelCell::Empty)
                continue;
            if (cell.xfIndex > 0) {
                BIFF_Write(&writer, kIXFE, 2);
                writer.Write2(static_cast<std::uint16_t>(cell.xfIndex));
                // 63 tells the reader to take the XF number from the IXFE record just before the
                // cell, as the six-bit field cannot hold the larger ones.
                cell.attributes.setXFNum(63);
            }
            cell.Write(&writer);
        }
    }

    static const std::uint8_t kWindow1Bytes[10] = {0xE0, 0x01, 0x0C, 0x00, 0x40, 0x2C, 0x48, 0x1B, 0x00, 0x00};
    static const std::uint8_t kWindow2Bytes[14] = {0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00,
                                                   0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
    // The stated lengths must stay equal to the sizes of the two arrays.
    BIFF_Write(&writer, kWindow1, 10);
    for (std::uint8_t byte : kWindow1Bytes)
        writer.Write1(byte);
    BIFF_Write(&writer, kWindow2, 14);
    for (std::uint8_t byte : kWindow2Bytes)
        writer.Write1(byte);
    excelEOF().Write(&writer);
}

void CMiniExcel::Write(const FilePtr& file)
{
    FoldColumnsPast(kMaxColumns);
    SpillLongTexts(kLabelBytes);
    RefuseRowsPastExcel21();
    LittleEndianWriter writer(file);
    excelBOF().Write(&writer);
    WriteCodePage(writer);
    const std::size_t rowCount = std::min(m_rows.size(), kMaxRows);
    // Relies on Number and Text being neighbouring values of the enum: the first pass writes the
    // numbers, the second the texts, each in row order. Formats, fonts and widths are not written
    // here.
    for (int pass = ExcelCell::Number; pass <= ExcelCell::Text; ++pass) {
        for (std::size_t r = 0; r < rowCount; ++r) {
            std::vector<ExcelCell>& cells = m_rows[r];
            const std::size_t cellCount = std::min(cells.size(), kMaxColumns);
            for (std::size_t c = 0; c < cellCount; ++c) {
                ExcelCell& cell = cells[c];
                if (cell.type != pass)
                    continue;
                cell.attributes.setRow(static_cast<int>(r));
                cell.attributes.setColumn(static_cast<int>(c));
                cell.Write(&writer);
            }
        }
    }
    excelEOF().Write(&writer);
}

} // namespace VUD
} // namespace Corvanta
