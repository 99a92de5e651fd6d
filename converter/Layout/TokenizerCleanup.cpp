// Work on a page's token chain outside the analysis passes: hiding shadow
// tokens, putting the tokens of a row into order and merging those that
// touch, turning drawn underlines and strike-outs into fonts, and appending
// control tokens.

#include "converter/ControlToken.h"
#include "converter/Document.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Corvanta {
namespace VUD {

namespace {

// A walk of the chain stops here, so that a loop of links cannot hang.
constexpr std::size_t kMaxWalk = 50000000;

bool HasText(const Token* t)
{
    return t && t->iType == Token::Text && !t->bEmpty && !t->sText.empty();
}

bool Between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

float Height(const Token& t)
{
    return std::fabs(t.fYBottom - t.fYTop);
}

} // namespace

void Tokenizer::EliminateShadowTokens()
{
    // A shadow is a copy of a token's text drawn a little off it: within a
    // tenth of an em along the line and a fifth across it (fake bold, text
    // drawn twice), or in another colour within a fifth of an em both ways
    // (a drop shadow). Text repeated farther off is more text: rows of a
    // table that repeat each other a quarter of an em apart, a plot drawn
    // with dots a tenth of an em apart.
    // The text tokens by baseline: only tokens whose baselines are that
    // close are compared.
    struct Entry {
        float bottom;
        std::size_t index;
        Token* token;
    };
    std::vector<Entry> entries;
    std::vector<Token*> chain;
    std::size_t steps = 0;
    for (Token* t = pFirst; t && steps < kMaxWalk; t = t->pNext, ++steps) {
        if (HasText(t))
            entries.push_back({t->fYBottom, chain.size(), t});
        chain.push_back(t);
    }
    std::vector<Entry> byBottom = entries;
    std::stable_sort(byBottom.begin(), byBottom.end(),
                     [](const Entry& a, const Entry& b) { return a.bottom < b.bottom; });
    // The token's em: its size, else its height.
    const auto em = [](const Token& t) {
        return t.dFontSize > 0.0 && t.dFontSize < 2000.0 ? static_cast<float>(t.dFontSize) : Height(t);
    };
    // Whether the two tokens of the same text show it in one colour.
    const auto sameColour = [this](const Token& a, const Token& b) {
        for (std::size_t i = 0; i < a.vFontIds.size() && i < b.vFontIds.size(); ++i) {
            const FontTracker* fa = pDocument->OutputFonts.TrackerAt(a.vFontIds[i]);
            const FontTracker* fb = pDocument->OutputFonts.TrackerAt(b.vFontIds[i]);
            if (fa && fb && fa->color != fb->color)
                return false;
        }
        return true;
    };
    for (const Entry& a : entries) {
        Token& A = *a.token;
        if (A.bEmpty)
            continue;
        const float reach = 0.2f * em(A);
        auto it = std::lower_bound(byBottom.begin(), byBottom.end(), A.fYBottom - reach,
                                   [](const Entry& e, float v) { return e.bottom < v; });
        for (; it != byBottom.end() && it->bottom <= A.fYBottom + reach; ++it) {
            Token& B = *it->token;
            if (it->index <= a.index || B.bEmpty || B.sText.size() != A.sText.size())
                continue;
            const float size = std::min(em(A), em(B));
            // The two are the same size: their boxes move together.
            const float box = 0.3f * std::min(Height(A), Height(B));
            const float dx = std::fabs(B.fXMin - A.fXMin);
            const float dy = std::fabs(B.fYBottom - A.fYBottom);
            if (!(std::fabs((B.fXMax - B.fXMin) - (A.fXMax - A.fXMin)) < box &&
                  std::fabs((B.fYTop - B.fYBottom) - (A.fYTop - A.fYBottom)) < box &&
                  std::abs(B.iRotation - A.iRotation) <= 2 && B.sText == A.sText))
                continue;
            if ((dx < 0.1f * size && dy < 0.2f * size) || (dx < 0.2f * size && !sameColour(A, B)))
                B.bEmpty = true;
        }
    }
}

void Tokenizer::ChangeTokensOrder()
{
    // Left to right within a row.
    Token* p = nullptr;
    Token* c = pFirst;
    bool stream = true;
    std::size_t steps = 0;
    while (c && ++steps < kMaxWalk) {
        if (stream && c->pPrevInStream != p)
            stream = false;
        Token* n = c->pNext;
        if (c == pFirst || !n || !p) {
            p = c;
            c = n;
            continue;
        }
        if (!(HasText(c) && HasText(n) && std::fabs(c->fYBottom - n->fYBottom) < 1.0f &&
              std::fabs(c->dFontSize - n->dFontSize) < 1.0 && c->fXMin > n->fXMin)) {
            p = c;
            c = n;
            continue;
        }
        Token* a = n->pNext;
        p->pNext = n;
        n->pNext = c;
        c->pNext = a;
        n->pPrev = p;
        c->pPrev = n;
        if (a)
            a->pPrev = c;
        if (pCurrent == n)
            pCurrent = c;
        if (stream) {
            n->pPrevInStream = c->pPrevInStream;
            c->pPrevInStream = n;
            if (a)
                a->pPrevInStream = c;
            if (pPrevInStream == n)
                pPrevInStream = c;
            if (std::fabs(p->fYBottom - n->fYBottom) < 1.0f) {
                c = p;
                p = p->pPrevInStream;
            } else {
                p = n;
            }
        } else {
            p = c;
            c = a;
        }
    }

    // Merging the tokens of a row that touch or overlap. Other tokens'
    // links to a token merged away move to the token it went into.
    std::unordered_map<Token*, Token*> mergedInto;
    steps = 0;
    for (Token* a = pFirst ? pFirst->pNext : nullptr; a && ++steps < kMaxWalk; a = a->pNext) {
        Token* b = a->pNext;
        if (!HasText(a) || !HasText(b) || a->iRotation != 0 || b->iRotation != 0 ||
            !(std::fabs(a->fYBottom - b->fYBottom) < 1.0f) || !(std::fabs(a->dFontSize - b->dFontSize) < 1.0))
            continue;
        const float gap = b->fXMin - a->fXMax;
        if (!(-0.11 * a->dFontSize < gap && gap < 0.4f))
            continue;
        if (gap < 0.0f) {
            const float d = a->fXMax - b->fXMin + 0.01f;
            const Token* after = b->pNext;
            const bool blocked = after && after->fYTop <= b->fYBottom - 2.0f && b->fYTop <= after->fYBottom - 2.0f &&
                                 b->fXMin <= after->fXMax && after->fXMin <= b->fXMax + d;
            if (!blocked) {
                b->fXMin += d;
                b->fXMax += d;
                b->fXMaxRaw += d;
                b->fXMaxClosed += d;
                for (float& x : b->vCharX)
                    x += d;
                for (Token::CharInk& ink : b->vCharInk) {
                    ink.fLeft += d;
                    ink.fRight += d;
                }
            }
        }
        if (!bMergeTokens(a, b, false, -1.0f))
            continue;
        Token* next = b->pNext;
        a->pNext = next;
        if (next) {
            next->pPrev = a;
            next->pPrevInStream = a;
        }
        if (pCurrent == b)
            pCurrent = a;
        if (pPrevInStream == b)
            pPrevInStream = a;
        mergedInto[b] = a;
        delete b;
    }
    if (mergedInto.empty())
        return;
    const auto target = [&mergedInto](Token* t) {
        // A chain of merges ends at a token that is still alive.
        for (std::size_t hops = 0; t && hops < mergedInto.size() + 1; ++hops) {
            const auto found = mergedInto.find(t);
            if (found == mergedInto.end())
                return t;
            t = found->second;
        }
        return t;
    };
    steps = 0;
    for (Token* t = pFirst; t && ++steps < kMaxWalk; t = t->pNext) {
        t->pPrevInStream = target(t->pPrevInStream);
        t->pOverlapped = target(t->pOverlapped);
        if (t->pPrevInStream == t)
            t->pPrevInStream = nullptr;
        if (t->pOverlapped == t)
            t->pOverlapped = nullptr;
    }
}

void Tokenizer::FillpZordU(std::shared_ptr<Page> page, Token* first)
{
    if (!page || !first)
        return;
    page->ZOrderTable.clear();
    FontTrackers& fonts = pDocument->OutputFonts;
    const bool strikeOn = pDocument->ConvOptions.GetStrikeInRTF();
    const std::size_t horCount =
        std::min(page->VGHorLines.size(), static_cast<std::size_t>(std::max(page->VGHorLineCount, 0)));
    const std::size_t vertCount =
        std::min(page->VGVertLines.size(), static_cast<std::size_t>(std::max(page->VGVertLineCount, 0)));
    const std::size_t segCount =
        std::min(page->VGHorSegments.size(), static_cast<std::size_t>(std::max(page->VGHorSegmentCount, 0)));
    const auto record = [&page](std::int32_t key) {
        Page::ZOrdLineXY entry;
        entry.iZOrder = key;
        page->ZOrderTable.insert(page->ZOrderTable.begin(), entry);
    };

    for (std::size_t i = 0; i < horCount; ++i) {
        const VGHorLine& line = page->VGHorLines[i];
        if (line.Source < 0)
            continue;
        double lo = std::min(line.X1, line.X2);
        double hi = std::max(line.X1, line.X2);
        const double xa = line.X1;
        const double xb = line.X2;
        const double y = line.Y;

        // The token the line belongs to, and the characters it covers.
        Token* token = nullptr;
        long start = -1;
        long end = -1;
        bool strike = false;
        std::size_t steps = 0;
        for (Token* t = first; t && ++steps < kMaxWalk; t = t->pNext) {
            if (t->iType != Token::Text || t->sText.empty())
                continue;
            double f = t->dFontSize;
            if (!(2.0 < f && f < 100.0))
                f = 10.0;
            const double bottom = t->fYBottom;
            const bool strikeHolds =
                strikeOn && Between(y, bottom - 0.8 * f, bottom - 0.1 * f) && xa > t->fXMin - f && xb < t->fXMax + f;
            const bool underHolds = !strikeHolds && Between(y, bottom - 0.1 * f, bottom + 0.35 * f) &&
                                    xa > t->fXMin - 10.0 && xb < t->fXMax + 6.0;
            if (!strikeHolds && !underHolds)
                continue;
            const std::size_t n = t->sText.size();
            const auto middle = [t, n](std::size_t k) {
                const double next = k + 1 < n ? t->vCharX[k + 1] : t->fXMax;
                return (t->vCharX[k] + next) * 0.5;
            };
            long s = -1;
            for (std::size_t k = 0; k < n; ++k)
                if (middle(k) > xa) {
                    s = static_cast<long>(k);
                    break;
                }
            if (s < 0)
                continue;
            long e = s - 1;
            for (std::size_t k = static_cast<std::size_t>(s); k < n; ++k)
                if (middle(k) < xb)
                    e = static_cast<long>(k);
            token = t;
            start = s;
            end = e;
            strike = strikeHolds;
            break;
        }
        if (!token)
            continue;

        // A line of another colour is no underline of the text.
        if (const FontTracker::Ptr tracker = fonts.GetTrackerFromID(token->vFontIds[static_cast<std::size_t>(start)])) {
            const std::uint32_t lc = line.Colour;
            const std::uint32_t tc = tracker->color;
            const int dr = std::abs(static_cast<int>(lc & 0xFFu) - static_cast<int>((tc >> 16) & 0xFFu));
            const int dg = std::abs(static_cast<int>((lc >> 8) & 0xFFu) - static_cast<int>((tc >> 8) & 0xFFu));
            const int db = std::abs(static_cast<int>((lc >> 16) & 0xFFu) - static_cast<int>(tc & 0xFFu));
            if (dr + dg + db >= 60)
                continue;
        }

        // A line that closes a table cell ends the detection.
        lo -= 1.5;
        hi += 1.5;
        const double fs = token->dFontSize;
        const VGVertLine* left = nullptr;
        const VGVertLine* right = nullptr;
        for (std::size_t k = 0; k < vertCount; ++k) {
            const VGVertLine& v = page->VGVertLines[k];
            const double length = std::fabs(v.Y2 - v.Y1);
            if (v.X < token->fXMin + 1.0 && v.X > lo && Between(y, v.Y1, v.Y2) && length > 0.5 * fs &&
                (!left || v.X > left->X))
                left = &v;
        }
        for (std::size_t k = 0; k < vertCount; ++k) {
            const VGVertLine& v = page->VGVertLines[k];
            const double length = std::fabs(v.Y2 - v.Y1);
            if (&v != left && v.X > token->fXMax - 1.0 && v.X < hi && Between(y, v.Y1, v.Y2) && length > 0.5 * fs &&
                (!right || v.X < right->X))
                right = &v;
        }
        if (left && right) {
            for (std::size_t k = 0; k < horCount; ++k) {
                const VGHorLine& h = page->VGHorLines[k];
                if (k != i && Between(h.Y, left->Y1, left->Y2) && Between(h.Y, right->Y1, right->Y2) &&
                    y - h.Y > 0.5 * fs)
                    return;
            }
        }

        if (end < start)
            continue;
        for (long k = start; k <= end; ++k) {
            FontID& id = token->vFontIds[static_cast<std::size_t>(k)];
            if (fonts.GetTrackerFromID(id))
                id = strike ? fonts.GetStrikeOut(id) : fonts.GetUnderlined(id);
        }
        token->uUniformFontId = 0;
        record(line.Source);
        if (strike)
            continue;
        for (std::size_t k = 0; k < segCount; ++k) {
            const VGHorLine& segment = page->VGHorSegments[k];
            if (std::fabs(y - segment.Y) < 2.0 && segment.Source > 0 && segment.Source != line.Source &&
                segment.X1 > xa - 1.0 && segment.X2 < xb + 1.0)
                record(segment.Source);
        }
    }
}

void Tokenizer::AddControlToken(ControlToken* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Token* cur = pCurrent;
    if (cur) {
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
        if (CharCount(cur->sText, 2) < 2) {
            dFirstGap = -1.0;
            bFirstGapPending = false;
        }
    }
    token->fXMaxRaw = token->fXMax;
    if (pPrevInStream)
        token->pPrevInStream = pPrevInStream;
    token->pNext = nullptr;
    token->pPrev = nullptr;
    pCurrent = token;
    if (cur) {
        cur->CloseToken(false, &oDotsBefore, pDocument);
        cur->pNext = token;
        token->pPrev = cur;
        InsertSpacesInGaps(cur);
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
    } else if (pFirst) {
        // A chain whose current token was taken away still has its tokens.
        Token* last = pFirst;
        for (std::size_t steps = 0; last->pNext && steps < kMaxWalk; ++steps)
            last = last->pNext;
        last->pNext = token;
        token->pPrev = last;
    } else {
        pFirst = token;
    }
    bHasControlTokens = true;
    if (GlyphObserver* observer = Draw::GetGlyphObserver())
        observer->OnControlToken(uPageNumber, *token);
}

} // namespace VUD
} // namespace Corvanta
