#include "converter/output/PDF2Spreadsheet.h"

#include "converter/Document.h"
#include "converter/ProgressMonitor.h"
#include "converter/Section.h"

namespace Corvanta {
namespace VUD {

PDF2Spreadsheet::PDF2Spreadsheet(Document* doc) : m_doc(doc)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

PDF2Spreadsheet::~PDF2Spreadsheet() = default;

void PDF2Spreadsheet::Conversion_Excel_Auto21(ProgressMonitor* monitor, const std::wstring& /*path*/,
                                              std::wstring& /*text*/, Table& /*table*/, ConversionType /*type*/,
                                              const PageRange& range, bool structureOnly, const CSCalcParams& params)
{
    if (!structureOnly || !m_doc->IsCustSpreadsheetModeEnabled())
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    if (range.first == 0 || range.last < range.first || range.last > m_doc->GetPagesNum())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, range.first);
    ProgressMonitorWrapper progress(monitor, static_cast<int>(range.first) - 1, static_cast<int>(range.last),
                                    static_cast<int>(range.first) - 1, ProgressMonitor::MSG_TABLE_STRUCTURES);
    for (PageNumber page = range.first; page <= range.last; ++page) {
        if (progress.InterruptionRequested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        progress.SetProgress(static_cast<int>(page));
    }
    const std::shared_ptr<Page::CSData> record = m_doc->GetPage(range.first)->RangeCSData;
    if (!record)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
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

void PDF2Spreadsheet::Conversion_FixedPosSize_2_Excel_2003(const std::wstring& /*path*/, ProgressMonitor* /*monitor*/)
{
    throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
}

} // namespace VUD
} // namespace Corvanta
