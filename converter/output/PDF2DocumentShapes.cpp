// The drawing shapes of the word-processor writer: a stretch of the page's
// shape list written as RTF drawing objects, DOCX VML shapes or DXF
// entities; the header and footer bands every shape, picture and token
// decision uses; the table rules the background leaves out; and relinking a
// token in the chain.

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include "converter/CAD/RGBtoACI.h"
#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/Token.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/ShapeOrder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

namespace Corvanta {
namespace VUD {

namespace {

// 0x00BBGGRR as 0x00RRGGBB.
std::uint32_t ToRGB(std::uint32_t bgr)
{
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

const char kRunOpen[] = "    <w:r>\n      <w:rPr>\n        <w:noProof />\n      </w:rPr>\n      <w:pict>\n";
const char kRunClose[] = "      </w:pict>\n    </w:r>\n";

constexpr int kChainPoints = 1000;

} // namespace

// Header and footer bands ------------------------------------------------------------

int PDF2Document::HeaderSize() const
{
    const Options& o = pDoc->ConvOptions;
    if (!o.GetAddHeader() || !(o.GetHeaderSize() > 0))
        return 0;
    return static_cast<int>(o.GetHeaderSize() + o.GetHeaderLineSpacing());
}

int PDF2Document::FooterSize() const
{
    const Options& o = pDoc->ConvOptions;
    if (!o.GetAddFooter() || !(o.GetFooterSize() > 0))
        return 0;
    return static_cast<int>(o.GetFooterSize() + o.GetHeaderLineSpacing());
}

bool PDF2Document::bYPosFitsHeader(int y) const
{
    if (!spCurPage)
        return false;
    if (!pDoc->ConvOptions.GetDrawHeadFootIfNoTokInside() && !spCurPage->HasHeaderTokens)
        return false;
    const int h = HeaderSize();
    return h > 0 && y < h;
}

bool PDF2Document::bYPosFitsFooter(int y) const
{
    if (!spCurPage)
        return false;
    if (!pDoc->ConvOptions.GetDrawHeadFootIfNoTokInside() && !spCurPage->HasFooterTokens)
        return false;
    const int f = FooterSize();
    const int length = static_cast<int>(spCurPage->GetPageLength(true));
    return f > 0 && y > length - f;
}

// Drawing shapes ---------------------------------------------------------------------

void PDF2Document::ShapesToRTF(Iterator<ShapeRecords>& it, int zordLimit, int& entityHandle, bool withColor,
                               int yLimit, bool isDocx, std::ostream& docxOut, int zoneMode, Token* firstToken)
{
    if (!spCurPage)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const Options& o = pDoc->ConvOptions;
    const bool dxf = entityHandle >= 0;
    const bool docx = !dxf && isDocx;
    const bool rtf = !dxf && !docx;
    std::ostream& body = GetRTFStream();
    std::ostream& out = dxf || rtf ? body : docxOut;
    const int L = static_cast<int>(spCurPage->GetPageLength(true));

    // Set-up.
    int z = zoneMode;
    if (!o.GetDrawHeadFootOn1stPage() && iCurPageNo == 1)
        z = -1;
    const double s = o.GetACADUnitsMM() ? o.GetACADScale() * 0.352777778 : o.GetACADScale() / 72;
    int P = docx ? iPrevFlowPosY : iFlowPosY;
    if (o.GetPageMargins() == Options::PageMarginsCalculate || o.GetPageMargins() == Options::PageMarginsCustom)
        P = static_cast<int>(P + dMarginTop * 20);
    const bool A = o.GetAnchorVGrToPar() && bFlowMode && z <= 0;
    const int O = A ? P : 0;
    const double tx = o.GetTransitionX();
    const double ty = o.GetTransitionY();
    const bool merge = o.GetMergeConsecLinesToPolyLine();
    auto X = [&](int x) { return (x / 20.0) * s + tx; };
    auto Y = [&](int y) { return (L - y / 20.0) * s + ty; };
    auto lineWeight = [&](int width) { return o.GetZeroWidthForACADLines() ? 0.0 : width / 12700.0 * s; };
    const int headerH = HeaderSize();
    const int footerF = FooterSize();

    // The chain of touching segments.
    std::array<std::pair<int, int>, kChainPoints + 1> chain;
    int stored = 0;
    int boxL = 0, boxT = 0, boxR = 0, boxB = 0;
    // The polygon in progress.
    Shape head;
    bool polyOpen = false;
    bool polyAnchored = false;
    std::ostringstream path;
    InitStreamStdLocale(path);
    int maxDx = 0, maxDy = 0;
    int dxfVertices = 0;
    double firstX = 0, firstY = 0;
    std::streamoff placeholder = -1;

    int shapeId = 0;
    int lastZ = -1;
    bool keep = true;
    bool anchored = A;

    auto commonBox = [&](bool anch, int left, int top, int right, int bottom, int zord) {
        if (anch)
            out << "\\shpleft" << left << "\\shptop" << top - P << "\\shpright" << right << "\\shpbottom"
                << bottom - P << "\\shpfhdr0\\shpbxpage\\shpbypara";
        else
            out << "\\shpleft" << left << "\\shptop" << top << "\\shpright" << right << "\\shpbottom" << bottom
                << "\\shpfhdr0\\shpbxpage\\shpbypage";
        out << "\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" << zord << "\\shplid" << shapeId;
    };
    auto segmentInfo = [&](int n) {
        out << "\n{\\sp{\\sn pSegmentInfo}{\\sv 2;" << 2 * n + 1 << ";16384;45824;";
        for (int k = 0; k < n - 1; ++k)
            out << "1;45824;";
        out << "32768}}";
    };
    auto zIndex = [](int zord) { return std::max(100000 - zord, 1); };
    // The opening of a VML shape `element` up to its first coordinate
    // attribute `coordinates`.
    auto vmlOpen = [&](const char* element, int zord, const char* coordinates) {
        out << kRunOpen << "       <v:" << element << " style=\"position:absolute;z-index:-" << zIndex(zord) << ";"
            << (A ? "mso-position-horizontal:absolute;mso-position-horizontal-relative:page;mso-position-vertical:"
                    "absolute;mso-position-vertical-relative:paragraph\" "
                  : "mso-position-horizontal:absolute;mso-position-horizontal-relative:page;mso-position-vertical:"
                    "absolute;mso-position-vertical-relative:page\" ")
            << coordinates << "=\"" << std::fixed << std::setprecision(2);
    };
    auto polylineOpen = [&](int zord) { vmlOpen("polyline", zord, "points"); };
    auto lwpolyline = [&](const std::pair<int, int>* points, int n, const Shape& r) {
        out << std::fixed << std::setprecision(3) << "  0\nLWPOLYLINE\n  5\n" << entityHandle
            << "\n 100\nAcDbEntity\n  8\nP\n 100\nAcDbPolyline\n 90\n     " << n << "\n 43\n" << lineWeight(r.iWidth)
            << "\n";
        for (int k = 0; k < n; ++k)
            out << " 10\n" << X(points[k].first) << "\n 20\n" << Y(points[k].second) << "\n";
        if (withColor) {
            const std::uint32_t rgb = ToRGB(r.uColor);
            out << " 62\n" << RGBtoACI(rgb) << "\n 420\n" << rgb
                << "\n";
        }
        ++entityHandle;
    };

    auto writeSegment = [&](const Shape& r) {
        if (dxf) {
            const std::pair<int, int> points[2] = {{r.iX1, r.iY1}, {r.iX2, r.iY2}};
            lwpolyline(points, 2, r);
        } else if (rtf) {
            out << "\n{\\shp {\\*\\shpinst";
            commonBox(A, r.iX1, r.iY1, r.iX2, r.iY2, r.iZOrder);
            out << "{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn fBehindDocument}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv "
                << r.uColor << "}}{\\sp{\\sn lineWidth}{\\sv " << r.iWidth << "}}\n}}";
        } else {
            // A line from its upper (or left) end to the other: LibreOffice
            // scales the flat side of a polyline's coordinate space (a ruled
            // line ends up below the page and takes a page of its own) and
            // drops a line drawn upwards.
            int x1 = r.iX1, y1 = r.iY1, x2 = r.iX2, y2 = r.iY2;
            if (y2 < y1 || (y2 == y1 && x2 < x1)) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            vmlOpen("line", r.iZOrder, "from");
            out << x1 / 20.0 << "pt," << (y1 - O) / 20.0 << "pt\" to=\"" << x2 / 20.0 << "pt," << (y2 - O) / 20.0
                << "pt\" o:allowincell=\"f\" filled=\"f\" strokecolor=\"";
            out << '#' << HexColour(r.uColor);
            out << "\" strokeweight=\"" << r.iWidth << "\">\n";
            if (!A)
                out << "         <w10:wrap anchorx=\"page\" anchory=\"page\" /> \n";
            out << "       </v:line>\n" << kRunClose;
        }
        ++shapeId;
    };

    auto writeChain = [&](int n, const Shape& r) {
        if (dxf) {
            lwpolyline(chain.data(), n, r);
        } else if (rtf) {
            out << "\n\n{\\shp {\\*\\shpinst";
            commonBox(A, boxL, boxT, boxR, boxB, r.iZOrder);
            out << "\n{\\sp{\\sn shapeType}{\\sv 0}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
                << "{\\sp{\\sn geoRight}{\\sv " << boxR - boxL << "}}{\\sp{\\sn geoBottom}{\\sv " << boxB - boxT
                << "}}{\\sp{\\sn shapePath}{\\sv 4}}\n{\\sp{\\sn pVerticies}{\\sv 8;" << n << ";";
            for (int k = 0; k < n; ++k)
                out << "(" << chain[k].first - boxL << "," << chain[k].second - boxT << (k + 1 < n ? ");" : ")}}");
            segmentInfo(n);
            out << "\n{\\sp{\\sn fFillOK}{\\sv 1}}{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn lineWidth}{\\sv " << r.iWidth
                << "}}{\\sp{\\sn lineType}{\\sv 0}}";
            if (n == 3)
                out << "{\\sp{\\sn lineJoinStyle}{\\sv 0}}";
            out << "{\\sp{\\sn fBehindDocument}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv " << r.uColor << "}}\n}}";
        } else {
            // A chain that lies on one level (all points on one horizontal
            // or vertical line) meets the same scaling of its flat side as
            // a single segment would: it is written as lines.
            bool level = true, upright = true;
            for (int k = 1; k < n; ++k) {
                level = level && chain[k].second == chain[0].second;
                upright = upright && chain[k].first == chain[0].first;
            }
            if (level || upright) {
                bool written = false;
                for (int k = 0; k + 1 < n; ++k) {
                    if (chain[k] == chain[k + 1] && (written || k + 2 < n))
                        continue;
                    Shape segment = r;
                    segment.iX1 = chain[k].first;
                    segment.iY1 = chain[k].second;
                    segment.iX2 = chain[k + 1].first;
                    segment.iY2 = chain[k + 1].second;
                    writeSegment(segment);
                    written = true;
                }
                return;
            }
            polylineOpen(r.iZOrder);
            int cw = 0, ch = 0;
            for (int k = 0; k < n; ++k) {
                out << (k ? "," : "") << chain[k].first / 20.0 << "pt," << (chain[k].second - O) / 20.0 << "pt";
                cw = std::max(cw, chain[k].first - boxL);
                ch = std::max(ch, chain[k].second - boxT);
            }
            out << "\" coordsize=\"" << std::max(1, cw) << "," << std::max(1, ch) << "\" o:allowincell=\"f\" filled=\"f\" strokecolor=\"";
            out << '#' << HexColour(r.uColor);
            out << "\" strokeweight=\"" << r.iWidth << "\">\n         <v:stroke joinstyle=\"bevel\" /> \n"
                << (A ? "         <w10:wrap anchorx=\"page\" anchory=\"paragraph\" /> \n"
                      : "         <w10:wrap anchorx=\"page\" anchory=\"page\" /> \n")
                << "         <v:path arrowok=\"t\" /> \n       </v:polyline>\n"
                << kRunClose;
        }
        ++shapeId;
    };

    const std::ios_base::fmtflags docxFlags = docxOut.flags();
    const std::streamsize docxPrecision = docxOut.precision();

    while (!it.IsEndOrInvalid()) {
        Shape& R = *it;
        const int kind = R.iType;
        const int minY = std::min(R.iY1, R.iY2);

        // Zones.
        if (z >= 0 && bFlowMode) {
            if (kind >= SK_VERTEX) {
                if (!keep) {
                    --it;
                    continue;
                }
            } else {
                if (z == 1)
                    keep = bYPosFitsHeader(R.iY1 / 20);
                else if (z == 2)
                    keep = bYPosFitsFooter(R.iY2 / 20);
                else if (z == 3)
                    keep = bYPosFitsFooter(R.iY2 / 20) && !bYPosFitsHeader(R.iY1 / 20);
                else if (o.GetDrawHeadFootIfNoTokInside())
                    keep = false;
                else if (spCurPage->HasHeaderTokens && headerH != 0 && R.iY1 / 20.0 < headerH)
                    keep = false;
                else if (spCurPage->HasFooterTokens && footerF != 0 && R.iY2 / 20.0 > L - footerF)
                    keep = false;
                else
                    keep = true;
                if (!keep) {
                    --it;
                    continue;
                }
            }
        }
        // The z-order limit.
        if (bFlowMode && !pDoc->ImagesToBackground && zordLimit >= 0 && o.GetUseZOrder() &&
            R.iZOrder >= zordLimit && !(dxf && merge && stored > 0) && !polyOpen)
            return;
        // The y limit.
        const bool anchoring = (z < 0 && A) || (z == 0 && A);
        if (!dxf && anchoring && yLimit >= 0 && stored == 0 && !polyOpen && minY > yLimit)
            return;
        // A picture drawn below this polygon and overlapping it goes first.
        if (firstToken && anchored && R.iZOrder != lastZ && kind == SK_POLY) {
            Token* image = nullptr;
            for (Token* t = firstToken; t; t = t->pNext)
                if (t->bActive && t->iType == Token::Image) {
                    image = t;
                    break;
                }
            if (image && image->iZOrder < R.iZOrder &&
                bRectsIntersect(static_cast<int>(image->fXMin), static_cast<int>(image->fYTop),
                                static_cast<int>(image->fXMax), static_cast<int>(image->fYBottom), R.iX1 / 20,
                                R.iY1 / 20, R.iX2 / 20, R.iY2 / 20))
                return;
        }
        lastZ = R.iZOrder;

        if (kind == SK_LINE) {
            const Iterator<ShapeRecords> next = it.Prev();
            bool continues = false;
            if (!next.IsEndOrInvalid()) {
                Shape& N = *next;
                // Only segments join a chain: a polygon head's box is never
                // turned round.
                if (N.iType == SK_LINE && (N.iZOrder == R.iZOrder || (merge && dxf)) && N.uColor == R.uColor &&
                    R.iWidth * 0.01 > std::abs(N.iWidth - R.iWidth)) {
                    if (N.iX2 == R.iX2 && N.iY2 == R.iY2) {
                        std::swap(N.iX1, N.iX2);
                        std::swap(N.iY1, N.iY2);
                    }
                    continues = N.iX1 == R.iX2 && N.iY1 == R.iY2;
                }
            }
            if (continues || stored > 0) {
                if (stored == 0) {
                    boxL = std::min(R.iX1, R.iX2);
                    boxR = std::max(R.iX1, R.iX2);
                    boxT = std::min(R.iY1, R.iY2);
                    boxB = std::max(R.iY1, R.iY2);
                }
                boxL = std::min({boxL, R.iX1, R.iX2});
                boxR = std::max({boxR, R.iX1, R.iX2});
                boxT = std::min({boxT, R.iY1, R.iY2});
                boxB = std::max({boxB, R.iY1, R.iY2});
                if (stored < kChainPoints) {
                    chain[stored++] = {R.iX1, R.iY1};
                    if (continues && stored < kChainPoints) {
                        --it;
                        continue;
                    }
                }
                chain[stored] = {R.iX2, R.iY2};
                writeChain(stored + 1, R);
                stored = 0;
            } else {
                writeSegment(R);
            }
            anchored = A;
        } else if (kind == SK_POLY) {
            // The vertex records present must be the ones the head
            // announces; a polygon that disagrees is left out whole.
            std::uint32_t present = 0;
            for (Iterator<ShapeRecords> v = it.Prev(); !v.IsEndOrInvalid() && v->iType >= SK_VERTEX; --v)
                if (++present > R.uColor)
                    break;
            if (present == 0 || present != R.uColor) {
                for (--it; !it.IsEndOrInvalid() && it->iType >= SK_VERTEX;)
                    --it;
                continue;
            }
            head = R;
            polyOpen = true;
            polyAnchored = A && !(R.iY2 / 20.0 > L - 10);
            anchored = polyAnchored;
            const int n = static_cast<int>(R.uColor);
            if (dxf) {
                out << std::fixed << std::setprecision(3) << "  0\nHATCH\n  5\n" << entityHandle
                    << "\n  8\nH\n  6\nCONTINUOUS\n 100\nAcDbEntity\n";
                if (withColor) {
                    out << " 62\n  0\n";
                    placeholder = static_cast<std::streamoff>(out.tellp());
                    out << " 420\n           \n";
                }
                out << " 100\nAcDbHatch\n 10\n0.0\n 20\n0.0\n 30\n0.0\n210\n0.0\n220\n0.0\n230\n1.0\n  2\nSOLID\n"
                    << " 70\n1\n 71\n0\n 91\n1\n 92\n1\n 93\n"
                    << n << "\n";
                ++entityHandle;
                dxfVertices = 0;
            } else if (rtf) {
                out << "\n\n{\\shp {\\*\\shpinst";
                commonBox(polyAnchored, R.iX1, R.iY1, R.iX2, R.iY2, R.iZOrder);
                out << "\n{\\sp{\\sn shapeType}{\\sv 0}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
                    << "{\\sp{\\sn geoRight}{\\sv " << R.iX2 - R.iX1 << "}}{\\sp{\\sn geoBottom}{\\sv " << R.iY2 - R.iY1
                    << "}}\n{\\sp{\\sn pVerticies}{\\sv 8;" << n << ";";
            } else {
                out << kRunOpen << std::fixed << std::setprecision(1)
                    << "       <v:shape style=\"position:absolute;margin-left:" << R.iX1 / 20.0
                    << "pt;margin-top:" << (polyAnchored ? (R.iY1 - P) / 20.0 : R.iY1 / 20.0)
                    << "pt;width:" << (R.iX2 - R.iX1) / 20.0 << "pt;height:" << std::abs(R.iY2 - R.iY1) / 20.0
                    << "pt;z-index:-" << zIndex(R.iZOrder) << ";"
                    << (polyAnchored ? "mso-position-horizontal-relative:page;mso-position-vertical-relative:paragraph"
                                     : " mso-position-horizontal-relative:page;mso-position-vertical-relative:page");
                path.str(std::string());
                maxDx = maxDy = 0;
            }
            ++shapeId;
        } else if (kind == SK_VERTEX || kind == SK_POLY_END) {
            if (!polyOpen) {
                // Vertex records without their head: nothing to attach them to.
                --it;
                continue;
            }
            const bool end = kind == SK_POLY_END;
            const int dx = R.iX1 - head.iX1;
            const int dy = R.iY1 - head.iY1;
            if (dxf) {
                const double x = X(R.iX1), y = Y(R.iY1);
                if (dxfVertices > 0 || end)
                    out << " 11\n" << x << "\n 21\n" << y << "\n";
                out << " 72\n1\n 10\n" << x << "\n 20\n" << y << "\n";
                if (dxfVertices == 0) {
                    firstX = x;
                    firstY = y;
                }
                ++dxfVertices;
                if (end) {
                    out << " 11\n" << firstX << "\n 21\n" << firstY << "\n 97\n0\n 75\n0\n 76\n1\n 98\n0\n";
                    if (withColor && placeholder >= 0) {
                        std::ostringstream digits;
                        InitStreamStdLocale(digits);
                        digits << ToRGB(R.uColor);
                        const std::string text = digits.str();
                        const std::streamoff back = static_cast<std::streamoff>(out.tellp());
                        out.seekp(placeholder + 16 - static_cast<std::streamoff>(text.size()));
                        out << text;
                        out.seekp(back);
                    }
                    placeholder = -1;
                }
            } else if (rtf) {
                out << "(" << dx << "," << dy << (end ? ")}}" : ");");
                if (end) {
                    segmentInfo(static_cast<int>(head.uColor));
                    out << "\n{\\sp{\\sn fFillOK}{\\sv 1}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv "
                        << R.uColor
                        << "}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn lineType}{\\sv 0}}{\\sp{\\sn fBehindDocument}{\\sv "
                           "1}}{\\sp{\\sn lineColor}{\\sv 0}}\n}}";
                }
            } else if (!end) {
                maxDx = std::max(maxDx, dx);
                maxDy = std::max(maxDy, dy);
                const std::string text = path.str();
                if (text.empty())
                    path << "m" << dx << "," << dy << "l";
                else
                    path << (text.back() != 'l' ? "," : "") << dx << "," << dy;
            } else {
                out << "\" coordsize=\"" << maxDx << "," << maxDy << "\" o:allowincell=\"f\" path=\"" << path.str()
                    << "xe\" fillcolor=\"";
                out << '#' << HexColour(R.uColor);
                out << "\" stroked=\"f\">\n         <v:path arrowok=\"t\" /> \n"
                    << (polyAnchored ? "         <w10:wrap anchorx=\"page\" /> \n"
                                     : "         <w10:wrap anchorx=\"page\" anchory=\"page\" /> \n")
                    << "       </v:shape>\n"
                    << kRunClose;
            }
            if (end)
                polyOpen = false;
        } else {
            // A record of no known kind is passed over.
        }
        --it;
    }
    if (docx) {
        docxOut.flags(docxFlags);
        docxOut.precision(docxPrecision);
    }
}

// Table rules the writer draws itself --------------------------------------------------

void PDF2Document::FillpZordU_Table()
{
    if (!spCurPage)
        return;
    Page& page = *spCurPage;
    std::vector<Page::ZOrdLineXY>& table = page.ZOrderTable;
    const int horCount = std::min<int>(page.VGHorLineCount, static_cast<int>(page.VGHorLines.size()));
    const int vertCount = std::min<int>(page.VGVertLineCount, static_cast<int>(page.VGVertLines.size()));
    auto onHor = [](const VGHorLine& l, const VGHorLine& g) {
        return IsBetweenY(l.Y, g.Y - 3, g.Y + 3) && l.X1 > g.X1 - 1 && l.X2 < g.X2 + 1;
    };
    for (const VGTable& t : page.VGTables) {
        if (!t.Usable)
            continue;
        const int lastHor = std::min<int>(t.LastHorLine, static_cast<int>(t.HorLines.size()) - 1);
        for (int gi = 0; gi <= lastHor; ++gi) {
            const VGHorLine& g = t.HorLines[static_cast<std::size_t>(gi)];
            for (int li = 0; li < horCount; ++li) {
                const VGHorLine& l = page.VGHorLines[static_cast<std::size_t>(li)];
                if (!onHor(l, g))
                    continue;
                Page::ZOrdLineXY rec;
                rec.iZOrder = l.Source;
                // Another line of the same path that lies on no rule of the
                // table: only this line's row is left out.
                for (int oi = 0; oi < horCount; ++oi) {
                    const VGHorLine& other = page.VGHorLines[static_cast<std::size_t>(oi)];
                    if (oi == li || other.Source != l.Source)
                        continue;
                    bool onAny = false;
                    for (int gj = 0; gj <= lastHor && !onAny; ++gj)
                        onAny = onHor(other, t.HorLines[static_cast<std::size_t>(gj)]);
                    if (!onAny) {
                        rec.iY = static_cast<int>(l.Y);
                        break;
                    }
                }
                const bool known = std::any_of(table.begin(), table.end(), [&](const Page::ZOrdLineXY& r) {
                    return r.iZOrder == rec.iZOrder && r.iX == rec.iX && r.iY == rec.iY;
                });
                if (!known)
                    table.insert(table.begin(), rec);
            }
        }
        const int lastVert = std::min<int>(t.LastVertLine, static_cast<int>(t.VertLines.size()) - 1);
        for (int gi = 0; gi <= lastVert; ++gi) {
            const VGVertLine& g = t.VertLines[static_cast<std::size_t>(gi)];
            for (int li = 0; li < vertCount; ++li) {
                const VGVertLine& v = page.VGVertLines[static_cast<std::size_t>(li)];
                if (IsBetweenY(v.X, g.X - 3, g.X + 3) && v.Y1 > g.Y1 - 1 && v.Y2 < g.Y2 + 1) {
                    Page::ZOrdLineXY rec;
                    rec.iZOrder = v.Source;
                    table.insert(table.begin(), rec);
                }
            }
        }
    }
}

void PDF2Document::MoveToken(Token* t, Token* tPrev, Token* tAfter, Token* tBefore)
{
    if (!t || t == tAfter || t->pNext == tBefore)
        return;
    if (tPrev)
        tPrev->pNext = t->pNext;
    if (t->pNext)
        t->pNext->pPrev = t->pPrev;
    if (tAfter)
        tAfter->pNext = t;
    t->pPrev = tAfter;
    if (tBefore)
        tBefore->pPrev = t;
    t->pNext = tBefore;
}

void PDF2Document::MoveDrawingsToPageStart(std::iostream& body, long pageStart, long drawnFrom)
{
    const long end = static_cast<long>(body.tellp());
    if (pageStart < 0 || drawnFrom <= pageStart || end <= drawnFrom)
        return;
    const std::string text = StreamRead(body, pageStart, static_cast<unsigned>(drawnFrom - pageStart));
    const std::string drawn = StreamRead(body, drawnFrom, static_cast<unsigned>(end - drawnFrom));
    if (text.size() + drawn.size() != static_cast<std::size_t>(end - pageStart))
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
    body.seekp(pageStart);
    body << drawn << text;
}

} // namespace VUD
} // namespace Corvanta
