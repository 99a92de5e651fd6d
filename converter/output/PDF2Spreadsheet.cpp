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

#include <algorithm>
#include <cwctype>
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

void PDF2Spreadsheet::Conversion_Excel_Auto21(ProgressMonitor* monitor, const std::wstring& path, std::wstring& text,
                                              Table& table, ConversionType type, const PageRange& range, bool recalc,
                                              const CSCalcParams& params)
{
    if (recalc && m_doc->IsCustSpreadsheetModeEnabled()) {
        RecalculateStructure(monitor, range, params);
        return;
    }
    if (!path.empty() && FileDirExists(path))
        throw Error(ERR_FILE_SAVE, CORVANTA_HERE);
    RefuseSourceOutputs(*m_doc, OutputFormat::CSV, path);
    const bool package = type == CT_OOoCalc || type == CT_MSExcel2007;
    if (package && path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_conversion = type;
    m_lastRow = m_lastCol = 0;
    const Options& options = m_doc->ConvOptions;
    const unsigned selectedPages = m_doc->GetNumberOfSelectedPages();
    if (m_doc->Selections.empty()) {
        if (m_doc->IsCustSpreadsheetModeEnabled())
            return;
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    }
    auto pageIt = m_doc->Selections.lower_bound(range.first);
    if (pageIt == m_doc->Selections.end() || (range.last != 0 && pageIt->first > range.last))
        return;
    Initalize_Conversion_Variables(pageIt->first, monitor);

    std::unique_ptr<CMiniExcel> grid;
    m_calcWriter.reset();
    if (type == CT_MSExcel21 || package) {
        m_cellNameColShift = m_cellNameRowShift = 0;
        grid = std::make_unique<CMiniExcel>(package);
    }
    // SheetRowsHeld reads the grid while the conversion runs.
    m_runningGrid = grid.get();
    struct RunningGrid {
        const CMiniExcel*& running;
        ~RunningGrid() { running = nullptr; }
    } const runningGrid{m_runningGrid};
    if (package) {
        m_calcWriter = std::make_unique<OOoCalcHelper>(grid.get());
        grid->m_maxEntries = 5000;
        grid->m_maxFormats = 5000;
        // The package writers take the rows of each page as the next page
        // is done with them.
        if (type == CT_MSExcel2007)
            m_calcWriter->StreamXLSX(path);
        else
            m_calcWriter->StreamODS(path);
    }
    if (type == CT_CSV && !path.empty()) {
        m_csvFile.open(ToU8(path), std::ios::out | std::ios::trunc | std::ios::binary);
        if (!m_csvFile.is_open())
            throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, ToU8(path));
        m_csvFile.imbue(std::locale::classic());
        m_csvFileRemover.Attach(path);
        m_csvFile << "\xEF\xBB\xBF";
    }
    // Column widths from column 1, as wide as the widest row; each writer
    // takes the columns its sheet holds.
    std::vector<int> widths(256, 160);
    // The text each sheet cell was given, by sheet row and column.
    std::map<std::pair<int, int>, std::u16string> cellTexts;
    int widest = 0;
    int halfPoints = 20;

    const bool customMode = m_doc->IsCustSpreadsheetModeEnabled();
    if (customMode)
        m_doc->ClearVertLinesHitCounts();
    const PageNumber firstSelected = m_doc->Selections.begin()->first;
    const PageNumber lastSelected = m_doc->Selections.rbegin()->first;

    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(selectedPages), 0, ProgressMonitor::MSG_DEFAULT);
    int pageCount = 0;
    int currentRow = 0;
    int extraAfterPage = 0;
    bool firstPage = true;
    while (true) {
        progress.SetProgress(++pageCount);
        if (progress.InterruptionRequested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        const int rowBase = firstPage ? 1 : currentRow + extraAfterPage + 1;
        firstPage = false;
        m_pageRowOffset = rowBase;
        currentRow = rowBase - 1;
        halfPoints = 20;
        // The automatic row lines the page gets here go with the page.
        const Page::AutoHorLinesAutoRestore restoreLines(m_page);

        Tokenizer& tokenizer = *m_page->PageTokenizer;
        Token* const firstToken = tokenizer.pFirst;
        // Token preparation before the layout analysis.
        if (selectedPages > options.GetNumOfPagesToCleanTokVHLines()) {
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
        const Page::Ptr structure = customMode ? m_page : nullptr;
        Token* chain = tokenizer.CalculateTokenPositions(structure, true);
        RejoinCutWords(chain, words);
        if (rotatedMarked) {
            MarkRotatedTokens(tokenizer.pFirst, false);
            MarkRotatedTokens(chain, false);
        }
        m_joinedLines.clear();
        m_joinedRowEnds.clear();
        m_ruledTables.clear();
        if (chain) {
            KeepDotsThatLeadNowhere(chain);
            RemoveGarbageExcelRows(chain);
            RemoveLeadingDots(chain);
            CheckVerticalPos(chain);
            MergeCloseRows(chain);
            ArrangeRightToLeftTextOfChain(chain);
            if (!customMode) {
                ImproveTokensPositions(chain);
                PlaceHeadingRows(chain);
                if (options.GetImpove1TokRowPosExcel())
                    Improve1TokRowPositions(chain);
            }
            // A cell of several lines shows them as lines. The custom mode's
            // row bands join the lines between its row lines themselves.
            if (!customMode || !RowBandsOnPage()) {
                const std::set<int> held = customMode ? std::set<int>() : HeldColumns(chain);
                MarkRuledTableTokens(chain);
                const bool wrapped = !customMode && JoinWrappedCellLines(chain);
                const bool ruled = JoinRuledCellLines(chain);
                CloseUpEmptiedColumns(chain, held);
                if ((ruled || wrapped) && m_calcWriter)
                    m_calcWriter->m_wrapText = true;
            }
        }
        if (customMode && !m_page->IsCustHorLinesEnabled()) {
            m_page->ClearHorLinesAutoPage();
            m_page->CalcPageHorLinesAuto(true, monitor);
        }
        m_europNumbers = options.GetEuropNumbers();
        const std::shared_ptr<Page::CSData> record = customMode ? m_page->RangeCSData : nullptr;

        // The row band of the custom mode: cells collected between two row
        // lines, by output column (from 1), as many as the band's tokens
        // reach.
        struct Band {
            std::vector<std::u16string> text;
            std::vector<std::u16string> alternative;
            std::vector<std::string> format;
            int columns = 0;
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
        } band;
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
        const auto writeTextCells = [&]() {
            textCells.Flush([&](int row, int column, const std::u16string& text) {
                if (type == CT_CSV)
                    CSVCell(row, column, text, false);
                else
                    TableCell(table, row, column, text);
            });
        };
        auto writeBand = [&](int row, bool useAlternative) {
            writeTextCells();
            for (int c = 1; c <= band.columns; ++c) {
                const auto i = static_cast<std::size_t>(c);
                std::u16string cell = band.text[i];
                if (cell.empty())
                    continue;
                std::string format = band.format[i];
                if (bandSection) {
                    // The divider of output column c, counting the others.
                    int seen = 0;
                    for (const VertLine& line : bandSection->VertLines) {
                        if (line.Type == VertLine::Skip)
                            continue;
                        if (++seen == c) {
                            if (line.Type == VertLine::Text)
                                format = "@";
                            break;
                        }
                    }
                }
                if (type == CT_CSV) {
                    CSVCell(row, c, cell, true);
                } else if (type == CT_TablePreview) {
                    TableCell(table, row, c, cell);
                } else {
                    const std::u16string shown = cell;
                    if (!PercentToFraction(cell, format)) {
                        if (format.find('$') != std::string::npos || format.find('\xA3') != std::string::npos)
                            GetTokenFontPaddedText_Excel_Auto21(cell, "", true, nullptr);
                        if (useAlternative && options.GetEuropNumbers() && format == "@" &&
                            !band.alternative[i].empty())
                            cell = band.alternative[i];
                    }
                    if (format == "D")
                        format.clear();
                    MiniExcelCellNew(*grid, static_cast<unsigned>(row - 1), static_cast<unsigned>(c), cell, format,
                                     halfPoints, 0, nullptr, &shown);
                }
            }
        };

        int firstRowNo = -1;
        int largestRowNo = -1;
        int extraRows = 0;
        int previousColumn = -1;
        int previousSheetRow = -1;
        float previousBottom = -1;
        bool pageEnds = false;
        for (Token* token = chain; token && !pageEnds; token = token->pNext) {
            if (token->iType != Token::Text)
                continue;
            bool gapCheck = true;
            do {
                if (!token->bActive || token->sText.empty() || token->iRow < 0 || token->iColumn < 0)
                    break;
                const Section* section = nullptr;
                int sectionIndex = -1;
                if (customMode) {
                    sectionIndex = tokenizer.iSectForToken(m_page, token);
                    if (record && sectionIndex >= 0 && static_cast<std::size_t>(sectionIndex) < record->Sections.size())
                        section = record->Sections[static_cast<std::size_t>(sectionIndex)].get();
                    // Header and footer bands, sections and Skip columns.
                    if (m_page->GetUseHeader() && (!m_page->GetShowFirstHeader() || m_pageNo > firstSelected) &&
                        token->fYBottom <= m_page->GetHeaderPos())
                        break;
                    if (m_page->GetUseFooter() && (!m_page->GetShowLastFooter() || m_pageNo < lastSelected) &&
                        0.2 * token->fYBottom + 0.8 * token->fYTop >= m_page->GetFooterPos())
                        break;
                    if (!section || token->iColumn < 1)
                        break;
                    const auto divider = static_cast<std::size_t>(token->iColumn - 1);
                    if (section && divider < section->VertLines.size() &&
                        section->VertLines[divider].Type == VertLine::Skip)
                        break;
                }
                std::u16string value = token->sText;
                while (!value.empty() && value.back() == u' ')
                    value.pop_back();
                if (value.empty())
                    break;
                if (firstRowNo < 0)
                    firstRowNo = token->iRow;
                largestRowNo = std::max(largestRowNo, token->iRow);
                if (type == CT_MSExcel21 && token->iRow + m_pageRowOffset >= 65531) {
                    if (!grid->m_rowLimitNoted) {
                        std::u16string message = u"Amount of rows exceeds the limit (page ";
                        for (char c : std::to_string(m_pageNo))
                            message += static_cast<char16_t>(c);
                        message += u")";
                        MiniExcelCellNew(*grid, 65532, 1, message, "@", 40, 0, nullptr);
                        grid->m_rowLimitNoted = true;
                    }
                    pageEnds = true;
                    gapCheck = false;
                    break;
                }
                int row = m_pageRowOffset + token->iRow - firstRowNo - mergedRows;

                // The band decision of the custom mode.
                bool inBand = false;
                if (customMode) {
                    inBand = m_page->IsCustHorLinesEnabled() ||
                             (section && (section->CalcMode != Section::Standard || section->HorLinesShift != 0));
                    if (inBand) {
                        m_rowBandMode = true;
                        if (m_calcWriter && type == CT_MSExcel2007)
                            m_calcWriter->m_wrapText = true;
                        if (token->iRow > lastBandRowNo) {
                            int passed = 0;
                            const std::size_t lines = m_page->GetNumberOfHorLines(monitor);
                            while (lineIndex < lines && m_page->GetHorLinePos(lineIndex) < token->iRowY - 2) {
                                ++lineIndex;
                                ++passed;
                            }
                            if (passed > 0 || sectionIndex != band.section) {
                                if (band.columns > 0) {
                                    writeBand(currentRow + 1, true);
                                    ++currentRow;
                                    bandWritten = true;
                                }
                                if (options.GetKeepEmptyHLRowsExcel() && passed > 1)
                                    currentRow += passed - 1;
                                band.Clear();
                            }
                            band.section = sectionIndex;
                            bandSection = section;
                            bandRow = currentRow + 1;
                            lastBandRowNo = token->iRow;
                        } else {
                            bandRow = currentRow + 1;
                            bandWritten = false;
                        }
                    } else {
                        if (!bandWritten && section) {
                            if (band.columns > 0) {
                                writeBand(currentRow + 1, false);
                                ++currentRow;
                            }
                            band.Clear();
                        }
                        m_rowBandMode = false;
                    }
                }

                // The output column closes up over Skip columns.
                int column = std::max(token->iColumn, 1);
                if (customMode && section) {
                    const std::size_t count = static_cast<std::size_t>(column);
                    for (std::size_t i = 0; i < count && i < section->VertLines.size(); ++i)
                        if (section->VertLines[i].Type == VertLine::Skip)
                            --column;
                    column = std::max(column, 1);
                }
                if (options.GetExtraRowsExcel() && previousBottom >= 0 && token->fYBottom > 100 &&
                    token->fYBottom > previousBottom + 20)
                    ++extraRows;
                previousBottom = token->fYBottom;
                if (customMode && !inBand) {
                    if (previousColumn < 0)
                        previousColumn = column;
                    if (previousSheetRow >= 0 && options.GetEliminateEmptyRows() && previousColumn >= column &&
                        row > previousSheetRow + 1) {
                        row = previousSheetRow + 1;
                    }
                    if (options.GetExcelTableUnfold() && row > 255) {
                        gapCheck = false;
                        break;
                    }
                    previousColumn = column;
                    previousSheetRow = row;
                }
                if (!inBand)
                    currentRow = std::max(currentRow, row);
                if (token->dFontSize > 5 && token->dFontSize < 40)
                    halfPoints = static_cast<int>(2 * token->dFontSize + 0.5);
                else if (token->dFontSize >= 40)
                    halfPoints = 80;
                int style = 0;
                if (grid) {
                    std::string face;
                    Color color = 0;
                    TokenFont(*token, face, style, color);
                }
                widest = std::max(widest, column);
                if (widths.size() < static_cast<std::size_t>(column))
                    widths.resize(static_cast<std::size_t>(column), 160);
                widths[static_cast<std::size_t>(column - 1)] =
                    std::max(widths[static_cast<std::size_t>(column - 1)],
                             std::min(static_cast<int>(value.size() + 1) * halfPoints, 30 * halfPoints));

                if (options.GetTrailMinusesExcel())
                    MoveTrailingMinus(value);
                const std::u16string unconverted = value;
                bool isNumber = false;
                if (type == CT_CSV || !options.GetEuropNumbers()) {
                    isNumber = IsNumberCellText(value, false);
                } else if (IsNumberWithPoints_And_Decimal_Comma(value)) {
                    // European digits: points and commas trade places.
                    for (char16_t& c : value)
                        c = c == u'.' ? u',' : c == u',' ? u'.' : c;
                    isNumber = IsNumberCellText(value, true);
                    m_europNumbers = false;
                }
                token->bIsNumber = isNumber;
                std::string format;
                const std::string columnType =
                    customMode && section && static_cast<std::size_t>(token->iColumn - 1) < section->VertLines.size()
                        ? ColumnTypeEnumToStr(section->VertLines[static_cast<std::size_t>(token->iColumn - 1)].Type)
                        : std::string(customMode ? "D" : "");
                const bool blankFreeNumber = isNumber && IsNumberWithBlanks(value, false) != 0;
                if (type != CT_CSV && type != CT_TablePreview &&
                    !(inBand && (blankFreeNumber || !band.Empty(column)))) {
                    if (isNumber) {
                        GetTokenFontPaddedText_Excel_Auto21(value, columnType, true, &format);
                    } else {
                        std::u16string copy = value;
                        GetTokenFontPaddedText_Excel_Auto21(copy, columnType, false, &format, token->iDateKind);
                    }
                }
                if (inBand) {
                    const std::size_t i = band.Grow(column);
                    std::u16string& cell = band.text[i];
                    if (cell.empty()) {
                        band.format[i] = format.empty() ? "D" : format;
                    } else {
                        if (options.GetEuropNumbers() && !band.alternative[i].empty() && band.alternative[i] != cell)
                            cell = band.alternative[i];
                        band.alternative[i].clear();
                        cell += u'\n';
                        band.format[i] = "@";
                        if (token->iRow != lastAppendedRowNo)
                            ++mergedRows;
                    }
                    lastAppendedRowNo = token->iRow;
                    if (cell.size() + value.size() + 1 < 255 || type != CT_MSExcel21) {
                        if (cell.empty()) {
                            cell = value;
                            if (options.GetEuropNumbers())
                                band.alternative[i] = unconverted;
                        } else {
                            cell += unconverted;
                        }
                    }
                    band.columns = std::max(band.columns, column);
                    currentRow = std::max(currentRow, bandRow - 1);
                } else if (type == CT_CSV || type == CT_TablePreview) {
                    textCells.Add(row, column, value);
                } else {
                    PercentToFraction(value, format);
                    // Two tokens put into one cell (rows merged, glyphs
                    // piled in one column) both stay in it, a line each,
                    // as a cell of a row band holds them.
                    std::u16string& written = cellTexts[{row, column}];
                    if (written.empty()) {
                        written = unconverted;
                    } else {
                        if (type == CT_MSExcel21 && written.size() + unconverted.size() + 1 >= 255)
                            break;
                        written += u'\n';
                        written += unconverted;
                        value = written;
                        format = "@";
                        if (m_calcWriter)
                            m_calcWriter->m_wrapText = true;
                    }
                    // Sheet rows count from 1, the grid's from 0.
                    MiniExcelCellNew(*grid, static_cast<unsigned>(row - 1), static_cast<unsigned>(column), value,
                                     format, halfPoints, style, token, &written);
                }
            } while (false);
            // One empty row between two blocks far apart. The lines joined
            // into a cell are that cell's now, and a row that took lines in
            // ends at the last of them.
            if (m_joinedLines.count(token))
                continue;
            const Token* next = NextLineToken(token);
            const auto rowEnd = m_joinedRowEnds.find(token);
            const int rowY = rowEnd == m_joinedRowEnds.end() ? token->iRowY : std::max(token->iRowY, rowEnd->second);
            if (gapCheck && !customMode && next && !InOneRuledTable(token, next) &&
                (next->bInParagraph != token->bInParagraph || next->iBlock != token->iBlock) && token->iRowY > 0 &&
                next->iRowY - rowY > 1.5 * std::max(token->dFontSize, next->dFontSize)) {
                ++m_pageRowOffset;
                ++m_rowsUsed;
            }
        }
        writeTextCells();
        if (m_rowBandMode && band.columns > 0) {
            writeBand(currentRow + 1, false);
            ++currentRow;
            band.Clear();
        }
        RestoreTokensAfterOCR(firstToken);
        // The rows the next page leaves free.
        extraAfterPage = static_cast<int>(options.GetNumOfRowsBetweenPagesExcel());
        if (customMode && options.GetExtraRowsExcel())
            extraAfterPage = extraRows + 1;
        else if (customMode && options.GetEliminateEmptyRows())
            extraAfterPage = 1;
        if (largestRowNo >= 0)
            m_rowsUsed += largestRowNo - firstRowNo + 1;
        if (!(range.first != 0 && range.first == range.last)) {
            // Written: the page lets go of its tokens and of what it read
            // of the document, as every writer's page does once written.
            m_page->Flush(selectedPages > options.GetNumOfPagesToCleanTokVHLines(), true);
            m_page->Release();
        }

        // The rows above this page's are done: no later page writes there.
        // The rows of this page stay for the next one, which may write into
        // the rows between them.
        if (grid) {
            grid->ReleaseRowsBelow(static_cast<std::size_t>(rowBase - 1));
            cellTexts.erase(cellTexts.begin(), cellTexts.lower_bound({rowBase, 0}));
        }

        ++pageIt;
        if (pageIt == m_doc->Selections.end() || (range.last != 0 && pageIt->first > range.last))
            break;
        if ((type == CT_MSExcel21 || type == CT_OOoCalc || type == CT_TablePreview) && currentRow > 65000 &&
            pageIt->first < m_doc->GetPagesNum())
            throw Error(ERR_OUT_DOC_CANNOT_FIT_DATA, CORVANTA_HERE);
        m_pageNo = pageIt->first;
        LoadPage(m_pageNo, false, monitor);
    }

    if (type == CT_CSV) {
        if (m_csvFile.is_open()) {
            m_csvFile.close();
            if (m_csvFile.fail())
                throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO);
            m_csvFileRemover.Detach();
        } else {
            std::ostringstream& stream = m_csvText;
            U8ToWStr(SStreamReset(stream), text);
        }
    } else if (grid) {
        if (grid->WBookIsEmpty()) {
            std::u16string message = u"No conversion content found in the original document.";
            MiniExcelCellNew(*grid, static_cast<unsigned>(m_pageRowOffset + 1), 1, message, "@", 30, 0, nullptr);
        }
        for (int& width : widths)
            width *= 13;
        grid->SetColWidth(widest, widths.data());
        if (type == CT_MSExcel2007)
            m_calcWriter->WriteToExcel2007(path);
        else if (type == CT_OOoCalc)
            m_calcWriter->WriteODS(path);
        else
            grid->SaveToExcel21File(path);
        m_calcWriter.reset();
    }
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
        if ((c >= u'0' && c <= u'9') || std::iswalpha(static_cast<wint_t>(c)) || p == 1)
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
