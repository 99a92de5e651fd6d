#pragma once
// The spreadsheet writer: turns the selected pages of a conversion document
// into spreadsheet cells, one conversion job per object. The analysed pages
// become a worksheet grid saved as Excel 2.1, XLSX or ODS, or stream into a
// CSV file or text or a table preview; the fixed-position conversions write
// every selected token into the cell its row and column give, as XML
// Spreadsheet 2003, Excel 2.1 or CSV.
//
// The structure calculation of the custom spreadsheet mode measures the
// tables of the pages and writes their column dividers (and the shift of
// even pages) into the custom structure (PDF2SpreadsheetDividers.cpp).

#include "converter/Types.h"
#include "converter/Util/File.h"
#include "converter/VertLine.h"

#include <cstddef>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corvanta {
namespace VUD {

class CMiniExcel;
class Document;
class OOoCalcHelper;
class Section;
class Page;
class ProgressMonitor;
class Token;

// Writes into `out` the fraction that the percentage `in` stands for, with as
// many significant digits as its integer part and the decimals of `format`
// ("0.0%" and so on) ask: 12.5 with "0.0%" gives 0.125.
void AdjustToPercentFormat(std::u16string& out, const std::u16string& in, const std::string& format);

// The format text of a custom column type: "D", "@" or "-";
// ERR_WRONG_PARAM, carrying the value, for any other value.
std::string ColumnTypeEnumToStr(VertLine::ColumnType type);

// Whether the parentheses of a cell's text pair up ("(12)", "12", not "12)"
// or "(3"): a number text whose parentheses do not is a list mark or part
// of a sentence, kept as text.
bool PairedParentheses(const std::u16string& text);

// Whether every run of blanks standing between two digits of a cell's text
// parts groups of three digits ("1 234", "12 345.5"), as a thousands
// separator does. Otherwise the blanks part numbers set side by side in one
// cell ("1 0.25 0"), which read as one number would be another value.
bool BlanksAreGroupSeparators(const std::u16string& text);

// Whether a cell's text becomes a number of the sheet: a number
// (IsAnyKindOfNumber, the decimal comma as given) whose parentheses pair up
// and whose blanks are group separators.
bool IsNumberCellText(const std::u16string& text, bool decimalComma);

// Sets `selected` of every rotated text token of the chain to `value`; true
// when there was one.
bool MarkRotatedTokens(Token* chain, bool value);

// Gives the dots that the layout took as a token's leader back to its text
// (AppendDrawnLeader) where they lead from no word to another word of the
// row: a plot's dots, a row of dots standing apart, a fill-in line after a
// label. Between two words of a row a leader is the gap between their cells.
void KeepDotsThatLeadNowhere(Token* chain);

class PDF2Spreadsheet {
public:
    // What one conversion produces.
    enum ConversionType {
        CT_MSExcel21 = 0,
        CT_CSV = 1,
        CT_OOoCalc = 2,
        CT_MSExcel2007 = 3, // also the kind of the structure calculation
        CT_TablePreview = 4,
    };

    // The sections whose column lines the structure calculation finds (all
    // when empty), and whether it works over the whole width instead of
    // between a table's skipped margins.
    struct CSCalcParams {
        std::set<std::size_t> sections;
        bool recalcPadding = false;
    };

    // ERR_WRONG_PARAM for a null document.
    explicit PDF2Spreadsheet(Document* doc);
    ~PDF2Spreadsheet();
    PDF2Spreadsheet(const PDF2Spreadsheet&) = delete;
    PDF2Spreadsheet& operator=(const PDF2Spreadsheet&) = delete;

    // With `structureOnly` in the custom spreadsheet mode: the structure
    // calculation over `range` ((0, 0): every page), written into the
    // records of the ranges it covers; ERR_WRONG_PARAM for pages the
    // document lacks, ERR_ABORTED when the monitor cancels. Any other
    // call is an output conversion: ERR_NOT_IMPLEMENTED.
    void Conversion_Excel_Auto21(ProgressMonitor* monitor, const std::wstring& path, std::wstring& text, Table& table,
                                 ConversionType type, const PageRange& range, bool structureOnly,
                                 const CSCalcParams& params);
    // Makes `pageNo` the current page: loaded, drawn, its tokens marked.
    void Initalize_Conversion_Variables(PageNumber pageNo, ProgressMonitor* monitor);
    // The fixed-position conversions: every selected text token of the
    // selected pages at (row + page offset, column) of the layout analysis.
    // ERR_WRONG_PARAM for an empty path, ERR_FILE_SAVE when it exists,
    // ERR_FILE_OPEN when it cannot be created; a failed or cancelled run
    // leaves no file. XML Spreadsheet 2003, every value a string:
    void Conversion_FixedPosSize_2_Excel_2003(const std::wstring& path, ProgressMonitor* monitor);
    // Excel 2.1 through the grid's plain dump; four rows between pages.
    void Conversion_FixedPosSize_2_Excel_2_1(const std::wstring& path, ProgressMonitor* monitor);
    // CSV without a byte-order mark; four rows between pages.
    void Conversion_FixedPosSize_2_CSV(const std::wstring& path, ProgressMonitor* monitor);
    // Where CSV cells go: the CSV file when open, else the CSV text.
    std::ostream& GetCSVStream();
    // The A1 name of a cell: column from 1, row from 0 (27, 0 gives AA1),
    // both moved by the cell-name shifts.
    std::wstring GetCellNameW(int column, int row) const;

    // Cell values. Columns count from 1; the grid stores column - 1.

    // The number format of a cell text: "@" for text, a currency, percent or
    // decimal format for a number (whose blanks and currency signs leave
    // `text`), empty for a number of more than three decimals. `columnType`
    // is the custom spreadsheet column type ("D", "@", "-" or empty). In an
    // XLSX conversion a text with a date value of 1 or more (the token's
    // serial date) gets the date format of the document's date order.
    void GetTokenFontPaddedText_Excel_Auto21(std::u16string& text, const std::string& columnType, bool isNumber,
                                             std::string* format, int dateValue = 0) const;
    // One typed, formatted cell of a grid conversion; `token` may be null.
    // A number cell keeps `shown` (the page's text of the number; `text`
    // when null) as the text the sheet shows for it.
    void MiniExcelCellNew(CMiniExcel& grid, unsigned row, unsigned column, std::u16string& text,
                          const std::string& format, int halfPoints, int style, const Token* token,
                          const std::u16string* shown = nullptr);
    // The chain clean-up of the fixed-position conversions: wrapped cell
    // lines joined, columns that overlap their neighbour set apart.
    void PlaceFixedPosCells(Token*& chain);
    // One number or text cell of the fixed-position conversion.
    void MiniExcelCell(CMiniExcel& grid, unsigned row, unsigned column, const std::u16string& text);
    static bool IsNumberWith_Decimal_Commas(const std::u16string& text);
    // 0 no; 1 or 2 (points present) for a European number.
    static int IsNumberWithPoints_And_Decimal_Comma(const std::u16string& text);
    // One CSV field, into the file when open, else into the CSV text.
    // ERR_FILE_IO when the file refuses it.
    void CSVCell(int row, int column, const std::u16string& text, bool quote);
    void TableCell(Table& table, int row, int column, const std::u16string& text);
    void Excel2003Cell(int row, int column, const std::u16string& text);
    // The format an automation interface would take; applied to nothing.
    void Excel_Automation_NumberFormat(void* range, const std::u16string& text, int type) const;

    // Token passes before the layout analysis of a page. Splits tokens at
    // the first gap of four spaces unless a token of the same edges has
    // none; true when one was split.
    bool Split4SpaceTokens(Token* chain);
    // Unselects the repeated-character runs (with `keepExact` not those that
    // are one exactly).
    void UnMarkNonConvertToExcelTokens(bool keepExact);
    // Puts `saved` back as the page's first token when the chain was
    // replaced (character recognition).
    void RestoreTokensAfterOCR(Token* saved);
    // Whether the band (bottom < 0: without lower bound) holds a selected
    // text of more than one rule character.
    bool bTokensInSectionAreaExist(Token* chain, int bandTop, int bandBottom) const;
    // "12.5% $1,000" becomes two tokens.
    void Split2NumberTokens(Token* chain);
    // Joins lone currency signs with their numbers and closes the gap of
    // blanks and underscores after a leading sign; the number of joins.
    int MergeSWithNumber(Token* chain);
    // Passes over the positioned chain.
    void RemoveGarbageExcelRows(Token* chain);
    void RemoveLeadingDots(Token* chain);
    void CheckVerticalPos(Token* chain);
    void MergeCloseRows(Token* chain);
    void ImproveTokensPositions(Token* chain);
    // A row of one cell over a table (its heading, a form's title) goes
    // into the column of the table below it that it starts in.
    void PlaceHeadingRows(Token* chain);
    void Improve1TokRowPositions(Token* chain);
    void CorrectTokensX2(Token* chain);
    // Lines of text wrapped inside one table cell become that cell's lines:
    // between the same horizontal rules of a table ruled row by row, or,
    // without such rules, a line of text only under cells of the line above
    // it and close below it. The lines of a cell are joined with line
    // breaks; the rows after a joined row move up. True when a cell got a
    // line break. A cell moved before the first token starts the chain:
    // `chain` and the page tokenizer's chain then begin with it.
    bool JoinWrappedCellLines(Token*& chain);
    // The lines of one cell of a table ruled with graphic lines become that
    // cell's lines, whatever their spacing, and a row of the table goes into
    // one sheet row (MarkRuledTableTokens first): a cell of one line set in
    // the middle of a taller row
    // stands beside the first lines of the others. Cells whose inner column
    // lines are missing keep the sheet columns of their text. The rows left
    // empty move up. True when a cell got a line break; `chain` as for
    // JoinWrappedCellLines.
    bool JoinRuledCellLines(Token*& chain);
    // The sheet columns that the chain's selected text tokens hold.
    static std::set<int> HeldColumns(Token* chain);
    // The columns of `held` that no selected text token of the chain holds
    // any more (the joins took their words into cells of other columns)
    // close up: the columns right of each move left. Not for the custom
    // mode, whose columns stay those of its dividers.
    static void CloseUpEmptiedColumns(Token* chain, const std::set<int>& held);
    // Finds the page's tables ruled with graphic lines and notes the tokens
    // standing in them, for JoinWrappedCellLines (which leaves them to
    // JoinRuledCellLines) and for the block rows between them.
    void MarkRuledTableTokens(Token* chain);
    // Skip-type padding columns at the edges of section `index` of the
    // current page (custom spreadsheet mode): kept positions with `keep`,
    // else from the extent of the section's text.
    void CalcOrAddPaddingColumns(unsigned long index, bool keep, int leftPad, int rightPad) const;
    // Passes the conversion does not run. With UseVertGraphicLines, splits
    // tokens at the vertical graphic lines crossing them.
    void SplitTokens(Token* chain);
    // Number tokens move into the next column where a number of that column
    // ends within half a font size of them; the columns examined.
    int MoveHitNumTokensRight(Token* chain, const Section& section);
    // Tokens of column i + 1 aligned with column i, or cut by divider i with
    // one of it, move to column i; numbers never move.
    int MoveHitTokensLeft(Token* chain, const Section& section);
    // With TrailMinusesExcel: "123-" becomes "-123".
    void MoveTrailingMinus(std::u16string& text) const;

    // Column detection of the divider recalculation. A column set holds at
    // most kMaxTableColumns columns: the widest page PDF allows (14,400
    // points) holds no more columns of 7 points. An operation that would
    // need more gives up (the table keeps its dividers). Rows are the
    // tokens' row numbers; a band bottom below 0 means the whole page.
    static constexpr int kMaxTableColumns = 2048;
    struct TableCols {
        std::vector<float> l, r;
        int Count() const { return static_cast<int>(l.size()); }
        // False (nothing added) at the limit.
        bool Add(float left, float right);
        bool Insert(int at, float left, float right);
        void Erase(int at);
        void Clear();
    };
    struct TableHeader {
        TableCols cols;
        int row = 0;
        // 1 a one-row header, 2 the header row and the row above it.
        int kind = 0;
        // The most columns one row of the band had.
        int maxRowCols = 0;
        // The column counts of the candidate and of the row that made it.
        int candCount = 0;
        int rowCount = 0;
    };
    // The header row and its columns; false when a row needs more columns
    // than the limit (a band without usable tokens gives 0 columns).
    bool FillTableHeader(Token* chain, TableHeader& header, const Page* page, int top, int bottom);
    // The columns of the candidate header row `use` merged with those of the
    // row after it, `rowCols`; false at the column limit.
    bool MergeHeaderColumns(Token* chain, const TableCols& use, const TableCols& rowCols,
                            const std::vector<bool>& numeric, bool band, int candRow, int bottom,
                            TableCols& merged) const;
    // Whether current-row column j joins merged column i - 1.
    bool bColsShouldBeMerged(Token* chain, const TableCols& merged, const TableCols& row, int i, int j, bool band,
                             int candRow, int bottom) const;
    // Whether the columns look like a table for the rows around `row`.
    bool bTableRow(Token* chain, const TableCols& cols, int row, int above, int below, double ratio, bool band, int top,
                   int bottom) const;
    // Marks the body tokens crossing a whole inner header column as long.
    void MarkLongTokens(Token* chain, const TableHeader& header, int top, int bottom);
    bool IsLongToken(const Token* t) const { return m_longTokens.count(t) != 0; }
    int MaxTableRow(Token* chain, int top, int bottom, int headerRow) const;
    static int TableTopRow(Token* chain, int top, int bottom);
    static int MaxTokenYPos(Token* chain);
    static int YHeader(Token* chain, int row);
    static int YMaxTableRow(Token* chain, int row);
    // Takes the first page's header columns when they agree with `current`.
    static bool Head1stPageExchange(const TableCols& first, TableCols& current);
    // The body columns between xMin and xMax.
    bool FindPureCols(TableCols& pure, const TableCols& header, int headerRow, int lastRow, Token* chain, float xMin,
                      float xMax) const;
    void MergePureCols(TableCols& pure, const TableCols& header, int headerRow, int headerKind, int lastRow,
                       Token* chain);
    bool CheckHorHeaderSegments(TableCols& segments, double& segY, TableHeader& header, int lastRow, Token* chain,
                                Page& page) const;
    void MergePureColsUsingHorSegms(TableCols& pure, const TableCols& segments, double segY, int lastRow,
                                    Token* chain) const;
    bool SplitColsUsingVertLines(TableCols& pure, const TableCols& header, Page& page, int yHeader, int yLast) const;
    bool FinalProcessing(TableCols& pure, TableHeader& header, int lastRow, Token* chain, Page* page);
    bool bSubColsInsideCol(TableCols& pure, Token* chain, float from, float to, int j, int firstRow, int lastRow) const;
    void AdjustColBorders(TableCols& pure, int firstCol, int lastCol, int firstRow, int lastRow, Token* chain) const;
    // Writes the dividers into `section` (0), or with `firstOnly` returns
    // the position of the first one and changes nothing.
    int CalcVertLinesPos(const TableCols& pure, const TableCols& header, int headerRow, int lastRow, Token* chain,
                         Section& section, bool firstOnly, const Page* page) const;
    // Removes the dividers of columns without a token of the table's rows.
    void RemoveEmptyCols(int firstRow, int headerRows, Section& section);

    // The CSV text collected without a file.
    std::string CSVText() const { return m_csvText.str(); }
    // The rows the sheet of a running grid conversion holds (0 when none
    // runs): the XLSX and ODS sheets of a long document hold the rows of
    // their last pages only, having handed the others on to their writer.
    std::size_t SheetRowsHeld() const;
    void SetConversion(ConversionType type) { m_conversion = type; }

private:
    // The grid, CSV and preview conversion: its records (the run's, each
    // page's, each token's cell, the custom mode's row band) and its steps,
    // which Conversion_Excel_Auto21 runs in order.
    struct RowBand;
    struct SheetRun;
    struct SheetPage;
    struct SheetCell;
    // Checks the output, loads the first selected page and makes the sheet
    // and its writer; false when there is nothing to convert.
    bool StartSheetRun(SheetRun& run);
    // Reports the page and places it below the rows of the pages before.
    void BeginSheetPage(SheetRun& run, SheetPage& page);
    // The page's tokens split and joined, laid out into rows and columns,
    // the rows arranged (ArrangeSheetRows).
    void PrepareSheetTokens(SheetRun& run, SheetPage& page);
    void ArrangeSheetRows(SheetRun& run, Token*& chain);
    // Hands the rows that no token of the page can reach, and that are
    // above the page before, on to the sheet's writer.
    void HandOnRowsOutOfReach(SheetRun& run, const SheetPage& page);
    // Every text token of the chain into its cell (WriteSheetToken), with
    // an empty row between blocks far apart (SeparateDistantBlocks).
    void WriteSheetTokens(SheetRun& run, SheetPage& page);
    // Runs a token's steps in order; false when the empty row between
    // blocks is not to be looked for after it.
    bool WriteSheetToken(SheetRun& run, SheetPage& page, Token& token);
    // The token's text and custom section; false for a token that makes no
    // cell (inactive, in a header or footer band, a Skip column, blank).
    bool TakeSheetToken(const SheetRun& run, const SheetPage& page, Token& token, SheetCell& cell) const;
    // Excel 2.1: true (the rest of the page left out, the limit noted once)
    // at the sheet's last rows.
    bool SheetRowsExhausted(SheetRun& run, SheetPage& page, const Token& token);
    // Custom mode: whether the token goes into the row band, which the row
    // lines it passes close and write.
    void PlaceInRowBand(SheetRun& run, SheetPage& page, const Token& token, SheetCell& cell);
    int OutputColumn(const SheetRun& run, const SheetCell& cell, const Token& token) const;
    // Custom mode outside a band: empty rows eliminated; false past row 255
    // of an unfolded table.
    bool FollowCustomRows(const SheetRun& run, SheetPage& page, SheetCell& cell) const;
    // The rows used, the text size, the font style and the column's width.
    void MeasureSheetCell(SheetRun& run, SheetPage& page, const Token& token, SheetCell& cell) const;
    // Number or text, and the cell's format.
    void TypeSheetCell(const SheetRun& run, const SheetPage& page, Token& token, SheetCell& cell);
    // Into the row band, the page's CSV or preview cells, or the grid.
    void PutSheetCell(SheetRun& run, SheetPage& page, const Token& token, SheetCell& cell);
    void PutInRowBand(SheetRun& run, SheetPage& page, const Token& token, const SheetCell& cell);
    void PutInGrid(SheetRun& run, SheetPage& page, const Token& token, SheetCell& cell);
    void SeparateDistantBlocks(const SheetRun& run, const Token& token, bool gapCheck);
    // The page's CSV or preview cells so far, and the row band into sheet
    // row `row`.
    void WriteTextCells(SheetRun& run, SheetPage& page);
    void WriteRowBand(SheetRun& run, SheetPage& page, int row, bool useAlternative);
    // The page's last cells written, its rows counted, the page let go.
    void EndSheetPage(SheetRun& run, SheetPage& page);
    // Loads the next selected page; false after the last.
    bool NextSheetPage(SheetRun& run);
    // Closes the CSV, or writes the sheet.
    void FinishSheetRun(SheetRun& run);

    void RecalculateStructure(ProgressMonitor* monitor, const PageRange& range, const CSCalcParams& params);
    // The offset of this page's table against the first section's dividers,
    // recorded as the range's shift of even pages.
    void MeasureShift(const TableCols& pure, const TableHeader& header, int lastRow, Token* chain, Section& section);
    void LoadPage(PageNumber pageNo, bool glyphPass, ProgressMonitor* monitor);
    void CheckFixedPosPath(const std::wstring& path) const;
    // Custom spreadsheet mode: whether a token of the current page may fall
    // into a row band (the page's own row lines, or a section whose row
    // lines are calculated otherwise or shifted).
    bool RowBandsOnPage() const;
    // The next text token after `t` that is still a line of the page (not
    // joined into a cell), null at the chain's end.
    const Token* NextLineToken(const Token* t) const;
    // Whether both tokens stand in one table ruled with graphic lines.
    bool InOneRuledTable(const Token* a, const Token* b) const;
    // The text of a fixed-position Excel 2.1 or CSV cell.
    std::u16string FixedPosText(const std::u16string& text) const;
    // The face name and style code of a token's first font, for the grid.
    void TokenFont(const Token& token, std::string& face, int& style, Color& color) const;

    FileAutoRemove m_csvFileRemover;
    std::ofstream m_csvFile;
    std::ostringstream m_csvText;
    FileAutoRemove m_xmlFileRemover;
    std::ofstream m_xmlFile;
    std::unique_ptr<OOoCalcHelper> m_calcWriter;
    // The grid of the running grid conversion, null when none runs.
    const CMiniExcel* m_runningGrid = nullptr;
    int m_cellNameColShift = 0;
    int m_cellNameRowShift = 0;
    Document* m_doc;
    std::shared_ptr<Page> m_page;
    PageNumber m_pageNo = 0;
    bool m_europNumbers = false;
    ConversionType m_conversion = CT_MSExcel21;
    bool m_rowBandMode = false;
    int m_lastRow = 0;
    int m_lastCol = 0;
    int m_pageRowOffset = 0;
    int m_rowsUsed = 0;
    std::shared_ptr<File> m_outFile;
    std::unordered_set<const Token*> m_longTokens;
    // The tokens of the current page joined into a cell of a line above
    // them, and, for the tokens of a row that took lines in, the row
    // position of the last of them: the row's block ends there.
    std::unordered_set<const Token*> m_joinedLines;
    std::unordered_map<const Token*, int> m_joinedRowEnds;
    // The ruled table of each token of the current page that stands in one:
    // the rows of a table are one block.
    std::unordered_map<const Token*, std::size_t> m_ruledTables;
};

} // namespace VUD
} // namespace Corvanta
