// The custom spreadsheet operations of a conversion page: the sections and
// column lines of its range's shared structure, its own row lines, the range
// properties and tables drawn by the user.

#include "converter/Page.h"

#include "converter/Document.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/Geometry.h"

#include <algorithm>

namespace Corvanta {
namespace VUD {

namespace {

// The range record, after the mode check every operation makes first.
Page::CSData& Structure(const Page& page, const char* function, unsigned line)
{
    // The mode is tested before the range record, so a call outside the mode reports an
    // unsupported operation whether or not a record exists. The page may be const and still give a
    // writable record, since constness does not pass through the shared pointer; const methods
    // above rely on their own discipline to leave it unchanged.
    if (!page.OwnerDocument->IsCustSpreadsheetModeEnabled())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    if (!page.RangeCSData)
        throw Error(ERR_INCONSISTENCY, function, line);
    return *page.RangeCSData;
}

// Callers pass the result of Structure as the record, so the mode and record checks come before
// the index check. The reference stays good only while the section remains in the list: erasing or
// replacing the entry may destroy it.
Section& SectionAt(Page::CSData& record, std::size_t index, const char* function, unsigned line)
{
    if (index >= record.Sections.size())
        throw Error(ERR_WRONG_PARAM, function, line, static_cast<std::int64_t>(index));
    return *record.Sections[index];
}

void CheckLine(const Section& section, std::size_t index, const char* function, unsigned line)
{
    if (index >= section.VertLines.size())
        throw Error(ERR_WRONG_PARAM, function, line, static_cast<std::int64_t>(index));
}

// Row-line modes beyond the three are calculated as KeyColumn.
bool IsKeyColumnMode(int mode)
{
    return mode != Section::Standard && mode != Section::DocumentLines;
}

int VerticalExtent(const Page& page)
{
    // The size as displayed, so it follows the effective rotation. It is made signed because it is
    // compared with section tops and stored as a position.
    return static_cast<int>(page.GetPageLength(true));
}

int HorizontalExtent(const Page& page)
{
    return static_cast<int>(page.GetPageWidth(true));
}

// The default properties of a range without table: no header or footer,
// the footer band 12 units above the page's bottom.
void ResetRangeProps(Page& page)
{
    // The record is read without a check here, so callers must have gone through Structure first.
    PageRangeProps& props = page.RangeCSData->RangeProps;
    props = PageRangeProps(false);
    // The fresh record holds the footer as a distance from the bottom, and this line turns it into
    // a position: 12 on a page 792 units long gives 780. It must run once per fresh record, as a
    // second pass would turn the position back into a distance.
    props.FooterPos = VerticalExtent(page) - props.FooterPos;
    // On a very short page the footer would land on or above the header. It is then put one unit
    // below, which keeps HeaderPos < FooterPos, the rule SetHeaderPos and SetFooterPos rely on
    // when they check against each other.
    if (props.HeaderPos >= props.FooterPos)
        props.FooterPos = props.HeaderPos + 1;
}

// The range lost its last table: it returns to its defaults.
void SkippedPageReset(Page& page)
{
    // The rotation is released first because ResetRangeProps measures the page as displayed, and
    // that size depends on the rotation in effect. The row lines go last, both kinds, since no
    // table is left for them to divide.
    page.SetPageRotationEnabled(true);
    ResetRangeProps(page);
    page.ClearHorLinesAutoRange();
    page.ClearAndDisableHorLinesCustomRange();
}

void UpdateSelection(const Page& page)
{
    // Called once the sections and column lines have their new form, because the document brings
    // the selection into line with the structure it finds.
    page.OwnerDocument->UpdateSelectionAfterCSEdit(page.GetPageNo());
}

const std::vector<int>& CurrentLines(const Page& page)
{
    // Picks the list without calculating it, so an automatic list that is not up to date comes
    // back as it stands, possibly empty. Callers must have made sure that the range record exists.
    // The reference is to the page's own vector and follows later edits of it.
    return page.RangeCSData->CustHorLinesEnabled ? page.HorLinesCustom : page.HorLinesAuto;
}

// Index in `lines` of the n-th line (list order) in [top, bottom), or the
// list's size.
std::size_t NthLineInBand(const std::vector<int>& lines, int top, int bottom, std::size_t n)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (top <= lines[i] && lines[i] < bottom && n-- == 0)
            return i;
    return lines.size();
}

void RequireCustomLines(const Page::CSData& record, const char* function, unsigned line)
{
    if (!record.CustHorLinesEnabled)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
}

// The automatic parameters are read and changed only while custom row lines
// are off.
Section& AutoParamsSection(const Page& page, std::size_t index, const char* function, unsigned line)
{
    // Three checks in a fixed order: mode and record, then custom row lines off, then the section
    // index. A wrong index while custom lines are on is therefore reported as an unsupported
    // operation.
    Page::CSData& record = Structure(page, function, line);
    if (record.CustHorLinesEnabled)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    return SectionAt(record, index, function, line);
}

void CheckCalcMode(Section::HorLinesCalcMode mode, const char* function, unsigned line)
{
    // An enum argument can carry a number that is none of its enumerators, for instance after a
    // cast by the caller. The test relies on the valid modes lying between Standard and KeyColumn.
    if (mode < Section::Standard || mode > Section::KeyColumn)
        throw Error(ERR_WRONG_PARAM, function, line, static_cast<std::int64_t>(mode));
}

} // namespace

// Range record.

Page::CSData::CSData(const CSData& other)
    : RangeProps(other.RangeProps), EvenShiftMeasuring(other.EvenShiftMeasuring),
      CustHorLinesEnabled(other.CustHorLinesEnabled), CustHorLinesCalculated(other.CustHorLinesCalculated),
      PageRotationEnabled(other.PageRotationEnabled), PageRotation(other.PageRotation)
{
    // The list holds shared pointers, so copying it as it is would let an edit in one range change
    // the other. Each section is duplicated instead.
    Sections.reserve(other.Sections.size());
    for (const Section::Ptr& section : other.Sections)
        Sections.push_back(std::make_shared<Section>(*section));
}

Page::CSData& Page::CSData::operator=(const CSData& other)
{
    if (this != &other) {
        // The deep copy is made before anything here changes, so a failed allocation leaves this
        // record as it was. The swap hands the former sections to the copy, which releases them at
        // the end of the block.
        CSData copy(other);
        Sections.swap(copy.Sections);
        RangeProps = other.RangeProps;
        EvenShiftMeasuring = other.EvenShiftMeasuring;
        CustHorLinesEnabled = other.CustHorLinesEnabled;
        CustHorLinesCalculated = other.CustHorLinesCalculated;
        PageRotationEnabled = other.PageRotationEnabled;
        PageRotation = other.PageRotation;
    }
    return *this;
}

// Sections.

bool Page::IsSkipped() const
{
    const CSData& record = Structure(*this, CORVANTA_HERE);
    // Needed because all_of returns true for an empty list, which would make a range without
    // structure look like a skipped one.
    if (record.Sections.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return std::all_of(record.Sections.begin(), record.Sections.end(),
                       [](const Section::Ptr& section) { return section->IsSkipped(); });
}

void Page::MakeSkipped()
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    // The list keeps one section starting at 0 rather than none, since IsSkipped treats an empty
    // list as an error and the bands must begin at the top of the page.
    record.Sections.assign(1, Section::CreateSkipped(0));
    SetPageRotationEnabled(true);
}

std::size_t Page::GetNumberOfSections() const
{
    return Structure(*this, CORVANTA_HERE).Sections.size();
}

std::size_t Page::AddSection(const int pos)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    if (pos < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    // Finds the first section that starts below pos, which is where the new one belongs. With tops
    // 0, 200 and 500, a pos of 300 stops at index 2 and is inserted before 500, while 200 returns
    // index 1 and changes nothing.
    std::size_t index = 0;
    for (; index < record.Sections.size(); ++index) {
        if (record.Sections[index]->PosTop == pos)
            return index;
        if (record.Sections[index]->PosTop > pos)
            break;
    }
    // Asked before the insertion, because the new section brings a table column and the range
    // would no longer count as skipped afterwards. The first table ends the pages' separate
    // rotations, as positions shared by the range need one common orientation.
    if (IsSkipped())
        SetPageRotationEnabled(false);
    auto section = std::make_shared<Section>(pos);
    section->VertLines.emplace_back(0, VertLine::Default);
    record.Sections.insert(record.Sections.begin() + static_cast<std::ptrdiff_t>(index), section);
    // The new section takes the lower part of the band of the one above, so those two are
    // compared. This has to follow the insertion, when the new section stands at index. A section
    // inserted at 0 has nothing above it.
    if (index > 0)
        ClearHorLinesAutoAfterSectEdit(index - 1);
    UpdateSelection(*this);
    return index;
}

void Page::DeleteSection(const std::size_t index)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    if (index == 0 || index >= record.Sections.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(index));
    // Done before the erase, since the comparison reads both the section that goes and the one
    // above, which takes over its band.
    ClearHorLinesAutoAfterSectEdit(index - 1);
    record.Sections.erase(record.Sections.begin() + static_cast<std::ptrdiff_t>(index));
    UpdateSelection(*this);
    // Section 0 cannot be deleted, so the list is not empty here and IsSkipped can be asked. If
    // the last table has just gone, the range falls back to its defaults.
    if (IsSkipped())
        SkippedPageReset(*this);
}

int Page::GetSectTopPos(const std::size_t index) const
{
    return SectionAt(Structure(*this, CORVANTA_HERE), index, CORVANTA_HERE).PosTop;
}

void Page::SetSectTopPos(const std::size_t index, int pos)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    Section& section = SectionAt(record, index, CORVANTA_HERE);
    // Has to come before the neighbour checks, which read index - 1. With tops 0, 200 and 500,
    // section 1 may then move to anything from 1 to 499, so that no band becomes empty and the
    // order of the list holds.
    if (index == 0)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (pos <= record.Sections[index - 1]->PosTop)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    if (index + 1 < record.Sections.size() && pos >= record.Sections[index + 1]->PosTop)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    if (pos == section.PosTop)
        return;
    section.PosTop = pos;
    ClearHorLinesAutoAfterSectEdit(index - 1);
    UpdateSelection(*this);
}

int Page::GetSectBottomPos(const std::size_t index) const
{
    const CSData& record = Structure(*this, CORVANTA_HERE);
    if (index >= record.Sections.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(index));
    // A section stores no bottom; the bands adjoin without gaps. With tops 0 and 200 on a page 792
    // units long, the bottoms are 200 and 792. Moving a top therefore resizes the section above as
    // well.
    return index + 1 < record.Sections.size() ? record.Sections[index + 1]->PosTop : VerticalExtent(*this);
}

void Page::SetSectBottomPos(const std::size_t index, int pos)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    const Section& section = SectionAt(record, index, CORVANTA_HERE);
    if (index + 1 == record.Sections.size())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (pos <= section.PosTop)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    if (index + 2 < record.Sections.size() && pos >= record.Sections[index + 2]->PosTop)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    // A bottom is changed by moving the top of the following section, the same edit as
    // SetSectTopPos on index + 1. That is why the last section has none to move and why the upper
    // limit is the top two sections further down.
    Section& next = *record.Sections[index + 1];
    if (pos == next.PosTop)
        return;
    next.PosTop = pos;
    ClearHorLinesAutoAfterSectEdit(index);
    UpdateSelection(*this);
}

bool Page::IsSkippedSection(const std::size_t index) const
{
    return SectionAt(Structure(*this, CORVANTA_HERE), index, CORVANTA_HERE).IsSkipped();
}

bool Page::OptimizeSection(const std::size_t index)
{
    return SectionAt(Structure(*this, CORVANTA_HERE), index, CORVANTA_HERE).Optimize();
}

bool Page::OptimizeStructure(bool optimizeSections)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    bool changed = false;
    if (optimizeSections)
        for (const Section::Ptr& section : record.Sections)
            if (section->Optimize())
                changed = true;
    // The index advances only when nothing was erased, so a run of skipped sections collapses into
    // its first. Skipped, skipped, table, skipped, skipped becomes skipped, table, skipped. The
    // band of an erased section passes to the one above, because that one now ends at the next
    // remaining top.
    for (std::size_t i = 1; i < record.Sections.size();) {
        if (record.Sections[i - 1]->IsSkipped() && record.Sections[i]->IsSkipped()) {
            record.Sections.erase(record.Sections.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    return changed;
}

// Row-line clearing.

void Page::ClearHorLinesAutoPage()
{
    // Called for its checks alone; the record is not used.
    Structure(*this, CORVANTA_HERE);
    HorLinesAuto.clear();
    // The flag, not an empty list, says that the lines need calculating: a page may have been
    // calculated and have no row lines at all.
    HorLinesAutoCalculated = false;
}

void Page::ClearHorLinesAutoRange()
{
    Structure(*this, CORVANTA_HERE);
    // The sections are shared by the range, so a change made through one page outdates the
    // automatic lines of every page in it. Both ends of the range are included.
    const PageRange range = OwnerDocument->GetPageRange(Number);
    for (PageNumber p = range.first; p <= range.last; ++p)
        OwnerDocument->GetPage(p)->ClearHorLinesAutoPage();
}

void Page::ClearAndDisableHorLinesCustomRange()
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    const PageRange range = OwnerDocument->GetPageRange(Number);
    for (PageNumber p = range.first; p <= range.last; ++p)
        OwnerDocument->GetPage(p)->HorLinesCustom.clear();
    // Clearing the calculated flag as well makes the next EnableCustHorLines start again from the
    // automatic lines. DisableCustHorLines leaves that flag set, and so keeps the user's lines for
    // later.
    record.CustHorLinesEnabled = false;
    record.CustHorLinesCalculated = false;
}

void Page::ClearHorLinesAutoAfterSectEdit(const std::size_t upper)
{
    if (!RangeCSData)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const std::vector<Section::Ptr>& sections = RangeCSData->Sections;
    if (upper + 1 >= sections.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(upper));
    const Section& above = *sections[upper];
    const Section& below = *sections[upper + 1];
    const bool skippedAbove = above.IsSkipped();
    const bool skippedBelow = below.IsSkipped();
    // Two skipped sections have no table on either side of the boundary, so moving it leaves the
    // row lines as they are. Otherwise they are cleared when just one side is skipped, when the
    // modes differ, or when both use a key column, which each section chooses for itself. Two
    // tables both in Standard mode, or both in DocumentLines mode, keep them.
    if (skippedAbove && skippedBelow)
        return;
    if (skippedAbove != skippedBelow || above.CalcMode != below.CalcMode || IsKeyColumnMode(above.CalcMode))
        ClearHorLinesAutoRange();
}

// Range operations of the document.

void Page::CopyStructureFrom(const PageNumber source)
{
    Structure(*this, CORVANTA_HERE);
    // The target is given as a range of one page, so the copy is asked for this page and not for
    // the rest of its range.
    OwnerDocument->CopyPageStructure(source, PageRange{Number, Number});
}

void Page::CopyStructureTo(const PageNumber target) const
{
    Structure(*this, CORVANTA_HERE);
    OwnerDocument->CopyPageStructure(Number, PageRange{target, target});
}

bool Page::IsFirstInRange() const
{
    Structure(*this, CORVANTA_HERE);
    return OwnerDocument->GetPageRange(Number).first == Number;
}

bool Page::IsLastInRange() const
{
    Structure(*this, CORVANTA_HERE);
    return OwnerDocument->GetPageRange(Number).last == Number;
}

bool Page::ExcludeFromTheRange(bool keepStructure)
{
    Structure(*this, CORVANTA_HERE);
    return OwnerDocument->ExcludePagesFromTheRange(PageRange{Number, Number}, keepStructure);
}

// Column lines.

std::size_t Page::GetVertLinesMaxNum() const
{
    const CSData& record = Structure(*this, CORVANTA_HERE);
    std::size_t most = 0;
    for (const Section::Ptr& section : record.Sections)
        most = std::max(most, section->VertLines.size());
    return most;
}

void Page::RecalculateVertLines(ProgressMonitor* monitor)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    OwnerDocument->RecalculateVertLines(OwnerDocument->GetPageRange(Number), false, monitor);
    // A key column is an index into the column lines, which have just been replaced, so it could
    // now name another column. Standard mode needs no such index.
    for (const Section::Ptr& section : record.Sections)
        section->CalcMode = Section::Standard;
    ClearHorLinesAutoRange();
    UpdateSelection(*this);
}

void Page::RecalculateVertLines(const std::size_t section, ProgressMonitor* monitor)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    // Only the index check is wanted here, before the costly calculation starts. The section is
    // looked up by index again afterwards instead of being held by reference across the document's
    // work.
    SectionAt(record, section, CORVANTA_HERE);
    OwnerDocument->RecalculateVertLines(OwnerDocument->GetPageRange(Number), section, false, monitor);
    record.Sections[section]->CalcMode = Section::Standard;
    ClearHorLinesAutoRange();
    UpdateSelection(*this);
}

std::size_t Page::GetNumberOfVertLines(const std::size_t section) const
{
    return SectionAt(Structure(*this, CORVANTA_HERE), section, CORVANTA_HERE).VertLines.size();
}

std::size_t Page::AddVertLine(const std::size_t section, const int pos, VertLine::ColumnType type)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    Section& target = SectionAt(record, section, CORVANTA_HERE);
    if (pos < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    std::vector<VertLine>& lines = target.VertLines;
    // Finds the first line at or past pos. With lines at 0, 100 and 300, a pos of 200 gives index
    // 2, while 100 is found at index 1 and returned unchanged.
    const auto at = std::find_if(lines.begin(), lines.end(), [pos](const VertLine& line) { return line.Pos >= pos; });
    const std::size_t index = static_cast<std::size_t>(at - lines.begin());
    if (at != lines.end() && at->Pos == pos)
        return index;
    // Asked before the insertion, as the answer may change with it. A Skip line leaves a skipped
    // range skipped, so only another type ends the separate rotations.
    if (type != VertLine::Skip && IsSkipped())
        SetPageRotationEnabled(false);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), VertLine(pos, type));
    // Lines from index on move up by one, so a key column among them is renumbered to go on naming
    // the same column. After an insertion at 2, key 3 becomes 4 and key 1 stays.
    if (target.CalcMode == Section::KeyColumn && target.HorLinesCalcKeyColumn >= index)
        ++target.HorLinesCalcKeyColumn;
    // The new line splits the column to its left, so that pair is checked, after the insertion and
    // with the key column already renumbered. If the key column is the one that was split, it has
    // become narrower and the row lines derived from it are cleared.
    if (index > 0)
        ClearHorLinesAutoAfterVertLineEdit(record.Sections[section], index - 1);
    UpdateSelection(*this);
    return index;
}

void Page::DeleteVertLine(const std::size_t section, const std::size_t line)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    Section& target = SectionAt(record, section, CORVANTA_HERE);
    CheckLine(target, line, CORVANTA_HERE);
    // The line at the left edge stays.
    if (line == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0);
    bool keyColumnGone = false;
    if (target.CalcMode == Section::KeyColumn) {
        if (target.HorLinesCalcKeyColumn == line) {
            target.CalcMode = Section::Standard;
            keyColumnGone = true;
        } else if (target.HorLinesCalcKeyColumn > line) {
            --target.HorLinesCalcKeyColumn;
        }
    }
    // Lines calculated from the key column do not fit the new mode.
    if (keyColumnGone)
        ClearHorLinesAutoRange();
    else
        ClearHorLinesAutoAfterVertLineEdit(record.Sections[section], line - 1);
    // Erased only now, because ClearHorLinesAutoAfterVertLineEdit has to read the types of both
    // this line and its left neighbour.
    target.VertLines.erase(target.VertLines.begin() + static_cast<std::ptrdiff_t>(line));
    UpdateSelection(*this);
    // The deleted line may have been the range's last table column, with only Skip columns left.
    if (IsSkipped())
        SkippedPageReset(*this);
}

int Page::GetVertLinePos(const std::size_t section, const std::size_t line) const
{
    const Section& target = SectionAt(Structure(*this, CORVANTA_HERE), section, CORVANTA_HERE);
    CheckLine(target, line, CORVANTA_HERE);
    return target.VertLines[line].Pos;
}

void Page::SetVertLinePos(const std::size_t section, const std::size_t line, const int pos)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    Section& target = SectionAt(record, section, CORVANTA_HERE);
    if (pos < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    CheckLine(target, line, CORVANTA_HERE);
    if (line == 0 && pos != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    if (target.VertLines[line].Pos == pos)
        return;
    // The lines stay ascending and distinct, as a template's reader needs
    // them: the position lies strictly between the neighbours.
    if ((line > 0 && pos <= target.VertLines[line - 1].Pos) ||
        (line + 1 < target.VertLines.size() && pos >= target.VertLines[line + 1].Pos))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    target.VertLines[line].Pos = pos;
    if (line > 0)
        ClearHorLinesAutoAfterVertLineEdit(record.Sections[section], line - 1);
    UpdateSelection(*this);
}

VertLine::ColumnType Page::GetVertLineColumnType(const std::size_t section, const std::size_t line) const
{
    const Section& target = SectionAt(Structure(*this, CORVANTA_HERE), section, CORVANTA_HERE);
    CheckLine(target, line, CORVANTA_HERE);
    return target.VertLines[line].Type;
}

void Page::SetVertLineColumnType(const std::size_t section, const std::size_t line, VertLine::ColumnType type)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    Section& target = SectionAt(record, section, CORVANTA_HERE);
    CheckLine(target, line, CORVANTA_HERE);
    const VertLine::ColumnType old = target.VertLines[line].Type;
    if (old == type)
        return;
    // Both this question and the clearing below concern the structure before the change, so the
    // new type is stored after them.
    if (type != VertLine::Skip && IsSkipped())
        SetPageRotationEnabled(false);
    // Only a change to or from Skip can matter, as it adds or removes a column. Standard mode then
    // loses its row lines; KeyColumn mode does so only if the changed column is the key itself;
    // DocumentLines mode keeps them.
    if ((old == VertLine::Skip || type == VertLine::Skip) &&
        (target.CalcMode == Section::Standard ||
         (IsKeyColumnMode(target.CalcMode) && target.HorLinesCalcKeyColumn == line)))
        ClearHorLinesAutoRange();
    target.VertLines[line].Type = type;
    UpdateSelection(*this);
    if (IsSkipped())
        SkippedPageReset(*this);
}

std::vector<Page::VertLineExch> Page::GetVertLines(const std::size_t section) const
{
    const Section& target = SectionAt(Structure(*this, CORVANTA_HERE), section, CORVANTA_HERE);
    std::vector<VertLineExch> lines;
    lines.reserve(target.VertLines.size());
    for (const VertLine& line : target.VertLines)
        lines.push_back(VertLineExch{line.Pos, line.Type});
    return lines;
}

void Page::SetVertLines(const std::size_t section, const std::vector<VertLineExch>& lines)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    Section& target = SectionAt(record, section, CORVANTA_HERE);
    if (lines.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0);
    if (lines.front().Pos != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, lines.front().Pos);
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].Pos <= lines[i - 1].Pos)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, lines[i].Pos);
    // The old structure is asked, before the new list replaces it. If the new lines leave the
    // range skipped after all, the reset at the end lets the pages rotate separately again.
    if (IsSkipped())
        SetPageRotationEnabled(false);
    // With another number of lines, the stored key column may name a different column or none, so
    // the section returns to Standard. With the same number, mode and key column stay, even if
    // every position has moved.
    if (lines.size() != target.VertLines.size())
        target.CalcMode = Section::Standard;
    ClearHorLinesAutoRange();
    // Resizing keeps the leading records and with them their hit counts; only position and type
    // are overwritten below. Going from five lines to three drops the records 3 and 4.
    target.VertLines.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        target.VertLines[i].Pos = lines[i].Pos;
        target.VertLines[i].Type = lines[i].Type;
    }
    UpdateSelection(*this);
    if (IsSkipped())
        SkippedPageReset(*this);
}

bool Page::GetVertLineHitCounts(const std::size_t section, HitCounts& out) const
{
    // Emptied before the checks, so the caller holds no old pairs even when one of them fails.
    out.clear();
    CSData& record = Structure(*this, CORVANTA_HERE);
    const Section& target = SectionAt(record, section, CORVANTA_HERE);
    if (record.RangeProps.SplitKind != 0)
        return false;
    for (std::size_t i = 1; i < target.VertLines.size(); ++i)
        if (target.VertLines[i].HitCount != 0)
            out.emplace_back(i, target.VertLines[i].HitCount);
    return !out.empty();
}

void Page::ClearHorLinesAutoAfterVertLineEdit(const Section::ConstPtr& section, const std::size_t left)
{
    if (!section || left + 1 >= section->VertLines.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(left));
    const bool skipLeft = section->VertLines[left].Type == VertLine::Skip;
    const bool skipRight = section->VertLines[left + 1].Type == VertLine::Skip;
    // Standard mode is concerned when either column is skipped, since the edit then moves the
    // border of the table's content; a line between two table columns leaves the row lines alone.
    // A key column is concerned when it is one of the two and not skipped: with left = 1, keys 1
    // and 2 clear and key 3 does not. DocumentLines mode never clears here.
    if (section->CalcMode == Section::Standard) {
        if (skipLeft || skipRight)
            ClearHorLinesAutoRange();
    } else if (IsKeyColumnMode(section->CalcMode)) {
        const std::size_t key = section->HorLinesCalcKeyColumn;
        if ((!skipLeft && key == left) || (!skipRight && key == left + 1))
            ClearHorLinesAutoRange();
    }
}

// Row lines.

void Page::CalcPageHorLinesAuto(bool useCurrentTokens, ProgressMonitor* monitor) const
{
    const CSData& record = Structure(*this, CORVANTA_HERE);
    if (record.CustHorLinesEnabled)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // Lines that are up to date are kept, so useCurrentTokens has an effect only when a
    // calculation is really due.
    if (HorLinesAutoCalculated)
        return;
    // No section is listed, which stands for all of them. The flag is set after this call, so a
    // calculation that fails is tried again the next time.
    OwnerDocument->CalcPageSectHorLines(Number, std::vector<std::size_t>(), HorLineCustCalcParams(), useCurrentTokens,
                                        monitor);
    // The automatic lines are a cache of the page, filled on demand.
    OwnerDocument->GetPage(Number)->HorLinesAutoCalculated = true;
}

std::size_t Page::AddUniqueHorLine(std::vector<int>& lines, int pos)
{
    // Shortcut for lines arriving in ascending order, the usual way a list is built. Otherwise a
    // binary search finds the place, which needs an ascending list: in 10, 40, a pos of 50 is
    // appended at index 2, 20 goes in at index 1, and 40 returns 1 without a second copy.
    if (!lines.empty() && lines.back() < pos) {
        lines.push_back(pos);
        return lines.size() - 1;
    }
    const auto at = std::lower_bound(lines.begin(), lines.end(), pos);
    // Taken before the insertion, which invalidates the iterator.
    const std::size_t index = static_cast<std::size_t>(at - lines.begin());
    if (at == lines.end() || *at != pos)
        lines.insert(at, pos);
    return index;
}

void Page::EnableCustHorLines(ProgressMonitor* monitor)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    if (record.CustHorLinesEnabled)
        return;
    // Switched on before the loop, because RecalculateCustHorLines refuses to work while custom
    // lines are off. When the lines were calculated earlier and only disabled since, this alone
    // brings them back.
    record.CustHorLinesEnabled = true;
    if (record.CustHorLinesCalculated)
        return;
    // One record per section, in section order, to go with the empty section list passed below,
    // which means all sections. The custom lines thus start from the same parameters as the
    // automatic ones.
    HorLineCustCalcParams params;
    for (const Section::Ptr& section : record.Sections)
        params.push_back(
            HorLineCustCalcParam{section->CalcMode, section->HorLinesCalcKeyColumn, section->HorLinesShift});
    const PageRange range = OwnerDocument->GetPageRange(Number);
    // Progress is counted in page numbers, starting one before the first page: for pages 3 to 5 it
    // runs from 2 to 5 and is complete after the last page.
    ProgressMonitorWrapper progress(monitor, static_cast<int>(range.first) - 1, static_cast<int>(range.last),
                                    static_cast<int>(range.first) - 1, ProgressMonitor::MSG_TABLE_STRUCTURES);
    for (PageNumber p = range.first; p <= range.last; ++p) {
        const Page::Ptr page = OwnerDocument->GetPage(p);
        // Automatic lines that are up to date are simply copied; only the other pages have to be
        // calculated.
        if (page->HorLinesAutoCalculated)
            page->HorLinesCustom = page->HorLinesAuto;
        else
            page->RecalculateCustHorLines(false, std::vector<std::size_t>(), params, monitor);
        progress.SetProgress(static_cast<int>(p));
    }
    record.CustHorLinesCalculated = true;
}

void Page::RecalculateCustHorLines(bool wholeRange, const std::vector<std::size_t>& sections,
                                   const HorLineCustCalcParams& params, ProgressMonitor* monitor)
{
    const CSData& record = Structure(*this, CORVANTA_HERE);
    if (!record.CustHorLinesEnabled)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const PageRange range = OwnerDocument->GetPageRange(Number);
    const PageNumber first = wholeRange ? range.first : Number;
    const PageNumber last = wholeRange ? range.last : Number;
    // For a single page the wrapper gets no monitor, since EnableCustHorLines calls this page by
    // page and reports the progress of the range itself. The calculation below still receives the
    // real one.
    ProgressMonitorWrapper progress(wholeRange ? monitor : nullptr, static_cast<int>(range.first) - 1,
                                    static_cast<int>(range.last), static_cast<int>(range.first) - 1,
                                    ProgressMonitor::MSG_TABLE_STRUCTURES);
    for (PageNumber p = first; p <= last; ++p) {
        OwnerDocument->CalcPageSectHorLines(p, sections, params, false, monitor);
        progress.SetProgress(static_cast<int>(p));
    }
}

bool Page::IsCustHorLinesEnabled() const
{
    return Structure(*this, CORVANTA_HERE).CustHorLinesEnabled;
}

void Page::DisableCustHorLines()
{
    Structure(*this, CORVANTA_HERE).CustHorLinesEnabled = false;
}

std::size_t Page::GetNumberOfHorLines(ProgressMonitor* monitor) const
{
    const CSData& record = Structure(*this, CORVANTA_HERE);
    // The position getters do not calculate, so a caller asks for the number of lines first and
    // then reads them by index.
    if (!record.CustHorLinesEnabled && !HorLinesAutoCalculated)
        CalcPageHorLinesAuto(false, monitor);
    return CurrentLines(*this).size();
}

std::size_t Page::GetNumberOfHorLines(const std::size_t section, ProgressMonitor* monitor) const
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    SectionAt(record, section, CORVANTA_HERE);
    if (!record.CustHorLinesEnabled && !HorLinesAutoCalculated)
        CalcPageHorLinesAuto(false, monitor);
    // A line exactly on a boundary counts for the lower section: with tops 0 and 200, a line at
    // 200 belongs to section 1.
    const int top = GetSectTopPos(section);
    const int bottom = GetSectBottomPos(section);
    const std::vector<int>& lines = CurrentLines(*this);
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [top, bottom](int y) { return top <= y && y < bottom; }));
}

int Page::GetHorLinePos(const std::size_t index) const
{
    Structure(*this, CORVANTA_HERE);
    const std::vector<int>& lines = CurrentLines(*this);
    if (index >= lines.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(index));
    return lines[index];
}

int Page::GetHorLinePos(const std::size_t section, const std::size_t n) const
{
    SectionAt(Structure(*this, CORVANTA_HERE), section, CORVANTA_HERE);
    const std::vector<int>& lines = CurrentLines(*this);
    // Here n counts within the section's band, while the index found refers to the page's whole
    // list. A band with too few lines yields the list's size, which becomes an error with n as the
    // extra value.
    const std::size_t index = NthLineInBand(lines, GetSectTopPos(section), GetSectBottomPos(section), n);
    if (index == lines.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(n));
    return lines[index];
}

std::size_t Page::AddHorLine(int pos)
{
    RequireCustomLines(Structure(*this, CORVANTA_HERE), CORVANTA_HERE);
    if (pos < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    return AddUniqueHorLine(HorLinesCustom, pos);
}

std::size_t Page::AddHorLine(const std::size_t section, const int pos)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    RequireCustomLines(record, CORVANTA_HERE);
    SectionAt(record, section, CORVANTA_HERE);
    if (pos < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    // The bottom itself is accepted, but such a line then counts for the next section, whose band
    // starts there. The index returned is the place in the page's list, not the line's number
    // within the section.
    if (pos < GetSectTopPos(section) || pos > GetSectBottomPos(section))
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, pos);
    return AddUniqueHorLine(HorLinesCustom, pos);
}

void Page::DeleteHorLine(const std::size_t index)
{
    RequireCustomLines(Structure(*this, CORVANTA_HERE), CORVANTA_HERE);
    if (index >= HorLinesCustom.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(index));
    HorLinesCustom.erase(HorLinesCustom.begin() + static_cast<std::ptrdiff_t>(index));
}

void Page::DeleteHorLine(const std::size_t section, const std::size_t n)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    SectionAt(record, section, CORVANTA_HERE);
    RequireCustomLines(record, CORVANTA_HERE);
    const std::size_t index = NthLineInBand(HorLinesCustom, GetSectTopPos(section), GetSectBottomPos(section), n);
    if (index == HorLinesCustom.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(n));
    HorLinesCustom.erase(HorLinesCustom.begin() + static_cast<std::ptrdiff_t>(index));
}

void Page::SetHorLinePos(const std::size_t index, const int pos)
{
    RequireCustomLines(Structure(*this, CORVANTA_HERE), CORVANTA_HERE);
    if (index >= HorLinesCustom.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(index));
    if (pos < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    HorLinesCustom[index] = pos;
}

void Page::SetHorLinePos(const std::size_t section, const std::size_t n, const int pos)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    SectionAt(record, section, CORVANTA_HERE);
    RequireCustomLines(record, CORVANTA_HERE);
    if (pos < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    const std::size_t index = NthLineInBand(HorLinesCustom, GetSectTopPos(section), GetSectBottomPos(section), n);
    if (index == HorLinesCustom.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(n));
    HorLinesCustom[index] = pos;
}

void Page::GetHorLinesCalcParams(const std::size_t section, Section::HorLinesCalcMode& mode, std::size_t& keyColumn,
                                 int& shift) const
{
    const Section& target = AutoParamsSection(*this, section, CORVANTA_HERE);
    mode = target.CalcMode;
    // Outside KeyColumn mode the stored number has no meaning, so 0 is reported.
    keyColumn = target.CalcMode == Section::KeyColumn ? target.HorLinesCalcKeyColumn : 0;
    shift = target.HorLinesShift;
}

void Page::SetHorLinesCalcParams(const std::size_t section, const Section::HorLinesCalcMode mode,
                                 const std::size_t keyColumn, const int shift)
{
    Section& target = AutoParamsSection(*this, section, CORVANTA_HERE);
    CheckCalcMode(mode, CORVANTA_HERE);
    // The key column takes part in the comparison only in KeyColumn mode. Setting Standard again
    // with the same shift but another key column changes nothing and so keeps the automatic lines
    // of the whole range.
    if (mode == target.CalcMode && !(mode == Section::KeyColumn && keyColumn != target.HorLinesCalcKeyColumn) &&
        shift == target.HorLinesShift)
        return;
    if (mode != Section::KeyColumn) {
        target.CalcMode = mode;
        target.HorLinesCalcKeyColumn = 0;
        target.HorLinesShift = shift;
        ClearHorLinesAutoRange();
        return;
    }
    if (keyColumn >= target.VertLines.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(keyColumn));
    target.CalcMode = mode;
    target.HorLinesCalcKeyColumn = keyColumn;
    target.HorLinesShift = shift;
    ClearHorLinesAutoRange();
}

Section::HorLinesCalcMode Page::GetHorLinesCalcMode(const std::size_t section) const
{
    return AutoParamsSection(*this, section, CORVANTA_HERE).CalcMode;
}

void Page::SetHorLinesCalcMode(const std::size_t section, const Section::HorLinesCalcMode mode)
{
    Section& target = AutoParamsSection(*this, section, CORVANTA_HERE);
    CheckCalcMode(mode, CORVANTA_HERE);
    if (mode == target.CalcMode)
        return;
    target.CalcMode = mode;
    // A newly chosen KeyColumn mode starts at column 0, which exists in any section with column
    // lines. SetHorLinesCalcKeyColumn can then choose another, but not before, as it refuses other
    // modes.
    if (mode == Section::KeyColumn)
        target.HorLinesCalcKeyColumn = 0;
    ClearHorLinesAutoRange();
}

std::size_t Page::GetHorLinesCalcKeyColumn(const std::size_t section) const
{
    const Section& target = AutoParamsSection(*this, section, CORVANTA_HERE);
    if (target.CalcMode != Section::KeyColumn)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return target.HorLinesCalcKeyColumn;
}

void Page::SetHorLinesCalcKeyColumn(const std::size_t section, const std::size_t keyColumn)
{
    Section& target = AutoParamsSection(*this, section, CORVANTA_HERE);
    if (target.CalcMode != Section::KeyColumn)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE, target.CalcMode);
    if (keyColumn >= target.VertLines.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(keyColumn));
    // An unchanged key column returns early, sparing every page of the range a new calculation.
    if (keyColumn == target.HorLinesCalcKeyColumn)
        return;
    target.HorLinesCalcKeyColumn = keyColumn;
    ClearHorLinesAutoRange();
}

int Page::GetHorLinesShift(const std::size_t section) const
{
    return AutoParamsSection(*this, section, CORVANTA_HERE).HorLinesShift;
}

void Page::SetHorLinesShift(const std::size_t section, const int shift)
{
    Section& target = AutoParamsSection(*this, section, CORVANTA_HERE);
    if (shift == target.HorLinesShift)
        return;
    target.HorLinesShift = shift;
    ClearHorLinesAutoRange();
}

Page::AutoHorLinesAutoRestore::AutoHorLinesAutoRestore(std::shared_ptr<Page> page) : SavedPage(std::move(page))
{
    // The lines are copied, so the page can be recalculated freely in the meantime. The shared
    // pointer keeps the page alive until they are put back.
    if (SavedPage) {
        SavedLines = SavedPage->HorLinesAuto;
        SavedCalculated = SavedPage->HorLinesAutoCalculated;
    }
}

Page::AutoHorLinesAutoRestore::~AutoHorLinesAutoRestore()
{
    if (SavedPage) {
        // A swap allocates nothing, which suits a destructor that may run while an exception is
        // under way. The lines calculated in the meantime go with this object. The flag is
        // restored too, as list and flag are only meaningful together.
        SavedPage->HorLinesAuto.swap(SavedLines);
        SavedPage->HorLinesAutoCalculated = SavedCalculated;
    }
    SavedPage.reset();
}

// Range properties.

bool Page::GetUseHeader() const
{
    return Structure(*this, CORVANTA_HERE).RangeProps.UseHeader;
}

void Page::SetUseHeader(bool use)
{
    Structure(*this, CORVANTA_HERE).RangeProps.UseHeader = use;
}

bool Page::GetUseFooter() const
{
    return Structure(*this, CORVANTA_HERE).RangeProps.UseFooter;
}

void Page::SetUseFooter(bool use)
{
    Structure(*this, CORVANTA_HERE).RangeProps.UseFooter = use;
}

bool Page::GetShowFirstHeader() const
{
    return Structure(*this, CORVANTA_HERE).RangeProps.ShowFirstHeader;
}

void Page::SetShowFirstHeader(bool show)
{
    Structure(*this, CORVANTA_HERE).RangeProps.ShowFirstHeader = show;
}

bool Page::GetShowLastFooter() const
{
    return Structure(*this, CORVANTA_HERE).RangeProps.ShowLastFooter;
}

void Page::SetShowLastFooter(bool show)
{
    Structure(*this, CORVANTA_HERE).RangeProps.ShowLastFooter = show;
}

int Page::GetHeaderPos() const
{
    return Structure(*this, CORVANTA_HERE).RangeProps.HeaderPos;
}

void Page::SetHeaderPos(int pos)
{
    PageRangeProps& props = Structure(*this, CORVANTA_HERE).RangeProps;
    // Checked against the footer as it stands, so the order of calls matters when both move. Going
    // from 20 and 780 to 800 and 900, the footer must be set first, or 800 is refused.
    if (pos < 0 || pos >= props.FooterPos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    props.HeaderPos = pos;
}

int Page::GetFooterPos() const
{
    return Structure(*this, CORVANTA_HERE).RangeProps.FooterPos;
}

void Page::SetFooterPos(int pos)
{
    PageRangeProps& props = Structure(*this, CORVANTA_HERE).RangeProps;
    // The mirror of the check in SetHeaderPos: to move both above the present header, the header
    // must be set first.
    if (pos < 0 || pos <= props.HeaderPos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, pos);
    props.FooterPos = pos;
}

int Page::GetEvenPagesShift() const
{
    return Structure(*this, CORVANTA_HERE).RangeProps.ShiftEvenPages;
}

void Page::SetEvenPagesShift(const int shift)
{
    PageRangeProps& props = Structure(*this, CORVANTA_HERE).RangeProps;
    // A template holding a larger shift is refused by its own reader.
    if (shift > PageRangeProps::kMaxShiftEvenPages)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, shift);
    props.ShiftEvenPages = shift;
}

PageRangeProps::SplitMode Page::GetSplitMode() const
{
    return Structure(*this, CORVANTA_HERE).RangeProps.GetSplitMode();
}

void Page::SetSplitMode(PageRangeProps::SplitMode mode)
{
    Structure(*this, CORVANTA_HERE).RangeProps.SetSplitMode(mode);
}

// Tables.

std::size_t Page::AddTable(int x1, int y1, int x2, int y2, const bool recalculate, ProgressMonitor* monitor)
{
    CSData& record = Structure(*this, CORVANTA_HERE);
    if (x1 < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, x1);
    if (y1 < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, y1);
    // The cast also catches negative values, which become very large: -1 turns into 4294967295
    // with 32-bit integers and exceeds any page width. That is why x2 and y2 have no test of their
    // own against 0.
    if (static_cast<unsigned int>(x2) > GetPageWidth(true))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, x2);
    if (static_cast<unsigned int>(y2) > GetPageLength(true))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, y2);
    // The corners may come in either order, so only equal ones are refused here. They are sorted
    // further down, after a possible turn of the page, which can exchange them again.
    if (x1 == x2)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, x1);
    if (y1 == y2)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, y1);

    // Detection settles the page's own rotation; the rectangle turns with
    // the page.
    if (record.PageRotationEnabled && OwnerDocument->ConvOptions.GetUseAutoRotation() && !GetPageRotationDetermined()) {
        // The size is read before the detection, because the detection may turn the page and
        // exchange the two, while the rectangle's corners still refer to the page as it was.
        const double width = GetPageWidth(true);
        const double length = GetPageLength(true);
        const unsigned int turn = DetectPageRotation(monitor);
        UpdateRectOnPageRotation(x1, y1, x2, y2, width, length, turn);
    }
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);

    // The section that holds the rectangle, found before the range changes.
    std::size_t index = 0;
    int oldBottom = 0;
    // Both edges may touch the band's borders. With tops 0, 200 and 500, a rectangle from 250 to
    // 400 finds index 1 and oldBottom 500, while one from 150 to 300 crosses 200 and finds none.
    // The bottom is kept because the insertions below change the neighbours.
    for (; index < record.Sections.size(); ++index) {
        oldBottom = GetSectBottomPos(index);
        if (record.Sections[index]->PosTop <= y1 && y2 <= oldBottom)
            break;
    }
    if (index == record.Sections.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    // The range gets one common rotation before its extents are used for the properties and
    // columns below.
    if (record.PageRotationEnabled)
        SetPageRotationEnabled(false);
    // Must be asked before the table goes in. A range that had no table starts from default
    // properties; one that already has tables keeps its own.
    if (IsSkipped())
        ResetRangeProps(*this);

    auto table = std::make_shared<Section>(y1);
    // Skip columns fill the space beside the table. For x1 = 50 and x2 = 400 on a page 600 wide
    // the lines are 0 Skip, 50 Default and 400 Skip; for 0 and 600 a single Default line at 0
    // remains. Either way the list starts at 0 and ascends.
    if (x1 != 0)
        table->VertLines.emplace_back(0, VertLine::Skip);
    table->VertLines.emplace_back(x1, VertLine::Default);
    if (x2 != HorizontalExtent(*this))
        table->VertLines.emplace_back(x2, VertLine::Skip);

    std::size_t result = index;
    // A table starting at the section's top replaces that section. Otherwise the old section stays
    // above it with its columns and is shortened by the new top: in a band from 200 to 500, a
    // table from 250 to 400 leaves it 200 to 250.
    if (record.Sections[index]->PosTop == y1) {
        record.Sections[index] = table;
    } else {
        result = index + 1;
        record.Sections.insert(record.Sections.begin() + static_cast<std::ptrdiff_t>(result), table);
    }
    // Without this the table would reach down to the old bottom, as a section ends where the next
    // one starts. In the example a skipped section is added at 400; a table ending at 500 needs
    // none.
    if (y2 != oldBottom)
        record.Sections.insert(record.Sections.begin() + static_cast<std::ptrdiff_t>(result + 1),
                               Section::CreateSkipped(y2));
    UpdateSelection(*this);
    // Comes last because it addresses the new section by its index in the finished list. Without
    // it the table keeps its single column.
    if (recalculate)
        RecalculateVertLines(result, monitor);
    return result;
}

} // namespace VUD
} // namespace Corvanta
