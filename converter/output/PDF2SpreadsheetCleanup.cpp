// The token passes of the spreadsheet conversions: before the layout analysis
// of a page, tokens split at wide space gaps and between a percentage and a
// dollar amount, lone currency signs joined with their numbers, repeated-
// character runs and rotated tokens set aside; after it, rule rows and
// leader dots dropped, row numbers made non-decreasing, rows split by a small
// vertical offset joined, and tokens moved between overlapping columns.
//
// A token joined into another is left in its chain emptied and unselected,
// so that the chains the tokenizer owns keep their links.

#include "converter/output/PDF2Spreadsheet.h"

#include "converter/Document.h"
#include "converter/Layout/OCR.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Section.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <unordered_set>

namespace Corvanta {
namespace VUD {

namespace {

bool IsText(const Token* t)
{
    return t->iType == Token::Text;
}

bool IsSelectedText(const Token* t)
{
    return IsText(t) && t->bActive && !t->bEmpty;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0;
}

// The characters of an Excel 2.1 text cell.
constexpr std::size_t kExcel21CellChars = 255;

bool IsRuleChar(char16_t c)
{
    return c == u',' || c == u'-' || c == u'.' || c == u'_';
}

// A rule drawn with characters: a run of three or more hyphens and
// underscores (or nothing at all). Dots and commas are text the page shows
// (a plot drawn with dots, a row of dots standing apart), and so is a lone
// minus sign in a table.
bool IsTextRule(const std::u16string& text)
{
    return text.empty() || (text.size() >= 3 && text.find_first_not_of(u"-_") == std::u16string::npos);
}

// Empties a token joined into another: it stays in its chain, passed over by
// every later step.
void Discard(Token* t)
{
    t->sText.clear();
    t->vCharX.clear();
    t->vFontIds.clear();
    t->vCharInk.clear();
    t->bActive = false;
    t->bEmpty = true;
}

// The split position of a token's text: the first non-space character after
// four or more spaces within positions 1 to length - 3; -1 when none.
// `endsInGap` tells whether the scanned range ends in such a run.
int FourSpaceGap(const std::u16string& text, bool* endsInGap)
{
    int spaces = 0;
    if (endsInGap)
        *endsInGap = false;
    const int last = static_cast<int>(text.size()) - 3;
    for (int i = 1; i <= last; ++i) {
        if (text[static_cast<std::size_t>(i)] == u' ') {
            ++spaces;
            continue;
        }
        if (spaces >= 4)
            return i;
        spaces = 0;
    }
    if (endsInGap)
        *endsInGap = spaces >= 4;
    return -1;
}

char16_t CurrencySign(int code)
{
    switch (code) {
    case 1:
        return u'$';
    case 2:
        return 0x00A3;
    case 3:
        return 0x00A5;
    default:
        return 0x20AC;
    }
}

int Code14(char16_t c)
{
    const int code = IsCurrencySymbolN(c);
    return code >= 1 && code <= 4 ? code : 0;
}

} // namespace

bool MarkRotatedTokens(Token* chain, bool value)
{
    bool marked = false;
    for (Token* t = chain; t; t = t->pNext)
        if (IsText(t) && t->iRotation != 0) {
            t->bActive = value;
            marked = true;
        }
    return marked;
}

namespace {

bool HasLetterOrDigit(const Token* t)
{
    for (char16_t c : t->sText)
        if (c != u'.' && !IsBlank(c) && !IsRuleChar(c))
            return true;
    return false;
}

} // namespace

void KeepDotsThatLeadNowhere(Token* chain)
{
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || t->sLeaderText.empty() || t->vLeaderX.empty())
            continue;
        const bool before = t->vLeaderX.front() < (t->vCharX.empty() ? t->fXMin : t->vCharX.front());
        // The word on the leader's other side, on the same row.
        const Token* other = before ? t->pPrev : t->pNext;
        while (other && !IsSelectedText(other))
            other = before ? other->pPrev : other->pNext;
        if (other && other->iRow == t->iRow && HasLetterOrDigit(t) && HasLetterOrDigit(other))
            continue;
        t->AppendDrawnLeader();
        t->fXMax = t->fXMaxRaw = std::max({t->fXMax, t->fXMaxRaw, t->fDotsEndX});
        if (before)
            t->bDotsBefore = false;
    }
}

bool PDF2Spreadsheet::Split4SpaceTokens(Token* chain)
{
    bool split = false;
    Tokenizer& tokenizer = *m_page->PageTokenizer;
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || t->sText.size() < 8)
            continue;
        const int at = FourSpaceGap(t->sText, nullptr);
        if (at < 0 || static_cast<std::size_t>(at) >= t->vCharX.size())
            continue;
        bool veto = false;
        for (Token* u = chain; u && !veto; u = u->pNext) {
            if (u == t || !IsSelectedText(u) || u->sText.size() < 8)
                continue;
            if (std::fabs(u->fXMin - t->fXMin) >= 5 || std::fabs(u->fXMax - t->fXMax) >= 5 ||
                std::fabs(u->fYBottom - t->fYBottom) >= 3 * t->dFontSize)
                continue;
            bool endsInGap = false;
            veto = FourSpaceGap(u->sText, &endsInGap) < 0 && !endsInGap;
        }
        if (veto || !tokenizer.bSplitToken(t, t->vCharX[static_cast<std::size_t>(at)], false))
            continue;
        split = true;
        while (t->sText.size() >= 2 && t->sText.back() == u' ')
            t->RemoveLastChar();
    }
    return split;
}

void PDF2Spreadsheet::UnMarkNonConvertToExcelTokens(bool keepExact)
{
    const Options& options = m_doc->ConvOptions;
    if (!options.GetEliminateRepeatedChars() || !options.GetEliminateRepeatedForExcelOnly())
        return;
    for (Token* t = m_page->PageTokenizer->pFirst; t; t = t->pNext)
        if (t->iRepeatKind != 0 && !(keepExact && t->iRepeatKind == 1))
            t->bActive = false;
}

void PDF2Spreadsheet::RestoreTokensAfterOCR(Token* saved)
{
    // Only character recognition replaces the whole chain. Without it a new
    // head is the analysis's own (the first token merged away or dropped),
    // and `saved` may be gone.
    if (!m_page || !m_page->PageTokenizer || !OCR::IsEngineAvailable() || !m_page->IsForOCR())
        return;
    Tokenizer& tokenizer = *m_page->PageTokenizer;
    if (tokenizer.pFirst == saved)
        return;
    tokenizer.DeleteAllTokens();
    tokenizer.pFirst = saved;
}

bool PDF2Spreadsheet::bTokensInSectionAreaExist(Token* chain, int bandTop, int bandBottom) const
{
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsText(t) || !t->bActive || t->iRow <= 0)
            continue;
        if (bandBottom >= 0 && !IsBetweenY((t->fYBottom + t->fYTop) / 2, bandTop, bandBottom))
            continue;
        if (t->sText.size() >= 2 || (t->sText.size() == 1 && !IsRuleChar(t->sText[0])))
            return true;
    }
    return false;
}

void PDF2Spreadsheet::Split2NumberTokens(Token* chain)
{
    Tokenizer& tokenizer = *m_page->PageTokenizer;
    const bool europ = m_doc->ConvOptions.GetEuropNumbers();
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || t->sText.size() < 5)
            continue;
        const std::u16string& text = t->sText;
        const std::size_t k = text.find(u'%');
        if (k == std::u16string::npos || k < 1 || k >= text.size() - 2 || !IsBlank(text[k + 1]))
            continue;
        const std::u16string before = text.substr(0, k);
        if (!(IsAnyKindOfNumber(before, false, 0, europ) || before == u"-"))
            continue;
        std::size_t i = k + 1;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size() || text[i] != u'$')
            continue;
        std::size_t j = i + 1;
        while (j < text.size() && IsBlank(text[j]))
            ++j;
        if (j < text.size() && !IsAnyKindOfNumber(text.substr(j), false, 0, europ))
            continue;
        if (k + 2 < t->vCharX.size() && tokenizer.bSplitToken(t, t->vCharX[k + 2], false))
            while (t->sText.size() >= 2 && IsBlank(t->sText.back()))
                t->RemoveLastChar();
    }
}

int PDF2Spreadsheet::MergeSWithNumber(Token* chain)
{
    Tokenizer& tokenizer = *m_page->PageTokenizer;
    const bool europ = m_doc->ConvOptions.GetEuropNumbers();
    int merges = 0;
    Token* previous = nullptr;
    for (Token* t = chain; t; t = t->pNext) {
        if (m_doc->ConvOptions.GetKeepSeparateUSD())
            return merges;
        if (!IsSelectedText(t) || t->sText.empty())
            continue;
        std::u16string& text = t->sText;
        Token* next = t->pNext;
        while (next && !IsText(next))
            next = next->pNext;
        bool joined = false;
        int code = Code14(text.back());
        if (code != 0 && next && IsSelectedText(next) &&
            IsBetweenY((t->fYTop + t->fYBottom) / 2, next->fYTop, next->fYBottom) && next->fXMin >= t->fXMax - 1.0f) {
            bool nextHasSign = false;
            for (char16_t c : next->sText)
                nextHasSign = nextHasSign || Code14(c) != 0;
            const bool nextIsNumber = IsAnyKindOfNumber(next->sText, false, 0, europ) || next->sText == u"-";
            bool belongsBefore = false;
            // Rows are not numbered yet: the sign shares P's row when its
            // centre lies within P's height.
            if (!nextIsNumber && previous &&
                IsBetweenY((t->fYTop + t->fYBottom) / 2, previous->fYTop, previous->fYBottom)) {
                const float gap = t->fXMin - previous->fXMax;
                belongsBefore =
                    gap >= 0 && gap <= previous->dFontSize && IsAnyKindOfNumber(previous->sText, false, 0, europ);
            }
            if (!nextHasSign && !belongsBefore) {
                bool lone = text.size() == 1;
                if (!lone) {
                    std::size_t i = 0;
                    while (i + 1 < text.size() && (text[i] == u'.' || IsBlank(text[i])))
                        ++i;
                    lone = i + 1 == text.size();
                }
                if (!lone && text.size() == 3 && text[0] == u'U' && text[1] == u'S') {
                    lone = true;
                    code = 1;
                }
                if (lone) {
                    while (text.size() > 1)
                        t->RemoveFirstChar();
                    text[0] = CurrencySign(code);
                    if (tokenizer.bMergeTokens(t, next, true, -1.0f)) {
                        Discard(next);
                        ++merges;
                        joined = true;
                    }
                }
            }
        }
        if (!joined && text.size() > 2 && Code14(text[0]) != 0) {
            std::size_t j = 1;
            while (j < text.size() && IsBlank(text[j]))
                ++j;
            while (j < text.size() && text[j] == u'_')
                ++j;
            if (j < text.size()) {
                if (j > 1)
                    while (text.size() > j + 2 && text.back() == u'_')
                        t->RemoveLastChar();
                if (j > 1 && IsAnyKindOfNumber(text.substr(j), false, 0, europ)) {
                    for (std::size_t n = 1; n < j; ++n)
                        t->RemoveChar(1);
                }
            }
        }
        previous = t;
    }
    return merges;
}

void PDF2Spreadsheet::RemoveGarbageExcelRows(Token* chain)
{
    int removed = 0;
    Token* t = chain;
    while (t) {
        if (!IsSelectedText(t) || t->iRow < 1) {
            t = t->pNext;
            continue;
        }
        // The tokens of one row follow each other in the chain.
        const int row = t->iRow;
        Token* end = t;
        bool garbage = true;
        for (Token* u = t; u && (!IsSelectedText(u) || u->iRow < 1 || u->iRow == row); u = u->pNext) {
            end = u;
            if (!IsSelectedText(u) || u->iRow < 1)
                continue;
            garbage = garbage && IsTextRule(u->sText);
        }
        for (Token* u = t;; u = u->pNext) {
            if (IsSelectedText(u) && u->iRow == row) {
                if (garbage)
                    u->bActive = false;
                else
                    u->iRow -= removed;
            }
            if (u == end)
                break;
        }
        if (garbage)
            ++removed;
        t = end->pNext;
    }
}

void PDF2Spreadsheet::RemoveLeadingDots(Token* chain)
{
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t))
            continue;
        std::u16string& text = t->sText;
        const std::size_t dots = text.find_first_not_of(u'.');
        if (dots == std::u16string::npos)
            continue;
        // What is left of a leader runs into the text, or is a leader's
        // length itself; an ellipsis opening a sentence is text.
        if (!(t->bDotsBefore || (dots >= 2 && (dots >= 4 || !IsBlank(text[dots])))))
            continue;
        while (!text.empty() && text[0] == u'.')
            t->RemoveFirstChar();
    }
}

void PDF2Spreadsheet::CheckVerticalPos(Token* chain)
{
    int running = 0;
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsText(t) || t->iRow < 1)
            continue;
        if (t->iRow > running)
            running = t->iRow;
        else if (t->iRow < running)
            t->iRow = ++running;
    }
}

void PDF2Spreadsheet::MergeCloseRows(Token* chain)
{
    const bool custom = m_doc->IsCustSpreadsheetModeEnabled();
    Tokenizer* tokenizer = m_page && m_page->PageTokenizer ? m_page->PageTokenizer.get() : nullptr;
    auto rowEnd = [](Token* first) {
        Token* last = first;
        for (Token* u = first->pNext; u && (!IsText(u) || u->iRow == first->iRow); u = u->pNext)
            if (IsText(u))
                last = u;
        return last;
    };
    Token* previousFirst = nullptr;
    int lastRow = 0;
    for (Token* t = chain; t;) {
        if (!IsText(t) || t->iRow <= lastRow) {
            t = t->pNext;
            continue;
        }
        Token* first = t;
        Token* last = rowEnd(first);
        Token* after = last->pNext;
        lastRow = first->iRow;
        bool merge = false;
        if (previousFirst && previousFirst != chain && previousFirst->iRowY > 0) {
            const double dy = first->iRowY - previousFirst->iRowY;
            merge = dy > 0 && dy < 0.6 * first->dFontSize;
        }
        if (merge) {
            const Token* previousLast = rowEnd(previousFirst);
            for (Token* a = first; merge; a = a->pNext) {
                if (IsText(a))
                    for (Token* b = previousFirst;; b = b->pNext) {
                        if (IsText(b)) {
                            const float d = 0.3f * static_cast<float>(std::max(a->dFontSize, b->dFontSize));
                            if ((b->fXMin < a->fXMax + d && a->fXMin - d < b->fXMax) ||
                                (a->fXMin < b->fXMax + d && b->fXMin - d < a->fXMax)) {
                                merge = false;
                                break;
                            }
                        }
                        if (b == previousLast)
                            break;
                    }
                if (a == last)
                    break;
            }
        }
        if (!merge) {
            previousFirst = first;
            t = after;
            continue;
        }
        // Each token of the row moves into the previous row at its place.
        const int previousRow = previousFirst->iRow;
        const int previousY = previousFirst->iRowY;
        Token* next = nullptr;
        for (Token* a = first; a != after; a = next) {
            next = a->pNext;
            if (!IsText(a))
                continue;
            a->iRow = previousRow;
            a->iRowY = previousY;
            // Unlinked here and inserted into the previous row, which never
            // starts the chain.
            if (a->pPrev)
                a->pPrev->pNext = a->pNext;
            if (a->pNext)
                a->pNext->pPrev = a->pPrev;
            Token* before = nullptr; // insert after this token
            Token* sameColumn = nullptr;
            Token* rowLast = previousFirst;
            for (Token* b = previousFirst; b && (!IsText(b) || b->iRow == previousRow); b = b->pNext) {
                if (!IsText(b))
                    continue;
                if (b->fXMin > a->fXMin && !before) {
                    before = b->pPrev;
                    break;
                }
                if (b->iColumn == a->iColumn)
                    sameColumn = b;
                rowLast = b;
            }
            Token* insertAfter = before ? before : rowLast;
            a->pPrev = insertAfter;
            a->pNext = insertAfter->pNext;
            if (insertAfter->pNext)
                insertAfter->pNext->pPrev = a;
            insertAfter->pNext = a;
            if (custom && sameColumn && tokenizer && tokenizer->bMergeTokens(a, sameColumn, false, -1.0f))
                Discard(sameColumn);
        }
        if (!custom) {
            // Columns keep increasing along the merged row, from its first
            // token: one moved in may stand before the row's first.
            Token* rowFirst = previousFirst;
            for (Token* b = previousFirst->pPrev; b && (!IsText(b) || b->iRow == previousRow); b = b->pPrev)
                if (IsText(b))
                    rowFirst = b;
            int column = 0;
            for (Token* b = rowFirst; b && (!IsText(b) || b->iRow == previousRow); b = b->pNext) {
                if (!IsText(b) || b->bEmpty)
                    continue;
                if (b->iColumn <= column)
                    b->iColumn = column + 1;
                column = b->iColumn;
            }
        }
        t = after;
    }
}

void PDF2Spreadsheet::ImproveTokensPositions(Token* chain)
{
    constexpr int kColumns = 250;
    std::array<float, kColumns> minLeft, maxRight;
    std::array<Token*, kColumns> minToken{}, maxToken{};
    minLeft.fill(-1);
    maxRight.fill(-1);
    int highest = 0;
    auto usable = [](const Token* t) {
        return IsSelectedText(t) && t->fXMin >= 0 && t->fXMax - t->fXMin > 1.0f && t->iColumn >= 0 &&
               t->iColumn < kColumns;
    };
    for (Token* t = chain; t; t = t->pNext) {
        if (!usable(t))
            continue;
        const auto c = static_cast<std::size_t>(t->iColumn);
        if (minLeft[c] < 0 || t->fXMin < minLeft[c]) {
            minLeft[c] = t->fXMin;
            minToken[c] = t;
        }
        if (t->fXMax > maxRight[c]) {
            maxRight[c] = t->fXMax;
            maxToken[c] = t;
        }
        highest = std::max(highest, t->iColumn);
    }
    auto holds = [&](const Token* t, int column) {
        for (Token* u = chain; u; u = u->pNext)
            if (u != t && IsSelectedText(u) && u->iRow == t->iRow && u->iColumn == column)
                return true;
        return false;
    };
    for (int c = 1; c < highest && c + 1 < kColumns;) {
        const auto i = static_cast<std::size_t>(c);
        if (minLeft[i] < 0 || maxRight[i] < 0 || minLeft[i + 1] < 0 || maxRight[i + 1] < 0 ||
            !(maxRight[i] > minLeft[i + 1])) {
            ++c;
            continue;
        }
        bool pass = false;
        for (int k = c + 2; k < highest && !pass; ++k)
            pass = minLeft[static_cast<std::size_t>(k)] > 0 && maxRight[i] > minLeft[static_cast<std::size_t>(k)];
        for (int k = 0; k < c && !pass; ++k)
            pass = maxRight[static_cast<std::size_t>(k)] > minLeft[i];
        float gapLeft = minToken[i]->fXMax;
        float gapRight = maxToken[i + 1]->fXMin;
        if (pass || gapLeft > gapRight) {
            ++c;
            continue;
        }
        bool closed = false;
        for (Token* t = chain; t && !closed; t = t->pNext) {
            if (!usable(t) || (t->iColumn != c && t->iColumn != c + 1) || t->fXMin <= 0)
                continue;
            if (t->fXMin < gapLeft || t->fXMax <= gapRight)
                gapLeft = std::max(gapLeft, t->fXMax);
            else
                gapRight = std::min(gapRight, t->fXMin);
            closed = gapRight < gapLeft;
        }
        if (closed) {
            ++c;
            continue;
        }
        for (Token* t = chain; t; t = t->pNext) {
            if (!usable(t) || (t->iColumn != c && t->iColumn != c + 1) || t->fXMin <= 0)
                continue;
            const int target = t->fXMax > gapRight ? c + 1 : c;
            if (t->iColumn != target && !holds(t, target))
                t->iColumn = target;
        }
        c += 2;
    }
}

void PDF2Spreadsheet::PlaceHeadingRows(Token* chain)
{
    // The cells of each row, and the left edge of each column over the rows
    // of two cells or more.
    std::map<std::int32_t, std::vector<Token*>> rows;
    for (Token* t = chain; t; t = t->pNext)
        if (IsSelectedText(t) && t->iRow >= 0 && t->iColumn >= 1)
            rows[t->iRow].push_back(t);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->second.size() != 1 || !it->second.front()->bInParagraph)
            continue;
        // A row of one cell right over rows of several: the heading of the
        // table below it.
        std::map<std::int32_t, float> lefts;
        for (auto below = std::next(it);
             below != rows.end() && below->second.size() >= 2 && below->first == std::prev(below)->first + 1; ++below)
            for (const Token* u : below->second) {
                auto found = lefts.find(u->iColumn);
                if (found == lefts.end())
                    lefts[u->iColumn] = u->fXMin;
                else
                    found->second = std::min(found->second, u->fXMin);
            }
        if (lefts.empty())
            continue;
        // It stands in the last column it starts in.
        Token* heading = it->second.front();
        const float reach = heading->fXMin + 0.5f * static_cast<float>(heading->dFontSize);
        std::int32_t column = lefts.begin()->first;
        for (const auto& entry : lefts)
            if (entry.second <= reach)
                column = entry.first;
        heading->iColumn = column;
    }
}

void PDF2Spreadsheet::Improve1TokRowPositions(Token* chain)
{
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || t->iColumn != 1 || !t->pPrev)
            continue;
        Token* before = t->pPrev;
        if (before->iRow != t->iRow - 1 || (t->pNext && t->pNext->iRow <= t->iRow))
            continue;
        for (Token* b = before; b && b->iRow == before->iRow; b = b->pPrev) {
            if (!IsText(b))
                continue;
            const bool rowStart = !b->pPrev || b->pPrev->iRow != b->iRow;
            if (std::fabs(b->fXMin - t->fXMin) < t->dFontSize && (rowStart || b->pPrev->fXMax < t->fXMin)) {
                if (b->pNext)
                    t->iColumn = b->pNext->iColumn;
                break;
            }
        }
    }
}

void PDF2Spreadsheet::CorrectTokensX2(Token* chain)
{
    // Consecutive selected texts: tokens left out of the conversion between
    // them do not part two neighbours of a row.
    Token* a = nullptr;
    for (Token* b = chain; b; b = b->pNext) {
        if (!IsSelectedText(b))
            continue;
        if (a && a->iRow == b->iRow && b->fXMin - 0.1f <= a->fXMax && b->fXMin > a->fXMin + 1.5f)
            a->fXMax = b->fXMin - 0.1f;
        a = b;
    }
}

void PDF2Spreadsheet::CalcOrAddPaddingColumns(unsigned long index, bool keep, int leftPad, int rightPad) const
{
    if (!m_page || !m_page->RangeCSData || index >= m_page->RangeCSData->Sections.size())
        return;
    Section& section = *m_page->RangeCSData->Sections[index];
    const PageRange range = m_doc->GetPageRange(m_page->Number);
    const int width = range.first == 0 ? 0 : static_cast<int>(m_page->GetPageWidth(true));
    auto padLeft = [&](int at) {
        if (!section.VertLines.empty())
            section.VertLines.front().Pos = at;
        section.VertLines.insert(section.VertLines.begin(), VertLine(0, VertLine::Skip));
    };
    if (keep) {
        if (leftPad != 0)
            padLeft(leftPad);
        if (rightPad != width)
            section.VertLines.emplace_back(rightPad, VertLine::Skip);
        return;
    }
    // The extent of the section's text on the pages of the range.
    float smallest = -1, largest = -1;
    const int top = m_page->GetSectTopPos(index);
    const int bottom = m_page->GetSectBottomPos(index);
    for (const Token* t = m_page->PageTokenizer ? m_page->PageTokenizer->pFirst : nullptr; t; t = t->pNext) {
        if (!IsText(t) || !t->bActive || t->bEmpty)
            continue;
        const bool in = (t->fYBottom > top && t->fYBottom <= bottom) || (t->fYTop >= top && t->fYTop < bottom);
        if (!in)
            continue;
        const float low = std::min(t->fXMin, t->fXMax), high = std::max(t->fXMin, t->fXMax);
        smallest = smallest < 0 ? low : std::min(smallest, low);
        largest = std::max(largest, high);
    }
    const double m = std::max(0.0f, smallest < 0 ? 0.0f : smallest) - 2.0;
    if (std::floor(m) > 0)
        padLeft(static_cast<int>(std::floor(m)));
    const double g = largest < 0 ? width + 2.0 : largest + 2.0;
    if (width > std::floor(g))
        section.VertLines.emplace_back(static_cast<int>(std::ceil(std::min(g, static_cast<double>(width)))),
                                       VertLine::Skip);
}

void PDF2Spreadsheet::SplitTokens(Token* chain)
{
    if (!m_doc->ConvOptions.GetUseVertGraphicLines() || !m_page || !m_page->PageTokenizer)
        return;
    Tokenizer& tokenizer = *m_page->PageTokenizer;
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t))
            continue;
        for (int i = 0; i < m_page->VGVertLineCount && static_cast<std::size_t>(i) < m_page->VGVertLines.size(); ++i) {
            const VGVertLine& line = m_page->VGVertLines[static_cast<std::size_t>(i)];
            if (t->fYTop + 1 > line.Y1 && t->fYBottom - 1 < line.Y2 && line.X > t->fXMin + t->fAvgCharWidth &&
                line.X < t->fXMax - t->fAvgCharWidth)
                tokenizer.bSplitToken(t, static_cast<float>(line.X), false);
        }
    }
}

int PDF2Spreadsheet::MoveHitNumTokensRight(Token* chain, const Section& section)
{
    const Options& options = m_doc->ConvOptions;
    auto isNumber = [&](const Token* t) {
        return IsAnyKindOfNumber(t->sText, options.GetTrailMinusesExcel(), 0, options.GetEuropNumbers());
    };
    int examined = 0;
    for (std::size_t i = 0; i + 1 < section.VertLines.size(); ++i, ++examined) {
        const int column = static_cast<int>(i);
        for (Token* t = chain; t; t = t->pNext) {
            if (!IsSelectedText(t) || t->iColumn != column || !isNumber(t))
                continue;
            if (t->pNext && t->pNext->iColumn <= column + 1)
                continue;
            for (const Token* u = chain; u; u = u->pNext)
                if (u != t && IsSelectedText(u) && u->iColumn == column + 1 && isNumber(u) &&
                    std::fabs(u->dFontSize - t->dFontSize) < 2 && std::fabs(u->fXMax - t->fXMax) <= t->dFontSize / 2) {
                    t->iColumn = column + 1;
                    break;
                }
        }
    }
    return examined;
}

int PDF2Spreadsheet::MoveHitTokensLeft(Token* chain, const Section& section)
{
    const Options& options = m_doc->ConvOptions;
    auto isNumber = [&](const Token* t) {
        return IsAnyKindOfNumber(t->sText, options.GetTrailMinusesExcel(), 0, options.GetEuropNumbers());
    };
    auto followsColumn = [&](const Token* t, int column) {
        for (const Token* u = chain; u && u != t; u = u->pNext)
            if (IsSelectedText(u) && u->iRow == t->iRow && u->iColumn == column)
                return true;
        return false;
    };
    Tokenizer* tokenizer = m_page && m_page->PageTokenizer ? m_page->PageTokenizer.get() : nullptr;
    int examined = 0;
    for (std::size_t i = 0; i < section.VertLines.size(); ++i, ++examined) {
        const int column = static_cast<int>(i);
        const float divider = static_cast<float>(section.VertLines[i].Pos);
        // (1) A common left edge of the tokens of column i that a token of
        // column i + 1 follows.
        float edge = -1;
        bool group = true, any = false;
        for (const Token* t = chain; t; t = t->pNext) {
            if (!IsSelectedText(t) || t->iColumn != column || !t->pNext || t->pNext->iColumn != column + 1)
                continue;
            if (edge < 0)
                edge = t->fXMin;
            any = true;
            group = group && std::fabs(t->fXMin - edge) < t->dFontSize;
        }
        bool moved = false;
        if (any && group) {
            for (Token* t = chain; t; t = t->pNext)
                if (IsSelectedText(t) && t->iColumn == column + 1 && !isNumber(t) && t->fXMin - edge < t->dFontSize &&
                    t->fXMin < divider - t->dFontSize / 2 && !followsColumn(t, column)) {
                    t->iColumn = column;
                    moved = true;
                }
        }
        if (moved || !tokenizer || !m_page)
            continue;
        // (2) Tokens the divider cuts through, aligned with one of column i.
        for (const Token* t = chain; t; t = t->pNext) {
            if (!IsSelectedText(t) || t->iColumn != column || isNumber(t) ||
                !tokenizer->bVLineHitsToken(static_cast<int>(divider), const_cast<Token*>(t), m_page))
                continue;
            for (Token* u = chain; u; u = u->pNext)
                if (IsSelectedText(u) && u->iColumn == column + 1 && !isNumber(u) &&
                    tokenizer->bVLineHitsToken(static_cast<int>(divider), u, m_page) &&
                    std::fabs(u->fXMin - t->fXMin) < u->dFontSize && !followsColumn(u, column))
                    u->iColumn = column;
        }
    }
    return examined;
}

namespace {

// One row of the positioned chain, for JoinWrappedCellLines.
struct ChainRow {
    int number = 0;
    std::vector<Token*> tokens;
    float top = 0.0f;     // smallest top of its lines
    float bottom = 0.0f;  // largest baseline of its lines
    float lineTop = 0.0f; // top of its last line
    double size = 0.0;
    bool absorbed = false;
};

void Unlink(Token* t)
{
    if (t->pPrev)
        t->pPrev->pNext = t->pNext;
    if (t->pNext)
        t->pNext->pPrev = t->pPrev;
    t->pPrev = t->pNext = nullptr;
}

void InsertAfter(Token* at, Token* t)
{
    t->pPrev = at;
    t->pNext = at->pNext;
    if (at->pNext)
        at->pNext->pPrev = t;
    at->pNext = t;
}

// Appends `line` to `cell` as a line of its own (`newLine`) or after a blank.
void AppendLine(Token* cell, const Token* line, bool newLine)
{
    const FontID font =
        line->vFontIds.empty() ? (cell->vFontIds.empty() ? 0 : cell->vFontIds.back()) : line->vFontIds.front();
    cell->sText.push_back(newLine ? u'\n' : u' ');
    cell->vFontIds.push_back(font);
    cell->vCharX.push_back(line->fXMin);
    cell->sText.append(line->sText);
    cell->vFontIds.insert(cell->vFontIds.end(), line->vFontIds.begin(), line->vFontIds.end());
    cell->vCharX.insert(cell->vCharX.end(), line->vCharX.begin(), line->vCharX.end());
    // What the page showed of each character no longer stands in one line.
    cell->vCharInk.clear();
    cell->fXMin = std::min(cell->fXMin, line->fXMin);
    cell->fXMax = std::max(cell->fXMax, line->fXMax);
    cell->fXMaxRaw = std::max(cell->fXMaxRaw, line->fXMaxRaw);
    cell->fXMaxClosed = std::max(cell->fXMaxClosed, line->fXMaxClosed);
    cell->fYTop = std::min(cell->fYTop, line->fYTop);
    cell->fYBottom = std::max(cell->fYBottom, line->fYBottom);
    cell->bIsNumber = false;
    cell->iDateKind = -1;
}

// Gives `cell`, one of `lines`, the text of all of them, each a line of its
// own from the top, and their extent.
void SetCellLines(Token* cell, const std::vector<const Token*>& lines)
{
    Token text(*lines.front());
    for (std::size_t k = 1; k < lines.size(); ++k)
        AppendLine(&text, lines[k], true);
    cell->sText = text.sText;
    cell->vFontIds = text.vFontIds;
    cell->vCharX = text.vCharX;
    cell->vCharInk.clear();
    cell->fXMin = text.fXMin;
    cell->fXMax = text.fXMax;
    cell->fXMaxRaw = text.fXMaxRaw;
    cell->fXMaxClosed = text.fXMaxClosed;
    cell->fYTop = text.fYTop;
    cell->fYBottom = text.fYBottom;
    cell->bIsNumber = false;
    cell->iDateKind = -1;
}

bool Overlap(const Token* a, const Token* b)
{
    return a->fXMin < b->fXMaxRaw && b->fXMin < a->fXMaxRaw;
}

// The x at which the first word of a token's text ends.
float FirstWordRight(const Token* t)
{
    const std::size_t blank = t->sText.find_first_of(u" \n");
    if (blank == std::u16string::npos || blank >= t->vCharX.size())
        return t->fXMaxRaw;
    return t->vCharX[blank];
}

// Whether the first word of `next`, set on the line of `line` after a blank,
// would reach beyond `roomRight`: what made the text wrap there.
bool WrapsBefore(const Token* line, const Token* next, float roomRight)
{
    const float word = FirstWordRight(next) - next->fXMin;
    const float blank = 0.25f * static_cast<float>(std::max(line->dFontSize, next->dFontSize));
    return line->fXMaxRaw + blank + word > roomRight;
}

// Whether a cell's first line reads as a value of a column of figures: a
// figure, or the mark a statistical table sets where one is missing ("..",
// "-", "n.a.", "n/a", "x", "*"): no word.
bool IsFigureCell(const Token* t, bool europNumbers)
{
    const std::u16string line = t->sText.substr(0, t->sText.find(u'\n'));
    if (IsAnyKindOfNumber(line, false, 0, europNumbers))
        return true;
    std::u16string letters;
    bool marks = false;
    for (char16_t c : line) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            letters.push_back(static_cast<char16_t>(c | 0x20));
        else if (c == u'.' || c == u'-' || c == u'/' || c == u'*' || c == 0x2013 || c == 0x2014 || c == 0x2026)
            marks = true;
        else if (c != u' ')
            return false;
    }
    if (letters.empty())
        return marks;
    return letters == u"na" || letters == u"x" || letters == u"nd";
}

// Whether a text reads from right to left: its first letter is Hebrew,
// Arabic or of another right-to-left script (a table of such labels sets
// them at its right, its figures to their left).
bool StartsRightToLeft(const std::u16string& text)
{
    for (char16_t c : text) {
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE))
            return true;
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0x00C0 && c <= 0x058F))
            return false;
    }
    return false;
}

// Whether the first word of `next`, set on the line of `line` after a blank,
// would reach beyond `roomLeft`: a right-to-left text's line runs to the left.
bool WrapsBeforeRightToLeft(const Token* line, const Token* next, float roomLeft)
{
    const std::size_t blank = next->sText.find_first_of(u" \n");
    float wordLeft = next->fXMin;
    if (blank != std::u16string::npos && blank > 0 && blank <= next->vCharX.size())
        wordLeft = next->vCharX[blank - 1];
    const float blankWidth = 0.25f * static_cast<float>(std::max(line->dFontSize, next->dFontSize));
    return line->fXMin - blankWidth - (next->fXMaxRaw - wordLeft) < roomLeft;
}

// A token of a ruled cell, with the cell's left and right edges.
struct TokenInCell {
    const Token* token;
    float left;
    float right;
};

// One line of a ruled row that holds several: its tokens from left to
// right, its label (its first text in reading order, when that is no
// figure) and whether figures or marks of missing ones stand beside it.
struct RuledLine {
    std::vector<const Token*> tokens;
    const Token* label = nullptr;
    bool figures = false;
    // The label's dot leader leads to a value of the line.
    bool leader = false;
    float bottom = 0.0f; // its baseline
};

// The sheet rows at which the lines of a ruled row start entries of their
// own beside those its columns of figures start (`tableRows`: it holds rows
// of a table). A line whose label leads by dots to its value is an entry:
// a line with a label and a value of its own under it starts the next one
// (two indicators in one drawn cell, its rule left out), however few lines
// the cell holds. In a ruled row that holds rows of a table, a line of text
// in the label column alone (a section heading) is a row of its own, and
// so is the line after it, unless the text above goes on in it (set at the
// lines' pitch, not standing out before it, and its first word would not
// have fitted after the text above in its cell): a label's wrapped lines
// stay one cell. The label opens a line in reading order: at the right of
// a table of right-to-left labels. Lines outside the label column
// (a wrapped description beside an item's number) are left as they are.
std::set<int> EntryStartsOfRuledRow(const std::vector<TokenInCell>& tokens, bool tableRows, bool europNumbers)
{
    std::map<int, RuledLine> lines;
    std::map<const Token*, std::pair<float, float>> cellOf;
    std::size_t rightToLeft = 0, leftToRight = 0;
    for (const auto& [t, left, right] : tokens) {
        cellOf[t] = {left, right};
        RuledLine& line = lines[t->iRow];
        line.tokens.push_back(t);
        line.bottom = std::max(line.bottom, t->fYBottom);
        if (!IsFigureCell(t, europNumbers))
            ++(StartsRightToLeft(t->sText) ? rightToLeft : leftToRight);
    }
    if (lines.size() < 2)
        return {};
    const bool rtl = rightToLeft > leftToRight;
    // The label column: the extent of the labels of lines with figures,
    // and the room of the cells that hold them.
    float columnLeft = 0.0f, columnRight = 0.0f, roomLeft = 0.0f, roomRight = 0.0f;
    bool column = false;
    for (auto& [row, line] : lines) {
        std::stable_sort(line.tokens.begin(), line.tokens.end(),
                         [](const Token* a, const Token* b) { return a->fXMin < b->fXMin; });
        // The label opens the line in reading order: a line that opens
        // with a figure (an item's number before its description) has none.
        line.label = rtl ? line.tokens.back() : line.tokens.front();
        if (IsFigureCell(line.label, europNumbers))
            line.label = nullptr;
        for (const Token* t : line.tokens)
            line.figures = line.figures || (line.label && t != line.label && IsFigureCell(t, europNumbers));
        const Token* label = line.label;
        if (!label || !line.figures)
            continue;
        for (const Token* t : line.tokens)
            line.leader = line.leader || (label->fDotsEndX > label->fXMax && t->fXMin > label->fXMaxRaw &&
                                          t->fXMin >= label->fDotsEndX - static_cast<float>(label->dFontSize));
        const auto [left, right] = cellOf[label];
        columnLeft = column ? std::min(columnLeft, label->fXMin) : label->fXMin;
        columnRight = column ? std::max(columnRight, label->fXMaxRaw) : label->fXMaxRaw;
        roomLeft = column ? std::min(roomLeft, left) : left;
        roomRight = column ? std::max(roomRight, right) : right;
        column = true;
    }
    const auto headingLike = [&](const RuledLine& line) {
        if (!column || line.figures || !line.label)
            return false;
        for (const Token* t : line.tokens)
            if (t->fXMin >= columnRight || t->fXMaxRaw <= columnLeft)
                return false;
        return true;
    };
    // The pitch of the lines: the median distance of two baselines.
    std::vector<float> pitches;
    for (auto at = lines.begin(); std::next(at) != lines.end(); ++at)
        pitches.push_back(std::next(at)->second.bottom - at->second.bottom);
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    const float pitch = pitches[pitches.size() / 2];
    // Whether `line` goes on with the text of `above`: set at the lines'
    // pitch, not standing out before it (a heading set further out than
    // the labels under it), and the label above wraps into it within its
    // cell.
    const auto goesOn = [&](const RuledLine& above, const RuledLine& line) {
        const Token* a = above.label;
        const Token* b = line.label;
        const float out = rtl ? b->fXMaxRaw - a->fXMaxRaw : a->fXMin - b->fXMin;
        return line.bottom - above.bottom <= 1.3f * pitch && out <= 0.5f * static_cast<float>(b->dFontSize) &&
               (rtl ? WrapsBeforeRightToLeft(a, b, std::min(columnLeft, roomLeft + 1.0f))
                    : WrapsBefore(a, b, std::max(columnRight, roomRight - 1.0f)));
    };
    std::set<int> starts;
    for (auto at = lines.begin(); std::next(at) != lines.end(); ++at) {
        const RuledLine& above = at->second;
        const RuledLine& line = std::next(at)->second;
        if (!above.label || !line.label || !Overlap(above.label, line.label))
            continue;
        if ((above.leader && line.figures) ||
            (tableRows && (headingLike(above) || headingLike(line)) && !goesOn(above, line)))
            starts.insert(std::next(at)->first);
    }
    return starts;
}

// Spreadsheet programs set a cell's text at the foot of its row (the
// default of Calc and Excel): the lines of a wrapped cell stand above the
// line the row's other cells stand on, rows of one piece each between two
// rows of cells. Such a run of rows is the first lines of the cells below
// it when its lines are set at the line pitch of the text, tighter than the
// rows, and each wraps into the next one (it fills most of the cell's room
// and the next word would not have fitted); the pieces then join the cells
// under them, their lines before the cell's own. Other runs are left to the
// lines that follow their cell (cells set at the top of their rows).
// `ruledTables` holds the tokens of ruled tables (joined by their grid),
// `joinedLines` takes the pieces joined; `cellChars` bounds a cell's text.
bool JoinLinesAboveTheirRow(std::vector<ChainRow>& rows, double spacing,
                            const std::unordered_map<const Token*, std::size_t>& ruledTables, bool europNumbers,
                            std::size_t cellChars, std::unordered_set<const Token*>& joinedLines)
{
    if (spacing <= 0.0 || rows.size() < 2)
        return false;
    const auto inRuledTable = [&](const Token* t) { return ruledTables.count(t) != 0; };
    const auto ruled = [&](const ChainRow& row) {
        return std::any_of(row.tokens.begin(), row.tokens.end(), inRuledTable);
    };
    // The cell of `row` that `piece` lies over, when it lies over one only
    // and within that cell's room; null otherwise.
    const auto cellUnder = [](const ChainRow& row, const Token* piece) -> Token* {
        Token* found = nullptr;
        for (std::size_t k = 0; k < row.tokens.size(); ++k) {
            Token* c = row.tokens[k];
            if (!Overlap(c, piece))
                continue;
            if (found || (k > 0 && piece->fXMin < row.tokens[k - 1]->fXMaxRaw) ||
                (k + 1 < row.tokens.size() && piece->fXMaxRaw > row.tokens[k + 1]->fXMin))
                return nullptr;
            found = c;
        }
        return found;
    };
    // The right edge of the room of `cell` in `row`: the next cell's left
    // edge, but no further than a little beyond the widest of `lines`, the
    // lines the cell's text wraps into.
    const auto roomRight = [](const ChainRow& row, const Token* cell, const std::vector<Token*>& lines) {
        float widest = cell->fXMaxRaw;
        for (const Token* l : lines)
            widest = std::max(widest, l->fXMaxRaw);
        float room = widest + 0.5f * static_cast<float>(cell->dFontSize);
        for (const Token* t : row.tokens)
            if (t->fXMin > cell->fXMaxRaw)
                room = std::min(room, t->fXMin);
        return room;
    };
    bool joined = false;
    for (std::size_t d = 1; d < rows.size(); ++d) {
        ChainRow& below = rows[d];
        if (below.absorbed || below.tokens.size() < 2 || ruled(below))
            continue;
        // The rows of one piece per cell right above, nearest first.
        std::size_t first = d;
        while (first > 0) {
            const ChainRow& r = rows[first - 1];
            const ChainRow& next = rows[first];
            const double pitch = next.bottom - r.bottom;
            if (r.absorbed || ruled(r) || r.tokens.size() >= below.tokens.size() || pitch <= 0.0 ||
                pitch > 1.15 * spacing)
                break;
            bool pieces = true;
            for (const Token* b : r.tokens)
                pieces = pieces && !IsAnyKindOfNumber(b->sText, false, 0, europNumbers) && cellUnder(below, b);
            if (!pieces)
                break;
            --first;
        }
        // A run between two rows of cells (prose above a row, a paragraph
        // over a running foot, has none above it), whose lines follow each
        // other at the text's own line pitch, closer than the run's first
        // line stands to the row above it: a cell's lines are set tighter
        // than the rows. Where every line keeps one pitch (a listing, lines
        // of a cell set at the top of its row) nothing is joined here.
        if (first == d || first == 0)
            continue;
        const ChainRow& up = rows[first - 1];
        const double gapAbove = rows[first].bottom - up.bottom;
        double gapBelow = 0.0;
        for (std::size_t r = first; r < d; ++r)
            gapBelow = std::max(gapBelow, static_cast<double>(rows[r + 1].bottom - rows[r].bottom));
        if (up.absorbed || up.tokens.size() < 2 || ruled(up) || gapAbove > 2.5 * spacing || gapBelow > 1.04 * spacing ||
            gapAbove <= 1.08 * gapBelow)
            continue;
        // The rows of the table keep a wider pitch than the run's lines, and
        // the run's first line stands at least that far below the row above
        // it (further in a row made taller than its text): the row above
        // the run or the row after its cells stands that far from its
        // neighbour. A paragraph's first line after a wider gap (prose over
        // a table or a foot) has lines at the tight pitch around it.
        const auto rowPitch = [&](std::size_t a, std::size_t b) {
            if (rows[a].absorbed || rows[b].absorbed || rows[a].tokens.size() < 2 || rows[b].tokens.size() < 2)
                return false;
            const double pitch = rows[b].bottom - rows[a].bottom;
            return pitch > 1.08 * gapBelow && gapAbove >= 0.96 * pitch;
        };
        if (!(first >= 2 && rowPitch(first - 2, first - 1)) && !(d + 1 < rows.size() && rowPitch(d, d + 1)))
            continue;
        // Each piece with the lines under it down to its cell: every line
        // wraps into the next.
        bool wraps = true;
        std::vector<std::pair<Token*, std::vector<Token*>>> cells; // cell, its lines from the top
        for (Token* c : below.tokens) {
            std::vector<Token*> lines;
            for (std::size_t r = first; r < d; ++r)
                for (Token* b : rows[r].tokens)
                    if (cellUnder(below, b) == c)
                        lines.push_back(b);
            if (lines.empty())
                continue;
            // Each line fills most of the room and the next word would not
            // have fitted after it.
            const float room = roomRight(below, c, lines);
            for (std::size_t k = 0; k < lines.size(); ++k)
                wraps = wraps && lines[k]->iRow < (k + 1 < lines.size() ? lines[k + 1]->iRow : c->iRow) &&
                        lines[k]->fXMaxRaw - lines[k]->fXMin >= 0.6f * (room - c->fXMin) &&
                        WrapsBefore(lines[k], k + 1 < lines.size() ? lines[k + 1] : c, room);
            cells.emplace_back(c, std::move(lines));
        }
        if (!wraps || cells.empty())
            continue;
        bool fits = true;
        for (const auto& [c, lines] : cells) {
            std::size_t size = c->sText.size();
            for (const Token* l : lines)
                size += l->sText.size() + 1;
            fits = fits && size <= cellChars;
        }
        if (!fits)
            continue;
        for (auto& [c, lines] : cells) {
            // The cell's text as it reads: its lines from the top, then its
            // own line.
            std::vector<const Token*> all(lines.begin(), lines.end());
            all.push_back(c);
            SetCellLines(c, all);
            for (Token* piece : lines) {
                piece->bActive = false;
                piece->bEmpty = true;
                joinedLines.insert(piece);
            }
        }
        for (std::size_t r = first; r < d; ++r)
            rows[r].absorbed = true;
        below.top = std::min(below.top, rows[first].top);
        joined = true;
    }
    return joined;
}

// Moves `b`, a token of another row, into `row` in column order: before
// the first of the row's tokens of a later column, or after the last one of
// an earlier column. A token that comes before the chain's first token
// starts the chain (for the writer and for the tokenizer `owner` that owns
// the chain).
void PlaceInRow(Token* b, ChainRow& row, Token*& chain, Tokenizer* owner)
{
    Unlink(b);
    Token* at = row.tokens.front();
    for (Token* a : row.tokens)
        if (a->iColumn < b->iColumn)
            at = a;
    if (at == row.tokens.front() && at->iColumn > b->iColumn) {
        b->pPrev = at->pPrev;
        b->pNext = at;
        if (at->pPrev)
            at->pPrev->pNext = b;
        at->pPrev = b;
        row.tokens.insert(row.tokens.begin(), b);
        if (at == chain) {
            if (owner && owner->pSecondChain == chain)
                owner->pSecondChain = b;
            chain = b;
        }
    } else {
        InsertAfter(at, b);
        row.tokens.insert(std::find(row.tokens.begin(), row.tokens.end(), at) + 1, b);
    }
    b->iRow = row.number;
    b->iRowY = row.tokens.front() == b && row.tokens.size() > 1 ? row.tokens[1]->iRowY : row.tokens.front()->iRowY;
}

// Word processors centre a table's cells in the height of their row: where
// one cell of a row wraps into two lines, the row's other cells stand
// between them, half a line below the first and above the second, and the
// two lines read as rows of their own, one over the row and one under it.
// A row of two cells or more (`anchor`) whose neighbours above and below
// hold only such lines takes them: each line over the row pairs with the
// line under it in the same column, the two as far from the row's
// baseline (within 15 % of the text's size) and one line pitch apart (at
// most twice the text's size), standing closer to the row than to the rows
// beyond; in a column where the row has a cell of its own (a cell of three
// lines, its middle one on the row's line), the two go round it, a pitch
// from it each, where rows stand above and below them. Lines
// that are no such pair (a line of figures over figures, a lone line)
// leave the rows as they are.
bool JoinCentredCellLines(std::vector<ChainRow>& rows, Token*& chain, Tokenizer* owner, bool europNumbers,
                          std::unordered_set<const Token*>& joinedLines,
                          std::unordered_map<const Token*, int>& joinedRowEnds)
{
    bool joined = false;
    for (std::size_t a = 1; a + 1 < rows.size(); ++a) {
        ChainRow& up = rows[a - 1];
        ChainRow& row = rows[a];
        ChainRow& down = rows[a + 1];
        if (up.absorbed || row.absorbed || down.absorbed || row.tokens.size() < 2 || up.tokens.empty() ||
            up.tokens.size() != down.tokens.size() || up.tokens.size() >= row.tokens.size())
            continue;
        const double size = std::max({up.size, row.size, down.size, 1.0});
        const double over = row.bottom - up.bottom;
        const double under = down.bottom - row.bottom;
        if (over <= 0.0 || under <= 0.0 || std::fabs(over - under) > 0.15 * size || over + under > 4.0 * size)
            continue;
        // The rows beyond stand further off than the pair's lines from the
        // row.
        if ((a >= 2 && up.bottom - rows[a - 2].bottom <= 1.2 * over) ||
            (a + 2 < rows.size() && rows[a + 2].bottom - down.bottom <= 1.2 * under))
            continue;
        // Each line over the row with the line under it in its column, and
        // the row's own cell there, if any.
        struct Pair {
            Token* first;
            Token* middle;
            Token* last;
        };
        std::vector<Pair> pairs;
        bool fits = true;
        for (std::size_t k = 0; k < up.tokens.size() && fits; ++k) {
            Token* first = up.tokens[k];
            Token* last = down.tokens[k];
            fits = Overlap(first, last) && !(IsAnyKindOfNumber(first->sText, false, 0, europNumbers) &&
                                             IsAnyKindOfNumber(last->sText, false, 0, europNumbers));
            for (std::size_t j = 0; j < up.tokens.size() && fits; ++j)
                fits = j == k || (!Overlap(first, down.tokens[j]) && !Overlap(up.tokens[j], last));
            Token* middle = nullptr;
            for (Token* t : row.tokens) {
                if (!Overlap(t, first) && !Overlap(t, last))
                    continue;
                fits = fits && !middle && Overlap(t, first) && Overlap(t, last);
                middle = t;
            }
            // One line pitch, at most twice the text's size, between the
            // lines of the cell: over the row and under it, or round its
            // middle line. A cell of three lines is told from three rows
            // of a table only by the rows around: there must be rows on
            // both sides.
            const double linePitch = middle ? std::max(over, under) : over + under;
            fits = fits && linePitch <= 2.0 * size && (!middle || (a >= 2 && a + 2 < rows.size()));
            pairs.push_back({first, middle, last});
        }
        if (!fits)
            continue;
        for (const Pair& p : pairs) {
            Token* cell = p.middle ? p.middle : p.first;
            if (p.middle) {
                // The lines from the top: the one over the row first.
                SetCellLines(cell, {p.first, p.middle, p.last});
                p.first->bActive = false;
                p.first->bEmpty = true;
                joinedLines.insert(p.first);
            } else {
                AppendLine(cell, p.last, true);
                PlaceInRow(cell, row, chain, owner);
            }
            p.last->bActive = false;
            p.last->bEmpty = true;
            joinedLines.insert(p.last);
            int& end = joinedRowEnds[cell];
            end = std::max({end, row.tokens.front()->iRowY, p.last->iRowY});
        }
        row.top = std::min(row.top, up.top);
        row.bottom = std::max(row.bottom, down.bottom);
        row.lineTop = down.lineTop;
        up.absorbed = down.absorbed = true;
        joined = true;
    }
    return joined;
}

} // namespace

namespace {

// The rows of the chain's selected text, in chain order.
std::vector<ChainRow> ChainRows(Token* chain)
{
    std::vector<ChainRow> rows;
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsSelectedText(t) || t->iRow < 1 || t->sText.empty())
            continue;
        if (rows.empty() || rows.back().number != t->iRow) {
            rows.emplace_back();
            rows.back().number = t->iRow;
            rows.back().top = t->fYTop;
            rows.back().bottom = t->fYBottom;
        }
        ChainRow& row = rows.back();
        row.tokens.push_back(t);
        row.top = std::min(row.top, t->fYTop);
        row.bottom = std::max(row.bottom, t->fYBottom);
        row.size = std::max(row.size, t->dFontSize);
    }
    return rows;
}

// The smallest distance of two baselines, the table's line spacing.
double SmallestBaselineDistance(const std::vector<ChainRow>& rows)
{
    double spacing = 0.0;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const double d = rows[i + 1].bottom - rows[i].bottom;
        if (d > 0.5 * std::max(rows[i].size, rows[i + 1].size) && (spacing == 0.0 || d < spacing))
            spacing = d;
    }
    return spacing;
}

// The pitch of the table's rows: the median distance from a row of two
// cells or more to the next row of at least as many cells (no wrapped
// line of the row above). A line of fewer cells that stands that far
// below its row is the next row of the table with cells left empty; a
// wrapped cell's lines stand closer.
double RowPitch(const std::vector<ChainRow>& rows)
{
    std::vector<double> pitches;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const ChainRow& a = rows[i - 1];
        const ChainRow& b = rows[i];
        const double d = b.bottom - a.bottom;
        if (!a.absorbed && !b.absorbed && a.tokens.size() >= 2 && b.tokens.size() >= a.tokens.size() &&
            d > 0.5 * std::max(a.size, b.size) && d <= 2.5 * std::max(a.size, b.size))
            pitches.push_back(d);
    }
    if (pitches.size() < 2)
        return 0.0;
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

// Whether every token of `row` is text (no number) under one cell of
// `above` and within that cell's room: the next line of the cells above.
bool TextUnderCellsAbove(const ChainRow& above, const ChainRow& row, bool europNumbers)
{
    for (const Token* b : row.tokens) {
        if (IsAnyKindOfNumber(b->sText, false, 0, europNumbers))
            return false;
        std::size_t hits = 0;
        for (std::size_t k = 0; k < above.tokens.size(); ++k) {
            const Token* a = above.tokens[k];
            if (!Overlap(a, b))
                continue;
            ++hits;
            if ((k > 0 && b->fXMin < above.tokens[k - 1]->fXMaxRaw) ||
                (k + 1 < above.tokens.size() && b->fXMaxRaw > above.tokens[k + 1]->fXMin))
                hits += 2;
        }
        if (hits != 1)
            return false;
    }
    return true;
}

// The rows below the rows absorbed into the row above them move up.
void CloseUpAbsorbedRows(const std::vector<ChainRow>& rows, Token* chain)
{
    int gone = 0;
    std::vector<std::pair<int, int>> shift; // from row number on, the rows gone
    for (const ChainRow& row : rows) {
        if (row.absorbed)
            ++gone;
        else
            shift.emplace_back(row.number, gone);
    }
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsText(t) || t->iRow < 1)
            continue;
        int by = 0;
        for (const auto& s : shift)
            if (s.first <= t->iRow)
                by = s.second;
        t->iRow -= by;
    }
}

} // namespace

bool PDF2Spreadsheet::JoinWrappedCellLines(Token*& chain)
{
    std::vector<ChainRow> rows = ChainRows(chain);
    for (ChainRow& row : rows)
        row.lineTop = row.top;
    if (rows.size() < 2)
        return false;
    // The horizontal rules of the page.
    std::vector<const VGHorLine*> rules;
    if (m_page) {
        const std::size_t n =
            std::min(m_page->VGHorLines.size(), static_cast<std::size_t>(std::max(0, m_page->VGHorLineCount)));
        for (std::size_t i = 0; i < n; ++i)
            rules.push_back(&m_page->VGHorLines[i]);
    }
    // A rule between the heights `from` and `to` under part of left..right.
    const auto ruleBetween = [&](float from, float to, float left, float right) {
        for (const VGHorLine* rule : rules)
            if (rule->Y > from && rule->Y < to && rule->X1 < right - 1.0 && rule->X2 > left + 1.0)
                return true;
        return false;
    };
    const auto extent = [](const std::vector<Token*>& tokens, float& left, float& right) {
        left = tokens.front()->fXMin;
        right = tokens.front()->fXMaxRaw;
        for (const Token* t : tokens) {
            left = std::min(left, t->fXMin);
            right = std::max(right, t->fXMaxRaw);
        }
    };
    // Whether rules divide the rows around row i from each other: a table
    // ruled row by row, not one framed as a whole.
    const auto ruledBoundary = [&](std::size_t i) {
        // Between row i and row i + 1.
        float left, right;
        extent(rows[i].tokens, left, right);
        return ruleBetween(rows[i].bottom - 0.5f, rows[i + 1].top + 1.0f, left, right);
    };
    // Whether row i, of two cells or more, is the first of three rows with
    // their cells under one another: the first row of a table's body (below
    // its heading), not a cell's wrapped line.
    const auto firstOfLikeRows = [&](std::size_t i) {
        const std::vector<Token*>& cells = rows[i].tokens;
        if (cells.size() < 2 || i + 2 >= rows.size())
            return false;
        for (std::size_t k = i + 1; k <= i + 2; ++k) {
            const std::vector<Token*>& next = rows[k].tokens;
            if (next.size() != cells.size())
                return false;
            for (std::size_t c = 0; c < cells.size(); ++c)
                if (!Overlap(cells[c], next[c]))
                    return false;
        }
        return true;
    };
    const double spacing = SmallestBaselineDistance(rows);
    const auto isNumber = [this](const Token* t) {
        return IsAnyKindOfNumber(t->sText.substr(0, t->sText.find(u'\n')), false, 0, m_europNumbers);
    };
    // Whether `b`, a token of row i, is a value in a column of figures: a
    // figure, or the mark of a missing one ("..", "n.a.", "-") where a row
    // near by holds a figure over or under it.
    const auto inFigureColumn = [&](std::size_t i, const Token* b) {
        if (isNumber(b))
            return true;
        if (!IsFigureCell(b, m_europNumbers))
            return false;
        for (std::size_t k = i >= 6 ? i - 6 : 0; k < rows.size() && k <= i + 6; ++k)
            if (k != i)
                for (const Token* t : rows[k].tokens)
                    if (Overlap(t, b) && isNumber(t))
                        return true;
        return false;
    };
    // Whether row i is a row of its own under `label`, the first cell of a
    // row above: a label of its own in that column and values of its own
    // in the columns of figures. Such a line is the next indicator of a
    // statistical table, never the continuation of the row above, however
    // the rules group the rows.
    const auto ownRow = [&](std::size_t i, const Token* label) {
        const std::vector<Token*>& cells = rows[i].tokens;
        if (cells.size() < 2 || !Overlap(cells.front(), label) || isNumber(cells.front()))
            return false;
        for (std::size_t k = 1; k < cells.size(); ++k)
            if (!Overlap(cells[k], label) && inFigureColumn(i, cells[k]))
                return true;
        return false;
    };
    // The right edge of the label column: the widest first cell of the
    // rows whose first cell overlaps `label`.
    const auto labelRoom = [&](const Token* label) {
        float right = label->fXMaxRaw;
        for (const ChainRow& r : rows)
            if (!r.tokens.empty() && r.tokens.size() >= 2 && Overlap(r.tokens.front(), label))
                right = std::max(right, r.tokens.front()->fXMaxRaw);
        return right;
    };
    // Whether row i is a section heading under row `a`: one piece in the
    // label column, between a row of figures above and a row of its own
    // below, that did not wrap out of the label above (its first word would
    // have fitted after it within the label column).
    const auto sectionHeading = [&](std::size_t a, std::size_t i) {
        const std::vector<Token*>& cells = rows[i].tokens;
        if (cells.size() != 1 || rows[a].tokens.size() < 2 || i + 1 >= rows.size() || rows[i + 1].absorbed)
            return false;
        const Token* label = rows[a].tokens.front();
        if (!Overlap(cells.front(), label) || !ownRow(a, label) || !ownRow(i + 1, cells.front()))
            return false;
        return !WrapsBefore(label, cells.front(), labelRoom(label));
    };

    Tokenizer* const owner = m_page ? m_page->PageTokenizer.get() : nullptr;
    bool joined = m_conversion != CT_MSExcel21 &&
                  JoinCentredCellLines(rows, chain, owner, m_europNumbers, m_joinedLines, m_joinedRowEnds);
    joined =
        JoinLinesAboveTheirRow(rows, spacing, m_ruledTables, m_europNumbers,
                               m_conversion == CT_MSExcel21 ? kExcel21CellChars : std::size_t(-1), m_joinedLines) ||
        joined;
    const double rowPitch = RowPitch(rows);
    std::size_t open = 0; // the row that takes the lines below it
    while (open < rows.size() && rows[open].absorbed)
        ++open;
    for (std::size_t i = open + 1; i < rows.size(); ++i) {
        if (rows[i].absorbed)
            continue;
        ChainRow& above = rows[open];
        ChainRow& row = rows[i];
        // The lines of a table ruled with graphic lines have been given
        // their cells by the table's grid (JoinRuledCellLines).
        const auto inRuledTable = [this](const Token* t) { return m_ruledTables.count(t) != 0; };
        if (std::any_of(row.tokens.begin(), row.tokens.end(), inRuledTable) ||
            std::any_of(above.tokens.begin(), above.tokens.end(), inRuledTable)) {
            open = i;
            continue;
        }
        const double size = std::max(above.size, row.size);
        const double pitch = row.bottom - above.bottom;
        bool ruled = false, join = false;
        // A line with a label and figures of its own, and a section heading,
        // are rows of their own.
        const bool own = ownRow(i, above.tokens.front()) || sectionHeading(open, i);
        if (!own && pitch > 0.0 && pitch <= 1.6 * size) {
            bool divided = false;
            for (const Token* b : row.tokens)
                divided = divided || ruleBetween(above.bottom - 0.5f, row.lineTop + 1.0f, b->fXMin, b->fXMaxRaw);
            if (!divided) {
                // Ruled row by row: a rule above the cell's first line, one
                // below this line, and two more between the rows near by.
                float left, right;
                extent(row.tokens, left, right);
                const bool over =
                    ruleBetween(above.top - static_cast<float>(1.5 * size), above.top + 1.0f, left, right);
                const float below =
                    i + 1 < rows.size() ? rows[i + 1].top + 1.0f : row.bottom + static_cast<float>(1.5 * size);
                const bool under = ruleBetween(row.bottom - 0.5f, below, left, right);
                std::size_t others = 0;
                for (std::size_t k = open >= 6 ? open - 6 : 0; k + 1 < rows.size() && k < i + 6; ++k)
                    if ((k + 1 <= open || k >= i) && ruledBoundary(k))
                        ++others;
                ruled = over && under && others >= 2;
            }
            if (ruled) {
                // A number of its own under a number is the next row of a
                // column of numbers, however the rules group the rows.
                join = true;
                for (const Token* b : row.tokens) {
                    if (!IsAnyKindOfNumber(b->sText, false, 0, m_europNumbers))
                        continue;
                    for (const Token* a : above.tokens)
                        if (Overlap(a, b) &&
                            IsAnyKindOfNumber(a->sText.substr(0, a->sText.find(u'\n')), false, 0, m_europNumbers))
                            join = false;
                }
            } else if (!divided && spacing > 0.0 && pitch <= 1.15 * spacing &&
                       row.tokens.size() < above.tokens.size() && !firstOfLikeRows(i) &&
                       !(rowPitch > 0.0 && std::fabs(pitch - rowPitch) <= 0.04 * rowPitch)) {
                // Without rules: only text, each piece under one cell of
                // the row above and within that cell's room.
                join = TextUnderCellsAbove(above, row, m_europNumbers);
            }
        }
        // An Excel 2.1 cell holds 255 characters: a line that would take
        // its cell beyond them stays a row of its own.
        if (join && m_conversion == CT_MSExcel21)
            for (const Token* b : row.tokens)
                for (const Token* a : above.tokens)
                    if (Overlap(a, b)) {
                        join = join && a->sText.size() + 1 + b->sText.size() <= kExcel21CellChars;
                        break;
                    }
        if (!join) {
            open = i;
            continue;
        }
        // The row's pieces join the cells above them; in a ruled table the
        // others take their places in the row above.
        std::vector<Token*> taken;
        for (Token* b : row.tokens) {
            Token* into = nullptr;
            for (Token* a : above.tokens)
                if (Overlap(a, b)) {
                    into = a;
                    break;
                }
            if (into) {
                const bool sameLine = std::find(taken.begin(), taken.end(), into) != taken.end();
                AppendLine(into, b, !sameLine);
                taken.push_back(into);
                b->bActive = false;
                b->bEmpty = true;
                m_joinedLines.insert(b);
                joined = true;
                continue;
            }
            // A cell of its own in the row above, in column order.
            PlaceInRow(b, above, chain, owner);
        }
        above.bottom = std::max(above.bottom, row.bottom);
        above.lineTop = row.lineTop;
        row.absorbed = true;
        for (const Token* a : above.tokens) {
            int& end = m_joinedRowEnds[a];
            end = std::max({end, a->iRowY, row.tokens.front()->iRowY});
        }
    }
    if (!joined && std::none_of(rows.begin(), rows.end(), [](const ChainRow& r) { return r.absorbed; }))
        return false;
    CloseUpAbsorbedRows(rows, chain);
    return joined;
}

namespace {

// A cell of a table ruled with graphic lines and the tokens in it.
struct RuledCell {
    std::size_t table = 0;
    int rowLine = 0;    // the cell's top line
    int gridColumn = 0; // the grid column it starts in
    double left = 0.0;
    double right = 0.0;
    bool oneColumn = true;
    // Text set in columns inside the cell: a line of the cell whose tokens
    // the layout gave several columns.
    bool textColumns = false;
    // Those columns are the cell's text, read row by row: the cell lies
    // between column rules of its table (a frame without inner column
    // rules keeps the columns of the table it frames), and no column line
    // of the custom mode cut a word of the page into them.
    bool joinColumns = false;
    std::vector<Token*> tokens;
};

// Whether two tokens of one line of a cell, in sheet columns of their own,
// are pieces of one token of the page: in the custom mode the range's split
// setting cut it at a column line the user put through it, and the cell
// stays divided there.
bool PiecesOfOnePageToken(const Page& page, const std::vector<Token*>& cell)
{
    const Tokenizer* const tokenizer = page.PageTokenizer.get();
    if (!tokenizer)
        return false;
    const auto within = [](const Token* piece, const Token* whole) {
        return whole->fXMin <= piece->fXMin + 0.5f && piece->fXMax <= whole->fXMax + 0.5f &&
               piece->fYTop < whole->fYBottom && whole->fYTop < piece->fYBottom;
    };
    for (const Token* a : cell)
        for (const Token* b : cell) {
            if (a->iRow != b->iRow || a->iColumn >= b->iColumn)
                continue;
            for (const Token* whole = tokenizer->pFirst; whole; whole = whole->pNext)
                if (IsText(whole) && within(a, whole) && within(b, whole))
                    return true;
        }
    return false;
}

// The ruled cells of the page's tables that hold tokens, each token in the
// first cell that holds its middle (in whole points, as the word
// processors' tables place it).
std::vector<RuledCell> RuledCellsOf(const Page& page, const std::vector<Token*>& tokens)
{
    const bool customMode = page.OwnerDocument && page.OwnerDocument->IsCustSpreadsheetModeEnabled();
    std::vector<RuledCell> cells;
    std::unordered_set<const Token*> placed;
    for (std::size_t u = 0; u < page.VGTables.size(); ++u) {
        const VGTable& table = page.VGTables[u];
        for (const VGTable::Cell& cell : table.Cells()) {
            RuledCell ruled;
            ruled.table = u;
            ruled.rowLine = cell.row;
            ruled.left = cell.left;
            ruled.right = cell.right;
            for (std::size_t b = 0; b < table.ColumnBounds.size(); ++b) {
                const double x = table.ColumnBounds[b];
                if (x > cell.left + 2 && x < cell.right - 2)
                    ruled.oneColumn = false;
                else if (std::fabs(x - cell.left) <= 2)
                    ruled.gridColumn = static_cast<int>(b);
            }
            for (Token* t : tokens) {
                const int xm = TruncToIntRange((static_cast<double>(t->fXMin) + t->fXMax) / 2);
                const int ym = TruncToIntRange((static_cast<double>(t->fYTop) + t->fYBottom) / 2);
                if (cell.left < xm && xm < cell.right && cell.top < ym && ym < cell.bottom && placed.insert(t).second)
                    ruled.tokens.push_back(t);
            }
            if (ruled.tokens.empty())
                continue;
            std::map<int, int> lineColumn;
            for (const Token* t : ruled.tokens) {
                const auto at = lineColumn.emplace(t->iRow, t->iColumn).first;
                ruled.textColumns = ruled.textColumns || at->second != t->iColumn;
            }
            ruled.joinColumns = ruled.textColumns && ruled.oneColumn && table.ColumnBounds.size() > 2 &&
                                !(customMode && PiecesOfOnePageToken(page, ruled.tokens));
            cells.push_back(std::move(ruled));
        }
    }
    return cells;
}

std::vector<Token*> RowTokens(Token* chain)
{
    std::vector<Token*> tokens;
    for (Token* t = chain; t; t = t->pNext)
        if (IsSelectedText(t) && t->iRow >= 1 && !t->sText.empty())
            tokens.push_back(t);
    return tokens;
}

} // namespace

std::set<int> PDF2Spreadsheet::HeldColumns(Token* chain)
{
    std::set<int> held;
    for (const Token* t : RowTokens(chain))
        held.insert(t->iColumn);
    return held;
}

void PDF2Spreadsheet::CloseUpEmptiedColumns(Token* chain, const std::set<int>& held)
{
    const std::vector<Token*> tokens = RowTokens(chain);
    std::set<int> now;
    for (const Token* t : tokens)
        now.insert(t->iColumn);
    std::vector<int> emptied; // ascending
    for (int column : held)
        if (!now.count(column))
            emptied.push_back(column);
    if (emptied.empty())
        return;
    for (Token* t : tokens)
        t->iColumn -= static_cast<int>(std::lower_bound(emptied.begin(), emptied.end(), t->iColumn) - emptied.begin());
}

void PDF2Spreadsheet::MarkRuledTableTokens(Token* chain)
{
    m_ruledTables.clear();
    if (!m_page || !chain)
        return;
    m_page->RecognizeVgrTables();
    for (const RuledCell& cell : RuledCellsOf(*m_page, RowTokens(chain)))
        for (const Token* t : cell.tokens)
            m_ruledTables[t] = cell.table;
}

bool PDF2Spreadsheet::JoinRuledCellLines(Token*& chain)
{
    if (!m_page || !chain || m_ruledTables.empty())
        return false;
    const std::vector<Token*> tokens = RowTokens(chain);
    std::map<int, std::size_t> rowTokens; // the selected text tokens of each row
    for (const Token* t : tokens)
        ++rowTokens[t->iRow];
    std::vector<RuledCell> ruledCells = RuledCellsOf(*m_page, tokens);
    // Per table, the x of its column boundaries.
    std::vector<std::vector<std::int32_t>> bounds;
    for (const VGTable& table : m_page->VGTables)
        bounds.push_back(table.ColumnBounds);
    if (ruledCells.empty())
        return false;
    // Each grid column of a table goes to the sheet column that most tokens
    // of its one-column cells have, and to the right of the grid column
    // before it: a cell whose line stands alone on its row (a cell set in
    // the middle of a taller row) may have been numbered as the first.
    std::map<std::pair<std::size_t, int>, std::map<int, int>> columnVotes;
    for (const RuledCell& cell : ruledCells)
        if (cell.oneColumn && !cell.textColumns)
            for (const Token* t : cell.tokens)
                ++columnVotes[{cell.table, cell.gridColumn}][t->iColumn];
    std::map<std::pair<std::size_t, int>, int> sheetColumns;
    for (auto it = columnVotes.begin(); it != columnVotes.end(); ++it) {
        int best = -1, count = 0;
        for (const auto& vote : it->second)
            if (vote.second > count) {
                best = vote.first;
                count = vote.second;
            }
        if (it != columnVotes.begin() && std::prev(it)->first.first == it->first.first)
            best = std::max(best, sheetColumns[std::prev(it)->first] + 1);
        sheetColumns[it->first] = best;
    }
    // The pieces of a ruled row, each a cell of the sheet: the tokens of a
    // cell under each grid column its lines start in, in that column's
    // sheet column; in a cell of text set in columns, the tokens of each
    // sheet column of its text.
    using RowKey = std::pair<std::size_t, int>;
    using PieceKey = std::pair<std::size_t, int>;
    struct Piece {
        std::vector<Token*> lines;
        int column = -1;
        bool columns = false; // holds tokens of several layout columns
    };
    std::map<RowKey, std::map<PieceKey, Piece>> ruledRows;
    for (std::size_t c = 0; c < ruledCells.size(); ++c) {
        const RuledCell& cell = ruledCells[c];
        const std::vector<std::int32_t>& xs = bounds[cell.table];
        for (Token* t : cell.tokens) {
            int column = t->iColumn, key = t->iColumn;
            if (!cell.textColumns || cell.joinColumns) {
                int grid = cell.gridColumn;
                for (std::size_t b = 0; b + 1 < xs.size(); ++b)
                    if (xs[b] <= t->fXMin + 2 && xs[b] < cell.right - 2 && static_cast<int>(b) >= cell.gridColumn)
                        grid = static_cast<int>(b);
                const auto at = sheetColumns.find({cell.table, grid});
                key = -1 - grid;
                if (at != sheetColumns.end())
                    column = at->second;
            }
            Piece& piece = ruledRows[{cell.table, cell.rowLine}][{c, key}];
            if (piece.lines.empty())
                piece.column = column;
            else
                piece.columns = piece.columns || t->iColumn != piece.lines.front()->iColumn;
            piece.lines.push_back(t);
        }
    }
    // The sheet rows at which a ruled row holds rows of the table, not a
    // cell's wrapped lines: a table framed with its column rules and few
    // rules across (a header rule, a rule over the totals) has grid cells
    // of many lines. A line that holds a number of its own in a column of
    // numbers (more than half its lines, three at least: two figures in one
    // ruled cell may be its two lines) starts a row, and that row starts
    // there in every column of the ruled row.
    const auto rowsInRuledRow = [&](const std::map<PieceKey, Piece>& pieces) {
        std::set<int> starts;
        for (const auto& piece : pieces) {
            std::map<int, bool> lineNumbers; // per sheet row: all its tokens are numbers
            for (const Token* t : piece.second.lines) {
                const bool number = IsAnyKindOfNumber(t->sText, false, 0, m_europNumbers);
                const auto at = lineNumbers.emplace(t->iRow, number).first;
                at->second = at->second && number;
            }
            std::size_t numbers = 0;
            for (const auto& line : lineNumbers)
                numbers += line.second ? 1 : 0;
            if (numbers < 3 || 2 * numbers <= lineNumbers.size())
                continue;
            for (auto line = std::next(lineNumbers.begin()); line != lineNumbers.end(); ++line)
                if (line->second)
                    starts.insert(line->first);
        }
        std::vector<TokenInCell> all;
        for (const auto& piece : pieces) {
            const RuledCell& cell = ruledCells[piece.first.first];
            for (const Token* t : piece.second.lines)
                all.push_back({t, static_cast<float>(cell.left), static_cast<float>(cell.right)});
        }
        const std::set<int> entries = EntryStartsOfRuledRow(all, !starts.empty(), m_europNumbers);
        starts.insert(entries.begin(), entries.end());
        return starts;
    };
    Tokenizer* const owner = m_page->PageTokenizer.get();
    const auto setHead = [&](Token* head) {
        if (owner && owner->pSecondChain == chain)
            owner->pSecondChain = head;
        chain = head;
    };
    // Whether a drawn rule crosses left..right between a line whose
    // baseline is at `above` and the token `t` of the line below.
    const std::size_t ruleCount =
        std::min(m_page->VGHorLines.size(), static_cast<std::size_t>(std::max(0, m_page->VGHorLineCount)));
    const auto ruleCrosses = [&](float above, const Token* t, float left, float right) {
        for (std::size_t i = 0; i < ruleCount; ++i) {
            const VGHorLine& rule = m_page->VGHorLines[i];
            if (rule.Y > above - 0.5 && rule.Y < t->fYTop + 1.0 && rule.X1 < right - 1.0 && rule.X2 > left + 1.0)
                return true;
        }
        return false;
    };
    bool joined = false;
    // The rows of a table start where any of its ruled rows starts one: in
    // a grid whose rules run across part of the table only, the lines of a
    // cell beside the cells that part a row part there too.
    std::map<RowKey, std::set<int>> startsOf;
    std::map<std::size_t, std::set<int>> tableStarts;
    for (const auto& ruledRow : ruledRows) {
        const std::set<int>& starts = startsOf[ruledRow.first] = rowsInRuledRow(ruledRow.second);
        tableStarts[ruledRow.first.first].insert(starts.begin(), starts.end());
    }
    for (auto& ruledRow : ruledRows) {
        int top = -1, bottom = -1;
        bool setApart = false;
        for (const auto& piece : ruledRow.second) {
            setApart = setApart || piece.second.columns;
            for (const Token* t : piece.second.lines) {
                top = top < 0 ? t->iRow : std::min(top, t->iRow);
                bottom = std::max(bottom, t->iRow);
            }
        }
        if (top == bottom && !setApart)
            continue;
        std::set<int> rowStarts = startsOf[ruledRow.first];
        const std::set<int>& shared = tableStarts[ruledRow.first.first];
        rowStarts.insert(shared.upper_bound(top), shared.upper_bound(bottom));
        // A piece's lines in sheet order, cut where a drawn rule crosses
        // them (a rule that the table's grid left out, as it leaves out a
        // rule running beyond the table's frame). An Excel 2.1 cell holds
        // 255 characters: the lines that would take it beyond them go on
        // in the rows below.
        std::vector<std::vector<std::vector<Token*>>> runs;
        std::vector<int> columns;
        for (auto& piece : ruledRow.second) {
            std::vector<Token*>& lines = piece.second.lines;
            std::stable_sort(lines.begin(), lines.end(), [](const Token* a, const Token* b) {
                return a->iRow != b->iRow ? a->iRow < b->iRow : a->fXMin < b->fXMin;
            });
            float left = lines.front()->fXMin, right = lines.front()->fXMaxRaw;
            for (const Token* t : lines) {
                left = std::min(left, t->fXMin);
                right = std::max(right, t->fXMaxRaw);
            }
            runs.emplace_back();
            columns.push_back(piece.second.column);
            float lineBottom = 0.0f;
            std::size_t size = 0;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                Token* const t = lines[k];
                const bool newLine = k > 0 && t->iRow != lines[k - 1]->iRow;
                if (k == 0 ||
                    (newLine && (rowStarts.count(t->iRow) || ruleCrosses(lineBottom, t, left, right) ||
                                 (m_conversion == CT_MSExcel21 && size + 1 + t->sText.size() > kExcel21CellChars)))) {
                    runs.back().emplace_back();
                    size = 0;
                }
                if (newLine)
                    lineBottom = 0.0f;
                lineBottom = std::max(lineBottom, t->fYBottom);
                size += t->sText.size() + (size ? 1 : 0);
                runs.back().back().push_back(t);
            }
        }
        // The cells go to the row's first sheet row, where the tokens of the
        // row that start there stand; the lines cut off by a rule stay in
        // the rows they start in.
        Token* anchor = nullptr;
        int end = 0;
        for (const auto& pieceRuns : runs)
            for (Token* t : pieceRuns.front()) {
                if (t->iRow == top && !anchor)
                    anchor = t;
                end = std::max(end, t->iRowY);
            }
        if (!anchor)
            continue;
        for (std::size_t p = 0; p < runs.size(); ++p) {
            for (std::size_t r = 0; r < runs[p].size(); ++r) {
                std::vector<Token*>& lines = runs[p][r];
                Token* const cell = lines.front();
                cell->iColumn = columns[p];
                int runEnd = cell->iRowY;
                for (std::size_t k = 1; k < lines.size(); ++k) {
                    AppendLine(cell, lines[k], lines[k]->iRow != lines[k - 1]->iRow);
                    joined = joined || lines[k]->iRow != lines[k - 1]->iRow;
                    lines[k]->bActive = false;
                    lines[k]->bEmpty = true;
                    m_joinedLines.insert(lines[k]);
                    --rowTokens[lines[k]->iRow];
                    runEnd = std::max(runEnd, lines[k]->iRowY);
                }
                // A run that starts a row of the ruled row stays there.
                const bool first = r == 0 && !rowStarts.count(cell->iRow);
                m_joinedRowEnds[cell] = first ? end : runEnd;
                if (!first || cell->iRow == top)
                    continue;
                // Into the first sheet row, in column order.
                --rowTokens[cell->iRow];
                ++rowTokens[top];
                if (cell == chain)
                    setHead(cell->pNext);
                Unlink(cell);
                cell->iRow = top;
                cell->iRowY = anchor->iRowY;
                Token* before = nullptr;
                Token* last = nullptr;
                for (Token* t = chain; t; t = t->pNext) {
                    if (!IsSelectedText(t) || t->iRow != top)
                        continue;
                    if (!before && t->iColumn > cell->iColumn)
                        before = t;
                    last = t;
                }
                if (before) {
                    cell->pPrev = before->pPrev;
                    cell->pNext = before;
                    if (before->pPrev)
                        before->pPrev->pNext = cell;
                    before->pPrev = cell;
                    if (before == chain)
                        setHead(cell);
                } else {
                    InsertAfter(last ? last : anchor, cell);
                }
            }
        }
    }
    // The rows left without text close up.
    std::vector<int> emptied;
    for (const auto& row : rowTokens)
        if (row.second == 0)
            emptied.push_back(row.first);
    if (emptied.empty())
        return joined;
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsText(t) || t->iRow < 1)
            continue;
        t->iRow -= static_cast<int>(std::lower_bound(emptied.begin(), emptied.end(), t->iRow) - emptied.begin());
    }
    return joined;
}

} // namespace VUD
} // namespace Corvanta
