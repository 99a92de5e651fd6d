// The word-processor writer's column paragraphs: text that the layout
// analysis found in side-by-side columns (a column section) becomes a
// section of as many columns in RTF and DOCX, filled column by column with
// column breaks, the vertical bookkeeping jumping back to the section's top
// at each column; in the frames flavours every paragraph is a frame at its
// place. The paragraph ends within each column are marked first
// (BreakColParsNew). Text at the page's foot becomes one frame per token,
// and a large single capital a text box (a drop capital).

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"
#include "converter/output/PageOutputSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

bool HasLeader(const Token* t)
{
    return t->fDotsEndX > t->fXMax;
}

double LineEnd(const Token* t)
{
    return std::max(static_cast<double>(t->fXMax), static_cast<double>(t->fDotsEndX));
}

bool EndsSection(const Token* t)
{
    return t->iColParCount > 0 && (t->iColParState == 3 || t->iColParState == 6);
}

bool StartsColumn(const Token* t)
{
    return t->iColParState == 1 || t->iColParState == 2 || t->iColParState == 6;
}

} // namespace

void PDF2Document::BreakColParsNew(Token* first, int column, int section)
{
    std::vector<Token*> tokens;
    for (Token* t = first; t; t = t->pNext)
        if (t->iColParColumn == column && t->iColParCount == section && t->bActive && t->iType == Token::Text)
            tokens.push_back(t);
    const auto mark = [this](const Token* t) {
        if (t)
            parEnds.insert(t);
    };

    // The run of lines read as one paragraph so far.
    struct Run {
        // The lines of the run.
        int lines = 0;
        // The current line's first and last token, and the last token of
        // the line before it.
        Token *first = nullptr, *last = nullptr, *previousLast = nullptr;
        // The current line's width, the widest gap between two of its
        // tokens and its bottom; the width and bottom of the line before.
        double width = 0, widestGap = 0, bottom = 0, previousWidth = 0, previousBottom = 0;
        // The tokens of the current line.
        int lineTokens = 0;
        // The run's leftmost edge; -99 while it has none.
        double leftmost = -99;
        // Whether a token of the run has a dot leader.
        bool leader = false;
        // The lines that start as a paragraph does (a wide gap on the line,
        // or an indented first token).
        int breaks = 0;
        bool fresh = true;
    } r;
    const auto hasD = [&r] { return r.leftmost > -98; };
    const auto indented = [&](const Token* f) { return f && hasD() && f->fXMin - r.leftmost > f->dFontSize / 5; };
    const auto softReset = [&r] {
        r.lines = 0;
        r.breaks = 0;
        r.leftmost = -99;
    };

    std::size_t runStart = 0;
    int lastLine = 0;
    bool anyLine = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token* u = tokens[i];
        if (anyLine && r.lines >= 1 && u->iRow <= lastLine) {
            r.widestGap = std::max(r.widestGap, static_cast<double>(u->fXMin) - r.last->fXMax);
            r.width += static_cast<double>(u->fXMax) - r.last->fXMax;
            r.leftmost = hasD() ? std::min(r.leftmost, static_cast<double>(u->fXMin)) : u->fXMin;
            ++r.lineTokens;
            r.leader = r.leader || HasLeader(u);
            r.last = u;
            continue;
        }
        anyLine = true;
        lastLine = u->iRow;
        if (r.lines >= 1) {
            if ((r.lineTokens >= 2 && r.widestGap > r.last->dFontSize) || indented(r.first))
                ++r.breaks;
            const double below = u->fYBottom - r.bottom;
            bool restart = false;
            if (r.previousLast && r.lines >= 2)
                restart = r.breaks > 1 || (r.lines >= 3 && indented(r.first)) || 0.75 * r.width > r.previousWidth ||
                          (r.bottom - r.previousBottom) > 1.44 * below;
            if (restart) {
                // Read again from the token after P with a fresh run.
                mark(r.previousLast);
                const auto at = std::find(tokens.begin() + static_cast<long>(runStart), tokens.end(), r.previousLast);
                if (at != tokens.end()) {
                    runStart = static_cast<std::size_t>(at - tokens.begin()) + 1;
                    r = Run();
                    anyLine = false;
                    i = runStart - 1;
                    continue;
                }
            }
            if (r.lines >= 2 && (below > 1.44 * (r.bottom - r.previousBottom) || 0.75 * r.previousWidth > r.width)) {
                mark(r.last);
                softReset();
            }
            if (r.lines >= 1 && (std::fabs(r.last->dFontSize - u->dFontSize) > 1.5 ||
                                 (r.last->uUniformFontId != 0 && u->uUniformFontId != 0 &&
                                  r.last->uUniformFontId != u->uUniformFontId) ||
                                 r.leader)) {
                mark(r.last);
                softReset();
            }
        }
        // A new line.
        if (r.fresh) {
            r = Run();
            r.fresh = false;
        }
        ++r.lines;
        r.previousLast = r.last;
        r.first = r.last = u;
        r.previousWidth = r.width;
        r.previousBottom = r.bottom;
        r.width = static_cast<double>(u->fXMax) - u->fXMin;
        r.bottom = u->fYBottom;
        r.widestGap = 0;
        r.lineTokens = 1;
        r.leftmost = hasD() ? std::min(r.leftmost, static_cast<double>(u->fXMin)) : u->fXMin;
        r.leader = r.leader || HasLeader(u);
    }
    if (r.lines >= 1) {
        if ((r.lineTokens >= 2 && r.widestGap > r.last->dFontSize) || indented(r.first))
            ++r.breaks;
        if (r.breaks > 1 || (r.lines >= 3 && indented(r.first)))
            mark(r.previousLast);
    }
}

// What the phases of a column paragraph (Word_RTF_ColPar) share: the
// paragraph and the writer's flavour, the paragraph's measures (points on
// the page, "half points" twice a font size, twips a twentieth of a point)
// and what its head decided for its tokens.
struct PDF2Document::ColParState {
    ColParState(Token* first, bool frames, bool docx, bool odt, const Options& options, Tokenizer& tokenizer,
                double pageWidth, double pageLength, int upLimit, bool lineBreaks, std::iostream& rtf,
                std::iostream& doc, std::iostream& body)
        : first(first), frames(frames), docx(docx), odt(odt), options(options), tokenizer(tokenizer),
          pageWidth(pageWidth), pageLength(pageLength), upLimit(upLimit), lineBreaks(lineBreaks), rtf(rtf), doc(doc),
          body(body)
    {
    }

    Token* first;
    bool frames;
    bool docx;
    bool odt;
    const Options& options;
    Tokenizer& tokenizer;
    double pageWidth;
    double pageLength;
    int upLimit;
    bool lineBreaks;
    std::iostream& rtf;
    std::iostream& doc;
    std::iostream& body;

    // The paragraph's column section and column (from 0), the section's
    // columns in the tokenizer's lists (null outside a section) and their
    // number (1 outside a section).
    int section = -1;
    int column = -1;
    const std::vector<Tokenizer::Column>* columns = nullptr;
    int columnCount = 1;

    // MeasureColPar: the paragraph's tokens; its leftmost token start (not
    // left of the page), the rightmost end of its lines (dot leaders
    // included), the rightmost token end and the lowest baseline, in
    // points.
    std::vector<Token*> tokens;
    double left = 1e9;
    double lineEndRight = -1e9;
    double right = -1e9;
    double lowestBaseline = -1e9;
    // Its lines and tokens.
    int lines = 1;
    int tokenCount = 0;
    // The baseline of each row (rows 0 to 299) in twips; -1 where the row's
    // tokens stand on different baselines.
    std::map<int, int> rowBaselines;
    // The tokens' mean font size in half points; the size the line spacing
    // is measured by (that less one, or the first token's largest size), in
    // half points.
    int halfPoints = 0;
    int lineHalfPoints = 0;
    // The width from the leftmost start to the rightmost token end, in
    // twips.
    int widthTwips = 0;
    // The first token's top on the page, and its top and baseline in the
    // flow (from the page's top offset), in twips, at least 1.
    int topTwips = 0;
    int topInFlow = 0;
    int baselineInFlow = 0;
    // Whether the paragraph is set justified, and its RTF alignment word.
    bool justify = false;
    const char* rtfAlign = "";

    // OpenColPar: the paragraph's ODT alignment property, whether a DOCX
    // column break waits for its first run, and its left indent in twips.
    std::string odtAlign;
    bool columnBreak = false;
    int leftIndent = 0;

    // SpaceColPar: the right boundary of its column or page, its natural
    // line spacing (from its size), its line spacing and space before, in
    // twips; whether an ODT filler paragraph gave it its alignment; where
    // the DOCX paragraph's properties start (-1 outside DOCX).
    int rightBoundary = 0;
    double naturalSpacing = 0;
    int lineSpacing = 0;
    int spaceBefore = 0;
    bool odtFiller = false;
    int docxTabPos = -1;

    // WriteColParHead: its right indent in twips, and where the RTF
    // paragraph's text starts (-1 outside RTF).
    int rightIndent = 0;
    int rtfTabPos = -1;

    // WriteColParTokens: whether the line written ends with a break, the tab
    // (twips from the origin), break and blank that wait for the next DOCX
    // run, where the RTF of the current line starts (-1 before the second
    // line) and the lowest row written.
    bool lineEnd = false;
    int pendingTab = 0;
    bool pendingBreak = false;
    bool pendingBlank = false;
    int lineStartPos = -1;
    int maxLine = 0;

    // How close token `u` ends to the paragraph's right edge: 1 within
    // three half points of it, 2 within five, 0 farther.
    int RightClass(const Token* u) const
    {
        const double room = (rightBoundary - rightIndent) - 20.0 * u->fXMax + 10;
        return room < 3 * halfPoints ? 1 : room < 5 * halfPoints ? 2 : 0;
    }

    bool RtfEndsWith(const std::string& text) const { return StreamIsLastWritten(rtf, text); }
    void RtfBlank()
    {
        if (!RtfEndsWith(" "))
            rtf << ' ';
    }
    // Whether the RTF written last, its last 7 characters, holds a line break.
    bool LineInLast7() const
    {
        const long end = static_cast<long>(rtf.tellp());
        const long from = std::max(0L, end - 7);
        return StreamRead(rtf, from, static_cast<unsigned>(end - from)).find("\\line") != std::string::npos;
    }
    bool BodyEndsWith(const std::string& text) const { return StreamIsLastWritten(body, text); }
    void ReplaceBodyEnd(const std::string& from, const std::string& to)
    {
        if (BodyEndsWith(from)) {
            StreamRemoveLastWritten(body, static_cast<unsigned>(from.size()));
            body << to;
        }
    }
    void CloseSection(bool& sectionOpen)
    {
        if (sectionOpen) {
            body << "</text:section>\n";
            sectionOpen = false;
        }
    }
    bool ReadsAsNumber(const Token* t) const
    {
        return IsAnyKindOfNumber(t->sText, false, 0, options.GetEuropNumbers());
    }
};

// A column paragraph, from `first` to the first token that starts another
// paragraph, in its phases: measured, then a slide's text box, a footer
// frame, a drop capital, or a paragraph opened, spaced, given its head and
// its tokens, and closed. Returns the paragraph's last token.
Token* PDF2Document::Word_RTF_ColPar(Token* first, bool frames, int, bool pptx, bool docx)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const bool odt = bODT && !docx && !pptx;
    if (!spCurPage || !spCurPage->PageTokenizer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const Options& options = pDoc->ConvOptions;
    ColParState st{first,
                   frames,
                   docx,
                   odt,
                   options,
                   *spCurPage->PageTokenizer,
                   static_cast<double>(spCurPage->GetPageWidth(true)),
                   static_cast<double>(spCurPage->GetPageLength(true)),
                   options.GetScalingForFontExpandUpLimit(),
                   options.GetLineBreaks(),
                   GetRTFStream(),
                   GetDOCXDocumentStream(),
                   GetODTBodyStream()};

    // The section and column of the paragraph, checked against the
    // tokenizer's lists.
    st.section = first->iColParCount - 1;
    st.column = first->iColParColumn - 1;
    if (first->iColParCount > 0)
        st.columns = &ColumnSection(st.section, st.column);
    st.columnCount = st.columns ? static_cast<int>(st.columns->size()) : 1;

    if (first == pFirstFlowToken)
        dLastDescent = 41;

    if (!docx && !odt && !frames && options.GetColParToPlainText())
        return WriteColParPlainText(st);
    MeasureColPar(st);
    if (pptx)
        return ColParToSlide(st.tokens, st.left, st.lowestBaseline, st.lines, st.halfPoints, st.lineHalfPoints,
                             st.widthTwips, st.columns, st.section, st.column);
    if (ColParFooterFrame(st))
        return first;
    OpenColPar(st);
    if (ColParDropCapital(st))
        return first;
    SpaceColPar(st);
    WriteColParHead(st);
    Token* const lastWritten = WriteColParTokens(st);
    CloseColPar(st, lastWritten);
    return lastWritten;
}

bool PDF2Document::ColParStopsBefore(const Token* u, const Token* prev)
{
    return !u->bActive || u->iType != Token::Text || StartsColumn(u) || (bFlowMode && u->iWordTable >= 0) ||
           (prev && parEnds.count(prev)) || (u->iColParCount == 0 && u->iBlock != iCurParId);
}

double PDF2Document::ColParTokenScale(Token* t)
{
    const double len = Experimental_GetTokenLengthInWord(t);
    return len > 5 ? (static_cast<double>(t->fXMax) - t->fXMin) * 100 / len : 100.0;
}

// With ColParToPlainText the RTF paragraph is its plain text.
Token* PDF2Document::WriteColParPlainText(ColParState& st)
{
    if (st.RtfEndsWith(" "))
        StreamRemoveLastWritten(st.rtf, 1);
    st.rtf << (bNoParMark ? "" : "\\par") << "\\pard";
    bNoParMark = false;
    st.rtf << "\\par\\pard\\li1400\\ri1200\\sb0\\sl-240\\slmult0";
    Token* last = st.first;
    for (Token* u = st.first; u; u = u->pNext) {
        if (u != st.first && ColParStopsBefore(u, last))
            return last;
        GetTokenFontPaddedText_Word_RTF(u, false, true, false, false);
        last = u;
    }
    return nullptr;
}

// The paragraph's tokens, from `first` to the first that starts another
// paragraph, and its measures (extent, lines, sizes, alignment); the flow's
// last line moves to its lines.
void PDF2Document::MeasureColPar(ColParState& st)
{
    // The leftmost end of a line before the last, and the sum of the
    // tokens' font sizes in half points.
    double shortestLineEnd = 0;
    bool hasShortestLineEnd = false;
    int sizeSum = 0;
    double curLineLeft = st.first->fXMin, curWidth = 0, maxPrevWidth = 0;
    double curBaseline = st.first->fYBottom, lastSpacing = 0;
    int lastLineSeen = st.first->iRow;
    double firstMax2 = 0;
    for (std::size_t i = 0; i < st.first->vFontIds.size(); ++i)
        if (const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(st.first->vFontIds[i]))
            firstMax2 = std::max(firstMax2, 2 * tracker->size);
    bool leftAligned = true, justified = true, wideGap = false;
    for (Token* u = st.first; u; u = u->pNext) {
        Token* prev = st.tokens.empty() ? nullptr : st.tokens.back();
        if (u != st.first && ColParStopsBefore(u, prev)) {
            break;
        }
        if (!u->bEmpty && u->fXMax > st.pageWidth) {
            const float d = static_cast<float>(u->fXMax - st.pageWidth - 0.1);
            if (!(prev && prev->fXMax >= u->fXMin - d)) {
                u->fXMin -= d;
                u->fXMax -= d;
                u->fXMaxRaw -= d;
                u->fXMaxClosed -= d;
                for (float& x : u->vCharX)
                    x -= d;
            }
        }
        if (prev) {
            // Text that goes back up the page is the next box's (a table
            // cell read whole beside its row's first line), no line of
            // this paragraph: the lines below keep rows that only grow.
            if (u->iRow < prev->iRow) {
                parEnds.insert(prev);
                break;
            }
            const bool opens = u->iRow != prev->iRow;
            if ((opens || u->fXMin < st.first->fXMin + 1) && bTokenStartsFromListNumbering(u)) {
                parEnds.insert(prev);
                break;
            }
            if (u->iRow > lastLineSeen) {
                const double prevEnd = LineEnd(prev);
                const double dist = u->fYBottom - curBaseline;
                const double uEnd = LineEnd(u);
                const bool cut = (lastSpacing > 0 && dist > 1.5 * lastSpacing) ||
                                 dist > 2.5 * std::max(prev->dFontSize, u->dFontSize) ||
                                 (st.lines > 2 && !leftAligned) || (st.lines >= 2 && 0.75 * maxPrevWidth > curWidth) ||
                                 (st.lines == 1 && st.tokenCount == 1 &&
                                  (IsNumber(st.first) || (st.first->sText.size() <= 9 && u->sText.size() <= 9))) ||
                                 (wideGap && u->iRow > st.first->iRow &&
                                  u->fXMin > st.left + sizeSum * 0.5 / std::max(1, st.tokenCount)) ||
                                 (st.lines >= 2 && leftAligned && justified &&
                                  std::max(st.lineEndRight, uEnd) -
                                          std::min(hasShortestLineEnd ? shortestLineEnd : prevEnd, prevEnd) >
                                      sizeSum * 0.7 / std::max(1, st.tokenCount));
                if (cut) {
                    parEnds.insert(prev);
                    break;
                }
                shortestLineEnd = hasShortestLineEnd ? std::min(shortestLineEnd, prevEnd) : prevEnd;
                hasShortestLineEnd = true;
                if (st.lines > 2 && std::fabs(u->fXMin - st.left) > 10)
                    leftAligned = false;
                ++st.lines;
                lastSpacing = dist;
                curBaseline = u->fYBottom;
                maxPrevWidth = std::max(maxPrevWidth, curWidth);
                curLineLeft = u->fXMin;
                lastLineSeen = u->iRow;
            } else if ((u->fXMin - prev->fXMax) * 20 > 3 * u->dFontSize) {
                wideGap = true;
            }
        }
        iLastLineY = std::max(1, Trunc((u->fYBottom - dTopOffset) * 20));
        st.left = std::min(st.left, std::max(0.0, static_cast<double>(u->fXMin)));
        st.lineEndRight = std::max(st.lineEndRight, LineEnd(u));
        st.right = std::max(st.right, static_cast<double>(u->fXMax));
        st.lowestBaseline = std::max(st.lowestBaseline, static_cast<double>(u->fYBottom));
        ++st.tokenCount;
        sizeSum += Trunc(2 * u->dFontSize + 0.4);
        curWidth = Trunc(u->fXMax - curLineLeft);
        if (u->iRow >= 0 && u->iRow < 300) {
            const int base = Trunc(u->fYBottom * 20);
            auto it = st.rowBaselines.find(u->iRow);
            if (it == st.rowBaselines.end())
                st.rowBaselines[u->iRow] = base;
            else if (it->second != base)
                it->second = -1;
        }
        if (hasShortestLineEnd && st.lineEndRight - shortestLineEnd > sizeSum * 0.7 / st.tokenCount)
            justified = false;
        st.tokens.push_back(u);
        if (EndsSection(u) || parEnds.count(u))
            break;
    }
    if (!hasShortestLineEnd)
        shortestLineEnd = st.lineEndRight;
    st.halfPoints = Trunc(static_cast<double>(sizeSum) / st.tokenCount + 0.5);
    if (justified && st.lines > 1) {
        double spread = 0;
        for (const Token* u : st.tokens)
            if (u->fXMax >= shortestLineEnd && u->fXMax <= st.lineEndRight)
                spread += std::max(st.lineEndRight - u->fXMax, u->fXMax - shortestLineEnd);
        justified = spread / st.lines <= 0.4 * st.halfPoints;
    } else {
        justified = false;
    }
    st.widthTwips = std::abs(Trunc((st.right - st.left) * 20));
    st.lineHalfPoints = Trunc(std::max(st.halfPoints - 1.0, firstMax2) + 0.5);
    st.topTwips = std::max(1, Trunc(st.first->fYTop * 20));
    st.topInFlow = std::max(1, Trunc((st.first->fYTop - dTopOffset) * 20));
    st.baselineInFlow = std::max(1, Trunc((st.first->fYBottom - dTopOffset) * 20));
    if (st.lines == 1)
        iLastLineY = st.baselineInFlow;
    iLastLineY = std::max(iLastLineY, st.topInFlow);
    if (st.first->iColParState == 2)
        bFooterFrames = false;
    st.justify = justified && leftAligned && !st.options.GetNoJustifyAlign();
    st.rtfAlign = st.justify ? "\\qj " : "\\ql ";
}

// Footer frames: text at the page's foot, one frame per token. True when
// the paragraph's first token went into a frame (and the paragraph ends
// with it).
bool PDF2Document::ColParFooterFrame(ColParState& st)
{
    const double footerLine = st.pageLength - st.options.GetFooterDistance() - (bFooterFrames ? 30 : 0);
    if (!bFooterFrames)
        pFirstFooterFrame = nullptr;
    bool footer = st.first->fYBottom > footerLine;
    if (footer && st.first->pPrev) {
        const int line = st.first->pPrev->iRow;
        std::size_t steps = 0;
        for (Token* v = st.first->pPrev; v && v->iRow == line && steps < 10000; v = v->pPrev, ++steps) {
            const double above = st.first->fYBottom - v->fYBottom;
            const bool overlaps =
                v->fXMax + st.halfPoints >= st.first->fXMin && st.first->fXMax + st.halfPoints >= v->fXMin;
            if (above >= 0 && above <= st.halfPoints / 2.0 && overlaps) {
                bool framed = false;
                if (pFirstFooterFrame) {
                    std::size_t walk = 0;
                    for (Token* f = pFirstFooterFrame; f && walk < 100000; f = f->pNext, ++walk) {
                        if (f == v) {
                            framed = true;
                            break;
                        }
                        if (f == st.first || f->iRow < pFirstFooterFrame->iRow || f->iRow > st.first->iRow ||
                            f->iColParColumn != pFirstFooterFrame->iColParColumn)
                            break;
                    }
                }
                if (!framed)
                    footer = false;
                break;
            }
        }
    }
    if (footer) {
        const double S = ColParTokenScale(st.first);
        const int x = std::min(Trunc(st.left * 20), kMaxTwips);
        if (st.odt) {
            if (st.BodyEndsWith("</text:p>\n")) {
                StreamRemoveLastWritten(st.body, 10);
            } else {
                AddOOParStyle("fo:margin-top=\"0.00pt\" fo:line-height=\"10.00pt\"", false);
                st.body << "<text:p text:style-name=\"P" << iCurPageNo << "_" << iOOParStyleNo << "\">";
            }
            ++iOOFrameNo;
            st.body << "<draw:frame draw:style-name=\"fr1\" draw:name=\"Frame" << iOOFrameNo
                    << "\" text:anchor-type=\"paragraph\" svg:x=\"" << Points(std::min(st.left, 1584.0))
                    << "\" svg:y=\"" << Points(std::min(1584.0, st.topInFlow / 20.0)) << "\" svg:width=\""
                    << Points(FooterFrameWidth(*st.first, st.widthTwips + 100) / 20.0) << "\" draw:z-index=\"0\">\n"
                    << "    <draw:text-box fo:min-height=\"" << Points(st.halfPoints * 0.5) << "\">\n";
            AddOOParStyle("fo:text-align=\"justify\"", false);
            AddOOPar("");
            GetTokenFontPaddedText_Word_RTF(st.first, false, true, false, false);
            st.body << "    </draw:text-box>\n"
                    << "   </draw:frame>"
                    << "</text:p>\n";
            if (EndsSection(st.first))
                st.CloseSection(bOOSectOpen);
        } else if (st.docx) {
            // Text runs through the frame, as in the paragraph writer's
            // footer frames.
            st.doc << "   <w:p>\n"
                   << "    <w:pPr>\n"
                   << "     <w:framePr w:w=\"" << FooterFrameWidth(*st.first, st.widthTwips + 100)
                   << "\" w:wrap=\"none\" w:vAnchor=\"page\" w:hAnchor=\"page\" w:x=\"" << x << "\" w:y=\""
                   << std::min(st.topTwips, kMaxTwips) << "\" />\n"
                   << "      <w:spacing w:after=\"0\" w:line=\"" << Trunc((st.first->fYBottom - st.first->fYTop) * 20)
                   << "\" w:lineRule=\"atLeast\" />\n";
            if (EndsSection(st.first) && !st.first->pNext && !st.frames)
                AddSectDOCX(st.section, false);
            st.doc << "    </w:pPr>\n";
            iDocxParTextPos = static_cast<int>(st.doc.tellp());
            PutTokenTextDOCX(st.doc, st.first, SStreamReset(docxPageStream), S, 0, 0, false, false, 0);
            st.doc << "   </w:p>\n";
        } else {
            FooterFrameStartsRTF(st.frames);
            st.rtf << "\\par\\pard\\qj\\pvpg\\phpg\\posx" << x << "\\posy" << std::min(st.topTwips, kMaxTwips)
                   << "\\absw" << FooterFrameWidth(*st.first, st.widthTwips + 100);
            if (st.pageLength < st.first->fYTop + 0.575 * st.lineHalfPoints)
                st.rtf << "\\absh-" << Trunc(st.pageLength * 20 - st.topInFlow);
            st.rtf << ' ';
            const int len = static_cast<int>(st.first->sText.size());
            st.rtf << "\\expndtw"
                   << WholeTwipSpacing(CharSpacingX(S, st.halfPoints, len, false, st.first, 0.39), len, 0.0)
                   << "\\charscalex"
                   << CharScaleX(S, st.halfPoints, len, st.ReadsAsNumber(st.first), st.upLimit,
                                 static_cast<double>(st.first->fXMax) - st.first->fXMin, 0.39)
                   << ' ';
            GetTokenFontPaddedText_Word_RTF(st.first, false, true, false, false);
            if (iRtfSbPos > 0) {
                // The paragraph before the first footer frame loses 3
                // points of its space before.
                const long end = static_cast<long>(st.rtf.tellp());
                const std::string at = StreamRead(st.rtf, iRtfSbPos, 13);
                if (at.compare(0, 3, "\\sb") == 0) {
                    std::size_t digits = 0;
                    while (3 + digits < at.size() && digits < 10 && at[3 + digits] >= '0' && at[3 + digits] <= '9')
                        ++digits;
                    if (digits > 0) {
                        const long value = std::stol(at.substr(3, digits));
                        std::string text = std::to_string(std::max(0L, value - 60));
                        if (text.size() < digits)
                            text.insert(0, digits - text.size(), '0');
                        if (text.size() == digits) {
                            st.rtf.seekp(iRtfSbPos + 3);
                            st.rtf << text;
                            st.rtf.seekp(end);
                        }
                    }
                }
                iRtfSbPos = -1;
            }
        }
        dLastDescent = 0;
        bFooterFrames = true;
        if (!pFirstFooterFrame)
            pFirstFooterFrame = st.first;
        if (EndsSection(st.first) && st.docx && st.first->pNext && !st.frames)
            AddSectDOCX(st.section, true);
        if (EndsSection(st.first))
            iFlowPosY = std::max(iFlowPosY, iColSectBottomY);
        return true;
    }
    return false;
}

// The paragraph's opening: its left indent, the start of a column section
// (its columns set) or of a later column (a column break), and its
// alignment.
void PDF2Document::OpenColPar(ColParState& st)
{
    if (st.odt) {
        st.ReplaceBodyEnd(" </text:p>\n", "</text:p>\n");
        if (!bOOSectOpen) {
            ++iOOSectNo;
            st.body << "<text:section text:style-name=\"Sect" << iOOSectNo << "\" text:name=\"Section" << iOOSectNo
                    << "\">";
            bOOSectOpen = true;
        }
        AddOOParStyle("", false);
        AddOOPar("");
    } else if (!st.docx) {
        if (st.RtfEndsWith(" "))
            StreamRemoveLastWritten(st.rtf, 1);
        if (!bNoParMark)
            st.rtf << "\\par";
        bNoParMark = false;
        st.rtf << "\\pard";
    }

    // Left indent.
    st.leftIndent = std::max(0, std::min(kMaxTwips, Trunc(20 * (st.left - dMarginLeft))));
    if (st.columns) {
        const Tokenizer::Column& col = (*st.columns)[static_cast<std::size_t>(st.column)];
        if (st.column == 0)
            st.leftIndent =
                std::max(std::min(kMaxTwips, Trunc(col.iLeft - 20 * dMarginLeft)), Trunc(20 * (st.left - dMarginLeft)));
        else
            st.leftIndent = std::max(10, std::min(Trunc(20 * st.left - col.iLeft), col.iWidth) - 10);
        // The widest line keeps its room in the column, with a margin for
        // a reader's font that sets it wider: an indent that left less
        // (figures set flush right against the next column, as line numbers
        // are) would break the line after each character.
        int width = 10, spacing = 10;
        CalcColWidth(st.column, st.section, width, spacing);
        st.leftIndent =
            std::max(st.column == 0 ? 0 : 10, std::min(st.leftIndent, width - st.widthTwips - st.widthTwips / 4 - 60));
    }

    // A column section starts.
    if (st.first->iColParState == 1) {
        iColSectTopY = iColSectBottomY = iFlowPosY;
        dColSectTopDescent = dLastDescent;
        if (!st.frames && st.columns) {
            if (st.odt) {
                std::ostream& styles = GetODTSectionStylesStream();
                styles << "  <style:style style:name=\"Sect" << iOOSectNo << "\" style:family=\"section\">\n"
                       << "   <style:section-properties text:dont-balance-text-columns=\"true\" "
                          "style:editable=\"false\">\n"
                       << "    <style:columns fo:column-count=\"" << st.columnCount << "\">";
                for (int i = 0; i < st.columnCount; ++i) {
                    iColSpacing = 10;
                    int width = 10;
                    CalcColWidth(i, st.section, width, iColSpacing);
                    char gap[32];
                    std::snprintf(gap, sizeof gap, "%.1f", iColSpacing / 20.0 + 0.5);
                    styles << "     <style:column style:rel-width=\"" << iColSpacing + width
                           << "*\" fo:start-indent=\"0pt\" fo:end-indent=\"" << gap << "pt\" />\n";
                }
                styles << "    </style:columns>\n"
                       << "   </style:section-properties>\n"
                       << "  </style:style>\n";
            } else if (st.docx) {
                if (static_cast<int>(st.doc.tellp()) != iDocxSectEndPos)
                    AddSectDOCX(-1, true);
                iColSpacing = iDistBetweenCols(0, st.section);
            } else {
                st.rtf << "\\sect\\sectd\\sbknone\\cols" << st.columnCount;
                if (st.options.GetPageMargins() == Options::PageMarginsCalculate && bFlowMode)
                    st.rtf << "\\marglsxn" << Trunc(dMarginLeft * 20) << "\\margrsxn" << Trunc(dMarginRight * 20)
                           << "\\margtsxn-" << Trunc(std::fabs(dMarginTop) * 20) << "\\margbsxn-"
                           << Trunc(std::fabs(dMarginBottom) * 20);
                for (int i = 0; i < st.columnCount; ++i) {
                    iColSpacing = 10;
                    int width = 10;
                    CalcColWidth(i, st.section, width, iColSpacing);
                    st.rtf << "\\colno" << i + 1 << "\\colw" << width << "\\colsr" << iColSpacing;
                }
            }
        }
    }
    // A later column starts.
    if ((st.first->iColParState == 2 || st.first->iColParState == 6) && !st.frames) {
        if (st.docx)
            st.columnBreak = true;
        else if (st.odt)
            InsertOOStyleProperties("fo:break-before=\"column\"", false);
        else
            st.rtf << "\\column ";
    }
    if (!st.docx && !st.odt)
        st.rtf << st.rtfAlign;
    st.odtAlign = st.justify ? "fo:text-align=\"justify\"" : "fo:text-align=\"left\"";
}

// A drop capital: one large letter beside smaller text, written as a text
// box. True when the paragraph was one.
bool PDF2Document::ColParDropCapital(ColParState& st)
{
    if (!st.odt && st.tokens.size() == 1 && st.first->sText.size() == 1 && st.first->dFontSize > 30) {
        const Token* next = st.first->pNext;
        if (!next || next->iColParCount != st.first->iColParCount || next->iColParColumn != st.first->iColParColumn ||
            next->fYTop <= st.first->fYBottom + st.lineHalfPoints * 9.0 / 20 * 4 / 23 + 5) {
            st.topInFlow += 50;
            if (!st.docx && !st.frames) {
                bool firstFiller = true;
                while (st.topInFlow - iFlowPosY > 108) {
                    if (!firstFiller)
                        st.rtf << "\\par\\pard";
                    firstFiller = false;
                    st.rtf << "\\li" << Trunc((st.tokenizer.fBlockXMin - dMarginLeft) * 20) << "\\sb0\\sl-108\\slmult0"
                           << st.rtfAlign;
                    iPrevFlowPosY = iFlowPosY;
                    iFlowPosY += 108;
                }
            }
            const double S = ColParTokenScale(st.first);
            if (st.docx) {
                const float x = std::min(static_cast<float>(st.left), 1584.0f);
                const float y = std::min(1584.0f, std::max(1.0f, st.first->fYTop + 5));
                AddTextBoxDOCX(docxPageStream, x, y, x + st.widthTwips / 20.0f + 15,
                               y + static_cast<float>(st.first->dFontSize) + 5, Trunc(st.first->dFontSize * 20),
                               st.first, S, 0);
            } else {
                const int x = std::min(Trunc(st.left * 20) - 100, kMaxTwips);
                const int y = std::min(st.topTwips, kMaxTwips);
                ShowTokenInTextBox(x, y, x + st.widthTwips + 300, y + Trunc(st.first->dFontSize * 20) + 100, 10001,
                                   Trunc(st.lineHalfPoints * 11.5), st.first, S, false);
            }
            iPrevFlowPosY = iFlowPosY;
            return true;
        }
    }
    return false;
}

// The paragraph's right boundary, line spacing and space before, with the
// empty paragraphs that fill the space down to it; the flow moves on.
void PDF2Document::SpaceColPar(ColParState& st)
{
    // Right boundary.
    if (st.columns && st.column + 1 < st.columnCount)
        st.rightBoundary = (*st.columns)[static_cast<std::size_t>(st.column + 1)].iLeft - iColSpacing;
    else
        st.rightBoundary = Trunc((st.pageWidth - dMarginRight) * 20 - iColSpacing);

    // Line spacing, fillers and space before.
    st.naturalSpacing = st.lineHalfPoints * 11.5;
    bool sbAllowed = true;
    if (st.lines == 1) {
        st.lineSpacing = Trunc(st.naturalSpacing);
        if (st.first->pPrev && st.first->pPrev->fYBottom < st.first->fYBottom &&
            st.first->fYBottom - st.first->pPrev->fYBottom < st.naturalSpacing / 20) {
            st.lineSpacing = Trunc((st.first->fYBottom - st.first->pPrev->fYBottom) * 20);
            sbAllowed = st.lineHalfPoints > 13;
        }
    } else {
        double firstBase = st.first->fYBottom;
        if (st.first->pNext && st.first->pNext->fYBottom > st.first->fYBottom &&
            st.first->pNext->fYBottom < st.first->fYBottom + 6)
            firstBase = st.first->pNext->fYBottom;
        st.lineSpacing = Trunc((st.lowestBaseline - firstBase) / (st.lines - 1) * 20);
    }
    if (st.lineSpacing < 9 * st.halfPoints)
        st.lineSpacing = st.halfPoints > 14 ? std::max(st.lineSpacing, 8 * st.halfPoints) : Trunc(9.5 * st.halfPoints);
    st.lineSpacing = std::max(st.lineSpacing, kMinLineTwips);
    int sectionOffset = 0;
    if (StartsColumn(st.first)) {
        iPrevFlowPosY = iFlowPosY;
        iFlowPosY = iColSectTopY;
        dPrevDescent = dLastDescent;
        dLastDescent = dColSectTopDescent;
        if (st.odt && st.first->iColParState == 2)
            sectionOffset = iOOSectSpaceBefore;
    }
    while (st.lineSpacing <
           st.baselineInFlow - sectionOffset - iFlowPosY - Trunc(dLastDescent + st.lineSpacing * 19.0 / 23.0)) {
        if (!st.frames) {
            if (st.odt) {
                dOOParMarginLeft = std::min(1584.0, st.tokenizer.fBlockXMin - dMarginLeft);
                InsertOOStyleProperties("fo:margin-left=\"" + Points(dOOParMarginLeft) +
                                            "\" fo:margin-top=\"0.00pt\" fo:line-height=\"" +
                                            Points(st.lineSpacing / 20.0) + "\"",
                                        false);
                AddOOParStyle("", false);
                AddOOPar("");
                InsertOOStyleProperties(st.odtAlign, false);
                st.odtFiller = true;
            } else if (st.docx) {
                AddEmptyParDOCX(std::min(kMaxTwips, Trunc((st.tokenizer.fBlockXMin - dMarginLeft) * 20)),
                                st.lineSpacing, st.columnBreak, 0);
                st.columnBreak = false;
            } else {
                st.rtf << "\\li" << st.leftIndent << "\\sb0\\sl-" << st.lineSpacing << "\\slmult0 \\par\\pard"
                       << st.rtfAlign;
            }
        }
        iFlowPosY += st.lineSpacing;
        iPrevFlowPosY = iFlowPosY;
    }
    int D = st.baselineInFlow - iFlowPosY - Trunc(st.lineSpacing * 19.0 / 23.0 + dLastDescent);
    if (D < 0 && 9 * st.lineHalfPoints < st.lineSpacing) {
        int G2 = st.lines == 1
                     ? std::min(Trunc((st.baselineInFlow - iFlowPosY - dLastDescent) * 23.0 / 19.0), st.lineSpacing)
                     : st.lineSpacing + D / st.lines;
        G2 = std::max(std::max(G2, 9 * st.lineHalfPoints), kMinLineTwips);
        D = st.baselineInFlow - iFlowPosY + (st.lines == 1 ? 0 : (st.lines - 1) * (st.lineSpacing - G2)) -
            Trunc(G2 * 19.0 / 23.0 + dLastDescent);
        st.lineSpacing = G2;
    }
    if (D < 0) {
        iLastLineY -= D;
        D = 0;
    }
    dPrevDescent = dLastDescent;
    dLastDescent = 4.0 * st.lineSpacing / 23;
    st.spaceBefore = sbAllowed ? D : 0;
    // A reader sets the space before the first paragraph of a column
    // section above all of the section's columns, so that every later
    // column would start that much lower than its own space says: the
    // first column gets its space as an empty paragraph of that height,
    // which stays in the first column, and every column starts at the
    // section's top.
    if (!st.odt && !st.frames && st.columns && st.first->iColParState == 1 && st.spaceBefore > 0) {
        if (st.docx)
            AddEmptyParDOCX(std::min(kMaxTwips, Trunc((st.tokenizer.fBlockXMin - dMarginLeft) * 20)), st.spaceBefore,
                            false, 0);
        else
            st.rtf << "\\li" << st.leftIndent << "\\sb0\\sl-" << st.spaceBefore << "\\slmult0 \\par\\pard"
                   << st.rtfAlign;
        st.spaceBefore = 0;
    }
    if (st.docx)
        st.doc << "   <w:p>\n";
    if (st.odt && !st.frames) {
        if (st.first->iColParState == 1) {
            iOOStylePropsPos = -1;
            iOOSectSpaceBefore = st.odtFiller ? 0 : st.spaceBefore;
        } else if (st.first->iColParState == 2 || st.first->iColParState == 6) {
            const int D2 = st.spaceBefore - iOOSectSpaceBefore;
            if (D2 < 0) {
                if (st.first->iColParColumn == 2 && iOOStylePropsPos > 0)
                    MoveFirstColumnSpace(st.spaceBefore, -D2);
                iOOSectSpaceBefore = st.spaceBefore;
            }
            st.spaceBefore = std::max(0, D2);
        }
    }
    if (st.docx) {
        iDocxParTextPos = static_cast<int>(st.doc.tellp());
        st.doc << "    <w:pPr>\n";
        st.docxTabPos = static_cast<int>(st.doc.tellp());
    }
}

// The paragraph's properties (a frame's place, the indents and spacing),
// ending its head; the column section's bottom moves to it.
void PDF2Document::WriteColParHead(ColParState& st)
{
    // Paragraph properties.
    const int fi = st.first->fXMin > st.left ? Trunc((st.first->fXMin - st.left) * 20) : 0;
    if (st.frames) {
        int Y = std::min(st.topInFlow, kMaxTwips);
        if (st.lines > 1 && st.naturalSpacing + 1 < st.lineSpacing)
            Y = std::max(0, Trunc(st.naturalSpacing + Y - st.lineSpacing));
        FitFrameOnPage(Y, st.lineSpacing, st.lines, Trunc(spCurPage->GetPageLength(true)) * 20 - kPageSlackTwips);
        int x = std::min(Trunc(20 * st.left), kMaxTwips);
        const int frameWidth = FrameWidthOnPage(x, st.widthTwips, Trunc(spCurPage->GetPageWidth(true) * 20));
        if (st.docx)
            st.doc << "     <w:framePr w:w=\"" << frameWidth
                   << "\" w:wrap=\"auto\" w:vAnchor=\"page\" w:hAnchor=\"page\" w:x=\"" << x << "\" w:y=\"" << Y
                   << "\" />\n"
                   << "      <w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" << st.lineSpacing
                   << "\" w:lineRule=\"exact\" />\n"
                   << "      <w:ind w:firstLine=\"" << fi << "\" />\n";
        else {
            st.rtf << "\\pvpg\\phpg\\posx" << x << "\\posy" << Y << "\\absw" << frameWidth << " \\sl-" << st.lineSpacing
                   << "\\slmult0";
            if (fi > 0)
                st.rtf << "\\fi" << fi;
        }
    } else if (st.odt) {
        const auto marginTop = "fo:margin-top=\"" + Points(st.spaceBefore / 20.0) + "\"" + std::string(38, ' ');
        dOOParMarginLeft = std::min(1584.0, st.leftIndent / 20.0);
        if (st.lines == 1) {
            InsertOOStyleProperties("fo:margin-left=\"" + Points(dOOParMarginLeft) + "\" fo:line-height=\"" +
                                        Points(st.lineSpacing / 20.0) + "\"",
                                    false);
        } else {
            st.rightIndent = st.rightBoundary - Trunc(20 * st.left) - st.widthTwips;
            const int f = std::max(20, st.halfPoints);
            if (5 * f < st.rightIndent)
                st.rightIndent -= 5 * f;
            else if (3 * f < st.rightIndent)
                st.rightIndent -= 3 * f;
            std::string properties = "fo:margin-left=\"" + Points(dOOParMarginLeft) + "\" fo:margin-right=\"" +
                                     Points(std::max(0, st.rightIndent - 4 * st.lineHalfPoints) / 20.0) +
                                     "\" fo:line-height=\"" + Points(st.lineSpacing / 20.0) + "\"";
            if (st.first->fXMin > st.left)
                properties += " fo:text-indent=\"" + Points(st.first->fXMin - st.left) + "\"";
            InsertOOStyleProperties(properties, false);
        }
        InsertOOStyleProperties(marginTop, st.first->iColParState == 1 && !st.odtFiller);
        // A filler gave the paragraph its alignment already.
        if (!st.odtFiller)
            InsertOOStyleProperties(st.odtAlign, false);
    } else if (st.lines == 1) {
        if (st.docx) {
            st.doc << "      <w:spacing w:before=\"" << st.spaceBefore << "\" w:after=\"0\" w:line=\"" << st.lineSpacing
                   << "\" w:lineRule=\"exact\" />\n"
                   << "      <w:ind w:left=\"" << st.leftIndent << "\" />\n";
        } else {
            st.rtf << "\\li" << st.leftIndent;
            if (st.spaceBefore > 10)
                iRtfSbPos = static_cast<int>(st.rtf.tellp());
            st.rtf << "\\sb" << st.spaceBefore << "\\sl-" << st.lineSpacing << "\\slmult0";
        }
    } else {
        st.rightIndent = st.rightBoundary - Trunc(20 * st.left) - st.widthTwips;
        const int f = std::max(20, st.halfPoints);
        if (5 * f < st.rightIndent)
            st.rightIndent -= 5 * f;
        else if (3 * f < st.rightIndent)
            st.rightIndent -= 3 * f;
        if (st.options.GetNoRightIndent())
            st.rightIndent = 0;
        if (st.docx) {
            st.doc << "      <w:spacing w:before=\"" << st.spaceBefore << "\" w:after=\"0\" w:line=\"" << st.lineSpacing
                   << "\" w:lineRule=\"exact\" />\n"
                   << "      <w:ind w:left=\"" << st.leftIndent << "\" w:right=\"" << st.rightIndent << "\"";
            if (fi > 0)
                st.doc << " w:firstLine=\"" << fi << "\"";
            st.doc << " />\n";
        } else {
            st.rtf << "\\li" << st.leftIndent << "\\ri" << st.rightIndent;
            if (st.spaceBefore > 10)
                iRtfSbPos = static_cast<int>(st.rtf.tellp());
            st.rtf << "\\sb" << st.spaceBefore << "\\sl-" << st.lineSpacing << "\\slmult0";
            if (fi > 0)
                st.rtf << "\\fi" << fi;
        }
    }

    // End of the paragraph head.
    iLastParLineY = iLastLineY;
    iLastFlowKind = 1;
    if (st.docx) {
        st.doc << (st.justify ? "      <w:jc w:val=\"both\" />\n" : "      <w:jc w:val=\"left\" />\n")
               << "    </w:pPr>\n";
        iDocxParTextPos = static_cast<int>(st.doc.tellp());
    } else if (!st.odt) {
        st.RtfBlank();
        st.rtfTabPos = static_cast<int>(st.rtf.tellp()) - 1;
    }
    if (st.first->iColParState != 2 && st.first->iColParState != 6)
        iPrevFlowPosY = iFlowPosY;
    if (StartsColumn(st.first) || iFlowPosY < iLastLineY)
        iFlowPosY = iLastLineY;
    if (st.first->iColParCount > 0) {
        if (st.first->iColParState == 1) {
            iColSectBottomY = iFlowPosY;
            dColSectBottomDescent = dLastDescent;
        } else if (iFlowPosY + dLastDescent > iColSectBottomY + dColSectBottomDescent) {
            iColSectBottomY = iFlowPosY;
            dColSectBottomDescent = dLastDescent;
        }
    }
}

// The paragraph's tokens, line by line: the breaks, tabs and blanks
// between them, raised and lowered tokens, each token's width scale and
// text. Returns the last token written.
// The gap between token `u` and the token `v` written before it in a column
// paragraph, `X` twips from the line's origin: a line break with a tab, a
// tab or blanks on the line, a hard break after a short line.
void PDF2Document::WriteColParGap(ColParState& st, Token* u, Token* v, int X)
{
    const int d1 = st.halfPoints > 15 ? st.halfPoints / 4 : 4;
    const int d2 = st.halfPoints > 23 ? st.halfPoints / 6 : 4;
    const int d3 = st.halfPoints / 2;
    const int d4 = st.halfPoints < 14 ? 7 : st.halfPoints / 2;
    const double Z =
        st.tokens.empty() ? 0 : (static_cast<double>(st.tokens.back()->fXMax) - st.tokens.back()->fXMin) * 20;
    if (u->iRow > st.maxLine && st.maxLine != 0 && !st.docx)
        st.lineStartPos = static_cast<int>(st.rtf.tellp());
    st.maxLine = std::max(st.maxLine, u->iRow);
    const double g = u->fXMin - LineEnd(v);
    if (u->iRow > st.first->iRow && u->iRow > v->iRow) {
        if ((u->fXMin - st.left) * 20 > 2 * st.halfPoints) {
            if (st.docx) {
                st.pendingTab = X;
            } else if (st.odt) {
                InsertOOLineBreak();
                InsertTab(st.rtfTabPos, X, false, &st.lineStartPos);
            } else {
                if (!st.LineInLast7())
                    st.rtf << "\\line";
                InsertTab(st.rtfTabPos, X, false, &st.lineStartPos);
            }
            st.lineEnd = true;
        } else if ((st.lineEnd && st.lineBreaks) || HasLeader(u)) {
            if (st.docx)
                st.pendingBreak = true;
            else if (st.odt)
                InsertOOLineBreak();
            else if (!st.LineInLast7())
                st.rtf << "\\line";
        }
    } else if (u->iRow > st.first->iRow && u->iRow == v->iRow) {
        if (g > st.halfPoints / 2.0 && !st.odt) {
            if (st.docx) {
                st.pendingTab = X - d3;
            } else {
                if (st.lineStartPos > 0 && st.lineBreaks)
                    InsertLineSignRTF(st.lineStartPos);
                InsertTab(st.rtfTabPos, X - d3, u->bDotsBefore, &st.lineStartPos);
            }
        }
    } else if (u->iRow == st.first->iRow) {
        const int cls = st.RightClass(u);
        const auto tab = [&](int at) {
            if (st.docx) {
                st.pendingTab = at;
            } else if (st.odt) {
                if (cls == 0)
                    st.ReplaceBodyEnd(" </text:p>\n", "</text:p>\n");
                InsertTab(st.rtfTabPos, at, u->bDotsBefore, &st.lineStartPos);
            } else {
                if (cls == 0 && st.RtfEndsWith(" ") && !(v->sText.size() && v->sText.back() == u' '))
                    StreamRemoveLastWritten(st.rtf, 1);
                InsertTab(st.rtfTabPos, at, u->bDotsBefore, &st.lineStartPos);
            }
        };
        const auto isNum = [&](const Token* t) {
            return !t->sText.empty() && (st.ReadsAsNumber(t) || t->sText[0] == u'$');
        };
        if (g > d4 || (st.lines == 1 && g > std::max((LineEnd(v) - v->fXMin) / 3, st.halfPoints / 4.0))) {
            tab(cls == 1 ? X - 50 : cls == 2 ? X - 20 : X - 5);
        } else if (g > d1 && isNum(u) && isNum(v)) {
            tab(cls == 0 ? X - 5 : X - 20);
        } else if (g > d1) {
            if (st.docx)
                st.pendingBlank = true;
            else if (!st.odt)
                st.rtf << (st.RtfEndsWith(" ") ? " " : "  ");
        } else if (g > d2) {
            if (st.docx)
                st.pendingBlank = true;
            else if (!st.odt)
                st.RtfBlank();
        } else if (g <= st.halfPoints / 20.0 && !st.docx && !st.odt && st.RtfEndsWith(" ")) {
            StreamRemoveLastWritten(st.rtf, 1);
        }
    }
    // A hard break after a short line.
    if (u->iRow > v->iRow && !st.lineEnd && st.lineBreaks) {
        const int E = Trunc((v->fXMax - st.left) * 20);
        const int kk = std::max(1, st.tokenCount);
        const int Zi = Trunc(Z);
        if (st.widthTwips - E + 30 > Zi / kk || E < 0.8 * st.widthTwips || Zi / kk < 250 ||
            (st.widthTwips - Zi) / kk <= 99) {
            if (st.docx)
                st.pendingBreak = true;
            else if (st.odt)
                InsertOOLineBreak();
            else if (!st.LineInLast7())
                st.rtf << "\\line ";
        }
    }
}

Token* PDF2Document::WriteColParTokens(ColParState& st)
{
    const double a2 = st.left + 0.037 * Trunc(st.tokenizer.fBlockXMax - st.left);
    const auto origin = [&](const Token* u) {
        if (st.frames)
            return st.left;
        if (u->iColParCount > 0 && u->iColParColumn > 1 && st.columns &&
            static_cast<std::size_t>(u->iColParColumn - 1) < st.columns->size())
            return (*st.columns)[static_cast<std::size_t>(u->iColParColumn - 1)].iLeft / 20.0 - 1;
        return dMarginLeft;
    };
    st.lineEnd = false;
    st.pendingTab = 0;
    st.pendingBreak = false;
    st.pendingBlank = false;
    bool previousBlankAfter = false;
    bool spaceAfterAdded = false;
    bool indentPending = false;
    int lastShift = 0;
    int currentUp = 0;
    st.lineStartPos = -1;
    st.maxLine = st.first->iRow;
    Token* lastWritten = nullptr;
    // The token written last and the span of its line's text.
    Token* kept = nullptr;
    LineSpan line;
    for (std::size_t i = 0; i < st.tokens.size(); ++i) {
        Token* u = st.tokens[i];
        Token* v = kept;
        Token* next = i + 1 < st.tokens.size() ? st.tokens[i + 1] : nullptr;
        if (v && u->iRow == v->iRow && !u->sText.empty() && DrawnOverLine(*u, line.left, line.right)) {
            PlaceDrawnOver(u, st.docx, st.docx || !st.frames);
            lastWritten = u;
            if (EndsSection(u)) {
                iFlowPosY = std::max(iFlowPosY, iColSectBottomY);
                dLastDescent = std::max(dLastDescent, dColSectBottomDescent);
                break;
            }
            continue;
        }
        if (v && u->iRow == v->iRow)
            line.Add(*u);
        else
            line.Start(*u);
        kept = u;
        const double O = origin(u);
        const int X = Trunc((u->fXMin - O) * 20);
        bool endAfter = false;
        if (v)
            WriteColParGap(st, u, v, X);
        // Raised and lowered tokens.
        const int shift = Trunc((u->iRowY - u->fYBottom) * 2);
        if (!st.docx && !st.odt) {
            const auto base = st.rowBaselines.find(u->iRow);
            const bool mixed = u->iRow >= 300 || (base != st.rowBaselines.end() && base->second == -1);
            if (std::abs(shift) < Trunc(st.options.GetMinVertShift()) || std::abs(shift) > 4) {
                st.rtf << "\\up0 ";
                currentUp = 0;
            } else if (mixed) {
                st.rtf << (shift > 0 ? "\\up" : "\\dn") << std::abs(shift) << ' ';
                currentUp = shift;
                if (shift < -3 && !spaceAfterAdded && std::abs(lastShift - shift) > 3) {
                    InsertParAfter(st.rtfTabPos, st.lineStartPos, -10 * shift);
                    spaceAfterAdded = true;
                    if (next && next->iRow > u->iRow)
                        endAfter = true;
                }
            } else if (currentUp != 0) {
                // A shift of the line before ends with its line.
                st.rtf << "\\up0 ";
                currentUp = 0;
            }
            // Indented line starts.
            if (!st.frames && (!v || u->iRow != v->iRow)) {
                if (u->fXMin > a2) {
                    if (!indentPending &&
                        (st.first->iAlignment == 0 || st.first->iAlignment == 1 || st.first->iAlignment == 4) &&
                        u != st.first && StreamReplaceLastWritten(st.rtf, "\\line ", "\\par\\sb0\\tab "))
                        indentPending = true;
                } else if (indentPending) {
                    if (st.first->iAlignment == 0 || st.first->iAlignment == 1 || st.first->iAlignment == 4)
                        st.RtfBlank();
                    indentPending = false;
                }
            }
        }
        lastShift = shift;
        // Scale.
        const double w = static_cast<double>(u->fXMax) - u->fXMin;
        const int nu = static_cast<int>(u->sText.size());
        const double len = Experimental_GetTokenLengthInWord(u);
        double S = len > u->dFontSize / 2 ? w * 100 / len : 100;
        const int cls = st.RightClass(u);
        if (cls == 1 || cls == 2) {
            if ((st.rightBoundary - st.rightIndent) - 20 * u->fXMax >= st.halfPoints)
                S *= 0.98;
            else if (S <= 102)
                S *= 0.96;
            else
                S = std::max(100.0, S * 0.9);
        }
        if (st.halfPoints > 2 && next && next->iRow == st.first->iRow && nu > 0 && u->sText.back() != u' ' &&
            u->sText.back() != u'-') {
            const double gap = next->fXMin - u->fXMax;
            if (gap >= st.halfPoints / 20.0 && gap <= st.halfPoints / 6.0)
                S = S * nu / (nu + 0.75 * (1 - gap / (st.halfPoints / 6.0)));
        }
        if (S > 125)
            st.lineEnd = true;
        // Text.
        const bool blankAfter =
            !(next && next->iRow == st.first->iRow && next->fXMin - u->fXMax <= st.halfPoints / 20.0) ||
            (next && next->iRow == u->iRow && StartsOverToken(*u, *next));
        // A line end between two Chinese or Japanese letters ends no word.
        const bool joinsNext = next && next->iRow > u->iRow && JoinsWithoutBlank(u->sText, next->sText);
        const bool endsBlank = nu > 0 && u->sText.back() == u' ';
        const bool endsHyphen = nu > 0 && u->sText.back() == u'-';
        if (st.odt) {
            // The run's width scale and the letter spacing that give it its
            // width on the page, as in the paragraph writer: the scale alone
            // leaves a line in a wider written font too long for its column,
            // and it wraps. Either one changed needs a text style of its own.
            const double S1 = std::min(0.99 * S, static_cast<double>(st.upLimit));
            const double spacing = std::min(0.0, CharSpacingX(S1, st.halfPoints, nu, false, u, 0.39));
            const int scaleX = CharScaleX(S1, st.halfPoints, nu, st.ReadsAsNumber(u), st.upLimit, w, 0.39);
            if (spacing != dCurLetterSpacing || scaleX != iCurFontScale)
                bNewOOTextStyle = true;
            dCurLetterSpacing = spacing;
            iCurFontScale = scaleX;
            GetTokenFontPaddedText_Word_RTF(u, false, true, false, false);
            if (HasLeader(u))
                InsertTab(st.rtfTabPos, Trunc((u->fDotsEndX - O) * 20), true, &st.lineStartPos);
            if (!endsBlank && !endsHyphen && !joinsNext)
                InsertOOCharText(' ');
            else if (joinsNext)
                for (char c : std::string("\xE2\x80\x8B"))
                    InsertOOCharText(c);
        } else if (st.docx) {
            if (st.pendingBreak) {
                SmallBlankBeforeBreak(st.doc);
                st.doc << "          <w:r><w:br /></w:r>\n";
            }
            st.pendingBreak = false;
            if (st.pendingTab > 0)
                InsertTabDOCX(u, st.docxTabPos, st.pendingTab, u->bDotsBefore);
            const int mode = st.pendingBlank && !previousBlankAfter && st.pendingTab <= 0
                                 ? -1
                                 : (!endsBlank && !endsHyphen && blankAfter ? (joinsNext ? kJoinAfter : 1) : 0);
            st.pendingTab = 0;
            st.pendingBlank = false;
            PutTokenTextDOCX(st.doc, u, SStreamReset(docxPageStream), S, shift, mode, st.columnBreak, false, 0);
            st.columnBreak = false;
            previousBlankAfter = mode == 1;
            if (HasLeader(u))
                InsertTabDOCX(u, st.docxTabPos, Trunc((u->fDotsEndX - O) * 20), true);
        } else {
            const RunFit fit = FitRunWidth(u, S, RunHalfPoints(u));
            const int sp = fit.spacing, charScale = fit.scale;
            st.rtf << "\\expndtw" << sp << "\\charscalex" << charScale;
            st.RtfBlank();
            GetTokenFontPaddedText_Word_RTF(u, false, true, false, false);
            if (HasLeader(u))
                InsertTab(st.rtfTabPos, Trunc((u->fDotsEndX - O) * 20), true, &st.lineStartPos);
            if (!endsBlank && !endsHyphen && !joinsNext) {
                const int narrow = HasLeader(u) ? kBlankFitsGap : NarrowBlankSpacing(u, charScale, sp);
                if (narrow == kBlankFitsGap)
                    st.RtfBlank();
                else
                    st.rtf << "{\\expndtw" << narrow << "\\charscalex100  }";
            }
            if (joinsNext)
                st.rtf << "\\u8203?";
        }
        if (endsHyphen && next && next->iRow > u->iRow)
            st.lineEnd = true;
        if (st.halfPoints > 40)
            st.lineEnd = true;
        if (st.lineEnd && next && next->iRow > u->iRow && st.lineBreaks) {
            st.lineEnd = false;
            if (st.docx)
                st.pendingBreak = true;
            else if (st.odt)
                InsertOOLineBreak();
            else
                st.rtf << "\\line ";
        }
        lastWritten = u;
        if (EndsSection(u)) {
            iFlowPosY = std::max(iFlowPosY, iColSectBottomY);
            dLastDescent = std::max(dLastDescent, dColSectBottomDescent);
            break;
        }
        if (endAfter)
            break;
    }
    if (!lastWritten)
        lastWritten = st.first;
    return lastWritten;
}

// The end of the paragraph after its last written token.
void PDF2Document::CloseColPar(ColParState& st, Token* lastWritten)
{
    if (st.docx) {
        st.doc << "   </w:p>\n";
        // Frames stand on the page where they are: a section of columns
        // around them only moves what follows it (the paragraph that holds
        // the page's drawings) onto a page of its own.
        if (EndsSection(lastWritten) && !st.frames)
            AddSectDOCX(st.section, true);
    } else if (st.odt) {
        st.ReplaceBodyEnd("<text:line-break /></text:p>\n", "</text:p>\n");
        st.ReplaceBodyEnd(" </text:p>\n", "</text:p>\n");
        if (EndsSection(lastWritten))
            st.CloseSection(bOOSectOpen);
    } else {
        const long end = static_cast<long>(st.rtf.tellp());
        const long from = std::max(0L, end - 7);
        const std::string tail = StreamRead(st.rtf, from, static_cast<unsigned>(end - from));
        const std::size_t at = tail.rfind("\\line");
        if (at != std::string::npos)
            StreamRemoveLastWritten(st.rtf, static_cast<unsigned>(tail.size() - at));
    }
    if (EndsSection(lastWritten))
        iFlowPosY = std::max(iFlowPosY, iColSectBottomY);
}

void PDF2Document::MoveFirstColumnSpace(int before, int after)
{
    // The first column's first paragraph takes this column's space before
    // and the difference as space after, written over its space-before
    // attribute and the blanks kept behind it.
    std::iostream& styles = GetODTStylesStream();
    const long end = static_cast<long>(styles.tellp());
    const std::string old = "fo:margin-top=\"";
    if (iOOStylePropsPos + static_cast<long>(old.size()) > end)
        return;
    const std::string at =
        StreamRead(styles, iOOStylePropsPos, static_cast<unsigned>(std::min(80L, end - iOOStylePropsPos)));
    if (at.compare(0, old.size(), old) != 0)
        return;
    const std::size_t quote = at.find('"', old.size());
    if (quote == std::string::npos)
        return;
    std::size_t room = quote + 1;
    while (room < at.size() && at[room] == ' ')
        ++room;
    const std::string text = old + Points(before / 20.0) + "\" fo:margin-bottom=\"" + Points(after / 20.0) + "\"";
    if (text.size() + 1 > room)
        return;
    styles.seekp(iOOStylePropsPos);
    styles << text << std::string(room - text.size(), ' ');
    styles.seekp(end);
}

Token* PDF2Document::ColParToSlide(const std::vector<Token*>& tokens, double a, double h, int n, int p, int q, int W,
                                   const std::vector<Tokenizer::Column>* columns, int section, int column)
{
    Token* first = tokens.front();
    Token* last = tokens.back();
    std::iostream& out = pptSlideStream;
    const int N = columns ? static_cast<int>(columns->size()) : 0;
    if (first->iColParState == 1) {
        iColSectTopY = iColSectBottomY = iFlowPosY;
        dColSectTopDescent = dLastDescent;
        for (int i = 0; i < N; ++i) {
            iColSpacing = 10;
            int width = 10;
            CalcColWidth(i, section, width, iColSpacing);
        }
    }
    // A large token that the next one touches gets a box of its own (see
    // the tokens below): the box's lines are placed by the token after it.
    const auto ownBox = [&](std::size_t i) {
        const Token* u = tokens[i];
        return TouchesSmallerNext(*u) && i + 1 < tokens.size() && tokens[i + 1] == u->pNext && !EndsSection(u);
    };
    const Token* lead = first;
    for (std::size_t i = 0; i + 1 < tokens.size() && ownBox(i) && tokens[i] == lead; ++i)
        lead = tokens[i + 1];
    // The sizes that set the line spacing are those of the box's own text.
    {
        int sum = 0, count = 0, leadMax = 0;
        bool any = false;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (ownBox(i)) {
                any = true;
                continue;
            }
            const int half = Trunc(2 * tokens[i]->dFontSize + 0.4);
            sum += half;
            ++count;
            if (tokens[i]->iRow == lead->iRow)
                leadMax = std::max(leadMax, half);
        }
        if (any && count > 0) {
            p = Trunc(static_cast<double>(sum) / count + 0.5);
            q = Trunc(std::max(p - 1.0, static_cast<double>(leadMax)) + 0.5);
        }
    }
    // Line spacing.
    const double H0 = q * 11.5;
    int G = Trunc(H0);
    if (n > 1) {
        double firstBase = lead->fYBottom;
        if (lead->pNext && lead->pNext->fYBottom > lead->fYBottom && lead->pNext->fYBottom < lead->fYBottom + 6)
            firstBase = lead->pNext->fYBottom;
        G = Trunc((h - firstBase) / (n - 1) * 20);
    } else if (first->pPrev && first->pPrev->fYBottom < first->fYBottom &&
               first->fYBottom - first->pPrev->fYBottom < H0 / 20) {
        G = Trunc((first->fYBottom - first->pPrev->fYBottom) * 20);
    }
    if (G < 9 * p)
        G = p > 14 ? std::max(G, 8 * p) : Trunc(9.5 * p);
    G = std::max(G, kMinLineTwips);
    if (StartsColumn(first)) {
        iPrevFlowPosY = iFlowPosY;
        iFlowPosY = iColSectTopY;
        dPrevDescent = dLastDescent;
        dLastDescent = dColSectTopDescent;
    }
    // The paragraph's text box.
    int columnWidth = 10, spacing = 10;
    if (columns)
        CalcColWidth(column, section, columnWidth, spacing);
    const double L0 =
        columns && column > 0 ? Trunc((*columns)[static_cast<std::size_t>(column)].iLeft / 20.0) : dMarginLeft;
    const int x = Trunc(a - dMarginLeft);
    const int y = std::max(0, Trunc(lead->fYBottom - G / 20.0 * 19 / 23));
    const int box = Trunc(L0 + columnWidth / 20.0) - x;
    const double zTop = std::fabs(last->fYTop - last->fYBottom), zSpan = std::fabs(last->fYBottom - lead->fYTop);
    const int height = last->dFontSize < 50 ? Trunc(Trunc(zTop) * 0.7 + Trunc(zSpan)) : Trunc(zSpan) + Trunc(zTop) / 3;
    InsertTxtBoxBegPPT2007(x, y, std::max(1, box), std::max(1, height));
    // An indented first line starts with a tab (see the tokens): a reader
    // drops the tab list of a paragraph with a first-line indent.
    out << "        <a:p>\n"
        << "          <a:pPr>\n";
    out << "            <a:lnSpc>\n"
        << "              <a:spcPts val=\"" << 100 * Trunc(G / 20.0 + 0.3) << "\"/>\n"
        << "            </a:lnSpc>\n";
    const int tabListPos = static_cast<int>(out.tellp());
    out << "          </a:pPr>\n";
    iLastParLineY = iLastLineY;
    iLastFlowKind = 1;
    if (!StartsColumn(first) || first->iColParState == 1)
        iPrevFlowPosY = iFlowPosY;
    iFlowPosY = std::max(iFlowPosY, iLastLineY);

    // The tokens, with tabs in the paragraph's tab list. Tab positions
    // are measured from the slide's left margin, gaps from the previous
    // token's right edge (a slide writes no dot leaders).
    const int N1 = columns ? static_cast<int>(columns->size()) : 0;
    const int R = columns && column + 1 < N1 ? (*columns)[static_cast<std::size_t>(column + 1)].iLeft - iColSpacing
                                             : Trunc((spCurPage->GetPageWidth(true) - dMarginRight) * 20 - iColSpacing);
    int Q = 0;
    if (n > 1) {
        Q = R - Trunc(20 * a) - W;
        const int f = std::max(20, p);
        if (5 * f < Q)
            Q -= 5 * f;
        else if (3 * f < Q)
            Q -= 3 * f;
    }
    const int d1 = p > 15 ? p / 4 : 4;
    const int d3 = p / 2;
    const int d4 = p < 14 ? 7 : p / 2;
    const auto rightClass = [&](const Token* u) {
        const double room = (R - Q) - 20.0 * u->fXMax + 10;
        return room < 3 * p ? 1 : room < 5 * p ? 2 : 0;
    };
    const auto isNum = [&](const Token* t) {
        return !t->sText.empty() &&
               (IsAnyKindOfNumber(t->sText, false, 0, pDoc->ConvOptions.GetEuropNumbers()) || t->sText[0] == u'$');
    };
    // The box's left edge on the slide, from which its tab list counts.
    const int boxLeft = Trunc(a - dMarginLeft);
    std::vector<int> tabs, tabFrom;
    Token* lastWritten = first;
    // The token whose text was written last in this box.
    const Token* written = nullptr;
    Token* v = nullptr;
    std::vector<Token*> ownBoxes;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token* u = tokens[i];
        if (ownBox(i)) {
            ownBoxes.push_back(u);
            continue;
        }
        // The pending tab, in twips from the slide's margin.
        int tab = 0;
        const int X = Trunc((u->fXMin - dMarginLeft) * 20);
        if (!v || (!ownBoxes.empty() && ownBoxes.back() == u->pPrev)) {
            if (u->fXMin - a >= 1)
                tab = X;
        } else {
            const double g = u->fXMin - v->fXMax;
            const int cls = rightClass(u);
            if (u->iRow > first->iRow && u->iRow > v->iRow) {
                // An indented line start.
                if ((u->fXMin - a) * 20 > 2 * p)
                    tab = X;
            } else if (u->iRow > first->iRow && u->iRow == v->iRow) {
                if (g > p / 2.0)
                    tab = X - d3;
            } else if (u->iRow == first->iRow) {
                if (g > d4 || (n == 1 && g > std::max((static_cast<double>(v->fXMax) - v->fXMin) / 3, p / 4.0)))
                    tab = cls == 1 ? X - 50 : cls == 2 ? X - 20 : X - 5;
                else if (g > d1 && isNum(u) && isNum(v))
                    tab = cls == 0 ? X - 5 : X - 20;
                else if (g > d1)
                    tab = X - 5;
            }
        }
        // The scale: a token near the right edge is kept a little narrower.
        const double len = Experimental_GetTokenLengthInWord(u);
        double S = len > u->dFontSize / 2 ? (static_cast<double>(u->fXMax) - u->fXMin) * 100 / len : 100;
        const int cls = rightClass(u);
        if (cls == 1 || cls == 2) {
            if ((R - Q) - 20 * u->fXMax >= p)
                S *= 0.98;
            else if (S <= 102)
                S *= 0.96;
            else
                S = std::max(100.0, S * 0.9);
        }
        if (!u->sText.empty()) {
            const int t = tab / 20;
            bool afterTab = false;
            if (t > 0 && (S > 100 || t > 5 || !v || u->iRow > v->iRow)) {
                tabs.push_back((t - boxLeft) * 127);
                tabFrom.push_back(!v || u->iRow > v->iRow ? 0 : std::max(0, Trunc(v->fXMax - a)) * 127);
                afterTab = true;
            }
            if (v && u->iRow != first->iRow && u->iRow != v->iRow)
                WriteSlideLineBreak(out, u->dFontSize);
            PutTokenTextPPT2007(u, S, afterTab, written);
            written = u;
        }
        lastWritten = u;
        v = u;
        if (EndsSection(u)) {
            iFlowPosY = std::max(iFlowPosY, iColSectBottomY);
            dLastDescent = std::max(dLastDescent, dColSectBottomDescent);
            break;
        }
    }
    if (!tabs.empty())
        InsertTabsPPT2007(tabListPos, tabs, tabFrom);
    out << "        </a:p>\n"
        << "        <a:p>\n"
        << "          <a:pPr>\n"
        << "            <a:lnSpc>\n"
        << "              <a:spcPts val=\"" << G * 5 << "\"/>\n"
        << "            </a:lnSpc>\n"
        << "          </a:pPr>\n"
        << "          <a:endParaRPr lang=\"en-CA\" sz=\"" << PptxFontSize(lastWritten->dFontSize) << "\">\n"
        << "              <a:solidFill>\n"
        << "                <a:srgbClr val=\"000000\"/>\n"
        << "              </a:solidFill>\n"
        << "          </a:endParaRPr>\n"
        << "        </a:p>\n"
        << "      </p:txBody>\n"
        << "    </p:sp>\n";
    for (Token* u : ownBoxes)
        TokenBoxPPTX(u);
    if (first->iColParCount > 0 && iFlowPosY + dLastDescent > iColSectBottomY + dColSectBottomDescent) {
        iColSectBottomY = iFlowPosY;
        dColSectBottomDescent = dLastDescent;
    }
    return lastWritten;
}

} // namespace VUD
} // namespace Corvanta
