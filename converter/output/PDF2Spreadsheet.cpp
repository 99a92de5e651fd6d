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
#include "converter/output/OOoCalcHelper.h"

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
    if (package) {
        m_calcWriter = std::make_unique<OOoCalcHelper>(grid.get());
        grid->m_maxEntries = 5000;
        grid->m_maxFormats = 5000;
    }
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
            int style = 0;
            if (grid) {
                std::string face;
                Color color = 0;
                TokenFont(*token, face, style, color);
            }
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
                    GetTokenFontPaddedText_Excel_Auto21(copy, "", false, &format, token->iDateKind);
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
                                 halfPoints, style, token);
            }
        }
        if (largestRowNo >= 0)
            m_rowsUsed += largestRowNo - firstRowNo + 1;
        if (!(range.first != 0 && range.first == range.last))
            m_page->Flush(selectedPages > options.GetNumOfPagesToCleanTokVHLines(), true);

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

void PDF2Spreadsheet::CheckFixedPosPath(const std::wstring& path) const
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (FileDirExists(path))
        throw Error(ERR_FILE_SAVE, CORVANTA_HERE);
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
        tokenizer.CalculateConversion(true, false);
        Token* chain = tokenizer.CalculateTokenPositions(nullptr, false);
        m_pageRowOffset = m_rowsUsed + 1;
        bool content = false;
        int largest = 0;
        for (Token* token = chain; token; token = token->pNext) {
            if (!IsFixedPosCell(*token))
                continue;
            content = true;
            largest = std::max(largest, token->iRow);
            if (token->iRow >= 0 && token->iColumn >= 0)
                Excel2003Cell(token->iRow + m_pageRowOffset, token->iColumn, token->sText);
        }
        if (content) {
            m_rowsUsed += largest + 1;
            m_xmlFile << "\n</Row><Row>\n";
        }
        m_page->Flush(selectedPages > m_doc->ConvOptions.GetNumOfPagesToCleanTokVHLines(), true);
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
        tokenizer.CalculateConversion(true, false);
        Token* chain = tokenizer.CalculateTokenPositions(nullptr, false);
        m_pageRowOffset = m_rowsUsed + 1;
        bool content = false;
        int largest = 0;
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
                if (token->iColumn <= 256)
                    MiniExcelCell(grid, static_cast<unsigned>(std::max(row, 0)), static_cast<unsigned>(token->iColumn),
                                  FixedPosText(token->sText));
            }
            // One empty row between blocks.
            const Token* next = token->pNext;
            if (next && !customMode && (next->bInParagraph != token->bInParagraph || next->iBlock != token->iBlock)) {
                ++m_pageRowOffset;
                ++m_rowsUsed;
            }
        }
        if (content)
            m_rowsUsed += largest + 5;
        m_page->Flush(selectedPages > m_doc->ConvOptions.GetNumOfPagesToCleanTokVHLines(), true);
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
        tokenizer.CalculateConversion(true, false);
        Token* chain = tokenizer.CalculateTokenPositions(nullptr, true);
        m_pageRowOffset = m_rowsUsed + 1;
        bool content = false;
        int largest = 0;
        for (Token* token = chain; token; token = token->pNext) {
            if (!token->bActive || token->sText.empty() || token->iRow < 0 || token->iColumn < 0)
                continue;
            content = true;
            largest = std::max(largest, token->iRow);
            CSVCell(token->iRow + m_pageRowOffset, token->iColumn, FixedPosText(token->sText), false);
        }
        if (content)
            m_rowsUsed += largest + 5;
        m_page->Flush(selectedPages > m_doc->ConvOptions.GetNumOfPagesToCleanTokVHLines(), true);
    }
    m_csvFile.close();
    if (m_csvFile.fail())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO);
    m_csvFileRemover.Detach();
}

} // namespace VUD
} // namespace Corvanta
