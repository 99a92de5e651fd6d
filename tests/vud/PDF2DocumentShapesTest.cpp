// The word-processor writer's drawing shapes on hand-built shape lists: RTF
// shapes, DOCX VML and DXF entities, chains of touching segments, filled
// polygons, the zone, z-order and y filters, and the header and footer bands.

#include "PageModelTestSupport.h"

#include "converter/Error.h"
#include "converter/Layout/Token.h"
#include "converter/Page.h"
#include "converter/output/PDF2Document.h"
#include "converter/output/ShapeOrder.h"

#include "ShapeTestSupport.h"
#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::VUD;
using ShapeTest::Poly;
using ShapeTest::Seg;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

namespace {

// A writer on page `page` of a three-page Letter document.
struct Writer {
    explicit Writer(unsigned page = 2, PDF2Document::ConversionType type = PDF2Document::CT_RTF)
        : doc(std::vector<PageBox>{{612, 792, 0}, {612, 792, 0}, {612, 792, 0}})
    {
        // The page is loaded before the writer is built on it. The default is page 2 because page
        // 1 is exempt from the zone filter, as the last case in ZonesAndLimits shows.
        doc.GetPage(page)->Load();
        writer.reset(new PDF2Document(&doc, doc.GetPage(page), type));
        writer->iCurPageNo = page;
        list = std::make_shared<ShapeRecords>();
    }
    // The records in drawing order, the newest at the list's front.
    Iterator<ShapeRecords> Drawn(const std::vector<Shape>& drawn)
    {
        // The list is reused between calls, so old records go first. Any iterator still pointing
        // into them is dead after this.
        list->clear();
        for (const Shape& s : drawn)
            list->push_front(s);
        // Pushing to the front puts the first shape drawn at the list's end, so the walk starts at
        // the last element and moves towards the front. `drawn` must hold at least one shape,
        // since an empty list has no element before its end.
        return Iterator<ShapeRecords>(list, std::prev(list->end()));
    }
    // Writes everything from the start; returns what the format received.
    std::string Write(const std::vector<Shape>& drawn, int handle = -1, bool docx = false, int zone = -1,
                      int zLimit = -1, int yLimit = -1, bool colour = false)
    {
        // The iterator is kept as a member so that a test can check afterwards where the walk
        // stopped.
        it = Drawn(drawn);
        // Both streams are emptied so that a second Write on the same Writer returns its own
        // output and not the earlier text as well.
        writer->rtfBodyStream.str("");
        docxOut.str("");
        writer->ShapesToRTF(it, zLimit, handle, colour, yLimit, docx, docxOut, zone, nullptr);
        // The call advances the handle it is given, so the local copy is saved here: starting from
        // 201, one DXF entity leaves 202.
        lastHandle = handle;
        // A handle of 0 or more selects DXF, which shares the body stream with RTF. VML is the one
        // format that goes to the separate stream.
        return docx && handle < 0 ? docxOut.str() : writer->rtfBodyStream.str();
    }
    Options& options() { return doc.ConvOptions; }

    // The writer holds pointers to the document and one of its pages, so `doc` is declared before
    // `writer`: members are destroyed in reverse order, and the writer goes first.
    TestDocument doc;
    std::unique_ptr<PDF2Document> writer;
    std::shared_ptr<ShapeRecords> list;
    Iterator<ShapeRecords> it;
    std::ostringstream docxOut;
    int lastHandle = 0;
};

// Counts occurrences of `part`, overlapping ones included, because the search resumes one
// character after each hit.
std::size_t Count(const std::string& s, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(ShapesToRTF, ChainsAndSegmentsInRTF)
{
    const std::vector<Shape> chain{Seg(0, 0, 100, 0), Seg(100, 0, 100, 100), Seg(100, 100, 0, 100)};
    // The middle segment is drawn from its far end: it runs from (100,100) back to (100,0). The
    // writer has to turn it round to continue the chain, and the output must match that of
    // `chain`.
    const std::vector<Shape> reversed{Seg(0, 0, 100, 0), Seg(100, 100, 100, 0), Seg(100, 100, 0, 100)};
    for (const auto* drawn : {&chain, &reversed}) {
        Writer s;
        const std::string rtf = s.Write(*drawn);
        EXPECT_EQ(Count(rtf, "{\\shp "), 1u) << rtf;
        EXPECT_NE(rtf.find("\\shpleft0\\shptop0\\shpright100\\shpbottom100\\shpfhdr0\\shpbxpage\\shpbypage"),
                  std::string::npos)
            << rtf;
        // Three segments share two inner points, so the chain has four vertices, not six. They are
        // relative to the shape's box, which starts at (0,0) here.
        EXPECT_NE(rtf.find("{\\sp{\\sn pVerticies}{\\sv 8;4;(0,0);(100,0);(100,100);(0,100)}}"), std::string::npos)
            << rtf;
        EXPECT_NE(rtf.find("{\\sp{\\sn pSegmentInfo}{\\sv 2;9;16384;45824;1;45824;1;45824;1;45824;32768}}"),
                  std::string::npos)
            << rtf;
        // A chain of four points gets no join style, while the three-point case in the table below
        // does.
        EXPECT_EQ(rtf.find("lineJoinStyle"), std::string::npos);
        EXPECT_NE(rtf.find("\\shplid0"), std::string::npos);
        EXPECT_TRUE(s.it.IsEndOrInvalid());
    }

    struct Case {
        const char* name;
        std::vector<Shape> drawn;
        std::size_t shapes;
        std::size_t singles;
        bool join;
    };
    // The first four pairs touch at (100,0), so width, z-order or colour alone decides whether
    // they join. The arguments of Seg after the two points are z-order, colour and width.
    const Case cases[] = {
        {"width 0 never joins", {Seg(0, 0, 100, 0, 1, 0, 0), Seg(100, 0, 100, 50, 1, 0, 0)}, 2, 2, false},
        {"another zord does not join", {Seg(0, 0, 100, 0, 1), Seg(100, 0, 100, 50, 2)}, 2, 2, false},
        {"another colour does not join", {Seg(0, 0, 100, 0, 1, 5), Seg(100, 0, 100, 50, 1, 6)}, 2, 2, false},
        {"three points join bevelled", {Seg(0, 0, 100, 0), Seg(100, 0, 100, 50)}, 1, 0, true},
        {"apart segments stay single", {Seg(0, 0, 100, 0), Seg(200, 0, 300, 0)}, 2, 2, false},
    };
    for (const Case& c : cases) {
        Writer s;
        const std::string rtf = s.Write(c.drawn);
        EXPECT_EQ(Count(rtf, "{\\shp "), c.shapes) << c.name;
        EXPECT_EQ(Count(rtf, "{\\sp{\\sn shapeType}{\\sv 20}}"), c.singles) << c.name;
        EXPECT_EQ(rtf.find("{\\sp{\\sn lineJoinStyle}{\\sv 0}}") != std::string::npos, c.join) << c.name;
        // Shape ids count up from 0, so two shapes end with id 1 and a joined pair ends with id 0.
        EXPECT_NE(rtf.find("\\shplid" + std::to_string(c.shapes - 1)), std::string::npos) << c.name;
    }

    // A polygon: head, vertices relative to its box, the fill colour.
    Writer s;
    const std::string poly = s.Write(Poly(7, {{100, 200}, {500, 200}, {500, 500}}, 0x123456));
    // The box is the extent of the vertices. Subtracting its corner (100,200) turns (500,500) into
    // (400,300), which the next check expects.
    EXPECT_NE(poly.find("\\shpleft100\\shptop200\\shpright500\\shpbottom500"), std::string::npos) << poly;
    EXPECT_NE(poly.find("{\\sv 8;3;(0,0);(400,0);(400,300)}}"), std::string::npos) << poly;
    // 1193046 is 0x123456 in decimal: RTF takes the colour with its bytes in the order the record
    // stores them.
    EXPECT_NE(poly.find("{\\sp{\\sn fillColor}{\\sv 1193046}}"), std::string::npos) << poly;
    EXPECT_NE(poly.find("\\shpz7"), std::string::npos);
}

TEST(ShapesToRTF, DocxVml)
{
    struct Case {
        int zord;
        const char* zIndex;
    };
    // The z-index is the z-order minus 100000, capped at -1: 5 gives -99995, while 100000 would
    // give 0 and 250000 would give 150000. It stays negative so that the shape lies behind the
    // text.
    for (const Case& c : {Case{5, "z-index:-99995;"}, Case{100000, "z-index:-1;"}, Case{250000, "z-index:-1;"}}) {
        Writer s(2, PDF2Document::CT_DOCX);
        const std::string xml = s.Write({Seg(200, 400, 600, 400, c.zord, 0x0000FF, 12700)}, -1, true);
        EXPECT_NE(xml.find(c.zIndex), std::string::npos) << xml;
        EXPECT_NE(xml.find("<v:line style=\"position:absolute;"), std::string::npos) << xml;
        // Shape coordinates are twentieths of a point, so (200,400) becomes 10.00pt,20.00pt.
        EXPECT_NE(xml.find("from=\"10.00pt,20.00pt\" to=\"30.00pt,20.00pt\""), std::string::npos) << xml;
        // The record keeps red in the lowest byte and VML wants it first, so 0x0000FF is written
        // as #ff0000.
        EXPECT_NE(xml.find("strokecolor=\"#ff0000\" strokeweight=\"12700\""), std::string::npos) << xml;
        EXPECT_NE(xml.find("<w10:wrap anchorx=\"page\" anchory=\"page\" />"), std::string::npos);
        EXPECT_TRUE(s.writer->rtfBodyStream.str().empty());
    }
    // A single line runs from its upper end, or from its left end when it
    // is level, whichever way it was drawn.
    const struct {
        Shape drawn;
        const char* ends;
    } lines[] = {
        {Seg(600, 800, 600, 400), "from=\"30.00pt,20.00pt\" to=\"30.00pt,40.00pt\""},
        {Seg(600, 400, 200, 400), "from=\"10.00pt,20.00pt\" to=\"30.00pt,20.00pt\""},
        {Seg(600, 800, 200, 400), "from=\"10.00pt,20.00pt\" to=\"30.00pt,40.00pt\""},
    };
    for (const auto& line : lines) {
        Writer w(2, PDF2Document::CT_DOCX);
        const std::string xml = w.Write({line.drawn}, -1, true);
        EXPECT_NE(xml.find(line.ends), std::string::npos) << xml;
        // A coordsize belongs to shapes drawn in their own box, such as the polygon further down.
        // A plain line gives its ends in page points and needs none.
        EXPECT_EQ(xml.find("coordsize"), std::string::npos) << xml;
    }
    // A chain that turns is one polyline; one whose points lie on one level
    // (running on, turning back along its line, or repeating a point) is
    // written as lines, one per segment of some length.
    const struct {
        const char* name;
        std::vector<Shape> drawn;
        std::vector<const char*> lines; // empty: one polyline
    } chains[] = {
        {"turning", {Seg(200, 400, 600, 400), Seg(600, 400, 600, 800)}, {}},
        {"running on and back",
         {Seg(200, 400, 600, 400), Seg(600, 400, 400, 400)},
         {"from=\"10.00pt,20.00pt\" to=\"30.00pt,20.00pt\"", "from=\"20.00pt,20.00pt\" to=\"30.00pt,20.00pt\""}},
        {"upright",
         {Seg(200, 400, 200, 800), Seg(200, 800, 200, 600)},
         {"from=\"10.00pt,20.00pt\" to=\"10.00pt,40.00pt\"", "from=\"10.00pt,30.00pt\" to=\"10.00pt,40.00pt\""}},
        {"a point repeated",
         {Seg(200, 400, 600, 400), Seg(600, 400, 600, 400), Seg(600, 400, 800, 400)},
         {"from=\"10.00pt,20.00pt\" to=\"30.00pt,20.00pt\"", "from=\"30.00pt,20.00pt\" to=\"40.00pt,20.00pt\""}},
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.name);
        Writer w(2, PDF2Document::CT_DOCX);
        const std::string xml = w.Write(chain.drawn, -1, true);
        // In the upright case the second segment runs up from 800 to 600, yet it is written from
        // 30.00pt down to 40.00pt, like a single line. The repeated-point case has three segments
        // but two lines, as the middle one has no length.
        EXPECT_EQ(Count(xml, "<v:polyline"), chain.lines.empty() ? 1u : 0u) << xml;
        EXPECT_EQ(Count(xml, "<v:line "), chain.lines.size()) << xml;
        for (const char* ends : chain.lines)
            EXPECT_NE(xml.find(ends), std::string::npos) << ends << "\n" << xml;
        // Splitting a chain into several lines must still close each run it opens, or the document
        // XML would be malformed.
        EXPECT_EQ(Count(xml, "<w:r>"), Count(xml, "</w:r>"));
    }
    Writer s(2, PDF2Document::CT_DOCX);
    const std::string poly = s.Write(Poly(3, {{100, 200}, {500, 200}, {500, 500}, {100, 200}}, 0x00FF00), -1, true);
    // The box is given in points: 100/20 is 5.0, 200/20 is 10.0, and the 400 by 300 extent becomes
    // 20.0 by 15.0. The coordsize and path below keep the record's own units, relative to the box
    // corner.
    EXPECT_NE(poly.find("margin-left:5.0pt;margin-top:10.0pt;width:20.0pt;height:15.0pt;z-index:-99997;"),
              std::string::npos)
        << poly;
    EXPECT_NE(poly.find("coordsize=\"400,300\""), std::string::npos) << poly;
    EXPECT_NE(poly.find("path=\"m0,0l400,0,400,300"), std::string::npos) << poly;
    EXPECT_NE(poly.find("fillcolor=\"#00ff00\" stroked=\"f\""), std::string::npos) << poly;
    EXPECT_EQ(Count(poly, "<w:r>"), Count(poly, "</w:r>"));
    // Numbers written later to the stream keep their usual form.
    s.docxOut << 0.5;
    // If the writer left its fixed two-decimal format on the stream, 0.5 would come out as 0.50
    // and the last three characters would be ".50".
    EXPECT_EQ(s.docxOut.str().substr(s.docxOut.str().size() - 3), "0.5");
}

TEST(ShapesToRTF, DxfEntities)
{
    Writer s(2, PDF2Document::CT_DXF);
    s.options().SetACADUnitsMM(true);
    s.options().SetACADScale(1);
    // The segment starts one inch from the left and top edges, as 1440 twentieths of a point are
    // 72 points. The handle 201 is what selects DXF.
    std::string dxf = s.Write({Seg(1440, 1440, 2880, 1440, 1, 0, 12700)}, 201);
    EXPECT_NE(dxf.find("  0\nLWPOLYLINE\n  5\n201\n 100\nAcDbEntity\n  8\nP\n 100\nAcDbPolyline\n 90\n     2\n"),
              std::string::npos)
        << dxf;
    // Line widths are in EMU, 12700 to the point, and a point is 25.4/72 = 0.353 mm.
    EXPECT_NE(dxf.find(" 43\n0.353\n"), std::string::npos) << dxf;
    // DXF's y axis points up, so y is taken from the page height: 792 points are 279.4 mm, less
    // 25.4 leaves 254.0.
    EXPECT_NE(dxf.find(" 10\n25.400\n 20\n254.000\n"), std::string::npos) << dxf;
    EXPECT_NE(dxf.find(" 10\n50.800\n 20\n254.000\n"), std::string::npos) << dxf;
    EXPECT_EQ(s.lastHandle, 202);

    // Different z-orders join only with merging on.
    const std::vector<Shape> two{Seg(0, 0, 100, 0, 1), Seg(100, 0, 100, 100, 2)};
    EXPECT_EQ(Count(s.Write(two, 201), "LWPOLYLINE"), 2u);
    s.options().SetMergeConsecLinesToPolyLine(true);
    // The same two segments now give one entity with three vertices, and it uses up one handle
    // instead of two.
    dxf = s.Write(two, 201);
    EXPECT_EQ(Count(dxf, "LWPOLYLINE"), 1u);
    EXPECT_NE(dxf.find(" 90\n     3\n"), std::string::npos);
    EXPECT_EQ(s.lastHandle, 202);

    // A hatch with the colour of its last vertex over the placeholder.
    dxf = s.Write(Poly(4, {{0, 0}, {200, 0}, {200, 200}}, 0x00FF0000), 300, false, -1, -1, -1, true);
    const std::size_t at = dxf.find(" 420\n");
    ASSERT_NE(at, std::string::npos) << dxf;
    // The hatch colour is right-aligned in eleven characters, unlike the segment's unpadded value
    // below. 0x00FF0000 has its set byte in the blue place, which DXF's true colour puts lowest,
    // hence 255.
    EXPECT_EQ(dxf.substr(at, 17), " 420\n        255\n");
    EXPECT_NE(dxf.find("  0\nHATCH\n  5\n300\n  8\nH\n"), std::string::npos);
    EXPECT_NE(dxf.find(" 93\n3\n"), std::string::npos);
    EXPECT_EQ(Count(dxf, " 72\n1\n"), 3u);
    // The third edge returns to the first vertex although the list does not repeat it. That vertex
    // is (0,0), the top left corner, so its flipped y is the full page height of 279.4 mm.
    EXPECT_NE(dxf.find(" 11\n0.000\n 21\n279.400\n 97\n0\n"), std::string::npos) << dxf; // closing edge
    // Colour groups of a segment: the palette index and the true colour.
    dxf = s.Write({Seg(0, 0, 10, 10, 1, 0x000000FF)}, 1, false, -1, -1, -1, true);
    // 0x000000FF is red in the record's byte order. It becomes palette index 1 and, with red and
    // blue swapped, 0xFF0000 or 16711680.
    EXPECT_NE(dxf.find(" 62\n1\n 420\n16711680\n"), std::string::npos) << dxf;
}

TEST(ShapesToRTF, ZonesAndLimits)
{
    // Header band 48 points, footer band from 744 down on a 792-point page.
    auto banded = [](unsigned page) {
        auto s = std::make_unique<Writer>(page);
        s->writer->bFlowMode = true;
        s->options().SetAddHeader(true);
        s->options().SetAddFooter(true);
        s->options().SetHeaderSize(36);
        s->options().SetFooterSize(36);
        s->options().SetHeaderLineSpacing(12);
        // The add-header and add-footer options alone do not open a band: the page must also have
        // tokens for it, or DrawHeadFootIfNoTokInside must be on.
        s->writer->spCurPage->HasHeaderTokens = true;
        s->writer->spCurPage->HasFooterTokens = true;
        return s;
    };
    {
        // Each band is the size plus the line spacing, 36 + 12 = 48 points, so the footer starts
        // at 792 - 48 = 744.
        auto s = banded(2);
        EXPECT_EQ(s->writer->HeaderSize(), 48);
        EXPECT_EQ(s->writer->FooterSize(), 48);
        struct Band {
            int y;
            bool header, footer;
        };
        // Both borders belong to the body: 48 is no longer header and 744 is not yet footer. A
        // position above the page, such as -5, still counts as header.
        for (const Band& b : {Band{47, true, false}, Band{48, false, false}, Band{744, false, false},
                              Band{745, false, true}, Band{-5, true, false}}) {
            EXPECT_EQ(s->writer->bYPosFitsHeader(b.y), b.header) << b.y;
            EXPECT_EQ(s->writer->bYPosFitsFooter(b.y), b.footer) << b.y;
        }
        s->writer->spCurPage->HasHeaderTokens = false;
        EXPECT_FALSE(s->writer->bYPosFitsHeader(10)); // no header text on the page
        s->options().SetDrawHeadFootIfNoTokInside(true);
        EXPECT_TRUE(s->writer->bYPosFitsHeader(10));
        // 0.5 and 0.4 add up to less than a point and the size comes out as 0. A band of no height
        // takes nothing, not even the -1 above the page.
        s->options().SetHeaderSize(0.5);
        s->options().SetHeaderLineSpacing(0.4);
        EXPECT_EQ(s->writer->HeaderSize(), 0);
        EXPECT_FALSE(s->writer->bYPosFitsHeader(-1));
    }

    const Shape header = Seg(0, 100, 500, 100, 1);      // y 5 points
    const Shape body = Seg(0, 4000, 500, 4000, 2);      // y 200
    const Shape footer = Seg(0, 15400, 500, 15400, 3);  // y 770
    const Shape tall = Seg(0, 100, 0, 15400, 4);        // header to footer
    struct Case {
        const char* name;
        unsigned page;
        int zone;
        std::vector<int> written; // z-orders
    };
    // The tall line touches both bands, so zones 1 and 2 both write it. Zone 3 leaves out what the
    // header band already has, so writing zone 1 and then zone 3 gives the tall line once.
    const Case cases[] = {
        {"header band", 2, 1, {1, 4}},
        {"footer band", 2, 2, {3, 4}},
        {"footer band without the header's", 2, 3, {3}},
        {"body", 2, 0, {2}},
        {"all", 2, -1, {1, 2, 3, 4}},
        {"page 1 writes all in every zone", 1, 1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto s = banded(c.page);
        const std::string rtf = s->Write({header, body, footer, tall}, -1, false, c.zone);
        std::vector<int> written;
        // The z-orders serve as names for the shapes. The loop collects them in ascending order,
        // so this checks which shapes were written and not their sequence.
        for (int z = 1; z <= 4; ++z)
            if (rtf.find("\\shpz" + std::to_string(z)) != std::string::npos)
                written.push_back(z);
        EXPECT_EQ(written, c.written) << c.name;
    }
    {
        auto s = banded(2);
        s->options().SetDrawHeadFootIfNoTokInside(true);
        // With this option on, the body zone yields nothing, not even the line at y 200 that the
        // table's body case expects.
        EXPECT_EQ(s->Write({header, body, footer}, -1, false, 0), "");
    }

    // The z-order limit stops before the first record at or above it.
    {
        auto s = banded(2);
        s->options().SetUseZOrder(true);
        EXPECT_EQ(s->Write({Seg(0, 4000, 10, 4000, 9)}, -1, false, -1, 9), "");
        // The iterator stays on the record that stopped the walk, so a later call with a higher
        // limit can carry on from it.
        EXPECT_FALSE(s->it.IsEndOrInvalid());
        EXPECT_EQ(s->it->iZOrder, 9);
        const std::string rtf = s->Write({body, Seg(0, 4000, 10, 4000, 9)}, -1, false, -1, 9);
        EXPECT_EQ(Count(rtf, "{\\shp "), 1u);
        EXPECT_EQ(s->it->iZOrder, 9);
    }
    // Anchored to the paragraph: the y limit, and a polygon near the page
    // bottom that keeps its page position.
    {
        auto s = banded(2);
        s->options().SetAnchorVGrToPar(true);
        s->writer->iFlowPosY = 1000;
        s->writer->dMarginTop = 0;
        // The top is relative to the flow position: 2000 - 1000 = 1000, with a zero margin. The
        // segment at 9000 is beyond the y limit of 5000, so it is not written and the iterator
        // waits on it.
        const std::string rtf = s->Write({Seg(0, 2000, 10, 2000, 1), Seg(0, 9000, 10, 9000, 2)}, -1, false, -1,
                                         -1, 5000);
        EXPECT_EQ(Count(rtf, "{\\shp "), 1u) << rtf;
        EXPECT_NE(rtf.find("\\shptop1000\\shpright10\\shpbottom1000\\shpfhdr0\\shpbxpage\\shpbypara"),
                  std::string::npos)
            << rtf;
        EXPECT_EQ(s->it->iZOrder, 2);
        // The page is 792 * 20 = 15840 high, so this polygon ends 140 above the bottom edge.
        const std::string low = s->Write(Poly(5, {{0, 15000}, {100, 15000}, {100, 15700}}));
        EXPECT_NE(low.find("\\shpbypage"), std::string::npos) << low;
        EXPECT_EQ(low.find("\\shpbypara"), std::string::npos) << low;
    }
}

TEST(ShapesToRTF, HostileLists)
{
    // Vertex records without a head, and a head announcing more vertices
    // than follow: written within the records present, never past them.
    Writer s;
    // Neither orphan produces output; the one shape expected is the segment behind them.
    std::vector<Shape> orphans{Shape{5, 0, 5, 0, 0, SK_VERTEX, 0, 1}, Shape{6, 0, 6, 0, 0, SK_POLY_END, 0, 1},
                               Seg(0, 0, 10, 0, 2)};
    std::string rtf = s.Write(orphans);
    EXPECT_EQ(Count(rtf, "{\\shp "), 1u);
    std::vector<Shape> shortPoly = Poly(3, {{0, 0}, {100, 0}, {100, 100}});
    // On a polygon's head record uColor carries the number of vertices, so this head promises a
    // million where three follow.
    shortPoly[0].uColor = 1000000;
    std::vector<Shape> lonelyHead{Shape{0, 10, 0, 10, 0, SK_POLY, 0, 4}};
    for (const auto* bad : {&shortPoly, &lonelyHead}) {
        std::vector<Shape> drawn = *bad;
        // The good segment after the bad polygon shows that the walk goes on: it must be the one
        // thing written, in RTF and in DXF alike.
        drawn.push_back(Seg(0, 0, 10, 0, 9));
        for (int handle : {-1, 201}) {
            rtf = s.Write(drawn, handle);
            EXPECT_EQ(Count(rtf, "{\\shp ") + Count(rtf, "LWPOLYLINE"), 1u) << rtf;
            EXPECT_EQ(Count(rtf, "HATCH") + Count(rtf, "pVerticies"), 0u) << rtf;
            EXPECT_TRUE(s.it.IsEndOrInvalid());
        }
    }

    // 100,000 touching segments: chains of at most 1000 points.
    std::vector<Shape> many;
    for (int i = 0; i < 100000; ++i)
        many.push_back(Seg(i, 0, i + 1, 0, 1));
    rtf = s.Write(many);
    // Each chain takes 1000 segments and so has 1001 vertices. The next chain starts again at the
    // point where the last one ended, so no segment is lost: 100 * 1000 = 100,000.
    EXPECT_EQ(Count(rtf, "{\\shp "), 100u);
    EXPECT_EQ(Count(rtf, "{\\sv 8;1001;"), 100u);

    // A released list.
    Iterator<ShapeRecords> dead = s.Drawn({Seg(0, 0, 1, 1)});
    // Dropping the list leaves `dead` with nothing to refer to, so the writer has to test the
    // iterator before it reads a first record.
    s.list.reset();
    int handle = -1;
    s.writer->ShapesToRTF(dead, -1, handle, false, -1, false, s.docxOut, -1, nullptr); // nothing to walk
    EXPECT_TRUE(dead.IsEndOrInvalid());
}

TEST(ShapesToRTF, MoveTokenRelinks)
{
    Token a(Token::Text, 0, 1, 1, 0, false), b(Token::Text, 0, 1, 1, 0, false), c(Token::Text, 0, 1, 1, 0, false),
        d(Token::Text, 0, 1, 1, 0, false);
    a.pNext = &b, b.pPrev = &a, b.pNext = &c, c.pPrev = &b, c.pNext = &d, d.pPrev = &c;
    Writer s;
    // The arguments are the token, the one before it now, and the two it is to stand between. All
    // six links are checked because the list is doubly linked and a stale pPrev would not show in
    // a forward walk.
    s.writer->MoveToken(&b, &a, &c, &d); // a c b d
    EXPECT_EQ(a.pNext, &c);
    EXPECT_EQ(c.pPrev, &a);
    EXPECT_EQ(c.pNext, &b);
    EXPECT_EQ(b.pPrev, &c);
    EXPECT_EQ(b.pNext, &d);
    EXPECT_EQ(d.pPrev, &b);
    s.writer->MoveToken(&b, &c, &c, &d); // already there: nothing
    EXPECT_EQ(c.pNext, &b);
    // A null token leaves the chain as it was, so `a` still leads to `c`.
    s.writer->MoveToken(nullptr, &a, &b, &c);
    EXPECT_EQ(a.pNext, &c);
}
