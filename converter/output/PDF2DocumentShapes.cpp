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

namespace {

// Writes one stretch of the shape list in one of the three forms: DXF
// entities, RTF drawing objects or DOCX VML shapes. Touching segments of one
// colour and width are gathered into a chain and written as one polyline; a
// polygon is written from its head record and the vertex records after it.
class ShapeWriter {
public:
    struct Placement {
        bool dxf;
        bool docx;
        bool withColor;
        int pageLength; // twips
        int flowTop;    // the paragraph a shape is anchored to, in twips
        bool anchor;    // shapes are anchored to the paragraph
        double scale;   // DXF units per point
        double shiftX, shiftY;
        bool mergeLines; // DXF: consecutive lines of any z-order join one polyline
        bool zeroWidthLines;
    };

    ShapeWriter(std::ostream& out, int& entityHandle, const Placement& p)
        : out(out), entityHandle(entityHandle), p(p), rtf(!p.dxf && !p.docx), anchorShift(p.anchor ? p.flowTop : 0)
    {
        InitStreamStdLocale(path);
    }

    bool ChainPending() const { return stored > 0; }
    bool PolygonOpen() const { return polyOpen; }

    void WriteSegment(const Shape& r);
    // Adds segment `r` to the chain in progress; true while the chain goes
    // on with the next record.
    bool AddLine(Iterator<ShapeRecords>& it, Shape& r);
    // Opens the polygon headed by `r`; false (with `it` past its vertex
    // records) when the vertex records present disagree with the head.
    bool OpenPolygon(Iterator<ShapeRecords>& it, const Shape& r, bool& anchored);
    void AddVertex(const Shape& r);

private:
    double X(int x) const { return (x / 20.0) * p.scale + p.shiftX; }
    double Y(int y) const { return (p.pageLength - y / 20.0) * p.scale + p.shiftY; }
    double LineWeight(int width) const { return p.zeroWidthLines ? 0.0 : width / 12700.0 * p.scale; }
    static int ZIndex(int zord) { return std::max(100000 - zord, 1); }

    void CommonBox(bool anchored, int left, int top, int right, int bottom, int zord);
    void SegmentInfo(int n);
    // The opening of a VML shape `element` up to its first coordinate
    // attribute `coordinates`.
    void VmlOpen(const char* element, int zord, const char* coordinates);
    void LwPolyline(const std::pair<int, int>* points, int n, const Shape& r);
    void WriteChain(int n, const Shape& r);

    std::ostream& out;
    int& entityHandle;
    const Placement p;
    const bool rtf;
    const int anchorShift;
    int shapeId = 0;

    // The chain of touching segments and its box.
    std::array<std::pair<int, int>, kChainPoints + 1> chain;
    int stored = 0;
    int boxL = 0, boxT = 0, boxR = 0, boxB = 0;

    // The polygon in progress.
    Shape head;
    bool polyOpen = false;
    bool polyAnchored = false;
    std::ostringstream path;
    int maxDx = 0, maxDy = 0;
    int dxfVertices = 0;
    double firstX = 0, firstY = 0;
    std::streamoff placeholder = -1;
};

void ShapeWriter::CommonBox(bool anchored, int left, int top, int right, int bottom, int zord)
{
    if (anchored)
        out << "\\shpleft" << left << "\\shptop" << top - p.flowTop << "\\shpright" << right << "\\shpbottom"
            << bottom - p.flowTop << "\\shpfhdr0\\shpbxpage\\shpbypara";
    else
        out << "\\shpleft" << left << "\\shptop" << top << "\\shpright" << right << "\\shpbottom" << bottom
            << "\\shpfhdr0\\shpbxpage\\shpbypage";
    out << "\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" << zord << "\\shplid" << shapeId;
}

void ShapeWriter::SegmentInfo(int n)
{
    out << "\n{\\sp{\\sn pSegmentInfo}{\\sv 2;" << 2 * n + 1 << ";16384;45824;";
    for (int k = 0; k < n - 1; ++k)
        out << "1;45824;";
    out << "32768}}";
}

void ShapeWriter::VmlOpen(const char* element, int zord, const char* coordinates)
{
    out << kRunOpen << "       <v:" << element << " style=\"position:absolute;z-index:-" << ZIndex(zord) << ";"
        << (p.anchor ? "mso-position-horizontal:absolute;mso-position-horizontal-relative:page;mso-position-vertical:"
                       "absolute;mso-position-vertical-relative:paragraph\" "
                     : "mso-position-horizontal:absolute;mso-position-horizontal-relative:page;mso-position-vertical:"
                       "absolute;mso-position-vertical-relative:page\" ")
        << coordinates << "=\"" << std::fixed << std::setprecision(2);
}

void ShapeWriter::LwPolyline(const std::pair<int, int>* points, int n, const Shape& r)
{
    out << std::fixed << std::setprecision(3) << "  0\nLWPOLYLINE\n  5\n"
        << entityHandle << "\n 100\nAcDbEntity\n  8\nP\n 100\nAcDbPolyline\n 90\n     " << n << "\n 43\n"
        << LineWeight(r.iWidth) << "\n";
    for (int k = 0; k < n; ++k)
        out << " 10\n" << X(points[k].first) << "\n 20\n" << Y(points[k].second) << "\n";
    if (p.withColor) {
        const std::uint32_t rgb = ToRGB(r.uColor);
        out << " 62\n" << RGBtoACI(rgb) << "\n 420\n" << rgb << "\n";
    }
    ++entityHandle;
}

void ShapeWriter::WriteSegment(const Shape& r)
{
    if (p.dxf) {
        const std::pair<int, int> points[2] = {{r.iX1, r.iY1}, {r.iX2, r.iY2}};
        LwPolyline(points, 2, r);
    } else if (rtf) {
        out << "\n{\\shp {\\*\\shpinst";
        CommonBox(p.anchor, r.iX1, r.iY1, r.iX2, r.iY2, r.iZOrder);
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
        VmlOpen("line", r.iZOrder, "from");
        out << x1 / 20.0 << "pt," << (y1 - anchorShift) / 20.0 << "pt\" to=\"" << x2 / 20.0 << "pt,"
            << (y2 - anchorShift) / 20.0 << "pt\" o:allowincell=\"f\" filled=\"f\" strokecolor=\"";
        out << '#' << HexColour(r.uColor);
        out << "\" strokeweight=\"" << r.iWidth << "\">\n";
        if (!p.anchor)
            out << "         <w10:wrap anchorx=\"page\" anchory=\"page\" /> \n";
        out << "       </v:line>\n" << kRunClose;
    }
    ++shapeId;
}

void ShapeWriter::WriteChain(int n, const Shape& r)
{
    if (p.dxf) {
        LwPolyline(chain.data(), n, r);
    } else if (rtf) {
        out << "\n\n{\\shp {\\*\\shpinst";
        CommonBox(p.anchor, boxL, boxT, boxR, boxB, r.iZOrder);
        out << "\n{\\sp{\\sn shapeType}{\\sv 0}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
            << "{\\sp{\\sn geoRight}{\\sv " << boxR - boxL << "}}{\\sp{\\sn geoBottom}{\\sv " << boxB - boxT
            << "}}{\\sp{\\sn shapePath}{\\sv 4}}\n{\\sp{\\sn pVerticies}{\\sv 8;" << n << ";";
        for (int k = 0; k < n; ++k)
            out << "(" << chain[k].first - boxL << "," << chain[k].second - boxT << (k + 1 < n ? ");" : ")}}");
        SegmentInfo(n);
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
                WriteSegment(segment);
                written = true;
            }
            return;
        }
        VmlOpen("polyline", r.iZOrder, "points");
        int cw = 0, ch = 0;
        for (int k = 0; k < n; ++k) {
            out << (k ? "," : "") << chain[k].first / 20.0 << "pt," << (chain[k].second - anchorShift) / 20.0 << "pt";
            cw = std::max(cw, chain[k].first - boxL);
            ch = std::max(ch, chain[k].second - boxT);
        }
        out << "\" coordsize=\"" << std::max(1, cw) << "," << std::max(1, ch)
            << "\" o:allowincell=\"f\" filled=\"f\" strokecolor=\"";
        out << '#' << HexColour(r.uColor);
        out << "\" strokeweight=\"" << r.iWidth << "\">\n         <v:stroke joinstyle=\"bevel\" /> \n"
            << (p.anchor ? "         <w10:wrap anchorx=\"page\" anchory=\"paragraph\" /> \n"
                         : "         <w10:wrap anchorx=\"page\" anchory=\"page\" /> \n")
            << "         <v:path arrowok=\"t\" /> \n       </v:polyline>\n"
            << kRunClose;
    }
    ++shapeId;
}

bool ShapeWriter::AddLine(Iterator<ShapeRecords>& it, Shape& r)
{
    const bool merge = p.dxf && p.mergeLines;
    const Iterator<ShapeRecords> next = it.Prev();
    bool continues = false;
    if (!next.IsEndOrInvalid()) {
        Shape& n = *next;
        // Only segments join a chain: a polygon head's box is never turned
        // round.
        if (n.iType == SK_LINE && (n.iZOrder == r.iZOrder || merge) && n.uColor == r.uColor &&
            r.iWidth * 0.01 > std::abs(n.iWidth - r.iWidth)) {
            if (n.iX2 == r.iX2 && n.iY2 == r.iY2) {
                std::swap(n.iX1, n.iX2);
                std::swap(n.iY1, n.iY2);
            }
            continues = n.iX1 == r.iX2 && n.iY1 == r.iY2;
        }
    }
    if (!continues && stored == 0) {
        WriteSegment(r);
        return false;
    }
    if (stored == 0) {
        boxL = std::min(r.iX1, r.iX2);
        boxR = std::max(r.iX1, r.iX2);
        boxT = std::min(r.iY1, r.iY2);
        boxB = std::max(r.iY1, r.iY2);
    }
    boxL = std::min({boxL, r.iX1, r.iX2});
    boxR = std::max({boxR, r.iX1, r.iX2});
    boxT = std::min({boxT, r.iY1, r.iY2});
    boxB = std::max({boxB, r.iY1, r.iY2});
    if (stored < kChainPoints) {
        chain[stored++] = {r.iX1, r.iY1};
        if (continues && stored < kChainPoints)
            return true;
    }
    chain[stored] = {r.iX2, r.iY2};
    WriteChain(stored + 1, r);
    stored = 0;
    return false;
}

bool ShapeWriter::OpenPolygon(Iterator<ShapeRecords>& it, const Shape& r, bool& anchored)
{
    // The vertex records present must be the ones the head announces; a
    // polygon that disagrees is left out whole.
    std::uint32_t present = 0;
    for (Iterator<ShapeRecords> v = it.Prev(); !v.IsEndOrInvalid() && v->iType >= SK_VERTEX; --v)
        if (++present > r.uColor)
            break;
    if (present == 0 || present != r.uColor) {
        for (--it; !it.IsEndOrInvalid() && it->iType >= SK_VERTEX;)
            --it;
        return false;
    }
    head = r;
    polyOpen = true;
    polyAnchored = p.anchor && !(r.iY2 / 20.0 > p.pageLength - 10);
    anchored = polyAnchored;
    const int n = static_cast<int>(r.uColor);
    if (p.dxf) {
        out << std::fixed << std::setprecision(3) << "  0\nHATCH\n  5\n"
            << entityHandle << "\n  8\nH\n  6\nCONTINUOUS\n 100\nAcDbEntity\n";
        if (p.withColor) {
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
        CommonBox(polyAnchored, r.iX1, r.iY1, r.iX2, r.iY2, r.iZOrder);
        out << "\n{\\sp{\\sn shapeType}{\\sv 0}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
            << "{\\sp{\\sn geoRight}{\\sv " << r.iX2 - r.iX1 << "}}{\\sp{\\sn geoBottom}{\\sv " << r.iY2 - r.iY1
            << "}}\n{\\sp{\\sn pVerticies}{\\sv 8;" << n << ";";
    } else {
        out << kRunOpen << std::fixed << std::setprecision(1)
            << "       <v:shape style=\"position:absolute;margin-left:" << r.iX1 / 20.0
            << "pt;margin-top:" << (polyAnchored ? (r.iY1 - p.flowTop) / 20.0 : r.iY1 / 20.0)
            << "pt;width:" << (r.iX2 - r.iX1) / 20.0 << "pt;height:" << std::abs(r.iY2 - r.iY1) / 20.0 << "pt;z-index:-"
            << ZIndex(r.iZOrder) << ";"
            << (polyAnchored ? "mso-position-horizontal-relative:page;mso-position-vertical-relative:paragraph"
                             : " mso-position-horizontal-relative:page;mso-position-vertical-relative:page");
        path.str(std::string());
        maxDx = maxDy = 0;
    }
    ++shapeId;
    return true;
}

void ShapeWriter::AddVertex(const Shape& r)
{
    const bool end = r.iType == SK_POLY_END;
    const int dx = r.iX1 - head.iX1;
    const int dy = r.iY1 - head.iY1;
    if (p.dxf) {
        const double x = X(r.iX1), y = Y(r.iY1);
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
            if (p.withColor && placeholder >= 0) {
                std::ostringstream digits;
                InitStreamStdLocale(digits);
                digits << ToRGB(r.uColor);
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
            SegmentInfo(static_cast<int>(head.uColor));
            out << "\n{\\sp{\\sn fFillOK}{\\sv 1}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv " << r.uColor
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
        out << '#' << HexColour(r.uColor);
        out << "\" stroked=\"f\">\n         <v:path arrowok=\"t\" /> \n"
            << (polyAnchored ? "         <w10:wrap anchorx=\"page\" /> \n"
                             : "         <w10:wrap anchorx=\"page\" anchory=\"page\" /> \n")
            << "       </v:shape>\n"
            << kRunClose;
    }
    if (end)
        polyOpen = false;
}

} // namespace

bool PDF2Document::ShapeFitsZone(const Shape& r, int zone) const
{
    const Options& o = pDoc->ConvOptions;
    if (zone == 1)
        return bYPosFitsHeader(r.iY1 / 20);
    if (zone == 2)
        return bYPosFitsFooter(r.iY2 / 20);
    if (zone == 3)
        return bYPosFitsFooter(r.iY2 / 20) && !bYPosFitsHeader(r.iY1 / 20);
    if (o.GetDrawHeadFootIfNoTokInside())
        return false;
    const int headerH = HeaderSize();
    if (spCurPage->HasHeaderTokens && headerH != 0 && r.iY1 / 20.0 < headerH)
        return false;
    const int footerF = FooterSize();
    const int length = static_cast<int>(spCurPage->GetPageLength(true));
    return !(spCurPage->HasFooterTokens && footerF != 0 && r.iY2 / 20.0 > length - footerF);
}

void PDF2Document::ShapesToRTF(Iterator<ShapeRecords>& it, int zordLimit, int& entityHandle, bool withColor, int yLimit,
                               bool isDocx, std::ostream& docxOut, int zoneMode, Token* firstToken)
{
    if (!spCurPage)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const Options& o = pDoc->ConvOptions;
    ShapeWriter::Placement place{};
    place.dxf = entityHandle >= 0;
    place.docx = !place.dxf && isDocx;
    place.withColor = withColor;
    place.pageLength = static_cast<int>(spCurPage->GetPageLength(true));

    int z = zoneMode;
    if (!o.GetDrawHeadFootOn1stPage() && iCurPageNo == 1)
        z = -1;
    place.scale = o.GetACADUnitsMM() ? o.GetACADScale() * 0.352777778 : o.GetACADScale() / 72;
    place.flowTop = place.docx ? iPrevFlowPosY : iFlowPosY;
    if (o.GetPageMargins() == Options::PageMarginsCalculate || o.GetPageMargins() == Options::PageMarginsCustom)
        place.flowTop = static_cast<int>(place.flowTop + dMarginTop * 20);
    place.anchor = o.GetAnchorVGrToPar() && bFlowMode && z <= 0;
    place.shiftX = o.GetTransitionX();
    place.shiftY = o.GetTransitionY();
    place.mergeLines = o.GetMergeConsecLinesToPolyLine();
    place.zeroWidthLines = o.GetZeroWidthForACADLines();
    const bool dxf = place.dxf;
    const bool merge = place.mergeLines;
    const bool A = place.anchor;

    std::ostream& out = place.dxf || !place.docx ? GetRTFStream() : docxOut;
    ShapeWriter writer(out, entityHandle, place);
    int lastZ = -1;
    bool keep = true;
    bool anchored = A;

    const std::ios_base::fmtflags docxFlags = docxOut.flags();
    const std::streamsize docxPrecision = docxOut.precision();

    while (!it.IsEndOrInvalid()) {
        Shape& R = *it;
        const int kind = R.iType;
        const int minY = std::min(R.iY1, R.iY2);

        // Zones: a polygon's vertex records follow their head's decision.
        if (z >= 0 && bFlowMode) {
            if (kind < SK_VERTEX)
                keep = ShapeFitsZone(R, z);
            if (!keep) {
                --it;
                continue;
            }
        }
        // The z-order limit.
        if (bFlowMode && !pDoc->ImagesToBackground && zordLimit >= 0 && o.GetUseZOrder() && R.iZOrder >= zordLimit &&
            !(dxf && merge && writer.ChainPending()) && !writer.PolygonOpen())
            return;
        // The y limit.
        const bool anchoring = (z < 0 && A) || (z == 0 && A);
        if (!dxf && anchoring && yLimit >= 0 && !writer.ChainPending() && !writer.PolygonOpen() && minY > yLimit)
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
            if (!writer.AddLine(it, R))
                anchored = A;
        } else if (kind == SK_POLY) {
            if (!writer.OpenPolygon(it, R, anchored))
                continue;
        } else if (kind == SK_VERTEX || kind == SK_POLY_END) {
            // Vertex records without their head have nothing to attach to.
            if (writer.PolygonOpen())
                writer.AddVertex(R);
        } else {
            // A record of no known kind is passed over.
        }
        --it;
    }
    if (place.docx) {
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
