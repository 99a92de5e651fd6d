// Typed content operators: the checks every class makes on its operands,
// the form each writes back, the version gates of strict mode, the category
// predicates, the factory and copying.

#include "TypedOperatorTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;

namespace {

// Feeds short content-stream fragments through the operator factory and checks what comes out: the
// type id, the stored fields, the written text or the error code. Most tests go from text to a raw
// operator, from there to a typed one, and back to text through the written form; a few skip the
// factory and call a constructor directly. Tables drive the broad checks, while the later tests
// pin down single fields, copies and error paths. The tests share only a constant sample table, so
// they can run in any order.
class TypedOperator : public StdLocaleTest {};

// Takes a raw operator already built, so a test can pass a name and operand list put together by
// hand instead of parsed from text. Only Error is turned into a code; another exception type
// leaves the function. ERR_SUCCESS means that the factory accepted the operator.
ErrorCode CreateErrorOf(const RawContent::Operator& raw)
{
    try {
        Operator::Create(raw, PDF_VERSION_1_7, false);
    } catch (const Error& e) {
        return e.Code();
    }
    return ERR_SUCCESS;
}

// One valid sample of every class, with the type id it must give.
struct Sample {
    const char* text;
    std::int32_t typeId;
};

// Both f and F give OP_f, so the 72 rows yield 71 distinct ids. A new operator class needs a row
// here and a higher total in the count check of the test below.
const Sample kSamples[] = {
    {"q", OP_q},
    {"Q", OP_Q},
    {"2 0 0 2 10 20 cm", OP_cm},
    {"0.5 w", OP_w},
    {"1 J", OP_J},
    {"2 j", OP_j},
    {"10 M", OP_M},
    {"[3 2] 1 d", OP_d},
    {"/Perceptual ri", OP_ri},
    {"0.5 i", OP_i},
    {"/GS0 gs", OP_gs},
    {"1 2 m", OP_m},
    {"3 4 l", OP_l},
    {"1 2 3 4 5 6 c", OP_c},
    {"1 2 3 4 v", OP_v},
    {"1 2 3 4 y", OP_y},
    {"h", OP_h},
    {"10 20 -5 0 re", OP_re},
    {"S", OP_S},
    {"s", OP_s},
    {"f", OP_f},
    {"F", OP_f},
    {"f*", OP_f_star},
    {"B", OP_B},
    {"B*", OP_B_star},
    {"b", OP_b},
    {"b*", OP_b_star},
    {"n", OP_n},
    {"W", OP_W},
    {"W*", OP_W_star},
    {"BT", OP_BT},
    {"ET", OP_ET},
    {"0.25 Tc", OP_Tc},
    {"-0.5 Tw", OP_Tw},
    {"90 Tz", OP_Tz},
    {"14 TL", OP_TL},
    {"/F1 12 Tf", OP_Tf},
    {"7 Tr", OP_Tr},
    {"3 Ts", OP_Ts},
    {"10 20 Td", OP_Td},
    {"0 -14 TD", OP_TD},
    {"1 0 0 1 72 720 Tm", OP_Tm},
    {"T*", OP_T_star},
    {"(Hello) Tj", OP_Tj},
    {"(next) '", OP_SingleQuote},
    {"2 1 (words) \"", OP_DoubleQuote},
    {"[(A) -250 (B)] TJ", OP_TJ},
    {"500 0 d0", OP_d0},
    {"500 0 0 -10 480 700 d1", OP_d1},
    {"/DeviceRGB CS", OP_CS},
    {"/CS0 cs", OP_cs},
    {"0.1 0.2 0.3 SC", OP_SC},
    {"0.2 0.4 /P1 SCN", OP_SCN},
    {"0.5 sc", OP_sc},
    {"/P1 scn", OP_scn},
    {"0.5 G", OP_G},
    {"1.5 g", OP_g},
    {"1 0 0 RG", OP_RG},
    {"-1 0 2 rg", OP_rg},
    {"0 0 0 1 K", OP_K},
    {"0.1 0.2 0.3 0.4 k", OP_k},
    {"/Sh1 sh", OP_sh},
    {"BI /W 1 /H 1 /BPC 8 /CS /G ID x EI", OP_BI_ID_EI},
    {"/Im1 Do", OP_Do},
    {"/Point MP", OP_MP},
    {"/Span << /MCID 3 /Alt (a) >> DP", OP_DP},
    {"/Span BMC", OP_BMC},
    {"/OC /oc1 BDC", OP_BDC},
    {"EMC", OP_EMC},
    {"BX", OP_BX},
    {"EX", OP_EX},
    {"1 2 xyz", OP_UNDOCUMENTED},
};

TEST_F(TypedOperator, EveryClassBuildsCopiesAndWritesItsOperandsBack)
{
    std::set<std::int32_t> seen;
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.text);
        Operator::Ptr op = Create(s.text);
        ASSERT_EQ(op->GetTypeId(), s.typeId);
        seen.insert(s.typeId);
        // The written text is not compared with the sample, because writing normalises it: 0.5 w
        // stays as it is, but 10 M gains a decimal point and F becomes f. WrittenForms holds the
        // exact spellings.
        const std::string written = Written(*op);

        // A copy is of the same class and writes the same.
        Operator::Ptr copy = op->Clone();
        EXPECT_EQ(copy->GetTypeId(), s.typeId);
        EXPECT_EQ(Written(*copy), written);

        // What is written reads back into an operator that writes the same.
        Operator::Ptr again = Create(written);
        // One pass through the writer has to reach a stable form. A number or string that changed
        // again on the second pass would show here, even though the first output looked plausible.
        EXPECT_EQ(again->GetTypeId(), s.typeId);
        EXPECT_EQ(Written(*again), written);
    }
    // The set drops the second OP_f that F gives, so the size counts classes and not rows. A
    // missing sample lowers it, and so do two classes that report the same id.
    EXPECT_EQ(seen.size(), 72u - 1u) << "every class but Operator_Null has a sample";
}

TEST_F(TypedOperator, WrittenForms)
{
    // Real operands are written with a decimal point even when whole, so 1 w becomes 1. w, while
    // integer operands such as those of J and Tr stay bare. Strings come back in literal form: the
    // hex bytes 41 42 43 are written as (ABC). The keys of a property dictionary come out in
    // sorted order, ActualText before Alt before MCID, and reals keep nine decimals here, so
    // 0.12345678901 is cut to 0.123456789.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"2 0 0 2 10 20 cm", "2. 0. 0. 2. 10. 20. cm"},
        {"1 w", "1. w"},
        {"-0.5 Tw", "-0.5 Tw"},
        {"2 J", "2 J"},
        {"7 Tr", "7 Tr"},
        {"/Perceptual ri", "/Perceptual ri"},
        {"F", "f"},
        {"/F1 12 Tf", "/F1 12. Tf"},
        {"1 G", "1. G"},
        {"0.2 0.4 /P1 scn", "0.2 0.4 /P1 scn"},
        {"/P1 scn", "/P1 scn"},
        {"1 2 3 4 5 scn", "1. 2. 3. 4. 5. scn"},
        {"0.5 sc", "0.5 sc"},
        {"0.1 0.2 0.3 0.4 SC", "0.1 0.2 0.3 0.4 SC"},
        {"2 1 <414243> \"", "2. 1. (ABC) \""},
        {"/OC /oc1 BDC", "/OC /oc1 BDC"},
        {"/Span << /MCID 3 /ActualText (t) /Alt (a) >> BDC", "/Span << /ActualText (t) /Alt (a) /MCID 3 >> BDC"},
        {"xyz", "xyz"},
        {"0.12345678901 w", "0.123456789 w"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Written(*Create(c.text)), c.written);
    }
}

TEST_F(TypedOperator, OperandChecks)
{
    // The rows cover a wrong operand count, a wrong kind, a wrong order and a value out of range.
    // Some limits show only beside the accepted forms elsewhere: J takes 2 but not 3, Tr takes 7
    // but not 8, and sc refuses two or five components while scn accepts five. A pattern name must
    // be the last operand of scn, and a TJ array refuses names, null and booleans.
    const struct {
        const char* text;
        ErrorCode code;
    } cases[] = {
        {"1 q", ERR_PDF_SYNTAX},
        {"1 Q", ERR_PDF_SYNTAX},
        {"1 2 3 4 5 cm", ERR_PDF_SYNTAX},
        {"1 2 3 4 (x) 6 cm", ERR_PDF_SYNTAX},
        {"3 J", ERR_PDF_SYNTAX},
        {"-1 j", ERR_PDF_SYNTAX},
        {"/a J", ERR_PDF_SYNTAX},
        {"[(a)] 0 d", ERR_PDF_SYNTAX},
        {"3 [1] d", ERR_PDF_SYNTAX},
        {"[1] /a d", ERR_PDF_SYNTAX},
        {"/perceptual ri", ERR_PDF_SYNTAX},
        {"(Perceptual) ri", ERR_PDF_SYNTAX},
        {"(GS0) gs", ERR_PDF_SYNTAX},
        {"1 m", ERR_PDF_SYNTAX},
        {"1 2 3 m", ERR_PDF_SYNTAX},
        {"1 /a m", ERR_PDF_SYNTAX},
        {"1 2 3 4 5 /x c", ERR_PDF_SYNTAX},
        {"1 2 3 v", ERR_PDF_SYNTAX},
        {"1 2 3 4 5 y", ERR_PDF_SYNTAX},
        {"1 2 3 /a re", ERR_PDF_SYNTAX},
        {"1 S", ERR_PDF_SYNTAX},
        {"1 n", ERR_PDF_SYNTAX},
        {"1 W", ERR_PDF_SYNTAX},
        {"1 h", ERR_PDF_SYNTAX},
        {"1 F", ERR_PDF_SYNTAX},
        {"(a) sh", ERR_PDF_SYNTAX},
        {"(a) Do", ERR_PDF_SYNTAX},
        {"1 BT", ERR_PDF_SYNTAX},
        {"1 ET", ERR_PDF_SYNTAX},
        {"1 T*", ERR_PDF_SYNTAX},
        {"(a) Tc", ERR_PDF_SYNTAX},
        {"(F1) 12 Tf", ERR_PDF_SYNTAX},
        {"12 /F1 Tf", ERR_PDF_SYNTAX},
        {"8 Tr", ERR_PDF_SYNTAX},
        {"-1 Tr", ERR_PDF_SYNTAX},
        {"1 Td", ERR_PDF_SYNTAX},
        {"1 /a TD", ERR_PDF_SYNTAX},
        {"1 2 3 4 5 Tm", ERR_PDF_SYNTAX},
        {"1 0 0 1 0 /a Tm", ERR_PDF_SYNTAX},
        {"/a Tj", ERR_PDF_SYNTAX},
        {"(a) 2 1 \"", ERR_PDF_SYNTAX},
        {"(a) TJ", ERR_PDF_SYNTAX},
        {"[/a] TJ", ERR_PDF_SYNTAX},
        {"[null] TJ", ERR_PDF_SYNTAX},
        {"[true] TJ", ERR_PDF_SYNTAX},
        {"1 d0", ERR_PDF_SYNTAX},
        {"1 2 3 4 /a 6 d1", ERR_PDF_SYNTAX},
        {"(a) CS", ERR_PDF_SYNTAX},
        {"CS", ERR_PDF_SYNTAX},
        {"/a /b CS", ERR_PDF_SYNTAX},
        {"1 2 sc", ERR_PDF_SYNTAX},
        {"sc", ERR_PDF_SYNTAX},
        {"1 2 3 4 5 sc", ERR_PDF_SYNTAX},
        {"1 /a 3 SC", ERR_PDF_SYNTAX},
        {"/P1 1 scn", ERR_PDF_SYNTAX},
        {"/a /b scn", ERR_PDF_SYNTAX},
        {"(a) scn", ERR_PDF_SYNTAX},
        {"[1] SCN", ERR_PDF_SYNTAX},
        {"scn", ERR_PDF_SYNTAX},
        {"1 2 RG", ERR_PDF_SYNTAX},
        {"1 2 3 /a K", ERR_PDF_SYNTAX},
        {"/Span 5 DP", ERR_PDF_SYNTAX},
        {"5 /Span DP", ERR_PDF_SYNTAX},
        {"/Span (x) BDC", ERR_PDF_SYNTAX},
        {"1 BX", ERR_PDF_SYNTAX},
        {"1 EMC", ERR_PDF_SYNTAX},
        {"BMC", ERR_PDF_SYNTAX},
        {"5 BMC", ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateError(c.text), c.code) << c.text;
}

// The range check sees the value after truncation towards zero. That is why -0.5 Tr passes as mode
// 0 while -1 Tr is refused, and why 7.9 J, which truncates to 7, is still too large for a line
// cap. A real too big for an integer is refused as well, not wrapped into the range.
TEST_F(TypedOperator, IntegralRealsAreIntegersAndOtherRealsTruncate)
{
    EXPECT_EQ(CreateAs<Operator_J>("1.0 J")->lineCap, 1);
    EXPECT_EQ(CreateAs<Operator_j>("2. j")->lineJoin, 2);
    EXPECT_EQ(CreateAs<Operator_Tr>("2.0 Tr")->mode, 2);
    EXPECT_EQ(CreateAs<Operator_Tr>("2.7 Tr")->mode, 2);
    EXPECT_EQ(CreateAs<Operator_Tr>("-0.5 Tr")->mode, 0);
    EXPECT_EQ(CreateError("7.9 J"), ERR_PDF_SYNTAX);
    EXPECT_EQ(CreateError("99999999999999999999999.5 Tr"), ERR_PDF_SYNTAX);
}

TEST_F(TypedOperator, NameMismatchIsAWrongParameter)
{
    // The raw operator W has no operand although w needs one, yet the error is ERR_WRONG_PARAM and
    // not ERR_PDF_SYNTAX, so the name is checked before the count. The constructors are called
    // directly because the factory would pick the class that matches the name.
    ExpectDODError([] { Operator_w(RawOperator("W"), PDF_VERSION_1_7, false); }, ERR_WRONG_PARAM);
    ExpectDODError([] { Operator_Tj(RawOperator("[(a)] TJ"), PDF_VERSION_1_7, false); }, ERR_WRONG_PARAM);
    // The operand 1 would suit sc, so the name alone causes the refusal.
    ExpectDODError([] { Operator_sc(RawOperator("1 scn"), PDF_VERSION_1_7, false); }, ERR_WRONG_PARAM);
    ExpectDODError([] { Operator_f_star(RawOperator("f"), PDF_VERSION_1_7, false); }, ERR_WRONG_PARAM);
}

TEST_F(TypedOperator, StrictModeVersionGates)
{
    // Each row gives the first version that strict mode accepts for that operator.
    const struct {
        const char* text;
        PDFVersion minimum;
    } gated[] = {
        {"1 w", PDF_VERSION_1_3},     {"/GS0 gs", PDF_VERSION_1_2},        {"/a CS", PDF_VERSION_1_1},
        {"/a cs", PDF_VERSION_1_1},   {"1 SC", PDF_VERSION_1_1},           {"1 2 3 sc", PDF_VERSION_1_1},
        {"1 SCN", PDF_VERSION_1_2},   {"/P scn", PDF_VERSION_1_2},         {"/a <<>> DP", PDF_VERSION_1_2},
        {"/a /b BDC", PDF_VERSION_1_2},
    };
    for (const auto& g : gated) {
        SCOPED_TRACE(g.text);
        // The subtraction steps to the version just below the minimum, which relies on the version
        // values being consecutive. The two checks after it show that the gate opens exactly at
        // the minimum and that it is not applied at all outside strict mode, even at 1.0.
        EXPECT_EQ(CreateError(g.text, PDFVersion(g.minimum - 1), true), ERR_PDF_UNSUPPORTED_FEATURE);
        EXPECT_NO_THROW(Create(g.text, g.minimum, true));
        EXPECT_NO_THROW(Create(g.text, PDF_VERSION_1_0, false));
    }
    // Ungated classes ignore the version.
    EXPECT_NO_THROW(Create("1 M", PDF_VERSION_1_0, true));
    EXPECT_NO_THROW(Create("/Sh sh", PDF_VERSION_1_0, true));
    // The count is checked before the gate.
    EXPECT_EQ(CreateError("1 2 w", PDF_VERSION_1_0, true), ERR_PDF_SYNTAX);
    // Two components are wrong for SC in every version, so the syntax error must win over the
    // unsupported feature that 1.0 would otherwise give.
    EXPECT_EQ(CreateError("1 2 SC", PDF_VERSION_1_0, true), ERR_PDF_SYNTAX);
}

TEST_F(TypedOperator, StoredValues)
{
    auto cm = CreateAs<Operator_cm>("2 0 0 2 10 20 cm");
    EXPECT_EQ(cm->matrix, Matrix(2, 0, 0, 2, 10, 20));

    auto d = CreateAs<Operator_d>("[3 2] 1 d");
    EXPECT_EQ(d->dashArray, (std::vector<double>{3, 2}));
    EXPECT_EQ(d->dashPhase, 1);
    auto solid = CreateAs<Operator_d>("[] 0 d");
    EXPECT_TRUE(solid->dashArray.empty());

    EXPECT_EQ(CreateAs<Operator_ri>("/Perceptual ri")->intent, INTENT_PERCEPTUAL);
    EXPECT_EQ(CreateAs<Operator_ri>("/AbsoluteColorimetric ri")->intent, INTENT_ABSOLUTE_COLORIMETRIC);
    EXPECT_EQ(CreateAs<Operator_gs>("/GS0 gs")->name, "GS0");

    auto re = CreateAs<Operator_re>("10 20 -5 0 re");
    EXPECT_EQ(re->x, 10);
    EXPECT_EQ(re->y, 20);
    EXPECT_EQ(re->width, -5);
    EXPECT_EQ(re->height, 0);
    // Both v and y take four numbers but fill different control points: v stores its first pair as
    // x2 and y2, y stores it as x1 and y1. In both, the last pair is the end point x3 and y3.
    auto v = CreateAs<Operator_v>("1 2 3 4 v");
    EXPECT_EQ(v->x2, 1);
    EXPECT_EQ(v->y3, 4);
    auto y = CreateAs<Operator_y>("1 2 3 4 y");
    EXPECT_EQ(y->x1, 1);
    EXPECT_EQ(y->y3, 4);

    auto tf = CreateAs<Operator_Tf>("/F1 0 Tf");
    EXPECT_EQ(tf->fontName, "F1");
    EXPECT_EQ(tf->fontSize, 0);

    // The octal escape puts a zero byte inside the string. The expected values need explicit
    // lengths, 3 and 8, since a plain C string would end at that byte and compare only its first
    // part.
    auto tj = CreateAs<Operator_Tj>("(a\\000b) Tj");
    EXPECT_EQ(tj->text, std::string("a\0b", 3));
    EXPECT_EQ(Written(*tj), std::string("(a\0b) Tj", 8));

    // The word spacing comes first and the character spacing second, so 2 1 must not end up
    // swapped.
    auto quote = CreateAs<Operator_DoubleQuote>("2 1 (w) \"");
    EXPECT_EQ(quote->wordSpacing, 2);
    EXPECT_EQ(quote->charSpacing, 1);
    EXPECT_EQ(quote->text, "w");

    auto tjArray = CreateAs<Operator_TJ>("[(A) -250 (B) (C)] TJ");
    ASSERT_EQ(tjArray->items.size(), 4u);
    EXPECT_FALSE(tjArray->items[0].isNumber);
    EXPECT_EQ(tjArray->items[0].text, "A");
    EXPECT_TRUE(tjArray->items[1].isNumber);
    EXPECT_EQ(tjArray->items[1].number, -250);
    EXPECT_TRUE(tjArray->items[1].text.empty());
    EXPECT_EQ(tjArray->items[3].text, "C");
    EXPECT_EQ(Written(*tjArray), "[ (A) -250. (B) (C) ] TJ");
    EXPECT_TRUE(CreateAs<Operator_TJ>("[] TJ")->items.empty());

    auto sc = CreateAs<Operator_sc>("0.1 0.2 0.3 sc");
    EXPECT_EQ(sc->count, 3);
    EXPECT_EQ(sc->components[2], 0.3);

    auto scn = CreateAs<Operator_scn>("0.2 0.4 /P1 scn");
    EXPECT_EQ(scn->components, (std::vector<double>{0.2, 0.4}));
    EXPECT_EQ(scn->patternName, "P1");
    EXPECT_TRUE(CreateAs<Operator_scn>("/P1 scn")->components.empty());
    EXPECT_TRUE(CreateAs<Operator_SCN>("1 2 3 4 5 SCN")->patternName.empty());

    auto d1 = CreateAs<Operator_d1>("500 0 0 -10 480 700 d1");
    EXPECT_EQ(d1->lly, -10);
    EXPECT_EQ(d1->ury, 700);

    // The second operand of BDC is either a name, kept in resourceName, or a dictionary, kept in
    // properties; the other field stays empty.
    auto bdc = CreateAs<Operator_BDC>("/OC /oc1 BDC");
    EXPECT_EQ(bdc->tag, "OC");
    EXPECT_EQ(bdc->resourceName, "oc1");
    EXPECT_TRUE(bdc->properties.empty());
    auto span = CreateAs<Operator_BDC>("/Span << /MCID 3 /Alt (a) /MCID 4 >> BDC");
    EXPECT_TRUE(span->resourceName.empty());
    ASSERT_EQ(span->properties.size(), 2u);
    EXPECT_EQ(span->properties["MCID"]->ToInt(), 4) << "a repeated key keeps the later value";
}

TEST_F(TypedOperator, UndocumentedKeepsNameAndOperands)
{
    // Operator names are case-sensitive: sC and Bt are close to known operators but must be kept
    // as unknown ones, not matched to sc or BT.
    for (const char* text : {"1 2 [3] xyz", "sC", "1 Bt", "<< /A [1 (x)] >> /N foo"}) {
        SCOPED_TRACE(text);
        auto op = CreateAs<Operator_Undocumented>(text);
        EXPECT_EQ(op->GetTypeId(), OP_UNDOCUMENTED);
        RawContent::Operator raw = RawOperator(text);
        RawContent::Operator out;
        op->SaveSerialize(out);
        EXPECT_EQ(out.name, raw.name);
        ASSERT_EQ(out.operands.size(), raw.operands.size());
        for (std::size_t i = 0; i < raw.operands.size(); ++i) {
            EXPECT_TRUE(out.operands[i]->IsEqual(*raw.operands[i]));
            // This compares pointers, where the line above compares contents. Sharing the objects
            // would let a change to the written form reach back into the operator.
            EXPECT_NE(out.operands[i], op->operands[i]) << "written operands are copies";
        }
    }
}

// The bare name BI falls through to the undocumented class, which accepts having no operands. The
// full name BI ID EI selects the image class, whose constructor then refuses the empty operand
// list.
TEST_F(TypedOperator, OnlyTheWholeInlineImageNameMakesAnImage)
{
    RawContent::Operator bi;
    bi.name = "BI";
    EXPECT_EQ(Operator::Create(bi, PDF_VERSION_1_7, false)->GetTypeId(), OP_UNDOCUMENTED);
    bi.name = "BI ID EI";
    EXPECT_EQ(CreateErrorOf(bi), ERR_PDF_SYNTAX) << "an image without its dictionary and data";
}

TEST_F(TypedOperator, CategoryPredicatesTestTheTypeId)
{
    // The temporary operator lives until the end of the full expression, so the raw pointer stays
    // valid while the predicate runs.
    auto is = [](const char* text, bool (Operator::*predicate)() const) { return (Create(text).get()->*predicate)(); };
    EXPECT_TRUE(is("q", &Operator::IsGraphicsStateOperator));
    EXPECT_TRUE(is("1 0 0 1 0 0 cm", &Operator::IsGraphicsStateOperator));
    EXPECT_FALSE(is("1 w", &Operator::IsGraphicsStateOperator));
    EXPECT_FALSE(is("/G gs", &Operator::IsGraphicsStateOperator));
    EXPECT_FALSE(is("[] 0 d", &Operator::IsGraphicsStateOperator));
    EXPECT_TRUE(is("1 2 m", &Operator::IsPathConstructionOperator));
    EXPECT_TRUE(is("0 0 1 1 re", &Operator::IsPathConstructionOperator));
    EXPECT_TRUE(is("n", &Operator::IsPathPaintingOperator));
    EXPECT_TRUE(is("F", &Operator::IsPathPaintingOperator));
    EXPECT_FALSE(is("W", &Operator::IsPathPaintingOperator));
    EXPECT_TRUE(is("W*", &Operator::IsClippingPathOperator));
    EXPECT_TRUE(is("ET", &Operator::IsTextObjectOperator));
    EXPECT_TRUE(is("3 Ts", &Operator::IsTextStateOperator));
    EXPECT_FALSE(is("1 0 0 1 0 0 Tm", &Operator::IsTextStateOperator));
    EXPECT_TRUE(is("T*", &Operator::IsTextPositioningOperator));
    EXPECT_TRUE(is("[] TJ", &Operator::IsTextShowingOperator));
    EXPECT_TRUE(is("1 0 d0", &Operator::IsType3FontOperator));
    // CS and cs select a colour space and are not counted as colour operators, whereas SC, which
    // sets components, is. Similarly, w, gs and d do not count as graphics state operators above,
    // though q and cm do.
    EXPECT_FALSE(is("/a CS", &Operator::IsColorOperator));
    EXPECT_FALSE(is("/a cs", &Operator::IsColorOperator));
    EXPECT_TRUE(is("1 SC", &Operator::IsColorOperator));
    EXPECT_TRUE(is("0 0 0 0 k", &Operator::IsColorOperator));
    EXPECT_TRUE(is("EMC", &Operator::IsMarkedContentOperator));
    EXPECT_TRUE(is("EX", &Operator::IsCompatibilityOperator));
    EXPECT_TRUE(is("/I Do", &Operator::IsImageShowingOperator));
    // A mask of zero width and height needs no sample bytes, so the empty data passes the size
    // check.
    EXPECT_TRUE(is("BI /W 0 /H 0 /IM true ID EI", &Operator::IsImageShowingOperator));
    EXPECT_FALSE(is("/S sh", &Operator::IsImageShowingOperator));
    EXPECT_FALSE(is("xyz", &Operator::IsImageShowingOperator));
}

TEST_F(TypedOperator, CopiesAreIndependent)
{
    auto bdc = CreateAs<Operator_BDC>("/Span << /Alt (a) /K [1 2] >> BDC");
    Operator::Ptr copy = bdc->Clone();
    auto& copied = static_cast<Operator_BDC&>(*copy);
    // The property values are held through pointers, so a memberwise copy would share them. Clone
    // has to copy each object, and the edits below, including the one inside an array, must not
    // reach the source. The colour space of an inline image, by contrast, is shared between
    // copies.
    EXPECT_NE(copied.properties["Alt"], bdc->properties["Alt"]);
    copied.properties["Alt"]->value = "changed";
    copied.properties["K"]->array.Clear();
    EXPECT_EQ(bdc->properties["Alt"]->value, "a");
    EXPECT_EQ(bdc->properties["K"]->array.Size(), 2u);

    auto unknown = CreateAs<Operator_Undocumented>("[1] xyz");
    Operator::Ptr unknownCopy = unknown->Clone();
    static_cast<Operator_Undocumented&>(*unknownCopy).operands[0]->array.Clear();
    EXPECT_EQ(unknown->operands[0]->array.Size(), 1u);

    // The matrices of a text-showing operator go with the copy.
    auto tj = CreateAs<Operator_TJ>("[(a)] TJ");
    EXPECT_TRUE(tj->ctm.GetMatrix().IsIdentity());
    EXPECT_FALSE(tj->tmCtmValid);
    tj->ctm = Matrix(2, 0, 0, 2, 0, 0);
    tj->tmCtm = Matrix(1, 0, 0, 1, 5, 5);
    tj->tmCtmValid = true;
    Operator::Ptr tjCopy = tj->Clone();
    const auto& tjCopied = static_cast<const Operator_TJ&>(*tjCopy);
    EXPECT_EQ(tjCopied.ctm.GetMatrix(), Matrix(2, 0, 0, 2, 0, 0));
    EXPECT_EQ(tjCopied.tmCtm.GetMatrix(), Matrix(1, 0, 0, 1, 5, 5));
    EXPECT_TRUE(tjCopied.tmCtmValid);

    // Only the used components of sc are copied and written.
    auto sc = CreateAs<Operator_sc>("0.5 sc");
    Operator::Ptr scCopy = sc->Clone();
    EXPECT_EQ(Written(*scCopy), "0.5 sc");
}

TEST_F(TypedOperator, NullOperatorWritesNothingAndCopies)
{
    Operator_Null null;
    EXPECT_EQ(null.GetTypeId(), OP_NULL);
    // The target starts out filled, so the empty result proves that the null operator clears what
    // was there instead of merely adding nothing.
    RawContent::Operator out = RawOperator("1 2 m");
    null.SaveSerialize(out);
    EXPECT_TRUE(out.name.empty());
    EXPECT_TRUE(out.operands.empty());
    EXPECT_EQ(null.Clone()->GetTypeId(), OP_NULL);
}

TEST_F(TypedOperator, CloneOfAnUnknownTypeIdFails)
{
    // Clone works from the type id, not from the dynamic type, so a subclass with an id it does
    // not know cannot be copied. It throws instead of returning null or a sliced copy, and the
    // first error entry carries the offending id in sec.
    struct Stray : Operator {
        Stray() : Operator(43) {}
        void SaveSerialize(RawContent::Operator& out) const override { out.Clear(); }
    };
    try {
        Stray().Clone();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_INCONSISTENCY);
        EXPECT_EQ(e.entries[0].sec, 43);
    }
}

// Operators built from values, without a raw operator behind them, must follow the same writing
// rules as parsed ones. Parentheses in a string are escaped even when they balance, so x(y) is
// written as (x\(y\)).
TEST_F(TypedOperator, ValueConstructorsWriteTheirValues)
{
    EXPECT_EQ(Written(Operator_cm(Matrix(1, 0, 0, 1, 5, 6))), "1. 0. 0. 1. 5. 6. cm");
    EXPECT_EQ(Written(Operator_d({3, 1}, 0.5)), "[ 3. 1. ] 0.5 d");
    EXPECT_EQ(Written(Operator_Tf("F2", 9.5)), "/F2 9.5 Tf");
    EXPECT_EQ(Written(Operator_Tj("x(y)")), "(x\\(y\\)) Tj");
    EXPECT_EQ(Written(Operator_scn({0.5}, "")), "0.5 scn");
    EXPECT_EQ(Written(Operator_rg(1, 0, 0.5)), "1. 0. 0.5 rg");
    EXPECT_EQ(Written(Operator_Do("Im0")), "/Im0 Do");
    Operator_f fill;
    EXPECT_TRUE(fill.ctm.GetMatrix().IsIdentity());
    EXPECT_EQ(Written(fill), "f");
}

} // namespace
