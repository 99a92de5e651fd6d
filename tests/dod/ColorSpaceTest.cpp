// Typed colour spaces: every family read from names and arrays and written
// back, the CIE parameter dictionaries with their defaults and repairs, the
// document-free form of inline images, and hostile arrays (empty, huge hival,
// short colour tables, spaces that lead back to themselves) ending in clean
// errors.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary_CS_DeviceN_Attributes.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_ICC_Profile.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using ADP::ColorSpace;

// Objects stored with Put under a number are what references such as 20 0 R in the texts lead to.
// Load, LoadCode and Written read a text with the document at hand, FreeCode with the constructor
// that has none.
class ColorSpaceTest : public DocumentTest {
protected:
    ColorSpace Load(const std::string& text) { return ColorSpace(Doc(), Parse(text)); }
    // Builds the space and throws it away; the result is the code of the error raised, or
    // ERR_SUCCESS when there was none.
    ErrorCode LoadCode(const std::string& text)
    {
        return CodeOf([&] { ColorSpace(Doc(), Parse(text)); });
    }
    // Text of one reading and writing. Applied to its own result it shows whether the written form
    // is stable.
    std::string Written(const std::string& text) { return Text(Load(text).SaveSerialize()); }
    ErrorCode FreeCode(const std::string& text)
    {
        return CodeOf([&] { ColorSpace(Parse(text)); });
    }
};

TEST_F(ColorSpaceTest, DeviceFamiliesAndPattern)
{
    // Short names come back as full ones, and a device space given as an array comes back as a
    // bare name, its further elements ignored. CalCMYK is read as DeviceCMYK and its dictionary
    // dropped. Pattern goes the other way: it is written as an array even when it was read as a
    // name.
    const struct {
        const char* text;
        ColorSpace::Type type;
        const char* written;
    } cases[] = {
        {"/G", ColorSpace::TYPE_DEVICE_GRAY, "/DeviceGray"},
        {"/DeviceGray", ColorSpace::TYPE_DEVICE_GRAY, "/DeviceGray"},
        {"[/RGB 7 8]", ColorSpace::TYPE_DEVICE_RGB, "/DeviceRGB"},
        {"/CMYK", ColorSpace::TYPE_DEVICE_CMYK, "/DeviceCMYK"},
        {"/CalCMYK", ColorSpace::TYPE_DEVICE_CMYK, "/DeviceCMYK"},
        {"[/CalCMYK << /WhitePoint [1 1 1] >>]", ColorSpace::TYPE_DEVICE_CMYK, "/DeviceCMYK"},
        {"/Pattern", ColorSpace::TYPE_PATTERN, "[/Pattern]"},
        {"[/Pattern]", ColorSpace::TYPE_PATTERN, "[/Pattern]"},
        {"[/Pattern /DeviceRGB]", ColorSpace::TYPE_PATTERN, "[/Pattern/DeviceRGB]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ColorSpace cs = Load(c.text);
        EXPECT_EQ(cs.type, c.type);
        EXPECT_EQ(Text(cs.SaveSerialize()), c.written);
    }
    EXPECT_EQ(Load("[/Pattern /RGB]").pattern.base->type, ColorSpace::TYPE_DEVICE_RGB);
    EXPECT_TRUE(Load("/Pattern").pattern.base.IsEmpty());
}

TEST_F(ColorSpaceTest, MalformedSpacesAreRefused)
{
    // The hival must lie in 0 to 255 and the table must hold (hival + 1) times the components of
    // the base: 2 x 3 = 6 bytes for DeviceRGB with hival 1, where 5 are given, and 4 for
    // DeviceCMYK with hival 0, where 3 are given. 4294967297 is 2^32 + 1: cut to 32 bits it would
    // become 1, and the six bytes beside it would then be a full table, so the range has to be
    // checked before any narrowing.
    for (const char* text :
         {"[]", "/Foo", "/Indexed", "[/Foo]", "[1 /DeviceRGB]", "<< /A 1 >>", "5", "null", "(x)",
          "[/Pattern /DeviceRGB 1]", "[/ICCBased]", "[/ICCBased << /N 3 >>]", "[/Indexed /DeviceRGB 1]",
          "[/Indexed 5 1 <000000000000>]", "[/Indexed /DeviceRGB /a <000000000000>]", "[/Indexed /DeviceRGB 1 7]",
          "[/Indexed /DeviceRGB 256 <00>]", "[/Indexed /DeviceRGB -1 <00>]",
          "[/Indexed /DeviceRGB 4294967297 <000000000000>]",
          // Colour tables shorter than (hival + 1) entries.
          "[/Indexed /DeviceRGB 1 <0000000000>]", "[/Indexed /DeviceCMYK 0 <000000>]",
          "[/Indexed [/DeviceN [/a /b] /DeviceGray 9 0 R] 1 <000000>]", "[/Separation /Spot]",
          "[/Separation (Spot) /DeviceGray 9 0 R]", "[/Separation /Spot 5 9 0 R]", "[/DeviceN [] /DeviceCMYK 9 0 R]",
          "[/DeviceN [/a (b)] /DeviceCMYK 9 0 R]", "[/DeviceN /a /DeviceCMYK 9 0 R]", "[/DeviceN [/a] /DeviceCMYK 9]",
          "[/DeviceN [/a] /DeviceCMYK]", "[/CalGray]", "[/CalGray 5]", "[/Lab << >>]",
          // A tint transform that is no function.
          "[/Separation /Spot /DeviceGray 7]", "[/Separation /Spot /DeviceGray /F]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LoadCode(text), ERR_PDF_SYNTAX);
    }
    // A hival written as a real is no integer.
    EXPECT_EQ(LoadCode("[/Indexed /DeviceRGB 3.9 <000000000000000000000000>]"), ERR_WRONG_FORMAT);
    // A null object and a type that names no family are mistakes of the caller, not of the file,
    // hence ERR_WRONG_PARAM and not a syntax error.
    EXPECT_EQ(CodeOf([&] { ColorSpace(Doc(), COS::ConstObjectPtr()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] { ColorSpace(static_cast<ColorSpace::Type>(11)); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] { ColorSpace(static_cast<ColorSpace::Type>(-1)); }), ERR_WRONG_PARAM);
    ColorSpace broken(ColorSpace::TYPE_DEVICE_RGB);
    // The type is an open field and can be overwritten after the constructor has checked it, so
    // writing has to check it again. There it is an inconsistency of the object, with a code of
    // its own.
    broken.type = static_cast<ColorSpace::Type>(12);
    EXPECT_EQ(CodeOf([&] { broken.SaveSerialize(); }), ERR_INCONSISTENCY);
}

TEST_F(ColorSpaceTest, IndexedTables)
{
    // The table in the forms a reference can lead to: 20 a stream and 21 a string of the right
    // length, 22 a number, 23 a stream of 3 bytes where two RGB entries need 6.
    Put(20, Stream("<< /Length 6 >>", "abcdef"));
    Put(21, "(ghijkl)");
    Put(22, "42");
    Put(23, Stream("<< >>", "abc"));

    ColorSpace direct = Load("[/I /RGB 1 (abcdef)]");
    EXPECT_EQ(direct.type, ColorSpace::TYPE_INDEXED);
    EXPECT_EQ(direct.indexed.hival, 1);
    EXPECT_EQ(direct.indexed.lookupString, "abcdef");
    EXPECT_EQ(direct.indexed.base->type, ColorSpace::TYPE_DEVICE_RGB);
    EXPECT_EQ(Text(direct.SaveSerialize()), "[/Indexed/DeviceRGB 1(abcdef)]");

    // The largest table: 512 hex digits are 256 bytes, one for each index from 0 to 255 in a base
    // of one component.
    ColorSpace full = Load("[/Indexed /DeviceGray 255 <" + std::string(512, '7') + ">]");
    EXPECT_EQ(full.indexed.hival, 255);

    // A table in a stream stays an object of its own: lookupString is left empty and the reference
    // is written back. Code that wants the table has to look in both fields.
    ColorSpace stream = Load("[/Indexed /DeviceRGB 1 20 0 R]");
    EXPECT_TRUE(stream.indexed.lookupString.empty());
    ASSERT_FALSE(stream.indexed.lookupStream.IsEmpty());
    EXPECT_EQ(stream.indexed.lookupStream->Data, "abcdef");
    EXPECT_EQ(Text(stream.SaveSerialize()), "[/Indexed/DeviceRGB 1 20 0 R]");

    // A string reached by reference is taken into the space. It is written back directly, and the
    // reference to object 21 is gone from the array.
    ColorSpace string = Load("[/Indexed /DeviceRGB 1 21 0 R]");
    EXPECT_TRUE(string.indexed.lookupStream.IsEmpty());
    EXPECT_EQ(string.indexed.lookupString, "ghijkl");
    EXPECT_EQ(Text(string.SaveSerialize()), "[/Indexed/DeviceRGB 1(ghijkl)]");

    EXPECT_EQ(LoadCode("[/Indexed /DeviceRGB 1 22 0 R]"), ERR_PDF_SYNTAX);
    EXPECT_EQ(LoadCode("[/Indexed /DeviceRGB 1 23 0 R]"), ERR_PDF_SYNTAX) << "a stream table too short";
    // Just the failure is asked for here, not a particular code: nothing was stored under 99.
    EXPECT_NE(LoadCode("[/Indexed /DeviceRGB 1 99 0 R]"), ERR_SUCCESS);

    // A base whose components cannot be told is not measured against.
    ColorSpace pattern = Load("[/Indexed /Pattern 3 <00>]");
    // Pattern has a component count of 0, so the table has no length to be measured against. One
    // byte passes although hival 3 means four entries.
    EXPECT_EQ(pattern.indexed.base->type, ColorSpace::TYPE_PATTERN);

    // A space made by family starts with hival 0, an empty table and no base. The absent base is
    // left out of the array, which then has three elements and not four.
    ColorSpace made(ColorSpace::TYPE_INDEXED);
    EXPECT_EQ(Text(made.SaveSerialize()), "[/Indexed 0()]");
    // A stream cannot stand inside an array: a direct table stream is an
    // error on saving, not a broken file.
    made.indexed.lookupStream = ADP::StreamPtr(new ADP::Stream());
    EXPECT_EQ(CodeOf([&] { made.SaveSerialize(); }), ERR_WRONG_PARAM);
}

TEST_F(ColorSpaceTest, GenericStreamKeepsItsEntries)
{
    // The stream carries a /Filter, yet Data equals the bytes as they stand: this class does not
    // decode them. On saving, /Length, /Filter and /DL go, and of the five entries /Private and
    // /Type remain.
    const COS::ObjectPtr raw = Stream("<< /Length 3 /Filter /FlateDecode /DL 3 /Private [1 2] /Type /X >>", "abc");
    ADP::Stream stream(Doc(), raw);
    EXPECT_EQ(stream.Data, raw->value);
    const COS::ObjectPtr saved = stream.SaveSerialize();
    EXPECT_EQ(saved->value, raw->value);
    // Every entry but those of the stored form.
    ASSERT_EQ(saved->dictionary.Size(), 2u);
    EXPECT_EQ(saved->dictionary[0].key, "Private");
    EXPECT_EQ(Text(saved->dictionary.Get("Type")), "/X");
    // The constructor raises an error for an object that is no stream, while Create answers with
    // an empty pointer. For a direct object it does so whether its last argument is true or false.
    EXPECT_EQ(CodeOf([&] { ADP::Stream(Doc(), Parse("<< /A 1 >>")); }), ERR_PDF_SYNTAX);
    EXPECT_TRUE(ADP::Stream::Create(Doc(), Parse("<< /A 1 >>"), false).IsEmpty());
    EXPECT_TRUE(ADP::Stream::Create(Doc(), Parse("(string)"), true).IsEmpty());
}

TEST_F(ColorSpaceTest, SeparationDeviceNAndICCBased)
{
    // The shared objects: 9 is a tint transform with four outputs, to suit DeviceCMYK, 10 a
    // profile of three components, and 11 a dictionary of DeviceN attributes.
    Put(9, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>");
    Put(10, Stream("<< /N 3 /Alternate /DeviceRGB >>", "profile"));
    Put(11, "<< /Subtype /NChannel >>");

    // The function stands directly in the array, so it has no object number and must be written
    // out in full inside the space.
    ColorSpace separation = Load("[/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /N 1 >>]");
    EXPECT_EQ(separation.separation.name, "Gold");
    EXPECT_EQ(separation.separation.alternate->type, ColorSpace::TYPE_DEVICE_CMYK);
    EXPECT_TRUE(separation.separation.tintTransform.IsDirect());
    EXPECT_EQ(Text(separation.SaveSerialize()), "[/Separation/Gold/DeviceCMYK<</FunctionType 2/Domain[0. 1.]/N 1.>>]");
    // A tint transform that is no function would be lost on writing: refused, as for DeviceN.
    EXPECT_EQ(LoadCode("[/Separation /Gold /DeviceCMYK 5]"), ERR_PDF_SYNTAX);

    // In a PDF name #20 stands for the byte 0x20, a space, so /Spot#201 is read as "Spot 1".
    // Writing has to escape it again: /Spot 1 would be read as the name Spot followed by the
    // number 1.
    ColorSpace deviceN = Load("[/DeviceN [/Cyan /Spot#201] /DeviceCMYK 9 0 R 11 0 R]");
    EXPECT_EQ(deviceN.deviceN.names, (std::vector<std::string>{"Cyan", "Spot 1"}));
    EXPECT_TRUE(deviceN.deviceN.attributes.IsIndirect());
    const std::string written = Text(deviceN.SaveSerialize());
    EXPECT_EQ(written, "[/DeviceN[/Cyan/Spot#201]/DeviceCMYK 9 0 R 11 0 R]");
    EXPECT_EQ(Written(written), written) << "names come back as names";
    // Attributes are optional, so a value that is no dictionary is dropped and the space still
    // loads. The tint transform is required, and a bad one refuses the whole space.
    EXPECT_TRUE(Load("[/DeviceN [/a] /DeviceGray 9 0 R 5]").deviceN.attributes.IsEmpty());
    ColorSpace directAttributes = Load("[/DeviceN [/a] /DeviceGray 9 0 R << /Subtype /DeviceN >>]");
    EXPECT_EQ(directAttributes.deviceN.attributes->subtype->Value, "DeviceN");
    EXPECT_EQ(Text(directAttributes.SaveSerialize()), "[/DeviceN[/a]/DeviceGray 9 0 R<</Subtype/DeviceN>>]");
    // A dictionary function may stand directly in a DeviceN space too.
    EXPECT_TRUE(
        Load("[/DeviceN [/a] /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]").deviceN.tintTransform.IsDirect());

    ColorSpace icc = Load("[/ICCBased 10 0 R]");
    // The count comes from the profile's /N. The alternate is loaded with the profile and belongs
    // to it, so the written array holds nothing but the reference.
    EXPECT_EQ(icc.iccBased.profile->n, 3);
    EXPECT_EQ(icc.iccBased.profile->alternate->type, ColorSpace::TYPE_DEVICE_RGB);
    EXPECT_EQ(Text(icc.SaveSerialize()), "[/ICCBased 10 0 R]");
    // An ICC-based base gives its count to the Indexed table check.
    EXPECT_NO_THROW(Load("[/Indexed [/ICCBased 10 0 R] 1 <000000000000>]"));
    // Two entries of three components need 6 bytes and the table has 5.
    EXPECT_EQ(LoadCode("[/Indexed [/ICCBased 10 0 R] 1 <0000000000>]"), ERR_PDF_SYNTAX);
}

TEST_F(ColorSpaceTest, SpacesThatLeadBackToThemselvesAreDamage)
{
    // Loops of several shapes: 30 is its own base, 31 and 32 lead to each other, 33 returns
    // through its alternate, 34 through the /Alternate of a profile stream, and 36 through two
    // direct arrays nested in it. A guard that watched base spaces alone would miss some of them.
    Put(30, "[/Indexed 30 0 R 0 <00>]");
    Put(31, "[/Pattern 32 0 R]");
    Put(32, "[/Pattern 31 0 R]");
    Put(33, "[/Separation /S 33 0 R 9 0 R]");
    Put(34, "[/ICCBased 35 0 R]");
    Put(35, Stream("<< /N 1 /Alternate 34 0 R >>", "p"));
    Put(36, "[/Indexed [/Indexed [/Pattern 36 0 R] 0 <00>] 0 <00>]");
    for (int n : {30, 31, 33, 34, 36}) {
        SCOPED_TRACE(n);
        // With false as the last argument Create does not look at the target, so the pointer is
        // made even for a damaged space.
        ADP::ColorSpacePtr cs = ColorSpace::Create(Doc(), Parse(std::to_string(n) + " 0 R"), false);
        ASSERT_FALSE(cs.IsEmpty());
        // The first access loads the space and follows its chain, so the error comes here. It is
        // ERR_PDF_STRUCTURE, since each object is well formed and only their links are wrong.
        EXPECT_EQ(CodeOf([&] { cs->type; }), ERR_PDF_STRUCTURE);
    }
    // The same base reached twice is fine.
    Put(37, "[/Indexed /DeviceGray 0 <00>]");
    EXPECT_NO_THROW(Load("[/Pattern [/Indexed 37 0 R 0 <00>]]"));
    // A chain deeper than any real file.
    for (int n = 40; n < 80; ++n)
        Put(n, "[/Pattern " + std::to_string(n + 1) + " 0 R]");
    // Ends the chain properly in a device space, so the refusal below is due to its depth and not
    // to a loop or a reference that leads nowhere.
    Put(80, "/DeviceRGB");
    EXPECT_EQ(LoadCode("[/Pattern 40 0 R]"), ERR_PDF_STRUCTURE);
    // The same chain entered near its end: objects 75 to 79 are patterns and 80 is DeviceRGB,
    // which stays within the limit. The second base looked at here is object 76.
    EXPECT_EQ(Load("[/Pattern 75 0 R]").pattern.base->pattern.base->type, ColorSpace::TYPE_PATTERN);
}

// Two rules meet here. The white point is required, with Y exactly 1 and X and Z above 0, and a
// bad one refuses the space. The other entries are optional, and an unusable one gives way to its
// default, which is not written.
TEST_F(ColorSpaceTest, CIEParameters)
{
    // Repairs differ by entry. One bad gamma drops the whole array: [2.2 0 2.2] goes. A black
    // point with a negative number is dropped too, but in [0.1 /x 0.3] reading ends at the name
    // and the rest stays 0, giving [0.1 0. 0.]. An identity matrix is the default and so is left
    // out. A Lab range may have equal ends, as in [5 5 0 0], but not reversed ones, as in [10 -10
    // 0 0].
    const struct {
        const char* text;
        const char* written; // null: refused with ERR_PDF_SYNTAX
    } cases[] = {
        {"[/CalGray << /WhitePoint [0.9505 1 1.089] >>]", "[/CalGray<</WhitePoint[0.9505 1. 1.089]>>]"},
        {"[/CalGray << /WhitePoint [0.9505 1.0001 1.089] >>]", nullptr},
        {"[/CalGray << /WhitePoint [0 1 1] >>]", nullptr},
        {"[/CalGray << /WhitePoint [1 1 0] >>]", nullptr},
        {"[/CalGray << /WhitePoint [1 1] >>]", nullptr},
        {"[/CalGray << /WhitePoint [1 /a 1] >>]", nullptr},
        {"[/CalGray << /Gamma 2 >>]", nullptr},
        {"[/CalGray << /WhitePoint [1 1 1] /BlackPoint [-0.1 0 0] >>]", "[/CalGray<</WhitePoint[1. 1. 1.]>>]"},
        {"[/CalGray << /WhitePoint [1 1 1] /BlackPoint [0.1 /x 0.3] >>]",
         "[/CalGray<</WhitePoint[1. 1. 1.]/BlackPoint[0.1 0. 0.]>>]"},
        {"[/CalGray << /WhitePoint [1 1 1] /Gamma 2.2 >>]", "[/CalGray<</WhitePoint[1. 1. 1.]/Gamma 2.2>>]"},
        {"[/CalGray << /WhitePoint [1 1 1] /Gamma 0 >>]", "[/CalGray<</WhitePoint[1. 1. 1.]>>]"},
        {"[/CalGray << /WhitePoint [1 1 1] /Gamma -1 >>]", "[/CalGray<</WhitePoint[1. 1. 1.]>>]"},
        {"[/CalGray << /WhitePoint [1 1 1] /Gamma [2] >>]", "[/CalGray<</WhitePoint[1. 1. 1.]>>]"},
        {"[/CalRGB << /WhitePoint [1 1 1] /Gamma [2.2 0 2.2] /Matrix [1 0 0 0 1 0 0 0 1] >>]",
         "[/CalRGB<</WhitePoint[1. 1. 1.]>>]"},
        {"[/CalRGB << /WhitePoint [1 1 1] /Gamma [1.8 2 2.2] /Matrix [1 2 3] >>]",
         "[/CalRGB<</WhitePoint[1. 1. 1.]/Gamma[1.8 2. 2.2]>>]"},
        {"[/CalRGB << /WhitePoint [1 1 1] /Matrix [0.4 0.2 0 0.3 0.7 0.1 0.2 0.1 0.9] >>]",
         "[/CalRGB<</WhitePoint[1. 1. 1.]/Matrix[0.4 0.2 0. 0.3 0.7 0.1 0.2 0.1 0.9]>>]"},
        {"[/Lab << /WhitePoint [1 1 1] /Range [0 100 -50 50] >>]",
         "[/Lab<</WhitePoint[1. 1. 1.]/Range[0. 100. -50. 50.]>>]"},
        {"[/Lab << /WhitePoint [1 1 1] /Range [10 -10 0 0] >>]", "[/Lab<</WhitePoint[1. 1. 1.]>>]"},
        {"[/Lab << /WhitePoint [1 1 1] /Range [5 5 0 0] >>]", "[/Lab<</WhitePoint[1. 1. 1.]/Range[5. 5. 0. 0.]>>]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.written) {
            EXPECT_EQ(LoadCode(c.text), ERR_PDF_SYNTAX);
            continue;
        }
        const std::string written = Written(c.text);
        EXPECT_EQ(written, c.written);
        // Reading the written text must change nothing more, so a repair is complete after one
        // pass and saving a file repeatedly does not make it drift.
        EXPECT_EQ(Written(written), written);
    }

    ColorSpace gray = Load("[/CalGray << /WhitePoint [0.9505 1 1.089] >>]");
    EXPECT_EQ(gray.type, ColorSpace::TYPE_CAL_GRAY);
    EXPECT_EQ(gray.calGray.gamma, 1.0);
    EXPECT_EQ(gray.calGray.blackPoint[0], 0.0);
    // The space is CalGray, yet its white point is read through the Lab record. Code may rely on
    // this for any CIE space, so a change to one of these records must keep the white point in the
    // same place in all of them.
    EXPECT_EQ(gray.lab.whitePoint[2], 1.089) << "the white point lies at one place in every CIE record";

    // The parameter dictionary may be given by reference, in every family;
    // it is written back directly.
    Put(50, "<< /WhitePoint [0.95 1 1.09] /Gamma 1.8 >>");
    // The white point of dictionary 52 is itself a reference, so references are followed at two
    // levels: to the dictionary and from its entry to the array.
    Put(51, "[0.95 1 1.09]");
    Put(52, "<< /WhitePoint 51 0 R >>");
    EXPECT_EQ(Written("[/CalGray 50 0 R]"), "[/CalGray<</WhitePoint[0.95 1. 1.09]/Gamma 1.8>>]");
    EXPECT_EQ(Written("[/CalRGB 52 0 R]"), "[/CalRGB<</WhitePoint[0.95 1. 1.09]>>]");
    // Dictionary 52 has no /Range, so the default upper limit stands.
    EXPECT_EQ(Load("[/Lab 52 0 R]").lab.range[1], 100.0);
    // Object 51 is an array and 99 was not stored; neither gives a parameter dictionary, and both
    // end in the same error.
    EXPECT_EQ(LoadCode("[/CalRGB 51 0 R]"), ERR_PDF_SYNTAX);
    EXPECT_EQ(LoadCode("[/CalRGB 99 0 R]"), ERR_PDF_SYNTAX);

    // The family constructor's defaults.
    ColorSpace lab(ColorSpace::TYPE_LAB);
    // The range holds a minimum and a maximum for each of two axes, so index 0 is the first
    // minimum and index 3 the last maximum.
    EXPECT_EQ(lab.lab.range[0], -100.0);
    EXPECT_EQ(lab.lab.range[3], 100.0);
    EXPECT_EQ(lab.lab.whitePoint[1], 1.0);
    // The white point is written even when it was not set by the caller, since a space without it
    // could not be read again. Gamma and the others appear once they differ from their defaults,
    // as the 2.2 below does.
    EXPECT_EQ(Text(ColorSpace(ColorSpace::TYPE_CAL_RGB).SaveSerialize()), "[/CalRGB<</WhitePoint[1. 1. 1.]>>]");
    ColorSpace calGray(ColorSpace::TYPE_CAL_GRAY);
    calGray.calGray.gamma = 2.2;
    EXPECT_EQ(Text(calGray.SaveSerialize()), "[/CalGray<</WhitePoint[1. 1. 1.]/Gamma 2.2>>]");
}

TEST_F(ColorSpaceTest, WithoutADocument)
{
    // With no document no reference can be followed, so one in any place is a syntax error, and
    // Pattern, CalRGB and ICCBased are refused as well. An Indexed base is allowed: it counts as
    // one component, so two bytes fill the table of [/I [/I /G 1 <0102>] 1 <0100>]. null is a
    // wrong parameter here, while the same text read with a document is a syntax error.
    const struct {
        const char* text;
        ErrorCode code;
        ColorSpace::Type type;
    } cases[] = {
        {"/G", ERR_SUCCESS, ColorSpace::TYPE_DEVICE_GRAY},
        {"/CalCMYK", ERR_SUCCESS, ColorSpace::TYPE_DEVICE_CMYK},
        {"[/DeviceRGB]", ERR_SUCCESS, ColorSpace::TYPE_DEVICE_RGB},
        {"[/I /RGB 1 (abcdef)]", ERR_SUCCESS, ColorSpace::TYPE_INDEXED},
        {"[/I [/I /G 1 <0102>] 1 <0100>]", ERR_SUCCESS, ColorSpace::TYPE_INDEXED},
        {"/Pattern", ERR_PDF_SYNTAX, {}},
        {"[/Pattern]", ERR_PDF_SYNTAX, {}},
        {"[/CalRGB << /WhitePoint [1 1 1] >>]", ERR_PDF_SYNTAX, {}},
        {"[/ICCBased 5 0 R]", ERR_PDF_SYNTAX, {}},
        {"[/I /RGB 1 5 0 R]", ERR_PDF_SYNTAX, {}},
        {"[/I 5 0 R 1 (abcdef)]", ERR_PDF_SYNTAX, {}},
        {"[/I [/Pattern] 1 (abcdef)]", ERR_PDF_SYNTAX, {}},
        {"[/I /RGB 1 (abcde)]", ERR_PDF_SYNTAX, {}},
        {"[/I /RGB 256 (abcdef)]", ERR_PDF_SYNTAX, {}},
        {"[/I /RGB 1]", ERR_PDF_SYNTAX, {}},
        {"[]", ERR_PDF_SYNTAX, {}},
        {"5 0 R", ERR_PDF_SYNTAX, {}},
        {"(G)", ERR_PDF_SYNTAX, {}},
        {"null", ERR_WRONG_PARAM, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FreeCode(c.text), c.code);
        // The type column has a meaning for the accepted texts only; the refused ones leave it at
        // {}.
        if (c.code == ERR_SUCCESS) {
            EXPECT_EQ(ColorSpace(Parse(c.text)).type, c.type);
        }
    }
    ColorSpace indexed(Parse("[/I /RGB 1 (abcdef)]"));
    EXPECT_EQ(Text(indexed.SaveSerialize()), "[/Indexed/DeviceRGB 1(abcdef)]");
    // Nesting is bounded.
    std::string deep = "/G";
    // Each pass wraps the space in another Indexed one. Its base has one component and hival is 0,
    // so the single byte is a full table at every level and nothing but the depth can be refused.
    for (int i = 0; i < 20; ++i)
        deep = "[/I " + deep + " 0 <00>]";
    // Too much nesting is a syntax error here, whereas a chain through a document's references
    // gives ERR_PDF_STRUCTURE.
    EXPECT_EQ(FreeCode(deep), ERR_PDF_SYNTAX);
}

TEST_F(ColorSpaceTest, ComponentCount)
{
    Put(10, Stream("<< /N 4 >>", "profile"));
    // The number of values a colour in the space takes. Indexed takes one index whatever its base,
    // so DeviceCMYK below it still gives 1; DeviceN takes one for each name. 0 means the count
    // cannot be told, as for Pattern with or without a base, and callers must not take it for a
    // real size.
    const struct {
        const char* text;
        unsigned count;
    } cases[] = {
        {"/G", 1},
        {"/DeviceRGB", 3},
        {"/CMYK", 4},
        {"[/CalGray << /WhitePoint [1 1 1] >>]", 1},
        {"[/CalRGB << /WhitePoint [1 1 1] >>]", 3},
        {"[/Lab << /WhitePoint [1 1 1] >>]", 3},
        {"[/ICCBased 10 0 R]", 4},
        {"[/Indexed /DeviceCMYK 0 <00000000>]", 1},
        {"/Pattern", 0},
        {"[/Pattern /DeviceRGB]", 0},
        {"[/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /N 1 >>]", 1},
        {"[/DeviceN [/a /b /c] /DeviceCMYK << /FunctionType 2 /Domain [0 1] /N 1 >>]", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ADP::GetComponentCount(Load(c.text)), c.count);
    }
    // A space made by family has no profile yet. The count has to be 0 then, without reaching for
    // the profile's n.
    EXPECT_EQ(ADP::GetComponentCount(ColorSpace(ColorSpace::TYPE_ICCBASED)), 0u) << "no profile";
    EXPECT_EQ(ADP::GetComponentCount(ColorSpace(Parse("[/I /RGB 0 <000000>]"))), 1u);
}

TEST_F(ColorSpaceTest, Create)
{
    Put(60, "<< /A 1 >>");
    Put(61, "[/Indexed /DeviceGray 1 <0102>]");
    Put(62, "/DeviceCMYK");
    // A null pointer and an object of a kind no space can have give an empty pointer and no error,
    // so callers have to test the result before using it.
    EXPECT_TRUE(ColorSpace::Create(Doc(), COS::ConstObjectPtr(), false).IsEmpty());
    EXPECT_TRUE(ColorSpace::Create(Doc(), Parse("5"), false).IsEmpty());
    EXPECT_TRUE(ColorSpace::Create(Doc(), Parse("<< >>"), false).IsEmpty());
    // With true the target of the reference is looked at right away: a dictionary, or a number
    // nothing was stored under, gives an empty pointer.
    EXPECT_TRUE(ColorSpace::Create(Doc(), Parse("60 0 R"), true).IsEmpty());
    EXPECT_TRUE(ColorSpace::Create(Doc(), Parse("99 0 R"), true).IsEmpty());
    EXPECT_EQ(ColorSpace::Create(Doc(), Parse("62 0 R"), true)->type, ColorSpace::TYPE_DEVICE_CMYK);
    // With false the same reference to a dictionary is accepted unread, and the error comes at the
    // first access. Such a pointer being non-empty does not show that the space is good.
    ADP::ColorSpacePtr unchecked = ColorSpace::Create(Doc(), Parse("60 0 R"), false);
    ASSERT_FALSE(unchecked.IsEmpty());
    EXPECT_EQ(CodeOf([&] { unchecked->type; }), ERR_PDF_SYNTAX);
    // An array is a kind a space can have, so this passes the check of the kind. A direct object
    // is read at once, and the empty array raises its error from Create itself, even with false.
    EXPECT_EQ(CodeOf([&] { ColorSpace::Create(Doc(), Parse("[]"), false); }), ERR_PDF_SYNTAX);

    ADP::ColorSpacePtr direct = ColorSpace::Create(Doc(), Parse("/RGB"), false);
    EXPECT_TRUE(direct.IsDirect());
    ADP::ColorSpacePtr a = ColorSpace::Create(Doc(), Parse("61 0 R"), false);
    ADP::ColorSpacePtr b = ColorSpace::Create(Doc(), Parse("61 0 R"), true);
    // Both pointers lead to object 61 and share one typed space, whichever last argument they were
    // made with. A change through one must be seen through the other; with two copies, saving one
    // would undo what was changed in the other.
    a->indexed.hival = 0;
    EXPECT_EQ(b->indexed.hival, 0);
}

} // namespace
} // namespace TypedValuesTest
