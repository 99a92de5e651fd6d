/*
 * Holds the life of one token of page text: its record is filled, edited character by character,
 * closed, and searched for web addresses. The text, font ids and x positions are parallel arrays
 * that must stay the same length, so the edits go through methods that change all three and then
 * shift the raised or lowered ranges. CloseToken comes once the characters are in: it fixes the
 * right edge, judges rows of dots or other symbols, and derives font size and emptiness. There a
 * token may hand its dots to a neighbour in the stream as a leader, which AppendDrawnLeader later
 * merges into that neighbour's text. SearchForHyper reads the finished text and the rows, and may
 * follow an address into the next token of the chain.
 */
#include "converter/Layout/Token.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Image/Image.h"
#include "converter/Util/DateTime.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace Corvanta {
namespace VUD {

namespace {

// Room reserved for the characters of an ordinary word.
constexpr std::size_t kReservedChars = 50;
// Where discarded tokens are moved: off every page.
constexpr float kOffPage = -100000.0f;
// The most tokens a walk along the stream links visits: a bound that a
// page's chain never reaches, so that a loop of links cannot hang a page.
constexpr std::size_t kMaxStreamWalk = 1000000;

// Only U+0020 counts. A tab or a no-break space is an ordinary character to the callers of this
// test.
bool IsBlank(UCS2Char c)
{
    return c == u' ';
}

// One wide character per UTF-16 unit, so that positions agree with the
// token's characters.
std::wstring UnitsToWide(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The characters of text[first, last) as a wide string: surrogate pairs
// become one character, a lone surrogate stays as it is.
std::wstring CharactersToWide(const std::u16string& text, std::size_t first, std::size_t last)
{
    std::wstring out;
    last = std::min(last, text.size());
    for (std::size_t k = first; k < last; ++k) {
        const char16_t c = text[k];
        // The high half adds its offset times 1024, the low half its own offset: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. The test against `last` keeps a pair cut by the end
        // of the range from reading beyond it; its first half is then copied alone.
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < last && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[k + 1] - 0xDC00)));
            ++k;
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
    }
    return out;
}

// Position of `what` in `text` at or after `from`, -1 when none.
int Find(const std::wstring& text, const wchar_t* what, int from)
{
    // Starting exactly at the end is allowed and finds nothing; starting beyond it is answered
    // here.
    if (from < 0 || static_cast<std::size_t>(from) > text.size())
        return -1;
    const std::size_t pos = text.find(what, static_cast<std::size_t>(from));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

// Position of `what` at or after `from`, counted only when greater than 0.
int FindPositive(const std::wstring& text, wchar_t what, int from)
{
    if (from < 0 || static_cast<std::size_t>(from) >= text.size())
        return -1;
    const std::size_t pos = text.find(what, static_cast<std::size_t>(from));
    // A match at position 0 is reported as none, and the search does not go on to a later one.
    return pos == std::wstring::npos || pos == 0 ? -1 : static_cast<int>(pos);
}

bool EndsWith(const std::wstring& text, const wchar_t* tail)
{
    const std::wstring t(tail);
    // The size is compared first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// A web address that names only a host: nothing after the host name.
bool IsBareHost(const std::wstring& url)
{
    std::size_t start = 0;
    const std::size_t scheme = url.find(L"://");
    if (scheme != std::wstring::npos)
        start = scheme + 3;
    return url.find_first_of(L"/?#", start) == std::wstring::npos;
}

} // namespace

// ASCII is answered from its ranges alone, without CIsAlnum. CloseToken relies on this test to
// tell a row of letters or digits, such as "0000", which is text, from a row of a drawn symbol.
bool Latin1Extended_isalnum(int c)
{
    if (c < 0)
        return false;
    if (c < 128)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c == 128)
        return true;
    if (c < 192)
        return c == 0xAA || c == 0xB5 || c == 0xBA; // feminine ordinal, micro, masculine ordinal
    // 215 and 247 are the multiplication and division signs of Latin-1, the two codes of this
    // range that are not letters; for them the answer is left to CIsAlnum.
    if (c <= 255)
        return (c != 215 && c != 247) || CIsAlnum(static_cast<wint_t>(c)) != 0;
    return CIsAlnum(static_cast<wint_t>(c)) != 0;
}

Token::Token(Type type, float xMin, float yBottom, float xMax, float yTop, bool fromPlainText)
    : iType(type), fXMin(xMin), fYBottom(yBottom), fYTop(yTop), bFromPlainText(fromPlainText)
{
    // The room is reserved before CreateToken runs; clearing the arrays there empties them without
    // giving it back.
    sText.reserve(kReservedChars);
    vFontIds.reserve(kReservedChars);
    vCharX.reserve(kReservedChars);
    CreateToken(type, xMin, yBottom, xMax, yTop, fromPlainText, 0, -1, 0);
}

Token::~Token() = default;

// Brings a record to its starting state, for a new token and for one reused in place. What the
// previous word left in the arrays has to go together, since the other methods throw when the
// text, fonts and positions differ in length.
void Token::CreateToken(Type type, float xMin, float yBottom, float xMax, float yTop, bool fromPlainText, int zOrder,
                        int clipId, int rotation)
{
    iType = type;
    bFromPlainText = fromPlainText;
    fXMin = xMin;
    fYBottom = yBottom;
    fYTop = yTop;
    fLineBottom = -1.0f;
    iZOrder = zOrder;
    iClipId = clipId;
    iRotation = rotation;
    // The right edge passed in is used for a rotated token only. For an unrotated one it is
    // ignored here, and CloseToken later takes fXMax from fXMaxRaw.
    if (rotation != 0)
        fXMax = xMax;
    pImage.reset();
    sText.clear();
    vFontIds.clear();
    vCharX.clear();
    vCharInk.clear();
    // A record reused in place keeps its place in the chain (pNext, pPrev):
    // its neighbours still point at it.
    pPrevInStream = pOverlapped = nullptr;
    bEmpty = true;
    bSetAside = bOverlaps = bClipped = false;
    iRepeatKind = 0;
    uUniformFontId = 0;
    uImageRotation = 0;
    fAvgCharWidth = 0.0f;
    uPairHalves = 0;
    fCharHeight = 0.0f;
    dFontSize = 0.0;
    dLengthInWord = 0.0;
    uColumnAlignment = 0;
    iAlignment = 0;
    iColParCount = 0;
    iColParState = 0;
    iHeadFoot = 0;
    bImageFlipped = false;
    iColParColumn = 1;
    iDateKind = iBlock = iRow = iRowY = iColumn = iWordTable = -1;
    // -1 stands for no dots attached yet: CloseToken takes the larger of this and fXMaxRaw, so a
    // word ending at 100 is still reached at 100.
    fDotsEndX = -1.0f;
    sLeaderText.clear();
    vLeaderX.clear();
    vLeaderFontIds.clear();
    rImageCrop = {{0.0, 0.0, 1.0, 1.0}};
    // A reused record starts without the links and raised or lowered ranges
    // of the word it held before: they would name characters it no longer
    // has.
    iLinkCount = 0;
    iLinkIndex = -1;
    for (HyperLink& link : aLinks)
        link = HyperLink();
    vSubSupScripts.clear();
}

// The links meant are the token's places in the chain, in the stream and in the overlap, not its
// web addresses. The assignment overwrites them with those of `other`, so they are saved before it
// and put back after; otherwise this token would point at the neighbours of the other one.
void Token::CopyWithoutLinks(const Token& other)
{
    if (&other == this)
        return;
    Token* next = pNext;
    Token* prev = pPrev;
    Token* prevInStream = pPrevInStream;
    Token* overlapped = pOverlapped;
    const bool overlaps = bOverlaps;
    *this = other;
    pNext = next;
    pPrev = prev;
    pPrevInStream = prevInStream;
    pOverlapped = overlapped;
    bOverlaps = overlaps;
}

void Token::CleanAndCopyWithoutLinks(const Token& other)
{
    // This test has to come before the clearing: a token copied onto itself would lose its
    // characters before they could be read.
    if (&other == this)
        return;
    sText.clear();
    vFontIds.clear();
    vCharX.clear();
    vCharInk.clear();
    vSubSupScripts.clear();
    CopyWithoutLinks(other);
}

// The guard of every edit: an index is valid for all three arrays only while they are equally
// long. vCharInk is left out because it may be shorter, in which case the edits leave it alone.
void Token::CheckLengths(const char* function, unsigned line) const
{
    if (sText.size() != vFontIds.size() || sText.size() != vCharX.size())
        throw Error(ERR_INCONSISTENCY, function, line);
}

void Token::PushFrontChar(UCS2Char ch, FontID font, float x)
{
    CheckLengths(CORVANTA_HERE);
    // Ink is kept only while there is one entry per character. The comparison must precede the
    // change to sText, or the lengths would no longer match. The new entry is a placeholder with
    // no width, both edges at x; an empty token passes the test, so its ink starts with its first
    // character.
    if (vCharInk.size() == sText.size())
        vCharInk.insert(vCharInk.begin(), CharInk{x, x, -1});
    sText.insert(sText.begin(), static_cast<char16_t>(ch));
    vFontIds.insert(vFontIds.begin(), font);
    vCharX.insert(vCharX.begin(), x);
    UpdateSubSupScriptsAfterCharAdd(0);
}

// Keeps a running mean of the widths, and must be called after the character was appended, since
// the text length is its count. Widths 4 and then 6 give (6 + 1 * 4) / 2 = 5.
void Token::CountCharWidth(float w)
{
    const std::size_t units = sText.size();
    if (units == 0)
        return;
    const bool secondHalf = IsPairSecondHalf(sText, units - 1);
    if (secondHalf)
        ++uPairHalves;
    // Edits after the count (a pair replaced, a token split) may leave it
    // too high: never more than half the units.
    const auto m = static_cast<float>(units - std::min(uPairHalves, units / 2));
    if (secondHalf)
        fAvgCharWidth += std::fabs(w) / m;
    else
        fAvgCharWidth = (std::fabs(w) + (m - 1.0f) * fAvgCharWidth) / m;
}

// An appended character joins no raised or lowered range by itself. AppendDrawnLeader passes false
// for updateScripts, as ranges that mark existing characters are not moved by text put behind
// them.
void Token::PushBackChar(UCS2Char ch, FontID font, float x, bool updateScripts)
{
    CheckLengths(CORVANTA_HERE);
    if (vCharInk.size() == sText.size())
        vCharInk.push_back(CharInk{x, x, -1});
    sText.push_back(static_cast<char16_t>(ch));
    vFontIds.push_back(font);
    vCharX.push_back(x);
    if (updateScripts)
        UpdateSubSupScriptsAfterCharAdd(sText.size() - 1);
}

// `right` is where the ink before this character ends. A gap wider than wordGap becomes one blank
// standing at `right`: with right 100, x 104 and wordGap 1, a blank goes to 100 and the character
// to 104. A blank following a blank is dropped, so blanks do not pile up.
void Token::AddLeaderChar(UCS2Char ch, FontID font, float x, float right, float wordGap)
{
    const bool blankLast = !sLeaderText.empty() && sLeaderText.back() == u' ';
    if (ch != u' ' && !blankLast && x - right > wordGap) {
        sLeaderText.push_back(u' ');
        vLeaderX.push_back(right);
        vLeaderFontIds.push_back(font);
    } else if (ch == u' ' && blankLast) {
        return;
    }
    sLeaderText.push_back(static_cast<char16_t>(ch));
    vLeaderX.push_back(x);
    vLeaderFontIds.push_back(font);
}

void Token::AddLeaderCharsOf(const Token& source, std::size_t first, float right, float wordGap)
{
    const std::size_t n = std::min({source.sText.size(), source.vCharX.size(), source.vFontIds.size()});
    for (std::size_t i = first; i < n; ++i) {
        // The source's own blanks are skipped without moving `right`, so the gap is measured from
        // the end of the last visible character and AddLeaderChar decides whether it deserves a
        // blank.
        if (source.sText[i] == u' ')
            continue;
        AddLeaderChar(source.sText[i], source.vFontIds[i], source.vCharX[i], right, wordGap);
        // A character ends where the next one starts; the last has no successor and ends at the
        // token's raw right edge, which must therefore still be in place when this is called.
        right = i + 1 < n ? source.vCharX[i + 1] : source.fXMaxRaw;
    }
}

// Merges the leader into the text on the side where it was drawn, judged by its first x against
// that of the text. The leader is cleared in both cases, so a second call adds nothing.
void Token::AppendDrawnLeader()
{
    std::size_t n = std::min({sLeaderText.size(), vLeaderX.size(), vLeaderFontIds.size()});
    const bool before = n > 0 && vLeaderX.front() < (vCharX.empty() ? fXMin : vCharX.front());
    if (before) {
        // The leader's blanks stand where the page leaves a gap; a blank
        // that would start the text is left out.
        std::size_t first = 0;
        while (first < n && sLeaderText[first] == u' ')
            ++first;
        CheckLengths(CORVANTA_HERE);
        // Each insertion goes one place further, so the leader keeps its order while the text and
        // its ranges move up behind it. Its trailing blanks are kept, as they part it from the
        // word.
        for (std::size_t k = first; k < n; ++k)
            InsertChar(k - first, sLeaderText[k], vLeaderFontIds[k], vLeaderX[k]);
        if (first < n)
            fXMin = std::min(fXMin, vLeaderX[first]);
        // Nothing is left for the appending code below; without this the leader would be added on
        // both sides.
        n = 0;
    }
    // For a leader drawn after the text, a trailing blank would end the token, so it is left out.
    // Blanks between the text and the leader are kept.
    while (n > 0 && sLeaderText[n - 1] == u' ')
        --n;
    for (std::size_t k = 0; k < n; ++k)
        PushBackChar(sLeaderText[k], vLeaderFontIds[k], vLeaderX[k], false);
    sLeaderText.clear();
    vLeaderX.clear();
    vLeaderFontIds.clear();
}

void Token::InsertChar(std::size_t index, UCS2Char ch, FontID font, float x)
{
    CheckLengths(CORVANTA_HERE);
    // An index equal to the length is accepted and appends; anything beyond it throws before an
    // array is touched.
    if (index > sText.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<std::int64_t>(index));
    if (vCharInk.size() == sText.size())
        vCharInk.insert(vCharInk.begin() + static_cast<std::ptrdiff_t>(index), CharInk{x, x, -1});
    sText.insert(sText.begin() + static_cast<std::ptrdiff_t>(index), static_cast<char16_t>(ch));
    vFontIds.insert(vFontIds.begin() + static_cast<std::ptrdiff_t>(index), font);
    vCharX.insert(vCharX.begin() + static_cast<std::ptrdiff_t>(index), x);
    UpdateSubSupScriptsAfterCharAdd(index);
}

// fXMin is not moved here; Delete1stCharFromToken does that after its call. An empty token throws.
void Token::RemoveFirstChar()
{
    CheckLengths(CORVANTA_HERE);
    if (sText.empty())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (vCharInk.size() == sText.size())
        vCharInk.erase(vCharInk.begin());
    sText.erase(sText.begin());
    vFontIds.erase(vFontIds.begin());
    vCharX.erase(vCharX.begin());
    UpdateSubSupScriptsAfterCharRemove(0);
}

void Token::RemoveLastChar()
{
    CheckLengths(CORVANTA_HERE);
    if (sText.empty())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    // The text now ends where the removed character began, so all three right edges take its x.
    // This must be read before the arrays are shortened.
    fXMax = fXMaxRaw = fXMaxClosed = vCharX.back();
    const std::size_t last = sText.size() - 1;
    if (vCharInk.size() == sText.size())
        vCharInk.pop_back();
    sText.pop_back();
    vFontIds.pop_back();
    vCharX.pop_back();
    UpdateSubSupScriptsAfterCharRemove(last);
}

// Removes a character at any place but leaves the token's edges alone, even for the first or last
// one. RemoveLastChar is the method that also moves the right edge.
void Token::RemoveChar(std::size_t index)
{
    CheckLengths(CORVANTA_HERE);
    if (index >= sText.size())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE, static_cast<std::int64_t>(index));
    if (vCharInk.size() == sText.size())
        vCharInk.erase(vCharInk.begin() + static_cast<std::ptrdiff_t>(index));
    sText.erase(sText.begin() + static_cast<std::ptrdiff_t>(index));
    vFontIds.erase(vFontIds.begin() + static_cast<std::ptrdiff_t>(index));
    vCharX.erase(vCharX.begin() + static_cast<std::ptrdiff_t>(index));
    UpdateSubSupScriptsAfterCharRemove(index);
}

void Token::UpdateSubSupScriptsAfterCharAdd(std::size_t index)
{
    const auto at = static_cast<std::int64_t>(index);
    const std::size_t count = vSubSupScripts.size();
    for (std::size_t k = 0; k < count; ++k) {
        SubSupScript& range = vSubSupScripts[k];
        // A character put before a range, or exactly at its first position, stays outside it:
        // inserting at 3 turns the range 3 to 5 into 4 to 6, which still marks the same
        // characters.
        if (range.iFirst >= at) {
            ++range.iFirst;
            ++range.iLast;
        } else if (range.iLast >= at + 1) {
            range.iLast = static_cast<std::int32_t>(at);
            SubSupScript tail;
            tail.iFirst = static_cast<std::int32_t>(at + 1);
            tail.iLast = static_cast<std::int32_t>(at + 2);
            tail.uKind = range.uKind;
            vSubSupScripts.push_back(tail); // may move the vector: `range` is not used again
        }
    }
}

void Token::UpdateSubSupScriptsAfterCharRemove(std::size_t index)
{
    // Every range keeps marking the same characters: the one removed leaves
    // the range that held it, and the ranges after it move down with their
    // characters.
    const auto at = static_cast<std::int64_t>(index);
    for (auto it = vSubSupScripts.begin(); it != vSubSupScripts.end();) {
        // Both ends are inclusive. Removing 3 from the range 2 to 4 leaves 2 to 3, removing 1
        // gives 1 to 3, and a range holding only the removed character disappears. After an erase
        // the iterator already stands on the next range, hence the continue.
        if (it->iFirst <= at && at <= it->iLast) {
            if (it->iFirst == it->iLast) {
                it = vSubSupScripts.erase(it);
                continue;
            }
            --it->iLast;
        } else if (it->iFirst > at) {
            --it->iFirst;
            --it->iLast;
        }
        ++it;
    }
}

bool Token::Delete1stCharFromToken()
{
    if (sText.empty() || bEmpty)
        return false;
    // A token whose first character is raised or lowered is refused. Callers that repeat the call,
    // as CloseToken does for leading stars, must stop on false or they would loop.
    for (const SubSupScript& range : vSubSupScripts)
        if (range.iFirst == 0)
            return false;
    CheckLengths(CORVANTA_HERE);
    const int count = GetLinkCount();
    for (int k = 0; k < count; ++k) {
        HyperLink& link = aLinks[static_cast<std::size_t>(k)];
        if (link.iFirst == link.iLast) {
            if (link.iFirst >= 0)
                --link.iFirst;
            if (link.iLast >= 0)
                --link.iLast;
            continue;
        }
        if (k == 0)
            aLinks[0] = aLinks[1];
        aLinks[static_cast<std::size_t>(count - 1)] = HyperLink();
        iLinkCount = count - 1;
        break;
    }
    RemoveFirstChar();
    if (!vCharX.empty())
        fXMin = vCharX.front();
    return true;
}

// Limits the stored count to the slots of aLinks, so that loops over the links stay inside the
// array whatever the count holds.
int Token::GetLinkCount() const
{
    return std::max(0, std::min(iLinkCount, static_cast<std::int32_t>(aLinks.size())));
}

// Distance from x to the nearest blank on one side, left for a negative direction, else right; the
// token's edge stands in when there is no blank. Inside a blank it is 0, outside the token -1.
// With characters at 0, 10 (a blank), 15 and 25 and the right edge at 30, x = 20 gives 5 to the
// left and 10 to the right.
double Token::dDistToSpace(double x, int direction) const
{
    if (x < fXMin || x > fXMax)
        return -1.0;
    double result = direction < 0 ? x - fXMin : fXMax - x;
    const std::size_t count = std::min(sText.size(), vCharX.size());
    for (std::size_t k = 0; k < count; ++k) {
        const bool last = k + 1 == count;
        if (direction < 0) {
            // Positions are taken to rise from left to right: the first character beyond x ends
            // the search, and the last blank met before it is the nearest.
            if (x < vCharX[k])
                break;
            if (IsBlank(sText[k])) {
                if (last || x <= vCharX[k + 1])
                    return 0.0;
                result = std::min(result, std::max(0.0, x - vCharX[k + 1]));
            }
        } else if (IsBlank(sText[k])) {
            if (x >= vCharX[k] && (last || x <= vCharX[k + 1]))
                return 0.0;
            if (x <= vCharX[k]) {
                result = std::min(result, std::max(0.0, static_cast<double>(vCharX[k]) - x));
                break;
            }
        }
    }
    return result;
}

bool Token::bIsInside(double x, double y, double margin) const
{
    // The inset is a share of the height and is used for both directions: height 10 and margin 0.1
    // shrink the box by 1 on each side. A negative margin enlarges it. Y grows downwards, so the
    // bottom is the larger value.
    const double m = (static_cast<double>(fYBottom) - fYTop) * margin;
    return fXMin + m < x && x < fXMax - m && fYTop + m < y && y < fYBottom - m;
}

// Turns before, prev, this, after into before, this, prev, after, and returns this, now the
// earlier of the two. The neighbours are read first because the pointers they come from are
// overwritten. Without a predecessor nothing changes; the stream links are not touched.
Token* Token::SwapTokenWithPrev()
{
    Token* prev = pPrev;
    if (!prev)
        return this;
    Token* before = prev->pPrev;
    Token* after = pNext;
    if (before)
        before->pNext = this;
    pPrev = before;
    pNext = prev;
    prev->pPrev = this;
    prev->pNext = after;
    if (after)
        after->pPrev = prev;
    return this;
}

void Token::Discard()
{
    bEmpty = true;
    bActive = false;
    // An underscore line may be drawn as several tokens. The walk goes back through the stream and
    // drops each piece that holds nothing but underscores, lies at the same height and touches the
    // last dropped piece within 1 unit; the first token that fails ends it.
    if (iRotation == 0 && !sText.empty() && sText[0] == u'_') {
        const char16_t first = sText[0];
        Token* right = this;
        std::size_t steps = 0;
        for (Token* q = right->pPrevInStream; q && ++steps < kMaxStreamWalk; q = right->pPrevInStream) {
            if (std::fabs(q->fYTop - fYTop) > 1.0f || q->sText.empty() || q->sText[0] != first ||
                std::fabs(q->fXMax - right->fXMin) > 1.0f || std::fabs(q->fYBottom - fYBottom) > 1.0f ||
                !std::all_of(q->sText.begin(), q->sText.end(), [first](char16_t c) { return c == first; }))
                break;
            q->bEmpty = true;
            q->bActive = false;
            right = q;
        }
    }
    // This comes last because the walk above compares with this token's own edges. A token marked
    // as overlapping keeps its position.
    if (!bOverlaps)
        fXMin = fXMax = fXMaxRaw = fYTop = fYBottom = kOffPage;
}

// The order of the steps matters: symbol rows are judged on the text as drawn, trailing blanks go
// next, and the date, number, font size and width tests use what remains. `dots` may be null; it
// carries the state of pending dots and stars from one call to the next when the caller passes the
// same object.
void Token::CloseToken(bool /*flag*/, DotsBeforeToken* dots, Document* document)
{
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Options& options = document->ConvOptions;
    const bool eliminate = options.GetEliminateRepeatedChars();
    const bool excelOnly = options.GetEliminateRepeatedForExcelOnly();
    const bool dotsAfter = options.GetDotsAfterToken();
    const double minLength = options.GetTokenMinLength();

    fXMax = fXMaxRaw;
    // A soft hyphen drawn before another character of the word shows as a
    // hyphen (WinAnsi's second hyphen code maps to it); only one that ends
    // the token can be a line end's break.
    for (std::size_t i = 0; i + 1 < sText.size(); ++i)
        if (sText[i] == 0x00AD)
            sText[i] = u'-';

    // One scan: dots and spaces only (j >= 0), and a row of one symbol.
    int dotCount = 0;
    char16_t symbol = 0;
    bool haveSymbol = false;
    bool repeatRow = true;
    std::size_t repeats = 0;
    // Blanks count for neither result. ". . ." gives dotCount 3 and repeats 3; "..x" gives
    // dotCount -1 for good and no repeat row, as x differs from the first symbol.
    for (const char16_t c : sText) {
        if (c == u'.') {
            if (dotCount >= 0)
                ++dotCount;
        } else if (!IsBlank(c)) {
            dotCount = -1;
        }
        if (IsBlank(c))
            continue;
        if (!haveSymbol) {
            haveSymbol = true;
            symbol = c;
        }
        if (c == symbol)
            ++repeats;
        else
            repeatRow = false;
    }
    if (!haveSymbol)
        repeatRow = false;
    else if (symbol <= 255 && Latin1Extended_isalnum(symbol))
        repeatRow = false;

    bool starsQualify = false;
    if (haveSymbol && symbol == u'*') {
        starsQualify = eliminate && (repeats > 2 || (dots && dots->bStars));
        // Stars in front of other text go when a row of three came before: after "***", the token
        // "*Total" becomes "Total". Delete1stCharFromToken may refuse, which ends the loop.
        if (dots && dots->bStars && repeats < sText.size())
            while (!sText.empty() && sText[0] == u'*' && Delete1stCharFromToken()) {
            }
    }
    if (dots && !(haveSymbol && symbol == u'*' && repeats >= 3))
        dots->bStars = false;

    bool looseDots = false;
    // Dots qualify at any count and whatever the options say, stars by the rule above, other
    // symbols only from six on: "======" is removable, "=====" stays.
    const bool removable = repeatRow && (symbol == u'.' || (symbol == u'*' && starsQualify) ||
                                         (eliminate && symbol != u'*' && repeats >= 6));
    if (removable) {
        if (symbol == u'*' && dots && repeats == 3 && sText.size() == 3)
            dots->bStars = true;
        // With the spreadsheet-only option the row keeps its text and is merely marked: 1 when
        // every character is an equals sign, 2 for any other row.
        if (symbol != u'.' && excelOnly) {
            if (!sText.empty())
                iRepeatKind = std::all_of(sText.begin(), sText.end(), [](char16_t c) { return c == u'='; }) ? 1 : 2;
        } else {
            bool leader = false;
            if (dotsAfter) {
                Token* before = pPrevInStream;
                for (std::size_t steps = 0; before && before->bEmpty && steps < kMaxStreamWalk; ++steps)
                    before = before->pPrevInStream;
                // The walk may also stop at its bound while still on an empty token, which cannot
                // own a leader.
                if (before && before->bEmpty)
                    before = nullptr;
                if (before && dotCount >= 4) {
                    // The row must start to the right of the word, or of dots already attached to
                    // it, by less than three average widths: a word ending at 100 with width 5
                    // takes dots starting at 108 but not at 115. Moving fDotsEndX then lets a
                    // further piece of the same row join on.
                    const float reach = std::max(before->fDotsEndX, before->fXMaxRaw);
                    const float y = fYBottom - 0.25f * (fYBottom - fYTop);
                    if (reach < fXMin && fXMin < reach + 3.0f * before->fAvgCharWidth && before->fYTop < y &&
                        y < before->fYBottom) {
                        before->fDotsEndX = fXMaxRaw;
                        // The dots, as drawn, go with the leader.
                        before->AddLeaderCharsOf(*this, 0, reach, 0.1f * (fYBottom - fYTop));
                        leader = true;
                    }
                }
            }
            // Dots that no word takes as its leader are text the page shows
            // (an ellipsis, a row of dots standing apart); only the token
            // after them may still take them as its leader (below).
            if (symbol == u'.' && !leader)
                looseDots = true;
            else
                Discard();
        }
    }

    if (iRotation == 0) {
        // At least one character is kept, so a token of blanks alone shrinks to one blank rather
        // than to nothing.
        while (sText.size() >= 2 && IsSpace(sText.back())) {
            const float x = vCharX.back();
            if (fXMin < x && x < fXMax)
                fXMax = fXMaxRaw = x;
            RemoveLastChar();
        }
    }

    const std::size_t n = sText.size();
    iDateKind = iDateExcel(static_cast<int>(n), sText.data(), document->DateMode == 3);

    uUniformFontId = vFontIds.empty() ? 0 : vFontIds.front();
    dFontSize = 0.0;
    dLengthInWord = 0.0;
    dCompression = 1.0;
    double sizeSum = 0.0;
    std::size_t sized = 0;
    for (std::size_t k = 0; k < n && k < vFontIds.size(); ++k) {
        // 0 means mixed fonts. Blanks are ignored in the comparison, since their font does not
        // show.
        if (!IsSpace(sText[k]) && vFontIds[k] != vFontIds.front())
            uUniformFontId = 0;
        const auto at = static_cast<std::int64_t>(k);
        // Characters of the first raised or lowered range are left out so that they do not pull
        // the size down: sizes 12, 12 and 7 with the last one raised give 12, not 10.33. The first
        // character is measured in any case, so a token that is raised throughout still gets a
        // size.
        if (k == 0 || vSubSupScripts.empty() || at < vSubSupScripts.front().iFirst ||
            at > vSubSupScripts.front().iLast) {
            if (const FontTracker* tracker = document->OutputFonts.TrackerAt(vFontIds[k])) {
                sizeSum += tracker->size;
                ++sized;
            }
        }
    }
    if (sized > 0)
        dFontSize = sizeSum / static_cast<double>(sized);
    else if (n > 0)
        dFontSize = sizeSum / static_cast<double>(n);

    if (IsAnyKindOfNumber(sText, false, 0, options.GetEuropNumbers()))
        bIsNumber = true;

    if (bFromPlainText && n > 0)
        fXMaxRaw -= fAvgCharWidth / static_cast<float>(CharCount(sText));

    // The narrowest word kept scales with its characters: a character of
    // print smaller than the setting is as narrow as its size makes it (the
    // glyphs' own height where their font's size stands in for a size
    // below a point).
    const double size = std::min<double>(dFontSize, std::fabs(fYBottom - fYTop));
    // With a setting of 3, print of size 10 is kept from a width of 2 on, while at size 20 the
    // setting itself holds, as 0.2 * 20 = 4 is larger.
    double least = minLength;
    if (least > 0.2 * size)
        least = 0.2 * size;
    if (iType == Text && (n == 0 || static_cast<double>(fXMax) - fXMin < least || bEmpty)) {
        bEmpty = true;
        bActive = false;
    }

    if (dots && iRotation == 0) {
        if (!dots->bPending) {
            fXMaxClosed = fXMaxRaw;
            return;
        }
        if (!dotsAfter) {
            // Loose dots are the row itself: the token they lead to comes
            // before them in the stream.
            std::size_t steps = 0;
            for (Token* q = looseDots ? pPrevInStream : this; q && steps < kMaxStreamWalk;
                 q = q->pPrevInStream, ++steps) {
                // The token the dots lead to sits on their line, within 2 units, ends to the right
                // of their start and begins less than six font sizes after it: dots from 200 and
                // size 10 reach a token starting before 260.
                if (!q->bEmpty && std::fabs(dots->dY - q->fYBottom) < 2.0 && q->fXMax > dots->dX &&
                    6.0 * q->dFontSize > q->fXMin - dots->dX) {
                    q->bDotsBefore = true;
                    if (looseDots) {
                        // They are its leader: drawn by the writers that give
                        // the text as it flows, before its text.
                        const float gap = 0.1f * (fYBottom - fYTop);
                        q->AddLeaderCharsOf(*this, 0, vCharX.empty() ? fXMin : vCharX.front(), gap);
                        // The closing blank stands at the end of the dots and parts them from the
                        // word. It has to be added before Discard, which may move fXMaxRaw off the
                        // page.
                        if (q->fXMin - fXMaxRaw > gap)
                            q->AddLeaderChar(u' ', vFontIds.empty() ? 0 : vFontIds.back(), fXMaxRaw, fXMaxRaw, gap);
                        Discard();
                    }
                    break;
                }
            }
        }
        // The pending dots are settled whether or not a token took them; left pending, they would
        // be offered to the next token as well.
        dots->dX = 0.0;
        dots->dY = 0.0;
        dots->uCount = 0;
        dots->bPending = false;
    }
    fXMaxClosed = fXMaxRaw;
    // A token with positive rotation keeps its text but leaves the normal flow; bSetAside tells it
    // from one that is empty because it was discarded.
    if (iRotation > 0 && n > 0) {
        bEmpty = true;
        bSetAside = true;
    }
}

namespace {

// The first position at or after `from`, greater than 0, of a character no
// web address holds: a straight or typographic double quote or an opening
// angle bracket; -1 when there is none.
int FirstNotInAddress(const std::wstring& text, int from)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (i > 0 && (c == L'"' || c == L'<' || c == L'\u201C' || c == L'\u201D'))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// Each round finds where an address begins, ends it at the nearest character that closes it, and
// records it. The lowercase copy has one character per UTF-16 unit, so positions found in it index
// sText directly.
void Token::SearchForHyper()
{
    if (iLinkCount > 1)
        return;
    const int n = static_cast<int>(sText.size());
    // Searched without regard to case; the address is taken from the
    // characters as written, since paths may be case-sensitive.
    const std::wstring lower = ToLower(UnitsToWide(sText));
    int start = HyperPos(lower, 0);
    if (start < 0)
        return;
    int from = 0;
    while (from >= 0 && from < n) {
        int scheme = Find(lower, L"http:", from);
        if (scheme < 0)
            scheme = Find(lower, L"https:", from);
        const bool bracketed =
            Find(lower, L"<http:", from) >= 0 || Find(lower, L"<https:", from) >= 0 || Find(lower, L"<www.", from) >= 0;
        const int begin = scheme >= 0 ? scheme : start;

        const int comma = FindPositive(lower, L',', begin);
        const int close = FindPositive(lower, L')', begin);
        const int square = FindPositive(lower, L']', begin);
        const int angle = FindPositive(lower, L'>', begin);
        const int space = FindPositive(lower, L' ', begin);
        // Characters no address holds (a quote that closes an attribute,
        // the tag that follows it) end it too.
        const int other = FirstNotInAddress(lower, begin);
        int end = n;
        bool toEnd = false;
        if (bracketed && angle >= 0) {
            end = (space >= 0 && space < angle) ? space : angle;
            if (other >= 0)
                end = std::min(end, other);
        } else if (comma < 0 && close < 0 && square < 0 && angle < 0 && space < 0 && other < 0) {
            toEnd = true;
        } else {
            end = n;
            for (const int p : {comma, close, square, angle, space, other})
                if (p >= 0)
                    end = std::min(end, p);
        }

        const int count = GetLinkCount();
        for (int k = 0; k < count; ++k) {
            const HyperLink& old = aLinks[static_cast<std::size_t>(k)];
            // Both ranges are inclusive and count from 1. Meeting a recorded link ends the search,
            // so calling the method again does not record the same address twice.
            if (begin + 1 <= old.iLast && end >= old.iFirst)
                return;
        }
        if (count >= static_cast<int>(aLinks.size()))
            return;

        HyperLink& link = aLinks[static_cast<std::size_t>(count)];
        link.iFirst = begin + 1;
        link.iLast = end;
        link.sUrl = CharactersToWide(sText, static_cast<std::size_t>(begin), static_cast<std::size_t>(end));
        if (scheme < 0)
            link.sUrl.insert(0, L"http://");

        // An address running to the end of the token may go on in the next one, provided that
        // token stands on a later row and starts in the font this one ends in.
        if (toEnd && pNext && pNext->iRow > iRow && !pNext->sText.empty() && !pNext->vFontIds.empty() &&
            !vFontIds.empty() && pNext->vFontIds.front() == vFontIds.back()) {
            const std::u16string& next = pNext->sText;
            const std::wstring units = UnitsToWide(next);
            const int nComma = FindPositive(units, L',', 0);
            const int nAngle = FindPositive(units, L'>', 0);
            const int nClose = FindPositive(units, L')', 0);
            const int nSquare = FindPositive(units, L']', 0);
            const int nSpace = FindPositive(units, L' ', 0);
            const int nOther = FirstNotInAddress(units, 0);
            int take = -1;
            if (bracketed && nAngle >= 0) {
                take = nOther >= 0 ? std::min(nAngle, nOther) : nAngle;
            } else {
                int stop = static_cast<int>(units.size());
                for (const int p : {nComma, nAngle, nClose, nSquare, nSpace, nOther})
                    if (p >= 0)
                        stop = std::min(stop, p);
                // Without brackets nothing shows that the next token belongs to the address, so it
                // is taken only when its part ends like a web page: "page.html," gives stop 9 and
                // adds "page.html", while an ordinary word is left alone.
                if (stop >= 3 && units.size() >= 5) {
                    const std::wstring head = ToLower(units.substr(0, static_cast<std::size_t>(stop)));
                    if (EndsWith(head, L"htm") || EndsWith(head, L"html"))
                        take = stop;
                    else if ((stop >= 4 && EndsWith(head, L"htm)")) || (stop >= 5 && EndsWith(head, L"html)")))
                        take = stop - 1;
                }
            }
            // Only the address grows; the marked range still ends with this token's own
            // characters.
            if (take > 0)
                link.sUrl += CharactersToWide(next, 0, static_cast<std::size_t>(take));
        }

        // Only a bare host gets the closing "/": a path, file or query
        // must stay as written.
        if (!link.sUrl.empty() && link.sUrl.back() != L'/' && IsBareHost(link.sUrl))
            link.sUrl.push_back(L'/');

        iLinkCount = count + 1;
        // A count of 1 before this link means two are now recorded, the number at which the method
        // also declines to start. Otherwise the search resumes behind the character that closed
        // the address.
        if (toEnd || count == 1)
            return;
        from = end + 1;
        start = HyperPos(lower, from);
        if (start < 0)
            return;
    }
}

} // namespace VUD
} // namespace Corvanta
