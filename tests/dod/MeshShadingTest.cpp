// Mesh shadings (types 4 to 7) on content streams written here: the
// triangles a free-form mesh makes of its edge flags, the rows of a lattice,
// Coons and tensor patches with their shared edges, the colour packing of
// each output model, the region and BBox that confine them, and the damaged
// and hostile meshes that must be recorded or skipped in bounded time.

#include "RenderTestSupport.h"

#include "DOD/ADP/Content/Operator.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

const char kShadingResources[] = "<< /Shading << /Sh0 6 0 R >> >>";

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += char(static_cast<unsigned char>(v));
    return s;
}

// A mesh shading stream: `dict` after the shading type, `data` its bytes.
std::string Mesh(int type, const std::string& dict, const std::string& data)
{
    return "stream:/ShadingType " + std::to_string(type) + " " + dict + "|" + data;
}

// Free-form RGB triangles: 8-bit flag, coordinates in points and colours
// (255 is 1).
const char kFreeForm[] = "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
                         "/Decode [0 255 0 255 0 1 0 1 0 1]";

struct Point {
    int x, y;
};

void ExpectPainted(const Rendered& r, const std::vector<Point>& painted, const std::vector<Point>& blank)
{
    for (const Point& p : painted) {
        const bool white = r.AtPage(p.x, p.y, 0) == 255 && r.AtPage(p.x, p.y, 1) == 255 && r.AtPage(p.x, p.y, 2) == 255;
        EXPECT_FALSE(white) << "not painted at " << p.x << "," << p.y;
    }
    for (const Point& p : blank) {
        const bool white = r.AtPage(p.x, p.y, 0) == 255 && r.AtPage(p.x, p.y, 1) == 255 && r.AtPage(p.x, p.y, 2) == 255;
        EXPECT_TRUE(white) << "painted at " << p.x << "," << p.y;
    }
}

TEST_F(RenderTest, BuildsFreeFormTrianglesFromTheirEdgeFlags)
{
    // A(0,0) red, B(100,0) green, C(0,100) blue, D(100,100) black.
    const std::string a = Bytes({0, 0, 0, 255, 0, 0}), b = Bytes({0, 100, 0, 0, 255, 0}),
                      c = Bytes({0, 0, 100, 0, 0, 255});
    auto d = [](int flag) { return Bytes({flag, 100, 100, 0, 0, 0}); };
    struct Case {
        const char* name;
        std::string data;
        std::vector<Point> painted, blank;
        bool error;
    } cases[] = {
        {"three flag-0 vertices: one triangle", a + b + c, {{10, 10}, {45, 45}}, {{60, 60}, {90, 90}}, false},
        {"flag 1: the last two and the new one", a + b + c + d(1), {{10, 10}, {90, 90}, {60, 60}}, {}, false},
        {"flag 2: the first, the last and the new one", a + b + c + d(2), {{10, 10}, {40, 90}}, {{90, 40}}, false},
        {"a fourth flag-0 vertex waits for two more", a + b + c + d(0), {{10, 10}}, {{90, 90}}, false},
        {"flag 1 before the first triangle is skipped", d(1) + a + b + c, {{10, 10}}, {{90, 90}}, false},
        {"flag 3 ends the mesh after what came before", a + b + c + d(3) + d(1), {{10, 10}}, {{90, 90}}, true},
        // The rest of a vertex at the end is not read.
        {"trailing bytes", a + b + c + Bytes({0, 100, 100}), {{10, 10}}, {{90, 90}}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Rendered r = RenderContent("/Sh0 sh", kShadingResources, {Mesh(4, kFreeForm, k.data)});
        EXPECT_EQ(r.HasError(ERR_PDF_SYNTAX, ADP::Content::OP_sh), k.error);
        EXPECT_EQ(r.errorCount, k.error ? 1u : 0u);
        ExpectPainted(r, k.painted, k.blank);
    }
    // Colours are interpolated between the vertices.
    const Rendered r = RenderContent("/Sh0 sh", kShadingResources, {Mesh(4, kFreeForm, a + b + c)});
    EXPECT_GT(r.AtPage(3, 3, 0), 225);
    EXPECT_GT(r.AtPage(95, 2, 1), 230);
    EXPECT_GT(r.AtPage(2, 95, 2), 230);
    for (unsigned k = 0; k < 3; ++k)
        EXPECT_NEAR(r.AtPage(33, 33, k), 85, 8) << k;
}

TEST_F(RenderTest, ReadsMeshValuesOfEveryLayout)
{
    struct Case {
        const char* name;
        int type;
        std::string dict, data, objects;
        ErrorCode error;
        // Red, green, blue expected at (20, 20).
        std::vector<int> colour;
    } cases[] = {
        // One t per vertex through a function of three outputs.
        {"a function of t",
         4,
         "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 255 0 255 0 1] "
         "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>",
         Bytes({0, 0, 0, 255, 0, 100, 0, 255, 0, 0, 100, 255}),
         "",
         ERR_SUCCESS,
         {0, 0, 255}},
        // One t still drives three functions, one per component.
        {"a function array",
         4,
         "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 255 0 255 0 1] "
         "/Function [<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> "
         "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> "
         "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0] /N 1 >>]",
         Bytes({0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0}),
         "",
         ERR_SUCCESS,
         {0, 255, 0}},
        // Decode ranges other than 0 to 1, t in the function's Domain.
        {"Decode ranges and a Domain",
         4,
         "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
         "/Decode [0 255 0 255 10 20] "
         "/Function << /FunctionType 2 /Domain [10 20] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>",
         Bytes({0, 0, 0, 255, 0, 100, 0, 255, 0, 0, 100, 255}),
         "",
         ERR_SUCCESS,
         {0, 255, 0}},
        // 2 + 4 + 4 + 4 bits: two bytes a vertex, the two left over skipped.
        {"2-bit flags and 4-bit values",
         4,
         "/ColorSpace /DeviceGray /BitsPerCoordinate 4 /BitsPerComponent 4 /BitsPerFlag 2 "
         "/Decode [0 150 0 150 0 1]",
         // flag 0, x, y, gray: 00 xxxx yyyy gggg 00
         Bytes({0x00, 0x00, 0x3C, 0x00, 0x03, 0xC0}),
         "",
         ERR_SUCCESS,
         {0, 0, 0}},
        // Each 16-bit value over its whole range.
        {"16-bit coordinates and colours",
         4,
         "/ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 16 /BitsPerFlag 8 "
         "/Decode [0 100 0 100 0 1 0 1 0 1]",
         Bytes({0, 0, 0, 0,   0,   0, 0, 0, 0,   255, 255, 0, 255, 255, 0,   0,  0,
                0, 0, 0, 255, 255, 0, 0, 0, 255, 255, 0,   0, 0,   0,   255, 255}),
         "",
         ERR_SUCCESS,
         {0, 0, 255}},
        // Decode without the colour's range: refused, nothing painted.
        {"a short Decode",
         4,
         "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 255 0 255 0 1]",
         Bytes({0, 0, 0, 255, 0, 0, 0, 100, 0, 0, 255, 0, 0, 0, 100, 0, 0, 255}),
         "",
         ERR_PDF_SYNTAX,
         {255, 255, 255}},
        // Too few functions for the components.
        {"a function array too short",
         4,
         "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 255 0 255 0 1] "
         "/Function [<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>]",
         Bytes({0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0}),
         "",
         ERR_PDF_SYNTAX,
         {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered r = RenderContent("/Sh0 sh", kShadingResources, {Mesh(c.type, c.dict, c.data)});
        if (c.error == ERR_SUCCESS)
            EXPECT_EQ(r.errorCount, 0u);
        else
            EXPECT_TRUE(r.HasError(c.error, ADP::Content::OP_sh));
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_NEAR(r.AtPage(20, 20, k), c.colour[k], 3) << k;
    }
}

// A lattice: rows of VerticesPerRow from the vertices present.
TEST_F(RenderTest, PaintsLatticeRowsFromTheVerticesPresent)
{
    const std::string dict = "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                             "/Decode [0 255 0 255 0 1 0 1 0 1] /VerticesPerRow ";
    // Bottom row red, top row blue, x 0, 50, 100.
    const std::string bottom = Bytes({0, 0, 255, 0, 0, 50, 0, 255, 0, 0, 100, 0, 255, 0, 0});
    const std::string top = Bytes({0, 100, 0, 0, 255, 50, 100, 0, 0, 255, 100, 100, 0, 0, 255});
    struct Case {
        const char* name;
        std::string perRow, data;
        bool painted;
    } cases[] = {
        {"two rows of three: four triangles", "3", bottom + top, true},
        {"a seventh vertex is dropped", "3", bottom + top + Bytes({0, 0, 0, 0, 0}), true},
        {"one row paints nothing", "3", bottom, false},
        // Rows the data cannot fill are neither allocated nor walked.
        {"more vertices a row than the data hold", "4294967295", bottom + top, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered r = RenderContent("/Sh0 sh", kShadingResources, {Mesh(5, dict + c.perRow, c.data)});
        EXPECT_EQ(r.errorCount, 0u);
        if (!c.painted) {
            ExpectPainted(r, {}, {{50, 50}, {10, 90}, {90, 10}});
            continue;
        }
        ExpectPainted(r, {{10, 10}, {90, 90}, {10, 90}, {90, 10}, {50, 50}}, {});
        EXPECT_GT(r.AtPage(50, 5, 0), 230);
        EXPECT_GT(r.AtPage(50, 95, 2), 230);
        EXPECT_NEAR(r.AtPage(30, 50, 0), 127, 6);
        EXPECT_NEAR(r.AtPage(70, 50, 2), 127, 6);
    }
}

// A Coons patch over the square 0..90 whose boundary control points lie at
// the thirds of its sides; corners c1 (0,0) red, c2 (0,90) green, c3
// (90,90) blue, c4 (90,0) black.
std::string CoonsSquare(int flag = 0)
{
    return Bytes({flag, 0, 0,  0, 30, 0, 60,  0, 90, 30, 90,  60, 90, 90, 90,  90, 60, 90, 30,
                  90,   0, 60, 0, 30, 0, 255, 0, 0,  0,  255, 0,  0,  0,  255, 0,  0,  0});
}

const char kPatchDict[] = "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
                          "/Decode [0 255 0 255 0 1 0 1 0 1]";

TEST_F(RenderTest, PaintsCoonsAndTensorPatches)
{
    const Rendered coons = RenderContent("/Sh0 sh", kShadingResources, {Mesh(6, kPatchDict, CoonsSquare())});
    EXPECT_EQ(coons.errorCount, 0u);
    const struct {
        Point at;
        int rgb[3];
    } corners[] = {{{2, 2}, {255, 0, 0}}, {{2, 88}, {0, 255, 0}}, {{88, 88}, {0, 0, 255}}, {{88, 2}, {0, 0, 0}}};
    for (const auto& c : corners)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_NEAR(coons.AtPage(c.at.x, c.at.y, k), c.rgb[k], 20) << c.at.x << "," << c.at.y << " " << k;
    for (unsigned k = 0; k < 3; ++k)
        EXPECT_NEAR(coons.AtPage(45, 45, k), 64, 8) << k;
    ExpectPainted(coons, {}, {{95, 50}, {50, 95}});

    // The tensor patch whose inner points are those the Coons formulas give
    // paints the same pixels.
    std::string tensor = CoonsSquare();
    tensor.insert(25, Bytes({30, 30, 30, 60, 60, 60, 60, 30}));
    const Rendered same = RenderContent("/Sh0 sh", kShadingResources, {Mesh(7, kPatchDict, tensor)});
    EXPECT_EQ(same.errorCount, 0u);
    EXPECT_EQ(same.pixels, coons.pixels);

    // Inner points pulled towards the corner (90, 0) bend the colours.
    std::string bent = CoonsSquare();
    bent.insert(25, Bytes({80, 10, 80, 10, 80, 10, 80, 10}));
    const Rendered moved = RenderContent("/Sh0 sh", kShadingResources, {Mesh(7, kPatchDict, bent)});
    EXPECT_NE(moved.pixels, coons.pixels);
}

TEST_F(RenderTest, ContinuesPatchesAlongTheirSharedEdges)
{
    // Coons patches of half the width: the second continues from the
    // first's right edge (flag 2: previous p33 p32 p31 p30, colours c3 c4)
    // and brings its own c3 (white, at the lower right) and c4 (blue, at
    // the upper right).
    const std::string first = Bytes({0,  0, 0,  0, 30, 0, 60,  0, 90, 15, 90,  30, 90, 45, 90,  45, 60, 45, 30,
                                     45, 0, 30, 0, 15, 0, 255, 0, 0,  0,  255, 0,  0,  0,  255, 0,  0,  0});
    const std::string second =
        Bytes({2, 60, 0, 75, 0, 90, 0, 90, 30, 90, 60, 90, 90, 75, 90, 60, 90, 255, 255, 255, 0, 0, 255});
    struct Case {
        const char* name;
        std::string data;
        std::vector<Point> painted, blank;
        bool error;
    } cases[] = {
        {"flag 2 continues on the right", first + second, {{20, 45}, {80, 45}}, {{95, 45}}, false},
        {"a first patch with flag 2 is skipped", second + first, {{20, 45}}, {{80, 45}}, false},
        {"flag 4 ends the mesh after what came before",
         first + Bytes({4}) + second.substr(1),
         {{20, 45}},
         {{80, 45}},
         true},
        // A final newline is shorter than a patch.
        {"trailing bytes", first + "\n", {{20, 45}}, {{80, 45}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered r = RenderContent("/Sh0 sh", kShadingResources, {Mesh(6, kPatchDict, c.data)});
        EXPECT_EQ(r.HasError(ERR_PDF_SYNTAX, ADP::Content::OP_sh), c.error);
        ExpectPainted(r, c.painted, c.blank);
    }
    const Rendered r = RenderContent("/Sh0 sh", kShadingResources, {Mesh(6, kPatchDict, first + second)});
    // Along the shared edge: the first patch's blue and black.
    EXPECT_GT(r.AtPage(47, 87, 2), 200);
    EXPECT_LT(r.AtPage(47, 3, 2) + r.AtPage(47, 3, 0), 40);
    // Far right: the second patch's own corners, blue above, white below.
    EXPECT_GT(r.AtPage(87, 87, 2), 200);
    EXPECT_LT(r.AtPage(87, 87, 0), 60);
    EXPECT_GT(r.AtPage(87, 3, 0), 200);
    EXPECT_GT(r.AtPage(87, 3, 1), 200);
}

// With a function, t is interpolated and the function gives each pixel its
// colour: a stitching function from red through green to blue shows green
// halfway, where interpolated end colours would give purple.
TEST_F(RenderTest, InterpolatesTAndAppliesTheFunctionPerPixel)
{
    const std::string function = "/Function << /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] "
                                 "/Functions [<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >> "
                                 "<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>] >>";
    const std::string dict = "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
                             "/Decode [0 255 0 255 0 1] " +
                             function;
    struct Case {
        const char* name;
        std::string mesh;
    } cases[] = {
        // t 0 along x = 0, 1 along x = 100.
        {"triangles", Mesh(4, dict, Bytes({0, 0, 0, 0, 0, 100, 0, 255, 0, 0, 100, 0, 1, 100, 100, 255}))},
        {"a patch", Mesh(6, dict, Bytes({0,   0,  0,   0,  33,  0, 67, 0, 100, 33, 100, 67, 100, 100, 100,
                                         100, 67, 100, 33, 100, 0, 67, 0, 33,  0,  0,   0,  255, 255}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered r = RenderContent("/Sh0 sh", kShadingResources, {c.mesh});
        EXPECT_EQ(r.errorCount, 0u);
        EXPECT_GT(r.AtPage(50, 50, 1), 220);
        EXPECT_LT(r.AtPage(50, 50, 0) + r.AtPage(50, 50, 2), 40);
        EXPECT_GT(r.AtPage(2, 50, 0), 220);
        EXPECT_GT(r.AtPage(97, 50, 2), 220);
    }
}

// Triangle colours are rounded in RGB and CMYK and truncated in gray;
// patch corners are truncated in every model.
TEST_F(RenderTest, PacksMeshColoursByTheirModel)
{
    // Every vertex or corner 0.5 in each component of the model's own
    // device space.
    auto half = [](int type, DAL::ColorModel model) {
        const bool gray = model == DAL::CM_GRAY;
        const std::string dict = std::string(gray ? "/ColorSpace /DeviceGray" : "/ColorSpace /DeviceRGB") +
                                 " /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 255 0 255 0 1] "
                                 "/Function << /FunctionType 2 /Domain [0 1] " +
                                 (gray ? "/C0 [0.5] /C1 [0.5]" : "/C0 [0.5 0.5 0.5] /C1 [0.5 0.5 0.5]") + " /N 1 >>";
        if (type == 4)
            return Mesh(4, dict, Bytes({0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 200, 0}));
        return Mesh(6, dict, Bytes({0,  0,  0,  0,  30, 0, 60, 0, 90, 30, 90, 60, 90, 90, 90,
                                    90, 60, 90, 30, 90, 0, 60, 0, 30, 0,  0,  0,  0,  0}));
    };
    // Gray: the truncated channel, as a solid fill of the same colour has
    // it.
    const int gray = RenderContent("0.5 g 0 0 100 100 re f", "<< >>", {}, DAL::CM_GRAY).AtPage(20, 20);
    struct Case {
        int type;
        DAL::ColorModel model;
        int expected;
    } cases[] = {
        {4, DAL::CM_RGB, 128},
        {4, DAL::CM_GRAY, gray},
        {6, DAL::CM_RGB, 127},
        {6, DAL::CM_GRAY, gray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(int(c.model)));
        const Rendered r = RenderContent("/Sh0 sh", kShadingResources, {half(c.type, c.model)}, c.model);
        EXPECT_EQ(r.errorCount, 0u);
        EXPECT_EQ(r.AtPage(20, 20, 0), c.expected);
    }
}

// The clip, the painted shape of a pattern and the BBox confine triangles
// and patches alike; CMYK renders put ink there.
TEST_F(RenderTest, ConfinesMeshesToTheRegionAndTheirBBox)
{
    const std::string triangles =
        Mesh(4, kFreeForm, Bytes({0, 0, 0, 255, 0, 0, 0, 90, 0, 255, 0, 0, 0, 0, 90, 255, 0, 0, 1, 90, 90, 255, 0, 0}));
    const std::string patches = Mesh(6, kPatchDict, CoonsSquare());
    for (const std::string& mesh : {triangles, patches}) {
        SCOPED_TRACE(mesh.substr(0, 16));
        struct Case {
            std::string content, resources, bbox;
            std::vector<Point> painted, blank;
        } cases[] = {
            {"q 10 10 30 30 re W n /Sh0 sh Q", kShadingResources, "", {{15, 15}, {35, 35}}, {{5, 5}, {45, 45}}},
            {"/Sh0 sh", kShadingResources, "/BBox [0 0 40 50] ", {{15, 15}, {35, 45}}, {{45, 45}, {35, 55}}},
            {"BT /Sh0 sh ET", kShadingResources, "", {{15, 15}, {80, 80}}, {}},
            {"/Pattern cs /P0 scn 20 20 40 40 re f",
             "<< /Pattern << /P0 << /PatternType 2 /Shading 6 0 R >> >> >>",
             "",
             {{25, 25}, {55, 55}},
             {{15, 15}, {65, 65}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.content + " " + c.bbox);
            std::string withBox = mesh;
            withBox.insert(7 + 15, c.bbox);
            const Rendered r = RenderContent(c.content, c.resources, {withBox});
            EXPECT_EQ(r.errorCount, 0u);
            ExpectPainted(r, c.painted, c.blank);
        }
        const Rendered cmyk = RenderContent("/Sh0 sh", kShadingResources, {mesh}, DAL::CM_CMYK);
        EXPECT_EQ(cmyk.errorCount, 0u);
        EXPECT_GT(cmyk.AtPage(20, 20, 0) + cmyk.AtPage(20, 20, 1) + cmyk.AtPage(20, 20, 2) + cmyk.AtPage(20, 20, 3),
                  100);
        EXPECT_EQ(cmyk.AtPage(95, 95, 3), 0);
    }
}

// A shading pattern filling a region that covers whole pixels (a
// rectangle on pixel edges, as a page-sized fill is) is painted through its
// box alone; it must paint what the same mesh paints through a coverage
// mask (the region cut by a clip, with a speck of partial cover elsewhere),
// leave what lies outside or in a hole white, and blend a pixel the region
// covers only in part.
TEST_F(RenderTest, PaintsAMeshThroughAWholePixelRegionAsThroughItsCoverage)
{
    const std::string lattice =
        Mesh(5,
             "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /Decode [0 255 0 255 0 1 0 1 0 1] "
             "/VerticesPerRow 3",
             Bytes({0, 0,   255, 0, 0,   50, 0,   0, 255, 0, 100, 0,   255, 0, 0,
                    0, 100, 0,   0, 255, 50, 100, 0, 255, 0, 100, 100, 0,   0, 255}));
    const std::string triangles =
        Mesh(4, kFreeForm,
             Bytes({0, 0, 0, 255, 0, 0, 0, 100, 0, 0, 255, 0, 0, 0, 100, 0, 0, 255, 1, 100, 100, 200, 200, 0}));
    const std::string patches = Mesh(6, kPatchDict, CoonsSquare());
    const char kPattern[] = "<< /Pattern << /P0 << /PatternType 2 /Shading 6 0 R >> >> >>";
    for (const std::string& mesh : {lattice, triangles, patches}) {
        SCOPED_TRACE(mesh.substr(0, 16));
        const Rendered whole = RenderContent("/Pattern cs /P0 scn 20 20 60 60 re f", kPattern, {mesh});
        const Rendered masked = RenderContent(
            "q 20 20 60 60 re W n /Pattern cs /P0 scn 0 0 100 100 re 95.2 95.2 0.5 0.5 re f Q", kPattern, {mesh});
        ASSERT_EQ(whole.errorCount, 0u);
        ASSERT_EQ(masked.errorCount, 0u);
        int worst = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                for (unsigned c = 0; c < 3; ++c) {
                    const bool inside = x >= 20 && x < 80 && y >= 20 && y < 80;
                    if (inside)
                        worst = std::max(worst, std::abs(int(whole.AtPage(x, y, c)) - int(masked.AtPage(x, y, c))));
                    else
                        ASSERT_EQ(whole.AtPage(x, y, c), 255) << "painted outside at " << x << "," << y;
                }
        EXPECT_EQ(worst, 0);
        // A hole in the region stays white.
        const Rendered holed = RenderContent("/Pattern cs /P0 scn 20 20 60 60 re 40 40 10 10 re f*", kPattern, {mesh});
        ExpectPainted(holed, {{30, 30}, {70, 70}}, {{45, 45}, {10, 10}});
        // So does the notch of an L whose rows differ in length.
        const Rendered notched = RenderContent("/Pattern cs /P0 scn 20 20 60 30 re 20 50 30 30 re f", kPattern, {mesh});
        ExpectPainted(notched, {{30, 30}, {70, 30}, {30, 70}}, {{70, 70}, {55, 55}});
        // A region half over its last column blends that column.
        const Rendered half = RenderContent("/Pattern cs /P0 scn 20 20 60.5 60 re f", kPattern, {mesh});
        const int ink = 3 * 255 - half.AtPage(80, 50, 0) - half.AtPage(80, 50, 1) - half.AtPage(80, 50, 2);
        const int full = 3 * 255 - half.AtPage(79, 50, 0) - half.AtPage(79, 50, 1) - half.AtPage(79, 50, 2);
        EXPECT_GT(ink, 0);
        EXPECT_LT(ink, full * 3 / 4);
    }
}

// Points or colours that are not finite skip their triangle or patch; a
// triangle far beyond the page still paints it.
TEST_F(RenderTest, SkipsWhatIsNotFiniteAndCutsWhatLiesFarOut)
{
    // x of 10^300 under a CTM of 10^10: every triangle with an x other
    // than 0 reaches infinity and is lost.
    const std::string huge = "1" + std::string(300, '0') + ".0";
    const Rendered none =
        RenderContent("q 10000000000 0 0 1 0 0 cm /Sh0 sh Q 0 g 80 80 10 10 re f", kShadingResources,
                      {Mesh(4,
                            "/ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
                            "/Decode [0 " +
                                huge + " 0 255 0 1]",
                            Bytes({0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 1, 255, 255, 0}))},
                      DAL::CM_GRAY);
    EXPECT_EQ(none.errorCount, 0u);
    EXPECT_EQ(none.AtPage(50, 50), 255);
    EXPECT_EQ(none.AtPage(85, 85), 0) << "the rest of the page";
    // A triangle reaching millions of pixels beyond the page is cut to it
    // first: the page shows the colours of the triangle's corner near it.
    const Rendered far =
        RenderContent("100000 0 0 100000 -50000 -50000 cm /Sh0 sh", kShadingResources,
                      {Mesh(4, kFreeForm, Bytes({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255}))});
    EXPECT_EQ(far.errorCount, 0u);
    for (const Point& p : std::vector<Point>{{1, 1}, {50, 50}, {98, 98}}) {
        EXPECT_GT(far.AtPage(p.x, p.y, 0), 245) << p.x << "," << p.y;
        EXPECT_LT(far.AtPage(p.x, p.y, 1), 10) << p.x << "," << p.y;
    }
    // A singular CTM paints nothing at all.
    const Rendered singular =
        RenderContent("0 0 0 0 0 0 cm /Sh0 sh", kShadingResources, {Mesh(6, kPatchDict, CoonsSquare())});
    EXPECT_EQ(singular.AtPage(45, 45, 0), 255);
}

// A lattice of 1001 x 501 vertices (a million triangles) renders, and a
// monitor that answers true from its second call stops it inside the mesh.
TEST_F(RenderTest, StopsALargeMeshBetweenTriangles)
{
    const int columns = 1001, rows = 501;
    std::string data;
    data.reserve(std::size_t(columns) * rows * 5);
    // 16-bit coordinates j and i, placed on the page by the CTM, and an
    // 8-bit gray.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            data += Bytes({j >> 8, j & 255, i >> 8, i & 255, (i + j) % 256});
    const std::string mesh = Mesh(5,
                                  "/ColorSpace /DeviceGray /BitsPerCoordinate 16 /BitsPerComponent 8 "
                                  "/Decode [0 65535 0 65535 0 1] /VerticesPerRow " +
                                      std::to_string(columns),
                                  data);
    auto& renderer = RendererFor(OnePagePdf("0.1 0 0 0.2 0 0 cm /Sh0 sh", kShadingResources, {mesh}));
    std::vector<std::uint8_t> buffer(100 * 100, 0xAB);
    DAL::Rendering::PixArray array(buffer.data(), 100, 100, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, {});
    RenderExpectingAbort(renderer, array);
    // Without the monitor the whole mesh paints.
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE,
                    static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
    EXPECT_EQ(renderer.GetErrorCount(), 0u);
    std::size_t painted = 0;
    for (std::uint8_t v : buffer)
        painted += v != 255 && v != 0xAB;
    EXPECT_GT(painted, 9000u);
}

} // namespace
