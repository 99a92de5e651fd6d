// The analysis pass of a tokenized page: text rows clustered from the
// tokens' baselines, each row judged a paragraph line or a table row and
// numbered, the result copied into the tokens, the alignment of numbers in
// table columns, and per table its column clusters, as coarse as they can be
// without two tokens of one row sharing a cluster. Also the measuring of one
// paragraph or table for the writers, the column-paragraph marker and the
// hook of character recognition.
//
// Every step walks the active text tokens of the main chain once, with one
// row look-up per token; the look-ups search a snapshot of the sorted rows
// (LineSorter::Index) instead of walking the list.

#include "converter/ConversionSection.h"
#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/OCR.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

bool IsActiveText(const Token* t)
{
    return t->iType == Token::Text && t->bActive;
}

bool IsTableToken(const Token* t)
{
    return IsActiveText(t) && !t->bInParagraph;
}

bool IsRotated(const Tokenizer& tokenizer, const Token* t)
{
    return tokenizer.bRotatedLayout && t->iRotation != 0;
}

float Height(const Token* t)
{
    return t->fYBottom - t->fYTop;
}

// The left edge of a rotated token: its left end moved back by the run of
// its height along the rotation.
float RotatedLeft(const Token* t)
{
    const float h = Height(t);
    const std::int64_t degrees = t->iRotation;
    const double s = std::llabs(degrees) > 499 ? 0.0 : std::sin(static_cast<double>(degrees) * 3.14159265359 / 180.0);
    return t->fXMin - static_cast<float>(static_cast<double>(h) * s);
}

// Left and right edges of a token in a table column: the right end of its
// last visible glyph, or the turned extent of a rotated token.
void ColumnEdges(const Tokenizer& tokenizer, const Token* t, float& left, float& right)
{
    if (IsRotated(tokenizer, t)) {
        left = RotatedLeft(t);
        right = left + Height(t);
    } else {
        left = t->fXMin;
        right = t->fXMaxRaw;
    }
}

int Trunc(double v)
{
    return TruncToIntRange(v);
}

// The edges of a table's tokens on their way into the section's three
// sorters. An edge position carries hit count 1, total 0, no font and the
// token's top and baseline, so the lines it makes do not depend on the
// order of the positions: they go in sorted, each insert then lands on the
// last line instead of walking the list.
class SectionEdges {
public:
    void Left(int value, int top, int bottom, bool aligned) { m_left.push_back({value, top, bottom, aligned}); }
    void Centre(int value, int top, int bottom, bool aligned) { m_centre.push_back({value, top, bottom, aligned}); }
    void Right(int value, int top, int bottom, bool aligned) { m_right.push_back({value, top, bottom, aligned}); }
    void Flush(ConversionSection& section)
    {
        Add(*section.LeftLines, m_left);
        Add(*section.CenterLines, m_centre);
        Add(*section.RightLines, m_right);
    }

private:
    struct Edge {
        int value;
        int top;
        int bottom;
        bool aligned;
    };
    static void Add(LineSorter& sorter, std::vector<Edge>& edges)
    {
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.value < b.value; });
        for (const Edge& e : edges)
            sorter.AddTokenLine(e.value, 1, 0, e.top, e.bottom, e.aligned, 0.0, 0);
        std::vector<Edge>().swap(edges);
    }
    std::vector<Edge> m_left;
    std::vector<Edge> m_centre;
    std::vector<Edge> m_right;
};

// The pending edges of each table, by table number.
class TableEdges {
public:
    SectionEdges& operator[](std::size_t table)
    {
        if (table >= m_tables.size())
            m_tables.resize(table + 1);
        return m_tables[table];
    }
    // Every table's edges into its section of `sections`.
    void Flush(std::vector<ConversionSection*>& sections)
    {
        for (std::size_t n = 0; n < m_tables.size() && n < sections.size(); ++n)
            if (sections[n])
                m_tables[n].Flush(*sections[n]);
        m_tables.clear();
    }

private:
    std::vector<SectionEdges> m_tables;
};

// Adds every line of the ascending `from` to the ascending `into`, with the
// result of LineSorter::Merge (equal values absorbed into the line of
// `into`, the value range updated as single inserts would), in one walk of
// both lists instead of one walk per line.
void MergeAscending(LineSorter& into, const LineSorter& from)
{
    const Lines& incoming = *from.pLines;
    if (incoming.empty())
        return;
    Lines existing;
    existing.swap(*into.pLines);
    const bool wasEmpty = existing.empty();
    const std::int32_t oldFront = wasEmpty ? 0 : existing.front().iValue;
    const std::int32_t oldBack = wasEmpty ? 0 : existing.back().iValue;
    const std::int32_t oldMin = into.iMinValue;
    const std::int32_t oldMax = into.iMaxValue;
    into.uCount = 0;
    const auto add = [&into](const Line& l) {
        into.AddTokenLineAscending(l.iValue, l.iHitcount, l.iTotal, l.iMin, l.iMax, l.bAligned, l.dFontSize, l.uFontId);
    };
    auto a = existing.begin();
    auto b = incoming.begin();
    while (a != existing.end() || b != incoming.end()) {
        if (b == incoming.end() || (a != existing.end() && a->iValue <= b->iValue))
            add(*a++);
        else
            add(*b++);
    }
    const std::int32_t inFront = incoming.front().iValue;
    const std::int32_t inBack = incoming.back().iValue;
    if (wasEmpty) {
        into.iMinValue = inFront;
        into.iMaxValue = inBack;
    } else {
        into.iMinValue = inFront < oldFront ? inFront : oldMin;
        into.iMaxValue = inBack > oldBack ? inBack : oldMax;
    }
}

std::int64_t Span(const LineSorter& sorter)
{
    return std::llabs(static_cast<std::int64_t>(sorter.iMaxValue) - sorter.iMinValue);
}

int ClusterTolerance(std::int64_t span, double step, int divisor)
{
    const std::int64_t scaled = static_cast<std::int64_t>(static_cast<double>(span) / step);
    const std::int64_t tolerance = scaled / divisor;
    return static_cast<int>(std::max<std::int64_t>(std::numeric_limits<int>::min(),
                                                   std::min<std::int64_t>(std::numeric_limits<int>::max(), tolerance)));
}

// The row look-up of a step: the row of `t` or ERR_INCONSISTENCY raised at
// the step's own place.
Line& RowOf(const LineSorter::Index& rows, const Token* t, const char* function, unsigned line)
{
    const Iterator<Lines> row = rows.Find(Trunc(t->fYBottom));
    if (row.IsEndOrInvalid())
        throw Error(ERR_INCONSISTENCY, function, line);
    return *row;
}

// The sorter's index, or none for a missing sorter (every look-up then
// fails as one in an empty sorter).
std::unique_ptr<LineSorter::Index> RowIndex(LineSorter* sorter)
{
    static LineSorter empty(true, false);
    return std::make_unique<LineSorter::Index>(sorter ? *sorter : empty);
}

// Whether two of `tokens` fall into one cell of rows by candidate columns.
bool ConflictAmong(const std::vector<const Token*>& tokens, const LineSorter::Index& rows, LineSorter& candidate)
{
    const LineSorter::Index columns(candidate);
    // The cells taken, as (row << 32 | column): the bit matrix of rows by
    // columns held sparsely, so that its size never depends on how many
    // rows and columns the page has.
    std::vector<std::uint64_t> cells;
    cells.reserve(tokens.size());
    for (const Token* t : tokens) {
        const int column = columns.Closest(Trunc((t->fXMin + t->fXMaxRaw) * 0.5f), t->bIsNumber);
        const int row = rows.Closest(Trunc(t->fYBottom), false);
        if (column < 0 || row < 0)
            continue;
        cells.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32 |
                        static_cast<std::uint32_t>(column));
    }
    std::sort(cells.begin(), cells.end());
    return std::adjacent_find(cells.begin(), cells.end()) != cells.end();
}

} // namespace

void Tokenizer::CalculateConversion(bool spreadsheet, bool tokenChecks)
{
    DoOCRIfRequired();
    if (vSections.empty())
        vSections.assign(kSectionSlots, nullptr);
    ConversionCleanup();
    // Words glued across a gutter between table columns are cut before the
    // rows are judged, so that each cell of a table row counts as a token.
    PopulateAndClusterHorizontalLines(spreadsheet);
    SplitTokensAtGutters();
    CalculateLines(spreadsheet, tokenChecks);
    ClusterTablesToMaximumWithoutConflicts(spreadsheet);
}

void Tokenizer::CalculateLines(bool spreadsheet, bool tokenChecks)
{
    PopulateAndClusterHorizontalLines(spreadsheet);
    InitialParagraphAndTokenLineAssignment();
    Token* checked = tokenChecks ? pFirst : nullptr;
    pLineSorter->EliminateFalseParagraphs_Phase1(false, checked);
    pLineSorter->ReBreakAndReNumber();
    pLineSorter->EliminateFalseTables();
    pLineSorter->ReBreakAndReNumber();
    pLineSorter->EliminateFalseParagraphs_Phase1(true, checked);
    pLineSorter->ReBreakAndReNumber();
    pLineSorter->EliminateFalseTables();
    pLineSorter->EliminateFalseTables_2(pFirst);
    pLineSorter->ReBreakAndReNumber();
    AssignParagraphTableAndSection();
    AssignTableColumnAlignment(spreadsheet);
    PopulateVerticalLines(spreadsheet);
}

void Tokenizer::PopulateAndClusterHorizontalLines(bool spreadsheet)
{
    delete pLineSorter;
    pLineSorter = nullptr;
    pLineSorter = new LineSorter(true, spreadsheet);
    pLineSorter->bWordProcessor = pDocument->NonCADConversion;
    for (const Token* t = pFirst; t; t = t->pNext) {
        if (!IsActiveText(t))
            continue;
        int total;
        int min;
        int max;
        if (IsRotated(*this, t)) {
            const float left = RotatedLeft(t);
            const float h = Height(t);
            total = Trunc(h);
            min = Trunc(left);
            max = Trunc(left + h);
        } else {
            total = Trunc(t->fXMax - t->fXMin);
            min = Trunc(t->fXMin);
            max = Trunc(t->fXMax);
        }
        // The added position always finds its row: the sorter is not empty
        // after it.
        pLineSorter->AddTokenLine(Trunc(t->RowBottom()), 1, total, min, max, false, t->dFontSize, t->uUniformFontId);
    }
    int tolerance = pDocument->NonCADConversion ? 5 : 3;
    if (uPageNumber != 0 && pDocument->GetPage(uPageNumber)->GetPageKind(nullptr) == Page::PK_IMAGE)
        tolerance = 5;
    else if (pDocument->ConvOptions.GetOCRMode() == Options::OCRModeAllPages)
        tolerance = 5;
    pLineSorter->ClusterLinesTogether(tolerance);
}

void Tokenizer::InitialParagraphAndTokenLineAssignment()
{
    const auto rows = RowIndex(pLineSorter);
    const bool noTables = pDocument->ConvOptions.GetNoTables();
    for (const Token* t = pFirst; t; t = t->pNext) {
        if (!IsActiveText(t))
            continue;
        Line& row = RowOf(*rows, t, CORVANTA_HERE);
        if (row.iHitcount == 1 || row.dDensity > 0.97 || noTables)
            row.bParagraph = true;
    }
}

void Tokenizer::AssignParagraphTableAndSection()
{
    const auto rows = RowIndex(pLineSorter);
    for (Token* t = pFirst; t; t = t->pNext) {
        if (!IsActiveText(t))
            continue;
        const Line& row = RowOf(*rows, t, CORVANTA_HERE);
        t->bInParagraph = row.bParagraph;
        t->iBlock = row.iNumber;
        t->bInColumnParagraph = false;
    }
}

void Tokenizer::AssignTableColumnAlignment(bool spreadsheet)
{
    const auto rows = RowIndex(pLineSorter);
    TableEdges pending;
    const auto section = [this, spreadsheet](int n) -> ConversionSection* {
        if (n < 0)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        // More tables than slots: the slots grow, so that no table loses
        // its section.
        if (static_cast<std::size_t>(n) >= vSections.size())
            vSections.resize(static_cast<std::size_t>(n) + 1, nullptr);
        ConversionSection*& slot = vSections[static_cast<std::size_t>(n)];
        if (!slot)
            slot = new ConversionSection(spreadsheet);
        return slot;
    };
    for (Token* t = pFirst; t; t = t->pNext) {
        if (!IsActiveText(t))
            continue;
        t->iBlock = RowOf(*rows, t, CORVANTA_HERE).iNumber;
        if (t->bInParagraph)
            continue;
        section(t->iBlock);
        float left;
        float right;
        ColumnEdges(*this, t, left, right);
        const int top = Trunc(t->fYTop);
        const int bottom = Trunc(t->fYBottom);
        SectionEdges& e = pending[static_cast<std::size_t>(t->iBlock)];
        if (!t->bInColumnParagraph) {
            e.Left(Trunc(left), top, bottom, t->bIsNumber);
            e.Right(Trunc(right), top, bottom, t->bIsNumber);
        }
        e.Centre(Trunc((left + right) * 0.5f), top, bottom, t->bIsNumber);
    }
    pending.Flush(vSections);
    struct Edges {
        explicit Edges(ConversionSection& s) : left(*s.LeftLines), centre(*s.CenterLines), right(*s.RightLines) {}
        LineSorter::Index left;
        LineSorter::Index centre;
        LineSorter::Index right;
    };
    std::vector<std::unique_ptr<Edges>> edges;
    for (std::size_t n = 0; n < vSections.size() && vSections[n]; ++n) {
        vSections[n]->LeftLines->ClusterLinesTogether(10);
        vSections[n]->CenterLines->ClusterLinesTogether(3);
        vSections[n]->RightLines->ClusterLinesTogether(10);
        edges.push_back(std::make_unique<Edges>(*vSections[n]));
    }
    for (Token* t = pFirst; t; t = t->pNext) {
        if (!IsTableToken(t))
            continue;
        t->iBlock = RowOf(*rows, t, CORVANTA_HERE).iNumber;
        if (t->bInColumnParagraph) {
            t->uColumnAlignment = 2;
            continue;
        }
        if (!t->bIsNumber) {
            t->uColumnAlignment = 0;
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(t->iBlock);
        if (n >= vSections.size() || !vSections[n])
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        // A section after the first empty slot was left unclustered and has
        // no index yet.
        if (n >= edges.size()) {
            edges.resize(n + 1);
        }
        if (!edges[n])
            edges[n] = std::make_unique<Edges>(*vSections[n]);
        float left;
        float right;
        ColumnEdges(*this, t, left, right);
        const Iterator<Lines> l = edges[n]->left.Find(Trunc(left));
        if (l.IsEndOrInvalid())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const Iterator<Lines> r = edges[n]->right.Find(Trunc(right));
        if (r.IsEndOrInvalid())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const Iterator<Lines> c = edges[n]->centre.Find(Trunc((left + right) * 0.5f));
        if (c.IsEndOrInvalid())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const std::int32_t lh = l->iHitcount;
        const std::int32_t ch = c->iHitcount;
        const std::int32_t rh = r->iHitcount;
        if (lh >= 4 && lh > ch && lh > rh)
            t->uColumnAlignment = 1;
        else if (rh >= 4 && rh > lh && rh > ch)
            t->uColumnAlignment = 3;
        else
            t->uColumnAlignment = 2;
    }
    edges.clear();
    FreeSectionSlots(vSections);
}

void Tokenizer::PopulateVerticalLines(bool spreadsheet)
{
    const auto rows = RowIndex(pLineSorter);
    TableEdges pending;
    for (Token* t = pFirst; t; t = t->pNext) {
        if (!IsTableToken(t))
            continue;
        t->iBlock = RowOf(*rows, t, CORVANTA_HERE).iNumber;
        if (t->iBlock < 0)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const std::size_t n = static_cast<std::size_t>(t->iBlock);
        if (n >= vSections.size())
            vSections.resize(n + 1, nullptr);
        ConversionSection*& s = vSections[n];
        if (!s) {
            s = new ConversionSection(spreadsheet);
            s->FirstTokenMark = t->bInColumnParagraph ? 1 : 0;
        }
        float left;
        float right;
        ColumnEdges(*this, t, left, right);
        const int top = Trunc(t->fYTop);
        const int bottom = Trunc(t->fYBottom);
        const std::uint32_t a = t->uColumnAlignment;
        SectionEdges& e = pending[n];
        e.Left(Trunc(left), top, bottom, t->bIsNumber && a <= 1);
        e.Centre(Trunc(left + right) / 2, top, bottom, t->bIsNumber && (a == 0 || a == 2));
        e.Right(Trunc(right), top, bottom, t->bIsNumber && (a == 0 || a == 3));
    }
    pending.Flush(vSections);
}

void Tokenizer::ClusterTablesToMaximumWithoutConflicts(bool spreadsheet)
{
    std::size_t tables = 0;
    while (tables < vSections.size() && vSections[tables])
        ++tables;
    if (tables == 0)
        return;
    if (!pLineSorter)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // The largest hit count of the rows of each number and the tokens of
    // each table, gathered once for all tables.
    std::vector<int> maxHits(tables, 0);
    for (const Line& row : *pLineSorter->pLines)
        if (row.iNumber >= 0 && static_cast<std::size_t>(row.iNumber) < tables)
            maxHits[static_cast<std::size_t>(row.iNumber)] =
                std::max(maxHits[static_cast<std::size_t>(row.iNumber)], static_cast<int>(row.iHitcount));
    std::vector<std::vector<const Token*>> members(tables);
    for (const Token* t = pFirst; t; t = t->pNext)
        if (IsTableToken(t) && t->iBlock >= 0 && static_cast<std::size_t>(t->iBlock) < tables)
            members[static_cast<std::size_t>(t->iBlock)].push_back(t);
    const LineSorter::Index rows(*pLineSorter);

    for (std::size_t n = 0; n < tables; ++n) {
        ConversionSection& section = *vSections[n];
        const int h = maxHits[n];
        const int divisor = section.FirstTokenMark != 0 && h <= 1 ? 2 : h;
        // One candidate per step. A step whose tolerances equal the previous
        // step's (the first three, and the last one from the span that the
        // same merge gives) makes the same candidate, which is kept instead
        // of made again.
        std::unique_ptr<LineSorter> candidate;
        bool conflict = false;
        int last[4] = {0, 0, 0, 0};
        std::int64_t mergedSpan = 0;
        for (double step = 1.0;; step += 0.2) {
            int tolerances[4] = {0, 0, 0, 0};
            if (divisor != 0) {
                tolerances[0] = ClusterTolerance(Span(*section.LeftLines), step, divisor);
                tolerances[1] = ClusterTolerance(Span(*section.CenterLines), step, divisor);
                tolerances[2] = ClusterTolerance(Span(*section.RightLines), step, divisor);
                tolerances[3] = ClusterTolerance(mergedSpan, step, divisor);
            }
            if (!candidate || !std::equal(tolerances, tolerances + 4, last)) {
                auto s = std::make_unique<LineSorter>(true, spreadsheet);
                LineSorter s2(true, spreadsheet);
                LineSorter s3(true, spreadsheet);
                s->Merge(section.LeftLines);
                s2.Merge(section.CenterLines);
                s3.Merge(section.RightLines);
                if (divisor != 0) {
                    s->ClusterLinesTogether(tolerances[0]);
                    s2.ClusterLinesTogether(tolerances[1]);
                    s3.ClusterLinesTogether(tolerances[2]);
                    MergeAscending(*s, s2);
                    MergeAscending(*s, s3);
                    mergedSpan = Span(*s);
                    tolerances[3] = ClusterTolerance(mergedSpan, step, divisor);
                    s->ClusterLinesTogether(tolerances[3]);
                }
                candidate = std::move(s);
                conflict = ConflictAmong(members[n], rows, *candidate);
                std::copy(tolerances, tolerances + 4, last);
            }
            if (!conflict || step > 19.99)
                break;
        }
        delete section.LeftLines;
        section.LeftLines = candidate.release();
    }
}

bool Tokenizer::CheckForConflicts(LineSorter* candidate, int table)
{
    if (!candidate)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::vector<const Token*> tokens;
    for (const Token* t = pFirst; t; t = t->pNext)
        if (IsTableToken(t) && t->iBlock == table)
            tokens.push_back(t);
    if (tokens.empty())
        return false;
    const auto rows = RowIndex(pLineSorter);
    return ConflictAmong(tokens, *rows, *candidate);
}

void Tokenizer::ConversionCleanup()
{
    FreeSectionSlots(vSections);
    delete pLineSorter;
    pLineSorter = nullptr;
}

void Tokenizer::AnalyzeTableOrParagraph(Token* first, bool backwards)
{
    fBlockXMin = 100000.0f;
    fBlockYMax = -100000.0f;
    fBlockXMax = -100000.0f;
    fBlockYMin = 100000.0f;
    std::fill(vColumnXMin.begin(), vColumnXMin.end(), 100000.0f);
    std::fill(vColumnXMax.begin(), vColumnXMax.end(), -100000.0f);
    std::fill(vColumnYMin.begin(), vColumnYMin.end(), 100000.0f);
    iBlockRows = 0;
    iBlockMaxColumn = 0;
    if (!first)
        return;
    const std::size_t columns = std::min({vColumnXMin.size(), vColumnXMax.size(), vColumnYMin.size()});
    bool taken = false;
    std::int32_t previousRow = 0;
    for (const Token* t = first; t; t = backwards ? t->pPrev : t->pNext) {
        if (t->bEmpty)
            continue;
        if (t->bInParagraph != first->bInParagraph || t->iBlock != first->iBlock)
            break;
        if (!taken || t->iRow != previousRow)
            ++iBlockRows;
        taken = true;
        previousRow = t->iRow;
        fBlockXMin = std::min(fBlockXMin, t->fXMin);
        fBlockYMax = std::max(fBlockYMax, t->fYBottom);
        fBlockXMax = std::max(fBlockXMax, t->fXMax);
        fBlockYMin = std::min(fBlockYMin, t->fYTop);
        // A column outside the slots counts for the block only: the writers
        // index the column vectors up to iBlockMaxColumn.
        const std::int32_t c = t->iColumn;
        if (c < 0 || static_cast<std::size_t>(c) >= columns)
            continue;
        iBlockMaxColumn = std::max(iBlockMaxColumn, c);
        const std::size_t k = static_cast<std::size_t>(c);
        vColumnXMin[k] = std::min(vColumnXMin[k], t->fXMin);
        vColumnXMax[k] = std::max(vColumnXMax[k], t->fXMax);
        vColumnYMin[k] = std::min(vColumnYMin[k], t->fYTop);
    }
}

void Tokenizer::FindColumnParagraphs(int lastTable)
{
    if (lastTable < 0)
        return;
    std::map<int, std::vector<Token*>> tables;
    for (Token* t = pFirst; t; t = t->pNext)
        if (IsTableToken(t) && t->iBlock >= 0 && t->iBlock <= lastTable)
            tables[t->iBlock].push_back(t);
    for (auto& entry : tables) {
        const std::vector<Token*>& tokens = entry.second;
        const std::size_t j = tokens.size();
        double sum = 0.0;
        std::size_t k = 0;
        std::size_t m = 0;
        for (const Token* t : tokens) {
            sum += IsRotated(*this, t) ? static_cast<double>(Height(t)) : static_cast<double>(t->fXMax - t->fXMin);
            if (t->bIsNumber)
                continue;
            ++k;
            const bool letter = !t->sText.empty() && CIsAlpha(static_cast<wint_t>(t->sText[0]));
            if (!letter || CIsLower(static_cast<wint_t>(t->sText[0])))
                ++m;
        }
        if (j < 5 || k == 0)
            continue;
        const bool running = static_cast<double>(k) / static_cast<double>(j - 1) > 0.95 &&
                             static_cast<double>(m) / static_cast<double>(k) > 0.6;
        if (!running)
            continue;
        const float width = static_cast<float>(sum / static_cast<double>(j));
        for (Token* t : tokens) {
            t->bInColumnParagraph = true;
            const float w = IsRotated(*this, t) ? Height(t) : t->fXMax - t->fXMin;
            if (!(w < width))
                continue;
            if (IsRotated(*this, t)) {
                t->fXMin = RotatedLeft(t);
            }
            t->fXMaxRaw = t->fXMin + width;
        }
    }
}

void Tokenizer::DoOCRIfRequired()
{
    if (!OCR::IsEngineAvailable())
        return;
    const Page::Ptr page = pDocument->GetPage(uPageNumber);
    if (page->IsForOCR())
        pFirst = OCR::Do(this);
}

} // namespace VUD
} // namespace Corvanta
