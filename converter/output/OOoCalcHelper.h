#pragma once
// The package writers of the worksheet grid (`CMiniExcel`): an Office Open XML
// workbook (XLSX) of three sheets, the first holding every cell of the grid,
// and an OpenDocument spreadsheet (ODS) of one table.
//
// Parts are UTF-8 XML written through the engine's ZIP functions. The sheet's
// rows are written as the grid hands them on (CMiniExcel::StreamRowsTo),
// into spools that move into files beside the package past their first
// megabyte, and the package is put together at the end. The XLSX shared
// strings (one entry per text cell, in sheet order) are spooled with the
// rows. What the writer keeps in memory for the whole document is the used
// range, the string count, the style lists and the font faces, never the
// cells. Texts, face names and format codes go through the engine's XML
// routine, so characters XML forbids are dropped. A write that fails
// part-way closes the archive and removes the partial package, and the
// spools go with the writer.

#include "converter/Util/Archive.h"
#include "converter/output/MiniExcel.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Corvanta {
namespace VUD {

// One ODS cell style: a representative font of the grid and a number format.
struct FontFormatCombination {
    int fontIndex = 0;
    int formatIndex = 0;
};

class OOoCalcHelper : private GridRowSink {
public:
    // The sheet of an XLSX workbook: columns A to XFD, 1,048,576 rows.
    static constexpr std::size_t kXlsxColumns = 16384;
    static constexpr std::size_t kXlsxRows = 1048576;
    // The sheet that LibreOffice (7.4 and later) opens from an ODS file
    // without losing cells: 16,384 columns, 1,048,576 rows.
    static constexpr std::size_t kOdsColumns = 16384;
    static constexpr std::size_t kOdsRows = 1048576;

    // `grid` is not owned and must outlive the writer.
    explicit OOoCalcHelper(CMiniExcel* grid);
    // Frees the lists; an archive left open by a failed write is closed.
    ~OOoCalcHelper() override;
    OOoCalcHelper(const OOoCalcHelper&) = delete;
    OOoCalcHelper& operator=(const OOoCalcHelper&) = delete;

    // The grid hands its rows to this writer from now on, each written out
    // as it comes, for an XLSX package (StreamXLSX) or an ODS one
    // (StreamODS) to be written at `path`, beside which the spools go; the
    // conversion releases the rows of each page once no later page writes
    // into them. A writer that was not streaming when asked to write takes
    // the grid's rows then, and leaves the grid as it was (but for the
    // folds and styles of its cells).
    void StreamXLSX(const std::wstring& path);
    void StreamODS(const std::wstring& path);

    // Writes the XLSX package at `path`, replacing a file there:
    // ERR_WRONG_PARAM for an empty path, ERR_OUT_DOC_CANNOT_FIT_DATA (the
    // message names the limit) for a grid of more rows than the sheet
    // holds, before any file is made, the archive's errors otherwise. A row
    // of more columns than the sheet holds keeps the texts of the last and
    // further cells as lines of its last cell (CMiniExcel::FoldColumnsPast).
    void WriteToExcel2007(const std::wstring& path);
    // Writes the ODS package at `path`, with the same limits as for XLSX
    // (kOdsRows, kOdsColumns); once per object.
    void WriteODS(const std::wstring& path);

    // The XLSX style list of a row: one entry per distinct (format, font,
    // orientation) of the written cells in first-met order, stored (index)
    // in each written cell's xfIndex.
    void IntializeXfIndices(std::vector<ExcelCell>& cells);
    // The ODS cell style for a cell's font and format, made when new.
    // ERR_INCONSISTENCY for a font index outside the grid's table.
    int GetCellStyleNumberAndHandleFonts(int font, int format);

    // The XLSX parts, each into the open archive.
    void CreateDocPropsAppExcel2007();
    void CreateDocPropsCoreExcel2007();
    void Create_relsExcel2007();
    void CreateXLWorkbookExcel2007();
    // The first sheet around the rows written so far.
    void CreateXLSheet1XLSX();
    void CreateXLSheet2XLSX();
    void CreateXLSheet3XLSX();
    void CreateXLSharedStringsXLSX(int textCount);
    void CreateXLStylesXLSX();
    void CreateContentTypesExcel2007(int textCount);
    void CreateXL_relsExcel2007(int textCount);

    // Thin forwards to the archive functions.
    void OpenArchive(const std::wstring& path);
    void CloseArchive();
    void OpenCurrentFile(const std::wstring& name, bool compress = true);
    void Write(const std::string& text);
    void WriteN(const unsigned char* bytes, std::uint32_t count);
    void CloseCurrentFile();
    void AddFile(const std::wstring& name, const unsigned char* bytes, std::uint32_t count);

    // The A1 name of a cell, both counted from 0: (27, 4) gives AB5.
    static std::string CellReference(unsigned column, unsigned row);
    // The SpreadsheetML textRotation of an orientation in degrees: 1 to 180
    // as they are, 270 to 359 as the clockwise turns 91 to 180, 0 for none
    // and for 181 to 269, which are written unturned.
    static int TextRotation(int degrees);

    std::vector<std::unique_ptr<FontFormatCombination>> m_combinations;
    std::vector<std::string> m_fontFaces;
    std::vector<int> m_fontAlias;
    CMiniExcel* m_grid;
    // Every cell format of the XLSX styles wraps its text.
    bool m_wrapText = false;
    ArchiveFilePtr m_archive = nullptr;

private:
    enum class Stream { None, XLSX, ODS };

    // Each row as the grid hands it on: wider rows than the sheet fold into
    // their last cell (CMiniExcel::FoldRowPast), whose lines then wrap; the
    // row is styled and written into the spools.
    void TakeRow(std::size_t row, std::vector<ExcelCell>& cells) override;
    void TakeXLSXRow(std::size_t row, std::vector<ExcelCell>& cells);
    void TakeODSRow(const std::vector<ExcelCell>& cells);
    // `handedOn`: the grid hands its rows on as they are done; else the
    // writer takes the whole grid when it writes.
    void StartStream(Stream kind, bool handedOn, const std::wstring& beside);
    // ERR_OUT_DOC_CANNOT_FIT_DATA naming `format` and the limit for a grid
    // of more than `rows` rows; else the grid hands on every row left, or
    // the writer takes every row of the grid.
    void FitAndTakeRows(std::size_t rows, const char* format);
    // The package of `kind` at `path` with `parts`: the rows taken, then the
    // parts written around them.
    void WriteStreamed(const std::wstring& path, Stream kind, std::size_t rows, const char* format,
                       void (OOoCalcHelper::*parts)());
    void WritePackage(const std::wstring& path, void (OOoCalcHelper::*parts)());
    void WriteXLSXParts();
    void WriteODSParts();
    // The ODS font of each font of the grid's table not aliased yet.
    void MergeODSFonts();
    // content.xml up to its first row.
    std::string ODSContentHead();

    Stream m_stream = Stream::None;
    bool m_handedOn = false;
    // The rows written (XLSX: sheet1's rows and the shared strings; ODS:
    // the table's rows), in order.
    class PartSpool;
    std::unique_ptr<PartSpool> m_rowsXml;
    std::unique_ptr<PartSpool> m_stringsXml;
    std::size_t m_rowsTaken = 0;
    int m_textCount = 0;
    // The used range: the last row and column holding a written cell.
    bool m_anyWritten = false;
    std::size_t m_lastWrittenRow = 0;
    std::size_t m_lastWrittenColumn = 0;
    // The XLSX style list (cellXfs after the default one).
    std::vector<int> m_xfFonts, m_xfFormats, m_xfOrientations;
    // The first font below 8 pt of each face, style and colour.
    std::map<std::tuple<std::string, int, Color>, int> m_firstSmallFont;

    // Style look-ups: (format, font, orientation) of the XLSX list and
    // (font alias, format) of the ODS combinations to their positions.
    std::unordered_map<std::uint64_t, int> m_xfIndex;
    std::unordered_map<std::uint64_t, int> m_combinationIndex;
    std::unordered_map<std::string, std::size_t> m_fontFaceIndex;
};

} // namespace VUD
} // namespace Corvanta
