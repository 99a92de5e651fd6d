#pragma once
// The package writers of the worksheet grid (`CMiniExcel`): an Office Open XML
// workbook (XLSX) of three sheets, the first holding every cell of the grid,
// and an OpenDocument spreadsheet (ODS) of one table.
//
// Parts are UTF-8 XML built in memory and written through the engine's ZIP
// functions. Texts, face names and format codes go through the engine's XML
// routine, so characters XML forbids are dropped. A write that fails part-way
// closes the archive and removes the partial package.

#include "converter/Util/Archive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvanta {
namespace VUD {

class CMiniExcel;

// One ODS cell style: a representative font of the grid and a number format.
struct FontFormatCombination {
    int fontIndex = 0;
    int formatIndex = 0;
};

class OOoCalcHelper {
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
    ~OOoCalcHelper();
    OOoCalcHelper(const OOoCalcHelper&) = delete;
    OOoCalcHelper& operator=(const OOoCalcHelper&) = delete;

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

    // The XLSX style list: one entry per distinct (format, font, orientation)
    // of the written cells in first-met order, stored (index) in each written
    // cell's xfIndex; `textCount` counts the text cells.
    void IntializeXfIndices(std::vector<int>& fonts, std::vector<int>& formats, std::vector<int>& orientations,
                            int& textCount);
    // The ODS cell style for a cell's font and format, made when new.
    // ERR_INCONSISTENCY for a font index outside the grid's table.
    int GetCellStyleNumberAndHandleFonts(int font, int format);

    // The XLSX parts, each into the open archive.
    void CreateDocPropsAppExcel2007();
    void CreateDocPropsCoreExcel2007();
    void Create_relsExcel2007();
    void CreateXLWorkbookExcel2007();
    void CreateXLSheet1XLSX(const std::vector<int>& fonts, const std::vector<int>& formats,
                            const std::vector<int>& orientations);
    void CreateXLSheet2XLSX();
    void CreateXLSheet3XLSX();
    void CreateXLSharedStringsXLSX(int textCount);
    void CreateXLStylesXLSX(const std::vector<int>& fonts, const std::vector<int>& formats,
                            const std::vector<int>& orientations);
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
    // Fits the grid to a sheet of `rows` and `columns`: more rows are
    // ERR_OUT_DOC_CANNOT_FIT_DATA naming `format` and the limit; wider rows
    // fold into their last cell, whose lines then wrap.
    void FitGrid(std::size_t rows, std::size_t columns, const char* format);
    void WritePackage(const std::wstring& path, void (OOoCalcHelper::*parts)());
    void WriteXLSXParts();
    void WriteODSParts();
    void MergeODSFonts();
    std::string ODSContent();

    // Style look-ups: (format, font, orientation) of the XLSX list and
    // (font alias, format) of the ODS combinations to their positions.
    std::unordered_map<std::uint64_t, int> m_xfIndex;
    std::unordered_map<std::uint64_t, int> m_combinationIndex;
    std::unordered_map<std::string, std::size_t> m_fontFaceIndex;
};

} // namespace VUD
} // namespace Corvanta
