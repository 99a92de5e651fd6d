// The word-processor writer's tables. A table framed by ruling lines (one of
// the page's VGTables) becomes a real RTF or DOCX table: one row per row
// boundary, cells spanning the columns and rows whose dividing lines are
// missing, borders where lines were drawn, in the lines' colour, exact or
// minimum row heights, and each cell's text line by line with exact line
// spacing, indents, tabs and character scales. A table the layout analysis
// found in the text without lines is written row by row: one paragraph of
// exact height per row whose columns are reached by tab stops (frames in the
// frames flavours, text boxes for footer rows).

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/TextHelpers.h"
#include "converter/VGTable.h"
#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

// One cell of a drawn table's row.
struct DrawnTableCell {
    double left = 0;
    double right = 0;
    int leftColumn = 0;
    int rightColumn = 0;
    int bottomLine = -1;
    // 0 none, 1 first cell of a vertical merge, 2 continuation.
    int merge = 0;
    bool top = false, bottom = false, leftBorder = false, rightBorder = false;
};

// A table token with its place in the chain and its vertical centre.
struct DrawnTableToken {
    Token* token;
    std::size_t order;
    double cy;
};

namespace {

using Cell = DrawnTableCell;

bool SameLine(const Token* a, const Token* b)
{
    return a && b && a->iRow == b->iRow;
}
using CellToken = DrawnTableToken;

// The column a vertical rule of the table stands on.
int RuleColumn(const VGTable& table, int line)
{
    const int c = table.VertLineColumn[static_cast<std::size_t>(line)];
    if (c < 0 || static_cast<std::size_t>(c) >= table.ColumnBounds.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, c);
    return c;
}

int RuleRow(const VGTable& table, int line)
{
    return table.HorLineRow[static_cast<std::size_t>(line)];
}

// The cells of the row between horizontal rules `j` (its top) and `b` (its
// bottom), left to right, with the rules drawn on each side.
void FindRowCells(const VGTable& table, const Page& page, int j, int b, std::vector<Cell>& cells)
{
    const std::vector<VGHorLine>& H = table.HorLines;
    const std::vector<VGVertLine>& V = table.VertLines;
    const std::vector<std::int32_t>& colX = table.ColumnBounds;
    const int nH = static_cast<int>(H.size());
    const int nV = static_cast<int>(V.size());
    const auto column = [&](int line) { return RuleColumn(table, line); };
    const auto rowOf = [&](int line) { return RuleRow(table, line); };
    const double top = H[j].Y;
    const double bottom = H[b].Y;

    cells.clear();
    const double mid = (top + bottom) / 2.0;
    const double probe = top + 3;
    int cur = 0;
    while (cur < nV - 1) {
        while (cur + 1 < nV && column(cur + 1) == column(cur) && V[cur].Y2 <= probe)
            ++cur;
        if (cur >= nV - 1)
            break;
        const int leftColumn = column(cur);
        int candidate = cur + 1;
        if (column(candidate) == leftColumn) {
            int k = cur + 1;
            while (k < nV) {
                if (column(k) != leftColumn) {
                    const bool lastPiece = k + 1 >= nV || column(k + 1) != column(k);
                    if (lastPiece || V[k].Y2 > probe)
                        break;
                }
                ++k;
            }
            candidate = std::min(k, nV - 1);
        }
        int probeLine = cur;
        if (!(V[cur].Y1 <= mid && table.PointOnVLine(probeLine, mid))) {
            cur = candidate;
            continue;
        }
        int R = nV - 1;
        for (int k = candidate; k < nV; ++k) {
            int at = k;
            if (table.PointOnVLine(at, mid)) {
                R = at;
                break;
            }
        }
        Cell cell;
        cell.leftColumn = leftColumn;
        cell.rightColumn = column(R);
        cell.left = colX[static_cast<std::size_t>(leftColumn)];
        cell.right = colX[static_cast<std::size_t>(cell.rightColumn)];
        const double cx = (cell.left + cell.right) / 2.0;
        cell.bottomLine = nH - 1;
        for (int i = b; i < nH; ++i) {
            int at = i;
            if (table.PointOnHLine(at, cx)) {
                cell.bottomLine = at;
                break;
            }
        }
        const VGHorLine& below = H[static_cast<std::size_t>(cell.bottomLine)];
        if (rowOf(cell.bottomLine) > rowOf(b)) {
            cell.merge = 1;
            cell.bottom = true;
        } else if (below.Source >= 0) {
            const VGHorLine* drawn = page.GetVGHorLine(static_cast<unsigned long>(below.Source));
            cell.bottom = drawn && drawn->X1 < cx && cx < drawn->X2;
        }
        int topLine = j;
        const bool onTop = H[j].X1 <= cx && table.PointOnHLine(topLine, cx);
        const VGHorLine& above = onTop ? H[static_cast<std::size_t>(topLine)] : H[j];
        if (above.Source >= 0) {
            const VGHorLine* drawn = page.GetVGHorLine(static_cast<unsigned long>(above.Source));
            cell.top = drawn && drawn->X1 - 3 < cell.left && cell.right < drawn->X2 + 3;
        }
        cell.leftBorder = V[cur].Source >= 0;
        cell.rightBorder = V[R].Source >= 0;
        if (!onTop) {
            cell.merge = 2;
            cell.bottomLine = -1;
        }
        cells.push_back(cell);
        cur = R;
    }
}

// RTF's definitions of a row's cells: merges, rules (in colour `colour` of
// the font table) and right edges.
void WriteRtfCellDefinitions(std::ostream& rtf, const std::vector<Cell>& cells, bool firstRow, int colour,
                             double marginLeft)
{
    for (const Cell& cell : cells) {
        if (cell.merge == 2)
            rtf << "\\clvmrg\\clvertalt";
        else
            rtf << (cell.merge == 1 ? "\\clvmgf" : "") << "\\clvertalt";
        const auto side = [&](const char* name, bool drawn) {
            if (drawn)
                rtf << "\\clbrdr" << name << "\\brdrs\\brdrcf" << colour << "\\brdrw14";
            else
                rtf << "\\clbrdr" << name << "\\brdrnone";
        };
        side("t", cell.top || firstRow);
        side("l", cell.leftBorder);
        side("r", cell.rightBorder);
        side("b", cell.bottom);
        rtf << "\\cltxlrtb\\cellx" << Trunc((cell.right - marginLeft) * 20) << "\n";
    }
}

} // namespace

std::string HexColour(std::uint32_t bgr)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", bgr & 0xFFu, (bgr >> 8) & 0xFFu, (bgr >> 16) & 0xFFu);
    return text;
}

Token* PDF2Document::MSWordTable(Token* first, bool docx)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!spCurPage)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const int index = first->iWordTable;
    if (index < 0 || static_cast<std::size_t>(index) >= spCurPage->VGTables.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, index);
    const VGTable& table = spCurPage->VGTables[static_cast<std::size_t>(index)];
    const std::vector<VGHorLine>& H = table.HorLines;
    const std::vector<VGVertLine>& V = table.VertLines;
    const std::vector<std::int32_t>& colX = table.ColumnBounds;
    const int nH = static_cast<int>(H.size());
    const int nV = static_cast<int>(V.size());

    // A table that cannot be written as one keeps its text: its tokens are
    // written as a layout table, and the flow goes on after them.
    if (!table.Usable || nH < 2 || nV < 2 || colX.size() < 2 || table.HorLineRow.size() != H.size() ||
        table.VertLineColumn.size() != V.size()) {
        for (Token* t = first; t && t->iWordTable == index; t = t->pNext) {
            t->iWordTable = -1;
            t->bInParagraph = false;
            t->iColParCount = 0;
        }
        iCurTableId = first->iBlock;
        return Word_RTF_TableLooksNew(first, false, 0, false, docx);
    }
    const auto rowOf = [&](int line) { return RuleRow(table, line); };

    const Options& options = pDoc->ConvOptions;
    const bool exact = options.GetMSWordTablesExact();
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();

    const double X0 = V[0].X;
    const double Y0 = V[0].Y1;
    const int LI = Trunc((X0 - dMarginLeft) * 20);
    const std::uint32_t c = H[0].Colour;
    const Color trackerColour = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    const int CN = static_cast<int>(pDoc->OutputFonts.GetFontIdForMSWordTable(trackerColour)) - 1;
    const std::string colour = HexColour(c);

    // The table's tokens in chain order, and an index of them by their
    // vertical centre, so that each row looks only at its own tokens.
    std::vector<CellToken> tokens;
    Token* after = first;
    for (; after && after->iWordTable == index; after = after->pNext)
        tokens.push_back(CellToken{after, tokens.size(), (after->fYBottom + after->fYTop) / 2.0});
    std::vector<CellToken> byY = tokens;
    std::stable_sort(byY.begin(), byY.end(), [](const CellToken& a, const CellToken& b) { return a.cy < b.cy; });

    OpenDrawnTable(first, docx, Y0, LI, colX);

    // A table that fills its page gives way: its rows' heights shrink in
    // proportion to what the page's body holds after the text above it and
    // the paragraphs of a point that open and end the page (the rows of a
    // drawn table filling a page of a few points ran on onto a page of
    // their own).
    double rowShare = 1.0;
    {
        const int drawn = Trunc(std::fabs(H[static_cast<std::size_t>(nH - 1)].Y - H[0].Y) * 20);
        const int body = Trunc((Trunc(spCurPage->GetPageLength(true)) - dMarginTop - dMarginBottom) * 20) -
                         kPageSlackTwips - 2 * kAnchorParTwips;
        const int room = body - iFlowPosY - Trunc(dLastDescent);
        if (drawn > 0 && room > 0 && drawn > room)
            rowShare = static_cast<double>(room) / drawn;
    }
    const auto rowHeight = [&](double height) { return std::max(kMinLineTwips, Trunc(height * 20 * rowShare)); };

    // (B) Rows.
    std::vector<Cell> cells;
    int rowStart = -1;
    bool firstRow = true;
    for (int j = 0; j + 1 < nH; ++j) {
        if (rowStart >= 0 && rowOf(j) == rowOf(rowStart))
            continue;
        rowStart = j;
        const double top = H[j].Y;
        int b = j + 1;
        while (b + 1 < nH && rowOf(b) == rowOf(j))
            ++b;
        const double bottom = H[b].Y;

        if (docx) {
            doc << "    <w:tr>\n"
                << "     <w:tblPrEx>\n"
                << "      <w:tblCellMar>\n"
                << "        <w:top w:w=\"0\" w:type=\"dxa\" />\n"
                << "        <w:left w:w=\"0\" w:type=\"dxa\" />\n"
                << "        <w:bottom w:w=\"0\" w:type=\"dxa\" />\n"
                << "        <w:right w:w=\"0\" w:type=\"dxa\" />\n"
                << "      </w:tblCellMar>\n"
                << "     </w:tblPrEx>\n"
                << "     <w:trPr>\n"
                << (exact ? "       <w:trHeight w:hRule=\"exact\" w:val=\"" : "       <w:trHeight w:val=\"")
                << rowHeight(std::fabs(bottom - top)) << "\" />\n"
                << "     </w:trPr>\n";
        } else {
            if (exact)
                rtf << "\n\\trowd\\trgaph0\\trrh-" << rowHeight(std::fabs(bottom - top));
            else
                rtf << "\n\\trowd\\trgaph0\\trrh" << rowHeight(std::fabs(bottom - top - 1));
            rtf << "\\trleft" << LI << "\n";
        }

        // The cells of the row.
        FindRowCells(table, *spCurPage, j, b, cells);
        if (!docx)
            WriteRtfCellDefinitions(rtf, cells, firstRow, CN, dMarginLeft);

        // (C) The cells' contents. The row's tokens: those whose centre
        // lies between its top and the deepest bottom of its cells.
        double deepest = bottom;
        for (const Cell& cell : cells)
            if (cell.bottomLine >= 0)
                deepest = std::max(deepest, H[static_cast<std::size_t>(cell.bottomLine)].Y);
        std::vector<CellToken> rowTokens;
        {
            auto from =
                std::lower_bound(byY.begin(), byY.end(), top, [](const CellToken& t, double y) { return t.cy < y; });
            for (auto it = from; it != byY.end() && it->cy < deepest; ++it)
                rowTokens.push_back(*it);
            std::sort(rowTokens.begin(), rowTokens.end(),
                      [](const CellToken& a, const CellToken& b) { return a.order < b.order; });
        }
        if (docx && cells.empty())
            // A row without a cell of its own still needs one to be read.
            doc << "     <w:tc>\n"
                << "      <w:tcPr>\n"
                << "        <w:tcW w:w=\"" << Trunc((colX.back() - X0) * 20) << "\" w:type=\"dxa\" />\n"
                << "        <w:gridSpan w:val=\"" << colX.size() - 1 << "\" />\n"
                << "      </w:tcPr>\n"
                << "      <w:p>\n"
                << "      </w:p>\n"
                << "     </w:tc>\n";
        double previousRight = X0;
        int previousColumn = 0;
        for (std::size_t ci = 0; ci < cells.size(); ++ci) {
            const Cell& cell = cells[ci];
            const double CL = ci == 0 ? X0 : previousRight;
            const double CR = cell.right;
            const int leftIndex = ci == 0 ? 0 : previousColumn;
            if (docx) {
                const int width = ci == 0 ? Trunc((cell.right - X0) * 20) : Trunc((cell.right - previousRight) * 20);
                doc << "     <w:tc>\n"
                    << "      <w:tcPr>\n"
                    << "        <w:tcW w:w=\"" << width << "\" w:type=\"dxa\" />\n";
                if (cell.rightColumn - leftIndex > 1)
                    doc << "        <w:gridSpan w:val=\"" << cell.rightColumn - leftIndex << "\" />\n";
                if (cell.merge == 1)
                    doc << "        <w:vMerge w:val=\"restart\" />\n";
                else if (cell.merge == 2)
                    doc << "        <w:vMerge />\n";
                if (cell.top || cell.leftBorder || cell.bottom || cell.rightBorder) {
                    doc << "        <w:tcBorders>\n";
                    const auto side = [&](const char* element, bool drawn) {
                        if (drawn)
                            doc << "          <w:" << element << " w:val=\"single\" w:sz=\"5\" w:space=\"0\" w:color=\""
                                << colour << "\" />\n";
                    };
                    side("top   ", cell.top);
                    side("left  ", cell.leftBorder);
                    side("bottom", cell.bottom);
                    side("right ", cell.rightBorder);
                    doc << "        </w:tcBorders>\n";
                }
                doc << "      </w:tcPr>\n";
            }
            previousRight = cell.right;
            previousColumn = cell.rightColumn;

            const bool any =
                cell.merge != 2 &&
                WriteDrawnCellText(rowTokens, top, CL, CR, H[static_cast<std::size_t>(cell.bottomLine)].Y, docx);
            if (!any) {
                if (docx)
                    doc << "      <w:p>\n";
                else if (cell.merge != 2)
                    rtf << (firstRow && ci == 0 ? "\\pard\\intbl\\li0\\sb0\\fs20" : "\\pard\\intbl\\li0\\sb0");
            }
            if (docx)
                doc << "      </w:p>\n"
                    << "     </w:tc>\n";
            else
                rtf << "\\cell\n";
        }
        if (docx)
            doc << "     </w:tr>\n";
        else
            rtf << "\\row";
        firstRow = false;
    }

    // (D) Closing.
    if (docx)
        doc << "   </w:tbl>\n";
    else
        // The paragraph after the rows holds nothing of the page unless the
        // flow goes on in it: one point high, so that a positioned paragraph
        // that closes it, or the document's end, adds no line that a table
        // reaching the page's foot has no room for.
        rtf << kRtfOnePointPar;
    iFlowPosY = iPrevFlowPosY = Trunc((V[0].Y2 - dTopOffset) * 20);
    dLastDescent = 0;
    bNoParMark = true;
    iCurFontId = 0;
    if (!after)
        return nullptr;
    return after->pPrev;
}

void PDF2Document::OpenDrawnTable(Token* first, bool docx, double Y0, int LI, const std::vector<std::int32_t>& colX)
{
    const Options& options = pDoc->ConvOptions;
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    bool wrote = false;
    const bool calculated = options.GetPageMargins() == Options::PageMarginsCalculate;
    if (docx) {
        if (first == pFirstFlowToken && !calculated) {
            AddEmptyParDOCX(std::min(kMaxTwips, LI), 240, false, 0);
            wrote = true;
        }
    } else {
        const bool section = StartNewSectRTF(first);
        if (!section && !(first->pPrev && first->pPrev->iWordTable >= 0) && first != pFirstFlowToken) {
            rtf << "\\par";
            wrote = true;
        }
        wrote = wrote || section;
    }
    if (wrote && dLastDescent < 1)
        dLastDescent = 34;

    bool firstFiller = true;
    const auto filler = [&](int height) {
        if (docx) {
            AddEmptyParDOCX(std::min(kMaxTwips, LI), height, false, 0);
        } else {
            if (firstFiller && first == pFirstFlowToken && calculated)
                rtf << "\\par";
            rtf << "\\li" << std::min(kMaxTwips, LI) << "\\sb0\\sl-" << height << "\\slmult0 \\par\\pard";
        }
        firstFiller = false;
        iPrevFlowPosY = iFlowPosY;
        iFlowPosY += height;
    };
    const auto gap = [&] { return Trunc((Y0 - dTopOffset) * 20 - iFlowPosY - dLastDescent); };
    for (int h = gap(); h > 401; h = gap())
        filler(200);
    if (const int h = gap(); h > 0) {
        filler(h);
        dLastDescent = 0;
    }

    if (docx) {
        doc << "   <w:tbl>\n"
            << "     <w:tblPr>\n"
            << "       <w:tblInd w:w=\"" << LI
            << "\" w:type=\"dxa\" /><w:tblLayout w:type=\"fixed\"/>\n"
            // Readers place the table by its own cell margins, not by the
            // rows' exceptions: without these its rules stand a cell margin
            // left of the drawn ones.
            << "       <w:tblCellMar>\n"
            << "        <w:top w:w=\"0\" w:type=\"dxa\" />\n"
            << "        <w:left w:w=\"0\" w:type=\"dxa\" />\n"
            << "        <w:bottom w:w=\"0\" w:type=\"dxa\" />\n"
            << "        <w:right w:w=\"0\" w:type=\"dxa\" />\n"
            << "       </w:tblCellMar>\n"
            << "     </w:tblPr>\n"
            << "     <w:tblGrid>\n";
        for (std::size_t i = 0; i + 1 < colX.size(); ++i)
            doc << "       <w:gridCol w:w=\"" << std::max(0, (colX[i + 1] - colX[i]) * 20) << "\" />\n";
        doc << "     </w:tblGrid>\n";
    }
}

// Writes the text of the tokens of `rowTokens` that lie in the cell from
// `CL` to `CR` and from `top` to `cellBottom`: its lines as paragraphs at
// their heights, gaps as tabs or spaces. Whether the cell had any text.
bool PDF2Document::WriteDrawnCellText(const std::vector<DrawnTableToken>& rowTokens, double top, double CL, double CR,
                                      double cellBottom, bool docx)
{
    const int upLimit = pDoc->ConvOptions.GetScalingForFontExpandUpLimit();
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    bool any = false;
    iFlowPosY = Trunc((top - dTopOffset) * 20);
    double d = 0;
    const Token* p = nullptr;
    int rtfTabPos = -1;
    int docxTabPos = -1;
    for (const CellToken& entry : rowTokens) {
        Token* t = entry.token;
        if (!t->bActive || t->iType != Token::Text)
            continue;
        const double cx = (t->fXMin + t->fXMax) / 2.0;
        if (!(CL <= cx && cx < CR && top <= entry.cy && entry.cy < cellBottom))
            continue;
        const double size = t->dFontSize;
        if (!p || p->iRow != t->iRow) {
            int yb = std::max(1, Trunc((t->fYBottom - dTopOffset) * 20));
            int ls = std::max(kMinLineTwips, Trunc((t->fYBottom - t->fYTop) * 23));
            const int minimum = Trunc(size * 18);
            if (p && docx)
                doc << "   </w:p>\n";
            else if (p)
                rtf << "\\par";
            const int indent = std::max(0, Trunc((t->fXMin - CL) * 20));
            int spare = yb - iFlowPosY - Trunc(ls * 19.0 / 23.0 + d);
            while (ls < spare) {
                d = ls * 4.0 / 23.0;
                if (docx)
                    AddEmptyParDOCX(indent, ls, false, 0);
                else
                    rtf << "\\pard\\intbl\\li" << indent << "\\sb0\\sl-" << ls << "\\slmult0 \\par";
                iFlowPosY += ls;
                spare = yb - iFlowPosY - Trunc(ls * 19.0 / 23.0 + d);
            }
            if (spare < 0 && minimum < ls)
                ls = std::max(minimum, std::min(Trunc((yb - iFlowPosY - d) * 23.0 / 19.0) + 1, ls));
            ls = std::max(ls, kMinLineTwips);
            int sb = yb - (iFlowPosY + Trunc(d + ls * 19.0 / 23.0));
            if (sb < 0) {
                yb -= sb;
                sb = 0;
            }
            const int li = CR - t->fXMax < 2 ? std::max(0, Trunc((t->fXMin - CL - 1) * 20)) : indent;
            if (docx) {
                doc << "   <w:p>\n"
                    << "    <w:pPr>\n";
                docxTabPos = static_cast<int>(doc.tellp());
                doc << "      <w:spacing w:before=\"" << sb << "\" w:after=\"0\" w:line=\"" << ls
                    << "\" w:lineRule=\"exact\" />\n"
                    << "      <w:ind w:left=\"" << li << "\" />\n"
                    << "    </w:pPr>\n";
                iDocxParTextPos = static_cast<int>(doc.tellp());
            } else {
                rtf << "\\pard\\intbl\\li" << li << "\\sb" << sb << "\\sl-" << ls;
                rtfTabPos = static_cast<int>(rtf.tellp());
            }
            iFlowPosY = yb;
            d = ls * 4.0 / 23.0;
        }
        int spaceMode = 0;
        if (p && p->iRow == t->iRow && t->fXMin - p->fXMax > 0.2 * size) {
            const double x = CR - t->fXMax < 2 ? t->fXMin - 1 : t->fXMin;
            if (size < x - p->fXMax) {
                const int tabPos = Trunc((x - CL) * 20);
                if (docx) {
                    if (docxTabPos > 0)
                        InsertTabDOCX(t, docxTabPos, tabPos, false);
                } else {
                    InsertTab(rtfTabPos, tabPos, false, nullptr);
                }
            } else if (docx) {
                spaceMode = -1;
            } else {
                rtf << ' ';
                if (x - p->fXMax > 0.5 * size)
                    rtf << ' ';
            }
        }
        const double w = static_cast<double>(t->fXMax) - t->fXMin;
        const double e = Experimental_GetTokenLengthInWord(t);
        const double s = e > 5 ? w * 100.0 / e : 100.0;
        if (docx) {
            PutTokenTextDOCX(doc, t, SStreamReset(docxPageStream), s, 0, spaceMode, false, false, 0);
        } else {
            rtf << "\\expndtw0\\charscalex"
                << CharScaleX(s, Trunc(2 * size), static_cast<int>(t->sText.size()), false, upLimit, w, 0.39) << ' ';
            GetTokenFontPaddedText_Word_RTF(t, false, true, false, false);
        }
        p = t;
        any = true;
    }
    return any;
}

namespace {

} // namespace

// The state of a layout table that Word_RTF_TableLooksNew writes: the
// call's format, what holds for the whole table, the row in progress and the
// measures of the token at hand. Lengths in twips unless said otherwise.
enum class LayoutRowOpen { None, Row, Footer };

struct LayoutTable {
    LayoutTable(const Options& options, Tokenizer& tokenizer, std::iostream& rtf, std::iostream& doc,
                std::iostream& body)
        : options(options), tokenizer(tokenizer), rtf(rtf), doc(doc), body(body)
    {
    }

    // The call.
    const Options& options;
    Tokenizer& tokenizer;
    std::iostream& rtf;
    std::iostream& doc;  // DOCX document part
    std::iostream& body; // OpenDocument body
    Token* first = nullptr;
    bool frames = false, pptx = false, docx = false;
    bool odt = false;                     // OpenDocument text
    bool rtfOut = false;                  // RTF
    double pageWidth = 0, pageLength = 0; // points
    int upLimit = 0;                      // the largest character scale, in percent

    // The whole table.
    bool uniform = true;    // one font throughout
    float overall = 100.0f; // the table's common character scale, in percent
    int ri = 0;             // the right indent in points (negative: into the margin)

    // The row in progress.
    LayoutRowOpen open = LayoutRowOpen::None; // the DOCX paragraph left open
    int rowBaseline = -1;                     // from the body's top, -1 before the first row
    int rtfTabPos = -1, docxTabPos = -1;      // where the row's tab stops go in the output
    Token* prev = nullptr;                    // the token written last
    Token* rowFirst = nullptr;                // the row's first token
    bool sectionStarted = false;

    // The token at hand.
    int T = 0;                // its top, from the body's top
    int Tabs = 0;             // its top, from the page's top
    double D = -1;            // points to the nearest vertical rule on its right, -1 none
    int n = 0;                // its characters
    int avgH = 0;             // its characters' average size, in half-points
    int hp = 0;               // its line's size, in half-points
    int LS0 = 0;              // the line spacing its size gives
    int LS = 0;               // the row's line spacing
    int L = 0;                // the line spacing written for it
    int r = 0;                // its raise above the line's baseline, in half-points
    double w = 0;             // its width, in points
    double s = 100;           // its character scale, in percent
    bool footerFrame = false; // it opened an OpenDocument footer frame
    bool footerBox = false;   // it went into a DOCX footer text box
};

Token* PDF2Document::Word_RTF_TableLooksNew(Token* first, bool frames, int, bool pptx, bool docx)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!spCurPage || !spCurPage->PageTokenizer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    LayoutTable tab(pDoc->ConvOptions, *spCurPage->PageTokenizer, GetRTFStream(), GetDOCXDocumentStream(),
                    GetODTBodyStream());
    tab.first = first;
    tab.frames = frames;
    tab.pptx = pptx;
    tab.docx = docx;
    tab.odt = bODT && !docx && !pptx;
    tab.rtfOut = !docx && !tab.odt && !pptx;
    tab.pageWidth = spCurPage->GetPageWidth(true);
    tab.pageLength = spCurPage->GetPageLength(true);
    tab.upLimit = tab.options.GetScalingForFontExpandUpLimit();

    // Ruled tables exist in the flowing flavours only.
    const auto inRun = [this](const Token* t) {
        return t->bActive && t->iType == Token::Text && !t->bInParagraph && t->iColParCount == 0 &&
               !(bFlowMode && t->iWordTable >= 0) && t->iBlock == iCurTableId;
    };

    // The table's common scale, and whether it has one font size.
    if (tab.first == pFirstFlowToken)
        dLastDescent = 41;
    tab.uniform = true;
    double widthSum = 0, estimateSum = 0;
    for (Token* q = tab.first; q && inRun(q); q = q->pNext) {
        if (!q->vFontIds.empty() && !tab.first->vFontIds.empty() && q->vFontIds[0] != tab.first->vFontIds[0] &&
            std::fabs(q->dFontSize - tab.first->dFontSize) > 0.9)
            tab.uniform = false;
        const double w = static_cast<double>(q->fXMax) - q->fXMin;
        if (w > 5) {
            widthSum += w;
            estimateSum += Experimental_GetTokenLengthInWord(q);
        }
    }
    tab.overall = estimateSum > 5 ? static_cast<float>(widthSum * 100 / estimateSum) : 100.0f;
    // The right indent: the text may reach into the right margin by the
    // widest overshoot of the table's first line.
    tab.ri = 0;
    for (Token* q = tab.first; q && q->iRow == tab.first->iRow; q = q->pNext)
        if (q->fXMax > tab.pageWidth - dMarginRight)
            tab.ri = std::min(tab.ri, Trunc(tab.pageWidth - dMarginRight - q->fXMax - 3));

    tab.rowFirst = first;
    // The span of the text written on the current line.
    LineSpan line;

    Token* t = first;
    for (; t; t = t->pNext) {
        // Run test and preparation.
        if (!inRun(t))
            break;
        if (t->bEmpty || t->sText.empty())
            continue;
        ClampIntoPage(t, tab.pageWidth, false);
        if (!tab.pptx && SameLine(t, tab.prev) && DrawnOverLine(*t, line.left, line.right)) {
            PlaceDrawnOver(t, tab.docx, tab.docx ? tab.open != LayoutRowOpen::None : !tab.frames);
            continue;
        }
        MeasureLayoutTableToken(tab, t);

        // In OpenDocument every token of a footer line is a frame of its
        // own: a token that continued the row would close its frame twice.
        const bool opens = tab.rowBaseline == -1 || iLastLineY > tab.rowBaseline + tab.LS - 30 ||
                           (t->pPrev && t->iRow > tab.first->iRow && t->iRow > t->pPrev->iRow) ||
                           (tab.odt && bFooterFrames);
        tab.footerFrame = false;
        tab.L = tab.LS;
        tab.footerBox = false;
        if (opens)
            OpenLayoutTableRow(tab, t);
        else if (!tab.pptx)
            ContinueLayoutTableRow(tab, t);
        if (tab.footerBox)
            continue;

        // Flow position and raise.
        if (t == tab.first || (t->iRow > tab.first->iRow && t == tab.rowFirst)) {
            iPrevFlowPosY = iFlowPosY;
            iFlowPosY = std::max(iFlowPosY, iLastLineY);
        }
        iLastFlowKind = 4;
        if (tab.r < -2 && -tab.r > 0.2 * tab.hp)
            tab.r = Trunc(-0.2 * tab.hp);
        if (tab.rtfOut) {
            if (std::abs(tab.r) < 2 || std::abs(tab.r) > 9) {
                tab.rtf << "\\up0 ";
            } else {
                const int a = (tab.L < tab.LS0 ? 1 : 0) + (tab.L < Trunc(10.5 * tab.hp) ? 1 : 0);
                if (tab.r > 0) {
                    tab.rtf << "\\up" << std::abs(tab.r - a) << ' ';
                    tab.r -= a;
                } else {
                    tab.rtf << "\\dn" << std::abs(tab.r + a) << ' ';
                    tab.r += a;
                }
            }
        }

        WriteLayoutTableToken(tab, t);
        if (SameLine(t, tab.prev))
            line.Add(*t);
        else
            line.Start(*t);
        tab.prev = t;
    }

    // End of the call.
    if (docx && tab.open != LayoutRowOpen::None)
        tab.doc << "   </w:p>\n";
    return t ? t->pPrev : nullptr;
}

// The top, line spacing, raise and character scale of token `t` of a layout
// table (and the flow's last line, which it moves to its bottom).
void PDF2Document::MeasureLayoutTableToken(LayoutTable& tab, Token* t)
{
    tab.T = std::max(1, Trunc((t->fYTop - dTopOffset) * 20));
    tab.Tabs = std::max(1, Trunc(t->fYTop * 20));
    iLastLineY = std::max(tab.T, Trunc((t->fYBottom - dTopOffset) * 20));
    tab.D = -1;
    {
        const double middle = (t->fYBottom + t->fYTop) / 2.0;
        for (unsigned long i = 0;; ++i) {
            const VGVertLine* v = spCurPage->GetVGVertLine(i);
            if (!v)
                break;
            if (std::min(v->Y1, v->Y2) < middle && std::max(v->Y1, v->Y2) > middle && v->X > t->fXMax)
                tab.D = tab.D < 0 ? v->X - t->fXMax : std::min(tab.D, v->X - t->fXMax);
        }
    }

    // Measures.
    tab.n = static_cast<int>(t->sText.size());
    double sum = 0, maxH = 0;
    for (std::size_t i = 0; i < t->sText.size(); ++i) {
        const FontTracker::Ptr tracker =
            i < t->vFontIds.size() ? pDoc->OutputFonts.GetTrackerFromID(t->vFontIds[i]) : nullptr;
        const double h = 2 * (tracker ? tracker->size : t->dFontSize);
        sum += h;
        maxH = std::max(maxH, h);
    }
    tab.avgH = Trunc(sum / tab.n + 0.49);
    tab.hp = Trunc(std::max(tab.avgH - 1.0, maxH) + 0.49);
    if ((!tab.prev || tab.prev->iRow < t->iRow) && t->pNext && t->pNext->iRow == t->iRow && !t->pNext->bEmpty)
        tab.hp = std::max(tab.hp, Trunc(2 * t->pNext->dFontSize));
    tab.LS0 = std::max(kMinLineTwips, Trunc(11.5 * tab.hp));
    tab.r = static_cast<int>((static_cast<float>(t->iRowY) - t->fYBottom) * 2.0f);
    tab.LS = tab.LS0;
    if (iLastLineY - iFlowPosY - Trunc(tab.LS0 * 19.0 / 23.0 + dLastDescent) >= 5 && std::abs(tab.r) >= 3) {
        iLastLineY = std::max(tab.T, Trunc((t->iRowY - dTopOffset) * 20));
        tab.LS = std::max(kMinLineTwips, Trunc((tab.hp + std::abs(tab.r) - 2) * 11.5));
    }

    // Scale.
    tab.w = static_cast<double>(t->fXMax) - t->fXMin;
    tab.s = 100;
    if (tab.w > 5) {
        const double e = Experimental_GetTokenLengthInWord(t);
        if (e > 5) {
            tab.s = tab.w * 100 / e;
            if (tab.D >= 0 && tab.D < 6)
                tab.s -= 2;
        }
    }
    if (tab.uniform && tab.options.GetKeepFontScaleOnPage()) {
        bool take = true;
        if (tab.overall > tab.s) {
            const double X = t->fXMin + tab.overall * tab.w / tab.s;
            Token* next = t->pNext;
            if (next && next->iRow == t->iRow) {
                if (X > next->fXMin - 5) {
                    take = false;
                    const double g = next->fXMin - t->fXMax;
                    if (g < 5)
                        tab.s *= std::max(0.97, 1 - (5 - g) / std::max(1.0, tab.w));
                }
            } else if (X > tab.pageWidth - dMarginRight - 10) {
                take = false;
            }
        }
        if ((tab.D < 0 || tab.D > 6) && take)
            tab.s = tab.overall;
    }
}

// Opens the row that token `t` starts: a footer frame, a positioned frame,
// or a paragraph of the flow.
void PDF2Document::OpenLayoutTableRow(LayoutTable& tab, Token* t)
{
    tab.LS = std::max(tab.LS, 9 * tab.hp);
    tab.L = tab.LS;
    if (tab.options.GetNoColPars())
        tab.tokenizer.fBlockXMin = t->fXMin;
    if (tab.docx && tab.open == LayoutRowOpen::Row) {
        tab.doc << "   </w:p>\n";
        tab.open = LayoutRowOpen::None;
    }
    bool footer = bFooterFrames && !tab.pptx;
    if (!footer && !tab.pptx && tab.pageLength != 0 && t->fYBottom > tab.pageLength - tab.options.GetFooterDistance()) {
        footer = true;
        if (Token* back = t->pPrev) {
            const int line = back->iRow;
            for (Token* p = back; p && p->bActive && p->iType == Token::Text && p->iRow >= line; p = p->pPrev)
                if (!(t->fYBottom - p->fYBottom > tab.avgH)) {
                    footer = false;
                    break;
                }
        }
    }
    if (footer)
        OpenLayoutTableFooter(tab, t);
    else if (tab.frames && !tab.pptx)
        OpenLayoutTableFrame(tab, t);
    else
        OpenLayoutTableFlowRow(tab, t);
}

// A row at the page's foot: an OpenDocument frame, a DOCX text box in a
// paragraph of a point, or an RTF frame placed on the page.
void PDF2Document::OpenLayoutTableFooter(LayoutTable& tab, Token* t)
{
    const int x = std::min(kMaxTwips, Trunc(t->fXMin * 20));
    const int X2 = std::min(kMaxTwips, Trunc((tab.tokenizer.fBlockXMax + 20) * 20));
    if (tab.odt) {
        ++iOOFrameNo;
        if (StreamIsLastWritten(tab.body, "</text:p>\n")) {
            StreamRemoveLastWritten(tab.body, 10);
        } else {
            AddOOParStyle("fo:margin-top=\"0.00pt\" fo:line-height=\"10.00pt\"", false);
            tab.body << "<text:p text:style-name=\"P" << iCurPageNo << "_" << iOOParStyleNo << "\">";
        }
        tab.body << "<draw:frame draw:style-name=\"fr1\" draw:name=\"Frame" << iOOFrameNo
                 << "\" text:anchor-type=\"paragraph\" svg:x=\"" << Points(x / 20.0) << "\" svg:y=\""
                 << Points(std::min(1584.0, tab.T / 20.0)) << "\" svg:width=\"" << Points((X2 - x) / 20.0)
                 << "\" draw:z-index=\"" << iOOFrameNo << "\"><draw:text-box fo:min-height=\"" << Points(tab.avgH * 0.5)
                 << "\">";
        AddOOParStyle("fo:text-align=\"justify\"", false);
        AddOOPar("");
        dLastDescent = 0;
        bFooterFrames = true;
        tab.rowFirst = t;
        tab.footerFrame = true;
    } else if (tab.docx) {
        if (tab.open != LayoutRowOpen::Footer) {
            // It holds the row's text boxes only, placed on
            // the page, below the flow: one point high.
            tab.doc << "   <w:p>\n"
                    << "    <w:pPr>\n"
                    << "     <w:spacing w:after=\"0\" w:line=\"" << kAnchorParTwips << "\" w:lineRule=\"exact\" />\n"
                    << "     <w:rPr>\n"
                    << "       <w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
                       "w:cs=\"Times New Roman\" />\n"
                    << "       <w:sz w:val=\"24\" />\n"
                    << "       <w:szCs w:val=\"24\" />\n"
                    << "     </w:rPr>\n"
                    << "    </w:pPr>\n";
            tab.open = LayoutRowOpen::Footer;
            tab.docxTabPos = -1;
        }
        const double g = std::max(10.0, 0.1 * (t->fYBottom - t->fYTop));
        AddTextBoxDOCX(tab.doc, static_cast<float>(std::min(1589, Trunc(t->fXMin) - 7)),
                       static_cast<float>(std::min(1589, Trunc(t->fYTop - 0.2 * g))),
                       static_cast<float>(std::min(1589, Trunc(t->fXMin + tab.w * tab.s / 100 + 5 * t->dFontSize))),
                       static_cast<float>(std::min(1589, std::max(1, Trunc(t->fYBottom + 0.8 * g)))),
                       Trunc(20 * t->dFontSize), t, tab.s, 0);
        bFooterFrames = true;
        tab.rowFirst = t;
        tab.footerBox = true;
    } else {
        FooterFrameStartsRTF(tab.frames);
        tab.rtf << "\\par\\pard\\qj\\pvpg\\phpg\\posx" << x << "\\posy" << std::min(kMaxTwips, tab.Tabs) << "\\absw"
                << X2 - x << ' ';
        // Tabs of a token that continues the footer line stay in
        // its own frame.
        tab.rtfTabPos = static_cast<int>(tab.rtf.tellp()) - 1;
        iPrevFlowPosY = Trunc(tab.Tabs - 20 * (dTopOffset + 3));
        dLastDescent = 0;
        bFooterFrames = true;
        tab.rowFirst = t;
    }
}

// A row in a frame positioned on the page.
void PDF2Document::OpenLayoutTableFrame(LayoutTable& tab, Token* t)
{
    dLastDescent = 0;
    const int x = std::min(kMaxTwips, Trunc(t->fXMin * 20));
    if (tab.docx) {
        tab.doc << "   <w:p>\n"
                << "    <w:pPr>\n";
        tab.docxTabPos = static_cast<int>(tab.doc.tellp());
        tab.doc << "     <w:framePr w:w=\"" << Trunc((tab.w + 5) * 20)
                << "\" w:wrap=\"auto\" w:vAnchor=\"page\" w:hAnchor=\"page\" w:x=\"" << x << "\" w:y=\""
                << std::min(kMaxTwips, tab.T) << "\" />\n"
                << "      <w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" << tab.LS << "\" w:lineRule=\"exact\" />\n"
                << "    </w:pPr>\n";
        iDocxParTextPos = static_cast<int>(tab.doc.tellp());
        tab.open = LayoutRowOpen::Row;
    } else {
        tab.rtf << "\\par\\pard\\qj\\pvpg\\phpg\\posx" << x << "\\posy" << std::min(kMaxTwips, tab.T) << "\\absw0 ";
        tab.rtfTabPos = static_cast<int>(tab.rtf.tellp()) - 1;
    }
    tab.rowFirst = t;
}

// A row as a paragraph of the flow, brought down to the row's place by
// filler paragraphs and the space before it.
void PDF2Document::OpenLayoutTableFlowRow(LayoutTable& tab, Token* t)
{
    if (t == pFirstFlowToken && tab.T < iFlowPosY && iFlowPosY <= 299) {
        iFlowPosY = 0;
        // The row's text needs a paragraph of its own.
        if (tab.odt) {
            AddOOParStyle("", false);
            AddOOPar("");
        }
    } else if (tab.odt) {
        AddOOParStyle("", false);
        AddOOPar("");
        iPrevFlowPosY = iFlowPosY;
    } else if (tab.pptx) {
        iPrevFlowPosY = iFlowPosY;
    } else if (!tab.docx) {
        if (!bNoParMark)
            tab.rtf << "\\par";
        bNoParMark = false;
        tab.rtf << "\\pard";
        iPrevFlowPosY = iFlowPosY;
    } else if (t == pFirstFlowToken) {
        // As the page's first paragraph before text: one point,
        // counted by the flow.
        iFlowPosY = std::max(iFlowPosY, kAnchorParTwips);
        tab.doc << "   <w:p>\n"
                << "    <w:pPr>\n"
                << "      <w:spacing w:after=\"0\" w:line=\"" << kAnchorParTwips << "\" w:lineRule=\"exact\" />\n"
                << "    <w:rPr>\n"
                << "      <w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times "
                   "New Roman\" />\n"
                << "      <w:sz w:val=\"24\" />\n"
                << "      <w:szCs w:val=\"24\" />\n"
                << "    </w:rPr>\n"
                << "    </w:pPr>\n";
        if (StreamIsLastWritten(docxPageStream)) {
            tab.doc << SStreamReset(docxPageStream);
            iDocxParTextPos = static_cast<int>(tab.doc.tellp());
        }
        tab.doc << "   </w:p>\n";
    }
    if (tab.rtfOut && !tab.sectionStarted) {
        StartNewSectRTF(tab.first);
        tab.sectionStarted = true;
    }
    // Fillers.
    int pos = tab.rowBaseline >= 0 ? tab.rowBaseline : iFlowPosY;
    const double lm = std::min(1584.0, tab.tokenizer.fBlockXMin - dMarginLeft);
    while (!tab.pptx && iLastLineY - pos - Trunc(tab.LS * 19.0 / 23.0 + dLastDescent) > tab.LS) {
        if (tab.docx) {
            AddEmptyParDOCX(Trunc(20 * lm), tab.LS, false, 0);
        } else if (tab.odt) {
            dOOParMarginLeft = lm;
            InsertOOStyleProperties("fo:margin-left=\"" + Points(lm) + "\" fo:margin-top=\"0.00pt\" fo:line-height=\"" +
                                        Points(tab.LS / 20.0) + "\"",
                                    false);
            AddOOParStyle("", false);
            AddOOPar("");
        } else
            tab.rtf << "\\li" << Trunc(20 * lm) << "\\sb0\\sl-" << tab.LS << "\\slmult0\\par\\pard";
        iPrevFlowPosY = iFlowPosY;
        iFlowPosY += tab.LS;
        pos = iFlowPosY;
    }
    // Spacing before.
    int SB = iLastLineY - pos - Trunc(tab.LS * 19.0 / 23.0 + dLastDescent);
    if (SB < 0) {
        // A row that stands closer to the row above than its
        // size needs (a tall letter beside rows of small
        // numbers, rows drawn over one another) keeps the room
        // it has: any least line height of its size would push
        // every later row down, and the page's last rows onto a
        // page of their own (a score's rows of notes stand a
        // staff's step apart, a few points, each a sign of 20).
        if (tab.LS > kMinLineTwips) {
            tab.LS = std::min(tab.LS, Trunc((iLastLineY - pos - dLastDescent) * 23.0 / 19.0));
            tab.LS = std::max(tab.LS, kMinLineTwips);
            SB = iLastLineY - iFlowPosY - Trunc(tab.LS * 19.0 / 23.0 + dLastDescent);
        }
        if (SB >= -299)
            iLastLineY -= SB;
    }
    SB = std::max(0, SB);
    // The row ends within the page's body, as a paragraph does:
    // on a page whose last row reaches its foot the space before
    // and then the line height give way, or the reader runs the
    // row on onto a page of its own.
    if (!tab.frames && !tab.pptx) {
        const int bodyTwips =
            Trunc((Trunc(tab.pageLength) - dMarginTop - dMarginBottom) * 20) - kPageSlackTwips - kAnchorParTwips;
        const int used = pos + Trunc(dLastDescent) + SB + tab.LS;
        if (used > bodyTwips) {
            const int cut = std::min(SB, used - bodyTwips);
            SB -= cut;
            tab.LS = std::max(kMinLineTwips, tab.LS - (used - cut - bodyTwips));
        }
    }
    tab.L = tab.LS;
    dPrevDescent = dLastDescent;
    dLastDescent = tab.LS * 4.0 / 23.0;
    const int fi = std::max(0, Trunc((t->fXMin - tab.tokenizer.fBlockXMin) * 20));
    if (tab.odt) {
        dOOParMarginLeft = lm;
        InsertOOStyleProperties("fo:margin-left=\"" + Points(lm) + "\" fo:margin-top=\"" + Points(SB / 20.0) +
                                    "\" fo:line-height=\"" + Points(tab.LS / 20.0) + "\" fo:text-indent=\"" +
                                    Points(std::max(0.0, static_cast<double>(t->fXMin) - tab.tokenizer.fBlockXMin)) +
                                    "\"",
                                false);
    } else if (tab.pptx) {
        // Every token is a text box of its own.
    } else if (tab.docx) {
        tab.doc << "   <w:p>\n"
                << "    <w:pPr>\n";
        tab.docxTabPos = static_cast<int>(tab.doc.tellp());
        tab.doc << "      <w:spacing w:before=\"" << SB << "\" w:after=\"0\" w:line=\"" << tab.LS
                << "\" w:lineRule=\"exact\" />\n"
                << "      <w:ind w:left=\"" << Trunc(lm * 20) << "\" w:firstLine=\"" << fi << "\" w:right=\""
                << tab.ri * 20 << "\"/>\n"
                << "    </w:pPr>\n";
        iDocxParTextPos = static_cast<int>(tab.doc.tellp());
        tab.open = LayoutRowOpen::Row;
    } else {
        tab.rtf << "\\li" << Trunc(lm * 20) << "\\sb" << SB << "\\sl-" << tab.LS << "\\slmult0\\fi" << fi << " \\ri"
                << tab.ri * 20 << ' ';
        tab.rtfTabPos = static_cast<int>(tab.rtf.tellp()) - 1;
    }
    tab.rowBaseline = iLastLineY;
    tab.rowFirst = t;
}

// Token `t` goes on in the row: a tab stop (or a space) from the text before
// it.
void PDF2Document::ContinueLayoutTableRow(LayoutTable& tab, Token* t)
{
    const int fr = Trunc((tab.tokenizer.fBlockXMin - dMarginLeft) * 20);
    const int tabPos = Trunc((t->fXMin - dMarginLeft) * 20);
    if (tabPos > fr) {
        if (SameLine(t, t->pPrev)) {
            const Token* before = tab.prev ? tab.prev : t->pPrev;
            const double right = std::max(before->fXMax, before->fDotsEndX);
            const double gap = t->fXMin - right;
            // Two columns that a rule or an empty gutter of the
            // table separates are reached by a tab however close
            // they stand.
            if (gap < 2 && !tab.tokenizer.bColumnsApart(*before, *t)) {
                if (gap > 0 && gap > 0.1 * (t->fYBottom - t->fYTop)) {
                    if (tab.docx)
                        tab.doc << "          <w:r><w:t xml:space=\"preserve\"> </w:t></w:r>\n";
                    else if (tab.odt && StreamIsLastWritten(tab.body, "</text:p>\n"))
                        InsertOOCharText(' ');
                    else if (!tab.odt)
                        tab.rtf << ' ';
                }
            } else if (tab.docx) {
                InsertTabDOCX(t, tab.docxTabPos, tabPos, t->bDotsBefore);
            } else {
                InsertTab(tab.rtfTabPos, tabPos, t->bDotsBefore, nullptr);
            }
        } else if (tab.docx) {
            InsertTabDOCX(t, tab.docxTabPos, tabPos, t->bDotsBefore);
        } else {
            InsertTab(tab.rtfTabPos, tabPos, false, nullptr);
        }
    }
}

// The text of token `t` of a layout table, in the call's format.
void PDF2Document::WriteLayoutTableToken(LayoutTable& tab, Token* t)
{
    const bool number = IsAnyKindOfNumber(t->sText, false, 0, tab.options.GetEuropNumbers());
    if (tab.odt) {
        // The run's width scale and the letter spacing that give it its
        // width on the page, as in the paragraph and column writers: the
        // scale alone leaves a cell in a wider written font too long for
        // the room to the next tab stop, and the row wraps. Either one
        // changed needs a text style of its own.
        const double spacing = std::min(0.0, CharSpacingX(tab.s, tab.avgH, tab.n, false, t, 0.39));
        const int scaleX = CharScaleX(tab.s, tab.avgH, tab.n, number, tab.upLimit, tab.w, 0.39);
        if (spacing != dCurLetterSpacing || scaleX != iCurFontScale)
            bNewOOTextStyle = true;
        dCurLetterSpacing = spacing;
        iCurFontScale = scaleX;
        GetTokenFontPaddedText_Word_RTF(t, false, true, false, false);
        if (t->fDotsEndX > t->fXMax)
            InsertTab(tab.rtfTabPos, Trunc((t->fDotsEndX - dMarginLeft) * 20), true, nullptr);
        if (tab.footerFrame)
            tab.body << "</draw:text-box></draw:frame></text:p>\n";
    } else if (tab.pptx) {
        const int m0 = Trunc(std::fabs(t->fYBottom - t->fYTop) * 1.5);
        int m = m0;
        Token* u = t->pNext;
        while (u && u->iRow == t->iRow)
            u = u->pNext;
        double top = -1;
        for (; u && u->iRow == t->iRow + 1; u = u->pNext)
            if (IsBetweenY(u->fXMin, t->fXMin, t->fXMax) || IsBetweenY(u->fXMax, t->fXMin, t->fXMax) ||
                IsBetweenY(t->fXMin, u->fXMin, u->fXMax) || IsBetweenY(t->fXMax, u->fXMin, u->fXMax))
                top = top < 0 ? Trunc(u->fYTop) : std::min(top, static_cast<double>(Trunc(u->fYTop)));
        if (top > 0)
            m = Trunc(std::min(std::fabs(std::max(static_cast<double>(t->fYBottom), top) - t->fYTop),
                               static_cast<double>(m0)));
        // The box's top as the paragraph writer sets it: the reader
        // puts the baseline 19/23 of the line spacing below it.
        InsertTxtBoxBegPPT2007(Trunc(t->fXMin), std::max(0, Trunc(t->fYBottom - tab.L / 20.0 * 19 / 23)),
                               Trunc(tab.w) + (t->dFontSize < 20 ? m : m / 2), m);
        const auto properties = [&] {
            pptSlideStream << "        <a:p>\n"
                           << "          <a:pPr>\n"
                           << "            <a:lnSpc>\n"
                           << "              <a:spcPts val=\"" << tab.L * 5 << "\"/>\n"
                           << "            </a:lnSpc>\n"
                           << "          </a:pPr>\n";
        };
        properties();
        PutTokenTextPPT2007(t, tab.s, false, nullptr);
        pptSlideStream << "        </a:p>\n";
        properties();
        pptSlideStream << "        </a:p>\n"
                       << "      </p:txBody>\n"
                       << "    </p:sp>\n";
    } else if (tab.docx) {
        PutTokenTextDOCX(tab.doc, t, SStreamReset(docxPageStream), tab.s, tab.r, 0, false, false, 0);
        if (t->fDotsEndX > t->fXMax)
            InsertTabDOCX(t, tab.docxTabPos, Trunc((t->fDotsEndX - dMarginLeft) * 20), true);
    } else {
        double f = 0;
        if (tab.n != 1) {
            f = 0.39;
            if (tab.n >= 3 && t->uUniformFontId != 0)
                if (const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(t->vFontIds[0]))
                    if (tracker->faceName.find(L"Times") != std::wstring::npos)
                        f = 0.44;
        }
        const double dist = tab.tokenizer.dDistToNextToken(spCurPage, t);
        if (f > 0.43 && dist > 10)
            f = 0.51;
        const bool followed = t->pNext && t->pNext->iRow == t->iRow;
        const int sp =
            WholeTwipSpacing(CharSpacingX(tab.s, tab.avgH, tab.n, false, t, f), tab.n, followed ? dist : 0.0);
        tab.rtf << "\\expndtw" << sp << "\\charscalex"
                << CharScaleX(tab.s, tab.avgH, tab.n, number, tab.upLimit, tab.w, f) << ' ';
        GetTokenFontPaddedText_Word_RTF(t, false, true, false, false);
        if (t->fDotsEndX > t->fXMax)
            InsertTab(tab.rtfTabPos, Trunc((t->fDotsEndX - dMarginLeft) * 20), true, nullptr);
    }
}

} // namespace VUD
} // namespace Corvanta
