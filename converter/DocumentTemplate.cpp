// Conversion templates: the custom spreadsheet structure of a document
// written as XML and read back into another document of the same layout.

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/ProgressMonitor.h"
#include "converter/Section.h"
#include "converter/Util/Numbers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// Saving and loading share these three names, so changing one makes templates saved earlier
// unreadable: without the spreadsheet node LoadTemplate returns false, and without a group or its
// range text it throws.
const wchar_t* const kSpreadsheet = L"Spreadsheet";
const wchar_t* const kPageGroup = L"PageGroup";
const wchar_t* const kPageRange = L"PageRange";

// A skipped range of the simplest form: one section with one column line,
// of the skip type. Runs of such ranges are saved as one group.
bool IsPlainSkipped(const Page::CSData& record)
{
    return record.Sections.size() == 1 && record.Sections[0]->VertLines.size() == 1 &&
           record.Sections[0]->VertLines[0].Type == VertLine::Skip;
}

// "first-last", the first left out when it is 1 and the last when it is the
// last page.
std::wstring RangeText(PageNumber first, PageNumber last, PageNumber count)
{
    // With 10 pages, 1 to 3 gives "-3", 4 to 4 gives "4-4", 5 to 10 gives "5-" and 1 to 10 gives
    // "-". The dash is written in every case, and an open end follows the length of the document
    // that loads it, so "-" covers all of a longer one too.
    std::wstring text;
    if (first != 1)
        text += std::to_wstring(first);
    text += L'-';
    if (last != count)
        text += std::to_wstring(last);
    return text;
}

// One part of a "PageRange" text: empty gives `empty`; otherwise a decimal
// number of at least 1.
PageNumber RangePart(const std::wstring& part, PageNumber empty)
{
    if (part.empty())
        return empty;
    std::int32_t value = 0;
    if (!Str2Int(part, true, 10, value))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    // Zero is refused here because page numbers start at 1 and the cast below is to a page number.
    // LoadTemplate splits at the first dash, so "2--3" leaves "-3" for the second part, which is
    // refused as well.
    if (value < 1)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, value);
    return static_cast<PageNumber>(value);
}

// Everything a template load may change, taken before it starts and put back
// when it fails: the mode, each page's range record (the records themselves
// are never edited by a load, which builds new ones), row lines and
// rotation, the selection and the saved selection.
class StructureSnapshot {
public:
    explicit StructureSnapshot(Document& doc)
        : m_doc(doc), m_mode(doc.CustSpreadsheetMode), m_selections(doc.Selections), m_saved(doc.SavedSelections)
    {
        // Entries of Pages can be null, as ResetSearch allows for, and the loop below dereferences
        // each one, so the pages are held first.
        doc.HoldAllPages();
        m_pages.reserve(doc.Pages.size());
        for (const Page::Ptr& page : doc.Pages)
            m_pages.push_back({page->RangeCSData, page->HorLinesAuto, page->HorLinesAutoCalculated,
                               page->HorLinesCustom, page->Rotation, page->RotationDetermined});
    }

    // Works once: the saved state is moved out of the snapshot, not copied. LoadOrRestore calls it
    // on one path only, either after an exception or after a false result.
    void Restore()
    {
        m_doc.CustSpreadsheetMode = m_mode;
        for (std::size_t i = 0; i < m_pages.size() && i < m_doc.Pages.size(); ++i) {
            Page& page = *m_doc.Pages[i];
            PageState& state = m_pages[i];
            // Must run before the rotation is put back below, since the comparison needs the value
            // the load left. Token data and search hits gathered under the other rotation no
            // longer fit the page; pages that were not turned keep theirs.
            if (page.Rotation != state.Rotation) {
                m_doc.ClearPageTokenInfos(page.GetPageNo());
                page.ClearSearchPOIs();
            }
            page.RangeCSData = std::move(state.Record);
            page.HorLinesAuto = std::move(state.HorLinesAuto);
            page.HorLinesAutoCalculated = state.HorLinesAutoCalculated;
            page.HorLinesCustom = std::move(state.HorLinesCustom);
            page.Rotation = state.Rotation;
            page.RotationDetermined = state.RotationDetermined;
        }
        m_doc.Selections = std::move(m_selections);
        m_doc.SavedSelections = std::move(m_saved);
    }

private:
    struct PageState {
        std::shared_ptr<Page::CSData> Record;
        std::vector<int> HorLinesAuto;
        bool HorLinesAutoCalculated;
        std::vector<int> HorLinesCustom;
        unsigned int Rotation;
        bool RotationDetermined;
    };

    Document& m_doc;
    bool m_mode;
    std::map<PageNumber, Document::PageSelections> m_selections;
    std::map<PageNumber, Document::PageSelections> m_saved;
    std::vector<PageState> m_pages;
};

// Runs a load; on false or any error the document goes back to the snapshot.
template <typename Load> bool LoadOrRestore(Document& doc, Load load)
{
    // Taken before the load runs, because EnterLoad already overwrites the selections and drops
    // structures.
    StructureSnapshot snapshot(doc);
    bool loaded = false;
    try {
        loaded = load();
    } catch (...) {
        snapshot.Restore();
        throw;
    }
    if (!loaded)
        snapshot.Restore();
    return loaded;
}

// The selection the mode starts a load from: the saved one when the mode is
// on (its structures dropped), else the current one, which is kept.
void EnterLoad(Document& doc)
{
    // Both branches end with the two selection maps equal. The load may then clear or rebuild the
    // current one, while the saved one keeps what was selected before the mode.
    if (doc.CustSpreadsheetMode) {
        doc.ClearCSStructs();
        doc.Selections = doc.SavedSelections;
    } else {
        doc.SavedSelections = doc.Selections;
    }
}

} // namespace

// Fixes the rotation of a range's page during a load. Detection runs only if auto rotation is on
// and the page's rotation is still undetermined; if it reports a real turn, the saved selection is
// turned with the page so that it still covers the same content.
void Document::SettleRangeRotation(Page& page, ProgressMonitor* monitor)
{
    if (ConvOptions.GetUseAutoRotation() && !page.GetPageRotationDetermined()) {
        // Both sizes are read before detection, which may turn the page, because the selection
        // being rotated is still in the coordinates of the unturned page.
        const double width = page.GetPageWidth(true);
        const double length = page.GetPageLength(true);
        const unsigned int turn = page.DetectPageRotation(monitor);
        if (turn % 360 != 0) {
            // RotateSelectionClockwise is called with the saved selection swapped into the current
            // one's place. The destructor swaps them back even if the rotation throws; otherwise
            // the two maps would stay exchanged.
            Selections.swap(SavedSelections);
            struct SwapBack {
                Document& doc;
                ~SwapBack() { doc.Selections.swap(doc.SavedSelections); }
            } swapBack{*this};
            RotateSelectionClockwise(page.GetPageNo(), width, length, turn);
        }
    }
    page.SetPageRotationEnabled(false);
}

void Document::SaveTemplate(XML::Node& node, bool all, ProgressMonitor* monitor) const
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (!node.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const PageNumber count = GetPagesNum();
    // Every page is checked before the first node is added, so a missing record throws while the
    // caller's XML is still unchanged.
    for (PageNumber p = 1; p <= count; ++p)
        if (!GetPage(p)->RangeCSData)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, p);
    XML::Node spreadsheet = node.AddNode(kSpreadsheet);
    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(count), 0, ProgressMonitor::MSG_SAVING);
    // Each turn writes one group and continues behind its last page, so the groups cover all pages
    // in order without gaps, which is what LoadTemplate demands of them.
    for (PageNumber b = 1; b <= count;) {
        PageNumber e = GetPageRange(b).last;
        const Page::CSData& record = *GetPage(b)->RangeCSData;
        // Extends the group range by range while plain skipped ones follow. If page 4 and pages 5
        // to 10 of 10 are two such ranges, e goes from 4 to 10 and one group "4-" is written, with
        // the properties and section of page 4's record.
        if (IsPlainSkipped(record))
            while (e < count && IsPlainSkipped(*GetPage(e + 1)->RangeCSData))
                e = GetPageRange(e + 1).last;
        XML::Node group = spreadsheet.AddNode(kPageGroup);
        group.AddVar(kPageRange, RangeText(b, e, count));
        record.RangeProps.Save(group, all);
        for (const Section::Ptr& section : record.Sections)
            section->Save(group, all);
        progress.SetProgress(static_cast<int>(e));
        b = e + 1;
    }
}

bool Document::LoadTemplate(const XML::Node& root, ProgressMonitor* monitor)
{
    if (!root.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    switch (GetTemplateFormat(root)) {
    case TF_Unknown:
        return false;
    case TF_7_0_CL:
        return LoadTemplate_7_0_CL(root, monitor);
    case TF_7_0_Server:
        return LoadTemplate_7_0_Server(root, monitor);
    case TF_8_0:
        break;
    }
    // Checked ahead of the snapshot and EnterLoad, so a template without this node gives false and
    // leaves the document as it was. The older formats branch off above and take their own
    // snapshot.
    const XML::Node spreadsheet = root.GetNode(kSpreadsheet);
    if (!spreadsheet.IsValid())
        return false;

    return LoadOrRestore(*this, [&] {
        EnterLoad(*this);
        ClearAllSelections();
        // Builds the new records that the groups are then read into. The loop edits them in place,
        // so running it on the old records would also change those the snapshot points to.
        CreateCSStructs(ForecastNone);

        std::vector<XML::Node> groups;
        spreadsheet.EnumerateNodes(groups, kPageGroup);
        if (groups.empty())
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
        const PageNumber count = GetPagesNum();
        ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(count), 0, ProgressMonitor::MSG_TABLE_STRUCTURES);
        PageNumber done = 0;
        // Stops once the last page is covered, so further groups of a template made for a longer
        // document are not read. If the groups end early, the remaining pages keep the records
        // just created.
        for (std::size_t g = 0; g < groups.size() && done < count; ++g) {
            const XML::Node& group = groups[g];
            std::wstring text;
            if (!group.GetVar(kPageRange, text) || text.empty())
                throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
            const std::size_t dash = text.find(L'-');
            // Without a dash the first part is the whole text and the last page is the document's,
            // so "7" reads like "7-".
            const PageNumber first = RangePart(text.substr(0, dash), 1);
            const PageNumber last =
                RangePart(dash == std::wstring::npos ? std::wstring() : text.substr(dash + 1), count);
            // Groups must follow each other exactly: after "-3" the next has to start at 4, and
            // both 3 and 5 throw.
            if (first != done + 1)
                throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, first);
            if (last < first)
                throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, first);
            // Clamped only after the order check: in a document of 5 pages "4-8" covers pages 4
            // and 5.
            done = std::min(last, count);

            const Page::Ptr firstPage = GetPage(first);
            // All pages of the group come to share the first page's record, so the properties and
            // sections read below hold for the whole range.
            const std::shared_ptr<Page::CSData> record = firstPage->RangeCSData;
            for (PageNumber p = first + 1; p <= done; ++p)
                GetPage(p)->RangeCSData = record;
            record->RangeProps.Load(group);

            std::vector<XML::Node> elements;
            group.EnumerateNodes(elements, Section::m_Name);
            if (elements.empty())
                throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, first);
            // Sections are filled by index below, so one must exist for each element first.
            while (record->Sections.size() < elements.size())
                record->Sections.push_back(std::make_shared<Section>());
            for (std::size_t i = 0; i < elements.size(); ++i)
                record->Sections[i]->Load(elements[i]);
            // The checks that follow look only at neighbours and at the first section, so they
            // depend on this order. Tops of 0, 300 and 300 fail as duplicates; 50 and 300 fail
            // because the first section must start at 0.
            std::sort(record->Sections.begin(), record->Sections.end(), Section::Compare);
            for (std::size_t i = 1; i < record->Sections.size(); ++i)
                if (record->Sections[i]->PosTop == record->Sections[i - 1]->PosTop)
                    throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, record->Sections[i]->PosTop);
            if (record->Sections[0]->PosTop != 0)
                throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, record->Sections[0]->PosTop);

            if (firstPage->IsSkipped())
                firstPage->MakeSkipped();
            else
                SettleRangeRotation(*firstPage, monitor);
            progress.SetProgress(static_cast<int>(done));
        }
        // Runs after all groups are read and goes once per range over the whole document,
        // including pages no group reached, to rebuild the selection cleared at the start.
        for (PageNumber p = 1; p <= count;) {
            UpdateSelectionAfterCSEdit(p);
            p = GetPageRange(p).last + 1;
        }
        return true;
    });
}

namespace {

// The two older dialects alike: one table over the selected pages from the
// parameter element's column list and properties.
template <typename LoadSection, typename LoadProps>
bool LoadOldTemplate(Document& doc, const XML::Node& parameters, ProgressMonitor* monitor, LoadSection loadSection,
                     LoadProps loadProps)
{
    // Returning false from this body undoes the load just as an exception does, so the early exits
    // below need no cleanup.
    return LoadOrRestore(doc, [&] {
        EnterLoad(doc);
        // An empty selection means the whole document, and this has to be settled before the
        // structures are created from it. If it is still empty afterwards, taking its first entry
        // below would be invalid.
        if (doc.Selections.empty())
            doc.SelectAllPages();
        doc.CreateCSStructs(Document::ForecastOneRange);
        if (doc.Selections.empty())
            return false; // a document without pages
        // The map is ordered by page number, so this is the lowest selected page, whose record
        // receives the column list and properties.
        const Page::Ptr page = doc.GetPage(doc.Selections.begin()->first);
        Section& section = *page->RangeCSData->Sections.at(0);
        if (!loadSection(section, parameters))
            return false;
        loadProps(page->RangeCSData->RangeProps, parameters);
        if (section.IsSkipped())
            page->MakeSkipped();
        else
            doc.SettleRangeRotation(*page, monitor);
        doc.UpdateSelectionAfterCSEdit(page->GetPageNo());
        return true;
    });
}

} // namespace

bool Document::LoadTemplate_7_0_CL(const XML::Node& root, ProgressMonitor* monitor)
{
    if (!root.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const XML::Node parameters = root.GetNode(L"ExcelParams");
    if (!parameters.IsValid())
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    return LoadOldTemplate(
        *this, parameters, monitor, [](Section& s, const XML::Node& n) { return s.Load_7_0_CL(n); },
        [](PageRangeProps& props, const XML::Node& n) { props.Load_7_0_CL(n); });
}

bool Document::LoadTemplate_7_0_Server(const XML::Node& root, ProgressMonitor* monitor)
{
    if (!root.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // When the call comes through LoadTemplate, GetTemplateFormat has already found this element;
    // the check matters for direct calls.
    const XML::Node parameters = root.GetNode(L"Parameters");
    if (!parameters.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return LoadOldTemplate(
        *this, parameters, monitor, [](Section& s, const XML::Node& n) { return s.Load_7_0_Server(n); },
        [](PageRangeProps& props, const XML::Node& n) { props.Load_7_0_Server(n); });
}

bool Document::LoadTemplate_7_0_VORN(const XML::Node&, ProgressMonitor*)
{
    return false;
}

} // namespace VUD
} // namespace Corvanta
