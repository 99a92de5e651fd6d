// Shadings of all seven types: what each type requires and refuses, which
// member "Function" fills, values kept as read, and shadings made in code
// that could not be read again, which are never written.

#include "DOD/ADP/Shading.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

// Each test puts the numbered objects its dictionaries refer to. Object 9 is a function in one
// test and the plain number 5 in another, so a row copied between tests can change meaning.
class ShadingTest : public DocumentTest {};

// One input and one output, with f(x) = 0 + x^1 * (1 - 0), so 0.25 gives 0.25. Some rows pair it
// with DeviceRGB and must still load, so the number of outputs is not held against the colour
// space.
const char kFunction[] = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";

// Holds everything a type 2 shading requires, so Axial("") loads as a plain dictionary and
// whatever a test sees differently comes from `extra`.
std::string Axial(const std::string& extra)
{
    return "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0] /Function " + std::string(kFunction) + " " +
           extra + " >>";
}

// `widths` carries the bit widths and also "Decode", "VerticesPerRow" or "Function", so a row can
// leave out or spoil one entry. Six "Decode" numbers are enough to load here even though DeviceRGB
// has three components; the count is not matched to the colour space.
std::string MeshDictionary(int type, const std::string& widths)
{
    return "<< /ShadingType " + std::to_string(type) + " /ColorSpace /DeviceRGB " + widths + " >>";
}

TEST_F(ShadingTest, EachTypeLoadsAndWritesBackWhole)
{
    // The rows run through types 1 to 7 in order, and the checks after the loop pick rows 0, 1 and
    // 4 by index. Inserting or moving a row means changing those indices too.
    const struct {
        const char* dictionary;
        // Null for types 1 to 3, which are plain dictionaries; types 4 to 7 must be streams.
        const char* data; // a stream when set
        Shading::ShadingType type;
    } cases[] = {
        {"<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 2 0 2] /Matrix [2 0 0 2 10 20] /Function 9 0 R "
         "/Background [1 0 0] /BBox [0 0 10 10] /AntiAlias true >>",
         nullptr, Shading::TYPE_FUNCTION_BASED},
        {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Domain [0 2] /Extend [false true] "
         "/Function [9 0 R 9 0 R 9 0 R] >>",
         nullptr, Shading::TYPE_AXIAL},
        {"<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [25 25 0 25 25 25] /Function 9 0 R >>", nullptr,
         Shading::TYPE_RADIAL},
        {"<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
         "/Decode [0 100 0 100 0 1 0 1 0 1] >>",
         "\x00\x00\x00\x00\x00\xff\x00\x00", Shading::TYPE_FREE_FORM_TRIANGLE_MESH},
        {"<< /ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 32 /BitsPerComponent 16 /VerticesPerRow "
         "4294967295 /Decode [0 1 0 1 0 1] /Function 9 0 R >>",
         "mesh", Shading::TYPE_LATTICE_FORM_TRIANGLE_MESH},
        {"<< /ShadingType 6 /ColorSpace /DeviceCMYK /BitsPerCoordinate 24 /BitsPerComponent 1 /BitsPerFlag 2 "
         "/Decode [0 1 0 1 0 1 0 1 0 1 0 1] /Custom (kept) >>",
         "patches", Shading::TYPE_COONS_PATCH_MESH},
        {"<< /ShadingType 7 /ColorSpace /DeviceRGB /BitsPerCoordinate 12 /BitsPerComponent 12 /BitsPerFlag 4 "
         "/Decode [0 1 0 1 0 1 0 1 0 1] >>",
         "tensor", Shading::TYPE_TENSOR_PRODUCT_PATCH_MESH},
    };
    // Needed before any row is loaded, because the kind of object behind "9 0 R" decides whether a
    // function member is filled.
    Put(9, kFunction);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        // Bytes such as "mesh" or "patches" are not meant as real vertices. Loading keeps them as
        // they are, so only the dictionary decides whether a row is accepted.
        const COS::ObjectPtr raw = c.data ? Stream(c.dictionary, c.data) : Parse(c.dictionary);
        Shading shading(Doc(), raw);
        EXPECT_EQ(shading.type, c.type);
        EXPECT_FALSE(shading.colorSpace.IsEmpty());
        // Comparing a string with a null character pointer is undefined, so rows without data skip
        // this.
        if (c.data) {
            EXPECT_EQ(shading.data, c.data);
        }
        EXPECT_TRUE(RoundTrips<Shading>(Doc(), raw));
        // The written form is of the same kind, with every entry of the file.
        const COS::ObjectPtr written = shading.SaveSerialize();
        EXPECT_EQ(written->type, raw->type);
        EXPECT_TRUE(TypedRoundTrip::NothingLost(*raw, *written));
    }

    // A round trip alone does not show that an entry was understood, since values of an unexpected
    // form are also kept and written back. These checks look at the members themselves.
    Shading function(Doc(), Parse(cases[0].dictionary));
    EXPECT_EQ(function.domain, (std::vector<double>{0, 2, 0, 2}));
    EXPECT_FALSE(function.matrix.IsIdentity());
    EXPECT_EQ(function.background.size(), 3u);
    EXPECT_TRUE(function.antiAlias);
    EXPECT_TRUE(function.function.IsIndirect());
    Shading axial(Doc(), Parse(cases[1].dictionary));
    EXPECT_EQ(axial.coords.size(), 4u);
    EXPECT_FALSE(axial.extend[0]);
    EXPECT_TRUE(axial.extend[1]);
    // Asserted rather than expected, because the next line dereferences it.
    ASSERT_FALSE(axial.functionArray.IsEmpty());
    EXPECT_EQ(axial.functionArray->size(), 3u);
    Shading lattice(Doc(), Stream(cases[4].dictionary, "x"));
    // 4294967295 is 2^32 - 1, the largest value 32 unsigned bits hold; a signed or narrower member
    // would not return it.
    EXPECT_EQ(lattice.verticesPerRow, 4294967295u);
    EXPECT_EQ(lattice.bitsPerCoordinate, 32);
}

TEST_F(ShadingTest, RefusedShadings)
{
    // Object 9 is deliberately no function. A type 2 shading still loads with such a "Function"
    // and leaves both function members empty, so the axial rows that name it are refused for their
    // "Coords", while the row with no "Function" at all is refused for that.
    Put(9, "5");
    // Two numbers are chosen to catch narrowing before the range check: 264 - 256 = 8 would pass
    // as a coordinate width, and 4294967301 - 2^32 = 5 would pass as a row length. One vertex per
    // row is refused, while the lattice after the loop loads with two.
    const struct {
        std::string dictionary;
        // Lets a row put an otherwise good dictionary in the wrong form, such as an axial shading
        // as a stream or a patch mesh as a plain dictionary.
        bool stream;
    } cases[] = {
        {"<< /ShadingType 0 /ColorSpace /DeviceGray >>", false},
        {"<< /ShadingType 8 /ColorSpace /DeviceGray >>", false},
        {"<< /ShadingType /Axial /ColorSpace /DeviceGray >>", false},
        {"<< /ColorSpace /DeviceGray /Coords [0 0 1 1] >>", false},
        {"<< /ShadingType 2 /Coords [0 0 100 0] /Function " + std::string(kFunction) + " >>", false},
        {"<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0 5] /Function 9 0 R >>", false},
        {"<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 /x 0] /Function 9 0 R >>", false},
        {"<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0 0 100 0] /Function 9 0 R >>", false},
        {"<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0] >>", false},
        {"<< /ShadingType 1 /ColorSpace /DeviceGray >>", false},
        {"<< /ShadingType 1 /ColorSpace /DeviceGray /Function 9 0 R >>", true},
        {Axial(""), true},
        {MeshDictionary(6, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1]"), false},
        // Widths outside their sets, at any width: none wraps into an
        // allowed one.
        {MeshDictionary(4, "/BitsPerCoordinate 3 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1]"), true},
        {MeshDictionary(4, "/BitsPerCoordinate 264 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1]"), true},
        {MeshDictionary(4, "/BitsPerCoordinate 8 /BitsPerComponent 32 /BitsPerFlag 8 /Decode [0 1 0 1 0 1]"), true},
        {MeshDictionary(4, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 1 /Decode [0 1 0 1 0 1]"), true},
        {MeshDictionary(6, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 0 /Decode [0 1 0 1 0 1]"), true},
        {MeshDictionary(7, "/BitsPerCoordinate 8 /BitsPerComponent 8 /Decode [0 1 0 1 0 1]"), true},
        {MeshDictionary(5, "/BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 1 /Decode [0 1 0 1 0 1]"), true},
        {MeshDictionary(5, "/BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 4294967301 /Decode [0 1 0 1 0 1]"),
         true},
        {MeshDictionary(5, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1]"), true},
        {MeshDictionary(4, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0]"), true},
        {MeshDictionary(4, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8"), true},
        {MeshDictionary(4, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 /x 1]"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        const COS::ObjectPtr raw = c.stream ? Stream(c.dictionary, "data") : Parse(c.dictionary);
        // The temporary exists only to run the loading constructor: the refusal has to come from
        // there, not from a later use of a member.
        EXPECT_EQ(CodeOf([&] { Shading(Doc(), raw); }), ERR_PDF_SYNTAX);
        // Create reads a direct shading at once and lets the error pass.
        EXPECT_EQ(CodeOf([&] { Shading::Create(Doc(), raw, false); }), ERR_PDF_SYNTAX);
    }
    // A type 5 shading does not read "BitsPerFlag": 3 is kept as read.
    const COS::ObjectPtr lattice = Stream(
        MeshDictionary(5, "/BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 2 /BitsPerFlag 3 /Decode []"), "x");
    EXPECT_TRUE(RoundTrips<Shading>(Doc(), lattice));
}

TEST_F(ShadingTest, FunctionFillsOneMemberByItsKind)
{
    // Object 7 is a single function, 8 an array mixing a direct function with a reference, and 9
    // neither, so each kind is also reached through a reference.
    Put(7, kFunction);
    Put(8, std::string("[") + kFunction + " 7 0 R]");
    Put(9, "5");
    const struct {
        const char* function;
        bool single;
        bool array;
    } cases[] = {
        {"7 0 R", true, false},
        {"8 0 R", false, true},
        {"9 0 R", false, false},
        {"12 0 R", false, false}, // no such object
        {"<< /FunctionType 2 /Domain [0 1] /N 1 >>", true, false},
        {"[<< /FunctionType 2 /Domain [0 1] /N 1 >> 7 0 R]", false, true},
        {"<< /FunctionType 2 >>", false, false}, // refused by its class
        {"5", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        const COS::ObjectPtr raw = Parse(
            std::string("<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Function ") + c.function + " >>");
        // Every row must load, including those that fill neither member: a "Function" that is
        // present but unusable is tolerated, unlike a missing one.
        Shading shading(Doc(), raw);
        EXPECT_EQ(!shading.function.IsEmpty(), c.single);
        EXPECT_EQ(!shading.functionArray.IsEmpty(), c.array);
        // What is filled can be used: the referenced object is of its kind.
        if (c.single) {
            EXPECT_EQ(shading.function->type, Function::FUNCTION_EXPONENTIAL);
        }
        if (c.array) {
            EXPECT_EQ(shading.functionArray->size(), 2u);
        }
        // Written once, as read.
        const COS::ConstObjectPtr written = shading.SaveSerialize()->dictionary.Get("Function");
        // Also holds when both members are empty, so the value comes from what was read. The
        // comparison is with the parsed text, so "7 0 R" must stay a reference and not be
        // expanded.
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->IsEqual(*Parse(c.function))) << Text(written);
        EXPECT_TRUE(RoundTrips<Shading>(Doc(), raw));
    }
}

TEST_F(ShadingTest, ValuesOfAnotherFormAndDefaultsAreKept)
{
    Put(9, kFunction);
    // Two sorts of entry that a writer working from the members alone would lose: malformed ones,
    // such as a "BBox" of three numbers, and ones that spell out a default, such as "/Extend
    // [false false]".
    const char* const extras[] = {
        "/Domain [0 1]",         "/Domain [0 1 0]",  "/Extend [true]",         "/Extend [true 5]",
        "/Extend [false false]", "/Background []",   "/Background [1 /x]",     "/BBox [0 0 1]",
        "/AntiAlias 1",          "/AntiAlias false", "/My:Key << /A [1 2] >>",
    };
    for (const char* extra : extras) {
        SCOPED_TRACE(extra);
        EXPECT_TRUE(RoundTrips<Shading>(Doc(), Parse(Axial(extra))));
    }
    // Five numbers are too many for "Domain" and too few for "Matrix", and neither may be taken in
    // part. The third value is a proper matrix equal to the identity, which must be written back
    // although the member looks untouched.
    for (const char* extra : {"/Domain [0 1 0 1 0]", "/Matrix [2 0 0 2 10]", "/Matrix [1 0 0 1 0 0]"}) {
        SCOPED_TRACE(extra);
        const COS::ObjectPtr raw =
            Parse(std::string("<< /ShadingType 1 /ColorSpace /DeviceRGB /Function 9 0 R ") + extra + " >>");
        Shading shading(Doc(), raw);
        EXPECT_TRUE(shading.domain.empty());
        EXPECT_TRUE(shading.matrix.IsIdentity());
        EXPECT_TRUE(RoundTrips<Shading>(Doc(), raw));
    }

    // A colour space of another kind leaves the member empty and is kept.
    Shading number(Doc(), Parse("<< /ShadingType 2 /ColorSpace 5 /Coords [0 0 1 0] /Function 9 0 R >>"));
    // Only a missing "ColorSpace" is refused; one of the wrong kind loads.
    EXPECT_TRUE(number.colorSpace.IsEmpty());
    EXPECT_EQ(Text(number.SaveSerialize()->dictionary.Get("ColorSpace")), "5");

    // A member changed after loading is written instead of the kept value.
    Shading changed(Doc(), Parse(Axial("/Extend [true]")));
    // The file's one-element array never filled the member, so this also shows that a kept
    // malformed value gives way once the member is set.
    changed.extend = {{true, true}};
    EXPECT_EQ(Text(changed.SaveSerialize()->dictionary.Get("Extend")), "[true true]");

    // "Decode" read as an empty array is written back as one.
    const COS::ObjectPtr empty = Stream(
        MeshDictionary(7, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [] /Function 9 0 R"), "x");
    Shading mesh(Doc(), empty);
    // The empty member has to be told apart from a missing "Decode", which is refused for a mesh,
    // so dropping the entry on writing would make the shading unreadable.
    EXPECT_TRUE(mesh.decode.empty());
    EXPECT_EQ(Text(mesh.SaveSerialize()->dictionary.Get("Decode")), "[]");
    EXPECT_TRUE(RoundTrips<Shading>(Doc(), empty));
}

TEST_F(ShadingTest, ShadingsMadeInCodeAreWrittenOnlyWhenReadable)
{
    // A type outside 1 to 7 is a caller's mistake here and gets ERR_WRONG_PARAM; the same number
    // in a file gives ERR_PDF_SYNTAX.
    for (int type : {0, 8, -1})
        EXPECT_EQ(CodeOf([&] { Shading(static_cast<Shading::ShadingType>(type)); }), ERR_WRONG_PARAM);

    // A newly made shading has no colour space yet, so no type can be written straight away.
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        Shading shading(static_cast<Shading::ShadingType>(type));
        EXPECT_EQ(CodeOf([&] { shading.SaveSerialize(); }), ERR_INCONSISTENCY);
    }

    // Required members are added one at a time, with a save after each. The order matters: each
    // refusal shows that what is set so far is not enough, until "Coords" completes the shading.
    Shading axial(Shading::TYPE_AXIAL);
    axial.colorSpace = ColorSpace::Create(Doc(), Parse("/DeviceRGB"), false);
    EXPECT_EQ(CodeOf([&] { axial.SaveSerialize(); }), ERR_INCONSISTENCY);
    axial.function = Function::Create(Doc(), Parse(kFunction), false);
    EXPECT_EQ(CodeOf([&] { axial.SaveSerialize(); }), ERR_INCONSISTENCY);
    axial.coords = {0, 0, 1, 1};
    const COS::ObjectPtr written = axial.SaveSerialize();
    EXPECT_EQ(Shading(Doc(), written).coords, axial.coords);

    Shading mesh(Shading::TYPE_COONS_PATCH_MESH);
    mesh.colorSpace = ColorSpace::Create(Doc(), Parse("/DeviceGray"), false);
    mesh.decode = {0, 1, 0, 1, 0, 1};
    EXPECT_EQ(CodeOf([&] { mesh.SaveSerialize(); }), ERR_INCONSISTENCY); // no flag width
    // The coordinate and component widths are never set here, yet the mesh can now be written and
    // read again, so their initial values are allowed ones. Only the flag width must be chosen.
    mesh.bitsPerFlag = 8;
    mesh.data = "patch data";
    const COS::ObjectPtr stream = mesh.SaveSerialize();
    ASSERT_EQ(stream->type, COS::OBJ_STREAM);
    EXPECT_EQ(Shading(Doc(), stream).data, "patch data");
    // Seven numbers no longer form pairs of limits. The same object was written a moment ago, so
    // the check has to run on every save.
    mesh.decode.push_back(1);
    EXPECT_EQ(CodeOf([&] { mesh.SaveSerialize(); }), ERR_INCONSISTENCY);
}

TEST_F(ShadingTest, ReferencesAndSwapping)
{
    Put(5, "5");
    // The length is given explicitly because the data begins with a zero byte, where a plain
    // literal would end and leave an empty string.
    Put(6, Stream(MeshDictionary(4, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1] "
                                    "/Domain [0 1]"),
                  std::string("\x00\x01\x02\x03", 4)));
    Put(7, Parse(Axial("/Domain [0 1]")));
    // With true, an object of the wrong kind gives an empty pointer and no error, whether it is
    // referenced or direct.
    EXPECT_TRUE(Shading::Create(Doc(), Parse("5 0 R"), true).IsEmpty());
    // With false, a reference is accepted unread, so the pointer is not empty and the error
    // appears only at the first dereference below. A direct object is read at once instead.
    Shading::Ptr number = Shading::Create(Doc(), Parse("5 0 R"), false);
    ASSERT_FALSE(number.IsEmpty());
    EXPECT_EQ(CodeOf([&] { (void)number->type; }), ERR_PDF_SYNTAX);
    EXPECT_TRUE(Shading::Create(Doc(), Parse("/Name"), true).IsEmpty());

    Shading::Ptr mesh = Shading::Create(Doc(), Parse("6 0 R"), true);
    Shading::Ptr axial = Shading::Create(Doc(), Parse("7 0 R"), true);
    ASSERT_FALSE(mesh.IsEmpty());
    ASSERT_FALSE(axial.IsEmpty());
    // Swapped out after a change and loaded again: nothing lost, the data
    // and the kept default included.
    EXPECT_TRUE(TypedRoundTrip::SwapsBackTheSame(Doc(), axial, mesh));
    // [0 1] is the default for an axial "Domain", but it stood in the file, so the member holds it
    // and must still do so after reloading.
    EXPECT_EQ(axial->domain, (std::vector<double>{0, 1}));
    EXPECT_TRUE(TypedRoundTrip::SwapsBackTheSame(Doc(), mesh, axial));
    EXPECT_EQ(mesh->data, std::string("\x00\x01\x02\x03", 4));
}

} // namespace
} // namespace TypedValuesTest
