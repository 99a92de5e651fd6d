// The cell values of the spreadsheet conversions: number formats chosen from
// a cell's text, typed grid cells, CSV fields, preview cells and XML
// Spreadsheet 2003 cells.

#include "converter/output/PDF2Spreadsheet.h"

#include "converter/Document.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/MiniExcel.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cwctype>
#include <iomanip>

namespace Corvanta {
namespace VUD {

namespace {

// Turns the text of a cell into what each output needs: a number format, a typed and styled grid
// cell, a CSV field, a preview cell or an XML cell. In grid output the text first gets its format
// from GetTokenFontPaddedText_Excel_Auto21, and MiniExcelCellNew then decides between number, date
// and text, with "@" forcing text. The CSV, preview and XML writers share m_lastRow and m_lastCol
// as the position of the last cell written, so cells must come row by row, columns ascending, and
// one run cannot mix these writers without resetting both.
constexpr char16_t kSoftHyphen = 0x00AD;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0;
}

bool IsLetter(char16_t c)
{
    return c < 0x80 ? std::isalpha(static_cast<unsigned char>(c)) != 0 : CIsAlpha(c) != 0;
}

// ASCII digits only; digits of other scripts are neither counted nor grouped by the code below.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The number text of a cell for reading as a double: currency signs, blanks,
// ")" and "," dropped, "(" read as a minus; with `decimalCommas` the commas
// become points instead.
std::wstring PlainNumber(const std::u16string& text, bool decimalCommas)
{
    // "$(1,200)" gives "-1200", since the opening parenthesis becomes the minus and the closing
    // one is dropped. With decimalCommas "12,5" gives "12.5". Points pass through unchanged in
    // both modes.
    std::wstring out;
    for (char16_t c : text) {
        if (IsCurrencySymbol(c) || IsBlank(c) || c == u')')
            continue;
        if (c == u',') {
            if (decimalCommas)
                out += L'.';
            continue;
        }
        out += c == u'(' ? L'-' : static_cast<wchar_t>(c);
    }
    return out;
}

// Whether the text, blanks aside, is enclosed in parentheses: "(1,200)".
// The text without the blanks around it.
std::u16string Trimmed(const std::u16string& text)
{
    // A text of blanks only gives an empty string: the first loop runs up to `last` and the second
    // then has nothing to do.
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Looks only at the outermost non-blank characters. The blanks listed here are those of IsBlank;
// keep the two in step.
bool InParentheses(const std::u16string& text)
{
    const std::size_t first = text.find_first_not_of(u" \t\u00A0");
    const std::size_t last = text.find_last_not_of(u" \t\u00A0");
    return first != std::u16string::npos && last > first && text[first] == u'(' && text[last] == u')';
}

// `n` must not be negative: the cast would turn it into a huge length.
std::string Repeat(char c, int n)
{
    return std::string(static_cast<std::size_t>(n), c);
}

} // namespace

bool PairedParentheses(const std::u16string& text)
{
    // A text without parentheses passes as well, with both counts 0.
    return std::count(text.begin(), text.end(), u'(') == std::count(text.begin(), text.end(), u')');
}

// Visits each run of blanks that has a digit on both sides; runs at the ends or beside other
// characters are passed over. "12 345.5" passes, with two digits before the blank and three after
// it. "1 0.25 0" fails at its first blank, because only one digit follows before the point.
bool BlanksAreGroupSeparators(const std::u16string& text)
{
    const std::size_t n = text.size();
    auto digitsFrom = [&](std::size_t i) {
        std::size_t d = 0;
        while (i + d < n && IsDigit(text[i + d]))
            ++d;
        return d;
    };
    for (std::size_t b = 1; b < n; ++b) {
        if (!IsBlank(text[b]) || !IsDigit(text[b - 1]))
            continue;
        std::size_t e = b;
        while (e < n && IsBlank(text[e]))
            ++e;
        if (e == n || !IsDigit(text[e]))
            continue;
        // Blanks between two digits: the group after them has three digits,
        // the group before one to three, and three when blanks part it from
        // digits before it in turn. Digits after a point or comma are
        // decimals, which no blank groups.
        if (digitsFrom(e) != 3)
            return false;
        // `s` walks back to the first digit of the group before the blanks, so `before` is its
        // length: "1234 567" gives 4 and fails.
        std::size_t s = b - 1;
        while (s > 0 && IsDigit(text[s - 1]))
            --s;
        const std::size_t before = b - s;
        if (before > 3)
            return false;
        // For "1.234 567" the character before the group "234" is a point, so these are decimals
        // and the text is not one grouped number.
        if (s > 0) {
            const char16_t c = text[s - 1];
            if (c == u'.' || c == u',')
                return false;
            if (IsBlank(c)) {
                std::size_t t = s - 1;
                while (t > 0 && IsBlank(text[t - 1]))
                    --t;
                if (t > 0 && IsDigit(text[t - 1]) && before != 3)
                    return false;
            }
        }
        // text[e] is a digit, so the loop's own increment past it skips no blank.
        b = e;
    }
    return true;
}

bool IsNumberCellText(const std::u16string& text, bool decimalComma)
{
    return IsAnyKindOfNumber(text, false, 0, decimalComma) && PairedParentheses(text) &&
           BlanksAreGroupSeparators(text);
}

// "12.5" with "0.0%" counts two characters before the point and one decimal for the format, so
// 0.125 is written with three significant digits. `out` must not be the same string as `in`,
// because it is cleared before `in` is read.
void AdjustToPercentFormat(std::u16string& out, const std::u16string& in, const std::string& format)
{
    out.clear();
    std::wstring copy;
    int integerDigits = 0;
    bool point = false;
    for (char16_t c : in) {
        if (IsBlank(c) || c == u')' || c == u',')
            continue;
        // A minus or "%" standing before any point also raises integerDigits. That only allows
        // more precision, as the stream's default notation writes no trailing zeros.
        const wchar_t w = (c == u'(' || c == kSoftHyphen) ? L'-' : static_cast<wchar_t>(c);
        if (w == L'.')
            point = true;
        else if (!point)
            ++integerDigits;
        copy += w;
    }
    std::wistringstream reader(copy);
    // The classic locale makes the point the decimal sign whatever locale the program runs in; the
    // writer below needs it for the same reason.
    reader.imbue(std::locale::classic());
    double value = 0;
    // Reading stops at the first character that cannot continue the number, such as a "%" at the
    // end. A text with no readable number at its start becomes 0.
    if (!(reader >> value))
        value = 0;
    value /= 100.0;
    static const char* const kFormats[] = {"0%", "0.0%", "0.00%", "0.000%", "0.0000%", "0.00000%", "0.000000%"};
    // Stays at 7 for a format that is not in the list, giving the most digits.
    int extra = 7;
    for (int i = 0; i < 7; ++i)
        if (format == kFormats[i])
            extra = i;
    std::wostringstream writer;
    writer.imbue(std::locale::classic());
    writer << std::setprecision(std::max(integerDigits, 1) + extra) << value;
    const std::wstring written = writer.str();
    out.assign(written.begin(), written.end());
}

// Besides choosing the format, this edits `text` when isNumber is set: soft hyphens become minus
// signs, and blanks and the currency signs with codes 1 to 4 are removed. An empty text returns at
// once and leaves `*format` as it was.
void PDF2Spreadsheet::GetTokenFontPaddedText_Excel_Auto21(std::u16string& text, const std::string& columnType,
                                                          bool isNumber, std::string* format, int dateValue) const
{
    if (text.empty())
        return;
    std::string chosen;
    // A column type other than "D" or empty makes the cell text, even when its content is a
    // number; the text is then left unedited.
    if (!columnType.empty() && columnType != "D") {
        chosen = "@";
    } else if (!isNumber) {
        // Dates become dates in XLSX only; every other sheet keeps them as
        // text.
        chosen = "@";
        if (m_conversion == CT_MSExcel2007 && dateValue >= 1)
            chosen = m_doc->DateMode == 3 ? "dd/mm/yyyy" : "mm/dd/yyyy";
    } else {
        int digits = 0, decimals = 0, currency = 0;
        bool comma = false, point = false, percent = false;
        // `i` moves on only when the character stays. After an erase the next character has moved
        // to `i` and must be looked at there.
        for (std::size_t i = 0; i < text.size();) {
            char16_t& c = text[i];
            if (c == kSoftHyphen)
                c = u'-';
            if (IsDigit(c)) {
                ++digits;
                if (point)
                    ++decimals;
            } else if (c == u',') {
                comma = true;
            } else if (c == u'.') {
                point = true;
            } else if (c == u'%') {
                percent = true;
            }
            const int code = IsCurrencySymbolN(c);
            if (code != 0) {
                currency = code;
                // Codes 1 to 4 index the format tables below, and the format shows the sign again.
                // A sign with a higher code has no format here, so it stays in the text and the
                // cell becomes "@".
                if (code <= 4) {
                    text.erase(i, 1);
                    continue;
                }
            } else if (IsBlank(c)) {
                text.erase(i, 1);
                continue;
            }
            ++i;
        }
        if (percent || currency) {
            // "12.5%" gives "0.0%", and "12%" gives "0%". When the text has a currency sign too,
            // the block below overwrites this choice.
            if (percent)
                chosen = (!point || decimals == 0) ? "0%" : "0." + Repeat('0', std::min(decimals, 7)) + "%";
            if (currency) {
                static const char* const kWhole[] = {"$#,##0", "\xA3#,##0", "\xA5#,##0", "E#,##0"};
                // Euro amounts with cents keep their currency too: their
                // sign has left the text, so "@" would turn them into
                // plain text.
                static const char* const kCents[] = {"$#,##0.00", "\xA3#,##0.00", "\xA5#,##0.00", "E#,##0.00"};
                if (!point)
                    chosen = currency <= 4 ? kWhole[currency - 1] : "@";
                else
                    chosen = currency <= 4 ? kCents[currency - 1] : "@";
            }
        } else {
            // "007" has a leading zero and no point, so it is kept as text and does not lose its
            // zeros. A lone "0" has only one digit and stays a number, and "0.5" takes the decimal
            // branch with "0.0".
            const bool leadingZero = text[0] == u'0' && digits > 1;
            if ((leadingZero && point) || (!leadingZero && point)) {
                // A point without decimals ("3.") stays on the sheet.
                if (decimals <= 3)
                    chosen = std::string(comma ? "#,##0." : "0.") + Repeat('0', decimals);
            } else if (leadingZero) {
                chosen = "@";
            } else {
                chosen = comma ? "#,##0" : "0";
            }
        }
    }
    // An amount in parentheses is stored as a negative number; its format
    // shows it again as the page does, in parentheses.
    if (isNumber && !chosen.empty() && chosen != "@" && InParentheses(text))
        chosen += ";(" + chosen + ")";
    if (format)
        *format = chosen;
}

// Tries number first, then date, then text; `numberCell` records that one of the first two has
// filled the cell. Column 0 is treated like column 1.
void PDF2Spreadsheet::MiniExcelCellNew(CMiniExcel& grid, unsigned row, unsigned column, std::u16string& text,
                                       const std::string& format, int halfPoints, int style, const Token* token,
                                       const std::u16string* shown)
{
    const Options& options = m_doc->ConvOptions;
    const unsigned col = column > 0 ? column - 1 : 0;
    ExcelCell& cell = grid.GetCellOrGrow(row, col);

    halfPoints = std::max(halfPoints, 16);
    // Ten units per half point, that is twentieths of a point, with larger sizes reduced: 20 gives
    // 200, 24 gives 235 and 30 gives 270. Sizes below 16 half points were raised to 16 above.
    int height = halfPoints < 25 ? (halfPoints > 22 ? 10 * halfPoints - 5 : 10 * halfPoints) : 9 * halfPoints;
    if (m_conversion == CT_OOoCalc)
        height = token ? static_cast<int>(token->dFontSize * 20 * 0.833329975605011) : 266;
    // The package formats take the face and colour of the token's font;
    // the Excel 2.1 sheet uses the two standard faces in black.
    const bool package = m_conversion == CT_OOoCalc || m_conversion == CT_MSExcel2007;
    std::string face;
    Color color = 0xFF000000;
    if (package && token) {
        // Only face and colour are taken from the token's font; the style the caller passed stays
        // in force.
        int unused = 0;
        TokenFont(*token, face, unused, color);
    }

    bool numberCell = false;
    if (format != "@" && IsNumberCellText(text, m_europNumbers)) {
        double value = 0;
        // Commas are dropped here as group separators, and "(1,200)" is stored as -1200, which the
        // two-part format shows in parentheses again. If the conversion fails, the cell falls
        // through to the date and text cases.
        if (Str2Double(PlainNumber(text, false), true, value)) {
            cell.text = Trimmed(shown ? *shown : text);
            cell.SetValue(value);
            if (!format.empty())
                grid.SetCellFormat(row, col, format);
            grid.SetCellFont(row, col, face.empty() ? "Arial" : face, height, style, color);
            numberCell = true;
        }
    }
    // Reached only when the text did not become a number. The serial date is stored as the value,
    // and the format makes it appear as a date; without a format it would show as a bare number,
    // hence the test for an empty one.
    if (!numberCell && m_conversion == CT_MSExcel2007 && token && token->iDateKind >= 1 && format != "@" &&
        !format.empty()) {
        cell.SetValue(static_cast<double>(token->iDateKind));
        grid.SetCellFormat(row, col, format);
        grid.SetCellFont(row, col, face.empty() ? "Arial" : face, height, style, color);
        numberCell = true;
    }
    if (!numberCell) {
        // The token layer gives right-to-left text in reading order already
        // (converter/Layout/RightToLeftText.h): reversing it here again would
        // turn it back into drawing order.
        cell.SetValue(text);
        grid.SetCellFont(row, col, face.empty() ? "Times New Roman" : face, height, style, color);
    }
    // Set last and for every kind of cell, since number, date and text cells can all be rotated.
    if (token && options.GetRotTokensToExcel() && token->iRotation >= 1 && token->iRotation <= 359)
        grid.SetCellOrientation(row, col, token->iRotation);
}

void PDF2Spreadsheet::TokenFont(const Token& token, std::string& face, int& style, Color& color) const
{
    // The defaults are set before the early returns, so a token without a font or tracker gives an
    // empty face, plain style and opaque black. The caller replaces the empty face with a standard
    // one.
    face.clear();
    style = 0;
    color = 0xFF000000;
    if (token.vFontIds.empty())
        return;
    const FontTracker::Ptr tracker = m_doc->OutputFonts.GetTrackerFromID(token.vFontIds.front());
    if (!tracker)
        return;
    WStrToU8(tracker->faceName, face);
    color = tracker->color;
    const std::size_t bold = tracker->faceName.find(L"Bold");
    const std::size_t italic = tracker->faceName.find(L"Italic");
    // The word counts only after the start of the face name, and case matters. Style codes are 0
    // plain, 1 bold, 2 italic and 3 both; italic is reported for ODS only, so "Arial,BoldItalic"
    // gives 3 there and 1 elsewhere.
    const bool isBold = bold != std::wstring::npos && bold != 0;
    if (isBold)
        style = 1;
    if (m_conversion == CT_OOoCalc && italic != std::wstring::npos && italic != 0)
        style = isBold ? 3 : 2;
}

// Sets a value only, with no format or font. It reads the European number option from the
// document, where MiniExcelCellNew uses m_europNumbers.
void PDF2Spreadsheet::MiniExcelCell(CMiniExcel& grid, unsigned row, unsigned column, const std::u16string& text)
{
    const unsigned col = column > 0 ? column - 1 : 0;
    ExcelCell& cell = grid.GetCellOrGrow(row, col);
    if (!IsNumberCellText(text, m_doc->ConvOptions.GetEuropNumbers())) {
        cell.SetValue(text);
        return;
    }
    double value = 0;
    // The position of the last comma decides how commas are read: "12,5" is stored as 12.5, while
    // "1,200" has three digits after its comma and is stored as 1200.
    if (Str2Double(PlainNumber(text, IsNumberWith_Decimal_Commas(text)), true, value))
        cell.SetValue(value);
    else
        cell.SetValue(text);
}

bool PDF2Spreadsheet::IsNumberWith_Decimal_Commas(const std::u16string& text)
{
    if (text.empty())
        return false;
    int digits = 0, commas = 0, lastDigit = -1, lastComma = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsLetter(c) || c == u'.')
            return false;
        if (IsDigit(c)) {
            ++digits;
            lastDigit = static_cast<int>(i);
        } else if (c == u',') {
            ++commas;
            lastComma = static_cast<int>(i);
        }
    }
    // An odd number of commas is needed, and exactly three places after the last one mean a
    // thousands group. "12,5" is true; "1,200" and "1,234,567" are false.
    return digits > 0 && commas % 2 == 1 && lastDigit - lastComma != 3;
}

int PDF2Spreadsheet::IsNumberWithPoints_And_Decimal_Comma(const std::u16string& text)
{
    if (text.empty())
        return 0;
    // Positions of the last digit, comma and point, -1 while none was seen.
    int L = -1, C = -1, P = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const int at = static_cast<int>(i);
        if (IsLetter(c))
            return 0;
        if (IsDigit(c)) {
            L = at;
        } else if (c == u',') {
            if (C > 0)
                return 0;
            C = at;
        } else if (c == u'.') {
            P = at;
        }
    }
    if (L < 0)
        return 0;
    // Without a comma, a point must have three places after it: "1.234" gives 2, "12.5" gives 0.
    // With both signs, the comma must come four places after the last point, as in "1.234,5",
    // which gives 2. "12,5" and "123" have no point and give 1.
    const bool first = C >= 0 || P < 1 || L - P == 3;
    const bool second = C - P == 4 || C < 1 || P < 1;
    if (!(first && second))
        return 0;
    return P > 0 ? 2 : 1;
}

void PDF2Spreadsheet::CSVCell(int row, int column, const std::u16string& text, bool quote)
{
    const bool toFile = m_csvFile.is_open();
    std::ostream& out = toFile ? static_cast<std::ostream&>(m_csvFile) : m_csvText;
    // A field holding a quote or a line break is quoted too, so that readers
    // get it back as it was.
    bool quoted = quote;
    if (!quoted && !text.empty() && !IsAnyKindOfNumber(text, m_doc->ConvOptions.GetTrailMinusesExcel(), 0, false)) {
        quoted = text.find_first_of(u",\"\n\r") != std::u16string::npos;
    }
    std::u16string field;
    if (quoted)
        field += u'"';
    for (char16_t c : text) {
        // An unquoted comma would start a new field, so a number loses its group separators:
        // "1,234" is written as 1234. Other texts with commas were set to be quoted above.
        if (c == u',' && !quoted)
            continue;
        // Inside a quoted field a quote is written twice, the usual CSV escape.
        if (c == u'"')
            field += u'"';
        field += c;
    }
    if (quoted)
        field += u'"';

    int lastCol = m_lastCol;
    // Rows end with a line feed, and a skipped sheet row stays an empty
    // line, so that the rows match the sheet's; the first row starts the
    // text.
    if (row != m_lastRow) {
        // Going from row 2 to row 5 writes three line feeds: one ends row 2 and two leave rows 3
        // and 4 empty. An m_lastRow of 0 stands for no row written yet.
        if (m_lastRow != 0)
            out << std::string(row > m_lastRow ? static_cast<std::size_t>(row - m_lastRow) : 1u, '\n');
        lastCol = 1;
    }
    // Commas separate fields, so a new row starting in column 3 gets two, and going from column 3
    // to 5 in one row also gets two.
    for (int i = lastCol; i < column; ++i)
        out << ',';
    std::string utf8;
    U16ToU8(WholeChars(field), utf8);
    out << utf8;
    m_lastRow = row;
    m_lastCol = column;
    if (toFile && !m_csvFile)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
}

void PDF2Spreadsheet::TableCell(Table& table, int row, int column, const std::u16string& text)
{
    // The cells below go into table.back(), which needs a row even when `row` equals m_lastRow and
    // no new one is added.
    if (table.empty()) {
        table.reserve(100);
        table.emplace_back();
    }
    // Any change of row adds exactly one row, however many sheet rows lie between; CSVCell keeps
    // those as empty lines.
    if (row != m_lastRow) {
        if (table.size() == table.capacity())
            table.reserve(table.capacity() + 100);
        table.emplace_back();
        m_lastCol = 0;
    }
    std::vector<std::wstring>& cells = table.back();
    // Whole empty cells are added here, not separators, so the count starts one past the last
    // column: a first cell in column 3 gets two empty cells before it.
    for (int i = m_lastCol + 1; i < column; ++i)
        cells.emplace_back();
    std::wstring wide;
    U16ToWStr(WholeChars(text), wide);
    cells.push_back(wide);
    m_lastRow = row;
    m_lastCol = column;
}

void PDF2Spreadsheet::Excel2003Cell(int row, int column, const std::u16string& text)
{
    // A row is closed only when the next one starts, so the closing tag of the last row is left to
    // the caller.
    if (row != m_lastRow) {
        if (m_lastRow != 0)
            m_xmlFile << "\n</Row>\n";
        m_xmlFile << "\n<Row>\n";
        m_lastCol = 0;
    }
    U8String escaped;
    AdjustUnicodeTextForXML(text, escaped);
    // ss:Index gives the column itself, so skipped columns need no empty cells. The text has to be
    // escaped first because it is written straight into the markup.
    m_xmlFile << "<Cell ss:Index=\"" << column << "\"><Data ss:Type=\"String\">" << escaped << "</Data></Cell>";
    m_lastRow = row;
    m_lastCol = column;
    if (!m_xmlFile)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
}

void PDF2Spreadsheet::Excel_Automation_NumberFormat(void* range, const std::u16string& /*text*/, int /*type*/) const
{
    // No spreadsheet program is driven: the range is always absent.
    (void)range;
}

} // namespace VUD
} // namespace Corvanta
