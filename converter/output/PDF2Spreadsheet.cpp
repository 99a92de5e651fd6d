#include "converter/output/PDF2Spreadsheet.h"

#include "converter/Document.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/ProgressMonitor.h"
#include "converter/Section.h"
#include "converter/Util/FileSystem.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/MiniExcel.h"

#include <algorithm>
#include <memory>

namespace Corvanta {
namespace VUD {

PDF2Spreadsheet::PDF2Spreadsheet(Document* doc) : m_doc(doc)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_europNumbers = doc->ConvOptions.GetEuropNumbers();
    InitStreamStdLocale(m_csvText);
}

PDF2Spreadsheet::~PDF2Spreadsheet() = default;

void PDF2Spreadsheet::RecalculateStructure(ProgressMonitor* monitor, const PageRange& range, const CSCalcParams& params)
{
    // (0, 0) stands for every page: each range of the document in turn.
    const PageNumber count = m_doc->GetPagesNum();
    const PageNumber first = range.first == 0 && range.last == 0 ? 1 : range.first;
    const PageNumber last = range.first == 0 && range.last == 0 ? count : range.last;
    if (first == 0 || last < first || last > count)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, range.first);
    ProgressMonitorWrapper progress(monitor, static_cast<int>(first) - 1, static_cast<int>(last),
                                    static_cast<int>(first) - 1, ProgressMonitor::MSG_TABLE_STRUCTURES);
    for (PageNumber page = first; page <= last; ++page) {
        if (progress.InterruptionRequested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        progress.SetProgress(static_cast<int>(page));
    }
    for (PageNumber page = first; page <= last; page = m_doc->GetPageRange(page).last + 1) {
        const std::shared_ptr<Page::CSData> record = m_doc->GetPage(page)->RangeCSData;
        if (!record)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, page);
        // No column analysis yet: a section that has no column lines has no
        // columns found for it.
        for (std::size_t index = 0; index < record->Sections.size(); ++index) {
            if (!params.sections.empty() && params.sections.count(index) == 0)
                continue;
            Section& section = *record->Sections[index];
            if (section.VertLines.empty())
                section.MakeSkipped();
        }
    }
}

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
    if (type == CT_OOoCalc || type == CT_MSExcel2007)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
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
    if (type == CT_MSExcel21)
        grid = std::make_unique<CMiniExcel>(false);
    if (type == CT_CSV && !path.empty()) {
        m_csvFile.open(ToU8(path), std::ios::out | std::ios::trunc | std::ios::binary);
        if (!m_csvFile.is_open())
            throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, ToU8(path));
        m_csvFile.imbue(std::locale::classic());
        m_csvFileRemover.Attach(path);
        m_csvFile << "\xEF\xBB\xBF";
    }
    std::vector<int> widths(256, 160);
    int widest = 0;
    int halfPoints = 20;

    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(selectedPages), 0, ProgressMonitor::MSG_DEFAULT);
    int pageCount = 0;
    int currentRow = 0;
    bool firstPage = true;
    while (true) {
        progress.SetProgress(++pageCount);
        if (progress.InterruptionRequested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        const int rowBase = firstPage ? 1 : currentRow + static_cast<int>(options.GetNumOfRowsBetweenPagesExcel()) + 1;
        firstPage = false;
        m_pageRowOffset = rowBase;
        currentRow = rowBase - 1;
        halfPoints = 20;

        Tokenizer& tokenizer = *m_page->PageTokenizer;
        tokenizer.CalculateConversion(true, false);
        const Page::Ptr structure = m_doc->IsCustSpreadsheetModeEnabled() ? m_page : nullptr;
        Token* chain = tokenizer.CalculateTokenPositions(structure, true);
        int firstRowNo = -1;
        int largestRowNo = -1;
        for (Token* token = chain; token; token = token->pNext) {
            if (token->iType != Token::Text || !token->bActive || token->sText.empty() || token->iRow < 0 ||
                token->iColumn < 0)
                continue;
            std::u16string value = token->sText;
            while (!value.empty() && value.back() == u' ')
                value.pop_back();
            if (value.empty())
                continue;
            if (firstRowNo < 0)
                firstRowNo = token->iRow;
            largestRowNo = std::max(largestRowNo, token->iRow);
            const int column = std::max(token->iColumn, 1);
            if (column > 256)
                continue;
            if (type == CT_MSExcel21 && token->iRow + m_pageRowOffset >= 65531) {
                if (!grid->m_rowLimitNoted) {
                    std::u16string message = u"Amount of rows exceeds the limit (page ";
                    for (char c : std::to_string(m_pageNo))
                        message += static_cast<char16_t>(c);
                    message += u")";
                    MiniExcelCellNew(*grid, 65532, 1, message, "@", 40, 0, nullptr);
                    grid->m_rowLimitNoted = true;
                }
                break;
            }
            const int row = m_pageRowOffset + token->iRow - firstRowNo;
            currentRow = std::max(currentRow, row);
            if (token->dFontSize > 5 && token->dFontSize < 40)
                halfPoints = static_cast<int>(2 * token->dFontSize + 0.5);
            else if (token->dFontSize >= 40)
                halfPoints = 80;
            widest = std::max(widest, column);
            widths[column - 1] = std::max(widths[column - 1],
                                          std::min(static_cast<int>(value.size() + 1) * halfPoints, 30 * halfPoints));

            const bool isNumber = IsAnyKindOfNumber(value, options.GetTrailMinusesExcel(), 0, m_europNumbers);
            std::string format;
            if (type != CT_CSV && type != CT_TablePreview) {
                if (isNumber) {
                    GetTokenFontPaddedText_Excel_Auto21(value, "", true, &format);
                } else {
                    std::u16string copy = value;
                    GetTokenFontPaddedText_Excel_Auto21(copy, "", false, &format);
                }
            }
            if (type == CT_CSV) {
                CSVCell(row, column, value, false);
            } else if (type == CT_TablePreview) {
                TableCell(table, row, column, value);
            } else {
                const std::size_t percent = format.find('%');
                if (percent != std::string::npos && percent != 0) {
                    std::u16string adjusted;
                    AdjustToPercentFormat(adjusted, value, format);
                    value = adjusted;
                }
                // Sheet rows count from 1, the grid's from 0.
                MiniExcelCellNew(*grid, static_cast<unsigned>(row - 1), static_cast<unsigned>(column), value, format,
                                 halfPoints, 0, token);
            }
        }
        if (largestRowNo >= 0)
            m_rowsUsed += largestRowNo - firstRowNo + 1;
        if (!(range.first != 0 && range.first == range.last))
            m_page->Flush(selectedPages > options.GetNumOfPagesToCleanTokVHLines(), true);

        ++pageIt;
        if (pageIt == m_doc->Selections.end() || (range.last != 0 && pageIt->first > range.last))
            break;
        if ((type == CT_MSExcel21 || type == CT_TablePreview) && currentRow > 65000 &&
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
        grid->SaveToExcel21File(path);
    }
}

void PDF2Spreadsheet::Conversion_FixedPosSize_2_Excel_2003(const std::wstring& /*path*/, ProgressMonitor* /*monitor*/)
{
    throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
}

} // namespace VUD
} // namespace Corvanta
