// The token primitives of the tokenizer: making a token's characters,
// link ranges, splitting, merging, inserting and resolving overlaps, the
// repairs of recognised numbers and small measurements.

#include "converter/CharRemap.h"
#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/DateTime.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/input/PDF/Annotations.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace Corvanta {
namespace VUD {

namespace {

// Where a withdrawn token's box is put. bMergeOverlapped takes a right edge below -99000 as the
// sign of such a token, so the two numbers must stay in step.
constexpr float kOffPage = -100000.0f;

// True for an empty text too, so a caller to whom that matters tests for emptiness itself.
bool AllOf(const std::u16string& text, char16_t c)
{
    return std::all_of(text.begin(), text.end(), [c](char16_t x) { return x == c; });
}

// Fails with ERR_INCONSISTENCY when the token's character vectors differ.
void CheckToken(const Token& token, const char* function, unsigned line)
{
    if (token.sText.size() != token.vFontIds.size() || token.sText.size() != token.vCharX.size())
        throw Error(ERR_INCONSISTENCY, function, line);
}

// Has to run on the final text: bSplitToken calls it for both parts once their characters are
// removed, while bMergeTokens only resets the kind to -1.
int DateKind(const Token& token, const Document* document)
{
    return iDateExcel(static_cast<int>(token.sText.size()), token.sText.data(),
                      document != nullptr && document->DateMode == 3);
}

// A link's URI as characters: read as UTF-8 when it is valid UTF-8, else
// one character per byte (Latin-1).
std::wstring UriCharacters(const std::string& uri)
{
    std::wstring out;
    out.reserve(uri.size());
    bool valid = true;
    for (std::size_t k = 0; k < uri.size() && valid;) {
        const auto b = static_cast<unsigned char>(uri[k]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        // The smallest code point that may be written with this many bytes. It rejects overlong
        // forms: E0 80 80 decodes to 0, below 0x800, and makes the whole URI invalid.
        std::uint32_t least = 0;
        if (b < 0x80) {
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1Fu, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0Fu, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07u, least = 0x10000;
        } else {
            valid = false;
            break;
        }
        if (k + extra >= uri.size() && extra > 0) {
            valid = false;
            break;
        }
        // Each continuation byte adds six bits: C3 A9 starts with cp = 3 and gives (3 << 6) | 0x29
        // = 0xE9.
        for (std::size_t e = 1; e <= extra; ++e) {
            const auto c = static_cast<unsigned char>(uri[k + e]);
            if ((c & 0xC0u) != 0x80u) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!valid || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            valid = false;
            break;
        }
        out.push_back(static_cast<wchar_t>(cp));
        k += extra + 1;
    }
    if (valid)
        return out;
    // One bad sequence discards everything decoded so far, so a URI is read wholly as UTF-8 or
    // wholly byte by byte, not as a mixture.
    out.clear();
    for (const char c : uri)
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Takes the token out of the chain without deleting it; the caller deletes it or lets it go.
// Neighbours are changed only where they still point at the token, so a partly relinked chain is
// not damaged. The tokenizer's heads move on to the next token, while pCurrent falls back to the
// previous one, which may be null.
void Tokenizer::Unlink(Token* token)
{
    Token* prev = token->pPrev;
    Token* next = token->pNext;
    if (prev && prev->pNext == token)
        prev->pNext = next;
    if (next) {
        if (next->pPrev == token)
            next->pPrev = prev;
        // The stream link of the next token skips over this one, since it would dangle once the
        // caller deletes the token.
        if (next->pPrevInStream == token)
            next->pPrevInStream = token->pPrevInStream;
    }
    if (pFirst == token)
        pFirst = next;
    if (pSecondChain == token)
        pSecondChain = next;
    if (pCurrent == token)
        pCurrent = prev;
    if (pPrevInStream == token)
        pPrevInStream = token->pPrevInStream;
    token->pNext = token->pPrev = nullptr;
}

// Appends one glyph to the current token, starting it first when it is empty. Here y is the
// baseline and y - h the top. Fails when there is no current token or no font.
void Tokenizer::Create1CharToken(UCS2Char ch, float x, float y, float w, float h, Color color,
                                 std::shared_ptr<Font> font, int zOrder, int clipId, int rotation)
{
    Token* current = pCurrent;
    if (!current)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (!font)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (current->bEmpty)
        current->CreateToken(Token::Text, x, y, x + w, y - h, bPlainTextSource, zOrder, clipId, rotation);
    // A token must not become its own stream predecessor, or walks along pPrevInStream would
    // circle on it.
    if (pPrevInStream && pPrevInStream != current)
        current->pPrevInStream = pPrevInStream;
    current->bEmpty = false;
    // Read before the character is appended, so n is the new character's index. The slots run
    // parallel to the text, and InsertSpacesInGaps relies on that; glyphs past kGlyphSlots are not
    // measured.
    const std::size_t n = current->sText.size();
    if (n < kGlyphSlots) {
        vGlyphX[n] = x;
        vGlyphWidth[n] = w;
    }
    current->fCharHeight = h;
    const FontID id = pDocument->OutputFonts.GetFontID(font, h, color, IsCharInRichCharSet(ch));
    current->PushBackChar(ch, id, x, false);
    // Must follow PushBackChar, because it takes the advance for the character just appended.
    current->CountCharWidth(w);
}

// Opens, extends or ends a link range of the current token, depending on whether (x, y) lies in a
// link. Positions are 1-based, so the text length is the position of the last character: a link
// met at length 3 and still met at length 5 gives the range 3 to 5.
void Tokenizer::AddHyperLink(float x, float y)
{
    Page::Ptr holder;
    const Page* page = AssemblyPage(holder);
    Token* current = pCurrent;
    if (!page || !page->LinkAnnotations || !current)
        return;
    const std::vector<PDF::AnnotationHyperLink::Ptr>& links = page->LinkAnnotations->m_HyperLinks;
    // Where links overlap, the first one in the page's list wins.
    int hit = -1;
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i] && links[i]->Contains(x, y)) {
            hit = static_cast<int>(i);
            break;
        }
    }
    Token& t = *current;
    if (hit < 0) {
        // Leaving the link ends the range: its iLast stays as last written, and the next hit opens
        // a new range.
        if (t.iLinkIndex >= 0)
            t.iLinkIndex = -1;
        return;
    }
    const int count = t.GetLinkCount();
    const auto length = static_cast<std::int32_t>(t.sText.size());
    if (t.iLinkIndex >= 0) {
        if (count > 0)
            t.aLinks[static_cast<std::size_t>(count - 1)].iLast = length;
        return;
    }
    // Both slots are taken: further links of this token are not recorded, and iLinkIndex stays -1.
    if (count >= static_cast<int>(t.aLinks.size()))
        return;
    Token::HyperLink& range = t.aLinks[static_cast<std::size_t>(count)];
    t.iLinkIndex = hit;
    range.sUrl = UriCharacters(links[static_cast<std::size_t>(hit)]->m_URI);
    range.iFirst = range.iLast = length;
    t.iLinkCount = count + 1;
}

// Withdraws a row of one repeated character that was drawn in pieces, walking back along the
// stream from `token`. Each piece must end within one point of where the piece after it began, lie
// on the same baseline and start with `ch`. The pieces are emptied and moved off the page, but
// stay in the chain.
void EliminatePrevGarbageTokens(Token* token, UCS2Char ch, float x, float y)
{
    // Bounded, so that a loop of stream links cannot hang a page.
    std::size_t steps = 0;
    for (Token* u = token; u && steps < 1000000; u = u->pPrevInStream, ++steps) {
        if (u->sText.empty() || std::fabs(u->fXMaxRaw - x) > 1.0f || std::fabs(u->fYBottom - y) > 1.0f ||
            u->sText[0] != ch)
            return;
        // Taken before the box is overwritten: it is where the next piece back has to end. For
        // pieces at 100 to 120 and 80 to 100, x goes from 120 to 100 and then to 80.
        x = u->fXMin;
        // A token that only starts with `ch` keeps its text, but the walk continues past it.
        if (AllOf(u->sText, static_cast<char16_t>(ch))) {
            u->bEmpty = true;
            u->bActive = false;
            u->fXMin = u->fXMax = u->fXMaxRaw = u->fYTop = u->fYBottom = kOffPage;
        }
    }
}

// Splits a token at x: the left part stays in `token`, the right part becomes a new token directly
// after it in the chain. Blanks at the cut are dropped from both. On false nothing has changed.
bool Tokenizer::bSplitToken(Token* token, float x, bool oneChar)
{
    if (!token)
        return false;
    Token& t = *token;
    CheckToken(t, CORVANTA_HERE);
    const std::size_t n = t.sText.size();
    if (x <= t.fXMin || x >= t.fXMax || t.bEmpty || n < 2)
        return false;
    const std::vector<float>& cx = t.vCharX;
    // The positions are compared with x below, so a token with a character outside its own box is
    // not split.
    for (const float v : cx)
        if (v < t.fXMin || v > t.fXMax)
            return false;
    // Unless a single character is to be inserted, the cut may not fall well inside the first
    // character or after the start of the last one. With characters at 10 and 20, x must be at
    // least 16.
    if (!oneChar && (x < cx[1] - 0.4f * std::max(0.0f, cx[1] - cx[0]) || x > cx[n - 1]))
        return false;
    // Finds j, the first character of the right part: the one whose left edge is nearest to x, or
    // the last one when x lies beyond it. With edges 10, 20 and 30, x = 26 gives the third
    // character and x = 24 the second. Reaching the first character means there would be no left
    // part.
    std::size_t j = n - 1;
    for (;;) {
        if (x > cx[j])
            break;
        if (x > cx[j - 1] && cx[j] - x < x - cx[j - 1])
            break;
        --j;
        if (j < 1)
            return false;
    }
    // A character with combining marks on it stays whole: its marks share
    // its x and go with it. So does a surrogate pair, whose second half may
    // lie at the middle of the character (each half drawn with half its
    // advance).
    while (j < n && ((cx[j] == cx[j - 1] && IsCombiningMark(t.sText[j])) ||
                     (t.sText[j] >= 0xDC00 && t.sText[j] <= 0xDFFF && t.sText[j - 1] >= 0xD800 &&
                      t.sText[j - 1] <= 0xDBFF)))
        ++j;
    if (j >= n)
        return false;

    // The copy takes over every field, so the right part already has the right edges and the drawn
    // leader of the whole; only its front has to be removed.
    Token* right = new Token(t);
    Token* after = t.pNext;
    if (after) {
        after->pPrev = right;
        after->pPrevInStream = right;
    }
    t.pNext = right;
    right->pPrev = right->pPrevInStream = token;
    right->pNext = after;

    // Counted before either part is edited, because t loses its tail further down.
    std::size_t spaces = 0;
    while (j + spaces < n && t.sText[j + spaces] == u' ')
        ++spaces;
    for (std::size_t k = 0; k < j + spaces; ++k)
        right->RemoveFirstChar();
    // When only blanks followed the cut, the right part is left without characters. It still
    // stands in the chain, marked empty, and the split still returns true.
    if (!right->vCharX.empty()) {
        right->fXMin = right->vCharX.front();
    } else {
        right->fXMin = t.fXMax;
        right->bEmpty = true;
    }
    while (t.sText.size() > j)
        t.RemoveLastChar();
    // The drawn leader follows the right part only.
    t.sLeaderText.clear();
    t.vLeaderX.clear();
    t.vLeaderFontIds.clear();
    t.fDotsEndX = -1.0f;
    // The left part has to end before the right one begins. In the case of x = 24 above, the right
    // part starts at 20, so the left one ends at 19.9. This also replaces the edges that
    // RemoveLastChar set.
    if (x >= right->fXMin)
        x = right->fXMin - 0.1f;
    t.fXMax = t.fXMaxRaw = t.fXMaxClosed = x;
    t.iDateKind = DateKind(t, pDocument);
    right->iDateKind = DateKind(*right, pDocument);
    return true;
}

// Joins the text of `second` into `first`, in reading order and with a blank where the page shows
// a word gap. `second` is neither changed nor unlinked; the caller removes it. Returns true as
// well when `second` has no text to give, leaving `first` as it was. A newLeft of 0 or more moves
// the left one of the two to start there; a negative one moves nothing.
bool Tokenizer::bMergeTokens(Token* first, Token* second, bool noSpace, float newLeft)
{
    if (!first || !second || first == second)
        return false;
    Token& a = *first;
    Token& b = *second;
    const bool rotated = bRotatedLayout && (a.iRotation != 0 || b.iRotation != 0);
    if ((b.bEmpty && !rotated) || b.iType != Token::Text || b.pImage || b.sText.empty())
        return true;
    CheckToken(a, CORVANTA_HERE);
    CheckToken(b, CORVANTA_HERE);

    bool aFirst = a.fXMin < b.fXMin;
    // Twice the middle heights, and half the heights.
    const double midA = static_cast<double>(a.fYBottom) + a.fYTop;
    const double midB = static_cast<double>(b.fYBottom) + b.fYTop;
    const double halfA = 0.5 * (static_cast<double>(a.fYBottom) - a.fYTop);
    const double halfB = 0.5 * (static_cast<double>(b.fYBottom) - b.fYTop);
    // A token over the other (the markers of a plot drawn close together,
    // two lines of small print in one row), their middles further apart
    // than half the smaller height, is a word of its own: a blank parts
    // them.
    bool stacked = false;
    // The middles are doubled, so this asks for a distance above a quarter of the smaller height.
    // At height 10, middles 3 apart give 6 > 5: the upper token is read first, if one centre lies
    // within the other's width. Only middles more than 5 apart count as stacked.
    if (std::fabs(midA - midB) > std::min(halfA, halfB)) {
        const double centreA = static_cast<double>(a.fXMin) + a.fXMax;
        const double centreB = static_cast<double>(b.fXMin) + b.fXMax;
        if ((2.0 * b.fXMin < centreA && centreA < 2.0 * b.fXMax) ||
            (2.0 * a.fXMin < centreB && centreB < 2.0 * a.fXMax)) {
            aFirst = midA < midB;
            stacked = std::fabs(midA - midB) > 2.0 * std::min(halfA, halfB);
        }
    }
    // p is the left (or upper) token and q the other. They decide about the gap, while lead and
    // trail below decide the order of the text; the two differ only for rotated tokens.
    const Token& p = aFirst ? a : b;
    const Token& q = aFirst ? b : a;
    const float shift = newLeft >= 0.0f ? p.fXMin - newLeft : 0.0f;
    const float gap = q.fXMin - (p.fXMax - shift);
    // Between a figure and a letter (a number and its unit) a thin space,
    // a sixth of the size, is a word gap too.
    // A plot's marker is a word of its own beside any other token.
    const auto marker = [](const Token& t) {
        return t.HasInk() && !t.vCharInk.empty() &&
               std::all_of(t.vCharInk.begin(), t.vCharInk.end(), [](const Token::CharInk& c) { return c.bMarker; });
    };
    bool space = !noSpace && (stacked || marker(a) || marker(b) || gap >= 0.5f * p.fAvgCharWidth);
    // At size 12 the limit is 1.44, so a thin space of 2 parts "5" from "k", although it is below
    // half a mean width of 6.
    if (!space && !noSpace && !p.sText.empty() && !q.sText.empty() && gap >= 0.12f * std::fabs(p.fCharHeight)) {
        const auto digit = [](UCS2Char c) { return c >= u'0' && c <= u'9'; };
        const auto letter = [&digit](UCS2Char c) { return !digit(c) && CIsAlpha(static_cast<wint_t>(c)) != 0; };
        const UCS2Char before = p.sText.back();
        const UCS2Char after = q.sText.front();
        space = digit(before) ? letter(after) : digit(after) && letter(before);
    }
    // For rotated text, x does not give the reading order: `second` is always put after `first`.
    if (rotated)
        aFirst = true;
    const Token& lead = aFirst ? a : b;
    const Token& trail = aFirst ? b : a;

    std::u16string text;
    std::vector<FontID> fonts;
    std::vector<float> xs;
    std::vector<Token::CharInk> ink;
    // The ink goes with the characters when both tokens have it.
    const bool inked = lead.HasInk() && trail.HasInk();
    const std::size_t total = lead.sText.size() + trail.sText.size() + 1;
    text.reserve(total);
    fonts.reserve(total);
    xs.reserve(total);
    for (std::size_t k = 0; k < lead.sText.size(); ++k) {
        text.push_back(lead.sText[k]);
        fonts.push_back(lead.vFontIds[k]);
        xs.push_back(lead.vCharX[k] - shift);
        if (inked) {
            Token::CharInk moved = lead.vCharInk[k];
            moved.fLeft -= shift;
            moved.fRight -= shift;
            ink.push_back(moved);
        }
    }
    if (space) {
        text.push_back(u' ');
        // The trailing fonts are needed only when `first` has no characters; `second` has been
        // checked to have some.
        fonts.push_back(!lead.vFontIds.empty() ? lead.vFontIds.back() : trail.vFontIds.front());
        xs.push_back(p.fXMax - shift);
        if (inked)
            ink.push_back(Token::CharInk{xs.back(), xs.back(), -1});
    }
    text.append(trail.sText);
    fonts.insert(fonts.end(), trail.vFontIds.begin(), trail.vFontIds.end());
    xs.insert(xs.end(), trail.vCharX.begin(), trail.vCharX.end());
    if (inked)
        ink.insert(ink.end(), trail.vCharInk.begin(), trail.vCharInk.end());

    // When `first` leads, it takes the right edges of `second`; otherwise it keeps its own, as it
    // ends the text, and only its left edge moves.
    if (aFirst) {
        a.fXMin -= shift;
        a.fCharHeight = b.fCharHeight;
        if (!(bRotatedLayout && b.iRotation != 0)) {
            a.fXMax = b.fXMax;
            a.fXMaxRaw = b.fXMaxRaw;
            a.fXMaxClosed = b.fXMaxClosed;
        }
    } else {
        a.fXMin = b.fXMin - shift;
    }
    // The drawn leader of the part that ends the merged token is kept.
    if (!trail.sLeaderText.empty() && &trail == &b) {
        a.sLeaderText = b.sLeaderText;
        a.vLeaderX = b.vLeaderX;
        a.vLeaderFontIds = b.vLeaderFontIds;
    }
    a.sText.swap(text);
    a.vFontIds.swap(fonts);
    a.vCharX.swap(xs);
    a.vCharInk.swap(ink);
    // The text has changed, so what was recognised in it no longer holds.
    a.iDateKind = -1;
    a.bIsNumber = false;
    if (a.uUniformFontId != b.uUniformFontId)
        a.uUniformFontId = 0;
    return true;
}

// Puts `inner` into the text of `host`, in place of the characters it was drawn over. The host is
// cut at both edges of `inner` and joined again around it; blanks lost at the cuts come back where
// bMergeTokens finds a word gap. On true `inner` has been deleted; on false nothing has changed.
bool Tokenizer::bInsertToken(Token* host, Token* inner)
{
    if (!host || !inner || host == inner)
        return false;
    if (!bSplitToken(host, inner->fXMin, CharCount(inner->sText, 1) == 1))
        return false;
    Token* middle = host->pNext;
    bMergeTokens(host, inner, false, -1.0f);
    // `middle` now begins under `inner`. If it can be cut again, its first part is what `inner`
    // covers and is dropped, and only `rest` goes back into the host.
    if (bSplitToken(middle, inner->fXMax, false)) {
        Token* rest = middle->pNext;
        bMergeTokens(host, rest, false, -1.0f);
        Token* after = rest->pNext;
        if (after) {
            after->pPrevInStream = host;
            after->pPrev = host;
        }
        host->pNext = after;
        delete rest;
    } else {
        // With no second cut, the piece is kept whole or dropped whole. For a piece from 50 to 100
        // and an `inner` ending at 60, 40 lies outside and 10 beneath, so it is kept.
        if (middle->fXMax - inner->fXMax > inner->fXMax - middle->fXMin)
            bMergeTokens(host, middle, false, -1.0f);
        Token* after = middle->pNext;
        if (after) {
            after->pPrevInStream = host;
            after->pPrev = host;
        }
        host->pNext = after;
    }
    delete middle;
    // The inner token may lie anywhere in the chain (also right after the
    // pieces just deleted): take it out before it goes.
    Unlink(inner);
    delete inner;
    return true;
}

// Resolves a token drawn over an earlier one; the result is left in the earlier token, which keeps
// its place in the chain. On true `token` has been deleted and must not be used again; on false it
// still exists. The order of the cases matters: rows and single dots are handled before the test
// for an empty token, since they may be marked empty.
bool Tokenizer::bMergeOverlapped(Token* token)
{
    if (!token || !token->bOverlaps || !token->pOverlapped || token->pOverlapped == token)
        return false;
    Token& t = *token;
    Token& o = *token->pOverlapped;
    CheckToken(t, CORVANTA_HERE);
    CheckToken(o, CORVANTA_HERE);
    FontTrackers& fonts = pDocument->OutputFonts;

    // A token moved off the page has lost its box but not its characters, so its right end is
    // estimated from the last one.
    float reach = t.fXMax;
    if (t.fXMax < -99000.0f && !t.vCharX.empty())
        reach = t.vCharX.back() + t.fAvgCharWidth;
    // The characters of the earlier token that lie under this one: a is the last to start at or
    // before its first character, e the last to start at or before its right end. Either is -1
    // when there is none.
    int a = -1;
    int e = -1;
    for (std::size_t k = 0; k < o.vCharX.size(); ++k) {
        if (!t.vCharX.empty() && o.vCharX[k] <= t.vCharX.front())
            a = static_cast<int>(k);
        if (o.vCharX[k] <= reach)
            e = static_cast<int>(k);
    }
    const auto underlineAll = [&fonts](Token& x) {
        for (FontID& id : x.vFontIds)
            id = fonts.GetUnderlined(id);
    };
    const auto deleteToken = [this](Token* x) {
        Unlink(x);
        delete x;
    };

    const std::u16string& text = t.sText;
    const bool underscoreRow = !text.empty() && text.back() == u'_' &&
                               std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u'_' || c == u' '; });
    const bool hyphenRow = !text.empty() && AllOf(text, u'-');
    if (underscoreRow || hyphenRow) {
        const double size = o.dFontSize;
        const double d = static_cast<double>(t.fYBottom) - o.fYBottom;
        // Underscores underline from up to half a size above or below the baseline, hyphens only
        // from below it, as on the baseline they would strike through or join. At size 10, a
        // hyphen row 4 above changes no font. The row is deleted in either case.
        if (e >= 0 && (underscoreRow ? std::fabs(d) < 0.5 * size : (0.0 < d && d < size)))
            for (int k = std::max(a - 1, 0); k <= e; ++k)
                o.vFontIds[static_cast<std::size_t>(k)] = fonts.GetUnderlined(o.vFontIds[static_cast<std::size_t>(k)]);
        deleteToken(token);
        return true;
    }

    if (AllOf(o.sText, u'-') && o.fYBottom - t.fYBottom > 0.4f * o.fCharHeight) {
        // A row of hyphens below the text underlines it. The row goes and
        // the text takes its place, so that it stays in the output.
        underlineAll(t);
        // Holds if the function returns on the next test; otherwise the copy below overwrites it.
        o.bEmpty = true;
        o.bSetAside = false;
        if (t.bEmpty)
            return false;
        Unlink(token);
        o.CleanAndCopyWithoutLinks(t);
        delete token;
        return true;
    }

    if (text.size() == 1 && text[0] == u'.') {
        const float middle = (t.fXMin + t.fXMax) / 2.0f;
        if (o.fXMin <= middle && middle <= o.fXMax && std::fabs(t.fYBottom - o.fYBottom) < 0.5f * o.fCharHeight) {
            // bMergeTokens ignores an empty second token, so the mark has to go before the dot can
            // be joined.
            t.bEmpty = false;
            // The dot goes between two characters if the text can be cut there, otherwise it is
            // merged as a neighbour.
            if (!bInsertToken(&o, token)) {
                bMergeTokens(&o, token, false, -1.0f);
                deleteToken(token);
            }
            return true;
        }
    }
    if (t.bEmpty)
        return false;

    // Text typed over a row of underscores is underlined itself, because inserting it drops the
    // underscores beneath.
    if (a >= 0 && a <= e && o.sText[static_cast<std::size_t>(a)] == u'_') {
        bool underscores = true;
        for (int k = a; k < e; ++k)
            underscores = underscores && o.sText[static_cast<std::size_t>(k)] == u'_';
        if (underscores)
            underlineAll(t);
    }

    if (bInsertToken(&o, token))
        return true;
    // The token covers the start of the earlier one: only what lies to the right of it is kept and
    // joined to it, and the result moves into the earlier record.
    if (bSplitToken(&o, t.fXMax, false)) {
        Token* rest = o.pNext;
        bMergeTokens(token, rest, false, -1.0f);
        Unlink(token);
        deleteToken(rest);
        o.CleanAndCopyWithoutLinks(t);
        delete token;
        return true;
    }
    const float m = o.fXMin;
    const float big = o.fXMax;
    // Neither cut worked. Both texts are kept if the token starts in the right half of the other
    // or ends in its left half. Over a text from 0 to 100, a token from 60 to 110 or from 10 to 40
    // is merged, while one from 20 to 80 replaces it.
    if (big - t.fXMin <= t.fXMin - m || big - t.fXMax > t.fXMax - m) {
        bMergeTokens(&o, token, false, -1.0f);
        deleteToken(token);
        return true;
    }
    Unlink(token);
    o.CleanAndCopyWithoutLinks(t);
    delete token;
    return true;
}

// Tries the first semicolon as a misread thousands comma, and restores it if the result is no
// number. At least three characters must follow: "1;234" is tried as "1,234", but "12;50" is left
// alone.
bool Tokenizer::bReplaceSemiColonAfterOCR(std::u16string& text)
{
    if (text.size() <= 4)
        return false;
    const std::size_t at = text.find(u';');
    if (at == std::u16string::npos || at >= text.size() - 3)
        return false;
    const Options& options = pDocument->ConvOptions;
    text[at] = u',';
    if (IsAnyKindOfNumberStrict(text, options.GetTrailMinusesExcel(), 0, options.GetEuropNumbers()) == 1)
        return true;
    text[at] = u';';
    return false;
}

bool Tokenizer::bReplaceDotsAndSpacesWithCommasAfterOCR(Token* token)
{
    if (!token || token->sText.size() < 9)
        return false;
    std::u16string& text = token->sText;
    const Options& options = pDocument->ConvOptions;
    const auto isNumber = [&]() {
        return IsAnyKindOfNumberStrict(text, options.GetTrailMinusesExcel(), 0, options.GetEuropNumbers()) == 1;
    };
    long dot = -1;
    long comma = -1;
    long space = -1;
    for (std::size_t i = 0; i < text.size() && space < 0; ++i) {
        const char16_t c = text[i];
        if (c == u'.') {
            dot = static_cast<long>(i);
        } else if (c == u',') {
            if (dot >= 0) {
                // A dot ahead of a comma may be a misread thousands separator: "1.234,567" is
                // tried as "1,234,567". The search ends here either way, with the dot restored on
                // failure.
                text[static_cast<std::size_t>(dot)] = u',';
                if (isNumber())
                    return true;
                text[static_cast<std::size_t>(dot)] = u'.';
                return false;
            }
            comma = static_cast<long>(i);
        } else if (c == u' ' && comma > 0) {
            space = static_cast<long>(i);
        }
    }
    if (space < 0)
        return false;
    const auto length = static_cast<long>(text.size());
    // Three characters after the last comma, the blank stands for a separator: a decimal point
    // when two characters follow, else a comma. "12,345 67" becomes "12,345.67" and "1,234 567"
    // becomes "1,234,567". A blank elsewhere is removed.
    if (space == comma + 4)
        text[static_cast<std::size_t>(space)] = space == length - 3 ? u'.' : u',';
    else
        token->RemoveChar(static_cast<std::size_t>(space));
    return true;
}

// Inserts blanks where glyphs of a word stand a word gap apart. It needs the glyph slots filled
// for this very token, and runs only if some gaps are wide and others nearly nil, so that evenly
// spaced-out text is not broken up.
void Tokenizer::InsertSpacesInGaps(Token* token)
{
    if (!token)
        return;
    Token& t = *token;
    const double size = t.dFontSize;
    const std::size_t length = t.sText.size();
    if (length < 2 || length > 998 || !(fMaxGlyphGap > 0.2 * size) || !(fMinGlyphGap < 0.1f))
        return;
    CheckToken(t, CORVANTA_HERE);
    for (std::size_t i = 0; i + 1 < t.sText.size() && t.sText.size() < 999; ++i) {
        // Slots out of step with the token's characters give no usable width, so such a pair is
        // skipped.
        if (std::fabs(vGlyphX[i] - t.vCharX[i]) >= 0.01f || std::fabs(vGlyphX[i + 1] - t.vCharX[i + 1]) >= 0.01f)
            continue;
        // The gap runs from the end of one glyph to the start of the next. At size 10, a glyph at
        // 20 of width 5 and the next at 28 leave 3, which lies between 2 and 5 and gets a blank.
        const double gap = static_cast<double>(t.vCharX[i + 1]) - t.vCharX[i] - vGlyphWidth[i];
        if (gap < 0.2 * size || gap > 0.5 * size)
            continue;
        // Opens slot i + 1, moving from the end so that nothing is overwritten unread. It must run
        // before InsertChar, as it counts on the old text length.
        for (std::size_t k = t.sText.size(); k > i + 1; --k) {
            vGlyphX[k] = vGlyphX[k - 1];
            vGlyphWidth[k] = vGlyphWidth[k - 1];
        }
        t.InsertChar(i + 1, u' ', t.vFontIds[i], t.vCharX[i]);
        const float end = vGlyphX[i] + vGlyphWidth[i];
        t.vCharX[i + 1] = end;
        vGlyphX[i + 1] = end;
        // The blank fills the gap exactly, so the next round measures 0 after it and inserts no
        // second one.
        vGlyphWidth[i + 1] = vGlyphX[i + 2] - end;
    }
}

double Tokenizer::dCurTokCharSize(double fontSize)
{
    const Token* current = pCurrent;
    if (!current)
        return 0.0;
    double r = current->fAvgCharWidth;
    const double whole = std::trunc(fontSize);
    // The mean is replaced by 0.6 of the font size when the two are of a plausible proportion.
    // With a mean of 5, size 10 gives 6, but size 30 exceeds five times the mean and leaves 5.
    if (whole > 0.8 * r && 5.0 * r > whole)
        r = 0.6 * fontSize;
    const std::size_t n = std::min(current->sText.size(), current->vCharX.size());
    if (n >= 2 && current->sText[n - 1] == u' ') {
        const double x = current->vCharX[n - 1];
        // A final blank that starts left of the last glyph's right end limits the result to the
        // distance between them: with 6 so far, a blank at 48 and an end at 50, the result is 2.
        if (x > current->fXMin && current->fXMaxRaw - 0.2 * r > x)
            r = std::min(r, current->fXMaxRaw - x);
    }
    return r;
}

// Measures to the next token of the chain when it is on the same row, otherwise to the right edge
// of the page. Rows must have been computed before. The result is negative when the tokens
// overlap.
double Tokenizer::dDistToNextToken(std::shared_ptr<Page> page, Token* token)
{
    if (!page || !token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (token->pNext && token->pNext->iRow == token->iRow)
        return static_cast<double>(token->pNext->fXMin) - token->fXMax;
    return static_cast<double>(page->GetPageWidth(true)) - token->fXMax;
}

// Compares a glyph with a token by height only; the horizontal arguments are not used. Returns 1
// when they share a line, 2 for a glyph beside a raised asterisk, otherwise 0.
int Tokenizer::iOverlapY(Token* token, UCS2Char ch, float, float y, float, float h)
{
    if (!token || token->bEmpty || token->sText.empty())
        return 0;
    const double bottom = token->fYBottom;
    const double top = token->fYTop;
    const double height = bottom - top;
    const double gy = y;
    const double gh = h;
    // For a token from 88 to 100 and a glyph of height 12 on baseline 104, 98.2 > 98 and 98 > 89.8
    // both hold: they overlap. On baseline 112 the first test fails. Hyphens and underscores have
    // limits of their own, as their ink fills little of the glyph's height.
    const bool lower = ch == u'-' ? bottom > gy - 0.51 * gh : bottom - 0.15 * height > gy - 0.5 * gh;
    bool upper = ch == u'_' ? gy - std::min(7.0, 0.4 * gh) > top + 0.1 * height
                            : gy - std::min(7.0, 0.5 * gh) > top + 0.15 * height;
    if (lower) {
        if (AllOf(token->sText, u'-'))
            upper = gy - std::min(7.0, 0.3 * gh) > top + 0.1 * height;
        if (upper)
            return 1;
        if (AllOf(token->sText, u'_') && gy - 0.15 * gh > bottom - 0.6 * height)
            return 1;
    }
    if (token->sText.size() == 1 && token->sText[0] == u'*') {
        // The glyph's upper part has to reach the lower half of the asterisk: with its box from 88
        // to 100 and a glyph of height 12 on baseline 108, 97.8 lies between 94 and 100.
        const double reach = gy - 0.85 * gh;
        if ((bottom + top) / 2.0 < reach && reach < bottom)
            return 2;
    }
    return 0;
}

bool isDigitOrClosedBracket(UCS2Char c)
{
    return c == u')' || (c >= u'0' && c <= u'9');
}

// Removes one line by moving the later ones down, so their indices drop by one and a loop over the
// lines must look at the same index again. The vector keeps its size; VGVertLineCount alone tells
// how many entries are valid.
void RemoveVertLine(std::shared_ptr<Page> page, int index)
{
    if (!page || index < 0 || index >= page->VGVertLineCount)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, index);
    std::vector<VGVertLine>& lines = page->VGVertLines;
    const auto count = std::min(static_cast<std::size_t>(page->VGVertLineCount), lines.size());
    for (std::size_t k = static_cast<std::size_t>(index); k + 1 < count; ++k)
        lines[k] = lines[k + 1];
    --page->VGVertLineCount;
}

} // namespace VUD
} // namespace Corvanta
