// The column-divider recalculation of the custom spreadsheet mode: the header
// row and header columns of each table area are found from its text rows, the
// body's columns are built, joined and split by header rules, vertical rules
// and sub-columns, their borders moved into the emptiest gaps, and the
// divider positions written into the section with Skip padding columns at the
// edges. The offset between odd and even pages is measured on the page after
// the reference page.

#include "converter/output/PDF2Spreadsheet.h"

#include "converter/Document.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/ProgressMonitor.h"
#include "converter/Section.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/VGTable.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>

namespace Corvanta {
namespace VUD {

namespace {

bool IsSelectedText(const Token* t)
{
    return t->iType == Token::Text && t->bActive && !t->bEmpty;
}

// Rule characters and empty texts take no part in the row tests.
bool IsRuleToken(const Token* t)
{
    if (t->sText.empty())
        return true;
    if (t->sText.size() != 1)
        return false;
    const char16_t c = t->sText[0];
    return c == u',' || c == u'-' || c == u'.' || c == u'_';
}

bool InBand(const Token* t, int top, int bottom)
{
    if (bottom < 0)
        return true;
    return IsBetweenY((t->fYTop + t->fYBottom) * 0.5, top, bottom);
}

// A selected text token of a row, in the band, not a rule character.
bool RowToken(const Token* t, bool band, int top, int bottom)
{
    return IsSelectedText(t) && t->iRow >= 1 && !IsRuleToken(t) && (!band || InBand(t, top, bottom));
}

bool LongHor(const VGHorLine& line, double minLen)
{
    return std::floor(std::fabs(line.X2 - line.X1)) > std::floor(minLen);
}

bool LongVert(const VGVertLine& line, double minLen)
{
    return std::floor(std::fabs(line.Y2 - line.Y1)) > std::floor(minLen);
}

std::size_t HorCount(const Page& page)
{
    return std::min(page.VGHorLines.size(), static_cast<std::size_t>(std::max(0, page.VGHorLineCount)));
}

std::size_t VertCount(const Page& page)
{
    return std::min(page.VGVertLines.size(), static_cast<std::size_t>(std::max(0, page.VGVertLineCount)));
}

void Discard(Token* t)
{
    t->sText.clear();
    t->vCharX.clear();
    t->vFontIds.clear();
    t->vCharInk.clear();
    t->bActive = false;
    t->bEmpty = true;
}

bool StartsWithTotal(const std::u16string& text)
{
    static const char16_t word[] = u"TOTAL";
    if (text.size() <= 4)
        return false;
    for (int i = 0; i < 5; ++i) {
        char16_t c = text[static_cast<std::size_t>(i)];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != word[i])
            return false;
    }
    return true;
}

} // namespace

bool PDF2Spreadsheet::TableCols::Add(float left, float right)
{
    if (Count() >= kMaxTableColumns)
        return false;
    l.push_back(left);
    r.push_back(right);
    return true;
}

bool PDF2Spreadsheet::TableCols::Insert(int at, float left, float right)
{
    if (Count() >= kMaxTableColumns || at < 0 || at > Count())
        return false;
    l.insert(l.begin() + at, left);
    r.insert(r.begin() + at, right);
    return true;
}

void PDF2Spreadsheet::TableCols::Erase(int at)
{
    if (at < 0 || at >= Count())
        return;
    l.erase(l.begin() + at);
    r.erase(r.begin() + at);
}

void PDF2Spreadsheet::TableCols::Clear()
{
    l.clear();
    r.clear();
}

// ---------------------------------------------------------------------------
// Header and rows

namespace {

// The tokens the header is read from: those of the chain's table rows, of
// the band from `top` to `bottom` when `band` is set.
struct HeaderRows {
    Token* chain;
    bool band;
    int top, bottom;
};

// The extent of the tokens of one row of the band.
void RowExtent(const HeaderRows& rows, int row, float& rowTop, float& rowBottom, int& count)
{
    rowTop = std::numeric_limits<float>::max();
    rowBottom = -1;
    count = 0;
    for (const Token* t = rows.chain; t; t = t->pNext)
        if (RowToken(t, rows.band, rows.top, rows.bottom) && t->iRow == row) {
            rowTop = std::min(rowTop, t->fYTop);
            rowBottom = std::max(rowBottom, t->fYBottom);
            ++count;
        }
}

// Two long rules framing only the lower line of a two-row header make it a
// one-row header.
void HeaderBetweenRules(const HeaderRows& rows, const Page& page, double minLen, float smallestLeft, float largestRight,
                        float smallestTop, PDF2Spreadsheet::TableHeader& header)
{
    const std::size_t n = HorCount(page);
    std::vector<VGHorLine> lines(page.VGHorLines.begin(), page.VGHorLines.begin() + static_cast<long>(n));
    std::stable_sort(lines.begin(), lines.end(), [](const VGHorLine& a, const VGHorLine& b) { return a.Y < b.Y; });
    auto spans = [&](const VGHorLine& line) {
        return LongHor(line, minLen) && line.X1 <= smallestLeft && line.X2 >= largestRight - 2.0;
    };
    float aTop, aBottom, hTop, hBottom, bTop, bBottom;
    int aCount, hCount, bCount;
    RowExtent(rows, header.row - 1, aTop, aBottom, aCount);
    RowExtent(rows, header.row, hTop, hBottom, hCount);
    RowExtent(rows, header.row + 1, bTop, bBottom, bCount);
    // The reading starts at the first long line below the top of the
    // scanned tokens (less 2).
    std::size_t L = n;
    for (std::size_t i = 0; i < n && L == n; ++i)
        if (LongHor(lines[i], minLen) && lines[i].Y > smallestTop - 2.0)
            L = i;
    for (std::size_t i = L; i < n; ++i) {
        if (!spans(lines[i]))
            continue;
        const bool above = aCount > 0 && lines[i].Y >= aBottom && lines[i].Y <= hTop;
        std::size_t next = i + 1;
        while (next < n && !spans(lines[next]))
            ++next;
        const bool below = next < n && lines[next].Y >= hBottom && (bCount == 0 || lines[next].Y <= bTop);
        if (!(above && below && aCount < hCount))
            break;
        header.kind = 1;
        header.cols.Clear();
        for (const Token* t = rows.chain; t; t = t->pNext)
            if (RowToken(t, rows.band, rows.top, rows.bottom) && t->iRow == header.row)
                header.cols.Add(t->fXMin, t->fXMax);
        break;
    }
}

// A lone token in the lower header row goes with the column before it.
void JoinLoneLowerHeaderToken(const HeaderRows& rows, PDF2Spreadsheet::TableHeader& header)
{
    const Token* lone = nullptr;
    int count = 0;
    for (const Token* t = rows.chain; t; t = t->pNext)
        if (RowToken(t, rows.band, rows.top, rows.bottom) && t->iRow == header.row) {
            lone = t;
            ++count;
        }
    if (count == 1) {
        for (int k = 1; k < header.cols.Count(); ++k) {
            if (std::fabs(lone->fXMin - header.cols.l[k]) > 1.0f || std::fabs(lone->fXMax - header.cols.r[k]) > 1.0f)
                continue;
            bool aboveIn = false;
            for (const Token* t = rows.chain; t && !aboveIn; t = t->pNext)
                aboveIn = RowToken(t, rows.band, rows.top, rows.bottom) && t->iRow == header.row - 1 &&
                          t->fXMin >= header.cols.l[k] - 1.0f && t->fXMax <= header.cols.r[k] + 1.0f;
            if (aboveIn)
                break;
            header.cols.r[k - 1] = header.cols.r[k];
            header.cols.Erase(k);
            header.row -= 1;
            header.kind = 1;
            break;
        }
    }
}

// Numbers in the header row: columns split by a wider number below join.
void JoinHeaderColumnsOverNumbers(const HeaderRows& rows, bool trail, bool europ, PDF2Spreadsheet::TableHeader& header)
{
    bool numbersInHeader = false;
    for (const Token* t = rows.chain; t && !numbersInHeader; t = t->pNext)
        numbersInHeader = RowToken(t, rows.band, rows.top, rows.bottom) && t->iRow == header.row &&
                          IsAnyKindOfNumber(t->sText, trail, 0, false) &&
                          std::none_of(t->sText.begin(), t->sText.end(), [](char16_t c) { return CIsAlpha(c); });
    if (numbersInHeader) {
        for (const Token* t = rows.chain; t; t = t->pNext) {
            if (!RowToken(t, rows.band, rows.top, rows.bottom) || t->iRow != header.row + 1 ||
                !IsAnyKindOfNumber(t->sText, trail, 0, europ))
                continue;
            for (int k = 0; k + 1 < header.cols.Count(); ++k) {
                if (!(t->fXMin < header.cols.r[k] && header.cols.r[k] < t->fXMax - 2.0f &&
                      header.cols.r[k + 1] < t->fXMax + 2.0f))
                    continue;
                int held = 0;
                for (int c = k; c <= k + 1; ++c)
                    for (const Token* u = rows.chain; u; u = u->pNext)
                        if (RowToken(u, rows.band, rows.top, rows.bottom) && u->iRow == header.row &&
                            u->fXMin >= header.cols.l[c] - 1.0f && u->fXMax <= header.cols.r[c] + 1.0f) {
                            ++held;
                            break;
                        }
                if (held == 2)
                    continue;
                header.cols.r[k] = header.cols.r[k + 1];
                header.cols.Erase(k + 1);
                break;
            }
        }
    }
}

// A token of the upper header line over a column that the lower line leaves
// empty between two of its own: that column came from the upper line alone
// and goes.
void DropUpperOnlyHeaderColumns(const HeaderRows& rows, PDF2Spreadsheet::TableHeader& header)
{
    std::vector<const Token*> upper, lower;
    for (const Token* t = rows.chain; t; t = t->pNext)
        if (RowToken(t, rows.band, rows.top, rows.bottom)) {
            if (t->iRow == header.row - 1)
                upper.push_back(t);
            else if (t->iRow == header.row)
                lower.push_back(t);
        }
    auto lowerOver = [&](int c) {
        return std::any_of(lower.begin(), lower.end(),
                           [&](const Token* t) { return t->fXMin < header.cols.r[c] && t->fXMax > header.cols.l[c]; });
    };
    for (std::size_t u = 0; u < upper.size(); ++u) {
        const Token* t = upper[u];
        PDF2Spreadsheet::TableCols& h = header.cols;
        int c = -1;
        for (int k = 0; k < h.Count() && c < 0; ++k)
            if (t->fXMin <= h.l[k] && t->fXMax >= h.r[k])
                c = k;
        if (c < 1 || c >= h.Count() - 1)
            continue;
        if (u > 0 && upper[u - 1]->fXMax >= h.l[c - 1])
            continue;
        if (u + 1 < upper.size() && upper[u + 1]->fXMin <= h.r[c + 1])
            continue;
        if (lowerOver(c + 1) && lowerOver(c - 1) && !lowerOver(c))
            h.Erase(c);
    }
}

} // namespace

bool PDF2Spreadsheet::bTableRow(Token* chain, const TableCols& cols, int row, int above, int below, double ratio,
                                bool band, int top, int bottom) const
{
    const int n = cols.Count();
    if (n < 2)
        return true;
    double gaps = 0, widths = 0;
    for (int i = 0; i < n; ++i) {
        widths += cols.r[i] - cols.l[i];
        if (i > 0)
            gaps += cols.l[i] - cols.r[i - 1];
    }
    if (gaps >= widths * ratio)
        return true;
    int current = -1;
    double rowGaps = 0, rowWidths = 0;
    int pairs = 0;
    const Token* prev = nullptr;
    for (const Token* t = chain; t; t = t->pNext) {
        if (!RowToken(t, band, top, bottom) || t->iRow == row || t->iRow < row - above || t->iRow > row + below)
            continue;
        if (t->iRow != current) {
            if (current >= 0 && (rowGaps > rowWidths * ratio || pairs > std::max(1, n - 2)))
                return true;
            current = t->iRow;
            rowGaps = rowWidths = 0;
            pairs = 0;
            prev = nullptr;
        }
        if (prev)
            rowGaps += std::max(0.0f, t->fXMin - prev->fXMax);
        rowWidths += t->fXMax - t->fXMin;
        for (int i = 0; i < n; ++i)
            if (t->fXMin >= cols.l[i] && t->fXMax <= cols.r[i])
                ++pairs;
        prev = t;
    }
    return false;
}

bool PDF2Spreadsheet::bColsShouldBeMerged(Token* chain, const TableCols& merged, const TableCols& row, int i, int j,
                                          bool band, int candRow, int bottom) const
{
    if (i < 1 || i > merged.Count() || j < 0 || j >= row.Count())
        return false;
    const bool trail = m_doc->ConvOptions.GetTrailMinusesExcel();
    const bool europ = m_doc->ConvOptions.GetEuropNumbers();
    const float left = merged.l[i - 1], mergedRight = merged.r[i - 1], right = row.r[j];
    bool result = false;
    int lastRow = -1;
    for (const Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || IsRuleToken(t) || t->iRow <= candRow)
            continue;
        if (band && bottom >= 0 && (t->fYTop + t->fYBottom) * 0.5 > bottom)
            continue;
        if (t->fXMin < left || t->fXMax > right)
            continue;
        const bool number = IsAnyKindOfNumber(t->sText, trail, 0, europ);
        if (t->iRow != lastRow) {
            lastRow = t->iRow;
            if (t->fXMin > mergedRight || (number && t->fXMax > right - 2.0f)) {
                result = true;
                continue;
            }
        }
        if (number)
            return false;
        // A text must repeat the start of a token of the row above the candidate.
        const Token* match = nullptr;
        for (const Token* u = chain; u; u = u->pNext)
            if (IsSelectedText(u) && u->iRow == candRow - 1 && u->fXMin > left - 2.0f &&
                u->fXMax < t->fXMax + 3.0f * t->fAvgCharWidth) {
                match = u;
                break;
            }
        if (match) {
            const std::size_t len = std::min<std::size_t>({3, match->sText.size(), t->sText.size()});
            if (match->sText.compare(0, len, t->sText, 0, len) != 0)
                return false;
        }
        result = true;
    }
    return result;
}

// Merges the candidate row's columns `use` with the current row's columns
// `rowCols` into `merged`; false when the columns reach the limit.
bool PDF2Spreadsheet::MergeHeaderColumns(Token* chain, const TableCols& use, const TableCols& rowCols,
                                         const std::vector<bool>& numeric, bool band, int candRow, int bottom,
                                         TableCols& merged) const
{
    const Options& options = m_doc->ConvOptions;
    const int c = rowCols.Count();
    const int pc = use.Count();
    int i = 0, j = 0;
    float R = -1;
    auto joinPrev = [&](int jj) {
        merged.r.back() = rowCols.r[jj];
        R = merged.r.back();
    };
    while (i < pc && j < c) {
        const float al = use.l[i], ar = use.r[i], bl = rowCols.l[j], br = rowCols.r[j];
        float start;
        if (R >= al)
            start = bl;
        else if (R >= bl)
            start = al;
        else {
            start = std::min(al, bl);
            if (ar < bl) {
                if (!merged.Add(al, ar))
                    return false;
                R = ar;
                ++i;
                continue;
            }
            if (br < al) {
                if (numeric[j] && merged.Count() > 0 &&
                    bColsShouldBeMerged(chain, merged, rowCols, merged.Count(), j, band, candRow, bottom))
                    joinPrev(j);
                else if (!merged.Add(bl, br))
                    return false;
                else
                    R = br;
                ++j;
                continue;
            }
        }
        const float big = std::max(ar, br);
        float end = std::min(ar, br);
        if ((i == pc - 1 || use.l[i + 1] > big) && (j == c - 1 || rowCols.l[j + 1] > big))
            end = big;
        if (!merged.Add(start, end))
            return false;
        R = end;
        const bool moveI = ar <= end, moveJ = br <= end;
        if (moveI)
            ++i;
        if (moveJ)
            ++j;
    }
    for (; i < pc; ++i)
        if (!merged.Add(use.l[i], use.r[i]))
            return false;
    for (; j < c; ++j) {
        if (!options.GetSeparateEqualSigns() && merged.Count() > 0 &&
            bColsShouldBeMerged(chain, merged, rowCols, merged.Count(), j, band, candRow, bottom))
            joinPrev(j);
        else if (!merged.Add(rowCols.l[j], rowCols.r[j]))
            return false;
    }
    return true;
}

bool PDF2Spreadsheet::FillTableHeader(Token* chain, TableHeader& header, const Page* page, int top, int bottom)
{
    header = TableHeader();
    const Options& options = m_doc->ConvOptions;
    const bool trail = options.GetTrailMinusesExcel();
    const bool europ = options.GetEuropNumbers();
    const bool band = bottom >= 0;
    const double minLen = options.GetHorGraphicLineMinLen();
    float smallestLeft = std::numeric_limits<float>::max(), largestRight = -1;
    float smallestTop = std::numeric_limits<float>::max();

    TableCols rowCols, cand;
    std::vector<bool> numeric;
    int rowNo = -1, rowDD = 0, candRow = -1, prevRowY = 0;
    bool hasCand = false;
    // Tokens of the current row and of the candidate row; the larger count of
    // the rows that made the header.
    int rowTokens = 0, candTokens = 0, headerTokens = 0;

    auto finishRow = [&](Token* next) -> bool {
        const int c = rowCols.Count();
        if (c == 0)
            return true;
        int p = hasCand ? cand.Count() : 0;
        if (p > 0 && c < p / 3 && cand.r.back() / 3.0 > rowCols.r.back()) {
            hasCand = false;
            p = 0;
        }
        TableCols use = cand;
        if (p > 0 && c > 2) {
            TableCols kept;
            for (int i = 0; i < p; ++i) {
                bool spans = false;
                for (int j = 0; j + 2 < c && !spans; ++j)
                    spans = use.l[i] < rowCols.r[j] && use.r[i] > rowCols.l[j + 2];
                if (!spans)
                    kept.Add(use.l[i], use.r[i]);
            }
            use = kept;
        }
        TableCols merged;
        const bool merging = p > 0 && use.Count() > 0;
        if (!merging)
            merged = rowCols;
        else if (!MergeHeaderColumns(chain, use, rowCols, numeric, band, candRow, bottom, merged))
            return false;
        const int m = merged.Count();
        const int k = header.cols.Count();
        bool choose = m > k && (rowDD < 2 || c == m);
        if (!choose && m == k && k > 0 && header.kind == 2 && header.rowCount < m && header.candCount < m &&
            header.candCount > header.rowCount && c == m)
            choose = true;
        if (choose && m < 5)
            choose = bTableRow(next, merged, rowNo, 0, 5, 0.15, band, top, bottom);
        if (choose) {
            header.cols = merged;
            header.kind = merging ? 2 : 1;
            header.row = rowNo;
            header.candCount = merging ? p : 0;
            header.rowCount = c;
            headerTokens = merging ? std::max(candTokens, rowTokens) : rowTokens;
        }
        if (rowDD < 2) {
            cand = rowCols;
            hasCand = true;
            candRow = rowNo;
            candTokens = rowTokens;
        } else {
            hasCand = false;
        }
        return true;
    };

    bool skipRow = false;
    for (Token* t = chain; t; t = t->pNext) {
        if (!RowToken(t, band, top, bottom))
            continue;
        smallestLeft = std::min(smallestLeft, t->fXMin);
        largestRight = std::max(largestRight, t->fXMax);
        smallestTop = std::min(smallestTop, t->fYTop);
        if (t->iRow != rowNo) {
            if (t->iRow < rowNo)
                continue;
            if (!skipRow && !finishRow(t))
                return false;
            const int lastRowY = rowNo >= 0 ? prevRowY : 0;
            rowNo = t->iRow;
            rowCols.Clear();
            numeric.clear();
            rowDD = 0;
            rowTokens = 0;
            // A row of a single token breaks a header that would span it.
            int tokens = 0;
            for (const Token* u = t; u && u->iRow == rowNo && tokens < 2; u = u->pNext)
                if (IsSelectedText(u) && !u->sText.empty() && (!band || InBand(u, top, bottom)))
                    ++tokens;
            skipRow = tokens == 1;
            if (skipRow) {
                hasCand = false;
                continue;
            }
            if (lastRowY >= 1 && t->iRowY - lastRowY > std::max(15.0, 2.2 * t->dFontSize))
                hasCand = false;
            prevRowY = t->iRowY;
        }
        if (skipRow)
            continue;
        prevRowY = t->iRowY;
        ++rowTokens;
        if (rowCols.Count() > 0 && t->fXMin <= rowCols.r.back()) {
            rowCols.l.back() = std::min(rowCols.l.back(), t->fXMin);
            rowCols.r.back() = std::max(rowCols.r.back(), t->fXMax);
            continue;
        }
        if (hasCand && !t->sText.empty()) {
            const float firstW = (t->vCharX.size() > 1 ? t->vCharX[1] : t->fXMax) - t->fXMin;
            const float lastW = t->fXMax - (t->vCharX.size() > 1 ? t->vCharX.back() : t->fXMin);
            const float third = firstW / 3, lastThird = lastW / 3;
            for (int k = 0; k < cand.Count(); ++k) {
                if (third > 0 && std::fabs(t->fXMin - cand.r[k]) < third / 2) {
                    t->fXMin += third;
                    if (!t->vCharX.empty())
                        t->vCharX[0] += third;
                }
                if (lastThird > 0 && std::fabs(t->fXMax - cand.l[k]) < lastThird / 2) {
                    t->fXMax -= lastThird;
                    t->fXMaxRaw -= lastThird;
                }
            }
        }
        if (!rowCols.Add(t->fXMin, t->fXMax))
            return false;
        const bool number = IsAnyKindOfNumber(t->sText, trail, 0, europ);
        numeric.push_back(number);
        if (number) {
            bool dec;
            if (europ) {
                const int kind = IsNumberWithPoints_And_Decimal_Comma(t->sText);
                dec = kind == 2 || (kind == 1 && IsDecNumber(t->sText, trail, 0, europ));
            } else {
                dec = IsDecNumber(t->sText, trail, 0, europ) || t->sText.find(u',') != std::u16string::npos;
            }
            if (dec)
                ++rowDD;
        }
        if (t->iDateKind > 0)
            ++rowDD;
        header.maxRowCols = std::max(header.maxRowCols, rowCols.Count());
    }
    if (!skipRow && !finishRow(nullptr))
        return false;

    const HeaderRows rows{chain, band, top, bottom};
    if (page && header.kind == 2 && HorCount(*page) > 1)
        HeaderBetweenRules(rows, *page, minLen, smallestLeft, largestRight, smallestTop, header);
    if (header.kind == 2)
        JoinLoneLowerHeaderToken(rows, header);
    JoinHeaderColumnsOverNumbers(rows, trail, europ, header);
    if (header.kind == 2 && header.cols.Count() > headerTokens)
        DropUpperOnlyHeaderColumns(rows, header);
    // Without an upper header line the header is one row.
    if (header.kind == 2) {
        float aTop, aBottom;
        int aCount;
        RowExtent(rows, header.row - 1, aTop, aBottom, aCount);
        if (aCount == 0)
            header.kind = 1;
    }
    return true;
}

void PDF2Spreadsheet::MarkLongTokens(Token* chain, const TableHeader& header, int top, int bottom)
{
    m_longTokens.clear();
    const TableCols& h = header.cols;
    const int n = h.Count();
    if (n <= 2 || n < header.maxRowCols)
        return;
    const bool band = bottom >= 0;
    auto fits = [&](const Token* t, int c) {
        if (c == 0)
            return t->fXMax < h.l[1];
        if (c == 1)
            return t->fXMin > h.r[0] && t->fXMax < h.l[2];
        const bool starts = t->fXMin > h.r[c - 1] ||
                            (t->fXMin > h.l[c - 1] + (h.r[c - 1] - h.l[c - 1]) * 2 / 3 && t->fXMax > h.r[c] - 1.0f);
        if (!starts)
            return false;
        if (c == n - 1)
            return true;
        return t->fXMax < h.l[c + 1] ||
               (t->fXMax < h.l[c + 1] + (h.r[c + 1] - h.l[c + 1]) / 3 && t->fXMin < h.l[c] + 1.0f);
    };
    for (int m = 1; m <= n - 2; ++m) {
        int before = 0, in = 0, after = 0;
        std::vector<const Token*> crossing;
        for (const Token* t = chain; t; t = t->pNext) {
            if (!RowToken(t, band, top, bottom) || t->iRow <= header.row)
                continue;
            if (fits(t, m - 1))
                ++before;
            if (fits(t, m))
                ++in;
            if (fits(t, m + 1))
                ++after;
            if (t->fXMin < h.r[m - 1] && t->fXMax > h.l[m + 1])
                crossing.push_back(t);
        }
        if (before > 0 && in > 0 && after > 0 && !crossing.empty())
            m_longTokens.insert(crossing.begin(), crossing.end());
    }
}

int PDF2Spreadsheet::MaxTableRow(Token* chain, int top, int bottom, int headerRow) const
{
    const bool band = bottom >= 0;
    int last = -1, increases = 0;
    for (const Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || t->iRow < 1 || (band && !InBand(t, top, bottom)))
            continue;
        if (t->iRow > last) {
            if (last >= 0)
                ++increases;
            last = t->iRow;
        }
    }
    int result = increases > 1 && headerRow < last - 1 ? last - 1 : last;
    if (!band || (m_page && bottom == static_cast<int>(m_page->GetPageLength(true)))) {
        for (const Token* t = chain; t; t = t->pNext)
            if (IsSelectedText(t) && t->iRow == last - 1 && (!band || InBand(t, top, bottom)) &&
                (t->sText.find(u"page") != std::u16string::npos || t->sText.find(u"Page") != std::u16string::npos ||
                 t->sText.find(u"PAGE") != std::u16string::npos))
                return last - 2;
    }
    return result;
}

int PDF2Spreadsheet::TableTopRow(Token* chain, int top, int bottom)
{
    int smallest = -1;
    for (const Token* t = chain; t; t = t->pNext)
        if (IsSelectedText(t) && t->iRow >= 1 && InBand(t, top, bottom) && (smallest < 0 || t->iRow < smallest))
            smallest = t->iRow;
    return smallest;
}

int PDF2Spreadsheet::MaxTokenYPos(Token* chain)
{
    int largest = -1;
    for (const Token* t = chain; t; t = t->pNext)
        if (IsSelectedText(t))
            largest = std::max(largest, static_cast<int>(t->fYBottom));
    return largest;
}

int PDF2Spreadsheet::YHeader(Token* chain, int row)
{
    for (const Token* t = chain; t; t = t->pNext)
        if (IsSelectedText(t) && t->iRow == row)
            return static_cast<int>(t->fYTop);
    return -1;
}

int PDF2Spreadsheet::YMaxTableRow(Token* chain, int row)
{
    for (const Token* t = chain; t; t = t->pNext)
        if (IsSelectedText(t) && t->iRow == row)
            return static_cast<int>(t->fYBottom);
    return -1;
}

bool PDF2Spreadsheet::Head1stPageExchange(const TableCols& first, TableCols& current)
{
    const int a = first.Count(), b = current.Count();
    auto width = [](const TableCols& c, int i) { return c.r[i] - c.l[i]; };
    bool agree;
    if (a == b) {
        agree = true;
        for (int i = 0; i < a && agree; ++i)
            agree = std::fabs(width(first, i) - width(current, i)) <= 2.0f;
    } else {
        const TableCols& big = a > b ? first : current;
        const TableCols& small = a > b ? current : first;
        if (big.Count() != small.Count() + 1)
            return false;
        int skipped = 0, i = 0, j = 0;
        agree = true;
        while (i < big.Count() && j < small.Count()) {
            if (std::fabs(width(big, i) - width(small, j)) <= 2.0f) {
                ++i;
                ++j;
            } else if (++skipped > 1) {
                agree = false;
                break;
            } else {
                ++i;
            }
        }
    }
    if (agree)
        current = first;
    return agree;
}

// ---------------------------------------------------------------------------
// Body columns

bool PDF2Spreadsheet::FindPureCols(TableCols& pure, const TableCols& header, int headerRow, int lastRow, Token* chain,
                                   float xMin, float xMax) const
{
    pure.Clear();
    TableCols head = header;
    auto body = [&](const Token* t) {
        return IsSelectedText(t) && t->iRow > headerRow && t->iRow <= lastRow && !IsLongToken(t) && !IsRuleToken(t);
    };
    float x = xMin;
    while (true) {
        float start = std::numeric_limits<float>::max(), end = 0;
        bool found = false;
        for (const Token* t = chain; t; t = t->pNext)
            if (body(t) && t->fXMin >= x && t->fXMax <= xMax && t->fXMin < start) {
                start = t->fXMin;
                end = t->fXMax;
                found = true;
            }
        for (int i = 0; i < head.Count(); ++i)
            if (head.l[i] >= x && head.r[i] <= xMax && head.l[i] < start) {
                start = head.l[i];
                end = head.r[i];
                found = true;
            }
        if (!found)
            break;
        if (start <= 0)
            start = 0;
        bool moved = true;
        while (moved) {
            moved = false;
            for (const Token* t = chain; t; t = t->pNext)
                if (body(t) && t->fXMin >= x && t->fXMin < end && t->fXMax > end && t->fXMax <= xMax) {
                    end = t->fXMax + 0.01f;
                    moved = true;
                }
            for (int i = 0; i < head.Count(); ++i)
                if (head.l[i] >= x && head.l[i] < end && head.r[i] > end && head.r[i] <= xMax) {
                    if (moved || end - head.l[i] >= 0.2f * (head.r[i] - head.l[i])) {
                        end = head.r[i] + 0.01f;
                        moved = true;
                    } else {
                        head.l[i] = end + 1.0f;
                    }
                }
        }
        if (!pure.Add(start, end))
            return false;
        if (end <= x)
            break;
        x = end;
    }
    return true;
}

void PDF2Spreadsheet::MergePureCols(TableCols& pure, const TableCols& header, int headerRow, int headerKind,
                                    int lastRow, Token* chain)
{
    const int firstRow = headerRow - headerKind + 1;
    auto inside = [&](const Token* t, int i) {
        return IsSelectedText(t) && !IsRuleToken(t) && !IsLongToken(t) && t->iRow >= firstRow && t->iRow <= lastRow &&
               t->fXMin >= pure.l[i] && t->fXMax <= pure.r[i];
    };
    for (int i = 0; i < pure.Count();) {
        int n = 0;
        bool total = true;
        Token* only = nullptr;
        for (Token* t = chain; t; t = t->pNext) {
            if (!inside(t, i))
                continue;
            ++n;
            only = t;
            if (!total)
                continue;
            const Token* prev = t->pPrev;
            while (prev && !IsSelectedText(prev))
                prev = prev->pPrev;
            const bool firstOfRow = !prev || prev->iRow != t->iRow;
            const bool neighbourLeft = i > 0 && prev && prev->iRow == t->iRow && prev->fXMax < pure.l[i - 1];
            if (!(t->iRow >= headerRow && StartsWithTotal(t->sText) && (firstOfRow || neighbourLeft)))
                total = false;
        }
        if (i > 0 && (n == 0 || total)) {
            pure.r[i - 1] = std::max(pure.r[i - 1], pure.r[i]);
            pure.Erase(i);
            continue;
        }
        if (i > 0 && n == 1) {
            Token* left = nullptr;
            int m = 0;
            for (Token* t = chain; t; t = t->pNext)
                if (inside(t, i - 1)) {
                    left = t;
                    ++m;
                }
            Token* next = left ? left->pNext : nullptr;
            while (next && !IsSelectedText(next))
                next = next->pNext;
            if (m == 1 && next == only && left->fXMin <= only->fXMin) {
                bool between = header.Count() == 0;
                for (int j = 0; j < header.Count() && !between; ++j) {
                    const float from = j > 0 ? header.r[j - 1] + 1.0f : -1.0f;
                    const float to = j + 1 < header.Count() ? header.l[j + 1] - 1.0f : 10000.0f;
                    between = left->fXMin >= from && only->fXMax <= to;
                }
                if (between && only->fXMin - left->fXMax <= 1.1 * left->dFontSize) {
                    pure.r[i - 1] = pure.r[i];
                    pure.Erase(i);
                    if (m_page && m_page->PageTokenizer && m_page->PageTokenizer->bMergeTokens(left, only, false, -1))
                        Discard(only);
                    continue;
                }
            }
        }
        ++i;
    }
}

bool PDF2Spreadsheet::CheckHorHeaderSegments(TableCols& segments, double& segY, TableHeader& header, int lastRow,
                                             Token* chain, Page& page) const
{
    segments.Clear();
    segY = 0;
    const std::size_t n = HorCount(page);
    if (n < 2)
        return false;
    double lo = std::numeric_limits<double>::max(), hi = -1;
    int headerRowY = -1, firstRowY = -1;
    const int firstRow = header.row + 1 - header.kind;
    for (const Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t))
            continue;
        if (t->iRow >= header.row - header.kind && t->iRow <= header.row + 1) {
            const double centre = (t->fYTop + t->fYBottom) * 0.5;
            lo = std::min(lo, centre);
            hi = std::max(hi, centre);
        }
        if (t->iRow == header.row && headerRowY < 0)
            headerRowY = t->iRowY;
        if (t->iRow == firstRow && firstRowY < 0)
            firstRowY = t->iRowY;
    }
    std::vector<std::pair<double, int>> groups;
    for (std::size_t i = 0; i < n; ++i) {
        const double y = page.VGHorLines[i].Y;
        if (y < lo || y > hi)
            continue;
        auto g =
            std::find_if(groups.begin(), groups.end(), [&](const auto& e) { return std::fabs(e.first - y) <= 1.0; });
        if (g == groups.end())
            groups.emplace_back(y, 1);
        else
            ++g->second;
    }
    if (groups.empty())
        return false;
    auto best = groups.begin();
    for (auto g = groups.begin(); g != groups.end(); ++g)
        if (g->second > best->second)
            best = g;
    segY = best->first;
    for (std::size_t i = 0; i < n; ++i) {
        const VGHorLine& line = page.VGHorLines[i];
        if (std::fabs(line.Y - segY) > 2.0)
            continue;
        const float x1 = static_cast<float>(std::min(line.X1, line.X2)),
                    x2 = static_cast<float>(std::max(line.X1, line.X2));
        for (int s = 0; s < segments.Count(); ++s)
            if ((x1 >= segments.l[s] && x1 <= segments.r[s]) || (x2 >= segments.l[s] && x2 <= segments.r[s]) ||
                (segments.l[s] >= x1 && segments.l[s] <= x2))
                return false;
        int at = 0;
        while (at < segments.Count() && segments.l[at] < x2)
            ++at;
        if (!segments.Insert(at, x1, x2))
            return false;
    }
    if (segments.Count() < 2)
        return true;
    int row = -1, rowTokens = 0;
    std::vector<int> hits;
    for (const Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || IsRuleToken(t) || t->iRow <= header.row || t->iRow > lastRow)
            continue;
        if (t->iRow != row) {
            if (row >= 0 && rowTokens > segments.Count())
                return false;
            row = t->iRow;
            rowTokens = 0;
            hits.assign(static_cast<std::size_t>(segments.Count()), 0);
        }
        ++rowTokens;
        bool any = false;
        for (int s = 0; s < segments.Count(); ++s) {
            const float overlap = std::min(t->fXMax, segments.r[s]) - std::max(t->fXMin, segments.l[s]);
            const float smaller = std::min(t->fXMax - t->fXMin, segments.r[s] - segments.l[s]);
            if (overlap > 0.2f * smaller) {
                any = true;
                if (++hits[static_cast<std::size_t>(s)] > 1)
                    return false;
            }
        }
        if (!any)
            return false;
    }
    if (row >= 0 && rowTokens > segments.Count())
        return false;
    header.cols = segments;
    if (segY > headerRowY + 1.0) {
        header.row += 1;
        header.kind = 1;
    } else if (segY > firstRowY) {
        header.kind = 1;
    }
    return true;
}

void PDF2Spreadsheet::MergePureColsUsingHorSegms(TableCols& pure, const TableCols& segments, double segY, int lastRow,
                                                 Token* chain) const
{
    for (int s = 0; s < segments.Count(); ++s) {
        const float before = s > 0 ? (segments.l[s] - segments.r[s - 1]) / 3 : 1.0f;
        const float after = s + 1 < segments.Count() ? (segments.l[s + 1] - segments.r[s]) / 3 : 1.0f;
        const float from = segments.l[s] - before, to = segments.r[s] + after;
        std::vector<int> inside;
        for (int i = 0; i < pure.Count(); ++i)
            if (pure.l[i] >= from && pure.r[i] <= to)
                inside.push_back(i);
        if (inside.size() != 2 || inside[1] != inside[0] + 1)
            continue;
        int prevRow = -1;
        for (const Token* t = chain; t; t = t->pNext) {
            if (!IsSelectedText(t) || IsRuleToken(t) || t->iRowY < segY || t->iRow > lastRow || t->fXMin < from ||
                t->fXMax > to)
                continue;
            if (t->iRow == prevRow)
                return;
            prevRow = t->iRow;
        }
        pure.r[inside[0]] = pure.r[inside[1]];
        pure.Erase(inside[1]);
    }
}

bool PDF2Spreadsheet::SplitColsUsingVertLines(TableCols& pure, const TableCols& header, Page& page, int yHeader,
                                              int yLast) const
{
    page.SortVectVertLines();
    const std::size_t n = VertCount(page);
    const double minLen = m_doc->ConvOptions.GetHorGraphicLineMinLen();
    const int middle = (yHeader + yLast) / 2;
    for (int i = 0; i < pure.Count(); ++i) {
        for (std::size_t k = 0; k < n; ++k) {
            const float A = i > 0 ? pure.r[i - 1] : -1.0f;
            const float B = i + 1 < pure.Count() ? pure.l[i + 1] - 1.0f : 10000.0f;
            const VGVertLine& line = page.VGVertLines[k];
            if (!LongVert(line, minLen))
                continue;
            const double y1 = std::min(line.Y1, line.Y2), y2 = std::max(line.Y1, line.Y2);
            if (y1 > 0 && y2 > 0 && !(y1 <= yHeader && y2 >= middle))
                continue;
            const float x = static_cast<float>(line.X);
            if (!(x > A + 4.0f && x < B - 4.0f) || pure.Count() >= kMaxTableColumns)
                continue;
            if (x <= pure.l[i] + 3.0f) {
                for (int h = 0; h < header.Count(); ++h)
                    if (header.l[h] >= A && header.r[h] <= x) {
                        const float from = A > 0 ? A + 1.0f : header.l[h];
                        if (from < x - 1.0f && pure.Insert(i, from, x - 1.0f)) {
                            pure.l[i + 1] = std::max(pure.l[i + 1], x);
                            ++i;
                        }
                        break;
                    }
            } else if (x < pure.r[i] - 7.0f) {
                if (!pure.Insert(i, pure.l[i], x - 1.0f))
                    return false;
                pure.l[i + 1] = x;
                ++i;
            } else {
                // A rule at the right end: the header column beyond it becomes
                // a column of its own after this one, which ends before the rule.
                for (int h = 0; h < header.Count(); ++h)
                    if (header.l[h] >= x && header.r[h] <= B) {
                        if (x < B - 1.0f && pure.Insert(i + 1, x, B - 1.0f)) {
                            pure.r[i] = std::max(pure.l[i], std::min(pure.r[i], x - 1.0f));
                            ++i;
                        }
                        break;
                    }
            }
        }
    }
    return true;
}

bool PDF2Spreadsheet::bSubColsInsideCol(TableCols& pure, Token* chain, float from, float to, int j, int firstRow,
                                        int lastRow) const
{
    if (j < 0 || j >= pure.Count())
        return false;
    int bestRow = -1, bestCount = 0, row = -1, count = 0;
    for (const Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || IsRuleToken(t) || IsLongToken(t) || t->iRow < firstRow || t->iRow > lastRow ||
            t->fXMin < from - 1.0f || t->fXMax > to + 1.0f)
            continue;
        const float centre = (t->fXMin + t->fXMax) / 2;
        if (centre < pure.l[j] || centre > pure.r[j])
            continue;
        if (t->iRow != row) {
            row = t->iRow;
            count = 0;
        }
        if (++count > bestCount) {
            bestCount = count;
            bestRow = row;
        }
    }
    if (bestCount < 2 || pure.Count() + bestCount - 1 > kMaxTableColumns)
        return false;
    TableCols parts;
    for (const Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || IsRuleToken(t) || IsLongToken(t) || t->iRow != bestRow || t->fXMin < from - 1.0f ||
            t->fXMax > to + 1.0f)
            continue;
        const float centre = (t->fXMin + t->fXMax) / 2;
        if (centre >= pure.l[j] && centre <= pure.r[j])
            parts.Add(std::max(t->fXMin, pure.l[j]), std::min(t->fXMax, pure.r[j]));
    }
    parts.l.front() = pure.l[j];
    parts.r.back() = pure.r[j];
    pure.Erase(j);
    for (int k = 0; k < parts.Count(); ++k)
        pure.Insert(j + k, parts.l[k], parts.r[k]);
    return true;
}

void PDF2Spreadsheet::AdjustColBorders(TableCols& pure, int firstCol, int lastCol, int firstRow, int lastRow,
                                       Token* chain) const
{
    firstCol = std::max(0, firstCol);
    lastCol = std::min(lastCol, pure.Count() - 1);
    if (lastCol <= firstCol)
        return;
    double sum = 0;
    for (int i = firstCol; i < lastCol; ++i)
        sum += pure.l[i + 1] - pure.r[i];
    const float step = sum > 300.0 ? static_cast<float>(sum / 100.0) : 3.0f;
    const float limit = pure.l[lastCol] - 1.0f;
    for (int i = firstCol; i < lastCol; ++i) {
        int bestCount = std::numeric_limits<int>::max();
        float firstBest = -1, lastBest = -1;
        int candidates = 0;
        for (float x = pure.r[i] + 2.0f; x < limit && candidates < 100; x += step, ++candidates) {
            int count = 0;
            for (const Token* t = chain; t; t = t->pNext)
                if (IsSelectedText(t) && !IsLongToken(t) && t->iRow >= firstRow && t->iRow <= lastRow && t->fXMin < x &&
                    t->fXMax > x)
                    ++count;
            if (count < bestCount) {
                bestCount = count;
                firstBest = lastBest = x;
            } else if (count == bestCount) {
                lastBest = x;
            }
            if (x >= pure.l[i + 1])
                break;
        }
        if (lastBest > pure.r[i]) {
            pure.r[i] = std::max(pure.r[i], std::min(firstBest, pure.l[i + 1] - 5.0f));
            if (lastBest > pure.r[i] + 4.0f)
                pure.l[i + 1] = std::min(pure.l[i + 1], lastBest);
        }
    }
}

namespace {

// What one pure column holds over the table's rows.
struct ColumnScan {
    int tokens = 0;
    int bodyTokens = 0;
    int headerTokens = 0;
    int numbers = 0;
    // The most sub-columns of a table-like body row, and that row.
    int subColumns = 0;
    int bestRow = -1;
    float bodyLeft = std::numeric_limits<float>::max();
    float bodyRight = -1;
    // Two numbers of more than three characters side by side.
    bool numbersSideBySide = false;
    // The single token of the upper header row, the first of the lower one.
    const Token* upper = nullptr;
    const Token* lower = nullptr;
    // Body tokens starting left of the split between upper and lower header
    // tokens, when the lower one starts left of the upper one.
    bool splitCounted = false;
    int leftOfSplit = 0;
    const Token* only = nullptr;
    const Token* lastHeader = nullptr;
    std::vector<const Token*> bodyNumbers;
};

bool Crosses(const Token* t, float from, float to)
{
    return t->fXMin < to && t->fXMax > from;
}

} // namespace

namespace {

// What the tokens of pure column `i` from the header's first row to
// `lastRow` hold: counts, the body's extent, its numbers, and the body row
// that splits into the most sub-columns.
ColumnScan ScanPureColumn(const PDF2Spreadsheet& sheet, const Options& options, Token* chain,
                          const PDF2Spreadsheet::TableCols& pure, int i, const PDF2Spreadsheet::TableHeader& header,
                          int lastRow)
{
    const bool trail = options.GetTrailMinusesExcel();
    const bool europ = options.GetEuropNumbers();
    const int firstRow = header.row - header.kind + 1;
    const int upperRow = header.kind == 2 ? header.row - 1 : -1;
    ColumnScan s;
    const float left = pure.l[i], right = pure.r[i];
    int row = -1, upperCount = 0;
    const Token* upperFirst = nullptr;
    const Token* prev = nullptr;
    PDF2Spreadsheet::TableCols sub;
    for (const Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || IsRuleToken(t) || sheet.IsLongToken(t) || t->iRow < firstRow || t->iRow > lastRow ||
            !(t->fXMin > left - 2.0f && t->fXMin <= right))
            continue;
        ++s.tokens;
        s.only = t;
        const bool number = IsAnyKindOfNumber(t->sText, trail, 0, europ);
        if (prev && prev->iRow == t->iRow && !Crosses(prev, t->fXMin, t->fXMax) && prev->sText.size() > 3 &&
            t->sText.size() > 3 && number && IsAnyKindOfNumber(prev->sText, trail, 0, europ))
            s.numbersSideBySide = true;
        prev = t;
        if (t->iRow != row) {
            row = t->iRow;
            sub.Clear();
        }
        if (sub.Count() == 0 || t->fXMin > sub.r.back())
            sub.Add(t->fXMin, t->fXMax);
        else
            sub.r.back() = std::max(sub.r.back(), t->fXMax);
        if (t->iRow <= header.row) {
            ++s.headerTokens;
            s.lastHeader = t;
            if (t->iRow == upperRow && ++upperCount == 1)
                upperFirst = t;
            if (t->iRow == header.row && !s.lower)
                s.lower = t;
            continue;
        }
        if (!s.splitCounted) {
            s.upper = upperCount == 1 ? upperFirst : nullptr;
            s.splitCounted = s.upper && s.lower && s.lower->fXMin < s.upper->fXMin;
        }
        ++s.bodyTokens;
        if (number) {
            ++s.numbers;
            s.bodyNumbers.push_back(t);
        }
        if (s.splitCounted && t->fXMin < std::min(s.upper->fXMin - 2.0f, s.lower->fXMax))
            ++s.leftOfSplit;
        s.bodyLeft = std::min(s.bodyLeft, t->fXMin);
        s.bodyRight = std::max(s.bodyRight, t->fXMax);
        if (sub.Count() > s.subColumns && sheet.bTableRow(chain, sub, row, 4, 5, 0.15, false, 0, -1)) {
            s.subColumns = sub.Count();
            s.bestRow = row;
        }
    }
    if (!s.bodyTokens)
        s.upper = upperCount == 1 ? upperFirst : nullptr;
    if (s.tokens != 1)
        s.only = nullptr;
    return s;
}

// The first border of `parts` (header columns over one body column) moves to
// the right edge of a number that leaves the fewest numbers across the gap,
// when numbers cross it.
void MoveBorderPastNumbers(PDF2Spreadsheet::TableCols& parts, const std::vector<const Token*>& bodyNumbers)
{
    const float border = parts.r[0], nextLeft = parts.l[1];
    bool crossed = false;
    for (const Token* t : bodyNumbers)
        crossed = crossed || Crosses(t, border, nextLeft);
    if (crossed) {
        float best = -1;
        std::size_t fewest = std::numeric_limits<std::size_t>::max();
        for (const Token* t : bodyNumbers) {
            const float edge = t->fXMax;
            if (!Crosses(t, border, nextLeft) || edge >= parts.r[1] - 10.0f || edge <= border)
                continue;
            const float to = std::max(edge + 5.0f, nextLeft);
            const std::size_t across = static_cast<std::size_t>(std::count_if(
                bodyNumbers.begin(), bodyNumbers.end(), [&](const Token* u) { return Crosses(u, edge, to); }));
            if (across < fewest || (across == fewest && edge < best)) {
                fewest = across;
                best = edge;
            }
        }
        if (best > 0) {
            parts.r[0] = best;
            parts.l[1] = std::max(best + 5.0f, parts.l[1]);
        }
    }
}

} // namespace

bool PDF2Spreadsheet::FinalProcessing(TableCols& pure, TableHeader& header, int lastRow, Token* chain, Page* page)
{
    const Options& options = m_doc->ConvOptions;
    const int upperRow = header.kind == 2 ? header.row - 1 : -1;
    TableCols& head = header.cols;
    auto scan = [&](int i) { return ScanPureColumn(*this, options, chain, pure, i, header, lastRow); };
    // The header columns that belong to pure column i.
    auto ownHeader = [&](int i) {
        const float left = pure.l[i], right = pure.r[i];
        const float prevRight = i > 0 ? pure.r[i - 1] : -1.0f;
        const float nextLeft = i + 1 < pure.Count() ? pure.l[i + 1] : 10000.0f;
        std::vector<int> own;
        for (int h = 0; h < head.Count(); ++h)
            if ((head.l[h] > left - 2.0f && head.r[h] <= right) || (head.l[h] > prevRight && head.r[h] < nextLeft))
                own.push_back(h);
        return own;
    };
    auto ruledBetween = [&](int i) {
        if (!page)
            return false;
        const double minLen = options.GetVertGraphicLineMinLen();
        for (std::size_t k = 0; k < VertCount(*page); ++k) {
            const VGVertLine& line = page->VGVertLines[k];
            if (LongVert(line, minLen) && line.X > pure.r[i - 1] && line.X < pure.l[i])
                return true;
        }
        return false;
    };
    // Replaces pure column i by `parts`, keeping its outer edges.
    auto replace = [&](int i, TableCols& parts) {
        parts.l.front() = std::min(parts.l.front(), pure.l[i]);
        parts.r.back() = std::max(parts.r.back(), pure.r[i]);
        pure.Erase(i);
        for (int k = 0; k < parts.Count(); ++k)
            pure.Insert(i + k, parts.l[k], parts.r[k]);
    };

    for (int i = 0; i < pure.Count();) {
        const ColumnScan s = scan(i);
        std::vector<int> own = ownHeader(i);

        // One body column under two or three header columns: the header
        // columns join when the body runs across them.
        if (s.subColumns == 1 && own.size() == 2) {
            const int a = own[0], b = own[1];
            if ((s.splitCounted && s.leftOfSplit == s.bodyTokens) ||
                (s.bodyLeft < 0.3f * head.l[a] + 0.7f * head.r[a] && s.bodyRight > (head.l[b] + head.r[b]) / 2)) {
                head.r[a] = head.r[b];
                head.Erase(b);
                own.pop_back();
            }
        } else if (s.subColumns == 1 && own.size() == 3) {
            const int a = own[0], c = own[2];
            if (s.bodyLeft < 0.3f * head.l[a] + 0.7f * head.r[a] && s.bodyRight > (head.l[c] + head.r[c]) / 2) {
                head.r[a] = head.r[c];
                head.Erase(c);
                head.Erase(a + 1);
                own.resize(1);
            }
        }

        // Numbers packed side by side under one header column: the body
        // alone decides the columns.
        if (s.subColumns == 1 && own.size() == 1 && s.numbersSideBySide && s.numbers == s.bodyTokens) {
            TableCols found;
            if (!FindPureCols(found, TableCols(), header.row, lastRow, chain, s.bodyLeft - 1.0f, s.bodyRight + 1.0f))
                return false;
            if (found.Count() > 1) {
                if (pure.Count() + found.Count() - 1 > kMaxTableColumns)
                    return false;
                pure.Erase(i);
                for (int k = 0; k < found.Count(); ++k)
                    pure.Insert(i + k, found.l[k], found.r[k]);
                i += found.Count();
                continue;
            }
        }

        const int S = std::max(s.subColumns, static_cast<int>(own.size()));
        if (S > 1) {
            if (pure.Count() + S - 1 > kMaxTableColumns)
                return false;
            TableCols parts;
            if (static_cast<int>(own.size()) > s.subColumns) {
                // The header decides; the first border moves to the right edge
                // of a number that leaves the fewest numbers across the gap.
                for (int h : own)
                    parts.Add(head.l[h], head.r[h]);
                MoveBorderPastNumbers(parts, s.bodyNumbers);
                replace(i, parts);
                AdjustColBorders(pure, i, i + parts.Count() - 1, header.row + 1, lastRow, chain);
            } else {
                // The best body row decides; a part over a gap between two
                // header columns splits there.
                float font = 0;
                for (const Token* t = chain; t; t = t->pNext)
                    if (IsSelectedText(t) && !IsRuleToken(t) && !IsLongToken(t) && t->iRow == s.bestRow &&
                        t->fXMin > pure.l[i] - 2.0f && t->fXMin <= pure.r[i]) {
                        font = std::max(font, static_cast<float>(t->dFontSize));
                        if (parts.Count() == 0 || t->fXMin > parts.r.back())
                            parts.Add(t->fXMin, t->fXMax);
                        else
                            parts.r.back() = std::max(parts.r.back(), t->fXMax);
                    }
                const float margin = std::max(1.0f, font / 2);
                for (std::size_t k = 0; k + 1 < own.size(); ++k) {
                    const float gapFrom = head.r[own[k]], gapTo = head.l[own[k + 1]];
                    for (int p = 0; p < parts.Count(); ++p)
                        if (gapFrom > parts.l[p] + margin && gapTo < parts.r[p] - margin) {
                            if (!parts.Insert(p + 1, gapTo, parts.r[p]))
                                return false;
                            parts.r[p] = gapFrom;
                            break;
                        }
                }
                if (!own.empty())
                    parts.l.front() = std::min(parts.l.front(), head.l[own.front()]);
                if (pure.Count() + parts.Count() - 1 > kMaxTableColumns)
                    return false;
                replace(i, parts);
                int last = i + parts.Count() - 1;
                AdjustColBorders(pure, i, last, header.row + 1, lastRow, chain);
                bool split = false;
                for (int j = i; j <= last; ++j) {
                    const int before = pure.Count();
                    if (bSubColsInsideCol(pure, chain, pure.l[j], pure.r[j], j, header.row + 1, lastRow)) {
                        split = true;
                        last += pure.Count() - before;
                        j += pure.Count() - before;
                    }
                }
                if (split)
                    AdjustColBorders(pure, i, last, header.row + 1, lastRow, chain);
                i = last + 1;
                continue;
            }
            i += parts.Count();
            continue;
        }

        if (header.row < lastRow && i > 0) {
            const ColumnScan prev = scan(i - 1);
            bool join = prev.bodyTokens == 0 && prev.headerTokens > 0 && own.empty();
            if (!join && header.kind == 2 && s.only && s.only->iRow == upperRow && prev.tokens > 0)
                join = true;
            if (!join && own.size() == 1 && prev.headerTokens == 1 && (prev.tokens == 1 || s.tokens == 1) &&
                s.lastHeader && prev.lastHeader && s.lastHeader->iRow == prev.lastHeader->iRow) {
                const Token* a = prev.lastHeader;
                const Token* b = s.lastHeader;
                const double size = b->dFontSize;
                join = std::fabs(a->dFontSize - size) < 0.1 * size && b->fXMin - a->fXMax < size &&
                       !a->vFontIds.empty() && !b->vFontIds.empty() && a->vFontIds[0] == b->vFontIds[0];
            }
            if (join && !ruledBetween(i)) {
                pure.r[i - 1] = std::max(pure.r[i - 1], pure.r[i]);
                pure.Erase(i);
                continue;
            }
        }
        // A column of a single upper-header word whose header column the
        // header row does not need goes with it; the column moving into its
        // place is passed over.
        if (header.row < lastRow && s.only && s.only->iRow == upperRow && own.size() == 1 &&
            header.rowCount > header.candCount) {
            head.Erase(own[0]);
            pure.Erase(i);
        }
        ++i;
    }
    // Tokens below the table widen the columns they start in.
    for (int i = 0; i < pure.Count(); ++i) {
        const float next = i + 1 < pure.Count() ? pure.l[i + 1] : 10000.0f;
        for (const Token* t = chain; t; t = t->pNext)
            if (IsSelectedText(t) && t->iRow > lastRow && t->fXMin > pure.l[i] && t->fXMax > pure.r[i] &&
                t->fXMax < next - 5.0f)
                pure.r[i] = t->fXMax;
    }
    return true;
}

int PDF2Spreadsheet::CalcVertLinesPos(const TableCols& pure, const TableCols& header, int headerRow, int lastRow,
                                      Token* chain, Section& section, bool firstOnly, const Page* page) const
{
    const int n = pure.Count();
    if (firstOnly && n < 2)
        return 0;
    if (!firstOnly)
        section.VertLines.assign(static_cast<std::size_t>(std::max(n, 1)), VertLine(0, VertLine::Default));
    auto containing = [&](int x, double& leftGap, double& rightGap) {
        int count = 0;
        leftGap = rightGap = -1;
        for (const Token* t = chain; t; t = t->pNext) {
            if (!IsSelectedText(t) || IsLongToken(t) || t->iRow < headerRow || t->iRow > lastRow ||
                !(t->fXMin < x && x < t->fXMax))
                continue;
            ++count;
            const double l = t->dDistToSpace(x, -1), r = t->dDistToSpace(x, 1);
            if (l >= 0 && (leftGap < 0 || l < leftGap))
                leftGap = l;
            if (r >= 0 && (rightGap < 0 || r < rightGap))
                rightGap = r;
        }
        return count;
    };
    for (int i = 1; i < n; ++i) {
        const float R = pure.r[i - 1], P = pure.l[i];
        int pos = static_cast<int>(R + P) / 2;
        if (header.Count() >= 2) {
            for (int j = 1; j < header.Count(); ++j) {
                if (!(header.r[j - 1] <= R + 1.0f && header.l[j] >= P - 1.0f))
                    continue;
                double l, r;
                int before = containing(pos, l, r);
                while (header.r[j - 1] < pos && pos < std::min(P, header.l[j]) - 1.0f) {
                    const int count = containing(pos + 1, l, r);
                    if (count > before)
                        break;
                    ++pos;
                    before = count;
                    if (count == 0 || !(r >= 0 && (l < 0 || r < l - 5.0)))
                        break;
                }
                break;
            }
        }
        if (page && VertCount(*page) > 2) {
            std::vector<double> xs;
            for (std::size_t k = 0; k < VertCount(*page); ++k) {
                const VGVertLine& line = page->VGVertLines[k];
                if (std::fabs(line.Y2 - line.Y1) > 200.0 && line.X >= R && line.X <= P)
                    xs.push_back(line.X);
            }
            std::sort(xs.begin(), xs.end());
            bool close = !xs.empty();
            for (std::size_t k = 1; k < xs.size() && close; ++k)
                close = xs[k] - xs[k - 1] < 2.0;
            if (close)
                pos = static_cast<int>(xs.back());
        }
        if (firstOnly)
            return pos;
        section.VertLines[static_cast<std::size_t>(i)].Pos = pos;
    }
    return 0;
}

void PDF2Spreadsheet::RemoveEmptyCols(int firstRow, int headerRows, Section& section)
{
    if (!m_page || !m_page->PageTokenizer)
        return;
    Token* chain = m_page->PageTokenizer->CalculateTokenPositions(nullptr, true);
    const int from = firstRow - headerRows + 1;
    for (std::size_t i = 1; i < section.VertLines.size();) {
        const int left = section.VertLines[i].Pos;
        const int right =
            i + 1 < section.VertLines.size() ? section.VertLines[i + 1].Pos : std::numeric_limits<int>::max();
        bool used = false;
        for (const Token* t = chain; t && !used; t = t->pNext)
            used = IsSelectedText(t) && t->iRow >= from && t->fXMin >= left && t->fXMin < right;
        if (used)
            ++i;
        else
            section.VertLines.erase(section.VertLines.begin() + static_cast<long>(i));
    }
}

// ---------------------------------------------------------------------------
// The recalculation over the pages

void PDF2Spreadsheet::RecalculateStructure(ProgressMonitor* monitor, const PageRange& range, const CSCalcParams& params)
{
    const PageNumber count = m_doc->GetPagesNum();
    const PageNumber first = range.first == 0 && range.last == 0 ? 1 : range.first;
    const PageNumber last = range.first == 0 && range.last == 0 ? count : range.last;
    if (first == 0 || last < first || last > count)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, range.first);
    const Options& options = m_doc->ConvOptions;
    ProgressMonitorWrapper progress(monitor, static_cast<int>(first) - 1, static_cast<int>(last),
                                    static_cast<int>(first) - 1, ProgressMonitor::MSG_TABLE_STRUCTURES);
    PageNumber skipLimit = 0;
    PageNumber shiftReference = 0;
    for (PageNumber pageNo = first; pageNo <= last; ++pageNo) {
        progress.SetProgress(static_cast<int>(pageNo));
        if (progress.InterruptionRequested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        if (m_doc->IsPageFirstInRange(pageNo))
            shiftReference = 0;
        const std::shared_ptr<Page::CSData> record = m_doc->GetPage(pageNo)->RangeCSData;
        if (!record)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, pageNo);
        // Only the selected pages are measured (a skipped page holds no table).
        if (!m_doc->IsAnythingSelectedOnPage(pageNo))
            continue;
        const PageRange pageRange = m_doc->GetPageRange(pageNo);
        if (pageNo > skipLimit) {
            m_pageNo = pageNo;
            LoadPage(pageNo, false, monitor);
            Tokenizer& tokenizer = *m_page->PageTokenizer;
            if (tokenizer.pFirst) {
                Token* const savedHead = tokenizer.pFirst;
                UnMarkNonConvertToExcelTokens(true);
                Split4SpaceTokens(tokenizer.pFirst);
                const bool rotated = options.GetRotTokensToExcel() && MarkRotatedTokens(tokenizer.pFirst, true);
                tokenizer.CalculateConversion(true, false);
                Token* chain = tokenizer.CalculateTokenPositions(nullptr, true);
                bool anyText = false;
                for (const Token* t = chain; t && !anyText; t = t->pNext)
                    anyText = IsSelectedText(t);
                if (!anyText) {
                    for (const std::shared_ptr<Section>& section : record->Sections)
                        section->VertLines.clear();
                } else {
                    if (rotated) {
                        MarkRotatedTokens(tokenizer.pFirst, false);
                        MarkRotatedTokens(chain, false);
                    }
                    CorrectTokensX2(chain);
                    RemoveGarbageExcelRows(chain);
                    CheckVerticalPos(chain);
                    Split2NumberTokens(chain);
                    MergeSWithNumber(chain);
                    MergeCloseRows(chain);
                    bool anyDividers = false;
                    bool shiftDone = false;
                    const int pageLength = static_cast<int>(m_page->GetPageLength(false));
                    for (std::size_t index = 0; index < record->Sections.size() && !shiftDone; ++index) {
                        if (!params.sections.empty() && params.sections.count(index) == 0)
                            continue;
                        Section& section = *record->Sections[index];
                        const std::vector<VertLine>& lines = section.VertLines;
                        const bool keepPadding = !params.recalcPadding && lines.size() > 2 &&
                                                 lines.front().Type == VertLine::Skip &&
                                                 lines.back().Type == VertLine::Skip && lines[1].Type != VertLine::Skip;
                        const int leftPad = keepPadding ? lines[1].Pos : 0;
                        const int rightPad = keepPadding ? lines.back().Pos : 0;
                        const int top = section.PosTop;
                        const int bottom =
                            index + 1 < record->Sections.size() ? record->Sections[index + 1]->PosTop : pageLength;
                        if (!bTokensInSectionAreaExist(chain, top, bottom)) {
                            section.VertLines.clear();
                            continue;
                        }
                        TableHeader header;
                        if (!FillTableHeader(chain, header, m_page.get(), top, bottom) || header.cols.Count() == 0)
                            continue;
                        MarkLongTokens(chain, header, top, bottom);
                        const int lastRow = MaxTableRow(chain, top, bottom, 0);
                        if (m_page->GetFooterPos() <= 12 &&
                            static_cast<int>(m_page->GetPageLength(true)) - m_page->GetFooterPos() <
                                MaxTokenYPos(chain)) {
                            record->RangeProps.HeaderPos = 3;
                            record->RangeProps.FooterPos = 3;
                        }
                        const int tableTop = TableTopRow(chain, top, bottom);
                        TableCols pure;
                        bool ok;
                        if (header.row < tableTop) {
                            header.cols.Clear();
                            header.row = tableTop - 1;
                            header.kind = 0;
                            ok = FindPureCols(pure, header.cols, header.row, lastRow, chain, 0, 10000);
                            if (ok)
                                MergePureCols(pure, header.cols, header.row, header.kind, lastRow, chain);
                        } else {
                            ok = FindPureCols(pure, header.cols, header.row, lastRow, chain, 0, 10000);
                            if (ok) {
                                MergePureCols(pure, header.cols, header.row, header.kind, lastRow, chain);
                                TableCols segments;
                                double segY = 0;
                                if (CheckHorHeaderSegments(segments, segY, header, lastRow, chain, *m_page))
                                    MergePureColsUsingHorSegms(pure, segments, segY, lastRow, chain);
                            }
                        }
                        if (!ok)
                            continue;
                        int yHeader = YHeader(chain, header.row);
                        if (yHeader < 0)
                            yHeader = top;
                        int yLast = YMaxTableRow(chain, lastRow);
                        if (yLast < 0)
                            yLast = bottom;
                        if (!SplitColsUsingVertLines(pure, header.cols, *m_page, yHeader, yLast))
                            continue;
                        MergePureCols(pure, header.cols, header.row, header.kind, lastRow, chain);
                        if (!FinalProcessing(pure, header, lastRow, chain, m_page.get()))
                            continue;
                        section.RemoveCloseVertLines(1);
                        if (pure.Count() > 0) {
                            if (shiftReference != 0 && pageNo == shiftReference + 1) {
                                MeasureShift(pure, header, lastRow, chain, section);
                                skipLimit = pageRange.last;
                                shiftReference = 0;
                                shiftDone = true;
                                continue;
                            }
                            CalcVertLinesPos(pure, header.cols, header.row, lastRow, chain, section, false,
                                             m_page.get());
                        }
                        if (!section.VertLines.empty()) {
                            section.VertLines.front().Pos = 0;
                            for (VertLine& line : section.VertLines)
                                line.Type = VertLine::Default;
                            anyDividers = true;
                        }
                        CalcOrAddPaddingColumns(index, keepPadding, leftPad, rightPad);
                    }
                    if (!shiftDone) {
                        if (record->EvenShiftMeasuring)
                            shiftReference = pageNo;
                        else if (anyDividers)
                            skipLimit = pageRange.last;
                    }
                }
                RestoreTokensAfterOCR(savedHead);
            }
            m_page->Flush(false, true);
        }
        // Finishing the page.
        if (m_doc->IsPageLastInRange(pageNo))
            skipLimit = std::max(skipLimit, pageRange.last);
        if (skipLimit >= pageNo) {
            const VertLine::ColumnType type = options.GetExcelColumnsText() ? VertLine::Text : VertLine::Default;
            for (const std::shared_ptr<Section>& section : record->Sections)
                if (section->VertLines.empty())
                    section->VertLines.emplace_back(0, type);
        }
    }
}

void PDF2Spreadsheet::MeasureShift(const TableCols& pure, const TableHeader& header, int lastRow, Token* chain,
                                   Section& section)
{
    Page::CSData& record = *m_page->RangeCSData;
    int x = CalcVertLinesPos(pure, header.cols, header.row, lastRow, chain, section, true, m_page.get());
    if (VertCount(*m_page) > 2 && pure.Count() > 1) {
        std::vector<double> xs;
        for (std::size_t k = 0; k < VertCount(*m_page); ++k) {
            const VGVertLine& line = m_page->VGVertLines[k];
            if (line.X > pure.r[0] && line.X < pure.l[1] && std::fabs(line.Y2 - line.Y1) > 200.0)
                xs.push_back(line.X);
        }
        bool close = !xs.empty();
        for (std::size_t k = 1; k < xs.size() && close; ++k)
            close = std::fabs(xs[k] - xs[k - 1]) <= 2.0;
        if (close)
            x = static_cast<int>(xs.back());
    }
    // The same border as the reference page placed it: the section's first
    // column border, after its left padding column when it has one.
    const std::vector<VertLine>& lines = section.VertLines;
    const std::size_t border = !lines.empty() && lines.front().Type == VertLine::Skip ? 2 : 1;
    if (lines.size() <= border)
        return;
    const int d = x - lines[border].Pos;
    if (std::abs(d) > 200)
        return;
    if (m_pageNo % 2 == 1) {
        record.RangeProps.ShiftEvenPages = -d;
        for (const std::shared_ptr<Section>& s : record.Sections)
            for (std::size_t i = 1; i < s->VertLines.size(); ++i)
                s->VertLines[i].Pos += d;
    } else {
        record.RangeProps.ShiftEvenPages = d;
    }
}

} // namespace VUD
} // namespace Corvanta
