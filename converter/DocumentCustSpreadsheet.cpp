// The custom spreadsheet mode of the conversion document: range records,
// the automatic first structure, the selection that follows the structures,
// and the column and row lines calculated from the content.

#include "converter/Document.h"

#include "converter/Layout/Draw.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/ProgressMonitor.h"
#include "converter/Section.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/output/PDF2Spreadsheet.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace VUD {

namespace {

using Record = std::shared_ptr<Page::CSData>;

// The skipped structure of a page outside every table: default properties
// and one skipped section from 0.
Record NewSkippedRecord()
{
    auto record = std::make_shared<Page::CSData>(PageRangeProps(false));
    record->Sections.push_back(Section::CreateSkipped(0));
    return record;
}

// A record for a table range: the given properties and one section from 0
// without column lines, which the forecast replaces.
Record NewTableRecord(const PageRangeProps& props)
{
    auto record = std::make_shared<Page::CSData>(props);
    record->Sections.push_back(std::make_shared<Section>());
    return record;
}

// The footer band ends `FooterPos` units above the page's bottom, below the
// header band.
void PlaceFooter(PageRangeProps& props, unsigned int length)
{
    props.FooterPos = static_cast<int>(length) - props.FooterPos;
    if (props.HeaderPos >= props.FooterPos)
        props.FooterPos = props.HeaderPos + 1;
}

void ClearPageRowLines(Page& page)
{
    page.HorLinesAuto.clear();
    page.HorLinesAutoCalculated = false;
    page.HorLinesCustom.clear();
}

// One rectangle of a range's selection; -1 stands for the page's bottom or
// right edge.
struct TableRect {
    int Top;
    int Bottom;
    int Left;
    int Right;
};

// One call of the spreadsheet writer's structure calculation over a range.
void CalculateStructure(Document& document, const PageRange& range, const PDF2Spreadsheet::CSCalcParams& params,
                        ProgressMonitor* monitor)
{
    PDF2Spreadsheet writer(&document);
    std::wstring text;
    Table table;
    writer.Conversion_Excel_Auto21(monitor, std::wstring(), text, table, PDF2Spreadsheet::CT_MSExcel2007, range, true,
                                   params);
}

bool SameRange(const PageRange& a, const PageRange& b)
{
    return a.first == b.first && a.last == b.last;
}

} // namespace

void Document::EnableCustSpreadsheetMode(const CustSpreadsheetForecastType forecast, ProgressMonitor* monitor)
{
    if (CustSpreadsheetMode)
        return;
    try {
        SavedSelections = Selections;
        if (Selections.empty())
            SelectAllPages();
        CreateCSStructs(forecast);

        const PageNumber count = GetPagesNum();
        if (forecast != ForecastNone) {
            ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(count), 0,
                                            ProgressMonitor::MSG_TABLE_STRUCTURES);
            for (PageNumber p = 1; p <= count;) {
                if (!IsAnythingSelectedOnPage(p)) {
                    ++p;
                    continue;
                }
                const Page::Ptr page = GetPage(p);
                SettleRangeRotation(*page, monitor);

                const PageRange range = GetPageRange(p);
                const double pageLength = page->GetPageLength(true);
                double common = 0; // the range's page length, -1 when they differ
                double top = -1;
                double bottom = -1;
                auto widen = [&top, &bottom](double t, double b) {
                    if (top == -1 || top > t)
                        top = std::max(0.0, t);
                    if (bottom == -1 || bottom < b)
                        bottom = std::max(0.0, b);
                };
                for (PageNumber i = range.first; i <= range.last; ++i) {
                    const double length = GetPage(i)->GetPageLength(true);
                    if (common == 0)
                        common = length;
                    else if (common != length)
                        common = -1;
                    const auto entry = Selections.find(i);
                    if (entry == Selections.end())
                        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, i);
                    const PageSelections rects = entry->second;
                    for (const Selection& rect : rects)
                        widen(rect.Top, rect.Bottom);
                    const bool wholePage = rects.size() == 1 && rects[0].Top == 0 && rects[0].Bottom == pageLength;
                    if (!wholePage) {
                        TokenInfos infos;
                        GetSelectedTokenInfos(i, infos, monitor);
                        for (const TokenInfo& info : infos)
                            if (info.Type == 0)
                                widen(info.Top, info.Bottom);
                    }
                }

                Page::CSData& record = *page->RangeCSData;
                record.Sections.back() = Section::CreateSkipped(0);
                const int bandTop = top == 0 ? 1 : static_cast<int>(top);
                record.Sections.push_back(std::make_shared<Section>(bandTop));
                if (bottom == common)
                    bottom = common - 1;
                record.Sections.push_back(Section::CreateSkipped(static_cast<int>(bottom)));
                PlaceFooter(record.RangeProps, page->GetPageLength(true));

                RecalculateVertLines(range, 1, true, monitor);
                if (record.Sections.size() > 1 && record.Sections[1]->IsSkipped())
                    page->MakeSkipped();
                p = range.last + 1;
                progress.SetProgress(static_cast<int>(range.last));
            }
        } else {
            for (PageNumber p = 1; p <= count;) {
                GetPage(p)->MakeSkipped();
                p = GetPageRange(p).last + 1;
            }
        }

        for (PageNumber p = 1; p <= count;) {
            if (IsAnythingSelectedOnPage(p)) {
                UpdateSelectionAfterCSEdit(p);
                p = GetPageRange(p).last + 1;
            } else {
                ++p;
            }
        }
    } catch (...) {
        DisableCustSpreadsheetMode();
        throw;
    }
}

void Document::DisableCustSpreadsheetMode()
{
    if (!CustSpreadsheetMode)
        return;
    ClearCSStructs();
    Selections = SavedSelections;
    SavedSelections.clear();
}

void Document::CreateCSStructs(const CustSpreadsheetForecastType forecast)
{
    if (CustSpreadsheetMode)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // Every page takes its part of a range's record, and keeps it.
    HoldAllPages();
    const PageNumber count = GetPagesNum();
    if (forecast == ForecastOneRange && !Selections.empty()) {
        const PageNumber first = Selections.begin()->first;
        const PageNumber last = Selections.rbegin()->first;
        if (last - first + 1 != Selections.size())
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    }

    // The records are built aside and given to the pages once all exist.
    std::vector<Record> records(count + 1);
    if (forecast == ForecastSimilarPages || forecast == ForecastOneRange) {
        Record current;
        Page::Ptr previous;
        for (const auto& entry : Selections) {
            if (entry.first == 0 || entry.first > count)
                continue;
            const Page::Ptr page = GetPage(entry.first);
            bool joins = current != nullptr;
            if (forecast == ForecastSimilarPages && previous) {
                joins = previous->GetPageNo() + 1 >= page->GetPageNo();
                if (previous->GetPageRotationDetermined() && page->GetPageRotationDetermined() &&
                    previous->GetPageRotation() != page->GetPageRotation())
                    joins = false;
                if (previous->GetOriginalRotation() != page->GetOriginalRotation())
                    joins = false;
                const double w0 = previous->GetPageWidth(false);
                const double l0 = previous->GetPageLength(false);
                if (std::fabs(w0 - page->GetPageWidth(false)) / w0 > 0.05 ||
                    std::fabs(l0 - page->GetPageLength(false)) / l0 > 0.05)
                    joins = false;
            }
            if (!joins)
                current = NewTableRecord(ConvOptions.GetDefPageRangePropForDocument());
            records[entry.first] = current;
            previous = page;
        }
    } else if (forecast != ForecastNone) {
        for (const auto& entry : Selections)
            if (entry.first != 0 && entry.first <= count)
                records[entry.first] = NewTableRecord(ConvOptions.GetDefPageRangePropForPage());
    }

    for (PageNumber p = 1; p <= count; ++p) {
        const Page::Ptr page = GetPage(p);
        if (!records[p]) {
            records[p] = NewSkippedRecord();
            PlaceFooter(records[p]->RangeProps, page->GetPageLength(true));
        }
        page->RangeCSData = records[p];
        ClearPageRowLines(*page);
    }
    CustSpreadsheetMode = true;
}

void Document::ClearCSStructs()
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    CustSpreadsheetMode = false;
    for (const Page::Ptr& page : Pages) {
        ClearPageRowLines(*page);
        page->RangeCSData.reset();
    }
}

PageRange Document::GetPageRange(const PageNumber page) const
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const PageNumber count = GetPagesNum();
    if (page == 0 || page > count)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    const Page::CSData* record = Pages[page - 1]->RangeCSData.get();
    PageRange range{page, page};
    while (range.first > 1 && Pages[range.first - 2]->RangeCSData.get() == record)
        --range.first;
    while (range.last < count && Pages[range.last]->RangeCSData.get() == record)
        ++range.last;
    return range;
}

bool Document::IsPageFirstInRange(const PageNumber page) const
{
    return GetPageRange(page).first == page;
}

bool Document::IsPageLastInRange(const PageNumber page) const
{
    return GetPageRange(page).last == page;
}

void Document::CopyPageStructure(const PageNumber source, const PageRange& target)
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const PageNumber count = GetPagesNum();
    if (source < 1 || source > count || target.first < 1 || target.last > count || target.first > target.last ||
        source + 1 < target.first || source > target.last + 1 || (source == target.first && source == target.last))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Record record = GetPage(source)->RangeCSData;
    for (PageNumber p = target.first; p <= target.last; ++p)
        if (p != source)
            GetPage(p)->RangeCSData = record;
    for (PageNumber p = target.first; p <= target.last; ++p)
        if (p != source)
            GetPage(p)->ClearHorLinesAutoPage();
    UpdateSelectionAfterCSEdit(target.first);
}

bool Document::ExcludePagesFromTheRange(const PageRange& pages, bool keepStructure)
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const PageNumber count = GetPagesNum();
    if (pages.first == 0 || pages.first > count || pages.last == 0 || pages.last > count || pages.last < pages.first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const PageRange range = GetPageRange(pages.first);
    if (pages.last > range.last)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (SameRange(pages, range))
        return false;
    const Record record = GetPage(pages.first)->RangeCSData;
    if (pages.first != range.first && pages.last != range.last) {
        const auto below = std::make_shared<Page::CSData>(*record);
        for (PageNumber p = pages.last + 1; p <= range.last; ++p)
            GetPage(p)->RangeCSData = below;
    }
    if (keepStructure) {
        const auto copy = std::make_shared<Page::CSData>(*record);
        for (PageNumber p = pages.first; p <= pages.last; ++p)
            GetPage(p)->RangeCSData = copy;
    } else {
        for (PageNumber p = pages.first; p <= pages.last; ++p) {
            const Page::Ptr page = GetPage(p);
            page->RangeCSData = NewSkippedRecord();
            page->ClearHorLinesAutoPage();
            UpdateSelectionAfterCSEdit(p);
        }
    }
    return true;
}

bool Document::OptimizePageStructure(bool optimizeSections)
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    bool changed = false;
    for (PageNumber p = 1; p <= GetPagesNum(); p = GetPageRange(p).last + 1)
        if (GetPage(p)->OptimizeStructure(optimizeSections))
            changed = true;
    return changed;
}

void Document::UpdateSelectionAfterCSEdit(const PageNumber page)
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const Page::Ptr target = GetPage(page);
    const PageRange range = GetPageRange(page);

    const std::vector<Section::Ptr>& sections = target->RangeCSData->Sections;
    std::vector<TableRect> rects;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        int left = -1;
        int right = -1;
        for (const VertLine& line : sections[s]->VertLines) {
            if (left == -1) {
                if (line.Type != VertLine::Skip)
                    left = line.Pos;
            } else {
                right = line.Type == VertLine::Skip ? line.Pos : -1;
            }
        }
        if (left == -1)
            continue;
        const int bottom = s + 1 < sections.size() ? sections[s + 1]->PosTop : -1;
        const TableRect rect{sections[s]->PosTop, bottom, left, right};
        if (!rects.empty() && rects.back().Left == rect.Left && rects.back().Right == rect.Right &&
            rects.back().Bottom == rect.Top)
            rects.back().Bottom = rect.Bottom;
        else
            rects.push_back(rect);
    }
    if (rects.empty()) {
        Selections.erase(Selections.lower_bound(range.first), Selections.upper_bound(range.last));
        return;
    }
    // The range's entries are consecutive in the map: each is replaced in
    // place or inserted at its place.
    auto entry = Selections.lower_bound(range.first);
    for (PageNumber p = range.first; p <= range.last; ++p, ++entry) {
        const Page& current = *Pages[p - 1];
        const double length = current.GetPageLength(true);
        const double width = current.GetPageWidth(true);
        if (entry == Selections.end() || entry->first != p)
            entry = Selections.emplace_hint(entry, p, PageSelections());
        PageSelections& selection = entry->second;
        selection.clear();
        selection.reserve(rects.size());
        for (const TableRect& rect : rects)
            selection.push_back(
                Selection{static_cast<double>(rect.Top), rect.Bottom == -1 ? length : static_cast<double>(rect.Bottom),
                          static_cast<double>(rect.Left), rect.Right == -1 ? width : static_cast<double>(rect.Right)});
    }
}

void Document::RecalculateVertLines(const PageRange& range, bool wholeWidth, ProgressMonitor* monitor)
{
    if (range.first != 0 && !SameRange(range, GetPageRange(range.first)))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const PageNumber end = range.first == 0 ? GetPagesNum() : range.last;
    for (PageNumber p = range.first == 0 ? 1 : range.first; p <= end;) {
        const PageRange current = GetPageRange(p);
        PDF2Spreadsheet::CSCalcParams params;
        params.recalcPadding = wholeWidth;
        const std::vector<Section::Ptr>& sections = GetPage(p)->RangeCSData->Sections;
        // A band without column lines yet is a table waiting for its columns.
        for (std::size_t s = 0; s < sections.size(); ++s)
            if (sections[s]->VertLines.empty() || !sections[s]->IsSkipped())
                params.sections.insert(s);
        CalculateStructure(*this, current, params, monitor);
        p = current.last + 1;
    }
    UnMarkAllSelectedTokens();
}

void Document::RecalculateVertLines(const PageRange& range, const std::size_t section, bool wholeWidth,
                                    ProgressMonitor* monitor)
{
    if (range.first == 0 || !SameRange(range, GetPageRange(range.first)))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (section >= GetPage(range.first)->RangeCSData->Sections.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(section));
    PDF2Spreadsheet::CSCalcParams params;
    params.sections.insert(section);
    params.recalcPadding = wholeWidth;
    CalculateStructure(*this, range, params, monitor);
    UnMarkAllSelectedTokens();
}

void Document::RecalculateVertLinesShift(const PageRange& range, ProgressMonitor* monitor)
{
    if (range.first == 0 || !SameRange(range, GetPageRange(range.first)))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (range.first == range.last)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Page::CSData& record = *GetPage(range.first)->RangeCSData;
    record.EvenShiftMeasuring = true;
    try {
        CalculateStructure(*this, range, PDF2Spreadsheet::CSCalcParams(), monitor);
    } catch (...) {
        record.EvenShiftMeasuring = false;
        throw;
    }
    record.EvenShiftMeasuring = false;
    UnMarkAllSelectedTokens();
}

void Document::ClearVertLinesHitCounts()
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    for (const Page::Ptr& page : Pages)
        if (page->RangeCSData)
            for (const Section::Ptr& section : page->RangeCSData->Sections)
                for (VertLine& line : section->VertLines)
                    line.HitCount = 0;
}

void Document::CalcPageSectHorLines(const PageNumber page, std::vector<std::size_t> sections,
                                    Page::HorLineCustCalcParams params, const bool useCurrentTokens,
                                    ProgressMonitor* monitor)
{
    const Page::Ptr target = GetPage(page);
    if (!target->RangeCSData)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const Page::CSData& record = *target->RangeCSData;
    const std::size_t n = record.Sections.size();
    const bool custom = record.CustHorLinesEnabled;
    if (!sections.empty()) {
        std::sort(sections.begin(), sections.end());
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (sections[i] >= n)
                throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(sections[i]));
            if (i > 0 && sections[i] == sections[i - 1])
                throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(sections[i]));
        }
        if (custom && params.size() != sections.size())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    } else {
        for (std::size_t s = 0; s < n; ++s)
            sections.push_back(s);
        if (custom && params.size() != sections.size())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }

    std::vector<int>& output = custom ? target->HorLinesCustom : target->HorLinesAuto;
    if (sections.size() == n) {
        output.clear();
    } else {
        for (std::size_t s : sections) {
            const int top = target->GetSectTopPos(s);
            const int bottom = target->GetSectBottomPos(s);
            output.erase(
                std::remove_if(output.begin(), output.end(), [top, bottom](int y) { return top <= y && y < bottom; }),
                output.end());
        }
    }

    ProgressMonitorWrapper progress(sections.size() > 1 ? monitor : nullptr, 0, static_cast<int>(sections.size()), 0,
                                    ProgressMonitor::MSG_TABLE_STRUCTURES);

    std::size_t first = n;
    std::size_t last = 0;
    bool allStandard = true;
    for (std::size_t s = 0; s < n; ++s) {
        if (record.Sections[s]->IsSkipped())
            continue;
        if (first == n)
            first = s;
        last = s;
        if (record.Sections[s]->CalcMode != Section::Standard)
            allStandard = false;
    }
    if (!custom && useCurrentTokens && allStandard)
        return;
    if (first == n)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    // The marked text tokens of the page's sequential list.
    std::vector<const Token*> tokens;
    const Token* head = nullptr;
    // The marks set for a fresh analysis go however the calculation ends,
    // also when only graphic lines are read: drawing keeps the page's tokens
    // and marking only adds marks, so a mark left behind would count a
    // token as selected in a later conversion.
    struct UnmarkTokens {
        const Document* doc = nullptr;
        ~UnmarkTokens()
        {
            if (doc)
                doc->UnMarkAllSelectedTokens();
        }
    } unmark;
    if (useCurrentTokens) {
        target->Load();
        head = target->PageTokenizer->pSecondChain;
    } else {
        if (!Drawer)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        Drawer->DrawSelectedPage(page, true, false, monitor, Options::FormConversionNothing);
        unmark.doc = this;
        MarkAllSelectedTokens(page);
        target->PageTokenizer->CalculateConversion(true, false);
        head = target->PageTokenizer->CalculateTokenPositions(target, false);
    }
    for (const Token* t = head; t; t = t->pNext)
        if (t->iType == Token::Text && t->bActive)
            tokens.push_back(t);

    int firstTop = record.Sections[first]->PosTop;
    int lastBottom = record.Sections[last]->PosTop;
    for (const Token* t : tokens) {
        if (t->iRowY < firstTop)
            firstTop = t->iRowY + 1;
        else
            lastBottom = std::max(lastBottom, static_cast<int>(t->iRowY));
    }

    const PageRangeProps& props = record.RangeProps;
    for (std::size_t index = 0; index < sections.size(); ++index) {
        const std::size_t s = sections[index];
        const Section& section = *record.Sections[s];
        if (section.IsSkipped())
            continue;
        int mode = section.CalcMode;
        std::size_t key = section.HorLinesCalcKeyColumn;
        int shift = section.HorLinesShift;
        if (custom) {
            mode = params[index].Mode;
            key = params[index].KeyColumn;
            shift = params[index].Shift;
        }
        if (shift == 0 && useCurrentTokens && mode == Section::Standard)
            continue;
        const int top = s == first ? firstTop : section.PosTop;
        const int bottom = s == last ? lastBottom : target->GetSectBottomPos(s);

        if (custom && target->HorLinesAutoCalculated && section.CalcMode == mode &&
            (mode != Section::KeyColumn || section.HorLinesCalcKeyColumn == key) && section.HorLinesShift == shift) {
            for (int y : target->HorLinesAuto)
                if (top < y && y < bottom)
                    Page::AddUniqueHorLine(output, y);
            continue;
        }

        if (mode == Section::Standard) {
            if (!tokens.empty()) {
                int lastRow = 0;
                long long lastIndex = -1;
                for (const Token* t : tokens) {
                    if (t->iRow <= lastRow)
                        continue;
                    if (!IsBetween(t->iRowY - shift, top + 1, bottom))
                        continue;
                    lastRow = t->iRow;
                    if (IsBetween(static_cast<int>(t->fYBottom + 0.5 - shift), top, bottom)) {
                        const std::size_t k = Page::AddUniqueHorLine(output, t->iRowY - shift);
                        if (lastIndex >= 0 && k > 0) {
                            const int v = output[k - 1];
                            const float half = (static_cast<float>(v) + t->fYTop) * 0.5f;
                            output[k - 1] =
                                static_cast<int>(std::max(static_cast<double>(half), static_cast<double>(v)) - shift);
                        }
                        lastIndex = static_cast<long long>(k);
                    }
                }
            }
            UnMarkAllSelectedTokens();
        } else if (mode == Section::DocumentLines) {
            const std::size_t lines =
                std::min(target->VGHorLines.size(), static_cast<std::size_t>(std::max(0, target->VGHorLineCount)));
            for (std::size_t i = 0; i < lines; ++i) {
                const int y = static_cast<int>(target->VGHorLines[i].Y - shift);
                if (IsBetween(y, top, bottom))
                    Page::AddUniqueHorLine(output, y);
            }
        } else {
            for (const Token* t : tokens) {
                if (t->iColumn != static_cast<long long>(key) + 1 || !IsBetween(t->iRowY, top + 1, bottom))
                    continue;
                int own = shift;
                if (props.UseHeader && props.HeaderPos >= t->fYBottom)
                    own = 0;
                if (props.UseFooter && 0.2 * t->fYBottom + 0.8 * t->fYTop >= props.FooterPos)
                    own = 0;
                if (IsBetween(static_cast<int>(0.2 * t->fYBottom + 0.8 * t->fYTop - own), top + 1, bottom))
                    Page::AddUniqueHorLine(output, static_cast<int>(t->fYTop - own));
            }
            const auto y0 = std::find_if(output.begin(), output.end(), [top](int y) { return y > top; });
            if (y0 != output.end()) {
                const bool opensRow = std::any_of(tokens.begin(), tokens.end(), [&](const Token* t) {
                    return IsBetween(t->iRowY, top + 1, bottom) &&
                           static_cast<float>(t->fYTop - static_cast<float>(shift)) < static_cast<float>(*y0);
                });
                if (!opensRow)
                    output.erase(y0);
            }
            UnMarkAllSelectedTokens();
        }
        progress.SetProgress(static_cast<int>(s));
    }
}

} // namespace VUD
} // namespace Corvanta
