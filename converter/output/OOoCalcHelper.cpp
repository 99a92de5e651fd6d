/*
 * Writes the text and numbers of a grid as an XLSX or ODS package. Rows are turned into XML as
 * they come, either handed on by the grid after StreamXLSX or StreamODS or read from it in one
 * pass at write time, and collect in spools while style, font and text counters grow beside them.
 * WriteStreamed then takes the last rows and lets WritePackage run the format's list of parts.
 * That order matters: sheet heads, style tables and shared-string counts need totals known only
 * after the last row. m_stream tells which format is under way, and a write for the other one is
 * refused.
 */
#include "converter/output/OOoCalcHelper.h"

#include "converter/Error.h"
#include "converter/Util/File.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/MiniExcel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <map>
#include <tuple>

namespace Corvanta {
namespace VUD {

namespace {

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// Ends in a slash because the kind of relationship is appended to it, as in "worksheet" or
// "styles".
const char* const kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char* const kSheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// An XML text or attribute value of a UTF-16 text.
std::string Xml(const std::u16string& text)
{
    U8String out;
    AdjustUnicodeTextForXML(text, out);
    return out;
}

// The same of an 8-bit text of the grid (a face name or a format code):
// UTF-8, or Latin-1 bytes when it is not well-formed UTF-8.
std::string Xml8(const std::string& text)
{
    std::u16string wide;
    try {
        U8ToU16(text, wide);
    } catch (const Error&) {
        // Starts over from an empty text, whatever the failed conversion left behind. Latin-1
        // bytes equal the first 256 Unicode code points, so widening is the whole conversion; the
        // loop reads unsigned char because a signed 0xA3 would widen to 0xFFA3.
        wide.clear();
        for (unsigned char c : text)
            wide += static_cast<char16_t>(c);
    }
    return Xml(wide);
}

// A number with `decimals` decimals and a point, in any locale; when that
// form would not read back as the value, the shortest form that does.
std::string Number(double value, int decimals)
{
    // The largest double has 309 digits before the point, so with a sign, a point and the 6 or 8
    // decimals the callers ask for, the fixed form fits.
    char buffer[400];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec == std::errc()) {
        // Reads the text back to see whether the decimals were enough. With 8 decimals 0.5 gives
        // "0.50000000" and is kept; one third gives "0.33333333", which is another double, so the
        // shortest exact form is used instead.
        double back = 0;
        const auto read = std::from_chars(buffer, written.ptr, back);
        if (read.ec == std::errc() && back == value)
            return std::string(buffer, written.ptr);
    }
    // The shortest form may carry an exponent: 1e-10 is "0.00000000" with 8 decimals, fails the
    // check above and comes out as "1e-10". Both callers sort out infinities and NaN before they
    // get here, since those would be written as words.
    written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// Exactly `decimals` decimals and a point, in any locale.
std::string Fixed(double value, int decimals)
{
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Falls back to "0" so that the attribute built from it still holds a number.
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("0");
}

std::string Int(long long value)
{
    return std::to_string(value);
}

// Red, green and blue of a font colour to show; false for black, no colour
// and near white (which shows as black).
bool ShownColour(Color color, int& red, int& green, int& blue)
{
    // The three parts are set even when the result is false; callers use them only on true. The
    // top byte takes no part in them.
    red = static_cast<int>((color >> 16) & 0xFF);
    green = static_cast<int>((color >> 8) & 0xFF);
    blue = static_cast<int>(color & 0xFF);
    if (color == 0xFF000000)
        return false;
    // All three parts must reach 251 to count as near white: 251, 251, 251 is dropped, while 250,
    // 255, 255 is still shown.
    if (red >= 251 && green >= 251 && blue >= 251)
        return false;
    // Black is left out whatever its top byte is, so a colour of plain 0 counts as no colour.
    return red != 0 || green != 0 || blue != 0;
}

// Two digits for a value from 0 to 255; higher bits are masked away. The XLSX styles ask for
// capitals and the ODS styles for small letters.
std::string Hex2(int value, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    return std::string{digits[(value >> 4) & 15], digits[value & 15]};
}

// Decides which cells get an element in the XLSX sheet. Text counts even when empty, because its
// shared string is numbered by position. A zero in the default format is left out like an empty
// cell, but a zero with a format index above 0 is kept. The ODS rows don't use this test and leave
// out only cells of type Empty.
bool IsWritten(const ExcelCell& cell)
{
    if (cell.type == ExcelCell::Text)
        return true;
    if (cell.type != ExcelCell::Number)
        return false;
    return cell.value != 0.0 || std::isnan(cell.value) || cell.formatIndex > 0;
}

// The XLSX code of one section of a grid format: a leading currency sign
// (after the parenthesis of a negative amount) becomes the locale-tagged
// form Excel writes.
std::string XlsxFormatSection(const std::string& section)
{
    // Peels off the parenthesis and handles the rest as a section of its own, so that a currency
    // sign behind it is found: "($0.00)" becomes "([$$-809]0.00)".
    if (!section.empty() && section[0] == '(')
        return "(" + XlsxFormatSection(section.substr(1));
    // A point that ends the number ("3.") is written as a literal, which
    // every reader shows.
    if (section.size() > 1 && section.back() == '.')
        return XlsxFormatSection(section.substr(0, section.size() - 1)) + "&quot;.&quot;";
    // The same for a point before the closing parenthesis. "(0.)" first loses its "(", then "0.)"
    // is cut to "0", and the quoted point and ")" are put back behind it. The quotes are written
    // already escaped, since the result goes into an attribute without a further pass through Xml.
    if (section.size() > 2 && section.compare(section.size() - 2, 2, ".)") == 0)
        return XlsxFormatSection(section.substr(0, section.size() - 2)) + "&quot;.&quot;)";
    if (section.empty())
        return section;
    // The sign is cut off before the conversion because the cases below write it themselves in
    // UTF-8. A lone 0xA3 byte is no well-formed UTF-8 and would send the whole section down the
    // Latin-1 path.
    const std::string rest = Xml8(section.substr(1));
    // The cast is needed where char is signed: 0xA3 would otherwise be negative and match no case.
    switch (static_cast<unsigned char>(section[0])) {
    case '$':
        return "[$$-809]" + rest;
    case 0xA3:
        return "[$\xC2\xA3-809]" + rest;
    case 0xA5:
        return "[$\xC2\xA5-809]" + rest;
    case 'E':
        return "[$\xE2\x82\xAC-2]" + rest;
    default:
        return Xml8(section);
    }
}

// The XLSX code of a grid format, section by section (positive; negative).
std::string XlsxFormatCode(const std::string& format)
{
    // Walks from semicolon to semicolon and keeps the separators. A format without one is a single
    // section, and a trailing semicolon yields an empty last section, since substr accepts a start
    // equal to the length.
    std::string code;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = format.find(';', start);
        code += XlsxFormatSection(format.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return code;
        code += ';';
        start = end + 1;
    }
}

// The currency sign of a grid format in UTF-8, empty for none: "$"
// anywhere, or a leading pound, yen or euro marker.
std::string CurrencySign(const std::string& format)
{
    // Looked for anywhere, so that a dollar sign after an opening parenthesis counts too. The
    // other signs are recognised in first position only.
    if (format.find('$') != std::string::npos)
        return "$";
    if (format.empty())
        return std::string();
    switch (static_cast<unsigned char>(format[0])) {
    case 0xA3:
        return "\xC2\xA3";
    case 0xA5:
        return "\xC2\xA5";
    case 'E':
        // The letter stands for the euro only directly before a digit placeholder, as in
        // "E#,##0.00"; a lone "E" or a word starting with it is no currency.
        return format.size() > 1 && (format[1] == '#' || format[1] == '0') ? "\xE2\x82\xAC" : std::string();
    default:
        return std::string();
    }
}

// An ODS paragraph run: line feeds start new paragraphs, runs of spaces
// keep their length.
std::string OdsParagraphs(const std::u16string& text)
{
    std::string out = "<text:p>";
    std::u16string run;
    // Escapes the collected run in one go, so that both halves of a surrogate pair reach the
    // conversion together. It must run before markup is appended to `out`, or the text would land
    // behind the markup.
    auto flush = [&]() {
        out += Xml(run);
        run.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c == u'\n' || c == u'\r') {
            flush();
            out += "</text:p><text:p>";
            // A carriage return followed by a line feed is one break, not two; either one alone is
            // a break as well.
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            continue;
        }
        // ODF readers collapse runs of spaces and drop leading ones, so these need a text:s
        // element. A single space inside the text stays a plain character.
        if (c == u' ' && (i == 0 || (i + 1 < text.size() && text[i + 1] == u' '))) {
            std::size_t end = i;
            while (end < text.size() && text[end] == u' ')
                ++end;
            std::size_t count = end - i;
            // Inside the text the first space of a run stays literal and the element stands for
            // the rest: two spaces between "a" and "b" give one literal space and a text:s without
            // a count. At the very start nothing stays literal, so three spaces become one element
            // with count 3. The count can't drop to 0 here, as a run past the start has at least
            // two spaces.
            if (i != 0) {
                run += u' ';
                --count;
            }
            flush();
            out += count == 1 ? std::string("<text:s/>")
                              : "<text:s text:c=\"" + Int(static_cast<long long>(count)) + "\"/>";
            i = end;
            continue;
        }
        run += c;
        ++i;
    }
    flush();
    return out + "</text:p>";
}

// The face table and the cell styles must both get their names through this function: an ODS cell
// style finds its font face by exactly this name.
std::string OdsFaceName(const std::string& name)
{
    return RemoveFontStyles(name, "Bold Italic");
}

} // namespace

// A part's XML written in order and handed on once at the end: the first
// megabyte in memory, all of it in a file beside the package past that
// (made exclusively, in the conversion's staging folder), which goes with
// the spool whatever happens.
class OOoCalcHelper::PartSpool {
public:
    // Serves two purposes: the amount held in memory before the file is made, and the largest
    // piece read back at a time.
    static constexpr std::size_t kInMemory = std::size_t(1) << 20;

    // Only remembers the path. No file is made until the text outgrows the memory, so small parts
    // leave the disk alone.
    explicit PartSpool(std::wstring path) : m_path(std::move(path)) {}

    // ERR_FILE_CREATE when the file cannot be made, ERR_FILE_IO when it
    // refuses the text.
    void Add(const std::string& text)
    {
        // Once the file exists it takes all later text, even short ones, because text put back
        // into memory would lose its place in the order. A total of exactly 1,048,576 bytes still
        // stays in memory; one byte more moves everything out.
        if (!m_file && m_memory.size() + text.size() <= kInMemory) {
            m_memory += text;
            return;
        }
        if (!m_file) {
            m_file = std::make_unique<File>(m_path, true, true, true, true);
            // The text held so far goes first to keep the order. Swapping with a fresh string
            // gives its buffer back, which clear() need not do.
            Put(m_memory);
            std::string().swap(m_memory);
        }
        Put(text);
    }

    // Hands everything on to `write`, in order, in pieces of at most a
    // megabyte; ERR_FILE_IO when the file cannot be read back in full.
    template <class Write> void CopyTo(Write write)
    {
        // All of it is still in memory. `write` isn't called for an empty part.
        if (!m_file) {
            if (!m_memory.empty())
                write(m_memory);
            return;
        }
        // Flushing brings buffered text into the file, and the seek goes back to its start. The C
        // library also requires one of the two between writing to a stream and reading from it.
        FILE* handle = m_file->GetHandle();
        if (std::fflush(handle) != 0 || fseeko(handle, 0, SEEK_SET) != 0)
            throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
        std::string piece(kInMemory, '\0');
        std::uint64_t copied = 0;
        // Counts against the bytes written instead of reading to the end of the file, so that a
        // file that has become shorter is an error and not a silently cut part. With 2.5 MB the
        // pieces are 1, 1 and 0.5 MB.
        while (copied < m_size) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kInMemory, m_size - copied));
            piece.resize(want);
            // A read that stops at the end of the file need not set errno, so EIO stands in when
            // it is 0.
            if (std::fread(&piece[0], 1, want, handle) != want)
                throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO);
            write(piece);
            copied += want;
        }
    }

private:
    // Counts a text only after Write has returned, so m_size holds no bytes that were refused.
    void Put(const std::string& text)
    {
        if (text.empty())
            return;
        m_file->Write(text.data(), static_cast<File::Size>(text.size()));
        m_size += text.size();
    }

    std::wstring m_path;
    std::string m_memory;
    // Never closed: removed with the spool.
    std::unique_ptr<File> m_file;
    // Bytes in the file, not in memory: it stays 0 until the text is moved out, and CopyTo reads
    // exactly this many.
    std::uint64_t m_size = 0;
};

// The grid is borrowed, not owned: the destructor doesn't release it, and it must live as long as
// the writer uses it.
OOoCalcHelper::OOoCalcHelper(CMiniExcel* grid) : m_grid(grid)
{
    if (!grid)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

OOoCalcHelper::~OOoCalcHelper()
{
    if (m_archive) {
        ArchiveFilePtr archive = m_archive;
        m_archive = nullptr;
        // A destructor must not let an exception out, or the program would be terminated.
        try {
            ArchiveClose(archive);
        } catch (...) {
            // Only a package that was not finished is still open here: its
            // failure is the one reported.
        }
    }
}

// ---- archive forwards -------------------------------------------------------

void OOoCalcHelper::OpenArchive(const std::wstring& path)
{
    m_archive = ArchiveOpen(path);
}

// Forgets the handle before closing. If ArchiveClose throws, the handler in WritePackage and the
// destructor then find no archive and don't close the same one twice.
void OOoCalcHelper::CloseArchive()
{
    ArchiveFilePtr archive = m_archive;
    m_archive = nullptr;
    ArchiveClose(archive);
}

void OOoCalcHelper::OpenCurrentFile(const std::wstring& name, bool compress)
{
    ArchiveCurrentFileOpen(m_archive, name, compress);
}

void OOoCalcHelper::Write(const std::string& text)
{
    ArchiveWrite(m_archive, text);
}

void OOoCalcHelper::WriteN(const unsigned char* bytes, std::uint32_t count)
{
    ArchiveWriteN(m_archive, bytes, count);
}

void OOoCalcHelper::CloseCurrentFile()
{
    ArchiveCurrentFileClose(m_archive);
}

// Writes a complete entry. Entries follow one another, each closed before the next is opened,
// since the write calls name only the archive and not the entry.
void OOoCalcHelper::AddFile(const std::wstring& name, const unsigned char* bytes, std::uint32_t count)
{
    OpenCurrentFile(name);
    WriteN(bytes, count);
    CloseCurrentFile();
}

// Runs `parts` between opening and closing the package. A failure at any step closes the archive
// if it is still open, removes the file and passes the first error on.
void OOoCalcHelper::WritePackage(const std::wstring& path, void (OOoCalcHelper::*parts)())
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Declared before the archive opens: it removes the partial package
    // after the handler below has closed it.
    FileAutoRemove remover;
    try {
        OpenArchive(path);
        // Attached only once the archive is open, so that a path that could not be opened is not
        // removed.
        remover.Attach(path);
        (this->*parts)();
        CloseArchive();
    } catch (...) {
        // Null when opening failed or when CloseArchive itself threw; in both cases there is
        // nothing left to close.
        if (m_archive) {
            ArchiveFilePtr archive = m_archive;
            m_archive = nullptr;
            try {
                ArchiveClose(archive);
            } catch (...) {
                // The package's own failure is rethrown below; the guard
                // removes its file.
            }
        }
        throw;
    }
    // Reached only after a successful close; from here on the package stays.
    remover.Detach();
}

// ---- names ------------------------------------------------------------------

std::string OOoCalcHelper::CellReference(unsigned column, unsigned row)
{
    // Counts in letters without a zero digit, which is why 1 is taken off after each division.
    // Column 25 is Z; 26 gives A, then 26 / 26 - 1 = 0 gives another A, so AA; 702 gives AAA.
    // Column and row come in counted from 0.
    std::string letters;
    // Signed, because the loop ends when the value drops to -1; an unsigned value would wrap round
    // and go on.
    long long c = column;
    while (c >= 0) {
        letters.insert(letters.begin(), static_cast<char>('A' + c % 26));
        c = c / 26 - 1;
    }
    return letters + Int(static_cast<long long>(row) + 1);
}

// Maps degrees to the XLSX scale, where 91 to 180 mean a downward turn of 1 to 90 degrees: 359
// becomes 91, 315 becomes 135 and 270 becomes 180. Anything else, such as 200 or a negative angle,
// is written upright. The result stays within 0 to 180, which the style key in IntializeXfIndices
// relies on.
int OOoCalcHelper::TextRotation(int degrees)
{
    if (degrees >= 1 && degrees <= 180)
        return degrees;
    if (degrees >= 270 && degrees <= 359)
        return 90 + (360 - degrees);
    return 0;
}

// ---- XLSX -------------------------------------------------------------------

void OOoCalcHelper::StartStream(Stream kind, bool handedOn, const std::wstring& beside)
{
    // The spools take their file names from this path, so it is needed even when nothing is
    // written to disk in the end.
    if (beside.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // A second start would throw away rows already taken, so one stream must end before the next
    // begins.
    if (m_stream != Stream::None)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    m_stream = kind;
    m_handedOn = handedOn;
    m_rowsXml = std::make_unique<PartSpool>(beside + L".rows~");
    m_stringsXml = std::make_unique<PartSpool>(beside + L".strings~");
    // The counters and tables below describe the rows of one package only. Leftovers of an earlier
    // write would shift the style, text and font numbers in the new rows.
    m_rowsTaken = 0;
    m_textCount = 0;
    m_anyWritten = false;
    m_lastWrittenRow = m_lastWrittenColumn = 0;
    m_xfIndex.clear();
    m_xfFonts.clear();
    m_xfFormats.clear();
    m_xfOrientations.clear();
    m_fontFaces.clear();
    m_fontFaceIndex.clear();
    m_combinations.clear();
    m_combinationIndex.clear();
    m_fontAlias.clear();
    m_firstSmallFont.clear();
    // These three faces take the places 0, 1 and 2, for which ODSContentHead has fixed
    // declarations. A grid font of the same name finds its entry here and adds none; other faces
    // follow from place 3.
    if (kind == Stream::ODS) {
        for (const char* face : {"Arial", "Arial Unicode MS", "Tahoma"}) {
            m_fontFaceIndex.emplace(face, m_fontFaces.size());
            m_fontFaces.emplace_back(face);
        }
    }
    // Comes last, because TakeRow needs the stream kind and both spools as soon as the grid hands
    // on a row.
    if (handedOn)
        m_grid->StreamRowsTo(this);
}

// Called before the grid is filled for rows to be handed on as they are done; WriteToExcel2007
// finishes the job. The path given here only names the spool files, while the package goes where
// the later call says.
void OOoCalcHelper::StreamXLSX(const std::wstring& path)
{
    StartStream(Stream::XLSX, true, path);
}

void OOoCalcHelper::StreamODS(const std::wstring& path)
{
    StartStream(Stream::ODS, true, path);
}

void OOoCalcHelper::TakeRow(std::size_t row, std::vector<ExcelCell>& cells)
{
    // Rows too wide for the format are folded in place before they are turned into XML. One folded
    // row switches on wrapping for the whole workbook: the XLSX styles are written after the last
    // row, so even a late fold reaches them all.
    if (m_stream == Stream::XLSX) {
        if (CMiniExcel::FoldRowPast(cells, kXlsxColumns))
            m_wrapText = true;
        TakeXLSXRow(row, cells);
    } else if (m_stream == Stream::ODS) {
        if (CMiniExcel::FoldRowPast(cells, kOdsColumns))
            m_wrapText = true;
        TakeODSRow(cells);
    }
    // WriteODSParts uses this count to tell a table without rows from one that has some.
    ++m_rowsTaken;
}

void OOoCalcHelper::FitAndTakeRows(std::size_t rows, const char* format)
{
    // Checked before the remaining rows are taken, so that a grid too long for the format fails
    // before a package is opened.
    const std::size_t used = m_grid->UsedRows();
    if (used > rows)
        throw Error(ERR_OUT_DOC_CANNOT_FIT_DATA, CORVANTA_HERE, static_cast<long long>(used),
                    std::string("An ") + format + " sheet holds at most " + std::to_string(rows) +
                        " rows; this one needs " + std::to_string(used));
    // The highest possible row number makes the grid hand over what it still holds. The writer
    // signs off only afterwards, as those rows still have to arrive through TakeRow; clearing
    // m_handedOn then spares the guard in WriteStreamed a second sign-off.
    if (m_handedOn) {
        m_grid->ReleaseRowsBelow(static_cast<std::size_t>(-1));
        m_grid->StreamRowsTo(nullptr);
        m_handedOn = false;
    } else {
        // The whole grid, which stays as it is but for the folds and styles.
        std::vector<std::vector<ExcelCell>>& held = m_grid->Rows();
        // Rows are numbered from the start of the sheet, not from the first one held, so the
        // offset has to be added.
        for (std::size_t r = 0; r < held.size(); ++r)
            TakeRow(m_grid->FirstHeldRow() + r, held[r]);
    }
}

void OOoCalcHelper::WriteStreamed(const std::wstring& path, Stream kind, std::size_t rows, const char* format,
                                  void (OOoCalcHelper::*parts)())
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // No stream was started beforehand: the rows are taken from the grid in one pass, with the
    // spools beside the package itself.
    if (m_stream == Stream::None)
        StartStream(kind, false, path);
    // Stands before the guard below, so a call for the wrong format leaves the running stream as
    // it is and the right one can still finish it.
    if (m_stream != kind)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // However the write ends, the writer streams no more: a next write
    // starts again.
    struct Ended {
        OOoCalcHelper& writer;
        ~Ended()
        {
            // Still true only when the write failed before the last rows were handed over. Without
            // signing off, the grid would go on handing rows to a writer whose spools are gone.
            if (writer.m_handedOn)
                writer.m_grid->StreamRowsTo(nullptr);
            writer.m_handedOn = false;
            writer.m_stream = Stream::None;
            writer.m_rowsXml.reset();
            writer.m_stringsXml.reset();
        }
    } const ended{*this};
    // Rows come first: only after the last one are the styles, the text count and the sheet's
    // extent final, and the parts are built from these.
    FitAndTakeRows(rows, format);
    WritePackage(path, parts);
}

void OOoCalcHelper::WriteToExcel2007(const std::wstring& path)
{
    WriteStreamed(path, Stream::XLSX, kXlsxRows, "XLSX", &OOoCalcHelper::WriteXLSXParts);
}

void OOoCalcHelper::WriteXLSXParts()
{
    CreateDocPropsAppExcel2007();
    CreateDocPropsCoreExcel2007();
    Create_relsExcel2007();
    CreateXLWorkbookExcel2007();
    CreateXLSheet1XLSX();
    CreateXLSheet2XLSX();
    CreateXLSheet3XLSX();
    // A workbook without texts gets no shared-strings part. The content types and the workbook
    // relationships receive the same count, so that they name the part exactly when it exists.
    if (m_textCount > 0)
        CreateXLSharedStringsXLSX(m_textCount);
    CreateXLStylesXLSX();
    CreateContentTypesExcel2007(m_textCount);
    CreateXL_relsExcel2007(m_textCount);
}

// Gives written cells the number of their style. Cells with the same format, font and rotation
// share one; a new combination is appended to three parallel lists, which CreateXLStylesXLSX later
// walks in the same order.
void OOoCalcHelper::IntializeXfIndices(std::vector<ExcelCell>& cells)
{
    for (ExcelCell& cell : cells) {
        if (!IsWritten(cell))
            continue;
        const int rotation = TextRotation(cell.orientation);
        // Packs three numbers into one key: rotation in the low 16 bits, font from bit 16, format
        // from bit 40. Font and format indexes must stay below 2^24, or different combinations
        // could fall on the same key. The casts through 32 bits keep a sign from spreading over
        // the upper bits.
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.formatIndex)) << 40) |
                                  (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.fontIndex)) << 16) |
                                  static_cast<std::uint64_t>(rotation);
        const auto found = m_xfIndex.find(key);
        if (found != m_xfIndex.end()) {
            cell.xfIndex = found->second;
            continue;
        }
        // Counts from 0 in the lists; the sheet writes it plus 1, because place 0 in the style
        // part is the default style.
        const int index = static_cast<int>(m_xfFormats.size());
        m_xfFormats.push_back(cell.formatIndex);
        m_xfFonts.push_back(cell.fontIndex);
        m_xfOrientations.push_back(rotation);
        m_xfIndex.emplace(key, index);
        cell.xfIndex = index;
    }
}

void OOoCalcHelper::TakeXLSXRow(std::size_t r, std::vector<ExcelCell>& cells)
{
    IntializeXfIndices(cells);
    // Starting at cells.size() marks a row without written cells, which also covers a row with no
    // cells at all. If columns 2 and 5 are written, the row says spans 3 to 6, since XLSX counts
    // from 1.
    std::size_t first = cells.size(), last = 0;
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (IsWritten(cells[c])) {
            first = std::min(first, c);
            last = c;
        }
    const std::string rowNumber = Int(static_cast<long long>(r) + 1);
    std::string text;
    std::string strings;
    if (first == cells.size()) {
        text += "<row r=\"" + rowNumber + "\"/>\n";
    } else {
        m_anyWritten = true;
        // Kept for the dimension in the sheet's head, which is written after the rows although it
        // stands before them.
        m_lastWrittenRow = std::max(m_lastWrittenRow, r);
        m_lastWrittenColumn = std::max(m_lastWrittenColumn, last);
        text += "<row r=\"" + rowNumber + "\" spans=\"" + Int(static_cast<long long>(first) + 1) + ":" +
                Int(static_cast<long long>(last) + 1) + "\">\n";
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const ExcelCell& cell = cells[c];
        // Texts go to their own spool in the order the cells are met, with no search for equal
        // ones. The cell refers to its text by position, so the additions here and the steps of
        // m_textCount must stay in step.
        if (cell.type == ExcelCell::Text) {
            const std::string shared = Xml(cell.text);
            // Without xml:space="preserve" a reader may trim blanks at the ends of the text or
            // treat its line breaks as mere layout.
            const bool keepSpace = !shared.empty() && (shared.front() == ' ' || shared.back() == ' ' ||
                                                       shared.find_first_of("\n\t\r") != std::string::npos);
            strings += keepSpace ? "<si>\n<t xml:space=\"preserve\">" : "<si>\n<t>";
            strings += shared + "</t>\n</si>\n";
        }
        if (!IsWritten(cell)) {
            if (cell.type == ExcelCell::Text)
                ++m_textCount;
            continue;
        }
        text += "<c r=\"" + CellReference(static_cast<unsigned>(c), static_cast<unsigned>(r)) + "\" s=\"" +
                Int(cell.xfIndex + 1) + "\"";
        if (cell.type == ExcelCell::Text) {
            // Shared strings count from 0, so the number is used first and raised afterwards.
            text += " t=\"s\">\n<v>" + Int(m_textCount++) + "</v>\n</c>\n";
        } else if (!std::isfinite(cell.value)) {
            // An XLSX number can't be infinite or NaN, so such a value is written as an error
            // cell.
            text += " t=\"e\">\n<v>#NUM!</v>\n</c>\n";
        } else {
            text += ">\n<v>" + Number(cell.value, 8) + "</v>\n</c>\n";
        }
    }
    if (first != cells.size())
        text += "</row>\n";
    // Handed on once per row, so the memory needed here depends on the width of a row and not on
    // the length of the sheet.
    m_rowsXml->Add(text);
    m_stringsXml->Add(strings);
}

// The sheet count and the three names repeat those in CreateXLWorkbookExcel2007 and have to change
// along with them.
void OOoCalcHelper::CreateDocPropsAppExcel2007()
{
    OpenCurrentFile(L"docProps/app.xml");
    Write(std::string(kXmlHead) +
          "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
          "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">\n"
          "<Application>Microsoft Excel</Application>\n"
          "<DocSecurity>0</DocSecurity>\n"
          "<ScaleCrop>false</ScaleCrop>\n"
          "<HeadingPairs>\n<vt:vector size=\"2\" baseType=\"variant\">\n"
          "<vt:variant>\n<vt:lpstr>Worksheets</vt:lpstr>\n</vt:variant>\n"
          "<vt:variant>\n<vt:i4>3</vt:i4>\n</vt:variant>\n"
          "</vt:vector>\n</HeadingPairs>\n"
          "<TitlesOfParts>\n<vt:vector size=\"3\" baseType=\"lpstr\">\n"
          "<vt:lpstr>Sheet1</vt:lpstr>\n<vt:lpstr>Sheet2</vt:lpstr>\n<vt:lpstr>Sheet3</vt:lpstr>\n"
          "</vt:vector>\n</TitlesOfParts>\n"
          "<Company>Corvanta Software</Company>\n"
          "<LinksUpToDate>false</LinksUpToDate>\n"
          "<SharedDoc>false</SharedDoc>\n"
          "<HyperlinksChanged>false</HyperlinksChanged>\n"
          "<AppVersion>12.0000</AppVersion>\n"
          "</Properties>\n");
    CloseCurrentFile();
}

void OOoCalcHelper::CreateDocPropsCoreExcel2007()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills a local structure instead of the shared one of gmtime. The time is settled
    // before the entry is opened, and creation and change get the same stamp.
    if (now == static_cast<std::time_t>(-1) || !gmtime_r(&now, &utc))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The closing Z marks the
    // time as UTC.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    OpenCurrentFile(L"docProps/core.xml");
    Write(std::string(kXmlHead) +
          "<cp:coreProperties "
          "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
          "<dc:creator>KWB_Engine</dc:creator>\n"
          "<cp:lastModifiedBy>KWB_Engine</cp:lastModifiedBy>\n"
          "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
          stamp +
          "</dcterms:created>\n"
          "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" +
          stamp +
          "</dcterms:modified>\n"
          "</cp:coreProperties>\n");
    CloseCurrentFile();
}

// Lies at the root of the package and leads a reader to the workbook and the two property parts;
// the targets are relative to that root.
void OOoCalcHelper::Create_relsExcel2007()
{
    OpenCurrentFile(L"_rels/.rels");
    Write(std::string(kXmlHead) + "<Relationships xmlns=\"" + kPkgRelNs + "\">\n" +
          "<Relationship Id=\"rId3\" Type=\"" + kRelType +
          "extended-properties\" Target=\"docProps/app.xml\"/>\n"
          "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
          "Target=\"docProps/core.xml\"/>\n"
          "<Relationship Id=\"rId1\" Type=\"" +
          kRelType + "officeDocument\" Target=\"xl/workbook.xml\"/>\n</Relationships>\n");
    CloseCurrentFile();
}

// The ids rId1 to rId3 must match those written by CreateXL_relsExcel2007, through which a reader
// finds the sheet files.
void OOoCalcHelper::CreateXLWorkbookExcel2007()
{
    OpenCurrentFile(L"xl/workbook.xml");
    Write(std::string(kXmlHead) + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">\n" +
          "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4506\"/>\n"
          "<workbookPr defaultThemeVersion=\"124226\"/>\n"
          "<bookViews>\n<workbookView xWindow=\"240\" yWindow=\"45\" windowWidth=\"14865\" "
          "windowHeight=\"8580\"/>\n</bookViews>\n"
          "<sheets>\n"
          "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>\n"
          "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/>\n"
          "<sheet name=\"Sheet3\" sheetId=\"3\" r:id=\"rId3\"/>\n"
          "</sheets>\n"
          "<calcPr calcId=\"125725\"/>\n</workbook>\n");
    CloseCurrentFile();
}

void OOoCalcHelper::CreateXLSheet1XLSX()
{
    std::string text = kXmlHead;
    text += std::string("<worksheet xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">\n";
    // The dimension stays "A1" alone when nothing or only the first cell is written. With the last
    // written row at 9 and column at 2, both counted from 0, it reads "A1:C10".
    text += "<dimension ref=\"A1";
    if (m_anyWritten && (m_lastWrittenRow > 0 || m_lastWrittenColumn > 0))
        text +=
            ":" + CellReference(static_cast<unsigned>(m_lastWrittenColumn), static_cast<unsigned>(m_lastWrittenRow));
    text += "\"/>\n";
    text += "<sheetViews>\n<sheetView tabSelected=\"1\" workbookViewId=\"0\">\n"
            "<selection activeCell=\"A1\" sqref=\"A1\"/>\n</sheetView>\n</sheetViews>\n"
            "<sheetFormatPr defaultRowHeight=\"14.25\"/>\n<cols>\n";
    // Rows are folded at the same limit, so widths of columns past it would describe columns the
    // sheet doesn't have.
    const int widthCount = std::min<int>(m_grid->ColWidthCount(), static_cast<int>(kXlsxColumns));
    if (widthCount <= 0) {
        text += "<col min=\"1\" max=\"1\" width=\"36\"/>\n";
    } else {
        for (int i = 0; i < widthCount; ++i) {
            // Widths come in 256ths of a character: 2560 gives 10. The result is kept between 3,
            // so that a narrow column remains visible, and 255, the largest width XLSX allows.
            const int width = std::min(std::max(m_grid->ColWidths()[i] / 256, 3), 255);
            text += "<col min=\"" + Int(i + 1) + "\" max=\"" + Int(i + 1) + "\" width=\"" + Int(width) + "\"/>\n";
        }
    }
    text += "</cols>\n<sheetData>\n";
    OpenCurrentFile(L"xl/worksheets/sheet1.xml");
    Write(text);
    // Copies the rows piece by piece, so a long sheet is not brought back into memory as a whole.
    m_rowsXml->CopyTo([this](const std::string& piece) { Write(piece); });
    Write("</sheetData>\n<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
          "footer=\"0.3\"/>\n</worksheet>\n");
    CloseCurrentFile();
}

namespace {

// Unlike the first sheet, this one isn't marked as the selected tab, so the workbook opens on the
// sheet with the data.
std::string EmptySheet()
{
    return std::string(kXmlHead) + "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">\n" +
           "<dimension ref=\"A1\"/>\n<sheetViews>\n<sheetView workbookViewId=\"0\"/>\n</sheetViews>\n"
           "<sheetFormatPr defaultRowHeight=\"14.25\"/>\n<sheetData/>\n"
           "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>\n"
           "</worksheet>\n";
}

} // namespace

void OOoCalcHelper::CreateXLSheet2XLSX()
{
    OpenCurrentFile(L"xl/worksheets/sheet2.xml");
    Write(EmptySheet());
    CloseCurrentFile();
}

void OOoCalcHelper::CreateXLSheet3XLSX()
{
    OpenCurrentFile(L"xl/worksheets/sheet3.xml");
    Write(EmptySheet());
    CloseCurrentFile();
}

// Both counts are the same because texts are not merged: two cells with equal text have two
// entries.
void OOoCalcHelper::CreateXLSharedStringsXLSX(int textCount)
{
    OpenCurrentFile(L"xl/sharedStrings.xml");
    Write(std::string(kXmlHead) + "<sst xmlns=\"" + kMainNs + "\" count=\"" + Int(textCount) + "\" uniqueCount=\"" +
          Int(textCount) + "\">\n");
    m_stringsXml->CopyTo([this](const std::string& piece) { Write(piece); });
    Write("</sst>\n");
    CloseCurrentFile();
}

void OOoCalcHelper::CreateXLStylesXLSX()
{
    const std::vector<int>& fonts = m_xfFonts;
    const std::vector<int>& formats = m_xfFormats;
    const std::vector<int>& orientations = m_xfOrientations;
    const std::vector<std::string>& table = m_grid->Formats();
    std::string text = std::string(kXmlHead) + "<styleSheet xmlns=\"" + kMainNs + "\">\n";
    // Entry 0 of the grid's table is the default format, which XLSX has built in as id 0, so only
    // the entries after it are declared.
    const std::size_t formatCount = table.empty() ? 0 : table.size() - 1;
    text += "<numFmts count=\"" + Int(static_cast<long long>(formatCount)) + "\">\n";
    // Ids below 164 are reserved for built-in formats, so entry 1 becomes 164 and entry 3 becomes
    // 166. The cell styles further down add the same 163, and the two must agree.
    for (std::size_t k = 1; k < table.size(); ++k)
        text += "<numFmt numFmtId=\"" + Int(163 + static_cast<long long>(k)) + "\" formatCode=\"" +
                XlsxFormatCode(table[k]) + "\"/>\n";
    text += "</numFmts>\n";

    const std::vector<excelFONT>& fontTable = m_grid->Fonts();
    // Fonts are written in the order of the grid's table, so a cell style can use the grid's font
    // index unchanged as its fontId.
    text += "<fonts count=\"" + Int(static_cast<long long>(fontTable.size())) + "\">\n";
    for (const excelFONT& font : fontTable) {
        // The family, as the other writers name it; the face's style words
        // ("Times New Roman Bold") go as the font's weight and slant.
        text += "<font>\n";
        // Bit 1 of the style is bold and bit 2 italic, so 3 means both. A style word in the face
        // name counts too, as the name written below comes without it.
        if ((font.style & 1) != 0 || FontStyleExits(font.name, "Bold"))
            text += "<b/>\n";
        if ((font.style & 2) != 0 || FontStyleExits(font.name, "Italic"))
            text += "<i/>\n";
        // Heights are in twentieths of a point and become whole points, rounding up from 9
        // twentieths: 208 gives 219 / 20 = 10 and 209 gives 220 / 20 = 11.
        text += "<sz val=\"" + Int((font.height + 11) / 20) + "\"/>\n";
        int red = 0, green = 0, blue = 0;
        if (ShownColour(font.color, red, green, blue))
            text += "<color rgb=\"FF" + Hex2(red, true) + Hex2(green, true) + Hex2(blue, true) + "\"/>\n";
        text += "<name val=\"" + Xml8(OdsFaceName(font.name)) + "\"/>\n<family val=\"2\"/>\n</font>\n";
    }
    text += "</fonts>\n"
            "<fills count=\"1\">\n<fill>\n<patternFill patternType=\"none\"/>\n</fill>\n</fills>\n"
            "<borders count=\"1\">\n<border>\n<left/>\n<right/>\n<top/>\n<bottom/>\n<diagonal/>\n</border>\n"
            "</borders>\n"
            "<cellStyleXfs count=\"1\">\n<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>\n"
            "</cellStyleXfs>\n";
    // One more than the collected styles, for the default written first. That entry moves the
    // others up by one, which matches the plus 1 in TakeXLSXRow.
    text += "<cellXfs count=\"" + Int(static_cast<long long>(formats.size()) + 1) + "\">\n" +
            "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>\n";
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const int format = formats[i];
        const int rotation = orientations[i];
        // Wrapping applies to the whole workbook and rotation to a single style; with neither, the
        // entry needs no alignment child and is closed at once.
        const bool aligned = m_wrapText || rotation != 0;
        text += "<xf numFmtId=\"" + Int(format == 0 ? 0 : 163 + format) + "\" fontId=\"" + Int(fonts[i]) +
                "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"";
        if (fonts[i] != 0)
            text += " applyFont=\"1\"";
        if (aligned)
            text += " applyAlignment=\"1\"";
        if (!aligned) {
            text += "/>\n";
            continue;
        }
        text += ">\n<alignment";
        if (rotation != 0)
            text += " textRotation=\"" + Int(rotation) + "\"";
        if (m_wrapText)
            text += " wrapText=\"1\"";
        text += "/>\n</xf>\n";
    }
    text += "</cellXfs>\n"
            "<cellStyles count=\"1\">\n<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>\n</cellStyles>\n"
            "<dxfs count=\"0\"/>\n"
            "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
            "defaultPivotStyle=\"PivotStyleLight16\"/>\n</styleSheet>\n";
    OpenCurrentFile(L"xl/styles.xml");
    Write(text);
    CloseCurrentFile();
}

void OOoCalcHelper::CreateContentTypesExcel2007(int textCount)
{
    const std::string prefix = "application/vnd.openxmlformats-officedocument.";
    std::string text =
        std::string(kXmlHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"" +
        prefix + "spreadsheetml.styles+xml\"/>\n" +
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
        prefix + "spreadsheetml.sheet.main+xml\"/>\n" + "<Override PartName=\"/docProps/app.xml\" ContentType=\"" +
        prefix + "extended-properties+xml\"/>\n" + "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"" +
        kSheetType + "\"/>\n" + "<Override PartName=\"/xl/worksheets/sheet3.xml\" ContentType=\"" + kSheetType +
        "\"/>\n" + "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + kSheetType + "\"/>\n";
    // Must follow the same condition as the part itself, or the package would declare a part it
    // doesn't hold.
    if (textCount > 0)
        text += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + prefix +
                "spreadsheetml.sharedStrings+xml\"/>\n";
    text += "<Override PartName=\"/docProps/core.xml\" "
            "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>\n</Types>\n";
    OpenCurrentFile(L"[Content_Types].xml");
    Write(text);
    CloseCurrentFile();
}

// Links the workbook to its parts; targets are relative to the xl folder. Ids 1 to 3 are fixed by
// the workbook's sheet list, so styles and shared strings use 5 and 6 to stay clear of them.
void OOoCalcHelper::CreateXL_relsExcel2007(int textCount)
{
    std::string text = std::string(kXmlHead) + "<Relationships xmlns=\"" + kPkgRelNs + "\">\n";
    for (int sheet = 3; sheet >= 1; --sheet)
        text += "<Relationship Id=\"rId" + Int(sheet) + "\" Type=\"" + kRelType +
                "worksheet\" Target=\"worksheets/sheet" + Int(sheet) + ".xml\"/>\n";
    if (textCount > 0)
        text += std::string("<Relationship Id=\"rId6\" Type=\"") + kRelType +
                "sharedStrings\" Target=\"sharedStrings.xml\"/>\n";
    text += std::string("<Relationship Id=\"rId5\" Type=\"") + kRelType + "styles\" Target=\"styles.xml\"/>\n" +
            "</Relationships>\n";
    OpenCurrentFile(L"xl/_rels/workbook.xml.rels");
    Write(text);
    CloseCurrentFile();
}

// ---- ODS --------------------------------------------------------------------

int OOoCalcHelper::GetCellStyleNumberAndHandleFonts(int font, int format)
{
    const std::vector<excelFONT>& fonts = m_grid->Fonts();
    // Checked before either table is read, as the index comes from the cell.
    if (font < 0 || font >= static_cast<int>(fonts.size()))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, font);
    // Small fonts that are written alike are replaced by the first of them, so their cells share
    // one style. TakeODSRow brings the alias table up to date beforehand; a font beyond it stands
    // for itself.
    const int alias = font < static_cast<int>(m_fontAlias.size()) ? m_fontAlias[static_cast<std::size_t>(font)] : font;
    // Font in the upper 32 bits and format in the lower 32, so two different pairs can't give the
    // same key.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(alias)) << 32) | static_cast<std::uint32_t>(format);
    const auto found = m_combinationIndex.find(key);
    if (found != m_combinationIndex.end())
        return found->second;
    const std::string face = OdsFaceName(fonts[static_cast<std::size_t>(alias)].name);
    // The face is added to the list only when the map didn't know it yet, so the place stored in
    // the map is its place in the list.
    if (m_fontFaceIndex.emplace(face, m_fontFaces.size()).second)
        m_fontFaces.push_back(face);
    auto combination = std::make_unique<FontFormatCombination>();
    combination->fontIndex = alias;
    combination->formatIndex = format;
    // The place in the list is the style's number: rows write it as "ce0", "ce1" and so on before
    // the styles themselves are written. Entries must therefore not be reordered or dropped while
    // rows are still coming.
    const int index = static_cast<int>(m_combinations.size());
    m_combinations.push_back(std::move(combination));
    m_combinationIndex.emplace(key, index);
    return index;
}

void OOoCalcHelper::MergeODSFonts()
{
    // Fonts below 8 pt are all written at 8 pt: those of one face, style and
    // colour share the first of them. A font's alias depends on the fonts
    // before it only, so the table is aliased as it grows.
    const std::vector<excelFONT>& fonts = m_grid->Fonts();
    // Goes on where the last call stopped. It runs for every ODS row, but only fonts added since
    // then cost any work.
    for (std::size_t i = m_fontAlias.size(); i < fonts.size(); ++i) {
        m_fontAlias.push_back(static_cast<int>(i));
        const excelFONT& font = fonts[i];
        // 160 twentieths are exactly 8 pt, so 159 is the largest height that gets raised.
        if (font.height > 159)
            continue;
        // emplace leaves an existing entry alone and returns it. If fonts 4 and 7 have heights 120
        // and 100 but the same name, style and colour, font 4 is entered first and font 7 gets the
        // alias 4.
        const auto inserted =
            m_firstSmallFont.emplace(std::make_tuple(font.name, font.style, font.color), static_cast<int>(i));
        m_fontAlias[i] = inserted.first->second;
    }
}

void OOoCalcHelper::WriteODS(const std::wstring& path)
{
    WriteStreamed(path, Stream::ODS, kOdsRows, "ODS", &OOoCalcHelper::WriteODSParts);
}

void OOoCalcHelper::WriteODSParts()
{
    // "mimetype" comes first and stored, so that readers recognise the
    // package; the manifest lists exactly what the package holds.
    static const char kMime[] = "application/vnd.oasis.opendocument.spreadsheet";
    OpenCurrentFile(L"mimetype", false);
    Write(kMime);
    CloseCurrentFile();
    OpenCurrentFile(L"META-INF/manifest.xml");
    Write(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">\n"
                      "\t\t<manifest:file-entry manifest:media-type=\"") +
          kMime +
          "\" manifest:full-path=\"/\"/>\n"
          "\t\t<manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"content.xml\"/>\n"
          "</manifest:manifest>\n");
    CloseCurrentFile();

    OpenCurrentFile(L"content.xml");
    // Can only be built now: the head lists all faces and cell styles the rows have used, yet
    // stands before them in the part.
    Write(ODSContentHead());
    // A table needs at least one row, so an empty grid gets one with a single empty cell.
    if (m_rowsTaken == 0)
        Write("<table:table-row table:style-name=\"ro1\">\n<table:table-cell/>\n</table:table-row>\n");
    m_rowsXml->CopyTo([this](const std::string& piece) { Write(piece); });
    Write("</table:table>\n</office:spreadsheet>\n</office:body>\n</office:document-content>\n");
    CloseCurrentFile();

    m_combinations.clear();
    m_combinationIndex.clear();
    m_fontFaces.clear();
    m_fontFaceIndex.clear();
}

std::string OOoCalcHelper::ODSContentHead()
{
    static const char* const kNamespaces[][2] = {
        {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
        {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
        {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
        {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
        {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
        {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
        {"xlink", "http://www.w3.org/1999/xlink"},
        {"dc", "http://purl.org/dc/elements/1.1/"},
        {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
        {"number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
        {"presentation", "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"},
        {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
        {"chart", "urn:oasis:names:tc:opendocument:xmlns:chart:1.0"},
        {"dr3d", "urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0"},
        {"math", "http://www.w3.org/1998/Math/MathML"},
        {"form", "urn:oasis:names:tc:opendocument:xmlns:form:1.0"},
        {"script", "urn:oasis:names:tc:opendocument:xmlns:script:1.0"},
        {"ooo", "http://openoffice.org/2004/office"},
        {"ooow", "http://openoffice.org/2004/writer"},
        {"oooc", "http://openoffice.org/2004/calc"},
        {"dom", "http://www.w3.org/2001/xml-events"},
        {"xforms", "http://www.w3.org/2002/xforms"},
        {"xsd", "http://www.w3.org/2001/XMLSchema"},
        {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    };
    const std::vector<std::string>& formats = m_grid->Formats();
    const std::vector<excelFONT>& fonts = m_grid->Fonts();

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content";
    for (const auto& ns : kNamespaces)
        out += std::string("\n xmlns:") + ns[0] + "=\"" + ns[1] + "\"";
    out += " office:version=\"1.1\">\n<office:scripts/>\n<office:font-face-decls>\n";
    // The first three places were filled by StartStream and have declarations of their own; the
    // faces from the grid's fonts follow.
    for (std::size_t i = 0; i < m_fontFaces.size(); ++i) {
        const std::string name = Xml8(m_fontFaces[i]);
        if (i == 0)
            out +=
                "<style:font-face style:name=\"Arial\" svg:font-family=\"Arial\" style:font-family-generic=\"swiss\" "
                "style:font-pitch=\"variable\"/>\n";
        else if (i == 1)
            out += "<style:font-face style:name=\"Arial Unicode MS\" svg:font-family=\"&apos;Arial Unicode MS&apos;\" "
                   "style:font-family-generic=\"system\" style:font-pitch=\"variable\"/>\n";
        else if (i == 2)
            out += "<style:font-face style:name=\"Tahoma\" svg:font-family=\"Tahoma\" "
                   "style:font-family-generic=\"system\" style:font-pitch=\"variable\"/>\n";
        else
            out += "<style:font-face style:name=\"" + name + "\" svg:font-family=\"" + name +
                   "\" style:font-family-generic=\"swiss\" style:font-pitch=\"variable\"/>\n";
    }
    out += "</office:font-face-decls>\n<office:automatic-styles>\n";

    const int widthCount = std::min<int>(m_grid->ColWidthCount(), static_cast<int>(kOdsColumns));
    for (int i = 0; i < widthCount; ++i) {
        // Grid units are divided by 2000 to give inches, with 2.2 as the upper limit: 4000 gives 2
        // inches, while 5000 would give 2.5 and is cut to 2.2. Fixed is used because a float such
        // as 2.2 widened to double wouldn't read back from six decimals, and Number would then
        // write its long form.
        const float inches = std::min(static_cast<float>(m_grid->ColWidths()[i]) / 2000.0f, 2.2f);
        out += "<style:style style:name=\"co" + Int(i + 1) +
               "\" style:family=\"table-column\">\n<style:table-column-properties fo:break-before=\"auto\" "
               "style:column-width=\"" +
               Fixed(static_cast<double>(inches), 6) + "in\"/>\n</style:style>\n";
    }
    out += "<style:style style:name=\"ro1\" style:family=\"table-row\">\n<style:table-row-properties "
           "style:row-height=\"0.1783in\" fo:break-before=\"auto\" style:use-optimal-row-height=\"true\"/>\n"
           "</style:style>\n"
           "<style:style style:name=\"ta1\" style:family=\"table\" style:master-page-name=\"Default\">\n"
           "<style:table-properties table:display=\"true\" style:writing-mode=\"lr-tb\"/>\n</style:style>\n";

    for (std::size_t k = 0; k < formats.size(); ++k) {
        // A second section shows negative amounts in parentheses.
        const std::size_t sections = formats[k].find(';');
        const std::string format = formats[k].substr(0, sections);
        const bool percent = format.find('%') != std::string::npos;
        // The percent sign wins over a currency sign; TakeODSRow chooses the cell's value type in
        // the same order, so that style and cell agree.
        const std::string currency = percent ? std::string() : CurrencySign(format);
        const bool grouping = format.find("#,##") != std::string::npos;
        int integers = 0, decimals = 0;
        bool point = false;
        // Only zeros are counted, before and after the point. "#,##0.00" gives 1 whole digit, 2
        // decimals and grouping; "0." gives 1 and 0, and its point is added as text below.
        for (char c : format) {
            if (c == '.')
                point = true;
            else if (c == '0')
                ++(point ? decimals : integers);
        }
        const std::string name = "N" + Int(static_cast<long long>(k));
        const std::string number = "<number:number number:decimal-places=\"" + Int(decimals) +
                                   "\" number:min-integer-digits=\"" + Int(integers) + "\" number:grouping=\"" +
                                   (grouping ? "true" : "false") + "\"/>\n";
        const std::string element = percent             ? "number:percentage-style"
                                    : !currency.empty() ? "number:currency-style"
                                                        : "number:number-style";
        // A format ending in its point ("0.") shows the point after the
        // whole number.
        const std::string shownPoint = !format.empty() && format.back() == '.' ? "<number:text>.</number:text>\n" : "";
        const std::string content = percent ? number + "<number:text>%</number:text>\n"
                                    : !currency.empty()
                                        ? "<number:currency-symbol>" + currency + "</number:currency-symbol>\n" + number + shownPoint
                                        : number + shownPoint;
        if (sections == std::string::npos) {
            out += "<" + element + " style:name=\"" + name + "\">\n" + content + "</" + element + ">\n";
        } else {
            // Two styles are needed: "N2P0" shows zero and positive values, and "N2" itself puts
            // parentheses round the rest and hands values from 0 up to the first through its map.
            // Volatile asks readers to keep the first although no cell refers to it directly.
            out += "<" + element + " style:name=\"" + name + "P0\" style:volatile=\"true\">\n" + content + "</" +
                   element + ">\n";
            out += "<" + element + " style:name=\"" + name + "\">\n<number:text>(</number:text>\n" + content +
                   "<number:text>)</number:text>\n<style:map style:condition=\"value()&gt;=0\" "
                   "style:apply-style-name=\"" +
                   name + "P0\"/>\n</" + element + ">\n";
        }
    }

    for (std::size_t i = 0; i < m_combinations.size(); ++i) {
        const FontFormatCombination& combination = *m_combinations[i];
        // The index is already the alias, so merged small fonts appear here only as the first of
        // their group.
        const excelFONT& font = fonts[static_cast<std::size_t>(combination.fontIndex)];
        out += "<style:style style:name=\"ce" + Int(static_cast<long long>(i)) +
               "\" style:family=\"table-cell\" style:parent-style-name=\"Default\"";
        // Format 0 is the default and needs no data style.
        if (combination.formatIndex != 0)
            out += " style:data-style-name=\"N" + Int(combination.formatIndex) + "\"";
        // Whole points, cut off and not rounded, with 8 as the minimum: 210 gives 10pt and 120
        // gives 6, raised to 8pt. This minimum is what allows MergeODSFonts to treat the smaller
        // fonts as one.
        const std::string size = Int(std::max(font.height / 20, 8)) + "pt";
        out += ">\n<style:text-properties style:font-name=\"" + Xml8(OdsFaceName(font.name)) + "\" fo:font-size=\"" +
               size + "\" style:font-size-asian=\"" + size + "\" style:font-size-complex=\"" + size + "\"";
        int red = 0, green = 0, blue = 0;
        if (ShownColour(font.color, red, green, blue))
            out += " fo:color=\"#" + Hex2(red, false) + Hex2(green, false) + Hex2(blue, false) + "\"";
        if (font.style == 1 || font.style == 3)
            out += " fo:font-weight=\"bold\" style:font-weight-asian=\"bold\" style:font-weight-complex=\"bold\"";
        if (font.style == 2 || font.style == 3)
            out += " fo:font-style=\"italic\" style:font-style-asian=\"italic\" style:font-style-complex=\"italic\"";
        out += "/>\n</style:style>\n";
    }
    out += "</office:automatic-styles>\n<office:body><office:spreadsheet>\n"
           "<table:table table:name=\"Sheet1\" table:style-name=\"ta1\" table:print=\"false\">\n";
    // As with the rows, a table needs at least one column.
    if (widthCount <= 0)
        out += "<table:table-column table:default-cell-style-name=\"Default\"/>\n";
    for (int i = 0; i < widthCount; ++i)
        out += "<table:table-column table:style-name=\"co" + Int(i + 1) +
               "\" table:default-cell-style-name=\"Default\"/>\n";
    return out;
}

void OOoCalcHelper::TakeODSRow(const std::vector<ExcelCell>& cells)
{
    MergeODSFonts();
    // Registers the styles of all cells first, including those of empty cells that are skipped
    // below. The call further down then finds its entry and only returns the number.
    for (const ExcelCell& cell : cells)
        GetCellStyleNumberAndHandleFonts(cell.fontIndex, cell.formatIndex);
    const std::vector<std::string>& formats = m_grid->Formats();
    std::string out;
    out += "<table:table-row table:style-name=\"ro1\">\n";
    std::size_t next = 0;
    bool wrote = false;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const ExcelCell& cell = cells[c];
        if (cell.type == ExcelCell::Empty)
            continue;
        // `next` is the first column not yet covered. With cells in columns 0 and 3, it is 1 when
        // column 3 is reached, so one repeated cell stands for the 2 empty ones. Empty cells after
        // the last filled one are not written.
        if (c > next)
            out +=
                "<table:table-cell table:number-columns-repeated=\"" + Int(static_cast<long long>(c - next)) + "\"/>\n";
        next = c + 1;
        wrote = true;
        const std::string style = "ce" + Int(GetCellStyleNumberAndHandleFonts(cell.fontIndex, cell.formatIndex));
        if (cell.type == ExcelCell::Text) {
            out += "<table:table-cell table:style-name=\"" + style + "\" office:value-type=\"string\">" +
                   OdsParagraphs(cell.text) + "</table:table-cell>\n";
            continue;
        }
        // An index outside the table is drawn to its nearest end; here it only decides the value
        // type.
        const std::string& format = formats[static_cast<std::size_t>(
            std::min<int>(std::max(cell.formatIndex, 0), static_cast<int>(formats.size()) - 1))];
        const char* type = format.find('%') != std::string::npos ? "percentage"
                           : !CurrencySign(format).empty()       ? "currency"
                                                                 : "float";
        // A numeric office:value can't carry infinity or NaN, so the cell becomes a text with the
        // same mark the XLSX sheet shows.
        if (!std::isfinite(cell.value)) {
            out += "<table:table-cell table:style-name=\"" + style +
                   "\" office:value-type=\"string\">"
                   "<text:p>#NUM!</text:p></table:table-cell>\n";
            continue;
        }
        // The shown text is the page's text of the number ("41", not
        // "41.000000"), as the cell's format shows the value.
        const std::string value = Number(cell.value, 6);
        const std::string shown = cell.text.empty() ? "<text:p>" + value + "</text:p>" : OdsParagraphs(cell.text);
        out += "<table:table-cell table:style-name=\"" + style + "\" office:value-type=\"" + type +
               "\" office:value=\"" + value + "\">" + shown + "</table:table-cell>\n";
    }
    // A row needs at least one cell, even when the grid has nothing in it.
    if (!wrote)
        out += "<table:table-cell/>\n";
    out += "</table:table-row>\n";
    m_rowsXml->Add(out);
}

} // namespace VUD
} // namespace Corvanta
