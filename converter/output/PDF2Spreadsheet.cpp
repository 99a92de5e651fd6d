#include "converter/output/PDF2Spreadsheet.h"

#include "converter/Document.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/RightToLeftText.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/OutputStaging.h"
#include "converter/ProgressMonitor.h"
#include "converter/Section.h"
#include "converter/Util/FileSystem.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/MiniExcel.h"
#include "converter/output/OOoCalcHelper.h"
#include "converter/output/PageOutputSupport.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <map>
#include <memory>

namespace Corvanta {
namespace VUD {

namespace {

// The cells of a page in sheet order: a token that falls into a cell already
// holding text goes on in it after a blank, and a row's cells are written
// column by column whatever order the chain gave them in.
class PageCells {
public:
    void Add(int row, int column, const std::u16string& text)
    {
        std::u16string& cell = m_cells[{row, column}];
        if (!cell.empty() && !text.empty())
            cell += u' ';
        cell += text;
    }
    template <class Write> void Flush(Write write)
    {
        for (const auto& entry : m_cells)
            write(entry.first.first, entry.first.second, entry.second);
        m_cells.clear();
    }

private:
    std::map<std::pair<int, int>, std::u16string> m_cells;
};

// A percentage cell holds its fraction: true when `text` was rewritten.
bool PercentToFraction(std::u16string& text, const std::string& format)
{
    const std::size_t percent = format.find('%');
    if (percent == std::string::npos || percent == 0)
        return false;
    std::u16string adjusted;
    AdjustToPercentFormat(adjusted, text, format);
    text = adjusted;
    return true;
}

} // namespace

PDF2Spreadsheet::PDF2Spreadsheet(Document* doc) : m_doc(doc)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_europNumbers = doc->ConvOptions.GetEuropNumbers();
    InitStreamStdLocale(m_csvText);
}

PDF2Spreadsheet::~PDF2Spreadsheet() = default;

void PDF2Spreadsheet::Initalize_Conversion_Variables(PageNumber pageNo, ProgressMonitor* monitor)
{
    m_pageNo = pageNo;
    m_rowsUsed = 0;
    LoadPage(pageNo, true, monitor);
}

void PDF2Spreadsheet::LoadPage(PageNumber pageNo, bool glyphPass, ProgressMonitor* monitor)
{
    m_page = m_doc->GetPage(pageNo);
    if (!m_page || !m_doc->Drawer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, pageNo);
    m_page->Load();
    m_doc->Drawer->DrawSelectedPage(pageNo, glyphPass, true, monitor, m_doc->ConvOptions.GetFormConversionMethod1());
    m_doc->MarkAllSelectedTokens(pageNo);
    if (!m_page->PageTokenizer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, pageNo);
    UseFacesWithTheirLetters(*m_doc, m_page->PageTokenizer->pFirst);
}

// ---- the grid, CSV and preview conversion ----------------------------------
//
// Conversion_Excel_Auto21 runs its steps over two records: the run's
// (SheetRun: what was asked, the sheet and what the pages so far left in
// it) and each page's (SheetPage: the page's chain, its rows and the row
// band of the custom mode being filled). Each text token of a page goes
// through the steps of WriteSheetToken; SheetCell holds what they found.

// The row band of the custom mode: cells collected between two row lines,
// by output column (from 1), as many as the band's tokens reach.
struct PDF2Spreadsheet::RowBand {
    std::vector<std::u16string> text;
    // A cell's first text as the page gives it, for a European number
    // read otherwise.
    std::vector<std::u16string> alternative;
    std::vector<std::string> format;
    // The widest output column holding a cell.
    int columns = 0;
    // The custom section the band's tokens stand in.
    int section = -1;
    void Clear()
    {
        text.clear();
        alternative.clear();
        format.clear();
        columns = 0;
    }
    // The index of output column `column`, the band grown to hold it.
    std::size_t Grow(int column)
    {
        const auto i = static_cast<std::size_t>(column);
        if (text.size() <= i) {
            text.resize(i + 1);
            alternative.resize(i + 1);
            format.resize(i + 1, "D");
        }
        return i;
    }
    bool Empty(int column) const
    {
        const auto i = static_cast<std::size_t>(column);
        return i >= text.size() || text[i].empty();
    }
};

struct PDF2Spreadsheet::SheetRun {
    SheetRun(ProgressMonitor* m, const std::wstring& p, std::wstring& t, Table& tb, ConversionType ty,
             const PageRange& r, const Options& o)
        : monitor(m), path(p), text(t), table(tb), type(ty), range(r), options(o)
    {
    }
    // What the caller asked for.
    ProgressMonitor* monitor;
    const std::wstring& path;
    std::wstring& text;
    Table& table;
    ConversionType type;
    const PageRange& range;
    const Options& options;
    bool customMode = false;
    unsigned selectedPages = 0;
    PageNumber firstSelected = 0;
    PageNumber lastSelected = 0;
    // The selected page being converted.
    std::map<PageNumber, Document::PageSelections>::const_iterator pageIt;
    std::unique_ptr<ProgressMonitorWrapper> progress;
    // The sheet of the Excel 2.1, XLSX and ODS conversions.
    std::unique_ptr<CMiniExcel> grid;
    // Column widths from column 1, as wide as the widest row; each writer
    // takes the columns its sheet holds.
    std::vector<int> widths = std::vector<int>(256, 160);
    int widest = 0;
    // The text each sheet cell held so far was given, by sheet row and
    // column, for the rows the grid still holds.
    std::map<std::pair<int, int>, std::u16string> cellTexts;
    // Pages started so far, the last sheet row used, the rows the next page
    // leaves free before its own.
    int pageCount = 0;
    int currentRow = 0;
    int extraAfterPage = 0;
    bool firstPage = true;
    // The first sheet row of the page before (1 before the second page).
    int previousRowBase = 1;
};

struct PDF2Spreadsheet::SheetPage {
    explicit SheetPage(const std::shared_ptr<Page>& page) : restoreLines(page) {}
    // The automatic row lines the page gets here go with the page.
    const Page::AutoHorLinesAutoRestore restoreLines;
    // The page's first sheet row (from 1), and the size of its text in half
    // points as the last token measured it.
    int rowBase = 0;
    int halfPoints = 20;
    Token* firstToken = nullptr;
    // The positioned chain the cells are read from.
    Token* chain = nullptr;
    // The custom-mode record of the page's range.
    std::shared_ptr<Page::CSData> record;
    RowBand band;
    // Whether the band was written since a token fell into it; the token row
    // and line index it reached, the row the last appended token had, the
    // sheet row it goes into, the token rows merged into its cells, and the
    // section of its dividers.
    bool bandWritten = true;
    int lastBandRowNo = 0;
    int lastAppendedRowNo = -1;
    std::size_t lineIndex = 0;
    int bandRow = 0;
    int mergedRows = 0;
    const Section* bandSection = nullptr;
    // The CSV and preview cells outside the row bands, written in sheet
    // order before each band and at the page's end.
    PageCells textCells;
    // The token rows of the first and the last cell, the empty rows asked
    // for between blocks, and the column, sheet row and bottom of the token
    // before.
    int firstRowNo = -1;
    int largestRowNo = -1;
    int extraRows = 0;
    int previousColumn = -1;
    int previousSheetRow = -1;
    float previousBottom = -1;
    // The sheet is full: the page's other tokens are left out.
    bool pageEnds = false;
};

// One token's cell as the steps find it.
struct PDF2Spreadsheet::SheetCell {
    // The custom section the token stands in, and its index.
    const Section* section = nullptr;
    int sectionIndex = -1;
    // The text without its trailing blanks, typed; as the page gives it.
    std::u16string value;
    std::u16string unconverted;
    // Sheet row (from 1) and output column (from 1).
    int row = 0;
    int column = 0;
    bool inBand = false;
    int style = 0;
    std::string format;
};

void PDF2Spreadsheet::Conversion_Excel_Auto21(ProgressMonitor* monitor, const std::wstring& path, std::wstring& text,
                                              Table& table, ConversionType type, const PageRange& range, bool recalc,
                                              const CSCalcParams& params)
{
    if (recalc && m_doc->IsCustSpreadsheetModeEnabled()) {
        RecalculateStructure(monitor, range, params);
        return;
    }
    SheetRun run(monitor, path, text, table, type, range, m_doc->ConvOptions);
    if (!StartSheetRun(run))
        return;
    // SheetRowsHeld reads the grid while the conversion runs.
    m_runningGrid = run.grid.get();
    struct RunningGrid {
        const CMiniExcel*& running;
        ~RunningGrid() { running = nullptr; }
    } const runningGrid{m_runningGrid};
    while (true) {
        SheetPage page(m_page);
        BeginSheetPage(run, page);
        PrepareSheetTokens(run, page);
        HandOnRowsOutOfReach(run, page);
        WriteSheetTokens(run, page);
        EndSheetPage(run, page);
        // The next page is loaded while this one's row lines still stand.
        if (!NextSheetPage(run))
            break;
    }
    FinishSheetRun(run);
}

bool PDF2Spreadsheet::StartSheetRun(SheetRun& run)
{
    if (!run.path.empty() && FileDirExists(run.path))
        throw Error(ERR_FILE_SAVE, CORVANTA_HERE);
    RefuseSourceOutputs(*m_doc, OutputFormat::CSV, run.path);
    const bool package = run.type == CT_OOoCalc || run.type == CT_MSExcel2007;
    if (package && run.path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_conversion = run.type;
    m_lastRow = m_lastCol = 0;
    run.selectedPages = m_doc->GetNumberOfSelectedPages();
    if (m_doc->Selections.empty()) {
        if (m_doc->IsCustSpreadsheetModeEnabled())
            return false;
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    }
    run.pageIt = m_doc->Selections.lower_bound(run.range.first);
    if (run.pageIt == m_doc->Selections.end() || (run.range.last != 0 && run.pageIt->first > run.range.last))
        return false;
    Initalize_Conversion_Variables(run.pageIt->first, run.monitor);

    m_calcWriter.reset();
    if (run.type == CT_MSExcel21 || package) {
        m_cellNameColShift = m_cellNameRowShift = 0;
        run.grid = std::make_unique<CMiniExcel>(package);
    }
    if (package) {
        m_calcWriter = std::make_unique<OOoCalcHelper>(run.grid.get());
        run.grid->m_maxEntries = 5000;
        run.grid->m_maxFormats = 5000;
        // The package writers take the rows of each page as the next page
        // is done with them.
        if (run.type == CT_MSExcel2007)
            m_calcWriter->StreamXLSX(run.path);
        else
            m_calcWriter->StreamODS(run.path);
    }
    if (run.type == CT_CSV && !run.path.empty()) {
        m_csvFile.open(ToU8(run.path), std::ios::out | std::ios::trunc | std::ios::binary);
        if (!m_csvFile.is_open())
            throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, ToU8(run.path));
        m_csvFile.imbue(std::locale::classic());
        m_csvFileRemover.Attach(run.path);
        m_csvFile << "\xEF\xBB\xBF";
    }
    run.customMode = m_doc->IsCustSpreadsheetModeEnabled();
    if (run.customMode)
        m_doc->ClearVertLinesHitCounts();
    run.firstSelected = m_doc->Selections.begin()->first;
    run.lastSelected = m_doc->Selections.rbegin()->first;
    run.progress = std::make_unique<ProgressMonitorWrapper>(run.monitor, 0, static_cast<int>(run.selectedPages), 0,
                                                            ProgressMonitor::MSG_DEFAULT);
    return true;
}

void PDF2Spreadsheet::BeginSheetPage(SheetRun& run, SheetPage& page)
{
    run.progress->SetProgress(++run.pageCount);
    if (run.progress->InterruptionRequested())
        throw Error(ERR_ABORTED, CORVANTA_HERE);
    page.rowBase = run.firstPage ? 1 : run.currentRow + run.extraAfterPage + 1;
    run.firstPage = false;
    m_pageRowOffset = page.rowBase;
    run.currentRow = page.rowBase - 1;
}

void PDF2Spreadsheet::PrepareSheetTokens(SheetRun& run, SheetPage& page)
{
    const Options& options = run.options;
    Tokenizer& tokenizer = *m_page->PageTokenizer;
    page.firstToken = tokenizer.pFirst;
    // Token preparation before the layout analysis.
    if (run.selectedPages > options.GetNumOfPagesToCleanTokVHLines()) {
        Split4SpaceTokens(tokenizer.pFirst);
        Split2NumberTokens(tokenizer.pFirst);
    }
    if (!options.GetKeepSeparateUSD())
        MergeSWithNumber(tokenizer.pFirst);
    UnMarkNonConvertToExcelTokens(false);
    // Rotated tokens shape the rows and columns but make no cells.
    const bool rotatedMarked = options.GetRotTokensToExcel() && MarkRotatedTokens(tokenizer.pFirst, true);
    const std::vector<AssembledWord> words = AssembledWords(tokenizer.pFirst);
    tokenizer.CalculateConversion(true, false);
    const Page::Ptr structure = run.customMode ? m_page : nullptr;
    Token* chain = tokenizer.CalculateTokenPositions(structure, true);
    RejoinCutWords(chain, words);
    if (rotatedMarked) {
        MarkRotatedTokens(tokenizer.pFirst, false);
        MarkRotatedTokens(chain, false);
    }
    m_joinedLines.clear();
    m_joinedRowEnds.clear();
    m_ruledTables.clear();
    if (chain)
        ArrangeSheetRows(run, chain);
    page.chain = chain;
    if (run.customMode && !m_page->IsCustHorLinesEnabled()) {
        m_page->ClearHorLinesAutoPage();
        m_page->CalcPageHorLinesAuto(true, run.monitor);
    }
    m_europNumbers = options.GetEuropNumbers();
    page.record = run.customMode ? m_page->RangeCSData : nullptr;
}

void PDF2Spreadsheet::ArrangeSheetRows(SheetRun& run, Token*& chain)
{
    const Options& options = run.options;
    KeepDotsThatLeadNowhere(chain);
    RemoveGarbageExcelRows(chain);
    RemoveLeadingDots(chain);
    CheckVerticalPos(chain);
    MergeCloseRows(chain);
    ArrangeRightToLeftTextOfChain(chain);
    if (!run.customMode) {
        ImproveTokensPositions(chain);
        PlaceHeadingRows(chain);
        if (options.GetImpove1TokRowPosExcel())
            Improve1TokRowPositions(chain);
    }
    // A cell of several lines shows them as lines. The custom mode's row
    // bands join the lines between its row lines themselves.
    if (!run.customMode || !RowBandsOnPage()) {
        const std::set<int> held = run.customMode ? std::set<int>() : HeldColumns(chain);
        MarkRuledTableTokens(chain);
        const bool wrapped = !run.customMode && JoinWrappedCellLines(chain);
        const bool ruled = JoinRuledCellLines(chain);
        CloseUpEmptiedColumns(chain, held);
        if ((ruled || wrapped) && m_calcWriter)
            m_calcWriter->m_wrapText = true;
    }
}

void PDF2Spreadsheet::WriteSheetTokens(SheetRun& run, SheetPage& page)
{
    for (Token* token = page.chain; token && !page.pageEnds; token = token->pNext) {
        if (token->iType != Token::Text)
            continue;
        const bool gapCheck = WriteSheetToken(run, page, *token);
        SeparateDistantBlocks(run, *token, gapCheck);
    }
}

bool PDF2Spreadsheet::WriteSheetToken(SheetRun& run, SheetPage& page, Token& token)
{
    SheetCell cell;
    if (!TakeSheetToken(run, page, token, cell))
        return true;
    if (page.firstRowNo < 0)
        page.firstRowNo = token.iRow;
    page.largestRowNo = std::max(page.largestRowNo, token.iRow);
    if (SheetRowsExhausted(run, page, token))
        return false;
    cell.row = m_pageRowOffset + token.iRow - page.firstRowNo - page.mergedRows;
    if (run.customMode)
        PlaceInRowBand(run, page, token, cell);
    cell.column = OutputColumn(run, cell, token);
    if (run.options.GetExtraRowsExcel() && page.previousBottom >= 0 && token.fYBottom > 100 &&
        token.fYBottom > page.previousBottom + 20)
        ++page.extraRows;
    page.previousBottom = token.fYBottom;
    if (run.customMode && !cell.inBand && !FollowCustomRows(run, page, cell))
        return false;
    MeasureSheetCell(run, page, token, cell);
    TypeSheetCell(run, page, token, cell);
    PutSheetCell(run, page, token, cell);
    return true;
}

bool PDF2Spreadsheet::TakeSheetToken(const SheetRun& run, const SheetPage& page, Token& token, SheetCell& cell) const
{
    if (!token.bActive || token.sText.empty() || token.iRow < 0 || token.iColumn < 0)
        return false;
    if (run.customMode) {
        cell.sectionIndex = m_page->PageTokenizer->iSectForToken(m_page, &token);
        const std::shared_ptr<Page::CSData>& record = page.record;
        if (record && cell.sectionIndex >= 0 && static_cast<std::size_t>(cell.sectionIndex) < record->Sections.size())
            cell.section = record->Sections[static_cast<std::size_t>(cell.sectionIndex)].get();
        // Header and footer bands, sections and Skip columns.
        if (m_page->GetUseHeader() && (!m_page->GetShowFirstHeader() || m_pageNo > run.firstSelected) &&
            token.fYBottom <= m_page->GetHeaderPos())
            return false;
        if (m_page->GetUseFooter() && (!m_page->GetShowLastFooter() || m_pageNo < run.lastSelected) &&
            0.2 * token.fYBottom + 0.8 * token.fYTop >= m_page->GetFooterPos())
            return false;
        if (!cell.section || token.iColumn < 1)
            return false;
        const auto divider = static_cast<std::size_t>(token.iColumn - 1);
        if (divider < cell.section->VertLines.size() && cell.section->VertLines[divider].Type == VertLine::Skip)
            return false;
    }
    cell.value = token.sText;
    while (!cell.value.empty() && cell.value.back() == u' ')
        cell.value.pop_back();
    return !cell.value.empty();
}

bool PDF2Spreadsheet::SheetRowsExhausted(SheetRun& run, SheetPage& page, const Token& token)
{
    if (run.type != CT_MSExcel21 || token.iRow + m_pageRowOffset < 65531)
        return false;
    if (!run.grid->m_rowLimitNoted) {
        std::u16string message = u"Amount of rows exceeds the limit (page ";
        for (char c : std::to_string(m_pageNo))
            message += static_cast<char16_t>(c);
        message += u")";
        MiniExcelCellNew(*run.grid, 65532, 1, message, "@", 40, 0, nullptr);
        run.grid->m_rowLimitNoted = true;
    }
    page.pageEnds = true;
    return true;
}

void PDF2Spreadsheet::PlaceInRowBand(SheetRun& run, SheetPage& page, const Token& token, SheetCell& cell)
{
    const Section* section = cell.section;
    cell.inBand = m_page->IsCustHorLinesEnabled() ||
                  (section && (section->CalcMode != Section::Standard || section->HorLinesShift != 0));
    RowBand& band = page.band;
    if (!cell.inBand) {
        if (!page.bandWritten && section) {
            if (band.columns > 0) {
                WriteRowBand(run, page, run.currentRow + 1, false);
                ++run.currentRow;
            }
            band.Clear();
        }
        m_rowBandMode = false;
        return;
    }
    m_rowBandMode = true;
    if (m_calcWriter && run.type == CT_MSExcel2007)
        m_calcWriter->m_wrapText = true;
    if (token.iRow <= page.lastBandRowNo) {
        page.bandRow = run.currentRow + 1;
        page.bandWritten = false;
        return;
    }
    // A token below the band's rows: the row lines it passed close the band.
    int passed = 0;
    const std::size_t lines = m_page->GetNumberOfHorLines(run.monitor);
    while (page.lineIndex < lines && m_page->GetHorLinePos(page.lineIndex) < token.iRowY - 2) {
        ++page.lineIndex;
        ++passed;
    }
    if (passed > 0 || cell.sectionIndex != band.section) {
        if (band.columns > 0) {
            WriteRowBand(run, page, run.currentRow + 1, true);
            ++run.currentRow;
            page.bandWritten = true;
        }
        if (run.options.GetKeepEmptyHLRowsExcel() && passed > 1)
            run.currentRow += passed - 1;
        band.Clear();
    }
    band.section = cell.sectionIndex;
    page.bandSection = section;
    page.bandRow = run.currentRow + 1;
    page.lastBandRowNo = token.iRow;
}

int PDF2Spreadsheet::OutputColumn(const SheetRun& run, const SheetCell& cell, const Token& token) const
{
    // The output column closes up over Skip columns.
    int column = std::max(token.iColumn, 1);
    if (run.customMode && cell.section) {
        const std::size_t count = static_cast<std::size_t>(column);
        for (std::size_t i = 0; i < count && i < cell.section->VertLines.size(); ++i)
            if (cell.section->VertLines[i].Type == VertLine::Skip)
                --column;
        column = std::max(column, 1);
    }
    return column;
}

bool PDF2Spreadsheet::FollowCustomRows(const SheetRun& run, SheetPage& page, SheetCell& cell) const
{
    if (page.previousColumn < 0)
        page.previousColumn = cell.column;
    if (page.previousSheetRow >= 0 && run.options.GetEliminateEmptyRows() && page.previousColumn >= cell.column &&
        cell.row > page.previousSheetRow + 1) {
        cell.row = page.previousSheetRow + 1;
    }
    if (run.options.GetExcelTableUnfold() && cell.row > 255)
        return false;
    page.previousColumn = cell.column;
    page.previousSheetRow = cell.row;
    return true;
}

void PDF2Spreadsheet::MeasureSheetCell(SheetRun& run, SheetPage& page, const Token& token, SheetCell& cell) const
{
    if (!cell.inBand)
        run.currentRow = std::max(run.currentRow, cell.row);
    if (token.dFontSize > 5 && token.dFontSize < 40)
        page.halfPoints = static_cast<int>(2 * token.dFontSize + 0.5);
    else if (token.dFontSize >= 40)
        page.halfPoints = 80;
    if (run.grid) {
        std::string face;
        Color color = 0;
        TokenFont(token, face, cell.style, color);
    }
    const int column = cell.column;
    run.widest = std::max(run.widest, column);
    if (run.widths.size() < static_cast<std::size_t>(column))
        run.widths.resize(static_cast<std::size_t>(column), 160);
    int& width = run.widths[static_cast<std::size_t>(column - 1)];
    width = std::max(width, std::min(static_cast<int>(cell.value.size() + 1) * page.halfPoints, 30 * page.halfPoints));
}

void PDF2Spreadsheet::TypeSheetCell(const SheetRun& run, const SheetPage& page, Token& token, SheetCell& cell)
{
    const Options& options = run.options;
    std::u16string& value = cell.value;
    if (options.GetTrailMinusesExcel())
        MoveTrailingMinus(value);
    cell.unconverted = value;
    bool isNumber = false;
    if (run.type == CT_CSV || !options.GetEuropNumbers()) {
        isNumber = IsNumberCellText(value, false);
    } else if (IsNumberWithPoints_And_Decimal_Comma(value)) {
        // European digits: points and commas trade places.
        for (char16_t& c : value)
            c = c == u'.' ? u',' : c == u',' ? u'.' : c;
        isNumber = IsNumberCellText(value, true);
        m_europNumbers = false;
    }
    token.bIsNumber = isNumber;
    const Section* section = cell.section;
    const std::string columnType =
        run.customMode && section && static_cast<std::size_t>(token.iColumn - 1) < section->VertLines.size()
            ? ColumnTypeEnumToStr(section->VertLines[static_cast<std::size_t>(token.iColumn - 1)].Type)
            : std::string(run.customMode ? "D" : "");
    const bool blankFreeNumber = isNumber && IsNumberWithBlanks(value, false) != 0;
    if (run.type == CT_CSV || run.type == CT_TablePreview ||
        (cell.inBand && (blankFreeNumber || !page.band.Empty(cell.column))))
        return;
    if (isNumber) {
        GetTokenFontPaddedText_Excel_Auto21(value, columnType, true, &cell.format);
    } else {
        std::u16string copy = value;
        GetTokenFontPaddedText_Excel_Auto21(copy, columnType, false, &cell.format, token.iDateKind);
    }
}

void PDF2Spreadsheet::PutSheetCell(SheetRun& run, SheetPage& page, const Token& token, SheetCell& cell)
{
    if (cell.inBand) {
        PutInRowBand(run, page, token, cell);
    } else if (run.type == CT_CSV || run.type == CT_TablePreview) {
        page.textCells.Add(cell.row, cell.column, cell.value);
    } else {
        PutInGrid(run, page, token, cell);
    }
}

void PDF2Spreadsheet::PutInRowBand(SheetRun& run, SheetPage& page, const Token& token, const SheetCell& cell)
{
    const bool europ = run.options.GetEuropNumbers();
    RowBand& band = page.band;
    const std::size_t i = band.Grow(cell.column);
    std::u16string& text = band.text[i];
    if (text.empty()) {
        band.format[i] = cell.format.empty() ? "D" : cell.format;
    } else {
        if (europ && !band.alternative[i].empty() && band.alternative[i] != text)
            text = band.alternative[i];
        band.alternative[i].clear();
        text += u'\n';
        band.format[i] = "@";
        if (token.iRow != page.lastAppendedRowNo)
            ++page.mergedRows;
    }
    page.lastAppendedRowNo = token.iRow;
    if (text.size() + cell.value.size() + 1 < 255 || run.type != CT_MSExcel21) {
        if (text.empty()) {
            text = cell.value;
            if (europ)
                band.alternative[i] = cell.unconverted;
        } else {
            text += cell.unconverted;
        }
    }
    band.columns = std::max(band.columns, cell.column);
    run.currentRow = std::max(run.currentRow, page.bandRow - 1);
}

void PDF2Spreadsheet::PutInGrid(SheetRun& run, SheetPage& page, const Token& token, SheetCell& cell)
{
    std::u16string& value = cell.value;
    std::string& format = cell.format;
    PercentToFraction(value, format);
    // Two tokens put into one cell (rows merged, glyphs piled in one
    // column) both stay in it, a line each, as a cell of a row band holds
    // them.
    std::u16string& written = run.cellTexts[{cell.row, cell.column}];
    if (written.empty()) {
        written = cell.unconverted;
    } else {
        if (run.type == CT_MSExcel21 && written.size() + cell.unconverted.size() + 1 >= 255)
            return;
        written += u'\n';
        written += cell.unconverted;
        value = written;
        format = "@";
        if (m_calcWriter)
            m_calcWriter->m_wrapText = true;
    }
    // Sheet rows count from 1, the grid's from 0.
    MiniExcelCellNew(*run.grid, static_cast<unsigned>(cell.row - 1), static_cast<unsigned>(cell.column), value, format,
                     page.halfPoints, cell.style, &token, &written);
}

void PDF2Spreadsheet::SeparateDistantBlocks(const SheetRun& run, const Token& token, bool gapCheck)
{
    // One empty row between two blocks far apart. The lines joined into a
    // cell are that cell's now, and a row that took lines in ends at the
    // last of them.
    if (m_joinedLines.count(&token))
        return;
    const Token* next = NextLineToken(&token);
    const auto rowEnd = m_joinedRowEnds.find(&token);
    const int rowY = rowEnd == m_joinedRowEnds.end() ? token.iRowY : std::max(token.iRowY, rowEnd->second);
    if (gapCheck && !run.customMode && next && !InOneRuledTable(&token, next) &&
        (next->bInParagraph != token.bInParagraph || next->iBlock != token.iBlock) && token.iRowY > 0 &&
        next->iRowY - rowY > 1.5 * std::max(token.dFontSize, next->dFontSize)) {
        ++m_pageRowOffset;
        ++m_rowsUsed;
    }
}

void PDF2Spreadsheet::WriteTextCells(SheetRun& run, SheetPage& page)
{
    page.textCells.Flush([&](int row, int column, const std::u16string& text) {
        if (run.type == CT_CSV)
            CSVCell(row, column, text, false);
        else
            TableCell(run.table, row, column, text);
    });
}

void PDF2Spreadsheet::WriteRowBand(SheetRun& run, SheetPage& page, int row, bool useAlternative)
{
    WriteTextCells(run, page);
    const RowBand& band = page.band;
    for (int c = 1; c <= band.columns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        std::u16string cell = band.text[i];
        if (cell.empty())
            continue;
        std::string format = band.format[i];
        if (page.bandSection) {
            // The divider of output column c, counting the others.
            int seen = 0;
            for (const VertLine& line : page.bandSection->VertLines) {
                if (line.Type == VertLine::Skip)
                    continue;
                if (++seen == c) {
                    if (line.Type == VertLine::Text)
                        format = "@";
                    break;
                }
            }
        }
        if (run.type == CT_CSV) {
            CSVCell(row, c, cell, true);
        } else if (run.type == CT_TablePreview) {
            TableCell(run.table, row, c, cell);
        } else {
            const std::u16string shown = cell;
            if (!PercentToFraction(cell, format)) {
                if (format.find('$') != std::string::npos || format.find('\xA3') != std::string::npos)
                    GetTokenFontPaddedText_Excel_Auto21(cell, "", true, nullptr);
                if (useAlternative && run.options.GetEuropNumbers() && format == "@" && !band.alternative[i].empty())
                    cell = band.alternative[i];
            }
            if (format == "D")
                format.clear();
            MiniExcelCellNew(*run.grid, static_cast<unsigned>(row - 1), static_cast<unsigned>(c), cell, format,
                             page.halfPoints, 0, nullptr, &shown);
        }
    }
}

void PDF2Spreadsheet::EndSheetPage(SheetRun& run, SheetPage& page)
{
    const Options& options = run.options;
    WriteTextCells(run, page);
    if (m_rowBandMode && page.band.columns > 0) {
        WriteRowBand(run, page, run.currentRow + 1, false);
        ++run.currentRow;
        page.band.Clear();
    }
    RestoreTokensAfterOCR(page.firstToken);
    // The rows the next page leaves free.
    run.extraAfterPage = static_cast<int>(options.GetNumOfRowsBetweenPagesExcel());
    if (run.customMode && options.GetExtraRowsExcel())
        run.extraAfterPage = page.extraRows + 1;
    else if (run.customMode && options.GetEliminateEmptyRows())
        run.extraAfterPage = 1;
    if (page.largestRowNo >= 0)
        m_rowsUsed += page.largestRowNo - page.firstRowNo + 1;
    if (!(run.range.first != 0 && run.range.first == run.range.last)) {
        // Written: the page lets go of its tokens and of what it read
        // of the document, as every writer's page does once written.
        m_page->Flush(run.selectedPages > options.GetNumOfPagesToCleanTokVHLines(), true);
        m_page->Release();
    }
    run.previousRowBase = page.rowBase;
}

void PDF2Spreadsheet::HandOnRowsOutOfReach(SheetRun& run, const SheetPage& page)
{
    if (!run.grid)
        return;
    // A token's sheet row is the page's first row and the token's row
    // below the first cell's, less the rows merged into row bands before
    // it (at most one a token); a band's row follows the rows used.
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    int tokens = 0;
    for (const Token* t = page.chain; t; t = t->pNext) {
        if (t->iType != Token::Text)
            continue;
        lowest = std::min(lowest, t->iRow);
        highest = std::max(highest, t->iRow);
        ++tokens;
    }
    long long reach = page.rowBase;
    if (tokens > 0)
        reach += static_cast<long long>(lowest) - highest - (run.customMode ? tokens : 0);
    // The rows of the page before stay too, for a page that reaches further
    // back than its own rows tell.
    reach = std::max<long long>(1, std::min<long long>(reach, run.previousRowBase));
    run.grid->ReleaseRowsBelow(static_cast<std::size_t>(reach - 1));
    run.cellTexts.erase(run.cellTexts.begin(), run.cellTexts.lower_bound({static_cast<int>(reach), 0}));
}

bool PDF2Spreadsheet::NextSheetPage(SheetRun& run)
{
    ++run.pageIt;
    if (run.pageIt == m_doc->Selections.end() || (run.range.last != 0 && run.pageIt->first > run.range.last))
        return false;
    if ((run.type == CT_MSExcel21 || run.type == CT_OOoCalc || run.type == CT_TablePreview) && run.currentRow > 65000 &&
        run.pageIt->first < m_doc->GetPagesNum())
        throw Error(ERR_OUT_DOC_CANNOT_FIT_DATA, CORVANTA_HERE);
    m_pageNo = run.pageIt->first;
    LoadPage(m_pageNo, false, run.monitor);
    return true;
}

void PDF2Spreadsheet::FinishSheetRun(SheetRun& run)
{
    if (run.type == CT_CSV) {
        if (m_csvFile.is_open()) {
            m_csvFile.close();
            if (m_csvFile.fail())
                throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO);
            m_csvFileRemover.Detach();
        } else {
            std::ostringstream& stream = m_csvText;
            U8ToWStr(SStreamReset(stream), run.text);
        }
        return;
    }
    CMiniExcel* grid = run.grid.get();
    if (!grid)
        return;
    if (grid->WBookIsEmpty()) {
        std::u16string message = u"No conversion content found in the original document.";
        MiniExcelCellNew(*grid, static_cast<unsigned>(m_pageRowOffset + 1), 1, message, "@", 30, 0, nullptr);
    }
    for (int& width : run.widths)
        width *= 13;
    grid->SetColWidth(run.widest, run.widths.data());
    if (run.type == CT_MSExcel2007)
        m_calcWriter->WriteToExcel2007(run.path);
    else if (run.type == CT_OOoCalc)
        m_calcWriter->WriteODS(run.path);
    else
        grid->SaveToExcel21File(run.path);
    m_calcWriter.reset();
}

std::size_t PDF2Spreadsheet::SheetRowsHeld() const
{
    return m_runningGrid ? m_runningGrid->Rows().size() : 0;
}

void PDF2Spreadsheet::MoveTrailingMinus(std::u16string& text) const
{
    if (text.size() < 2)
        return;
    const bool europ = m_doc->ConvOptions.GetEuropNumbers();
    std::size_t p = text.size() - 1;
    for (;; --p) {
        const char16_t c = text[p];
        if (c == u'-')
            break;
        if ((c >= u'0' && c <= u'9') || CIsAlpha(static_cast<wint_t>(c)) || p == 1)
            return;
    }
    const std::u16string prefix = text.substr(0, p);
    if (!(IsAnyKindOfNumberStrict(prefix, false, 0, europ) || IsNumberWithBlanks(prefix, false) ||
          (europ && IsNumberWithPoints_And_Decimal_Comma(prefix))))
        return;
    const std::size_t first = prefix.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return;
    text.erase(p, 1);
    text.insert(first, 1, u'-');
}

std::string ColumnTypeEnumToStr(VertLine::ColumnType type)
{
    switch (type) {
    case VertLine::Default:
        return "D";
    case VertLine::Text:
        return "@";
    case VertLine::Skip:
        return "-";
    }
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(type));
}

std::ostream& PDF2Spreadsheet::GetCSVStream()
{
    if (m_csvFile.is_open())
        return m_csvFile;
    return m_csvText;
}

std::wstring PDF2Spreadsheet::GetCellNameW(int column, int row) const
{
    const int rowPart = row + m_cellNameRowShift > 0 ? row + m_cellNameRowShift : 1;
    long long e = static_cast<long long>(m_cellNameColShift) + column - 1;
    if (e < 0)
        e = 0;
    std::wstring letters;
    while (e >= 0) {
        letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + e % 26));
        e = e / 26 - 1;
    }
    return letters + std::to_wstring(rowPart);
}

const Token* PDF2Spreadsheet::NextLineToken(const Token* t) const
{
    const Token* next = t->pNext;
    while (next && (next->iType != Token::Text || m_joinedLines.count(next)))
        next = next->pNext;
    return next;
}

bool PDF2Spreadsheet::InOneRuledTable(const Token* a, const Token* b) const
{
    const auto x = m_ruledTables.find(a), y = m_ruledTables.find(b);
    return x != m_ruledTables.end() && y != m_ruledTables.end() && x->second == y->second;
}

bool PDF2Spreadsheet::RowBandsOnPage() const
{
    if (!m_page || m_page->IsCustHorLinesEnabled())
        return true;
    if (m_page->RangeCSData)
        for (const auto& section : m_page->RangeCSData->Sections)
            if (section && (section->CalcMode != Section::Standard || section->HorLinesShift != 0))
                return true;
    return false;
}

void PDF2Spreadsheet::CheckFixedPosPath(const std::wstring& path) const
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (FileDirExists(path))
        throw Error(ERR_FILE_SAVE, CORVANTA_HERE);
    RefuseSourceOutputs(*m_doc, OutputFormat::CSV, path);
}

void PDF2Spreadsheet::PlaceFixedPosCells(Token*& chain)
{
    m_joinedLines.clear();
    m_joinedRowEnds.clear();
    m_ruledTables.clear();
    if (!chain)
        return;
    KeepDotsThatLeadNowhere(chain);
    // A label set a few points below its value (a form's field) is on the
    // value's row, as in the other spreadsheet conversions.
    CheckVerticalPos(chain);
    MergeCloseRows(chain);
    // A row of one cell over a table (a form's heading over its fields) is
    // numbered as a line of its own; it goes into the table's column under
    // it, as in the other spreadsheet conversions.
    ImproveTokensPositions(chain);
    PlaceHeadingRows(chain);
    // A cell of several lines is one cell here too.
    const std::set<int> held = HeldColumns(chain);
    MarkRuledTableTokens(chain);
    JoinWrappedCellLines(chain);
    JoinRuledCellLines(chain);
    CloseUpEmptiedColumns(chain, held);
}

std::u16string PDF2Spreadsheet::FixedPosText(const std::u16string& text) const
{
    // A leading "=" would make the cell a formula.
    if (!text.empty() && text[0] == u'=')
        return u"'" + text;
    if (!IsNumberWith_Decimal_Commas(text))
        return text;
    std::u16string out = text;
    std::replace(out.begin(), out.end(), u',', u'.');
    if (IsNumberWithBlanks(out, false))
        out.erase(std::remove(out.begin(), out.end(), u' '), out.end());
    return out;
}

namespace {

bool IsFixedPosCell(const Token& token)
{
    return token.iType == Token::Text && token.bActive && !token.sText.empty();
}

} // namespace

void PDF2Spreadsheet::Conversion_FixedPosSize_2_Excel_2003(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckFixedPosPath(path);
    m_conversion = CT_MSExcel2007;
    m_lastRow = m_lastCol = 0;
    m_rowsUsed = 0;
    m_xmlFile.open(ToU8(path), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_xmlFile.is_open())
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, ToU8(path));
    m_xmlFile.imbue(std::locale::classic());
    m_xmlFileRemover.Attach(path);
    m_xmlFile << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                 "<?mso-application progid=\"Excel.Sheet\"?>\n"
                 "<Workbook\n"
                 "\txmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                 "\txmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                 "<Worksheet ss:Name=\"Sheet1\">\n"
                 "<Table>\n<Row></Row>\n";

    // The conversion starts at the first selected page and passes over the
    // pages without a selection.
    const unsigned selectedPages = m_doc->GetNumberOfSelectedPages();
    ProgressMonitorWrapper progress(selectedPages >= 2 ? monitor : nullptr, 0, static_cast<int>(selectedPages), 0,
                                    ProgressMonitor::MSG_PRE_CONVERSION);
    int ordinal = 0;
    for (const auto& selection : m_doc->Selections) {
        progress.SetProgress(ordinal++);
        if (progress.InterruptionRequested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        m_pageNo = selection.first;
        LoadPage(m_pageNo, true, monitor);
        Tokenizer& tokenizer = *m_page->PageTokenizer;
        const std::vector<AssembledWord> words = AssembledWords(tokenizer.pFirst);
        tokenizer.CalculateConversion(true, false);
        Token* chain = tokenizer.CalculateTokenPositions(nullptr, false);
        RejoinCutWords(chain, words);
        ArrangeRightToLeftTextOfChain(chain);
        PlaceFixedPosCells(chain);
        m_pageRowOffset = m_rowsUsed + 1;
        bool content = false;
        int largest = 0;
        PageCells cells;
        for (Token* token = chain; token; token = token->pNext) {
            if (!IsFixedPosCell(*token))
                continue;
            content = true;
            largest = std::max(largest, token->iRow);
            if (token->iRow >= 0 && token->iColumn >= 0)
                cells.Add(token->iRow + m_pageRowOffset, token->iColumn, token->sText);
        }
        cells.Flush([&](int row, int column, const std::u16string& text) { Excel2003Cell(row, column, text); });
        if (content) {
            m_rowsUsed += largest + 1;
            m_xmlFile << "\n</Row><Row>\n";
        }
        m_page->Flush(selectedPages > m_doc->ConvOptions.GetNumOfPagesToCleanTokVHLines(), true);
        m_page->Release();
    }
    if (m_lastRow != 0)
        m_xmlFile << "\n</Row>\n\n";
    m_xmlFile << "</Table>\n</Worksheet>\n</Workbook>\n";
    m_xmlFile.close();
    if (m_xmlFile.fail())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO);
    m_xmlFileRemover.Detach();
}

void PDF2Spreadsheet::Conversion_FixedPosSize_2_Excel_2_1(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckFixedPosPath(path);
    m_conversion = CT_MSExcel21;
    m_rowsUsed = 0;
    if (m_doc->Selections.empty())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    CMiniExcel grid(false);
    try {
        m_outFile = std::make_shared<File>(path, true, false, true, true);
    } catch (const Error& error) {
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, error.Code());
    }
    const bool customMode = m_doc->IsCustSpreadsheetModeEnabled();
    const unsigned selectedPages = m_doc->GetNumberOfSelectedPages();
    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(selectedPages), 0, ProgressMonitor::MSG_DEFAULT);
    int ordinal = 0;
    bool full = false;
    for (auto it = m_doc->Selections.begin(); it != m_doc->Selections.end() && !full; ++it) {
        progress.SetProgress(++ordinal);
        if (progress.InterruptionRequested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        m_pageNo = it->first;
        LoadPage(m_pageNo, it == m_doc->Selections.begin(), monitor);
        Tokenizer& tokenizer = *m_page->PageTokenizer;
        const std::vector<AssembledWord> words = AssembledWords(tokenizer.pFirst);
        tokenizer.CalculateConversion(true, false);
        Token* chain = tokenizer.CalculateTokenPositions(nullptr, false);
        RejoinCutWords(chain, words);
        ArrangeRightToLeftTextOfChain(chain);
        PlaceFixedPosCells(chain);
        m_pageRowOffset = m_rowsUsed + 1;
        bool content = false;
        int largest = 0;
        PageCells cells;
        for (Token* token = chain; token && !full; token = token->pNext) {
            if (IsFixedPosCell(*token) && token->iRow >= 0 && token->iColumn >= 0) {
                content = true;
                largest = std::max(largest, token->iRow);
                // Sheet rows count from 1, the grid's from 0.
                const int row = token->iRow + m_pageRowOffset - 2;
                if (row > 65534) {
                    // BIFF2 addresses no further row: the sheet ends here.
                    full = true;
                    break;
                }
                // Cells past the sheet's last column join it (the grid
                // folds them when it is written).
                cells.Add(std::max(row, 0), token->iColumn, FixedPosText(token->sText));
            }
            // One empty row between blocks, never inside a row (a label
            // on its value's row may belong to another block), nor inside
            // a cell of lines joined.
            const Token* next = m_joinedLines.count(token) ? nullptr : token->pNext;
            while (next && m_joinedLines.count(next))
                next = next->pNext;
            if (next && !customMode && next->iRow != token->iRow && !InOneRuledTable(token, next) &&
                (next->bInParagraph != token->bInParagraph || next->iBlock != token->iBlock)) {
                ++m_pageRowOffset;
                ++m_rowsUsed;
            }
        }
        cells.Flush([&](int row, int column, const std::u16string& text) {
            MiniExcelCell(grid, static_cast<unsigned>(row), static_cast<unsigned>(column), text);
        });
        if (content)
            m_rowsUsed += largest + 5;
        m_page->Flush(selectedPages > m_doc->ConvOptions.GetNumOfPagesToCleanTokVHLines(), true);
        m_page->Release();
    }
    grid.Write(m_outFile);
    m_outFile->Close();
    m_outFile.reset();
}

void PDF2Spreadsheet::Conversion_FixedPosSize_2_CSV(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckFixedPosPath(path);
    m_conversion = CT_CSV;
    m_rowsUsed = 0;
    if (m_doc->Selections.empty())
        return;
    m_csvFile.open(ToU8(path), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_csvFile.is_open())
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, ToU8(path));
    m_csvFile.imbue(std::locale::classic());
    m_csvFileRemover.Attach(path);
    m_lastRow = 0;
    m_lastCol = 1;
    const unsigned selectedPages = m_doc->GetNumberOfSelectedPages();
    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(selectedPages), 0, ProgressMonitor::MSG_DEFAULT);
    int ordinal = 0;
    for (auto it = m_doc->Selections.begin(); it != m_doc->Selections.end(); ++it) {
        progress.SetProgress(ordinal++);
        if (progress.InterruptionRequested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        m_pageNo = it->first;
        LoadPage(m_pageNo, it == m_doc->Selections.begin(), monitor);
        Tokenizer& tokenizer = *m_page->PageTokenizer;
        const std::vector<AssembledWord> words = AssembledWords(tokenizer.pFirst);
        tokenizer.CalculateConversion(true, false);
        Token* chain = tokenizer.CalculateTokenPositions(nullptr, true);
        RejoinCutWords(chain, words);
        ArrangeRightToLeftTextOfChain(chain);
        PlaceFixedPosCells(chain);
        m_pageRowOffset = m_rowsUsed + 1;
        bool content = false;
        int largest = 0;
        PageCells cells;
        for (Token* token = chain; token; token = token->pNext) {
            if (!token->bActive || token->sText.empty() || token->iRow < 0 || token->iColumn < 0)
                continue;
            content = true;
            largest = std::max(largest, token->iRow);
            cells.Add(token->iRow + m_pageRowOffset, token->iColumn, FixedPosText(token->sText));
        }
        cells.Flush([&](int row, int column, const std::u16string& text) { CSVCell(row, column, text, false); });
        if (content)
            m_rowsUsed += largest + 5;
        m_page->Flush(selectedPages > m_doc->ConvOptions.GetNumOfPagesToCleanTokVHLines(), true);
        m_page->Release();
    }
    m_csvFile.close();
    if (m_csvFile.fail())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO);
    m_csvFileRemover.Detach();
}

} // namespace VUD
} // namespace Corvanta
