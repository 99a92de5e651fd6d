#include "converter/output/PDF2Spreadsheet.h"

#include "converter/Document.h"
#include "converter/ProgressMonitor.h"
#include "converter/Section.h"
#include "converter/Util/Numbers.h"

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

void PDF2Spreadsheet::Conversion_Excel_Auto21(ProgressMonitor* monitor, const std::wstring& /*path*/,
                                              std::wstring& /*text*/, Table& /*table*/, ConversionType /*type*/,
                                              const PageRange& range, bool structureOnly, const CSCalcParams& params)
{
    if (!structureOnly || !m_doc->IsCustSpreadsheetModeEnabled())
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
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

void PDF2Spreadsheet::Conversion_FixedPosSize_2_Excel_2003(const std::wstring& /*path*/, ProgressMonitor* /*monitor*/)
{
    throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
}

} // namespace VUD
} // namespace Corvanta
