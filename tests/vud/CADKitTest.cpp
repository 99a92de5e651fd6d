// The CAD kit: its DXF reader on hand-written fragments and its errors, and
// its AC1015 writer on drawings of a few entities, read back by GDAL's CAD
// driver (ogrinfo), an independent DWG reader.

#include "platform/CADKit/CADKit.h"
#include "platform/CADKit/Drawing.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Kit = Corvanta::Platform::CADKit;

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::WriteFile;
using Scratch = Corvanta::TestSupport::ScratchDir;

// CORVANTA_DATA_DIR has to name the data folder at compile time. The line ends come through as the
// file holds them, and the tests below search for CR LF sequences in this text.
std::string Template(const char* name)
{
    return ReadFile(std::string(CORVANTA_DATA_DIR) + "/AutoCAD/" + name);
}

// A page file as the engine writes it: the CR LF templates around a body
// of LF lines.
std::string Page(const std::string& body, const char* header = "Header")
{
    // Nothing is put between the three parts, so a body must hold whole lines and end in a line
    // break, or its last value would run into the first line of the footer.
    return Template(header) + body + Template("Footer");
}

// Builds an LWPOLYLINE as group code and value lines. The handle is printed in decimal digits but
// read as hexadecimal, so 201 here becomes 0x201. A negative announced count writes the true
// number of points; any other value goes into group 90 as it is, which lets a test announce 3
// vertices and supply 2.
std::string Polyline(int handle, const char* layer, const std::vector<std::pair<double, double>>& points,
                     double width = 0.0, int announced = -1)
{
    // The stream keeps its default six significant digits, so coordinates must fit in them:
    // 110.125 is written exactly, while a seventh digit would be rounded and no longer match the
    // expected point on reading back.
    std::ostringstream s;
    s << "  0\nLWPOLYLINE\n  5\n" << handle << "\n 100\nAcDbEntity\n  8\n" << layer
      << "\n 100\nAcDbPolyline\n 90\n     " << (announced < 0 ? static_cast<int>(points.size()) : announced)
      << "\n 43\n" << width << "\n";
    for (const auto& p : points)
        s << " 10\n" << p.first << "\n 20\n" << p.second << "\n";
    return s.str();
}

// Builds an MTEXT. A rotation of 0 leaves group 50 out and writes attachment 7; any other rotation
// writes both group 50 and attachment 1, so the two forms exercise different groups.
std::string MText(int handle, const char* layer, double x, double y, const std::string& text, int rotation = 0)
{
    std::ostringstream s;
    s << "  0\nMTEXT\n  5\n" << handle << "\n 100\nAcDbEntity\n  8\n" << layer << "\n 100\nAcDbMText\n 10\n" << x
      << "\n 20\n" << y << "\n 30\n0.0\n 40\n12.5";
    if (rotation)
        s << "\n 50\n" << rotation << ".0\n 71\n     1";
    else
        s << "\n 71\n     7";
    s << "\n";
    // Text longer than 250 bytes goes out as group 3 chunks of 250 with the rest in group 1: 255
    // bytes give 250 and 5. Exactly 250 bytes stay in group 1 alone. The subtraction cannot wrap,
    // since the offset grows only while more than 250 bytes remain.
    std::size_t at = 0;
    while (text.size() - at > 250) {
        s << "  3\n" << text.substr(at, 250) << "\n";
        at += 250;
    }
    s << "  1\n" << text.substr(at) << "\n";
    return s.str();
}

// Builds a solid hatch with one boundary path of four edges. Four edges are written whatever
// edgesAnnounced says, so 5 makes the count disagree with the data. The edge type is written for
// all four; "1" is a straight line and "2" an arc.
std::string Hatch(int handle, const char* layer, int edgesAnnounced = 4, const char* edgeType = "1")
{
    std::ostringstream s;
    s << "  0\nHATCH\n  5\n" << handle << "\n  8\n" << layer
      << "\n  6\nCONTINUOUS\n 100\nAcDbEntity\n 62\n  0\n 420\n       65280\n 100\nAcDbHatch\n 10\n0.0\n 20\n0.0\n"
         " 30\n0.0\n210\n0.0\n220\n0.0\n230\n1.0\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n 92\n1\n 93\n"
      << edgesAnnounced << "\n";
    // The corners of an 80 by 50 rectangle with the first repeated at the end, so edge i runs from
    // corner i to corner i + 1 and the fourth, from (80, 0) to (0, 0), closes the path.
    const double c[5][2] = {{0, 0}, {0, 50}, {80, 50}, {80, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        s << " 72\n" << edgeType << "\n 10\n" << c[i][0] << "\n 20\n" << c[i][1] << "\n 11\n" << c[i + 1][0]
          << "\n 21\n" << c[i + 1][1] << "\n";
    s << " 97\n0\n 75\n0\n 76\n1\n 98\n0\n";
    return s.str();
}

// An entity with its colour index (group 62) before its width.
std::string Coloured(std::string entity, int index)
{
    // Inserts before the first group 43, so the entity must have one, as the text from Polyline
    // does. Without it find gives npos and insert throws.
    entity.insert(entity.find(" 43\n"), " 62\n" + std::to_string(index) + "\n");
    return entity;
}

// The features ogrinfo lists: layer, geometry points and text.
struct Feature {
    // In an expected feature the layer, type, text and number of points must match exactly, while
    // points may differ by less than 1e-9.
    std::string layer;
    std::string type; // the CAD geometry type ogrinfo names
    std::string text;
    // The vertices of a polyline, or the single insertion point of a text. Only x and y are kept.
    std::vector<std::pair<double, double>> points;
    // An empty style in an expected feature means the style is not checked; otherwise it has to
    // occur somewhere within the style ogrinfo prints.
    std::string style;
};

struct Listing {
    // True only if ogrinfo ran, ended with status 0 and reported the CAD driver, so a file opened
    // in some other way does not count as a DWG that was read.
    bool opened = false;
    // The whole output, kept for the failure messages.
    std::string output;
    std::vector<Feature> features;
};

// Reads the listing line by line: an OGRFeature line starts a new feature, and the attribute and
// geometry lines after it fill in the latest one.
Listing Ogrinfo(const std::string& file)
{
    Listing listing;
    const TestTools::Result r = TestTools::Run({"ogrinfo", "-ro", "-al", file});
    listing.output = r.output;
    listing.opened = r.started && r.status == 0 && r.output.find("using driver `CAD' successful") != std::string::npos;
    std::istringstream in(r.output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            Feature f;
            // The prefix "OGRFeature(" is 11 characters long. In "OGRFeature(P):1" the closing
            // bracket is at 12, which leaves one character, "P".
            f.layer = line.substr(11, line.find(')') - 11);
            listing.features.push_back(f);
            continue;
        }
        // The driver and layer summary comes before the first feature, when there is no last
        // element to refer to.
        if (listing.features.empty())
            continue;
        Feature& f = listing.features.back();
        // The first separator ends the attribute's name, so a value that itself contains " = " is
        // kept whole.
        const std::size_t eq = line.find(" = ");
        if (line.find("  cadgeom_type (String) = ") == 0)
            f.type = line.substr(eq + 3);
        else if (line.find("  text (String) = ") == 0)
            f.text = line.substr(eq + 3);
        else if (line.find("  Style = ") == 0)
            f.style = line.substr(eq + 3);
        else if (line.find("  LINESTRING") == 0 || line.find("  POINT") == 0) {
            // Takes what stands between the brackets, splits it at the commas and reads two
            // numbers from each part, so a z value after them is ignored.
            std::string coords = line.substr(line.find('(') + 1);
            coords = coords.substr(0, coords.find(')'));
            std::istringstream c(coords);
            std::string triple;
            while (std::getline(c, triple, ',')) {
                std::istringstream t(triple);
                double x = 0, y = 0;
                t >> x >> y;
                f.points.emplace_back(x, y);
            }
        }
    }
    return listing;
}

bool HaveOgrinfo()
{
    return TestTools::HaveProgram("ogrinfo");
}

// Gives every test a started kit and a scratch folder of its own.
class CADKitTest : public testing::Test {
protected:
    // No TearDown stops the kit, so when several tests run in one process Start meets a kit that
    // is already running and must still return cCAD_OK. If it does not, the assertion keeps the
    // test body from running.
    void SetUp() override { ASSERT_EQ(Kit::Start(), Kit::cCAD_OK); }

    // Writes the DXF text to in.dxf and converts that file. Each call overwrites the input, so a
    // loop of cases can share one folder, and in.dxf stays behind afterwards.
    Kit::CAD_Error Convert(const std::string& dxf, const std::string& dwg)
    {
        WriteFile(m_dir / "in.dxf", dxf);
        return Kit::ConvertDXFToDWG(m_dir / "in.dxf", dwg);
    }

    Scratch m_dir;
};

} // namespace

TEST_F(CADKitTest, ReaderTakesEveryGroupFormTheWriterProduces)
{
    // LF body inside CR LF templates, a comment between the groups of an
    // entity, a value of 255 bytes split the way the writer splits MTEXT.
    const std::string long255(255, 'x');
    std::string body = Polyline(201, "P", {{1.5, 2.25}, {3, 4}}, 0.75);
    // Placed before group 43, the comment falls in the middle of the polyline. The width checked
    // below shows that the reader picks the entity up again after it.
    body.insert(body.find(" 43\n"), "999\na comment between groups\n");
    body += MText(202, "T", 10, 20, long255, 30);
    body += Hatch(203, "H");
    Kit::Drawing d;
    ASSERT_EQ(Kit::ReadDXF(Page(body), d), Kit::cCAD_OK);
    ASSERT_EQ(d.entities.size(), 3u);
    const Kit::Entity& p = d.entities[0];
    EXPECT_EQ(p.kind, Kit::Entity::LWPolyline);
    EXPECT_EQ(p.handle, 0x201u);
    EXPECT_EQ(p.layer, "P");
    EXPECT_DOUBLE_EQ(p.width, 0.75);
    ASSERT_EQ(p.vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(p.vertices[0].x, 1.5);
    EXPECT_DOUBLE_EQ(p.vertices[0].y, 2.25);
    const Kit::Entity& m = d.entities[1];
    EXPECT_EQ(m.kind, Kit::Entity::MText);
    EXPECT_EQ(m.handle, 0x202u); // DXF handles are hexadecimal
    EXPECT_EQ(m.text, long255);
    EXPECT_DOUBLE_EQ(m.rotation, 30.0);
    EXPECT_EQ(m.attachment, 1);
    const Kit::Entity& h = d.entities[2];
    EXPECT_EQ(h.kind, Kit::Entity::Hatch);
    ASSERT_EQ(h.paths.size(), 1u);
    EXPECT_EQ(h.paths[0].size(), 4u);
    EXPECT_TRUE(h.hasTrueColour);
    // 65280 is 0x00FF00, pure green. The true colour is held beside the colour index 0 of group 62
    // and does not replace it.
    EXPECT_EQ(h.trueColour, 65280u);
    EXPECT_EQ(h.colour, 0);
    // The template's tables and objects.
    ASSERT_EQ(d.layers.size(), 5u);
    EXPECT_EQ(d.layers[1].name, "B");
    EXPECT_EQ(d.linetypes.size(), 3u);
    ASSERT_EQ(d.styles.size(), 1u);
    EXPECT_EQ(d.styles[0].name, "Standard");
    EXPECT_EQ(d.blockRecords.size(), 2u);
    EXPECT_EQ(d.namedObjects, 0xCu);
    // Header values keep their text as written, with the leading zeros here and the padding spaces
    // of $INSUNITS below.
    EXPECT_EQ(d.header.at("$HANDSEED").at(0).value, "00000400");
    EXPECT_EQ(d.header.at("$INSUNITS").at(0).value, "     4");

    // The same page with LF line ends only, and a 256-character text in two
    // chunks, reads the same.
    std::string lf = Page(body);
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    Kit::Drawing d2;
    ASSERT_EQ(Kit::ReadDXF(lf, d2), Kit::cCAD_OK);
    EXPECT_EQ(d2.entities.size(), 3u);
    EXPECT_EQ(d2.entities[1].text, long255);
    // Reads into a drawing that already holds three entities. The new text has to be at index 0,
    // so ReadDXF must replace the earlier contents and not append to them.
    ASSERT_EQ(Kit::ReadDXF(Page(MText(201, "T", 0, 0, std::string(256, 'y'))), d2), Kit::cCAD_OK);
    EXPECT_EQ(d2.entities.at(0).text, std::string(256, 'y'));
}

TEST_F(CADKitTest, BrokenOrUnknownConstructsEachHaveTheirCode)
{
    const std::string good = Polyline(201, "P", {{0, 0}, {1, 1}});
    std::string truncated = Page(good);
    // The last 12 bytes of the polyline are its second vertex, " 10", "1", " 20" and "1" with
    // their line ends. The text thus stops at a group boundary with one of two announced vertices,
    // and the end of the file must be reported ahead of the wrong count.
    truncated = truncated.substr(0, Template("Header").size() + good.size() - 12);
    std::string sectionInTemplate = Template("Header");
    // The extra section uses CR LF like the template and goes in just before CLASSES, which must
    // be present for the insertion to work.
    sectionInTemplate.insert(sectionInTemplate.find("  0\r\nSECTION\r\n  2\r\nCLASSES"),
                             "  0\r\nSECTION\r\n  2\r\nTHUMBNAILIMAGE\r\n  0\r\nENDSEC\r\n");
    // Each case spoils one thing in an otherwise valid page. Where replace and find each build a
    // page, both texts are identical, so the offset fits. The class goes in 14 bytes after the
    // start of the CLASSES name group, which is the length of "  2", "CLASSES" and their two CR LF
    // ends.
    const struct {
        const char* name;
        std::string dxf;
        Kit::CAD_Error code;
    } cases[] = {
        {"unknown entity", Page("  0\nLINE\n  5\n201\n  8\nP\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"), Kit::cCAD_UnknownEntity},
        {"file ends inside an entity", truncated, Kit::cCAD_Truncated},
        {"more vertices announced than present", Page(Polyline(201, "P", {{0, 0}, {1, 1}}, 0, 3)),
         Kit::cCAD_CountMismatch},
        {"huge vertex count", Page(Polyline(201, "P", {{0, 0}}, 0, 2000000000)), Kit::cCAD_CountMismatch},
        {"more hatch edges announced than present", Page(Hatch(201, "H", 5)), Kit::cCAD_CountMismatch},
        {"arc edge in a hatch", Page(Hatch(201, "H", 4, "2")), Kit::cCAD_Unsupported},
        {"unknown section in the template", sectionInTemplate + good + Template("Footer"), Kit::cCAD_UnknownSection},
        {"group code that is no number", Page("  0\nMTEXT\n  x5\n201\n"), Kit::cCAD_BadGroupCode},
        {"coordinate that is no number", Page(Polyline(201, "P", {{0, 0}}) + " 10\n1,5\n 20\n0\n"),
         Kit::cCAD_BadNumber},
        {"value line over 2049 bytes", Page(MText(201, "T", 0, 0, "") + std::string(2050, 'z') + "\n"),
         Kit::cCAD_ValueTooLong},
        {"entity on a layer the tables lack", Page(Polyline(201, "Q", {{0, 0}})), Kit::cCAD_MissingRecord},
        {"two entities with one handle", Page(good + Polyline(201, "P", {{0, 0}})), Kit::cCAD_BadHandle},
        {"group an MTEXT never holds", Page(MText(201, "T", 0, 0, "a") + " 44\n1.0\n"), Kit::cCAD_UnknownGroup},
        {"no EOF", Page(good).substr(0, Page(good).rfind("  0\r\nEOF")), Kit::cCAD_Truncated},
        {"another code page", Page(good).replace(Page(good).find("ANSI_1252"), 9, "ANSI_1251"), Kit::cCAD_Unsupported},
        {"another version", Page(good).replace(Page(good).find("AC1015"), 6, "AC1009"), Kit::cCAD_Unsupported},
        {"a class", Page(good).replace(Page(good).find("  2\r\nCLASSES\r\n") + 14, 0, "  0\r\nCLASS\r\n  1\r\nX\r\n"),
         Kit::cCAD_UnknownObject},
    };
    for (const auto& c : cases) {
        Kit::Drawing d;
        // The reader called directly and the whole conversion must give the same code, so
        // ConvertDXFToDWG has to pass reader errors on unchanged.
        EXPECT_EQ(Kit::ReadDXF(c.dxf, d), c.code) << c.name;
        // A failed conversion leaves nothing at the output path.
        EXPECT_EQ(Convert(c.dxf, m_dir / "out.dwg"), c.code) << c.name;
        EXPECT_FALSE(std::ifstream(m_dir / "out.dwg").good()) << c.name;
    }
}

TEST_F(CADKitTest, DrawingsOfFewEntitiesReadBackThroughGDAL)
{
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    // The formatting codes and the \U+20AC escape are expected back character for character, not
    // interpreted on the way.
    const std::string rotated = "{\\fArial|b0|i1|c0|p18;Turned \\U+20AC}";
    // Hatches are expected to give no feature in the listing, so the last case has six entities
    // but five expected features. Its layers carry kinds other than their usual ones, which shows
    // that layer and kind are independent.
    const struct {
        const char* name;
        std::string body;
        std::vector<Feature> expected;
    } cases[] = {
        {"empty model space", "", {}},
        {"one polyline with width",
         Polyline(201, "P", {{10, 20}, {110.125, 20}, {110.125, 220.5}}, 0.5),
         {{"P", "CADLWPolyline", "", {{10, 20}, {110.125, 20}, {110.125, 220.5}}, ""}}},
        {"one red polyline", Coloured(Polyline(201, "P", {{0, 0}, {1, 1}}), 1),
         {{"P", "CADLWPolyline", "", {{0, 0}, {1, 1}}, "c:#FF0000FF"}}},
        {"one hatch of four edges", Hatch(201, "H"), {}},
        {"one text", MText(201, "T", 50, 60, "{\\fArial|b0|i0|c0|p18;Hello}"),
         {{"T", "CADMText", "{\\fArial|b0|i0|c0|p18;Hello}", {{50, 60}}, ""}}},
        {"one rotated text", MText(201, "T", 5, 6, rotated, 90), {{"T", "CADMText", rotated, {{5, 6}}, ""}}},
        {"one of each on each layer",
         Polyline(201, "B", {{0, 0}, {1, 2}}) + Polyline(202, "T", {{3, 4}, {5, 6}}) + Hatch(203, "P") +
             MText(204, "H", 7, 8, "on H") + MText(205, "0", 9, 10, "on 0") + Polyline(206, "H", {{1, 1}, {2, 2}}),
         {{"B", "CADLWPolyline", "", {{0, 0}, {1, 2}}, ""},
          {"T", "CADLWPolyline", "", {{3, 4}, {5, 6}}, ""},
          {"H", "CADMText", "on H", {{7, 8}}, ""},
          {"0", "CADMText", "on 0", {{9, 10}}, ""},
          {"H", "CADLWPolyline", "", {{1, 1}, {2, 2}}, ""}}},
    };
    for (const auto& c : cases) {
        const std::string out = m_dir / "out.dwg";
        ASSERT_EQ(Convert(Page(c.body), out), Kit::cCAD_OK) << c.name;
        // A DWG file begins with its six-character version string.
        EXPECT_EQ(ReadFile(out).substr(0, 6), "AC1015") << c.name;
        const Listing listing = Ogrinfo(out);
        ASSERT_TRUE(listing.opened) << c.name << "\n" << listing.output;
        std::vector<Feature> expected = c.expected, got = listing.features;
        // The search below looks only for expected features, so an extra one would go unnoticed
        // without this comparison of the counts.
        ASSERT_EQ(got.size(), expected.size()) << c.name << "\n" << listing.output;
        // ogrinfo groups the features by layer; match them by layer and kind.
        for (const Feature& e : expected) {
            bool found = false;
            for (auto it = got.begin(); it != got.end() && !found; ++it) {
                if (it->layer != e.layer || it->type != e.type || it->text != e.text ||
                    it->points.size() != e.points.size())
                    continue;
                bool same = true;
                for (std::size_t k = 0; k < e.points.size(); ++k)
                    same = same && std::fabs(it->points[k].first - e.points[k].first) < 1e-9 &&
                           std::fabs(it->points[k].second - e.points[k].second) < 1e-9;
                // The style is searched for as a part, because ogrinfo prints the colour inside a
                // longer style description.
                if (!same || (!e.style.empty() && it->style.find(e.style) == std::string::npos))
                    continue;
                found = true;
                got.erase(it);
            }
            EXPECT_TRUE(found) << c.name << ": no " << e.type << " on " << e.layer << " '" << e.text << "'\n"
                               << listing.output;
        }
    }
}

TEST_F(CADKitTest, FailedConversionKeepsTheFileThatStoodThere)
{
    // This path is used twice: first with contents that a failed conversion must leave alone, and
    // at the end for a conversion that succeeds.
    const std::string out = m_dir / "keep.dwg";
    WriteFile(out, "the user's drawing");
    EXPECT_EQ(Convert(Page("  0\nCIRCLE\n"), out), Kit::cCAD_UnknownEntity);
    EXPECT_EQ(ReadFile(out), "the user's drawing");
    // An output folder that does not exist.
    EXPECT_EQ(Convert(Page(""), m_dir / "missing/x.dwg"), Kit::cCAD_CreateOutput);
    // A folder standing at the output path cannot be replaced.
    std::filesystem::create_directory(m_dir / "folder.dwg");
    // The drawing itself is valid here, so the failure comes at the last step and has a code
    // different from that of an output that cannot be created.
    EXPECT_EQ(Convert(Page(""), m_dir / "folder.dwg"), Kit::cCAD_RenameOutput);
    // Only the input, the kept file and the folder remain: no staged file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared. The list also shows that the absent output folder was not created.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.dwg", "in.dxf", "keep.dwg"}));
    // A complete drawing replaces it.
    EXPECT_EQ(Convert(Page(""), out), Kit::cCAD_OK);
    EXPECT_EQ(ReadFile(out).substr(0, 6), "AC1015");
}

TEST_F(CADKitTest, StoppedKitAndEmptyPathsRefuse)
{
    // Both refusals are checked while the kit still runs, so they come from the paths themselves.
    EXPECT_EQ(Kit::ConvertDXFToDWG("", m_dir / "x.dwg"), Kit::cCAD_InvalidParameter);
    EXPECT_EQ(Kit::ConvertDXFToDWG(m_dir / "none.dxf", m_dir / "x.dwg"), Kit::cCAD_OpenInput);
    Kit::Stop();
    EXPECT_FALSE(Kit::IsStarted());
    // The same call gave cCAD_OpenInput a moment ago. Now the stopped state must be reported
    // first, before the input is looked at.
    EXPECT_EQ(Kit::ConvertDXFToDWG(m_dir / "none.dxf", m_dir / "x.dwg"), Kit::cCAD_NotStarted);
    EXPECT_FALSE(std::ifstream(m_dir / "x.dwg").good());
    // The engine's own tests find the kit as they left it: started.
    EXPECT_EQ(Kit::Start(), Kit::cCAD_OK);
}
