#pragma once
// The in-memory worksheet of the spreadsheet conversions (`CMiniExcel`): a
// grid of cells that grows on demand, with its tables of number formats,
// fonts and column widths, and its Excel 2.1 (BIFF2) writer. The XLSX and ODS
// writers read the same grid.
//
// BIFF2 is a sequence of records, each a 2-byte id and a 2-byte length
// followed by that many bytes, all little-endian. Texts and font names are
// written in Windows-1252, announced by a CODEPAGE record after BOF. The
// format index of a BIFF2 XF record has six bits, so a grid keeps at most 64
// formats unless a writer of another format raises `m_maxFormats`; the XF
// table holds 8191 combinations, and cells beyond keep the default XF.
// Tables keep their entries in first-met order; look-ups go through indexes.
//
// A grid that streams its rows (StreamRowsTo) holds only the rows not handed
// on yet: a writer of a long document gives each finished row to its sink
// as it goes (ReleaseRowsBelow), so the grid holds about a page of rows
// whatever the page count, while the small tables (formats, fonts) stay
// for the whole document.

#include "converter/Types.h"
#include "converter/Util/File.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Corvanta {
namespace VUD {

using FilePtr = std::shared_ptr<File>;

// Writes little-endian integers and IEEE numbers into an open file.
class LittleEndianWriter {
public:
    // ERR_WRONG_PARAM for a null file.
    explicit LittleEndianWriter(FilePtr file);
    void Write1(std::uint8_t value);
    void Write2(std::uint16_t value);
    void Write4(std::uint32_t value);
    void WriteFloatIEEE(float value);
    void WriteDoubleIEEE(double value);
    void WriteBytes(const std::string& bytes);

private:
    void WriteReversed(const void* data, std::size_t size);
    FilePtr m_file;
    bool m_isLE;
};

// A record header: id, then the length of the bytes that follow.
void BIFF_Write(LittleEndianWriter* writer, std::uint16_t id, std::uint16_t length);

// Row, column and the three attribute bytes of a BIFF2 cell record.
class excelValueAttributes {
public:
    excelValueAttributes() = default;
    excelValueAttributes(int row, int column) : m_row(row), m_column(column) {}

    int getRow() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int getColumn() const { return m_column; }
    void setColumn(int column) { m_column = column; }

    void setXFNum(int value) { Set(0, 0, 0x3F, value); }
    int getXFNum() const { return Get(0, 0, 0x3F); }
    void setLocked(bool value) { Set(0, 6, 1, value); }
    bool getLocked() const { return Get(0, 6, 1) != 0; }
    void setHidden(bool value) { Set(0, 7, 1, value); }
    bool getHidden() const { return Get(0, 7, 1) != 0; }
    void setFormatNum(int value) { Set(1, 0, 0x3F, value); }
    int getFormatNum() const { return Get(1, 0, 0x3F); }
    void setFontNum(int value) { Set(1, 6, 3, value); }
    int getFontNum() const { return Get(1, 6, 3); }
    void setAlignament(int value) { Set(2, 0, 7, value); }
    int getAlignament() const { return Get(2, 0, 7); }
    // The four border bits in their places (bits 3 to 6).
    void setBorder(int bits) { m_cellAttr[2] = static_cast<std::uint8_t>((m_cellAttr[2] & ~0x78) | (bits & 0x78)); }
    int getBorder() const { return m_cellAttr[2] & 0x78; }
    void setShaded(bool value) { Set(2, 7, 1, value); }
    bool getShaded() const { return Get(2, 7, 1) != 0; }

    const std::uint8_t* cellAttr() const { return m_cellAttr; }

protected:
    void WriteAttributes(LittleEndianWriter* writer) const;

private:
    void Set(int byte, int shift, int mask, int value)
    {
        m_cellAttr[byte] = static_cast<std::uint8_t>((m_cellAttr[byte] & ~(mask << shift)) | ((value & mask) << shift));
    }
    int Get(int byte, int shift, int mask) const { return (m_cellAttr[byte] >> shift) & mask; }

    int m_row = 0;
    int m_column = 0;
    std::uint8_t m_cellAttr[3] = {0, 0, 0};
};

class BIFFRecord {
public:
    virtual ~BIFFRecord() = default;
    virtual void Write(LittleEndianWriter* writer) = 0;
    static void Write(LittleEndianWriter* writer, std::uint16_t id, std::uint16_t length)
    {
        BIFF_Write(writer, id, length);
    }
};

class excelBOF : public BIFFRecord {
public:
    void Write(LittleEndianWriter* writer) override;
    int version = 2;
    int docType = 0x10;
};

class excelEOF : public BIFFRecord {
public:
    void Write(LittleEndianWriter* writer) override;
};

class excelNUMBER : public BIFFRecord, public excelValueAttributes {
public:
    excelNUMBER(const excelValueAttributes& attributes, double v) : excelValueAttributes(attributes), value(v) {}
    void Write(LittleEndianWriter* writer) override;
    double value;
};

class excelLABEL : public BIFFRecord, public excelValueAttributes {
public:
    // `text` is cut to its first 255 bytes.
    excelLABEL(const excelValueAttributes& attributes, const std::string& text);
    void Write(LittleEndianWriter* writer) override;
    std::string text;
};

struct excelFONT {
    std::string name = "Arial";
    int height = 200; // twips
    int style = 0;    // bit 0 bold, bit 1 italic
    Color color = 0xFF000000;
};

struct ExcelCell {
    enum Type { Empty = 0, Number = 1, Text = 2 };

    void SetValue(double v)
    {
        value = v;
        type = Number;
    }
    void SetValue(const std::u16string& t)
    {
        text = t;
        type = Text;
    }
    void clear()
    {
        text.clear();
        value = 0.0;
        type = Empty;
    }
    // The cell's NUMBER or LABEL record (nothing for an empty cell); the text
    // in Windows-1252.
    void Write(LittleEndianWriter* writer) const;

    excelValueAttributes attributes;
    std::u16string text;
    double value = 0.0;
    int type = Empty;
    int formatIndex = 0;
    int fontIndex = 0;
    int xfIndex = 0;
    int orientation = 0;
};

// Takes the rows of a grid that streams them, in row order, each once.
class GridRowSink {
public:
    virtual ~GridRowSink() = default;
    // `row` counts from 0; `cells` goes with the call and may be changed.
    virtual void TakeRow(std::size_t row, std::vector<ExcelCell>& cells) = 0;
};

class CMiniExcel {
public:
    static constexpr int kBiff2Formats = 64;
    static constexpr int kXFCombinations = 8191;
    // The rows of an Excel 2.1 sheet (and a BIFF2 file holds one sheet):
    // readers refuse a file with more.
    static constexpr std::size_t kExcel21Rows = 16384;
    // The columns of an Excel 2.1 sheet: BIFF2 addresses columns 0 to 255.
    static constexpr std::size_t kExcel21Columns = 256;

    explicit CMiniExcel(bool colourFonts);
    CMiniExcel(const CMiniExcel&) = delete;
    CMiniExcel& operator=(const CMiniExcel&) = delete;

    // ERR_INCONSISTENCY for a row already handed on (below FirstHeldRow).
    ExcelCell& GetCellOrGrow(unsigned row, unsigned column);
    // The cell must exist (GetCellOrGrow first).
    void SetCellFormat(unsigned row, unsigned column, const std::string& format);
    void SetCellFont(unsigned row, unsigned column, const std::string& name, int height, int style, Color color);
    void SetCellOrientation(unsigned row, unsigned column, int degrees);
    // Keeps `count` and `widths` (not owned) when count is above 0.
    void SetColWidth(int count, const int* widths);
    bool WBookIsEmpty() const { return m_rows.empty() && m_firstRow == 0; }

    // From now on ReleaseRowsBelow hands rows on to `sink` (not owned; null:
    // the grid keeps every row again).
    void StreamRowsTo(GridRowSink* sink) { m_sink = sink; }
    // With a sink: hands the rows below `row` that the grid holds to it, in
    // order, and forgets them; without one nothing happens. A row past the
    // last one held (not made yet) is handed on when it is made and released.
    void ReleaseRowsBelow(std::size_t row);
    // The first row the grid holds: Rows()[i] is row FirstHeldRow() + i.
    std::size_t FirstHeldRow() const { return m_firstRow; }

    // Writes a new Excel 2.1 file at `path`, the grid first fitted to the
    // sheet (FoldColumnsPast at kExcel21Columns, SpillLongTexts at 255
    // bytes): ERR_WRONG_PARAM for an empty path, ERR_OUT_DOC_CANNOT_FIT_DATA
    // (the message names the limit) when cells lie beyond the sheet's
    // kExcel21Rows rows, before any file is made, ERR_FILE_CREATE when it exists or cannot be created, ERR_FILE_IO
    // for a failed write or close, which leave no file behind.
    void SaveToExcel21File(const std::wstring& path);
    // The plain dump into an open file: BOF, CODEPAGE, the number cells, the
    // text cells, EOF. The file stays open. The grid is fitted and
    // ERR_OUT_DOC_CANNOT_FIT_DATA thrown before anything is written, as
    // above.
    void Write(const FilePtr& file);
    // The rows up to the last that holds a cell with content, those handed
    // on included.
    std::size_t UsedRows() const;
    // Keeps every row within `columns` columns without losing a cell: where
    // a row holds content in column `columns` - 1 or beyond, the shown texts
    // of those cells, in column order, become the lines of one text cell in
    // the last column (the attributes of the first of them kept), and the
    // row ends there. True when a row was folded.
    bool FoldColumnsPast(std::size_t columns);
    // The same for one row.
    static bool FoldRowPast(std::vector<ExcelCell>& cells, std::size_t columns);
    // Keeps every text cell within `bytes` bytes of Windows-1252 (an Excel
    // 2.1 LABEL holds 255) without losing its text: a longer text is cut
    // after its last line break or blank within the limit (else at the
    // limit), and the rest goes on in the same column of rows inserted
    // below its row, each piece with the cell's attributes. True when a row
    // was inserted.
    bool SpillLongTexts(std::size_t bytes);

    const std::vector<std::vector<ExcelCell>>& Rows() const { return m_rows; }
    std::vector<std::vector<ExcelCell>>& Rows() { return m_rows; }
    const std::vector<std::string>& Formats() const { return m_formats; }
    const std::vector<excelFONT>& Fonts() const { return m_fonts; }
    int ColWidthCount() const { return m_colWidthCount; }
    const int* ColWidths() const { return m_colWidths; }

    bool m_colourFonts;
    int m_maxEntries = 255;
    // The format table's own limit: BIFF2's six bits; XLSX and ODS raise it.
    int m_maxFormats = kBiff2Formats;
    bool m_rowLimitNoted = false;

private:
    void WriteExcel21(LittleEndianWriter& writer);
    // ERR_OUT_DOC_CANNOT_FIT_DATA when UsedRows() passes kExcel21Rows.
    void RefuseRowsPastExcel21() const;

    std::vector<std::vector<ExcelCell>> m_rows;
    // The rows handed on: the first row held, and the rows up to the last
    // handed-on one with content.
    std::size_t m_firstRow = 0;
    std::size_t m_usedHandedOn = 0;
    GridRowSink* m_sink = nullptr;
    int m_colWidthCount = 0;
    const int* m_colWidths = nullptr;
    std::vector<std::string> m_formats;
    std::vector<excelFONT> m_fonts;
    std::map<std::string, int> m_formatIndex;
    std::map<std::tuple<std::string, int, int, Color>, int> m_fontIndex;
};

} // namespace VUD
} // namespace Corvanta
