// The worksheet grid and its Excel 2.1 writer: the grid's tables with their
// limits, the record bytes the writer produces for small grids, and files read
// back by python3-xlrd and LibreOffice.

#include "converter/output/MiniExcel.h"
#include "converter/Error.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace Corvanta;
using Corvanta::TestSupport::Exists;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using VUD::CMiniExcel;
using VUD::ExcelCell;

// Drives the worksheet grid through its public calls and judges the result mostly by the bytes it
// writes. A test grows a cell with GetCellOrGrow, gives it a value, format or font, then writes
// the grid as a full sheet with SaveToExcel21File or as a plain dump with Write. The file is read
// back and Records cuts it into id and payload pairs, which Ids and Only reduce to the part under
// test. Grid, scratch directory and files are local to each test, so tests share no state. The
// fixture at the end hands a saved sheet to outside readers instead.
struct Record {
    unsigned id;
    std::string data;
};

// Walks the stream by its 4-byte headers: a 16-bit id and a 16-bit payload length, both low byte
// first. Bytes 09 00 04 00 give id 9 and a payload of 4, so the next header is 8 bytes further on.
std::vector<Record> Records(const std::string& bytes)
{
    std::vector<Record> out;
    std::size_t at = 0;
    while (at + 4 <= bytes.size()) {
        // The casts to unsigned char matter: where char is signed, a byte such as 0xE4 would
        // otherwise sign-extend and set all the high bits of the id or length.
        const unsigned id = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
        const unsigned length = static_cast<unsigned char>(bytes[at + 2]) | static_cast<unsigned char>(bytes[at + 3])
                                                                                << 8;
        // A non-fatal check is needed because the function returns a value. If a length runs past
        // the end, substr clamps the payload, and the step below moves beyond the size, which ends
        // the loop.
        EXPECT_LE(at + 4 + length, bytes.size());
        out.push_back({id, bytes.substr(at + 4, length)});
        at += 4 + length;
    }
    // One to three leftover bytes cannot form a header, so the loop stops before them and they
    // show up here.
    EXPECT_EQ(at, bytes.size()) << "trailing bytes";
    return out;
}

std::vector<unsigned> Ids(const std::vector<Record>& records)
{
    std::vector<unsigned> ids;
    for (const Record& r : records)
        ids.push_back(r.id);
    return ids;
}

std::vector<Record> Only(const std::vector<Record>& records, unsigned id)
{
    std::vector<Record> out;
    for (const Record& r : records)
        if (r.id == id)
            out.push_back(r);
    return out;
}

// Takes ints so that values above 127 can be listed without a narrowing error, and appends char by
// char so that zero bytes stay in the string.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Widens byte by byte without decoding, so it suits ASCII paths only.
std::wstring Wide(const std::string& path)
{
    return std::wstring(path.begin(), path.end());
}

// The name must be new in the directory, because the writer refuses a path that already exists. A
// test that saves twice into one directory has to pass different names.
std::vector<Record> Save(CMiniExcel& grid, const ScratchDir& dir, const std::string& name = "out.xls")
{
    grid.SaveToExcel21File(Wide(dir / name));
    return Records(ReadFile(dir / name));
}

TEST(MiniExcel, EmptyGridWritesTheSheetFrame)
{
    ScratchDir dir;
    CMiniExcel grid(false);
    // The second width does not fit in 16 bits, which shows what the writer does with an oversized
    // value: 0x12345 is stored as 0x2345.
    const int widths[] = {2560, 0x12345};
    grid.SetColWidth(2, widths);
    EXPECT_TRUE(grid.WBookIsEmpty());
    const std::vector<Record> records = Save(grid, dir);
    // The order is part of the check, not only the set of ids. The two 0x24 records come from the
    // two widths set above, and the four 0x31 records are the default fonts present even in an
    // empty grid.
    const std::vector<unsigned> expected = {0x09, 0x42, 0x0F, 0x24, 0x24, 0x31, 0x31,
                                            0x31, 0x31, 0x1E, 0x43, 0x3D, 0x3E, 0x0A};
    ASSERT_EQ(Ids(records), expected);
    EXPECT_EQ(records[0].data, Bytes({2, 0, 0x10, 0}));
    EXPECT_EQ(records[1].data, Bytes({0xE4, 0x04})); // code page 1252
    EXPECT_EQ(records[2].data, Bytes({1, 0}));
    EXPECT_EQ(records[3].data, Bytes({0, 0, 0x00, 0x0A}));
    EXPECT_EQ(records[4].data, Bytes({1, 1, 0x45, 0x23})); // low 16 bits
    // The height 200 comes first as a 16-bit value, then two zero attribute bytes, then the name
    // with its length byte 5 in front.
    EXPECT_EQ(records[5].data, std::string(Bytes({200, 0, 0, 0, 5})) + "Arial");
    EXPECT_EQ(records[9].data, "\x07General");
    EXPECT_EQ(records[10].data, Bytes({0, 0, 0, 0}));
    EXPECT_EQ(records[11].data, Bytes({0xE0, 0x01, 0x0C, 0x00, 0x40, 0x2C, 0x48, 0x1B, 0x00, 0x00}));
    EXPECT_EQ(records[12].data.size(), 14u);
    EXPECT_TRUE(records[13].data.empty());
}

TEST(MiniExcel, GrowsWithoutMovingCells)
{
    CMiniExcel grid(false);
    // Starts with the far cell, so row 1 is created at three cells at once. The later calls must
    // neither shrink it nor widen row 0, as rows have their own lengths.
    grid.GetCellOrGrow(1, 2).SetValue(7.0);
    grid.GetCellOrGrow(0, 0).SetValue(u"a");
    // Asking for a cell that already exists as a gap leaves it Empty; growing alone gives no type.
    grid.GetCellOrGrow(1, 0);
    ASSERT_EQ(grid.Rows().size(), 2u);
    EXPECT_EQ(grid.Rows()[0].size(), 1u);
    ASSERT_EQ(grid.Rows()[1].size(), 3u);
    EXPECT_EQ(grid.Rows()[1][2].type, ExcelCell::Number);
    EXPECT_EQ(grid.Rows()[1][0].type, ExcelCell::Empty);
    ExcelCell& cell = grid.GetCellOrGrow(1, 2);
    cell.SetValue(u"t");
    EXPECT_EQ(cell.value, 7.0); // a text cell keeps its value
    cell.clear();
    EXPECT_EQ(cell.type, ExcelCell::Empty);
    EXPECT_EQ(cell.value, 0.0);
}

TEST(MiniExcel, FormatTableKeepsFirstMetOrderWithinItsLimit)
{
    // The expected size is the smallest of the two limits and distinct + 1, the extra one being
    // "General" in entry 0. For 100 formats under the 64 limit, 63 are kept beside "General".
    struct Case {
        int maxEntries, maxFormats, distinct, expectedSize;
    } cases[] = {
        {255, CMiniExcel::kBiff2Formats, 100, 64}, // Excel 2.1: six bits of format index
        {5000, 5000, 300, 301},                    // XLSX and ODS
        {255, 5000, 300, 255},
    };
    for (const Case& c : cases) {
        CMiniExcel grid(false);
        grid.m_maxEntries = c.maxEntries;
        grid.m_maxFormats = c.maxFormats;
        // Each format has one more zero than the last, so all are distinct: i = 0 gives "0.0" in
        // entry 1 and i = 1 gives "0.00" in entry 2.
        for (int i = 0; i < c.distinct; ++i) {
            grid.GetCellOrGrow(i, 0);
            grid.SetCellFormat(i, 0, "0." + std::string(i + 1, '0'));
        }
        ASSERT_EQ(static_cast<int>(grid.Formats().size()), c.expectedSize) << c.maxEntries << "/" << c.maxFormats;
        EXPECT_EQ(grid.Formats()[1], "0.0");
        // Row i receives entry i + 1, so the last row to get its own format is expectedSize - 2.
        // With size 64, row 62 holds index 63 and row 63 is the first to fall back to 0.
        EXPECT_EQ(grid.Rows()[c.expectedSize - 2][0].formatIndex, c.expectedSize - 1);
        // With 300 formats and size 301 nothing overflows, and row 300 does not exist, so this
        // check must be skipped there.
        if (c.distinct >= c.expectedSize) {
            EXPECT_EQ(grid.Rows()[c.expectedSize - 1][0].formatIndex, 0) << "a format past the table stays General";
        }
        // Repeats find their first entry; "General" is entry 0; empty changes nothing.
        grid.SetCellFormat(0, 0, "General");
        EXPECT_EQ(grid.Rows()[0][0].formatIndex, 0);
        grid.SetCellFormat(0, 0, "0.00");
        EXPECT_EQ(grid.Rows()[0][0].formatIndex, 2);
        grid.SetCellFormat(0, 0, "");
        EXPECT_EQ(grid.Rows()[0][0].formatIndex, 2);
    }
}

TEST(MiniExcel, FontTableComparesColourOnlyWithTheColourFlag)
{
    // Both cells differ in colour alone. Without the flag the colour is stored as opaque black, so
    // the second call finds the first font; with it they take entries 4 and 5.
    for (bool colour : {false, true}) {
        CMiniExcel grid(colour);
        grid.GetCellOrGrow(0, 1);
        grid.SetCellFont(0, 0, "Arial", 240, 0, 0xFFFF0000);
        grid.SetCellFont(0, 1, "Arial", 240, 0, 0xFF0000FF);
        EXPECT_EQ(grid.Rows()[0][0].fontIndex, 4) << "the four defaults are never matched";
        EXPECT_EQ(grid.Rows()[0][1].fontIndex, colour ? 5 : 4);
        EXPECT_EQ(grid.Fonts().size(), colour ? 6u : 5u);
        EXPECT_EQ(grid.Fonts()[4].color, colour ? 0xFFFF0000 : 0xFF000000);
        // An empty name leaves the cell's font as it was, just as an empty format does.
        grid.SetCellFont(0, 1, "", 240, 0, 0);
        EXPECT_EQ(grid.Rows()[0][1].fontIndex, colour ? 5 : 4);
    }
    CMiniExcel grid(false);
    for (int i = 0; i < 300; ++i) {
        grid.GetCellOrGrow(0, i);
        grid.SetCellFont(0, i, "F" + std::to_string(i), 200, 0, 0);
    }
    // The four defaults count towards the limit, so F0 to F250 take entries 4 to 254 and every
    // later font falls back to index 0.
    EXPECT_EQ(grid.Fonts().size(), 255u);
    EXPECT_EQ(grid.Rows()[0][299].fontIndex, 0);
}

TEST(MiniExcel, XFRecordsFollowFirstMetCombinations)
{
    ScratchDir dir;
    CMiniExcel grid(false);
    // A height of 0 means no font call at all, which leaves the cell on font 0. An empty format is
    // passed on because it changes nothing.
    auto put = [&](unsigned r, unsigned c, double v, const std::string& format, int height) {
        grid.GetCellOrGrow(r, c).SetValue(v);
        grid.SetCellFormat(r, c, format);
        if (height)
            grid.SetCellFont(r, c, "Arial", height, 1, 0);
    };
    put(0, 0, 1.5, "0.00", 240); // XF 1: font 4 -> byte 5, format 1
    put(0, 1, 2.0, "", 0);       // General, default font: no XF
    put(1, 0, 3.0, "0%", 0);     // XF 2
    put(1, 1, 4.0, "0.00", 240); // shares XF 1
    put(2, 0, 5.0, "0.00", 220); // XF 3; an 11-point row gets no ROW record
    const std::vector<Record> records = Save(grid, dir);
    const std::vector<Record> xf = Only(records, 0x43);
    // Three combinations plus XF 0, the default that a cell without format and font uses.
    ASSERT_EQ(xf.size(), 4u);
    // The first byte is the font, the third the format. Font indexes from 4 up are written one
    // higher, so the 240 font (index 4) becomes 5 and the 220 font (index 5) becomes 6 below.
    EXPECT_EQ(xf[1].data, Bytes({5, 0, 1, 0}));
    EXPECT_EQ(xf[2].data, Bytes({0, 0, 2, 0}));
    EXPECT_EQ(xf[3].data, Bytes({6, 0, 1, 0}));
    const std::vector<Record> rows = Only(records, 0x08);
    ASSERT_EQ(rows.size(), 2u);
    // After the row number come the first column and the one past the last, here 0 and 2, then the
    // row height.
    EXPECT_EQ(rows[0].data, Bytes({0, 0, 0, 0, 2, 0, 0x18, 0x01, 0, 0, 0, 0, 0})); // 240 + 40 = 280
    EXPECT_EQ(rows[1].data.substr(0, 2), Bytes({1, 0}));
    // The cells: IXFE before every cell with an XF, attribute byte 0 then 63.
    std::vector<std::pair<unsigned, std::string>> cells;
    for (const Record& r : records)
        if (r.id == 0x44 || r.id == 0x03)
            cells.push_back({r.id, r.data.substr(0, 7)});
    // Seven bytes cover row, column and the three attribute bytes of a cell, while a 0x44 record
    // has only its two-byte index. The index applies to the cell that follows, so the exact
    // sequence is compared. Even small indexes such as 1 go through the 0x44 record, with 63 in
    // the cell itself.
    const std::vector<std::pair<unsigned, std::string>> expected = {
        {0x44, Bytes({1, 0})},
        {0x03, Bytes({0, 0, 0, 0, 63, 0, 0})},
        {0x03, Bytes({0, 0, 1, 0, 0, 0, 0})},
        {0x44, Bytes({2, 0})},
        {0x03, Bytes({1, 0, 0, 0, 63, 0, 0})},
        {0x44, Bytes({1, 0})},
        {0x03, Bytes({1, 0, 1, 0, 63, 0, 0})},
        {0x44, Bytes({3, 0})},
        {0x03, Bytes({2, 0, 0, 0, 63, 0, 0})},
    };
    EXPECT_EQ(cells, expected);
    double value = 0;
    // The 8-byte double starts right after the seven header bytes. It is copied out because that
    // offset has no alignment guarantee, and the copy relies on a little-endian host.
    std::memcpy(&value, Only(records, 0x03)[0].data.data() + 7, 8);
    EXPECT_EQ(value, 1.5);
}

TEST(MiniExcel, LabelsAreWindows1252)
{
    ScratchDir dir;
    CMiniExcel grid(false);
    // Six UTF-16 units become five bytes: the two Windows-1252 characters keep their codes, the
    // Cyrillic letter becomes "?", and the surrogate pair becomes one "?" rather than two.
    grid.GetCellOrGrow(0, 0).SetValue(u"\u00e9\u20ac\u0436\U0001F600z");
    grid.GetCellOrGrow(0, 1).SetValue(u"");
    // The explicit length keeps the NUL and what follows in the string. The label ends at the NUL,
    // so only "ab" is written, while the empty text above still gets a label of length 0.
    grid.GetCellOrGrow(0, 2).SetValue(std::u16string(u"ab\0cd", 5));
    const std::vector<Record> labels = Only(Save(grid, dir), 0x04);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].data.substr(7), Bytes({5, 0xE9, 0x80, '?', '?', 'z'}));
    EXPECT_EQ(labels[1].data.substr(7), Bytes({0}));
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the \x02 escape.
    EXPECT_EQ(labels[2].data.substr(7), "\x02"
                                        "ab");
}

// A LABEL holds 255 bytes: a longer text goes on in the same column of rows
// inserted below its row, cut after a line break or blank where the piece
// has one; the rows below move down, and both writers do so.
TEST(MiniExcel, TextsLongerThanALabelGoOnInTheRowsBelow)
{
    const std::u16string words = [] {
        std::u16string w;
        for (int i = 0; i < 60; ++i)
            w += (i ? u" " : u"") + std::u16string(u"word") + static_cast<char16_t>(u'A' + i % 26);
        return w; // 60 words of 5 letters: 359 characters
    }();
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::string> labels; // the LABEL texts of column 0, row by row
    };
    const std::string x255(255, 'x');
    std::string first, second;
    // Builds the expected pieces: 42 words with 41 blanks make 251 bytes, the next blank makes
    // 252, and another word would reach 257, past 255. The cut falls after that blank, and the
    // blank itself appears in neither label.
    for (int i = 0; i < 60; ++i)
        (i < 42 ? first : second) +=
            std::string(first.empty() || i == 42 ? "" : " ") + "word" + static_cast<char>('A' + i % 26);
    // The limit counts Windows-1252 bytes, not UTF-16 units: 256 euro signs overflow by one, and a
    // surrogate pair plus 255 letters is 257 units but 256 bytes, again one over.
    const std::vector<Case> cases = {
        {"300 letters, no break", std::u16string(300, u'x'), {x255, std::string(45, 'x')}},
        {"words, cut at a blank", words, {first, second}},
        {"lines, cut at the line break",
         std::u16string(200, u'a') + u"\n" + std::u16string(200, u'b'),
         {std::string(200, 'a'), std::string(200, 'b')}},
        {"euro signs, one byte each", std::u16string(256, u'\u20ac'), {std::string(255, '\x80'), "\x80"}},
        {"a pair is one byte",
         std::u16string(u"\U0001F600") + std::u16string(255, u'y'),
         {"?" + std::string(254, 'y'), "y"}},
        {"exactly 255 bytes", std::u16string(255, u'z'), {std::string(255, 'z')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each writer gets a fresh grid and directory, so rows inserted for one cannot affect the
        // other.
        for (const bool dump : {false, true}) {
            SCOPED_TRACE(dump ? "plain dump" : "sheet");
            ScratchDir dir;
            CMiniExcel grid(false);
            grid.GetCellOrGrow(0, 0).SetValue(c.text);
            grid.GetCellOrGrow(0, 1).SetValue(u"beside");
            grid.GetCellOrGrow(1, 0).SetValue(u"next row");
            std::vector<Record> records;
            if (dump) {
                auto file = std::make_shared<VUD::File>(Wide(dir / "dump.xls"), true, false, true, true);
                grid.Write(file);
                file->Close();
                records = Records(ReadFile(dir / "dump.xls"));
            } else {
                records = Save(grid, dir);
            }
            // Keyed by position, so the comparison does not depend on the order in which a writer
            // emits its cells.
            std::map<std::pair<int, int>, std::string> cells;
            for (const Record& r : Only(records, 0x04)) {
                const int row = static_cast<unsigned char>(r.data[0]) | static_cast<unsigned char>(r.data[1]) << 8;
                const int column = static_cast<unsigned char>(r.data[2]) | static_cast<unsigned char>(r.data[3]) << 8;
                // The text starts at offset 8, after row, column, three attribute bytes and this
                // length byte, which must match what really follows.
                EXPECT_EQ(static_cast<unsigned char>(r.data[7]), r.data.size() - 8);
                cells[{row, column}] = r.data.substr(8);
            }
            std::map<std::pair<int, int>, std::string> expected;
            for (std::size_t k = 0; k < c.labels.size(); ++k)
                expected[{static_cast<int>(k), 0}] = c.labels[k];
            expected[{0, 1}] = "beside";
            // The row below moves down by the number of inserted rows: with two labels "next row"
            // lands in row 2, and with one it stays in row 1. The neighbour in column 1 stays
            // beside the first piece.
            expected[{static_cast<int>(c.labels.size()), 0}] = "next row";
            EXPECT_EQ(cells, expected);
        }
    }
}

TEST(MiniExcel, PlainDumpWritesNumbersThenTexts)
{
    ScratchDir dir;
    CMiniExcel grid(false);
    grid.GetCellOrGrow(0, 0).SetValue(u"head");
    grid.GetCellOrGrow(1, 1).SetValue(2.0);
    // The font is set to show that the dump ignores it: no font, XF or row record appears in the
    // ids below.
    grid.SetCellFont(1, 1, "Arial", 400, 0, 0);
    grid.GetCellOrGrow(2, 0).SetValue(3.0);
    {
        auto file = std::make_shared<VUD::File>(Wide(dir / "dump.xls"), true, false, true, true);
        grid.Write(file);
        // A zero-length write must add nothing; a stray byte would be caught as trailing by
        // Records.
        file->Write("", 0);
        file->Close();
    }
    const std::vector<Record> records = Records(ReadFile(dir / "dump.xls"));
    // Both numbers come before the text although the text sits in row 0, so the dump is ordered by
    // cell type first and by row within the numbers.
    const std::vector<unsigned> ids = {0x09, 0x42, 0x03, 0x03, 0x04, 0x0A};
    ASSERT_EQ(Ids(records), ids);
    EXPECT_EQ(records[2].data.substr(0, 4), Bytes({1, 0, 1, 0}));
    EXPECT_EQ(records[3].data.substr(0, 4), Bytes({2, 0, 0, 0}));
}

TEST(MiniExcel, RefusesBadPathsAndLeavesNoFileOnAFailedWrite)
{
    ScratchDir dir;
    CMiniExcel grid(false);
    EXPECT_VUD_ERROR(grid.SaveToExcel21File(L""), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(VUD::LittleEndianWriter(nullptr), VUD::ERR_WRONG_PARAM);
    // The existing file must survive the refused save with its content unchanged.
    TestSupport::WriteFile(dir / "there.xls", "keep");
    EXPECT_VUD_ERROR(grid.SaveToExcel21File(Wide(dir / "there.xls")), VUD::ERR_FILE_CREATE);
    EXPECT_EQ(ReadFile(dir / "there.xls"), "keep");

    // A file-size limit makes the writes fail part-way (disk full).
    for (int i = 0; i < 2000; ++i)
        grid.GetCellOrGrow(i, 0).SetValue(u"a row of text that fills the file");
    const std::string path = dir / "limited.xls";
    // The size limit cannot be raised again by an ordinary process, so it is set in a child and
    // the test process keeps its own limits.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process when the limit is hit. Ignored, the write fails
        // with an error instead, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 2000 labels take 45 bytes each with their headers, about 90,000 in all, so a
        // 4096-byte limit is sure to stop the save part-way.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Test failures recorded in the child would not reach the parent, so the result travels as
        // the exit code: 0 for the expected error, 1 for no error, 2 for another error code, 3 for
        // a foreign exception.
        int code = 1;
        try {
            grid.SaveToExcel21File(Wide(path));
        } catch (const VUD::Error& e) {
            code = e.Code() == VUD::ERR_FILE_IO ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        // Leaves without running destructors or exit handlers, so the child does not carry on as a
        // second copy of the test run or flush inherited buffers.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal exit; a child killed by a signal stops here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(Exists(path));
}

// An Excel 2.1 sheet holds 16,384 rows (readers refuse a file with more):
// both writers refuse a grid with cells beyond them before they write or
// create anything; the last row itself, and empty rows beyond it, are fine.
TEST(MiniExcel, RowsPastTheExcel21SheetAreRefusedBeforeWriting)
{
    ScratchDir dir;
    // Row numbers are zero-based, so 16383 is the 16,384th and last row that fits. The name also
    // goes into the file names, so it must differ between cases that share the directory.
    const struct {
        const char* name;
        unsigned lastRow;
        bool styledRowBeyond; // a cell with a format but no value further down
        bool fits;
    } cases[] = {
        {"last row", 16383, false, true},
        {"format only beyond", 16383, true, true},
        {"one row past", 16384, false, false},
        {"far past", 65535, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMiniExcel grid(false);
        grid.GetCellOrGrow(0, 0).SetValue(u"first");
        grid.GetCellOrGrow(c.lastRow, 2).SetValue(7.0);
        if (c.styledRowBeyond) {
            grid.GetCellOrGrow(c.lastRow + 10, 0);
            grid.SetCellFormat(c.lastRow + 10, 0, "0.00");
        }
        // Only cells with a value count as used: with a format alone at row 16393 the answer is
        // still 16384.
        EXPECT_EQ(grid.UsedRows(), c.lastRow + 1u);
        const std::string path = dir / (std::string(c.name) + ".xls");
        const std::string dump = dir / (std::string(c.name) + "-dump.xls");
        // The dump file is opened before Write runs, so a refusal leaves it there but empty,
        // whereas the save refuses before creating its file.
        auto file = std::make_shared<VUD::File>(Wide(dump), true, false, true, true);
        if (c.fits) {
            grid.SaveToExcel21File(Wide(path));
            EXPECT_TRUE(Exists(path));
            grid.Write(file);
            file->Close();
            EXPECT_FALSE(ReadFile(dump).empty());
        } else {
            try {
                grid.SaveToExcel21File(Wide(path));
                ADD_FAILURE() << "no error";
            } catch (const VUD::Error& e) {
                EXPECT_EQ(e.Code(), VUD::ERR_OUT_DOC_CANNOT_FIT_DATA);
                // Fatal, so that the entry read below is known to exist.
                ASSERT_EQ(e.count, 1u);
                EXPECT_NE(e.entries[0].description.find("at most 16384 rows"), std::string::npos);
                // The message must give the row count, not the zero-based index: 16385 for last
                // row 16384.
                EXPECT_NE(e.entries[0].description.find(std::to_string(c.lastRow + 1)), std::string::npos);
            }
            EXPECT_FALSE(Exists(path));
            EXPECT_VUD_ERROR(grid.Write(file), VUD::ERR_OUT_DOC_CANNOT_FIT_DATA);
            file->Close();
            EXPECT_EQ(ReadFile(dump), "");
        }
    }
}

// Grids read back by python3-xlrd and LibreOffice.
class MiniExcelReaders : public ::testing::Test {
protected:
    // A skip raised here also keeps the test body from running, so a machine without the module
    // reports a skip rather than a failure.
    void SetUp() override
    {
        if (TestTools::Run({"/usr/bin/python3", "-c", "import xlrd"}).status != 0)
            GTEST_SKIP() << "python3-xlrd missing";
    }

    // Every non-empty cell as "row<TAB>column<TAB>n|t<TAB>value", value
    // printed with repr for numbers.
    static std::string Xlrd(const std::string& path)
    {
        // The path arrives as argv[1] because Python puts "-c" in argv[0]. Cells that are neither
        // number nor text print nothing, and repr keeps the full precision of a number.
        const char* script = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_NUMBER:
            print("%d\t%d\tn\t%r" % (r, c, cell.value))
        elif cell.ctype == xlrd.XL_CELL_TEXT:
            sys.stdout.buffer.write(("%d\t%d\tt\t%s\n" % (r, c, cell.value)).encode("utf-8"))
)";
        const TestTools::Result r =
            TestTools::Run({"/usr/bin/python3", "-c", script, path}, TestTools::ErrorOutput::Passed);
        EXPECT_EQ(r.status, 0) << path;
        return r.output;
    }
};

TEST_F(MiniExcelReaders, XlrdAndLibreOfficeReadEveryCell)
{
    ScratchDir dir;
    CMiniExcel grid(false);
    const std::u16string texts[] = {u"Caf\u00e9 cr\u00e8me", u"Stra\u00dfe \u20ac5", u"\u0436 outside", u"plain"};
    std::ostringstream expected;
    // The four rows run through the style values 0 to 3, growing heights and two alternating
    // formats, so styled cells of both types are read back.
    for (int r = 0; r < 4; ++r) {
        grid.GetCellOrGrow(r, 0).SetValue(texts[r]);
        grid.SetCellFont(r, 0, "Liberation Sans", 200 + 20 * r, r & 3, 0);
        grid.GetCellOrGrow(r, 1).SetValue(1234.5 * (r + 1));
        grid.SetCellFormat(r, 1, r % 2 ? "$#,##0.00" : "0.00%");
    }
    // Raw values are expected here, untouched by the formats, and the Cyrillic letter has become
    // "?". Literals are split after a hex escape where the next character is itself a hex digit.
    expected << "0\t0\tt\tCaf\xc3\xa9 cr\xc3\xa8me\n0\t1\tn\t1234.5\n"
             << "1\t0\tt\tStra\xc3\x9f"
                "e \xe2\x82\xac"
                "5\n1\t1\tn\t2469.0\n"
             << "2\t0\tt\t? outside\n2\t1\tn\t3703.5\n"
             << "3\t0\tt\tplain\n3\t1\tn\t4938.0\n";
    // 300 distinct formats and 300 fonts: every cell still reads back.
    for (int i = 0; i < 300; ++i) {
        // The zeros repeat every 30 steps and the "#" count rises after each round, so all 300
        // formats differ. They and the 300 font names overflow both tables, and cells past the
        // limits must still keep their values.
        grid.GetCellOrGrow(4 + i, 0).SetValue(static_cast<double>(i));
        grid.SetCellFormat(4 + i, 0, "0." + std::string(1 + i % 30, '0') + std::string(i / 30, '#'));
        grid.SetCellFont(4 + i, 0, "Font " + std::to_string(i), 180 + i, i & 3, 0);
        expected << 4 + i << "\t0\tn\t" << i << ".0\n";
    }
    const int widths[] = {4000, 3000};
    grid.SetColWidth(2, widths);
    grid.SaveToExcel21File(Wide(dir / "cells.xls"));
    EXPECT_EQ(Xlrd(dir / "cells.xls"), expected.str());

    // Placed after the xlrd comparison, so that part has already been checked when LibreOffice is
    // absent.
    if (!TestTools::HaveProgram("soffice") || !TestTools::HaveProgram("timeout"))
        GTEST_SKIP() << "soffice missing";
    // The filter numbers are the character codes of the comma and the double quote, then the code
    // for UTF-8 output.
    const TestTools::Result lo =
        TestTools::Soffice(dir.Path() + "profile", {"--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                                                    "--outdir", dir.Path() + "lo", dir / "cells.xls"});
    ASSERT_SOFFICE_RAN(lo, dir.Path() + "profile");
    std::istringstream csv(ReadFile(dir / "lo/cells.csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 304u);
    // CSV export writes cells as displayed, so this is where the formats are tested: 1234.5 under
    // "0.00%" reads 123450.00%. The dollar amount in the next line is quoted because it contains a
    // comma.
    EXPECT_EQ(lines[0], "Caf\xc3\xa9 cr\xc3\xa8me,123450.00%");
    EXPECT_EQ(lines[1], "Stra\xc3\x9f"
                        "e \xe2\x82\xac"
                        "5,\"$2,469.00\"");
    EXPECT_EQ(lines[2].substr(0, 10), "? outside,");
    // For i = 7 the format has eight decimals. The trailing comma is the empty second column,
    // which exists because the first four rows use it.
    EXPECT_EQ(lines[4 + 7], "7.00000000,");
}

} // namespace
