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

Token* PDF2Document::Word_RTF_ColPar(Token* first, bool frames, int, bool pptx, bool docx)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const bool odt = bODT && !docx && !pptx;
    if (!spCurPage || !spCurPage->PageTokenizer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const Options& options = pDoc->ConvOptions;
    Tokenizer& tokenizer = *spCurPage->PageTokenizer;
    const double pageWidth = spCurPage->GetPageWidth(true);
    const double pageLength = spCurPage->GetPageLength(true);
    const int upLimit = options.GetScalingForFontExpandUpLimit();
    const bool lineBreaks = options.GetLineBreaks();
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    std::iostream& body = GetODTBodyStream();
    const auto bodyEndsWith = [&body](const std::string& text) { return StreamIsLastWritten(body, text); };
    const auto replaceEnd = [&body, &bodyEndsWith](const std::string& from, const std::string& to) {
        if (bodyEndsWith(from)) {
            StreamRemoveLastWritten(body, static_cast<unsigned>(from.size()));
            body << to;
        }
    };
    // The ODT paragraph written last ends with a line break.
    const auto odtLineBreak = [this] { InsertOOLineBreak(); };
    const auto closeSection = [&] {
        if (bOOSectOpen) {
            body << "</text:section>\n";
            bOOSectOpen = false;
        }
    };
    const auto rtfEndsWith = [&rtf](const std::string& text) { return StreamIsLastWritten(rtf, text); };
    const auto rtfBlank = [&] {
        if (!rtfEndsWith(" "))
            rtf << ' ';
    };
    const auto lineInLast7 = [&rtf] {
        const long end = static_cast<long>(rtf.tellp());
        const long from = std::max(0L, end - 7);
        return StreamRead(rtf, from, static_cast<unsigned>(end - from)).find("\\line") != std::string::npos;
    };

    // The section and column of the paragraph, checked against the
    // tokenizer's lists.
    const int section = first->iColParCount - 1;
    const int column = first->iColParColumn - 1;
    const std::vector<Tokenizer::Column>* columns = nullptr;
    if (first->iColParCount > 0)
        columns = &ColumnSection(section, column);
    const int N = columns ? static_cast<int>(columns->size()) : 1;

    if (first == pFirstFlowToken)
        dLastDescent = 41;
    const auto stopsBefore = [&](const Token* u, const Token* prev) {
        return !u->bActive || u->iType != Token::Text || StartsColumn(u) || (bFlowMode && u->iWordTable >= 0) ||
               (prev && parEnds.count(prev)) || (u->iColParCount == 0 && u->iBlock != iCurParId);
    };

    // With ColParToPlainText the RTF paragraph is its plain text.
    if (!docx && !odt && !frames && options.GetColParToPlainText()) {
        if (rtfEndsWith(" "))
            StreamRemoveLastWritten(rtf, 1);
        rtf << (bNoParMark ? "" : "\\par") << "\\pard";
        bNoParMark = false;
        rtf << "\\par\\pard\\li1400\\ri1200\\sb0\\sl-240\\slmult0";
        Token* last = first;
        for (Token* u = first; u; u = u->pNext) {
            if (u != first && stopsBefore(u, last))
                return last;
            GetTokenFontPaddedText_Word_RTF(u, false, true, false, false);
            last = u;
        }
        return nullptr;
    }

    // The extent and measures of the paragraph.
    std::vector<Token*> tokens;
    double a = 1e9, b = -1e9, e = -1e9, h = -1e9;
    double c = 0;
    bool cSet = false;
    int n = 1, k = 0, s = 0;
    double curLineLeft = first->fXMin, curWidth = 0, maxPrevWidth = 0;
    double curBaseline = first->fYBottom, lastSpacing = 0;
    int lastLineSeen = first->iRow;
    double firstMax2 = 0;
    for (std::size_t i = 0; i < first->vFontIds.size(); ++i)
        if (const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(first->vFontIds[i]))
            firstMax2 = std::max(firstMax2, 2 * tracker->size);
    std::map<int, int> lineBase;
    bool leftAligned = true, justified = true, wideGap = false;
    for (Token* u = first; u; u = u->pNext) {
        Token* prev = tokens.empty() ? nullptr : tokens.back();
        if (u != first && stopsBefore(u, prev)) {
            break;
        }
        if (!u->bEmpty && u->fXMax > pageWidth) {
            const float d = static_cast<float>(u->fXMax - pageWidth - 0.1);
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
            if ((opens || u->fXMin < first->fXMin + 1) && bTokenStartsFromListNumbering(u)) {
                parEnds.insert(prev);
                break;
            }
            if (u->iRow > lastLineSeen) {
                const double prevEnd = LineEnd(prev);
                const double dist = u->fYBottom - curBaseline;
                const double uEnd = LineEnd(u);
                const bool cut =
                    (lastSpacing > 0 && dist > 1.5 * lastSpacing) ||
                    dist > 2.5 * std::max(prev->dFontSize, u->dFontSize) || (n > 2 && !leftAligned) ||
                    (n >= 2 && 0.75 * maxPrevWidth > curWidth) ||
                    (n == 1 && k == 1 && (IsNumber(first) || (first->sText.size() <= 9 && u->sText.size() <= 9))) ||
                    (wideGap && u->iRow > first->iRow && u->fXMin > a + s * 0.5 / std::max(1, k)) ||
                    (n >= 2 && leftAligned && justified &&
                     std::max(b, uEnd) - std::min(cSet ? c : prevEnd, prevEnd) > s * 0.7 / std::max(1, k));
                if (cut) {
                    parEnds.insert(prev);
                    break;
                }
                c = cSet ? std::min(c, prevEnd) : prevEnd;
                cSet = true;
                if (n > 2 && std::fabs(u->fXMin - a) > 10)
                    leftAligned = false;
                ++n;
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
        a = std::min(a, std::max(0.0, static_cast<double>(u->fXMin)));
        b = std::max(b, LineEnd(u));
        e = std::max(e, static_cast<double>(u->fXMax));
        h = std::max(h, static_cast<double>(u->fYBottom));
        ++k;
        s += Trunc(2 * u->dFontSize + 0.4);
        curWidth = Trunc(u->fXMax - curLineLeft);
        if (u->iRow >= 0 && u->iRow < 300) {
            const int base = Trunc(u->fYBottom * 20);
            auto it = lineBase.find(u->iRow);
            if (it == lineBase.end())
                lineBase[u->iRow] = base;
            else if (it->second != base)
                it->second = -1;
        }
        if (cSet && b - c > s * 0.7 / k)
            justified = false;
        tokens.push_back(u);
        if (EndsSection(u) || parEnds.count(u))
            break;
    }
    if (!cSet)
        c = b;
    const int p = Trunc(static_cast<double>(s) / k + 0.5);
    if (justified && n > 1) {
        double spread = 0;
        for (const Token* u : tokens)
            if (u->fXMax >= c && u->fXMax <= b)
                spread += std::max(b - u->fXMax, u->fXMax - c);
        justified = spread / n <= 0.4 * p;
    } else {
        justified = false;
    }
    const int W = std::abs(Trunc((e - a) * 20));
    const int q = Trunc(std::max(p - 1.0, firstMax2) + 0.5);
    const int T0 = std::max(1, Trunc(first->fYTop * 20));
    int Trel = std::max(1, Trunc((first->fYTop - dTopOffset) * 20));
    const int Brel = std::max(1, Trunc((first->fYBottom - dTopOffset) * 20));
    if (n == 1)
        iLastLineY = Brel;
    iLastLineY = std::max(iLastLineY, Trel);
    if (first->iColParState == 2)
        bFooterFrames = false;
    const bool justify = justified && leftAligned && !options.GetNoJustifyAlign();
    const char* align = justify ? "\\qj " : "\\ql ";
    const auto number = [&](const Token* t) {
        return IsAnyKindOfNumber(t->sText, false, 0, options.GetEuropNumbers());
    };
    const auto scaleOf = [&](Token* t) {
        const double len = Experimental_GetTokenLengthInWord(t);
        return len > 5 ? (static_cast<double>(t->fXMax) - t->fXMin) * 100 / len : 100.0;
    };

    if (pptx)
        return ColParToSlide(tokens, a, h, n, p, q, W, columns, section, column);

    // Footer frames: text at the page's foot, one frame per token.
    {
        const double footerLine = pageLength - options.GetFooterDistance() - (bFooterFrames ? 30 : 0);
        if (!bFooterFrames)
            pFirstFooterFrame = nullptr;
        bool footer = first->fYBottom > footerLine;
        if (footer && first->pPrev) {
            const int line = first->pPrev->iRow;
            std::size_t steps = 0;
            for (Token* v = first->pPrev; v && v->iRow == line && steps < 10000; v = v->pPrev, ++steps) {
                const double above = first->fYBottom - v->fYBottom;
                const bool overlaps = v->fXMax + p >= first->fXMin && first->fXMax + p >= v->fXMin;
                if (above >= 0 && above <= p / 2.0 && overlaps) {
                    bool framed = false;
                    if (pFirstFooterFrame) {
                        std::size_t walk = 0;
                        for (Token* f = pFirstFooterFrame; f && walk < 100000; f = f->pNext, ++walk) {
                            if (f == v) {
                                framed = true;
                                break;
                            }
                            if (f == first || f->iRow < pFirstFooterFrame->iRow || f->iRow > first->iRow ||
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
            const double S = scaleOf(first);
            const int x = std::min(Trunc(a * 20), kMaxTwips);
            if (odt) {
                if (bodyEndsWith("</text:p>\n")) {
                    StreamRemoveLastWritten(body, 10);
                } else {
                    AddOOParStyle("fo:margin-top=\"0.00pt\" fo:line-height=\"10.00pt\"", false);
                    body << "<text:p text:style-name=\"P" << iCurPageNo << "_" << iOOParStyleNo << "\">";
                }
                ++iOOFrameNo;
                body << "<draw:frame draw:style-name=\"fr1\" draw:name=\"Frame" << iOOFrameNo
                     << "\" text:anchor-type=\"paragraph\" svg:x=\"" << Points(std::min(a, 1584.0)) << "\" svg:y=\""
                     << Points(std::min(1584.0, Trel / 20.0)) << "\" svg:width=\""
                     << Points(FooterFrameWidth(*first, W + 100) / 20.0) << "\" draw:z-index=\"0\">\n"
                     << "    <draw:text-box fo:min-height=\"" << Points(p * 0.5) << "\">\n";
                AddOOParStyle("fo:text-align=\"justify\"", false);
                AddOOPar("");
                GetTokenFontPaddedText_Word_RTF(first, false, true, false, false);
                body << "    </draw:text-box>\n"
                     << "   </draw:frame>"
                     << "</text:p>\n";
                if (EndsSection(first))
                    closeSection();
            } else if (docx) {
                // Text runs through the frame, as in the paragraph writer's
                // footer frames.
                doc << "   <w:p>\n"
                    << "    <w:pPr>\n"
                    << "     <w:framePr w:w=\"" << FooterFrameWidth(*first, W + 100)
                    << "\" w:wrap=\"none\" w:vAnchor=\"page\" w:hAnchor=\"page\" w:x=\"" << x << "\" w:y=\""
                    << std::min(T0, kMaxTwips) << "\" />\n"
                    << "      <w:spacing w:after=\"0\" w:line=\"" << Trunc((first->fYBottom - first->fYTop) * 20)
                    << "\" w:lineRule=\"atLeast\" />\n";
                if (EndsSection(first) && !first->pNext && !frames)
                    AddSectDOCX(section, false);
                doc << "    </w:pPr>\n";
                iDocxParTextPos = static_cast<int>(doc.tellp());
                PutTokenTextDOCX(doc, first, SStreamReset(docxPageStream), S, 0, 0, false, false, 0);
                doc << "   </w:p>\n";
            } else {
                FooterFrameStartsRTF(frames);
                rtf << "\\par\\pard\\qj\\pvpg\\phpg\\posx" << x << "\\posy" << std::min(T0, kMaxTwips) << "\\absw"
                    << FooterFrameWidth(*first, W + 100);
                if (pageLength < first->fYTop + 0.575 * q)
                    rtf << "\\absh-" << Trunc(pageLength * 20 - Trel);
                rtf << ' ';
                const int len = static_cast<int>(first->sText.size());
                rtf << "\\expndtw" << WholeTwipSpacing(CharSpacingX(S, p, len, false, first, 0.39), len, 0.0)
                    << "\\charscalex"
                    << CharScaleX(S, p, len, number(first), upLimit, static_cast<double>(first->fXMax) - first->fXMin,
                                  0.39)
                    << ' ';
                GetTokenFontPaddedText_Word_RTF(first, false, true, false, false);
                if (iRtfSbPos > 0) {
                    // The paragraph before the first footer frame loses 3
                    // points of its space before.
                    const long end = static_cast<long>(rtf.tellp());
                    const std::string at = StreamRead(rtf, iRtfSbPos, 13);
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
                                rtf.seekp(iRtfSbPos + 3);
                                rtf << text;
                                rtf.seekp(end);
                            }
                        }
                    }
                    iRtfSbPos = -1;
                }
            }
            dLastDescent = 0;
            bFooterFrames = true;
            if (!pFirstFooterFrame)
                pFirstFooterFrame = first;
            if (EndsSection(first) && docx && first->pNext && !frames)
                AddSectDOCX(section, true);
            if (EndsSection(first))
                iFlowPosY = std::max(iFlowPosY, iColSectBottomY);
            return first;
        }
    }

    // Opening.
    if (odt) {
        replaceEnd(" </text:p>\n", "</text:p>\n");
        if (!bOOSectOpen) {
            ++iOOSectNo;
            body << "<text:section text:style-name=\"Sect" << iOOSectNo << "\" text:name=\"Section" << iOOSectNo
                 << "\">";
            bOOSectOpen = true;
        }
        AddOOParStyle("", false);
        AddOOPar("");
    } else if (!docx) {
        if (rtfEndsWith(" "))
            StreamRemoveLastWritten(rtf, 1);
        if (!bNoParMark)
            rtf << "\\par";
        bNoParMark = false;
        rtf << "\\pard";
    }

    // Left indent.
    int I = std::max(0, std::min(kMaxTwips, Trunc(20 * (a - dMarginLeft))));
    if (columns) {
        const Tokenizer::Column& col = (*columns)[static_cast<std::size_t>(column)];
        if (column == 0)
            I = std::max(std::min(kMaxTwips, Trunc(col.iLeft - 20 * dMarginLeft)), Trunc(20 * (a - dMarginLeft)));
        else
            I = std::max(10, std::min(Trunc(20 * a - col.iLeft), col.iWidth) - 10);
        // The widest line keeps its room in the column, with a margin for
        // a reader's font that sets it wider: an indent that left less
        // (figures set flush right against the next column, as line numbers
        // are) would break the line after each character.
        int width = 10, spacing = 10;
        CalcColWidth(column, section, width, spacing);
        I = std::max(column == 0 ? 0 : 10, std::min(I, width - W - W / 4 - 60));
    }

    // A column section starts.
    if (first->iColParState == 1) {
        iColSectTopY = iColSectBottomY = iFlowPosY;
        dColSectTopDescent = dLastDescent;
        if (!frames && columns) {
            if (odt) {
                std::ostringstream& styles = GetODTSectionStylesStream();
                styles << "  <style:style style:name=\"Sect" << iOOSectNo << "\" style:family=\"section\">\n"
                       << "   <style:section-properties text:dont-balance-text-columns=\"true\" "
                          "style:editable=\"false\">\n"
                       << "    <style:columns fo:column-count=\"" << N << "\">";
                for (int i = 0; i < N; ++i) {
                    iColSpacing = 10;
                    int width = 10;
                    CalcColWidth(i, section, width, iColSpacing);
                    char gap[32];
                    std::snprintf(gap, sizeof gap, "%.1f", iColSpacing / 20.0 + 0.5);
                    styles << "     <style:column style:rel-width=\"" << iColSpacing + width
                           << "*\" fo:start-indent=\"0pt\" fo:end-indent=\"" << gap << "pt\" />\n";
                }
                styles << "    </style:columns>\n"
                       << "   </style:section-properties>\n"
                       << "  </style:style>\n";
            } else if (docx) {
                if (static_cast<int>(doc.tellp()) != iDocxSectEndPos)
                    AddSectDOCX(-1, true);
                iColSpacing = iDistBetweenCols(0, section);
            } else {
                rtf << "\\sect\\sectd\\sbknone\\cols" << N;
                if (options.GetPageMargins() == Options::PageMarginsCalculate && bFlowMode)
                    rtf << "\\marglsxn" << Trunc(dMarginLeft * 20) << "\\margrsxn" << Trunc(dMarginRight * 20)
                        << "\\margtsxn-" << Trunc(std::fabs(dMarginTop) * 20) << "\\margbsxn-"
                        << Trunc(std::fabs(dMarginBottom) * 20);
                for (int i = 0; i < N; ++i) {
                    iColSpacing = 10;
                    int width = 10;
                    CalcColWidth(i, section, width, iColSpacing);
                    rtf << "\\colno" << i + 1 << "\\colw" << width << "\\colsr" << iColSpacing;
                }
            }
        }
    }
    // A later column starts.
    bool columnBreak = false;
    if ((first->iColParState == 2 || first->iColParState == 6) && !frames) {
        if (docx)
            columnBreak = true;
        else if (odt)
            InsertOOStyleProperties("fo:break-before=\"column\"", false);
        else
            rtf << "\\column ";
    }
    if (!docx && !odt)
        rtf << align;
    const std::string odtAlign = justify ? "fo:text-align=\"justify\"" : "fo:text-align=\"left\"";

    // A drop capital: one large letter beside smaller text.
    if (!odt && tokens.size() == 1 && first->sText.size() == 1 && first->dFontSize > 30) {
        const Token* next = first->pNext;
        if (!next || next->iColParCount != first->iColParCount || next->iColParColumn != first->iColParColumn ||
            next->fYTop <= first->fYBottom + q * 9.0 / 20 * 4 / 23 + 5) {
            Trel += 50;
            if (!docx && !frames) {
                bool firstFiller = true;
                while (Trel - iFlowPosY > 108) {
                    if (!firstFiller)
                        rtf << "\\par\\pard";
                    firstFiller = false;
                    rtf << "\\li" << Trunc((tokenizer.fBlockXMin - dMarginLeft) * 20) << "\\sb0\\sl-108\\slmult0"
                        << align;
                    iPrevFlowPosY = iFlowPosY;
                    iFlowPosY += 108;
                }
            }
            const double S = scaleOf(first);
            if (docx) {
                const float x = std::min(static_cast<float>(a), 1584.0f);
                const float y = std::min(1584.0f, std::max(1.0f, first->fYTop + 5));
                AddTextBoxDOCX(docxPageStream, x, y, x + W / 20.0f + 15, y + static_cast<float>(first->dFontSize) + 5,
                               Trunc(first->dFontSize * 20), first, S, 0);
            } else {
                const int x = std::min(Trunc(a * 20) - 100, kMaxTwips);
                const int y = std::min(T0, kMaxTwips);
                ShowTokenInTextBox(x, y, x + W + 300, y + Trunc(first->dFontSize * 20) + 100, 10001, Trunc(q * 11.5),
                                   first, S, false);
            }
            iPrevFlowPosY = iFlowPosY;
            return first;
        }
    }

    // Right boundary.
    int R;
    if (columns && column + 1 < N)
        R = (*columns)[static_cast<std::size_t>(column + 1)].iLeft - iColSpacing;
    else
        R = Trunc((pageWidth - dMarginRight) * 20 - iColSpacing);

    // Line spacing, fillers and space before.
    const double H0 = q * 11.5;
    int G;
    bool sbAllowed = true;
    if (n == 1) {
        G = Trunc(H0);
        if (first->pPrev && first->pPrev->fYBottom < first->fYBottom &&
            first->fYBottom - first->pPrev->fYBottom < H0 / 20) {
            G = Trunc((first->fYBottom - first->pPrev->fYBottom) * 20);
            sbAllowed = q > 13;
        }
    } else {
        double firstBase = first->fYBottom;
        if (first->pNext && first->pNext->fYBottom > first->fYBottom && first->pNext->fYBottom < first->fYBottom + 6)
            firstBase = first->pNext->fYBottom;
        G = Trunc((h - firstBase) / (n - 1) * 20);
    }
    if (G < 9 * p)
        G = p > 14 ? std::max(G, 8 * p) : Trunc(9.5 * p);
    G = std::max(G, kMinLineTwips);
    int sectionOffset = 0;
    if (StartsColumn(first)) {
        iPrevFlowPosY = iFlowPosY;
        iFlowPosY = iColSectTopY;
        dPrevDescent = dLastDescent;
        dLastDescent = dColSectTopDescent;
        if (odt && first->iColParState == 2)
            sectionOffset = iOOSectSpaceBefore;
    }
    bool odtFiller = false;
    while (G < Brel - sectionOffset - iFlowPosY - Trunc(dLastDescent + G * 19.0 / 23.0)) {
        if (!frames) {
            if (odt) {
                dOOParMarginLeft = std::min(1584.0, tokenizer.fBlockXMin - dMarginLeft);
                InsertOOStyleProperties("fo:margin-left=\"" + Points(dOOParMarginLeft) +
                                            "\" fo:margin-top=\"0.00pt\" fo:line-height=\"" + Points(G / 20.0) + "\"",
                                        false);
                AddOOParStyle("", false);
                AddOOPar("");
                InsertOOStyleProperties(odtAlign, false);
                odtFiller = true;
            } else if (docx) {
                AddEmptyParDOCX(std::min(kMaxTwips, Trunc((tokenizer.fBlockXMin - dMarginLeft) * 20)), G, columnBreak,
                                0);
                columnBreak = false;
            } else {
                rtf << "\\li" << I << "\\sb0\\sl-" << G << "\\slmult0 \\par\\pard" << align;
            }
        }
        iFlowPosY += G;
        iPrevFlowPosY = iFlowPosY;
    }
    int D = Brel - iFlowPosY - Trunc(G * 19.0 / 23.0 + dLastDescent);
    if (D < 0 && 9 * q < G) {
        int G2 = n == 1 ? std::min(Trunc((Brel - iFlowPosY - dLastDescent) * 23.0 / 19.0), G) : G + D / n;
        G2 = std::max(std::max(G2, 9 * q), kMinLineTwips);
        D = Brel - iFlowPosY + (n == 1 ? 0 : (n - 1) * (G - G2)) - Trunc(G2 * 19.0 / 23.0 + dLastDescent);
        G = G2;
    }
    if (D < 0) {
        iLastLineY -= D;
        D = 0;
    }
    dPrevDescent = dLastDescent;
    dLastDescent = 4.0 * G / 23;
    int B = sbAllowed ? D : 0;
    // A reader sets the space before the first paragraph of a column
    // section above all of the section's columns, so that every later
    // column would start that much lower than its own space says: the
    // first column gets its space as an empty paragraph of that height,
    // which stays in the first column, and every column starts at the
    // section's top.
    if (!odt && !frames && columns && first->iColParState == 1 && B > 0) {
        if (docx)
            AddEmptyParDOCX(std::min(kMaxTwips, Trunc((tokenizer.fBlockXMin - dMarginLeft) * 20)), B, false, 0);
        else
            rtf << "\\li" << I << "\\sb0\\sl-" << B << "\\slmult0 \\par\\pard" << align;
        B = 0;
    }
    if (docx)
        doc << "   <w:p>\n";
    if (odt && !frames) {
        if (first->iColParState == 1) {
            iOOStylePropsPos = -1;
            iOOSectSpaceBefore = odtFiller ? 0 : B;
        } else if (first->iColParState == 2 || first->iColParState == 6) {
            const int D2 = B - iOOSectSpaceBefore;
            if (D2 < 0) {
                if (first->iColParColumn == 2 && iOOStylePropsPos > 0)
                    MoveFirstColumnSpace(B, -D2);
                iOOSectSpaceBefore = B;
            }
            B = std::max(0, D2);
        }
    }
    int docxTabPos = -1;
    if (docx) {
        iDocxParTextPos = static_cast<int>(doc.tellp());
        doc << "    <w:pPr>\n";
        docxTabPos = static_cast<int>(doc.tellp());
    }

    // Paragraph properties.
    const int fi = first->fXMin > a ? Trunc((first->fXMin - a) * 20) : 0;
    int Q = 0;
    if (frames) {
        int Y = std::min(Trel, kMaxTwips);
        if (n > 1 && H0 + 1 < G)
            Y = std::max(0, Trunc(H0 + Y - G));
        FitFrameOnPage(Y, G, n, Trunc(spCurPage->GetPageLength(true)) * 20 - kPageSlackTwips);
        int x = std::min(Trunc(20 * a), kMaxTwips);
        const int frameWidth = FrameWidthOnPage(x, W, Trunc(spCurPage->GetPageWidth(true) * 20));
        if (docx)
            doc << "     <w:framePr w:w=\"" << frameWidth
                << "\" w:wrap=\"auto\" w:vAnchor=\"page\" w:hAnchor=\"page\" w:x=\"" << x << "\" w:y=\"" << Y
                << "\" />\n"
                << "      <w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" << G << "\" w:lineRule=\"exact\" />\n"
                << "      <w:ind w:firstLine=\"" << fi << "\" />\n";
        else {
            rtf << "\\pvpg\\phpg\\posx" << x << "\\posy" << Y << "\\absw" << frameWidth << " \\sl-" << G << "\\slmult0";
            if (fi > 0)
                rtf << "\\fi" << fi;
        }
    } else if (odt) {
        const auto marginTop = "fo:margin-top=\"" + Points(B / 20.0) + "\"" + std::string(38, ' ');
        dOOParMarginLeft = std::min(1584.0, I / 20.0);
        if (n == 1) {
            InsertOOStyleProperties("fo:margin-left=\"" + Points(dOOParMarginLeft) + "\" fo:line-height=\"" +
                                        Points(G / 20.0) + "\"",
                                    false);
        } else {
            Q = R - Trunc(20 * a) - W;
            const int f = std::max(20, p);
            if (5 * f < Q)
                Q -= 5 * f;
            else if (3 * f < Q)
                Q -= 3 * f;
            std::string properties = "fo:margin-left=\"" + Points(dOOParMarginLeft) + "\" fo:margin-right=\"" +
                                     Points(std::max(0, Q - 4 * q) / 20.0) + "\" fo:line-height=\"" + Points(G / 20.0) +
                                     "\"";
            if (first->fXMin > a)
                properties += " fo:text-indent=\"" + Points(first->fXMin - a) + "\"";
            InsertOOStyleProperties(properties, false);
        }
        InsertOOStyleProperties(marginTop, first->iColParState == 1 && !odtFiller);
        // A filler gave the paragraph its alignment already.
        if (!odtFiller)
            InsertOOStyleProperties(odtAlign, false);
    } else if (n == 1) {
        if (docx) {
            doc << "      <w:spacing w:before=\"" << B << "\" w:after=\"0\" w:line=\"" << G
                << "\" w:lineRule=\"exact\" />\n"
                << "      <w:ind w:left=\"" << I << "\" />\n";
        } else {
            rtf << "\\li" << I;
            if (B > 10)
                iRtfSbPos = static_cast<int>(rtf.tellp());
            rtf << "\\sb" << B << "\\sl-" << G << "\\slmult0";
        }
    } else {
        Q = R - Trunc(20 * a) - W;
        const int f = std::max(20, p);
        if (5 * f < Q)
            Q -= 5 * f;
        else if (3 * f < Q)
            Q -= 3 * f;
        if (options.GetNoRightIndent())
            Q = 0;
        if (docx) {
            doc << "      <w:spacing w:before=\"" << B << "\" w:after=\"0\" w:line=\"" << G
                << "\" w:lineRule=\"exact\" />\n"
                << "      <w:ind w:left=\"" << I << "\" w:right=\"" << Q << "\"";
            if (fi > 0)
                doc << " w:firstLine=\"" << fi << "\"";
            doc << " />\n";
        } else {
            rtf << "\\li" << I << "\\ri" << Q;
            if (B > 10)
                iRtfSbPos = static_cast<int>(rtf.tellp());
            rtf << "\\sb" << B << "\\sl-" << G << "\\slmult0";
            if (fi > 0)
                rtf << "\\fi" << fi;
        }
    }

    // End of the paragraph head.
    iLastParLineY = iLastLineY;
    iLastFlowKind = 1;
    int rtfTabPos = -1;
    if (docx) {
        doc << (justify ? "      <w:jc w:val=\"both\" />\n" : "      <w:jc w:val=\"left\" />\n") << "    </w:pPr>\n";
        iDocxParTextPos = static_cast<int>(doc.tellp());
    } else if (!odt) {
        rtfBlank();
        rtfTabPos = static_cast<int>(rtf.tellp()) - 1;
    }
    if (first->iColParState != 2 && first->iColParState != 6)
        iPrevFlowPosY = iFlowPosY;
    if (StartsColumn(first) || iFlowPosY < iLastLineY)
        iFlowPosY = iLastLineY;
    if (first->iColParCount > 0) {
        if (first->iColParState == 1) {
            iColSectBottomY = iFlowPosY;
            dColSectBottomDescent = dLastDescent;
        } else if (iFlowPosY + dLastDescent > iColSectBottomY + dColSectBottomDescent) {
            iColSectBottomY = iFlowPosY;
            dColSectBottomDescent = dLastDescent;
        }
    }

    // The tokens.
    const int d1 = p > 15 ? p / 4 : 4;
    const int d2 = p > 23 ? p / 6 : 4;
    const int d3 = p / 2;
    const int d4 = p < 14 ? 7 : p / 2;
    const double a2 = a + 0.037 * Trunc(tokenizer.fBlockXMax - a);
    const auto origin = [&](const Token* u) {
        if (frames)
            return a;
        if (u->iColParCount > 0 && u->iColParColumn > 1 && columns &&
            static_cast<std::size_t>(u->iColParColumn - 1) < columns->size())
            return (*columns)[static_cast<std::size_t>(u->iColParColumn - 1)].iLeft / 20.0 - 1;
        return dMarginLeft;
    };
    const auto rightClass = [&](const Token* u) {
        const double room = (R - Q) - 20.0 * u->fXMax + 10;
        return room < 3 * p ? 1 : room < 5 * p ? 2 : 0;
    };
    const double Z = tokens.empty() ? 0 : (static_cast<double>(tokens.back()->fXMax) - tokens.back()->fXMin) * 20;
    bool lineEnd = false;
    int pendingTab = 0;
    bool pendingBreak = false;
    bool pendingBlank = false;
    bool previousBlankAfter = false;
    bool spaceAfterAdded = false;
    bool indentPending = false;
    int lastShift = 0;
    int currentUp = 0;
    int lineStartPos = -1;
    int maxLine = first->iRow;
    Token* lastWritten = nullptr;
    // The token written last and the span of its line's text.
    Token* kept = nullptr;
    LineSpan line;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token* u = tokens[i];
        Token* v = kept;
        Token* next = i + 1 < tokens.size() ? tokens[i + 1] : nullptr;
        if (v && u->iRow == v->iRow && !u->sText.empty() && DrawnOverLine(*u, line.left, line.right)) {
            PlaceDrawnOver(u, docx, docx || !frames);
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
        if (v) {
            if (u->iRow > maxLine && maxLine != 0 && !docx)
                lineStartPos = static_cast<int>(rtf.tellp());
            maxLine = std::max(maxLine, u->iRow);
            const double g = u->fXMin - LineEnd(v);
            if (u->iRow > first->iRow && u->iRow > v->iRow) {
                if ((u->fXMin - a) * 20 > 2 * p) {
                    if (docx) {
                        pendingTab = X;
                    } else if (odt) {
                        odtLineBreak();
                        InsertTab(rtfTabPos, X, false, &lineStartPos);
                    } else {
                        if (!lineInLast7())
                            rtf << "\\line";
                        InsertTab(rtfTabPos, X, false, &lineStartPos);
                    }
                    lineEnd = true;
                } else if ((lineEnd && lineBreaks) || HasLeader(u)) {
                    if (docx)
                        pendingBreak = true;
                    else if (odt)
                        odtLineBreak();
                    else if (!lineInLast7())
                        rtf << "\\line";
                }
            } else if (u->iRow > first->iRow && u->iRow == v->iRow) {
                if (g > p / 2.0 && !odt) {
                    if (docx) {
                        pendingTab = X - d3;
                    } else {
                        if (lineStartPos > 0 && lineBreaks)
                            InsertLineSignRTF(lineStartPos);
                        InsertTab(rtfTabPos, X - d3, u->bDotsBefore, &lineStartPos);
                    }
                }
            } else if (u->iRow == first->iRow) {
                const int cls = rightClass(u);
                const auto tab = [&](int at) {
                    if (docx) {
                        pendingTab = at;
                    } else if (odt) {
                        if (cls == 0)
                            replaceEnd(" </text:p>\n", "</text:p>\n");
                        InsertTab(rtfTabPos, at, u->bDotsBefore, &lineStartPos);
                    } else {
                        if (cls == 0 && rtfEndsWith(" ") && !(v->sText.size() && v->sText.back() == u' '))
                            StreamRemoveLastWritten(rtf, 1);
                        InsertTab(rtfTabPos, at, u->bDotsBefore, &lineStartPos);
                    }
                };
                const auto isNum = [&](const Token* t) {
                    return !t->sText.empty() && (number(t) || t->sText[0] == u'$');
                };
                if (g > d4 || (n == 1 && g > std::max((LineEnd(v) - v->fXMin) / 3, p / 4.0))) {
                    tab(cls == 1 ? X - 50 : cls == 2 ? X - 20 : X - 5);
                } else if (g > d1 && isNum(u) && isNum(v)) {
                    tab(cls == 0 ? X - 5 : X - 20);
                } else if (g > d1) {
                    if (docx)
                        pendingBlank = true;
                    else if (!odt)
                        rtf << (rtfEndsWith(" ") ? " " : "  ");
                } else if (g > d2) {
                    if (docx)
                        pendingBlank = true;
                    else if (!odt)
                        rtfBlank();
                } else if (g <= p / 20.0 && !docx && !odt && rtfEndsWith(" ")) {
                    StreamRemoveLastWritten(rtf, 1);
                }
            }
            // A hard break after a short line.
            if (u->iRow > v->iRow && !lineEnd && lineBreaks) {
                const int E = Trunc((v->fXMax - a) * 20);
                const int kk = std::max(1, k);
                const int Zi = Trunc(Z);
                if (W - E + 30 > Zi / kk || E < 0.8 * W || Zi / kk < 250 || (W - Zi) / kk <= 99) {
                    if (docx)
                        pendingBreak = true;
                    else if (odt)
                        odtLineBreak();
                    else if (!lineInLast7())
                        rtf << "\\line ";
                }
            }
        }
        // Raised and lowered tokens.
        const int shift = Trunc((u->iRowY - u->fYBottom) * 2);
        if (!docx && !odt) {
            const auto base = lineBase.find(u->iRow);
            const bool mixed = u->iRow >= 300 || (base != lineBase.end() && base->second == -1);
            if (std::abs(shift) < Trunc(options.GetMinVertShift()) || std::abs(shift) > 4) {
                rtf << "\\up0 ";
                currentUp = 0;
            } else if (mixed) {
                rtf << (shift > 0 ? "\\up" : "\\dn") << std::abs(shift) << ' ';
                currentUp = shift;
                if (shift < -3 && !spaceAfterAdded && std::abs(lastShift - shift) > 3) {
                    InsertParAfter(rtfTabPos, lineStartPos, -10 * shift);
                    spaceAfterAdded = true;
                    if (next && next->iRow > u->iRow)
                        endAfter = true;
                }
            } else if (currentUp != 0) {
                // A shift of the line before ends with its line.
                rtf << "\\up0 ";
                currentUp = 0;
            }
            // Indented line starts.
            if (!frames && (!v || u->iRow != v->iRow)) {
                if (u->fXMin > a2) {
                    if (!indentPending &&
                        (first->iAlignment == 0 || first->iAlignment == 1 || first->iAlignment == 4) && u != first &&
                        StreamReplaceLastWritten(rtf, "\\line ", "\\par\\sb0\\tab "))
                        indentPending = true;
                } else if (indentPending) {
                    if (first->iAlignment == 0 || first->iAlignment == 1 || first->iAlignment == 4)
                        rtfBlank();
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
        const int cls = rightClass(u);
        if (cls == 1 || cls == 2) {
            if ((R - Q) - 20 * u->fXMax >= p)
                S *= 0.98;
            else if (S <= 102)
                S *= 0.96;
            else
                S = std::max(100.0, S * 0.9);
        }
        if (p > 2 && next && next->iRow == first->iRow && nu > 0 && u->sText.back() != u' ' &&
            u->sText.back() != u'-') {
            const double gap = next->fXMin - u->fXMax;
            if (gap >= p / 20.0 && gap <= p / 6.0)
                S = S * nu / (nu + 0.75 * (1 - gap / (p / 6.0)));
        }
        if (S > 125)
            lineEnd = true;
        // Text.
        const bool blankAfter = !(next && next->iRow == first->iRow && next->fXMin - u->fXMax <= p / 20.0) ||
                                (next && next->iRow == u->iRow && StartsOverToken(*u, *next));
        // A line end between two Chinese or Japanese letters ends no word.
        const bool joinsNext = next && next->iRow > u->iRow && JoinsWithoutBlank(u->sText, next->sText);
        const bool endsBlank = nu > 0 && u->sText.back() == u' ';
        const bool endsHyphen = nu > 0 && u->sText.back() == u'-';
        if (odt) {
            // The run's width scale and the letter spacing that give it its
            // width on the page, as in the paragraph writer: the scale alone
            // leaves a line in a wider written font too long for its column,
            // and it wraps. Either one changed needs a text style of its own.
            const double S1 = std::min(0.99 * S, static_cast<double>(upLimit));
            const double spacing = std::min(0.0, CharSpacingX(S1, p, nu, false, u, 0.39));
            const int scaleX = CharScaleX(S1, p, nu, number(u), upLimit, w, 0.39);
            if (spacing != dCurLetterSpacing || scaleX != iCurFontScale)
                bNewOOTextStyle = true;
            dCurLetterSpacing = spacing;
            iCurFontScale = scaleX;
            GetTokenFontPaddedText_Word_RTF(u, false, true, false, false);
            if (HasLeader(u))
                InsertTab(rtfTabPos, Trunc((u->fDotsEndX - O) * 20), true, &lineStartPos);
            if (!endsBlank && !endsHyphen && !joinsNext)
                InsertOOCharText(' ');
            else if (joinsNext)
                for (char c : std::string("\xE2\x80\x8B"))
                    InsertOOCharText(c);
        } else if (docx) {
            if (pendingBreak) {
                SmallBlankBeforeBreak(doc);
                doc << "          <w:r><w:br /></w:r>\n";
            }
            pendingBreak = false;
            if (pendingTab > 0)
                InsertTabDOCX(u, docxTabPos, pendingTab, u->bDotsBefore);
            const int mode = pendingBlank && !previousBlankAfter && pendingTab <= 0
                                 ? -1
                                 : (!endsBlank && !endsHyphen && blankAfter ? (joinsNext ? kJoinAfter : 1) : 0);
            pendingTab = 0;
            pendingBlank = false;
            PutTokenTextDOCX(doc, u, SStreamReset(docxPageStream), S, shift, mode, columnBreak, false, 0);
            columnBreak = false;
            previousBlankAfter = mode == 1;
            if (HasLeader(u))
                InsertTabDOCX(u, docxTabPos, Trunc((u->fDotsEndX - O) * 20), true);
        } else {
            const RunFit fit = FitRunWidth(u, S, RunHalfPoints(u));
            const int sp = fit.spacing, charScale = fit.scale;
            rtf << "\\expndtw" << sp << "\\charscalex" << charScale;
            rtfBlank();
            GetTokenFontPaddedText_Word_RTF(u, false, true, false, false);
            if (HasLeader(u))
                InsertTab(rtfTabPos, Trunc((u->fDotsEndX - O) * 20), true, &lineStartPos);
            if (!endsBlank && !endsHyphen && !joinsNext) {
                const int narrow = HasLeader(u) ? kBlankFitsGap : NarrowBlankSpacing(u, charScale, sp);
                if (narrow == kBlankFitsGap)
                    rtfBlank();
                else
                    rtf << "{\\expndtw" << narrow << "\\charscalex100  }";
            }
            if (joinsNext)
                rtf << "\\u8203?";
        }
        if (endsHyphen && next && next->iRow > u->iRow)
            lineEnd = true;
        if (p > 40)
            lineEnd = true;
        if (lineEnd && next && next->iRow > u->iRow && lineBreaks) {
            lineEnd = false;
            if (docx)
                pendingBreak = true;
            else if (odt)
                InsertOOLineBreak();
            else
                rtf << "\\line ";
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
        lastWritten = first;

    // End of the paragraph.
    if (docx) {
        doc << "   </w:p>\n";
        // Frames stand on the page where they are: a section of columns
        // around them only moves what follows it (the paragraph that holds
        // the page's drawings) onto a page of its own.
        if (EndsSection(lastWritten) && !frames)
            AddSectDOCX(section, true);
    } else if (odt) {
        replaceEnd("<text:line-break /></text:p>\n", "</text:p>\n");
        replaceEnd(" </text:p>\n", "</text:p>\n");
        if (EndsSection(lastWritten))
            closeSection();
    } else {
        const long end = static_cast<long>(rtf.tellp());
        const long from = std::max(0L, end - 7);
        const std::string tail = StreamRead(rtf, from, static_cast<unsigned>(end - from));
        const std::size_t at = tail.rfind("\\line");
        if (at != std::string::npos)
            StreamRemoveLastWritten(rtf, static_cast<unsigned>(tail.size() - at));
    }
    if (EndsSection(lastWritten))
        iFlowPosY = std::max(iFlowPosY, iColSectBottomY);
    return lastWritten;
}

void PDF2Document::MoveFirstColumnSpace(int before, int after)
{
    // The first column's first paragraph takes this column's space before
    // and the difference as space after, written over its space-before
    // attribute and the blanks kept behind it.
    std::stringstream& styles = GetODTStylesStream();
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
                out << "          <a:br>\n"
                    << "            <a:rPr lang=\"en-CA\" sz=\"" << PptxFontSize(u->dFontSize) << "\" smtClean=\"0\">\n"
                    << "              <a:solidFill>\n"
                    << "                <a:srgbClr val=\"000000\"/>\n"
                    << "              </a:solidFill>\n"
                    << "              <a:latin typeface=\"Times New Roman\"/>\n"
                    << "            </a:rPr>\n"
                    << "          </a:br>\n";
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
