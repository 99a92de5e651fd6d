// Glyph-to-token assembly: every glyph of a page, and every image drawn on
// it, enters the token chain through AddNewGlyph. In a fixed order a glyph is
// dropped, split (ligatures), counted into a dot leader, hidden under a later
// opaque drawing, absorbed by a glyph drawn at the same place
// (TokenizerOverlap.cpp), appended to the current token, with inferred spaces
// and raised or lowered marks, or made the start of a new token (whether it
// joins is decided in TokenizerGlyphJoining.cpp, the storing is done in
// TokenizerGlyphStoring.cpp). Combining marks wait here for their base.

#include "converter/Layout/TokenizerAssembly.h"
#include "converter/CharRemap.h"
#include "converter/Document.h"
#include "converter/FontNames.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphAssemblyParts.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <utility>

namespace Corvanta {
namespace VUD {

using namespace GlyphAssembly;

namespace {

// Tokens of spaces alone that a combining mark looks back over for its base.
constexpr std::size_t kMarkLookBack = 4;

// How far apart, in ems, two baselines may lie and still be one line of
// text drawn at one place.
constexpr double kOneLineEm = 0.05;

// A spacing accent (grave, circumflex, diaeresis, macron, acute, cedilla,
// the spacing modifiers, the Greek and kana spacing accents): drawn without
// advance, it sits on the letter it follows.
bool IsSpacingAccent(UCS2Char c)
{
    return c == u'^' || c == u'`' || c == 0x00A8 || c == 0x00AF || c == 0x00B4 || c == 0x00B8 ||
           (c >= 0x02B9 && c <= 0x02FF) || c == 0x0384 || c == 0x0385 || (c >= 0x1FBD && c <= 0x1FC1) ||
           (c >= 0x1FCD && c <= 0x1FCF) || (c >= 0x1FDD && c <= 0x1FDF) || (c >= 0x1FED && c <= 0x1FEF) ||
           c == 0x1FFD || c == 0x1FFE || c == 0x309B || c == 0x309C || c == 0xFF3E || c == 0xFF40 || c == 0xFFE3;
}

// The width of the box a glyph without advance takes from its font's em
// (the glyph height): a whole em for the wide characters of East Asian
// text (CJK ideographs, kana, hangul, full-width forms; the high surrogates
// of the ideograph planes and of the emoji), half an em for any other.
float EmBoxWidth(UCS2Char c, float h)
{
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
                      (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                      (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xD83C && c <= 0xD83E) ||
                      (c >= 0xD840 && c <= 0xD87F) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) ||
                      (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
    return (wide ? 1.0f : 0.5f) * std::fabs(h);
}

// The combining marks drawn through their base (strokes, slashes, the
// enclosing reverse solidus and its kin): TeX's negation slash is one.
bool IsOverlayMark(UCS2Char c)
{
    return (c >= 0x0334 && c <= 0x0338) || c == 0x20D2 || c == 0x20D3 || c == 0x20E5 || c == 0x20E6 || c == 0x20EA ||
           c == 0x20EB;
}

// Combining marks and letters of the right-to-left scripts (Hebrew, Arabic,
// Syriac, Thaana and their extensions, the presentation forms).
bool IsRightToLeftMark(UCS2Char c)
{
    return IsCombiningMark(c) && ((c >= 0x0590 && c <= 0x08FF) || c == 0xFB1E);
}

bool IsRightToLeftLetter(UCS2Char c)
{
    return !IsCombiningMark(c) &&
           ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE));
}

} // namespace

Tokenizer::GlyphRun::GlyphRun(Tokenizer& tokenizer) : m_tokenizer(tokenizer)
{
    ++m_tokenizer.uChainChanges;
    m_tokenizer.pRunPage = m_tokenizer.pPage.lock();
    m_tokenizer.bInGlyphRun = true;
}

Tokenizer::GlyphRun::~GlyphRun()
{
    m_tokenizer.bInGlyphRun = false;
    m_tokenizer.pRunPage.reset();
    ++m_tokenizer.uChainChanges;
    m_tokenizer.oLineNeighbours = LineNeighbours();
    m_tokenizer.oBandTokens = BandTokens();
}

FontID Tokenizer::GlyphFontId(const NewGlyph& g, UCS2Char ch)
{
    const bool rich = IsCharInRichCharSet(ch);
    // The table has one id for each key: the glyph's own id answers for a
    // character of the same set.
    if (g.fontId != 0 && rich == g.fontIdRich)
        return g.fontId;
    return pDocument->OutputFonts.GetFontID(g.font().get(), g.h, g.color, rich);
}

// One glyph as it is handed to the tokenizer, the caller's word on it for
// this call only, and the current token it meets.
struct Tokenizer::GlyphArrival {
    UCS2Char uChar;
    float fX;
    float fY;
    // The advance; a glyph without one is given its em box.
    float fWidth;
    float fHeight;
    Color uColor;
    const std::shared_ptr<Font>& pFont;
    bool bImage;
    const std::shared_ptr<Image>& pImage;
    Color uImageColor;
    unsigned int uImageRotation;
    bool bImageFlipped;
    bool bKeepSpaces;
    bool bGridGap;
    int iZOrder;
    const RectF* pCrop;
    int iClipId;
    int iRotation;
    bool bClipped;
    UCS2Char uNextChar;
    // What the page shows of the glyph, where the caller said.
    GlyphInk ink;
    // The glyph is a letter of the character before it.
    bool joins = false;
    // A mark comes before its base.
    bool beforeBase = false;
    // The glyph had no advance of its own.
    bool noAdvance = false;
    // The current token (after the overlap step, the one that step left
    // current).
    Token* cur = nullptr;
};

[[gnu::always_inline]] inline void
Tokenizer::AddGlyphInline(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                          const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                          Color uImageColor, unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces,
                          bool bGridGap, int iZOrder, const RectF* pCrop, int iClipId, int iRotation, bool bClipped,
                          UCS2Char uNextChar)
{
    GlyphArrival a{uChar,   fX,     fY,          fWidth,         fHeight,       uColor,      pFont,
                   bImage,  pImage, uImageColor, uImageRotation, bImageFlipped, bKeepSpaces, bGridGap,
                   iZOrder, pCrop,  iClipId,     iRotation,      bClipped,      uNextChar,   {}};
    a.cur = pCurrent;
    // The caller's word on this glyph's ink holds for this call only.
    a.ink = oNextGlyphInk;
    oNextGlyphInk.bSet = false;
    a.joins = bNextGlyphJoins;
    bNextGlyphJoins = false;
    a.beforeBase = bNextMarkBeforeBase;
    bNextMarkBeforeBase = false;
    if (bDroppedAtEntry(a) || bPlacedWithoutAdvance(a))
        return;
    // Every source gives its text a font (the PDF source falls back on the
    // document's); a text glyph without one has no size to measure it by.
    if (!a.bImage && !a.pFont)
        return;
    NewGlyph g;
    DescribeNewGlyph(a, g);
    if (g.ch == iGlyphState && g.ch == u'_' && bGlyphFlag)
        return;
    iGlyphState = g.ch;
    bGlyphFlag = false;
    SetNewGlyphBox(a, g);
    // Ligatures become their letters.
    if (g.r == 0 && !a.bImage && g.ch >= 0xFB00 && g.ch <= 0xFB04) {
        AddLigatureLetters(a, g);
        return;
    }
    // The dot leader that may stand before the next token.
    if (g.r == 0 && g.ch != u' ')
        FollowDotLeader(g);
    if (a.bImage) {
        AddImageToken(g, a.pImage, a.uImageColor, a.uImageRotation, a.bImageFlipped, a.pCrop, a.bClipped);
        return;
    }
    const Options& options = pDocument->ConvOptions;
    if (options.GetUseZOrder() && g.z > 0 && CoverByLaterDrawing(g) == LaterCover::Hidden)
        return;
    // Text after an image or a form widget starts in a token of its own.
    if (a.cur && a.cur->iType != Token::Text) {
        StartTextAfterObject(*a.cur, g);
        return;
    }
    if (a.cur && g.r == 0)
        SqueezeHalfEmPunctuation(*a.cur, g);
    OverlapOutcome overlap;
    if (a.cur && options.GetEliminateOverlapped()) {
        overlap = EliminateOverlapped(g);
        if (overlap.kind == OverlapOutcome::Drop)
            return;
        if (overlap.kind == OverlapOutcome::Break) {
            // The overlap step may have made the covered tail the current
            // token.
            StartNewToken(g);
            MarkCurrentOverlapping(overlap);
            return;
        }
        a.cur = pCurrent;
    }
    if (g.r == 0 && a.cur && !overlap.flag && bTokenBegunBetween(*a.cur, g)) {
        StartNewToken(g);
        return;
    }

    if (g.ch == 0x2012 || g.ch == 0x2013)
        g.c = u'-';
    else if (g.ch == 0)
        g.c = u' ';

    if (!a.cur) {
        StartFirstToken(g);
        return;
    }
    if (bJoinsCurrent(g, overlap.flag))
        AppendToCurrent(g);
    else
        StartNewToken(g);
    MarkCurrentOverlapping(overlap);
}

void Tokenizer::MarkCurrentOverlapping(const OverlapOutcome& overlap)
{
    if (overlap.flag && pCurrent) {
        pCurrent->bOverlaps = true;
        pCurrent->pOverlapped = overlap.partner;
    }
}

// Entry filters; true for a glyph the page does not read. A glyph placed by
// a broken matrix can carry infinite or undefined values, which every later
// comparison would take for false: such a glyph has no place on the page.
bool Tokenizer::bDroppedAtEntry(const GlyphArrival& a)
{
    const Options& options = pDocument->ConvOptions;
    if (!std::isfinite(a.fX) || !std::isfinite(a.fY) || !std::isfinite(a.fWidth) || !std::isfinite(a.fHeight))
        return true;
    if (a.cur && a.cur->sText.empty())
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
    // Text of any size the page shows is read, the smallest print and a
    // figure's labels too; a glyph without a height has no size to measure
    // it by.
    if (!a.bImage && !(a.fHeight > 0.0f) && !pDocument->CADConversion)
        return true;
    if (!a.bImage && a.uChar == u'_' && options.GetRemoveAllUnderscores())
        return true;
    if (a.cur && CharCount(a.cur->sText, 1) <= 1) {
        dFirstGap = -1.0;
        bFirstGapPending = false;
    }
    return false;
}

// A glyph without an advance of its own (a font whose widths are 0, as
// vertical text set glyph by glyph writes them, or a damaged width): true
// when it was placed on the character before it (or waits for its base,
// or shows nothing); else it is given its em box.
bool Tokenizer::bPlacedWithoutAdvance(GlyphArrival& a)
{
    Token* cur = a.cur;
    const bool lastAdvanced = bLastGlyphAdvanced;
    if (!a.bImage && a.fWidth > 0.0f)
        bLastGlyphAdvanced = true;
    if (!a.bImage && !(a.fWidth > 0.0f)) {
        // A combining mark belongs to the character it was drawn on, and
        // so does the second half of a surrogate pair: it joins the current
        // word when it lies over or right after that word's last character.
        if (a.pFont && (IsCombiningMark(a.uChar) || (IsLowSurrogate(a.uChar) && cur && !cur->sText.empty() &&
                                                     IsHighSurrogate(cur->sText.back())))) {
            if (bMarkWaitsForNextGlyph(a.uChar, a.beforeBase, a.fX, a.fY, a.fHeight, a.iRotation))
                vPendingMarks.push_back({a.uChar, a.fX, a.fY, a.fHeight, a.iRotation});
            else
                AttachMark(a.uChar, a.fX, a.fY, a.fHeight, a.iRotation);
            return true;
        }
        // A letter of the character before it (the rest of a replacement
        // text, a letter a map entry gives after a mark) joins it the same
        // way; without such a character it stands for itself as below.
        if (a.pFont && a.joins && HasInk(a.uChar) && AttachMark(a.uChar, a.fX, a.fY, a.fHeight, a.iRotation))
            return true;
        // A spacing accent makes the letter under it an accented letter
        // where one exists, as an accent with an advance does.
        if (a.pFont && IsSpacingAccent(a.uChar)) {
            PutAccentOnLastLetter(a.uChar, a.fX, a.fY, a.fHeight, a.iRotation);
            return true;
        }
        if (!a.pFont || !HasInk(a.uChar))
            return true;
        // A letter drawn on the last character read, which has an advance
        // of its own (a vowel sign that a font without a Unicode map of its
        // marks draws under or over its consonant, with a width of 0),
        // belongs to that character, after it, as pdftotext reads it.
        if (lastAdvanced && a.iRotation == 0 && !bPlainTextSource && cur && cur->iType == Token::Text && !cur->bEmpty &&
            !cur->sText.empty() && !cur->vCharX.empty() && !IsSpace(cur->sText.back()) &&
            cur->sText.back() != a.uChar && a.fX >= cur->vCharX.back() - 0.25f * std::fabs(a.fHeight) &&
            a.fX <= cur->fXMaxRaw + 0.05f * std::fabs(a.fHeight) &&
            AttachMark(a.uChar, a.fX, a.fY, a.fHeight, a.iRotation))
            return true;
        // Any other visible character stands for itself: it takes the box
        // its font's em gives it. One that repeats a character already read
        // at its place (a shadow, fake bold) is dropped by the overlap step.
        a.fWidth = EmBoxWidth(a.uChar, a.fHeight);
        // A plot's marker (a glyph of a font without advances) is drawn
        // around its point: its box is centred there.
        if (a.pFont && a.pFont->noAdvances)
            a.fX -= 0.5f * a.fWidth;
        a.noAdvance = true;
        bLastGlyphAdvanced = false;
    }
    return false;
}

// The glyph as the assembly takes it: its font's ids and size, and a few
// characters of known fonts read as the character they show.
void Tokenizer::DescribeNewGlyph(const GlyphArrival& a, NewGlyph& g)
{
    g.ch = a.uChar;
    g.x = a.fX;
    g.y = a.fY;
    g.h = a.fHeight;
    g.color = a.uColor;
    g.fontHeld = &a.pFont;
    g.keepSpaces = a.bKeepSpaces;
    g.z = a.iZOrder;
    g.clipId = a.iClipId;
    g.r = a.iRotation;
    g.next = a.uNextChar;
    g.noAdvance = a.noAdvance;
    if (a.pFont) {
        g.fontIdRich = IsCharInRichCharSet(a.uChar);
        g.fontId = pDocument->OutputFonts.GetFontID(a.pFont.get(), a.fHeight, a.uColor, g.fontIdRich);
        if (const FontTracker* tracker = pDocument->OutputFonts.TrackerAt(g.fontId)) {
            g.S = static_cast<int>(tracker->size + 0.07);
            g.tracker = tracker;
            // The glyphs of a run share their tracker: its name is searched
            // once for the run.
            if (tracker != pFaceNamesAsked.get()) {
                pFaceNamesAsked = pDocument->OutputFonts.GetTrackerFromID(g.fontId);
                bFaceCourier = tracker->faceName.find(L"Courier") != std::wstring::npos;
                bFaceConsole = tracker->faceName.find(L"Console") != std::wstring::npos;
            }
            g.courierName = bFaceCourier;
            g.consoleName = bFaceConsole;
        }
    }
    if ((g.ch == 0x201C || g.ch == 0x201D) && g.FontName() == L"Arial Unicode MS")
        g.ch = u'"';
    else if (g.ch == 0xFFFD && g.FontName() == L"Arial")
        g.ch = u'.';
}

// The glyph's ink and advance; a few characters set too narrow or too wide
// for their ink get a width of their own.
void Tokenizer::SetNewGlyphBox(const GlyphArrival& a, NewGlyph& g)
{
    const bool keepAll = pDocument->ConvOptions.GetKeepAllSpaces();
    g.inkLeft = a.ink.bSet ? a.ink.fLeft : a.fX;
    g.inkRight = a.ink.bSet ? a.ink.fRight : a.fX + a.fWidth;
    g.w = a.fWidth;
    if ((g.ch == u'%' || g.ch == u')') && 0.1f * g.h > a.fWidth)
        g.w = 0.3f * g.h;
    else if (g.ch == 0x00B7 && a.fWidth > 0.9f * g.h)
        g.w = 0.4f * g.h;
    g.gridGap = a.bGridGap && !keepAll;
    g.c = g.ch;
}

// Each letter of a ligature goes on as a glyph of its own.
void Tokenizer::AddLigatureLetters(const GlyphArrival& a, const NewGlyph& g)
{
    static const char16_t* const kLetters[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl"};
    const std::u16string letters = kLetters[g.ch - 0xFB00];
    const float part = g.w / static_cast<float>(letters.size());
    for (std::size_t k = 0; k < letters.size(); ++k) {
        // Each letter shows what the ligature showed of its share.
        const float from = g.x + part * static_cast<float>(k);
        oNextGlyphInk.bSet = true;
        oNextGlyphInk.fLeft = std::min(std::max(from, g.inkLeft), g.inkRight);
        oNextGlyphInk.fRight = std::max(oNextGlyphInk.fLeft, std::min(from + part, g.inkRight));
        AddGlyph(letters[k], g.x + part * static_cast<float>(k), a.fY, part, a.fHeight, a.uColor, a.pFont, false,
                 a.pImage, a.uImageColor, a.uImageRotation, a.bImageFlipped, a.bKeepSpaces, false, a.iZOrder, a.pCrop,
                 a.iClipId, 0, false, 0);
    }
}

// The run of dots the glyph goes on or ends.
void Tokenizer::FollowDotLeader(const NewGlyph& g)
{
    DotsBeforeToken& run = oDotsBefore;
    const bool continues =
        g.ch == u'.' &&
        (run.uCount == 0 || (g.x - run.dX < 2.0 * g.w && g.x > run.dX && std::fabs(g.y - run.dY) < 2.0));
    if (continues) {
        run.dX = g.x;
        run.dY = g.y;
        ++run.uCount;
    } else if (run.uCount >= 6) {
        run.bPending = true;
    } else {
        run = DotsBeforeToken();
    }
}

void Tokenizer::StartTextAfterObject(Token& cur, NewGlyph& g)
{
    Token* text = new Token(Token::Text, g.x, g.y, g.x + g.w, g.y - g.h, bPlainTextSource);
    text->iZOrder = g.z;
    text->pPrevInStream = pPrevInStream;
    text->pPrev = &cur;
    cur.pNext = text;
    pCurrent = text;
    StartNewToken(g);
}

// A token begun between the current token and the glyph.
// The walk reads every token before the current one, for every glyph:
// the bounds it tests against are taken once (an overlap flag passes
// over every token, so there is nothing to walk).
bool Tokenizer::bTokenBegunBetween(Token& current, const NewGlyph& g)
{
    Token* const cur = &current;
    const double xLo = std::min<double>(cur->fXMin, g.x);
    const double xHi = std::max<double>(cur->fXMin, g.x);
    const double yFar = 0.1 * cur->fYBottom + 0.9 * cur->fYTop;
    const double yLo = std::min<double>(cur->fYBottom, yFar);
    const double yHi = std::max<double>(cur->fYBottom, yFar);
    const Token* const overlapped = cur->pOverlapped;
    // A token that starts where the current token starts, on the
    // baseline of both, and reaches past the glyph lies under the word,
    // not between it and the glyph: labels drawn at one place, each over
    // the ones before, go on glyph by glyph as their own words.
    const double line = kOneLineEm * std::fabs(static_cast<double>(g.h));
    const bool rightward = g.x > cur->fXMin && std::fabs(static_cast<double>(g.y) - cur->fYBottom) <= line;
    const double atStart = 0.1 * cur->fAvgCharWidth;
    const auto starts = [&](float left, float bottom, float right) {
        if (!(xLo <= left && left <= xHi))
            return false;
        return !(rightward && g.x < right && std::fabs(static_cast<double>(left) - cur->fXMin) <= atStart &&
                 std::fabs(static_cast<double>(bottom) - cur->fYBottom) <= line);
    };
    const auto onLine = [&](const Token* t) {
        if (t == cur || t->bEmpty || t == overlapped)
            return false;
        const double middle = (static_cast<double>(t->fYBottom) + t->fYTop) / 2.0;
        return yLo <= middle && middle <= yHi;
    };
    bool between = false;
    if (bInGlyphRun) {
        // Within a glyph run the tokens on the current token's line are
        // kept from the glyph before: only their left edges are read.
        LineNeighbours& kept = oLineNeighbours;
        if (!kept.valid || kept.changes != uChainChanges || kept.current != cur || kept.stream != cur->pPrevInStream ||
            kept.overlapped != overlapped || kept.bottom != cur->fYBottom || kept.top != cur->fYTop) {
            kept.lefts.clear();
            kept.bottoms.clear();
            kept.rights.clear();
            kept.next = cur->pPrevInStream;
            kept.steps = 0;
            kept.valid = true;
            kept.changes = uChainChanges;
            kept.current = cur;
            kept.stream = cur->pPrevInStream;
            kept.overlapped = overlapped;
            kept.bottom = cur->fYBottom;
            kept.top = cur->fYTop;
        }
        for (std::size_t i = 0; i < kept.lefts.size() && !between; ++i)
            between = starts(kept.lefts[i], kept.bottoms[i], kept.rights[i]);
        // The rest of the line is gathered only as far as this glyph
        // needs: the walk stops at the first token begun in between.
        while (!between && kept.next && kept.steps < kMaxWalk) {
            Token* t = kept.next;
            kept.next = t->pPrevInStream;
            ++kept.steps;
            if (onLine(t)) {
                kept.lefts.push_back(t->fXMin);
                kept.bottoms.push_back(t->fYBottom);
                kept.rights.push_back(t->fXMaxRaw);
                between = starts(t->fXMin, t->fYBottom, t->fXMaxRaw);
            }
        }
    } else {
        std::size_t steps = 0;
        for (Token* t = cur->pPrevInStream; t && steps < kMaxWalk && !between; t = t->pPrevInStream, ++steps) {
            between = starts(t->fXMin, t->fYBottom, t->fXMaxRaw) && onLine(t);
        }
    }
    return between;
}

// The first token of the chain, or of a chain whose current token was
// taken away.
void Tokenizer::StartFirstToken(NewGlyph& g)
{
    ++uChainChanges;
    Token* first = new Token(Token::Text, g.x, g.y, g.x + g.w, g.y - g.h, bPlainTextSource);
    first->iZOrder = g.z;
    first->iRotation = g.r;
    first->pPrevInStream = pPrevInStream;
    // A chain whose current token was taken away still has its tokens.
    Token* last = pFirst;
    for (std::size_t steps = 0; last && last->pNext && steps < kMaxWalk; ++steps)
        last = last->pNext;
    if (last) {
        last->pNext = first;
        first->pPrev = last;
    } else {
        pFirst = first;
    }
    pCurrent = first;
    StoreFirstChar(g, *first);
}
void Tokenizer::AddNewGlyph(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                            const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                            Color uImageColor, unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces,
                            bool bGridGap, bool bFromOCR, int iZOrder, RectF* pCrop, int iClipId, int iRotation,
                            bool bClipped, UCS2Char uNextChar)
{
    if (GlyphObserver* observer = Draw::GetGlyphObserver()) {
        TokenizerGlyph glyph;
        glyph.uChar = uChar;
        glyph.fX = fX;
        glyph.fY = fY;
        glyph.fWidth = fWidth;
        glyph.fHeight = fHeight;
        glyph.uColor = uColor;
        glyph.pFont = pFont;
        glyph.bImage = bImage;
        glyph.pImage = pImage;
        glyph.uImageColor = uImageColor;
        glyph.uImageRotation = uImageRotation;
        glyph.bImageFlipped = bImageFlipped;
        glyph.bKeepSpaces = bKeepSpaces;
        glyph.bGridGap = bGridGap;
        glyph.bFromOCR = bFromOCR;
        glyph.iZOrder = iZOrder;
        glyph.bHasCrop = pCrop != nullptr;
        if (pCrop)
            glyph.rCrop = *pCrop;
        glyph.iClipId = iClipId;
        glyph.iRotation = iRotation;
        glyph.bClipped = bClipped;
        glyph.uNextChar = uNextChar;
        observer->OnTokenizerGlyph(uPageNumber, glyph);
    }
    // Marks waiting for their base: this glyph takes them when it is a
    // right-to-left letter under them; they follow it into its token.
    bool base = false;
    std::vector<PendingMark> marks;
    if (!vPendingMarks.empty() && !(fWidth <= 0.0f && IsCombiningMark(uChar))) {
        marks.swap(vPendingMarks);
        // A right-to-left letter takes its marks from anywhere over its
        // box (the font's anchors place them); a glyph of another script
        // takes a mark drawn before it that starts over its box or just
        // before it.
        const bool rightToLeft = IsRightToLeftLetter(uChar);
        base = !bImage && iRotation == 0 && fWidth > 0.0f && HasInk(uChar) && !IsCombiningMark(uChar);
        for (const PendingMark& m : marks) {
            const float h = std::fabs(m.fHeight);
            const bool over =
                rightToLeft ? IsRightToLeftMark(m.uMark) && m.fX >= fX - 0.5f * h && m.fX <= fX + fWidth + 0.5f * h
                            : !IsRightToLeftMark(m.uMark) && m.fX >= fX - 0.25f * h && m.fX < fX + fWidth;
            base = base && over && m.iRotation == 0 && std::fabs(m.fY - fY) <= 0.5f * h;
        }
        if (!base)
            for (const PendingMark& m : marks)
                AttachMark(m.uMark, m.fX, m.fY, m.fHeight, m.iRotation);
    }
    // Recognised glyphs never reach the tokenizer: no OCR engine exists.
    AddGlyphInline(uChar, fX, fY, fWidth, fHeight, uColor, pFont, bImage, pImage, uImageColor, uImageRotation,
                   bImageFlipped, bKeepSpaces, bGridGap, iZOrder, pCrop, iClipId, iRotation, bClipped, uNextChar);
    // A right-to-left letter's marks drawn before it come last first (the
    // order in which they were typed is the reverse of the drawing's).
    // Other marks drawn before their base stay before it, in the order
    // drawn, in the base's word: the text gives a negation slash where the
    // page's own text order (and pdftotext) has it.
    if (base && IsRightToLeftLetter(uChar))
        for (auto m = marks.rbegin(); m != marks.rend(); ++m)
            AttachMark(m->uMark, m->fX, m->fY, m->fHeight, m->iRotation);
    else if (base)
        PutMarksBeforeLastChar(marks, uChar);
}

void Tokenizer::PutMarksBeforeLastChar(const std::vector<PendingMark>& marks, UCS2Char base)
{
    Token* t = pCurrent;
    if (!t || t->iType != Token::Text || t->bEmpty || t->sText.empty() || t->sText.back() != base ||
        t->vFontIds.size() != t->sText.size() || t->vCharX.size() != t->sText.size()) {
        // The base went elsewhere (dropped over a glyph drawn before it).
        for (const PendingMark& m : marks)
            AttachMark(m.uMark, m.fX, m.fY, m.fHeight, m.iRotation);
        return;
    }
    std::size_t at = t->sText.size() - 1;
    for (const PendingMark& m : marks) {
        const float x = t->vCharX[at];
        const std::size_t n = std::min(t->sText.size(), kGlyphSlots - 1);
        for (std::size_t k = n; k > at; --k) {
            vGlyphX[k] = vGlyphX[k - 1];
            vGlyphWidth[k] = vGlyphWidth[k - 1];
        }
        t->InsertChar(at, m.uMark, t->vFontIds[at], x);
        if (at < kGlyphSlots - 1) {
            vGlyphX[at] = x;
            vGlyphWidth[at] = 0.0f;
        }
        ++at;
    }
    if (pLastGlyphToken == t)
        uLastGlyphIndex = t->sText.size() - 1;
}

void Tokenizer::PlacePendingMarks()
{
    std::vector<PendingMark> marks;
    marks.swap(vPendingMarks);
    for (const PendingMark& m : marks)
        AttachMark(m.uMark, m.fX, m.fY, m.fHeight, m.iRotation);
}

bool Tokenizer::bMarkWaitsForNextGlyph(UCS2Char mark, bool beforeBase, float x, float y, float h, int r) const
{
    if (r != 0 || bPlainTextSource)
        return false;
    // A further mark of a letter still to come waits with the first.
    if (!vPendingMarks.empty())
        return true;
    if (IsRightToLeftMark(mark))
        return beforeBase;
    if (IsLowSurrogate(mark))
        return false;
    // A mark drawn after its base lies over it: on its line, from the
    // base's start to its end, where a mark without advance drawn right
    // after it stands. One elsewhere (past the last character read, on
    // another line, or with no character to take it) belongs to a glyph
    // still to come.
    const Token* t = pCurrent;
    if (!t || t->iType != Token::Text || t->bEmpty || t->sText.empty() || t->vCharX.empty())
        return true;
    if (IsSpace(t->sText.back()))
        return false;
    const float em = std::fabs(h);
    if (std::fabs(y - t->fYBottom) > 0.75f * em || x < t->vCharX.back() - 0.25f * em)
        return true;
    // Past the end of the last character on its line: only a mark struck
    // through its base is set before it (a font's accents placed after
    // their base may start a little past its end).
    return IsOverlayMark(mark) && x > t->fXMaxRaw + 0.05f * em;
}

void Tokenizer::AddGlyph(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                         const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                         Color uImageColor, unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces,
                         bool bGridGap, int iZOrder, const RectF* pCrop, int iClipId, int iRotation, bool bClipped,
                         UCS2Char uNextChar)
{
    AddGlyphInline(uChar, fX, fY, fWidth, fHeight, uColor, pFont, bImage, pImage, uImageColor, uImageRotation,
                   bImageFlipped, bKeepSpaces, bGridGap, iZOrder, pCrop, iClipId, iRotation, bClipped, uNextChar);
}

bool Tokenizer::AttachMark(UCS2Char mark, float x, float y, float h, int r)
{
    Token* t = pCurrent;
    if (!t)
        return false;
    if (t->iType == Token::Text && !t->bEmpty && !t->sText.empty() && !IsSpace(t->sText.back())) {
        if (t->vFontIds.empty() || std::abs(t->iRotation - r) > 1)
            return false;
        // Unturned text: on the token's baseline band (a font that places
        // its marks by anchors may move a mark's origin well off the base's
        // baseline), and from its start to a little after its last
        // character. Turned text is taken in content order alone.
        if (r == 0) {
            const float reach = 0.25f * std::fabs(h);
            if (std::fabs(y - t->fYBottom) > 0.75f * std::fabs(h) || x < t->fXMin - reach ||
                x > std::max(t->fXMaxClosed, t->fXMaxRaw) + reach)
                return false;
        }
        // The mark takes its base character's place and box: a glyph drawn
        // next, at the mark's own x, is then not taken for one drawn over the
        // mark, nor the base's advance for a gap after the mark.
        const std::size_t index = t->sText.size();
        const float at = t->vCharX.empty() ? x : t->vCharX.back();
        if (index < kGlyphSlots - 1) {
            vGlyphX[index] = at;
            vGlyphWidth[index] = index > 0 ? vGlyphWidth[index - 1] : 0.0f;
        }
        t->PushBackChar(mark, t->vFontIds.back(), at, false);
        // A mark on a raised or lowered character is raised or lowered with
        // it.
        if (!t->vSubSupScripts.empty() && t->vSubSupScripts.back().iLast == static_cast<std::int32_t>(index) - 1)
            t->vSubSupScripts.back().iLast = static_cast<std::int32_t>(index);
        return true;
    }
    // A page may draw a line's spaces before its letters (LibreOffice sets
    // them in a font of their own, earlier in the content): the spaces after
    // the mark's base character then reach the tokenizer before the mark,
    // as trailing spaces of the base's token or as a token of their own.
    // The mark goes to the last character before those spaces when that
    // character's box lies under it.
    if (r != 0)
        return false;
    std::size_t steps = 0;
    while (t && (t->iType != Token::Text || t->bEmpty ||
                 std::all_of(t->sText.begin(), t->sText.end(), [](char16_t c) { return IsSpace(c); }))) {
        if (t->iType != Token::Text || ++steps > kMarkLookBack)
            return false;
        t = t->pPrev;
    }
    if (!t || t->iRotation != 0 || t->vFontIds.size() != t->sText.size())
        return false;
    std::size_t last = t->sText.size();
    while (last > 0 && IsSpace(t->sText[last - 1]))
        --last;
    // The base: the last character that is no mark (the mark may be a
    // further one on it).
    std::size_t base = last - 1;
    while (base > 0 && IsCombiningMark(t->sText[base]))
        --base;
    // Its box: from its x to where the spaces after it start (the token's
    // right edge when they are gone), or as far as its ink reaches. A
    // letter drawn over an inferred space keeps that space's x.
    const bool ink = t->HasInk();
    const float left = std::min(t->vCharX[base], ink ? t->vCharInk[base].fLeft : t->vCharX[base]);
    float right = last < t->sText.size() ? t->vCharX[last] : t->fXMaxRaw;
    if (ink)
        right = std::max(right, t->vCharInk[base].fRight);
    // Narrower than on the current token's end: a mark drawn after a real
    // space, where no base lies, stays out.
    const float reach = 0.125f * std::fabs(h);
    if (std::fabs(y - t->fYBottom) > 0.5f * std::fabs(h) || x < left - reach || x > right + reach)
        return false;
    const float at = t->vCharX[base];
    if (t == pCurrent) {
        // The current token's glyph boxes move up with their characters.
        const std::size_t n = std::min(t->sText.size(), kGlyphSlots - 1);
        for (std::size_t k = n; k > last; --k) {
            vGlyphX[k] = vGlyphX[k - 1];
            vGlyphWidth[k] = vGlyphWidth[k - 1];
        }
        if (last < kGlyphSlots - 1) {
            vGlyphX[last] = at;
            vGlyphWidth[last] = vGlyphWidth[last - 1];
        }
    }
    t->InsertChar(last, mark, t->vFontIds[last - 1], at);
    for (Token::SubSupScript& range : t->vSubSupScripts)
        if (range.iLast == static_cast<std::int32_t>(last) - 1)
            range.iLast = static_cast<std::int32_t>(last);
    return true;
}

void Tokenizer::AddImageToken(const NewGlyph& g, const std::shared_ptr<Image>& image, Color imageColor,
                              unsigned int imageRotation, bool flipped, const RectF* crop, bool clipped)
{
    ++uChainChanges;
    Token* token = new Token(Token::Image, g.x, g.y, g.x + g.w, g.y - g.h, false);
    token->fXMax = token->fXMaxRaw = token->fXMaxClosed = g.x + g.w;
    token->bEmpty = false;
    token->iZOrder = g.z;
    token->iClipId = g.clipId;
    token->bClipped = clipped;
    token->pImage = image;
    token->uImageColor = imageColor;
    token->uImageRotation = imageRotation;
    token->bImageFlipped = flipped;
    if (pPrevInStream)
        token->pPrevInStream = pPrevInStream;
    if (crop) {
        const double width = crop->right - crop->left;
        const double height = crop->bottom - crop->top;
        if (crop->left > -0.01 && crop->left < 1.0 && crop->top > -0.01 && crop->top < 1.0 && crop->right < 1.01 &&
            crop->bottom < 1.01)
            token->rImageCrop = {{crop->left, crop->top, width, height}};
    }
    if (g.r == 0 && token->fXMin > g.x + g.w) {
        token->fXMin = g.x + g.w;
        token->fXMax = token->fXMaxRaw = token->fXMaxClosed = g.x;
    }
    if (Token* cur = pCurrent) {
        cur->CloseToken(false, &oDotsBefore, pDocument);
        cur->pNext = token;
        token->pPrev = cur;
        InsertSpacesInGaps(cur);
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
    } else {
        pFirst = token;
    }
    pCurrent = token;
}

Tokenizer::LaterCover Tokenizer::CoverByLaterDrawing(const NewGlyph& g) const
{
    Page::Ptr holder;
    const Page* page = AssemblyPage(holder);
    // A scanned page's text layer is invisible text set under or over the
    // page's picture (ocrmypdf draws it first, the scan over it): nothing
    // hides it, it is the page's text.
    if (!page || page->Kind == Page::PK_IMAGE)
        return LaterCover::None;
    const double cx = g.x + g.w / 2.0;
    const double cy = g.y - g.h / 2.0;
    if (g.z < page->PathZOrderLast && page->PathShapes) {
        for (const Shape& block : *page->PathShapes) {
            if (block.iZOrder <= g.z || cx < block.iX1 || cx > block.iX2 || cy < block.iY1 || cy > block.iY2)
                continue;
            for (const Page::PathOutline& outline : page->PathOutlines) {
                if (outline.ZOrder != block.iZOrder || outline.Outline.empty())
                    continue;
                if (PointInsidePath({cx, cy}, outline.Outline.data(), static_cast<int>(outline.Outline.size()), 2.0,
                                    true) != 0)
                    return LaterCover::Hidden;
            }
        }
    }
    LaterCover cover = LaterCover::None;
    if (g.z < page->ImageZOrderLast) {
        // A scanner's searchable page draws its recognised text first and
        // the picture of the page over it, in any render mode, and may
        // print a line of its own beside or over the picture: a picture
        // as large as most of the page hides no text, it is the text's
        // scan. A smaller picture over text hides it.
        // A scan stored in strips is one picture of the page: the
        // pictures of the page, each with whether it is (alone or with the
        // strips beside it) a picture of most of the page, measured once
        // for each set of pictures.
        const double pageWidth = page->GetPageWidth(true), pageLength = page->GetPageLength(true);
        // The image just drawn, still the current token, hides too.
        const Token* end = pCurrent && pCurrent->iType == Token::Image ? pCurrent->pNext : pCurrent;
        std::vector<const Token*> pictures;
        std::vector<PictureBox> boxes;
        for (const Token* t = pFirst; t && t != end; t = t->pNext)
            if (t->iType == Token::Image && t->uImageColor >= 0x01000000u && !t->bClipped) {
                pictures.push_back(t);
                boxes.push_back({t->fXMin, t->fYTop, t->fXMax, t->fYBottom});
            }
        const auto same = [](const PictureBox& a, const PictureBox& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        if (boxes.size() != vScanCacheBoxes.size() || pageWidth != dScanCacheWidth || pageLength != dScanCacheLength ||
            !std::equal(boxes.begin(), boxes.end(), vScanCacheBoxes.begin(), same)) {
            vScanCacheBoxes = boxes;
            dScanCacheWidth = pageWidth;
            dScanCacheLength = pageLength;
            vScanCachePage = PicturesOfMostOfPage(boxes, pageWidth, pageLength);
        }
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            const Token* t = pictures[k];
            if (t->iZOrder <= g.z)
                continue;
            if (cx >= t->fXMin && cx <= t->fXMax && cy >= t->fYTop && cy <= t->fYBottom) {
                if (!vScanCachePage[k])
                    return LaterCover::Hidden;
                cover = LaterCover::PageScan;
            }
        }
    }
    return cover;
}

} // namespace VUD
} // namespace Corvanta
