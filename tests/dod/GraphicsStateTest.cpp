// Graphics state parameter dictionaries and halftones: which member each form
// of a key fills, values kept as read (forms no member takes, halftones and
// functions their classes refuse, whole halftones with their screens and
// threshold data), and hostile values that end in a kept value or a clean
// error.

#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Halftone.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;
using GS = Dictionary_GraphicsStateParameter;

// Loads graphics state and halftone dictionaries from short pieces of PDF syntax, checks which
// typed members they fill, and writes them back to compare the result with what was read. The
// fixture's document holds the indirect objects: Put stores them by number, and references such as
// "5 0 R" in the parsed text lead to them. A value that no member can take must leave the members
// empty and still survive the round trip. Refusals are checked in two ways, as an error code
// caught by CodeOf and as an empty pointer from Create.
class GraphicsStateTest : public DocumentTest {
protected:
    // This is not a SetUp override, so a test that refers to these numbers has to call it first.
    // Other tests are free to give the same numbers other contents.
    void PutObjects()
    {
        // With C0 0, C1 1 and N 1 the function returns its input: 0.25 gives 0 + 0.25 * (1 - 0) =
        // 0.25. It can stand wherever a key wants a function.
        Put(5, "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>");
        // The same array is a right form for /TR and a wrong one for /BG and /BM, so it tests both
        // outcomes through a reference.
        Put(6, "[5 0 R 5 0 R 5 0 R 5 0 R]");
        // No halftone has type 2, so the class refuses this one. Written directly under /HT it is
        // refused during loading; by reference it is refused only when reached.
        Put(7, "<< /Type /Halftone /HalftoneType 2 >>");
        Put(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // A dictionary with the wrong /Type for a font: /Font [9 0 R 12] keeps its one entry, but
        // that entry's Value1 stays empty.
        Put(9, "<< /Type /FontDescriptor /FontName /X >>");
        Put(10, "/Multiply");
        Put(11, "<< /Type /Halftone /HalftoneType 1 /Frequency 60 /Angle 45 /SpotFunction /Round >>");
        Put(12, "<< /Type /Mask /S /Luminosity /G 13 0 R >>");
    }
};

TEST_F(GraphicsStateTest, EachFormFillsItsMember)
{
    PutObjects();
    using Filled = std::function<bool(const GS&)>;
    // Where a key has several members, the predicates also check that the others stay empty: /TR
    // may fill transferArray, transfer or transferName. Values outside PDF's ranges are read as
    // they stand, so /LC 7 (caps are 0 to 2) gives 7 and /CA 1.5 (alpha ends at 1) gives 1.5.
    const struct {
        const char* entry;
        Filled filled;
        const char* written; // the key's written value when not the one read
    } cases[] = {
        {"/LW 2.5", [](const GS& g) { return g.lineWidth->GetAsDouble() == 2.5; }, nullptr},
        {"/LC 7", [](const GS& g) { return g.lineCap->Value == 7; }, nullptr},
        {"/CA 1.5", [](const GS& g) { return g.strokeAlpha->GetAsDouble() == 1.5; }, nullptr},
        {"/D [[3 2] 1]",
         [](const GS& g) { return g.dashPattern->size() == 1 && g.dashPattern->at(0).Value2->GetAsDouble() == 1; },
         nullptr},
        {"/Font [8 0 R 12]", [](const GS& g) { return g.font->size() == 1 && !g.font->at(0).Value1.IsEmpty(); },
         nullptr},
        {"/BG2 /Default", [](const GS& g) { return g.blackGeneration2.IsEmpty() && !g.blackGeneration2Name.IsEmpty(); },
         nullptr},
        {"/BG2 5 0 R", [](const GS& g) { return !g.blackGeneration2.IsEmpty() && g.blackGeneration2Name.IsEmpty(); },
         nullptr},
        {"/UCR2 << /FunctionType 2 /Domain [0 1] /N 1 >>",
         [](const GS& g) { return g.undercolorRemoval2->type == Function::FUNCTION_EXPONENTIAL; }, nullptr},
        {"/TR [5 0 R 5 0 R 5 0 R 5 0 R]",
         [](const GS& g) { return g.transferArray->size() == 4 && g.transfer.IsEmpty() && g.transferName.IsEmpty(); },
         nullptr},
        {"/TR 6 0 R",
         [](const GS& g) { return g.transferArray.IsIndirect() && g.transfer.IsEmpty() && g.transferName.IsEmpty(); },
         nullptr},
        {"/TR /Identity", [](const GS& g) { return g.transferName->Value == "Identity" && g.transferArray.IsEmpty(); },
         nullptr},
        {"/TR2 [5 0 R 5 0 R 5 0 R /Identity]",
         [](const GS& g) { return g.transfer2Array->size() == 4 && g.transfer2Array->at(3).IsEmpty(); }, nullptr},
        {"/HT /Default", [](const GS& g) { return g.halftone.IsEmpty() && !g.halftoneName.IsEmpty(); }, nullptr},
        {"/HT 11 0 R", [](const GS& g) { return g.halftone->type1.frequency->GetAsDouble() == 60; }, nullptr},
        {"/SMask /None", [](const GS& g) { return g.softMask.IsEmpty() && !g.softMaskName.IsEmpty(); }, nullptr},
        {"/SMask 12 0 R", [](const GS& g) { return g.softMask.IsIndirect() && g.softMaskName.IsEmpty(); }, nullptr},
        {"/BM /Multiply", [](const GS& g) { return g.blendMode->Value == "Multiply" && g.blendModeRaw.IsEmpty(); },
         nullptr},
        {"/BM 10 0 R", [](const GS& g) { return g.blendMode.IsIndirect() && g.blendModeRaw.IsEmpty(); }, nullptr},
        {"/BM [/Multiply /Normal]", [](const GS& g) { return g.blendMode.IsEmpty() && !g.blendModeRaw.IsEmpty(); },
         nullptr},
        {"/BM 6 0 R", [](const GS& g) { return g.blendMode.IsEmpty() && g.blendModeRaw.IsIndirect(); }, nullptr},
        // Forms no member takes: the members stay empty, the value is kept.
        {"/LW /Thick", [](const GS& g) { return g.lineWidth.IsEmpty(); }, nullptr},
        {"/D [[3 2]]", [](const GS& g) { return g.dashPattern->empty(); }, nullptr},
        {"/Font [9 0 R 12]", [](const GS& g) { return g.font->size() == 1 && g.font->at(0).Value1.IsEmpty(); },
         nullptr},
        {"/SMask << /Type /Group /S /Transparency >>",
         [](const GS& g) { return g.softMask.IsEmpty() && g.softMaskName.IsEmpty(); }, nullptr},
        {"/HT << /Type /Halftone /HalftoneType 2 >>",
         [](const GS& g) { return g.halftone.IsEmpty() && g.halftoneName.IsEmpty(); }, nullptr},
        {"/HT << /HalftoneType 17 >>", [](const GS& g) { return g.halftone.IsEmpty(); }, nullptr},
        {"/HT << /HalftoneType -1 >>", [](const GS& g) { return g.halftone.IsEmpty(); }, nullptr},
        {"/TR << /FunctionType 2 /N /x >>", [](const GS& g) { return g.transfer.IsEmpty(); }, nullptr},
        {"/BG 6 0 R", [](const GS& g) { return g.blackGeneration.IsEmpty(); }, nullptr},
        {"/My:Private (kept)", [](const GS& g) { return g.Unmodelled.entries.Get("My:Private") != nullptr; }, nullptr},
        // A halftone given by reference is bound; its class refuses it when
        // it is first reached.
        {"/HT 7 0 R", [](const GS& g) { return g.halftone.IsIndirect(); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The entry is spliced in as raw syntax, so "/LW 2.5" is parsed as << /Type /ExtGState /LW
        // 2.5 >>.
        const COS::ObjectPtr raw = Parse(std::string("<< /Type /ExtGState ") + c.entry + " >>");
        GS state(Doc(), raw);
        EXPECT_TRUE(c.filled(state));
        // The round trip starts from the raw object, not from the state above. It matters most for
        // refused forms: with /LW /Thick lineWidth is empty, so only the kept value can bring the
        // key back.
        EXPECT_TRUE(RoundTrips<GS>(Doc(), raw));
    }

    // Loading stays outside CodeOf because it has to succeed; an error thrown here would fail the
    // test. The refusal belongs to the first access through the pointer, on the next line.
    GS refused(Doc(), Parse("<< /HT 7 0 R >>"));
    EXPECT_EQ(CodeOf([&] { (void)refused.halftone->halftoneType; }), ERR_PDF_SYNTAX);
}

TEST_F(GraphicsStateTest, WrittenFromTheMembers)
{
    PutObjects();
    EXPECT_EQ(Text(GS().SaveSerialize()), "<</Type/ExtGState>>");
    // A missing /Type is accepted on reading and supplied on writing.
    EXPECT_EQ(Text(GS(Doc(), Parse("<< >>")).SaveSerialize()), "<</Type/ExtGState>>");

    GS state;
    state.strokeAlpha = Number::Create(Doc(), Parse("0.5"), false);
    state.nonStrokeAlpha = Number::Create(Doc(), Parse("0.25"), false);
    state.blendMode = Name::Create(Doc(), Parse("/Screen"), false);
    // The order of the keys comes from SaveSerialize, not from the assignments: /BM was set last
    // and is written first. /CA and /ca differ only in case and must not be merged.
    EXPECT_EQ(Text(state.SaveSerialize()), "<</Type/ExtGState/BM/Screen/CA 0.5/ca 0.25>>");

    // A member set after loading replaces the kept value of its key.
    GS loaded(Doc(), Parse("<< /HT << /HalftoneType 2 >> /LW /Thick >>"));
    // Both keys start with a kept value, since type 2 is refused and /Thick is no number. If the
    // kept value were written as well, a key would appear twice.
    loaded.halftoneName = Name::Create(Doc(), Parse("/Default"), false);
    loaded.lineWidth = Number::Create(Doc(), Parse("3"), false);
    EXPECT_EQ(Text(loaded.SaveSerialize()), "<</Type/ExtGState/LW 3/HT/Default>>");

    EXPECT_EQ(CodeOf([&] { GS(Doc(), Parse("<< /Type /Pattern >>")); }), ERR_PDF_SYNTAX);
    // The same wrong /Type that makes the constructor throw gives an empty pointer here.
    EXPECT_TRUE(GS::Create(Doc(), Parse("<< /Type /Pattern >>"), false).IsEmpty());
}

TEST_F(GraphicsStateTest, HostileValues)
{
    PutObjects();
    // A transfer array of 100,000 functions loads and is written back.
    std::string many = "<< /TR [";
    // Every element refers to the same object, so the load falls on the array and not on the
    // number of functions.
    for (int i = 0; i < 100000; ++i)
        many += "5 0 R ";
    many += "] >>";
    GS state(Doc(), Parse(many));
    EXPECT_EQ(state.transferArray->size(), 100000u);
    EXPECT_EQ(state.SaveSerialize()->dictionary.Get("TR")->array.Size(), 100000u);

    // A type 5 halftone whose "Default" is itself loads and saves; nothing
    // follows it.
    Put(20, "<< /Type /Halftone /HalftoneType 5 /Default 20 0 R /Cyan 20 0 R /Black 11 0 R >>");
    GS self(Doc(), Parse("<< /HT 20 0 R >>"));
    // An assertion that stops the test, because the next lines reach through the pointer.
    ASSERT_FALSE(self.halftone.IsEmpty());
    // The member still names object 20, the halftone that holds it; following such references
    // without end would never finish.
    EXPECT_EQ(self.halftone->type5.defaultHalftone.GetObjNum(), 20u);
    // Of the five keys, /Type, /HalftoneType and /Default are not colorants, which leaves /Cyan
    // and /Black.
    EXPECT_EQ(self.halftone->type5.colorants.Entries.size(), 2u);
    COS::ObjectPtr raw;
    ASSERT_FALSE(Doc().GetCOSObject(COS::Object(20, 0), raw).Failed());
    EXPECT_TRUE(RoundTrips<Halftone>(Doc(), raw));
}

// --- Halftones ---------------------------------------------------------------------------

TEST_F(GraphicsStateTest, HalftoneTypes)
{
    // The accepted numbers are 1, 5, 6, 10 and 16, and 16.0 counts as 16. A type that is absent or
    // not a number loads with halftoneType 0, while a written 0 is refused.
    const struct {
        const char* dictionary;
        ErrorCode code;
        int type;
    } cases[] = {
        {"<< /HalftoneType 1 >>", ERR_SUCCESS, 1},
        {"<< /HalftoneType 5 >>", ERR_SUCCESS, 5},
        {"<< /HalftoneType 6 >>", ERR_SUCCESS, 6},
        {"<< /HalftoneType 10 >>", ERR_SUCCESS, 10},
        {"<< /HalftoneType 16.0 >>", ERR_SUCCESS, 16},
        {"<< /HalftoneType /One >>", ERR_SUCCESS, 0},
        {"<< /HalftoneName (screen) >>", ERR_SUCCESS, 0},
        {"<< /HalftoneType 0 >>", ERR_PDF_SYNTAX, 0},
        {"<< /HalftoneType 2 >>", ERR_PDF_SYNTAX, 0},
        {"<< /HalftoneType 11 >>", ERR_PDF_SYNTAX, 0},
        {"<< /HalftoneType 17 >>", ERR_PDF_SYNTAX, 0},
        {"<< /HalftoneType -1 >>", ERR_PDF_SYNTAX, 0},
        {"<< /Type /Pattern /HalftoneType 1 >>", ERR_PDF_SYNTAX, 0},
        {"[/HalftoneType 1]", ERR_PDF_SYNTAX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        const COS::ObjectPtr raw = Parse(c.dictionary);
        // The inner check runs only if the constructor returns, so the type in the refused rows is
        // never compared.
        EXPECT_EQ(CodeOf([&] { EXPECT_EQ(Halftone(Doc(), raw).halftoneType, c.type); }), c.code);
        if (c.code == ERR_SUCCESS) {
            EXPECT_TRUE(RoundTrips<Halftone>(Doc(), raw));
        }
    }
    EXPECT_TRUE(Halftone::Create(Doc(), Parse("<< /Type /Pattern >>"), false).IsEmpty());
    // A number, a name and an array are no halftones; Create answers each with an empty pointer
    // and does not throw.
    for (const char* other : {"5", "/Default", "[1 2]"})
        EXPECT_TRUE(Halftone::Create(Doc(), Parse(other), true).IsEmpty()) << other;
    EXPECT_EQ(Text(Halftone().SaveSerialize()), "<</Type/Halftone>>");
    Halftone name(Doc(), Parse("<< /HalftoneName /Screen >>"));
    // The member takes a string, as in (screen) above. The name /Screen leaves it empty and is
    // kept for writing.
    EXPECT_TRUE(name.halftoneName.IsEmpty());
    EXPECT_TRUE(RoundTrips<Halftone>(Doc(), Parse("<< /HalftoneName /Screen >>")));
}

TEST_F(GraphicsStateTest, HalftonesKeepTheirScreensAndThresholds)
{
    Put(5, "<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    const COS::ObjectPtr screen =
        Parse("<< /Type /Halftone /HalftoneType 1 /HalftoneName (dot) /Frequency 60 /Angle 45 /SpotFunction /Round "
              "/AccurateScreens true /TransferFunction 5 0 R /My:Key 1 >>");
    Halftone one(Doc(), screen);
    EXPECT_EQ(one.type1.frequency->GetAsDouble(), 60);
    EXPECT_EQ(one.type1.angle->GetAsDouble(), 45);
    // /SpotFunction has one member for a name and another for a function; only the matching one is
    // filled.
    EXPECT_EQ(one.type1.spotFunctionName->Value, "Round");
    EXPECT_TRUE(one.type1.spotFunction.IsEmpty());
    EXPECT_TRUE(one.type1.transferFunction.IsIndirect());
    EXPECT_TRUE(RoundTrips<Halftone>(Doc(), screen));
    // Changed, it is written whole, with the change.
    one.type1.frequency = Number::Create(Doc(), Parse("85"), false);
    const COS::ObjectPtr changed = one.SaveSerialize();
    EXPECT_EQ(Text(changed->dictionary.Get("Frequency")), "85");
    // Changing the frequency must not lose the rest, neither the modelled keys nor the private
    // /My:Key.
    EXPECT_EQ(Text(changed->dictionary.Get("SpotFunction")), "/Round");
    EXPECT_EQ(Text(changed->dictionary.Get("My:Key")), "1");

    // A type 6 halftone has one byte per threshold, so 2 x 2 cells need the four bytes given here.
    const COS::ObjectPtr threshold =
        Stream("<< /Type /Halftone /HalftoneType 6 /Width 2 /Height 2 /TransferFunction /Identity >>",
               std::string("\x10\x80\xc0\x40", 4));
    Halftone six(Doc(), threshold);
    EXPECT_EQ(six.type6.width->Value, 2);
    EXPECT_EQ(six.data, std::string("\x10\x80\xc0\x40", 4));
    EXPECT_TRUE(RoundTrips<Halftone>(Doc(), threshold));
    EXPECT_EQ(six.SaveSerialize()->type, COS::OBJ_STREAM);
    // The ten data bytes fit neither size: type 10 needs 3 * 3 + 2 * 2 = 13, and type 16 needs (2
    // * 1 + 1 * 1) * 2 = 6. The round trip has to keep them all the same, and the stream without a
    // type too.
    for (const char* stream : {"<< /HalftoneType 10 /Xsquare 3 /Ysquare 2 >>",
                               "<< /HalftoneType 16 /Width 2 /Height 1 /Width2 1 /Height2 1 >>", "<< >>"})
        EXPECT_TRUE(RoundTrips<Halftone>(Doc(), Stream(stream, "thresholds"))) << stream;

    Halftone made;
    made.halftoneType = 10;
    // The type number alone decides the form here: type 10 is written as a stream even with no
    // data set.
    EXPECT_EQ(made.SaveSerialize()->type, COS::OBJ_STREAM);
    made.halftoneType = 2;
    // A bad type set through the member is reported on saving as an inconsistency, unlike one read
    // from a file, which is a syntax error.
    EXPECT_EQ(CodeOf([&] { made.SaveSerialize(); }), ERR_INCONSISTENCY);

    // A threshold halftone changed and swapped out comes back with its data.
    Put(30, threshold);
    // Type 16 thresholds take two bytes each, so a 1 x 1 array needs exactly "xx".
    Put(31, Stream("<< /HalftoneType 16 /Width 1 /Height 1 >>", "xx"));
    Halftone::Ptr first = Halftone::Create(Doc(), Parse("30 0 R"), true);
    Halftone::Ptr second = Halftone::Create(Doc(), Parse("31 0 R"), true);
    EXPECT_TRUE(TypedRoundTrip::SwapsBackTheSame(Doc(), first, second));
    // Read through the pointer after the swap, so the bytes and the height have to come from the
    // halftone that was brought back.
    EXPECT_EQ(first->data, std::string("\x10\x80\xc0\x40", 4));
    EXPECT_EQ(first->type6.height->Value, 2);
}

} // namespace
} // namespace TypedValuesTest
