// Free-text annotations of the document access layer over dictionaries
// written here: their entries, the colours kept in their appearance, the
// generated appearance with its line ending and text, and the text read
// back.

#include "DALAnnotationTestSupport.h"
#include "QpdfJson.h"

#include "DOD/DAL/FreeText.h"
#include "DOD/DAL/Helpers/FallbackFonts.h"
#include "DOD/DAL/LineEnding.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PolyLine.h"

#include <clocale>
#include <cmath>
#include <exception>
#include <functional>
#include <sstream>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using A = ADP::Dictionary_Annotation;
using LE = A::LineEndingStyle;

// 10 free text with every entry, a six-number callout and appearance 20;
// 11 free text with damaged entries (five-number /CL, unknown /IT and /BE
// style, /RC as a string); 12 whose appearance's text object has no rg;
// 13 whose appearance has three RG and no text object; 14 whose only rg is
// inside its text object; 15 sharing appearance 20 with 10; 16 a square;
// 17 free text without /AP, /RD or /BS on [100 200 300 260].
std::string FreeTexts()
{
    // Several tests depend on how these objects relate: 10 and 15 share form 20, 11 and 17 have no
    // appearance, and 16 is not a free text at all. Adding an annotation changes the counts and
    // indices in PageFamily, and a number above 30 needs a larger /Size.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] "
                "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R] >>");
    // The /RD of [2 3 4 5] is left, top, right and bottom. Four different values are used so that
    // a mixed-up order shows at once. /RC refers to a stream, while object 11 holds a plain string
    // there.
    b.Object(10, "<< /Type /Annot /Subtype /FreeText /Rect [100 200 300 260] /DA (0 0 1 rg /Helv 10 Tf) /Q 1 "
                 "/DS (font: Helvetica 12pt) /RC 30 0 R /CL [110 210 150 230 100 200] /IT /FreeTextCallout "
                 "/BE << /S /C /I 2 >> /RD [2 3 4 5] /BS << /W 2 /D [3] >> /LE /ClosedArrow "
                 "/AP << /N 20 0 R >> /M (D:20200101) /P 3 0 R >>");
    b.Object(11, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 100 50] /CL [1 2 3 4 5] /IT /Other "
                 "/BE << /S /X >> /RC (plain) /P 3 0 R >>");
    b.Object(12, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /AP << /N 21 0 R >> /P 3 0 R >>");
    b.Object(13, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /AP << /N 22 0 R >> /P 3 0 R >>");
    b.Object(14, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /AP << /N 23 0 R >> /P 3 0 R >>");
    b.Object(15, "<< /Type /Annot /Subtype /FreeText /Rect [100 200 300 260] /RD [0 0 0 0] /AP << /N 20 0 R >> "
                 "/P 3 0 R >>");
    b.Object(16, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R >>");
    b.Object(17, "<< /Type /Annot /Subtype /FreeText /Rect [100 200 300 260] /P 3 0 R >>");
    // The parts are told apart by position: RG and the first rg are the line and interior colours,
    // the path up to `s` is the callout, the path up to `b` its closed arrow, and `re` the box.
    // That box is /Rect less /RD: 100 + 2, 200 + 5, 200 - 2 - 4 = 194 and 60 - 3 - 5 = 52. The rg
    // after BT is the text colour.
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [100 200 300 260] /Matrix [1 0 0 1 -100 -200]",
             "0 0 1 RG 1 0 0 rg 110 210 m 150 230 l 100 200 l 110 210 m s 98 198 m 102 198 l 100 202 l b "
             "102 205 194 52 re B q 0 g BT /Helv 12 Tf 0 1 0 rg 104 250 Td (old) Tj ET Q");
    b.Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "q BT /Helv 12 Tf ET Q");
    // Three different line colours in a row: a setter has to replace all of them, since the last
    // one set before the stroke is the one that is seen.
    b.Stream(22, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "1 0 0 RG 0 1 0 RG 0 0 1 RG 0 0 m 10 10 l S");
    b.Stream(23, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re S BT 1 0 0 rg ET");
    b.Stream(30, "", "<p>rich</p>");
    b.ClassicXRef("/Size 31 /Root 1 0 R");
    return b.data;
}

// The operators of a content stream by name, space separated.
std::string OperatorNames(const ADP::Content::Operators& operators)
{
    std::string out;
    for (const ADP::Content::Operator* op : operators.GetOperators()) {
        // The list may hold null entries, which are passed over here and in Nth alike.
        if (!op)
            continue;
        // The blank goes in front of every name but the first, so the result can be compared with
        // a literal that has no blank at its end.
        if (!out.empty())
            out += ' ';
        out += ADP::Content::GetOperatorText(op->GetTypeId());
    }
    return out;
}

// The caller must name the operator class that belongs to `type`, because the cast is not checked.
// The reference points into `operators`, which has to outlive it.
template <typename Op> const Op& Nth(const ADP::Content::Operators& operators, std::int32_t type, unsigned n = 0)
{
    // n is only counted down on an operator of the wanted type, since && stops before it
    // otherwise. With n = 1 the first match compares 1 with 0 and leaves n at 0, and the second
    // match is returned.
    for (const ADP::Content::Operator* op : operators.GetOperators())
        if (op && op->GetTypeId() == type && n-- == 0)
            return *static_cast<const Op*>(op);
    // Throwing makes the test fail with the operator's name; there would be nothing valid to refer
    // to otherwise.
    throw std::runtime_error(std::string("no operator ") + ADP::Content::GetOperatorText(type));
}

class DALFreeTextTest : public DALAnnotationTestBase {
protected:
    // The numbers of an array.
    static std::vector<double> Numbers(const COS::ObjectPtr& array)
    {
        std::vector<double> out;
        // A null pointer, as an absent entry gives, yields an empty vector, so a comparison with
        // the expected numbers fails in an orderly way instead of crashing.
        if (array)
            for (std::size_t i = 0; i < array->array.Size(); ++i)
                out.push_back(std::stod(array->array[i]->value));
        return out;
    }
    // The operators of the annotation's normal appearance.
    static ADP::Content::Operators::Ptr Appearance(DAL::FreeText& text)
    {
        // Every call loads the stream anew. Operators fetched before a setter ran show the old
        // state, which is why the tests ask again after each change.
        return text.LoadApStreamOperators(text.FindActiveAppearanceStream());
    }
};

// Object 10 shows each entry as written, object 11 what the getters make of absent or damaged
// ones. Three answers have to be kept apart there: a default value, -1 for absent numbers, and an
// error.
TEST_F(DALFreeTextTest, EntriesReadAsStored)
{
    auto core = OpenCore(FreeTexts());
    auto text = Make<DAL::FreeText>(*core, core, 10);
    EXPECT_EQ(text->GetDefaultAppearance(), "0 0 1 rg /Helv 10 Tf");
    EXPECT_EQ(text->GetTextJustification(), A::FreeText::Q_CENTERED);
    EXPECT_EQ(text->GetDefaultStyle(), u"font: Helvetica 12pt");
    EXPECT_EQ(text->GetRichText(), u"<p>rich</p>");
    const DAL::CalloutCoordinates cl = text->GetCalloutCoordinates();
    EXPECT_EQ(cl.x1, 110);
    EXPECT_EQ(cl.y3, 200);
    EXPECT_EQ(text->GetIntent(), DAL::FTI_CALLOUT);
    EXPECT_EQ(text->GetBorderEffect(), DAL::BE_CLOUDY);
    EXPECT_EQ(text->GetBorderEffectIntensity(), 2);
    const DAL::InnerIndent indent = text->GetInnerIndent();
    EXPECT_EQ(indent.left, 2);
    EXPECT_EQ(indent.top, 3);
    EXPECT_EQ(indent.right, 4);
    EXPECT_EQ(indent.bottom, 5);
    EXPECT_EQ(text->GetLineWidth(), 2);
    EXPECT_EQ(text->GetLineDashPattern().dashArray, (std::vector<double>{3}));
    EXPECT_EQ(text->GetLineEndingStyle(), A::LE_CLOSED_ARROW);
    // The closed arrow after the callout's `s`, with its close element.
    const DAL::Path ending = text->GetLineEnding();
    // `98 198 m 102 198 l 100 202 l b` holds one move and two lines, and the closing done by `b`
    // counts as the fourth element.
    ASSERT_EQ(ending.ElementCount(), 4u);
    EXPECT_EQ(ending.ElementAt(3)->GetElemntType(), DAL::CloseSubPathElement);

    auto damaged = Make<DAL::FreeText>(*core, core, 11);
    // A callout needs four or six numbers. Five are treated like no callout at all, reported as
    // -1, and do not raise an error.
    EXPECT_EQ(damaged->GetCalloutCoordinates().x1, -1); // five numbers
    // Unknown names are errors and not defaults, with a code for each entry: an unknown intent is
    // a syntax error, an unknown border effect style a damaged object.
    ExpectCode(ERR_PDF_SYNTAX, [&] { damaged->GetIntent(); });
    ExpectCode(ERR_PDF_OBJECT_DAMAGED, [&] { damaged->GetBorderEffect(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { damaged->GetRichText(); }); // a string is no text stream
    // From here on the entries are simply absent, and the defaults apply: no ending, a solid
    // border of width 1 and no dashes. The indent is -1, which differs from a stored /RD of zeros.
    EXPECT_EQ(damaged->GetLineEndingStyle(), A::LE_NONE);
    EXPECT_EQ(damaged->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_SOLID);
    EXPECT_EQ(damaged->GetLineWidth(), 1);
    EXPECT_TRUE(damaged->GetLineDashPattern().dashArray.empty());
    EXPECT_EQ(damaged->GetInnerIndent().left, -1);
    EXPECT_EQ(damaged->GetLineEnding().ElementCount(), 0u);
    EXPECT_FALSE(damaged->HasNormalForm());
    // With no appearance there is nowhere to read a colour from. Text and interior colour report
    // this as ERR_NOT_INITIALIZED, the line colour as ERR_WRONG_PARAM; callers that test for the
    // code have to know both.
    ExpectCode(ERR_NOT_INITIALIZED, [&] { damaged->GetTextColor(DAL::CM_RGB, DAL::CS_SRGB); });
    ExpectCode(ERR_NOT_INITIALIZED, [&] { damaged->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB); });
    ExpectCode(ERR_WRONG_PARAM, [&] { damaged->GetLineColor(DAL::CM_RGB, DAL::CS_SRGB); });

    // Constructing the object succeeds for any of these annotations; the subtype is looked at when
    // a member is used, and every getter tried here refuses the square.
    auto square = Make<DAL::FreeText>(*core, core, 16);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { square->GetDefaultAppearance(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { square->HasNormalForm(); });
}

TEST_F(DALFreeTextTest, RefusedValuesChangeNothing)
{
    auto core = OpenCore(FreeTexts());
    auto text = Make<DAL::FreeText>(*core, core, 10);
    // The modification date and the whole dictionary are kept as text, so that any change a
    // refused call leaves behind is found, whichever entry it is in.
    const std::string m = RawM(*core, 10);
    const std::string before = Text(Raw(*core, 10));
    // The calls are stored as functions because each has to run inside ExpectCode. All work on one
    // object in turn, so a change left behind by one case would show in the following ones too.
    const struct {
        const char* what;
        ErrorCode code;
        std::function<void()> call;
    } cases[] = {
        {"justification", ERR_WRONG_PARAM, [&] { text->SetTextJustification(static_cast<A::FreeText::Q>(3)); }},
        {"line ending", ERR_WRONG_PARAM, [&] { text->SetLineEndingStyle(static_cast<LE>(10)); }},
        {"negative line ending", ERR_WRONG_PARAM, [&] { text->SetLineEndingStyle(static_cast<LE>(-1)); }},
        {"intent", ERR_WRONG_PARAM, [&] { text->SetIntent(static_cast<DAL::FreeTextIntent>(2)); }},
        {"border effect", ERR_WRONG_PARAM, [&] { text->SetBorderEffect(static_cast<DAL::BorderEffect>(2)); }},
        {"dash phase", ERR_WRONG_FORMAT,
         [&] {
             // The dash array itself is acceptable; the fractional phase of 0.5 is what is
             // refused.
             text->SetLineDashPattern({{3, 2}, 0.5});
         }},
        {"indent too wide", ERR_INCONSISTENCY,
         [&] {
             text->SetInnerIndent({0, 0, 100, 100.5});
         }},
        {"negative width", ERR_WRONG_PARAM, [&] { text->SetLineWidth(-1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCode(c.code, c.call);
        // Both checks come after the exception: a setter has to judge its argument first and touch
        // the date or the dictionary only then.
        EXPECT_EQ(RawM(*core, 10), m);
        EXPECT_EQ(Text(Raw(*core, 10)), before);
    }
    // An unchanged justification or ending keeps /M.
    text->SetTextJustification(A::FreeText::Q_CENTERED);
    text->SetLineEndingStyle(A::LE_CLOSED_ARROW);
    EXPECT_EQ(RawM(*core, 10), m);
    // A refused colour creates no appearance.
    auto bare = Make<DAL::FreeText>(*core, core, 17);
    // A line colour may not be empty, and RGB takes three numbers, so two are refused as well. For
    // the interior colour an empty vector is allowed and means no fill.
    std::vector<double> empty, two{1, 0};
    ExpectCode(ERR_WRONG_PARAM, [&] { bare->SetLineColor(DAL::CM_RGB, DAL::CS_SRGB, empty); });
    ExpectCode(ERR_WRONG_PARAM, [&] { bare->SetTextColor(DAL::CM_RGB, DAL::CS_SRGB, two); });
    // Setting a colour on this annotation normally creates an appearance. The argument therefore
    // has to be checked before that is done, or a failed call would leave a new /AP behind.
    EXPECT_FALSE(Raw(*core, 17)->dictionary.Get("AP"));
}

TEST_F(DALFreeTextTest, SettersKeepTheAppearanceAndSaveAsSet)
{
    // The core works on this string, so Save() changes it and the reopened core below reads the
    // result.
    std::string& file = NewFile(FreeTexts());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto text = Make<DAL::FreeText>(*core, core, 11);
    text->SetDefaultAppearance("1 0 0 rg /Helv 9 Tf");
    text->SetTextJustification(A::FreeText::Q_RIGHT_JUSTIFIED);
    text->SetDefaultStyle(u"color: #ff0000");
    text->SetRichText(u"<b>bold</b>");
    // The -1 in x3 marks the third point as absent and the 5 after it is ignored. Four numbers are
    // written, which the raw array confirms after reopening.
    text->SetCalloutCoordinates({1, 2, 3, 4, -1, 5}); // two points
    text->SetIntent(DAL::FTI_TYPE_WRITER);
    text->SetBorderEffect(DAL::BE_NONE);
    text->SetBorderEffectIntensity(1.5);
    // Width, style and dash pattern are set one after the other in the same border style
    // dictionary. Each setter must keep what the earlier ones stored; all three are read back
    // below.
    text->SetLineWidth(3);
    text->SetBorderStyle(ADP::Dictionary_BorderStyle::S_DASHED); // keeps the width set before
    text->SetLineDashPattern({{4, 1}, 0});
    text->SetInnerIndent({1, 2, 3, 4});
    text->SetLineEndingStyle(A::LE_SLASH);

    // These calls set default values on entries that exist. The outcome to look for is that the
    // entries are removed, not that they are stored with the default.
    auto full = Make<DAL::FreeText>(*core, core, 10);
    full->SetTextJustification(A::FreeText::Q_LEFT_JUSTIFIED); // not written
    full->SetLineEndingStyle(A::LE_NONE);                      // not written
    // A -1 in x1 means there is no callout, whatever the other five numbers say, and takes /CL
    // out.
    full->SetCalloutCoordinates({-1, 2, 3, 4, 5, 6});          // no callout
    full->SetLineWidth(5);
    EXPECT_TRUE(Raw(*core, 10)->dictionary.Get("AP")); // the colours live there

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    auto again = Make<DAL::FreeText>(*reopened, reopened, 11);
    EXPECT_EQ(again->GetDefaultAppearance(), "1 0 0 rg /Helv 9 Tf");
    EXPECT_EQ(again->GetTextJustification(), A::FreeText::Q_RIGHT_JUSTIFIED);
    EXPECT_EQ(again->GetDefaultStyle(), u"color: #ff0000");
    EXPECT_EQ(again->GetRichText(), u"<b>bold</b>");
    const DAL::CalloutCoordinates cl = again->GetCalloutCoordinates();
    EXPECT_EQ(cl.x2, 3);
    EXPECT_EQ(cl.x3, -1);
    EXPECT_EQ(Raw(*reopened, 11)->dictionary.Get("CL")->array.Size(), 4u);
    EXPECT_EQ(again->GetIntent(), DAL::FTI_TYPE_WRITER);
    EXPECT_EQ(again->GetBorderEffect(), DAL::BE_NONE);
    EXPECT_EQ(again->GetBorderEffectIntensity(), 1.5);
    EXPECT_EQ(again->GetLineWidth(), 3);
    EXPECT_EQ(again->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_DASHED);
    EXPECT_EQ(again->GetLineDashPattern().dashArray, (std::vector<double>{4, 1}));
    EXPECT_EQ(again->GetInnerIndent().top, 2);
    EXPECT_EQ(again->GetLineEndingStyle(), A::LE_SLASH);

    // The raw dictionary is examined because the getters could not tell: they give the same answer
    // for an absent entry and for one holding the default.
    auto fullAgain = Raw(*reopened, 10);
    EXPECT_FALSE(fullAgain->dictionary.Get("Q"));
    EXPECT_FALSE(fullAgain->dictionary.Get("LE"));
    EXPECT_FALSE(fullAgain->dictionary.Get("CL")); // no callout
    EXPECT_TRUE(fullAgain->dictionary.Get("AP"));
}

TEST_F(DALFreeTextTest, ColoursLiveInTheAppearance)
{
    auto core = OpenCore(FreeTexts());
    const std::string m = RawM(*core, 10);
    auto text = Make<DAL::FreeText>(*core, core, 10);
    // An ASSERT inside a lambda leaves only the lambda. That is enough here: it keeps the loop
    // from reading past the end of a vector that is too short, and the test goes on with the next
    // colour.
    auto near = [](const std::vector<double>& got, const std::vector<double>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-3) << i;
    };
    EXPECT_TRUE(text->HasNormalForm());
    // The three colours of form 20 are blue, green and red for line, text and interior, so a
    // getter that picked the wrong operator would show another primary colour.
    near(text->GetLineColor(DAL::CM_RGB, DAL::CS_SRGB), {0, 0, 1});
    near(text->GetTextColor(DAL::CM_RGB, DAL::CS_SRGB), {0, 1, 0});
    near(text->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB), {1, 0, 0}); // the rg before the text object

    std::vector<double> yellow{1, 1, 0}, gray{0.5};
    text->SetLineColor(DAL::CM_RGB, DAL::CS_SRGB, yellow);
    // The value is set as gray and asked for as RGB, so the getter has to convert; the check is
    // that three numbers come back.
    text->SetTextColor(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, gray);
    near(text->GetLineColor(DAL::CM_RGB, DAL::CS_SRGB), {1, 1, 0});
    EXPECT_EQ(text->GetTextColor(DAL::CM_RGB, DAL::CS_SRGB).size(), 3u);
    // An empty interior colour leaves the box white, the generator's way.
    std::vector<double> none;
    text->SetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB, none);
    EXPECT_TRUE(text->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB).empty());
    auto operators = Appearance(*text);
    // The first `g` of the stream is the white put in for the interior colour. The `0 g` ahead of
    // the text comes later and is not the one Nth returns.
    EXPECT_EQ(Nth<ADP::Content::Operator_g>(*operators, ADP::Content::OP_g).gray, 1);
    // ... and a colour given again takes the place of that white.
    std::vector<double> blue{0, 0, 1};
    text->SetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB, blue);
    near(text->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB), {0, 0, 1});
    operators = Appearance(*text);
    // rfind with position 0 tests whether the string starts with these names. Had the white `g`
    // stayed beside the new rg, a name would stand between RG and m.
    EXPECT_EQ(OperatorNames(*operators).rfind("RG rg m", 0), 0u) << OperatorNames(*operators);
    EXPECT_EQ(RawM(*core, 10), m); // colour setters keep /M

    // Annotation 15 drew the same form: its look stays.
    auto sharing = Make<DAL::FreeText>(*core, core, 15);
    near(sharing->GetLineColor(DAL::CM_RGB, DAL::CS_SRGB), {0, 0, 1});

    // Every RG changes; an rg goes right after the last BT; a stream
    // without text gets BT rg ET at its end.
    auto threeRG = Make<DAL::FreeText>(*core, core, 13);
    threeRG->SetLineColor(DAL::CM_RGB, DAL::CS_SRGB, yellow);
    operators = Appearance(*threeRG);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(Nth<ADP::Content::Operator_RG>(*operators, ADP::Content::OP_RG, i).blue, 0) << i;
    threeRG->SetTextColor(DAL::CM_RGB, DAL::CS_SRGB, blue);
    EXPECT_EQ(OperatorNames(*Appearance(*threeRG)), "RG RG RG m l S BT rg ET");
    auto noRg = Make<DAL::FreeText>(*core, core, 12);
    noRg->SetTextColor(DAL::CM_RGB, DAL::CS_SRGB, blue);
    // The colour goes directly behind BT, ahead of Tf, so that it is in force for any text shown
    // afterwards.
    EXPECT_EQ(OperatorNames(*Appearance(*noRg)), "q BT rg Tf ET Q");
    auto textOnly = Make<DAL::FreeText>(*core, core, 14);
    // An rg inside the text object colours letters only. With none before BT there is no interior
    // colour, which is an empty answer and not an error.
    EXPECT_TRUE(textOnly->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB).empty());

    // Without an appearance the setter makes one, over /Rect.
    auto bare = Make<DAL::FreeText>(*core, core, 17);
    // Creation has to come before the change of colour, so that the setter finds an appearance to
    // work on and the getter finds the colour there afterwards.
    bare->SetLineColor(DAL::CM_RGB, DAL::CS_SRGB, blue);
    near(bare->GetLineColor(DAL::CM_RGB, DAL::CS_SRGB), {0, 0, 1});
}

// One reading of the appearance answers each colour as its own getter
// does: the same numbers, or the same error. 18's normal form draws the
// nested form 25, the active appearance its interior colour comes from.
TEST_F(DALFreeTextTest, OneReadingGivesEachColourAsItsGetter)
{
    // Form 24 sets 1 0 0 rg itself and then draws form 25, which sets 0.5 0.5 0 rg. The two differ
    // so that the result tells which stream the interior colour was taken from.
    const std::string pdf = [] {
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [18 0 R] >>");
        b.Object(18, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /AP << /N 24 0 R >> /P 3 0 R >>");
        b.Stream(24, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Fm 25 0 R >> >>",
                 "0 0 1 RG 1 0 0 rg /Fm Do BT 0 1 0 rg ET");
        b.Stream(25, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0.5 0.5 0 rg 0 0 10 10 re f");
        b.ClassicXRef("/Size 26 /Root 1 0 R");
        return b.data;
    }();
    struct Case {
        std::string file;
        unsigned object;
    };
    const std::string texts = FreeTexts();
    // All free texts of the shared file are here; 16 is left out because it is a square. The range
    // covers complete, partial and absent appearances.
    const Case cases[] = {{texts, 10}, {texts, 11}, {texts, 12}, {texts, 13}, {texts, 14},
                          {texts, 15}, {texts, 17}, {pdf, 18}};
    using Getter = std::function<std::vector<double>(DAL::FreeText&)>;
    using Colors = DAL::FreeText::AppearanceColors;
    // Pointers to members tie each getter to the two fields that hold the same answer in
    // AppearanceColors, so that one loop can compare all three colours.
    struct Colour {
        const char* name;
        Getter get;
        std::vector<double> Colors::*value;
        std::exception_ptr Colors::*failure;
    };
    const Colour colours[] = {
        {"line", [](DAL::FreeText& t) { return t.GetLineColor(DAL::CM_RGB, DAL::CS_SRGB); }, &Colors::line,
         &Colors::lineFailure},
        {"text", [](DAL::FreeText& t) { return t.GetTextColor(DAL::CM_RGB, DAL::CS_SRGB); }, &Colors::text,
         &Colors::textFailure},
        {"interior", [](DAL::FreeText& t) { return t.GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB); },
         &Colors::interior, &Colors::interiorFailure},
    };
    // The code of what `call` throws; 0 for nothing.
    auto codeOf = [](const std::function<void()>& call) -> std::int64_t {
        // Only the library's own Error becomes a number. Any other exception passes through and
        // fails the test, instead of being taken for an expected failure.
        try {
            call();
        } catch (const Error& e) {
            return e.Code();
        }
        return 0;
    };
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        auto core = OpenCore(c.file);
        auto text = Make<DAL::FreeText>(*core, core, c.object);
        // One call collects all three answers. A colour that cannot be read leaves its exception
        // in the matching failure field, so the other two are still delivered.
        const Colors read = text->GetAppearanceColors(DAL::CM_RGB, DAL::CS_SRGB);
        for (const Colour& colour : colours) {
            SCOPED_TRACE(colour.name);
            std::vector<double> alone;
            const std::int64_t expected = codeOf([&] { alone = colour.get(*text); });
            // A null pointer means that the colour was read. The call below then throws nothing
            // and gives 0, the same as a getter that succeeded.
            const std::exception_ptr failure = read.*colour.failure;
            EXPECT_EQ(codeOf([&] {
                          if (failure)
                              std::rethrow_exception(failure);
                      }),
                      expected);
            failures += expected != 0;
            // Values are compared only where the getter succeeded, and compared exactly, since
            // both ways read the same operators and convert them alike.
            if (!expected) {
                EXPECT_EQ(read.*colour.value, alone);
            }
        }
    }
    // The table has failures of each kind and the nested interior colour.
    EXPECT_GE(failures, 4);
    auto core = OpenCore(pdf);
    auto nested = Make<DAL::FreeText>(*core, core, 18);
    const Colors read = nested->GetAppearanceColors(DAL::CM_RGB, DAL::CS_SRGB);
    // 0.5 in the first place can only come from the nested form 25; the outer form's red would
    // give 1.
    ASSERT_EQ(read.interior.size(), 3u);
    EXPECT_NEAR(read.interior[0], 0.5, 1e-3);
    EXPECT_NEAR(read.interior[2], 0.0, 1e-3);
}

// The generated appearance of the simplest annotation, operator by operator.
TEST_F(DALFreeTextTest, GeneratedAppearanceHasTheFixedShape)
{
    // The names come first, to pin down the order of the parts, and then the numbers of single
    // operators. Code that reads colours, endings or text back finds them by this order, so a
    // change of it affects the getters too.
    auto core = OpenCore(FreeTexts());
    auto text = Make<DAL::FreeText>(*core, core, 17); // no /RD: no indent
    std::vector<double> red{1, 0, 0}, none, black{0, 0, 0};
    text->SaveAppearanceStream(red, none, black, DAL::Path(), {});
    auto operators = Appearance(*text);
    // `gs` selects the graphics state, RG is the line colour, `g` the white of an empty interior,
    // and `re B` the box. `q cm re W n` opens a clipped area for the text. With no /BS, no /CL and
    // no lines there is no d or w, no callout and no BT.
    EXPECT_EQ(OperatorNames(*operators), "gs RG g re B q cm re W n g G Q");
    // Of the two `re` in the stream the first is the box and the second the clip. Without an
    // indent the box is /Rect itself: 300 - 100 = 200 wide and 260 - 200 = 60 high.
    const auto& box = Nth<ADP::Content::Operator_re>(*operators, ADP::Content::OP_re);
    EXPECT_EQ(box.x, 100);
    EXPECT_EQ(box.y, 200);
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.height, 60);
    auto raw = Raw(*core, 17);
    // /C receives the interior colour, not the line colour: white when none is given here, and
    // blue for annotation 10 below.
    EXPECT_EQ(Numbers(raw->dictionary.Get("C")), (std::vector<double>{1, 1, 1}));
    // Follow is applied at each step because the appearance dictionary and the form may be stored
    // as references.
    auto form = Follow(*core, Follow(*core, raw->dictionary.Get("AP"))->dictionary.Get("N"));
    EXPECT_EQ(Numbers(form->dictionary.Get("BBox")), (std::vector<double>{100, 200, 300, 260}));
    // The form uses page coordinates in its box, and the matrix shifts the corner (100, 200) to
    // the origin.
    EXPECT_EQ(Numbers(form->dictionary.Get("Matrix")), (std::vector<double>{1, 0, 0, 1, -100, -200}));
    auto resources = Follow(*core, form->dictionary.Get("Resources"));
    // No text was written, so no font is entered; the graphics state R0 used by `gs` is always
    // needed and must be there.
    EXPECT_FALSE(resources->dictionary.Get("Font"));
    EXPECT_TRUE(Follow(*core, resources->dictionary.Get("ExtGState"))->dictionary.Get("R0"));

    // Annotation 10: border style, interior colour, callout with a closed
    // arrow, two lines; /RD [2 3 4 5] is left, top, right, bottom.
    auto full = Make<DAL::FreeText>(*core, core, 10);
    DAL::Path arrow;
    arrow.MoveTo(98, 198);
    arrow.LineTo(102, 198);
    arrow.LineTo(100, 202);
    arrow.CloseSubPath();
    std::vector<double> blue{0, 0, 1}, green{0, 1, 0};
    full->SaveAppearanceStream(red, blue, green, arrow, {{"one", {104, 240}}, {"two", {0, -14}}});
    operators = Appearance(*full);
    // Read in groups: `d w` from /BS, the colours, `m l l m s` for the callout, `m l l b` for the
    // arrow, `re B` for the box, then the clip. Inside it the dash and width are set again before
    // the text. Both lines use one font, so a single Tf is enough, and each line is a Td with its
    // Tj.
    EXPECT_EQ(OperatorNames(*operators),
              "gs d w RG rg m l l m s m l l b re B q cm re W n g G d w BT Tf rg Td Tj Td Tj ET Q");
    const auto& inner = Nth<ADP::Content::Operator_re>(*operators, ADP::Content::OP_re);
    // The arithmetic of /Rect less /RD: x = 100 + 2, y = 200 + 5, width = 200 - 2 - 4 and height =
    // 60 - 3 - 5.
    EXPECT_EQ(inner.x, 102);
    EXPECT_EQ(inner.y, 205);
    EXPECT_EQ(inner.width, 194);
    EXPECT_EQ(inner.height, 52);
    EXPECT_EQ(Nth<ADP::Content::Operator_d>(*operators, ADP::Content::OP_d).dashArray, (std::vector<double>{3}));
    // The second Td is written as it was given, a step of 14 downwards from the first line, and
    // not turned into a page position.
    EXPECT_EQ(Nth<ADP::Content::Operator_Td>(*operators, ADP::Content::OP_Td, 1).ty, -14);
    EXPECT_EQ(Numbers(Raw(*core, 10)->dictionary.Get("C")), (std::vector<double>{0, 0, 1}));
    // The ending reads back as it was given, and can be given again.
    const DAL::Path back = full->GetLineEnding();
    // The four elements match what a closed arrow requires, so a caller can read the ending,
    // change colours or text and pass the same path in again.
    ASSERT_EQ(back.ElementCount(), 4u);
    EXPECT_NO_THROW(full->SaveAppearanceStream(red, blue, green, back, {{"one", {104, 240}}}));
    // Annotation 15 still draws the old form 20, which stayed.
    auto sharing = Make<DAL::FreeText>(*core, core, 15);
    // Saving a new appearance for 10 replaced its reference only. The form it shared is still used
    // here and must not be altered or removed.
    EXPECT_EQ(sharing->GetTextFromApStream()[0].first, "old");
}

TEST_F(DALFreeTextTest, SaveAppearanceStreamChecksBeforeItChanges)
{
    auto core = OpenCore(FreeTexts());
    auto text = Make<DAL::FreeText>(*core, core, 10); // /LE ClosedArrow
    const std::string before = Text(Raw(*core, 10));
    const std::string m = RawM(*core, 10);
    std::vector<double> red{1, 0, 0}, none, blue{0, 0, 1};
    DAL::Path openArrow;
    // Three elements make the open arrow, and the copy with a closing element the closed one that
    // this annotation's /LE demands. Apart from that the two are identical.
    openArrow.MoveTo(0, 0);
    openArrow.LineTo(1, 1);
    openArrow.LineTo(2, 0);
    DAL::Path closedArrow = openArrow;
    closedArrow.CloseSubPath();
    // The first two cases pass an empty outline as well, which does not suit a closed arrow
    // either, yet the colour's code is expected: colours are judged before the ending.
    const struct {
        const char* what;
        ErrorCode code;
        std::function<void()> call;
    } cases[] = {
        {"no line colour", ERR_WRONG_PARAM, [&] { text->SaveAppearanceStream(none, blue, red, DAL::Path(), {}); }},
        {"no text colour", ERR_WRONG_PARAM,
         [&] {
             text->SaveAppearanceStream(red, blue, none, DAL::Path(), {{"a", {0, 0}}});
         }},
        {"open arrow for a closed one", ERR_WRONG_FORMAT,
         [&] { text->SaveAppearanceStream(red, blue, red, openArrow, {}); }},
        {"text not UTF-8", ERR_WRONG_PARAM,
         [&] {
             // The byte 0xFF cannot occur in UTF-8. The ending given here is the right one, so the
             // text is the only thing left to refuse, and it has to be decoded before anything is
             // written.
             text->SaveAppearanceStream(red, blue, red, closedArrow, {{"\xff", {0, 0}}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCode(c.code, c.call);
        EXPECT_EQ(Text(Raw(*core, 10)), before);
    }
    // The date is compared once after all cases, since one that had changed it would still show
    // here.
    EXPECT_EQ(RawM(*core, 10), m);
}

TEST_F(DALFreeTextTest, TextIsWrittenInTheFontsEncodingAndReadBack)
{
    auto core = OpenCore(FreeTexts());
    auto text = Make<DAL::FreeText>(*core, core, 17);
    std::vector<double> black{0, 0, 0}, none;
    // The lines mix accents, parentheses, the euro, curly quotes and an apostrophe: all characters
    // Helvetica's encoding holds, some of which need escaping in a PDF string.
    const DAL::FreeText::TextLines lines = {{"Grüße (für) 10 €", {104, 244}},
                                            {"Ærø, naïve, \xe2\x80\x9cquoted\xe2\x80\x9d it's", {0, -14}}};
    const char* locales[] = {"C", "C.UTF-8"};
    for (const char* locale : locales) {
        SCOPED_TRACE(locale);
        // setlocale returns a pointer to storage that the next call may overwrite, so the name is
        // copied into a string before the locale changes.
        const std::string old = std::setlocale(LC_ALL, nullptr);
        ASSERT_TRUE(std::setlocale(LC_ALL, locale)) << "no locale " << locale;
        text->SaveAppearanceStream(black, none, black, DAL::Path(), lines);
        const DAL::FreeText::TextLines back = text->GetTextFromApStream();
        // The old locale is restored before the checks. A failed ASSERT leaves the test at once
        // and would otherwise hand the changed locale to all tests that follow.
        std::setlocale(LC_ALL, old.c_str());
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].first, lines[0].first);
        EXPECT_EQ(back[1].first, lines[1].first);
        EXPECT_EQ(back[1].second.y, -14);
    }
    // The bytes are PDFDocEncoding: ü is 0xFC, € 0xA0; a character the
    // font lacks is "?".
    auto operators = Appearance(*text);
    // The literal is split after \xdf because a hex escape takes every hex digit that follows: the
    // `e` of the word would become part of the number.
    EXPECT_EQ(Nth<ADP::Content::Operator_Tj>(*operators, ADP::Content::OP_Tj).text, "Gr\xfc\xdf"
                                                                                    "e (f\xfcr) 10 \xa0");
    // A character the encoding lacks is set in another font and read back.
    text->SaveAppearanceStream(black, none, black, DAL::Path(), {{"\xe4\xb8\xad", {0, 0}}});
    // The character is three bytes of UTF-8, and getting the same three back shows that the other
    // font can be read in reverse as well.
    EXPECT_EQ(text->GetTextFromApStream()[0].first, "\xe4\xb8\xad");

    // Streams of other makers.
    const struct {
        // A line is a Td followed by its Tj. A Td alone is a structure error and a Tj alone gives
        // no line. In the third stream only the first text object counts, so a and b are found and
        // c is not. Without an ET, or without any text at all, nothing is found and that is an
        // error.
        const char* content;
        ErrorCode code; // 0: the lines below
        std::size_t lines;
    } streams[] = {
        {"BT 10 20 Td ET", ERR_PDF_STRUCTURE, 0},
        {"BT (a) Tj ET", ERR_SUCCESS, 0},
        {"q ET BT 1 2 Td (a) Tj 3 4 Td (b) Tj ET BT 5 6 Td (c) Tj ET", ERR_SUCCESS, 2},
        {"BT 1 2 Td (a) Tj", ERR_OBJECT_NOT_FOUND, 0},
        {"", ERR_OBJECT_NOT_FOUND, 0},
    };
    for (const auto& s : streams) {
        SCOPED_TRACE(s.content);
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [10 0 R] >>");
        b.Object(10, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /AP << /N 20 0 R >> /P 3 0 R >>");
        b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", s.content);
        b.ClassicXRef("/Size 21 /Root 1 0 R");
        auto other = OpenCore(b.data);
        auto annotation = Make<DAL::FreeText>(*other, other, 10);
        if (s.code != ERR_SUCCESS)
            ExpectCode(s.code, [&] { annotation->GetTextFromApStream(); });
        else
            EXPECT_EQ(annotation->GetTextFromApStream().size(), s.lines);
    }
}

TEST_F(DALFreeTextTest, OneFontServesEveryAppearance)
{
    std::string& file = NewFile(FreeTexts());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{0, false});
    auto text = Make<DAL::FreeText>(*core, core, 17);
    auto other = Make<DAL::FreeText>(*core, core, 12);
    std::vector<double> black{0, 0, 0}, none;
    // Every round replaces the appearance of the same annotation with a different text. Only the
    // last may remain, and all have to make do with one font object.
    for (int i = 0; i < 100; ++i)
        text->SaveAppearanceStream(black, none, black, DAL::Path(), {{"line " + std::to_string(i), {104, 244}}});
    other->SaveAppearanceStream(black, none, black, DAL::Path(), {{"other", {0, 0}}});
    core->Save();
    ExpectQpdfClean(file, m_temp);
    std::size_t forms = 0;
    // Each hit is passed by one byte before the search goes on. Four forms come from the file and
    // two are new, hence at most six; keeping the replaced ones would give more than a hundred.
    for (std::size_t at = file.find("/Subtype /Form"); at != std::string::npos;
         at = file.find("/Subtype /Form", at + 1))
        ++forms;
    // The old forms of 17 and 12 left the document with the hundred calls:
    // forms 20 to 23 of the file, one new form each.
    EXPECT_LE(forms, 6u);

    EXPECT_EQ(Make<DAL::FreeText>(*core, core, 17)->GetTextFromApStream()[0].first, "line 99");

    // What qpdf reads: one Helvetica, whose encoding gives 160 the euro.
    if (!TestTools::HaveProgram("qpdf"))
        return;
    const std::string pdf = m_temp.Path() + "fonts.pdf";
    WriteFile(pdf, file);
    // The output is parsed as JSON right after, so error messages must not be mixed into it.
    const TestTools::Result r =
        TestTools::Run({"qpdf", "--json=2", "--json-key=qpdf", pdf}, TestTools::ErrorOutput::Passed);
    ASSERT_EQ(r.status, 0);
    const Qpdf::Json root = Qpdf::JsonReader(r.output).Read();
    const Qpdf::Json* qpdf = root.Find("qpdf");
    // qpdf puts two items here: a header and the map of objects, whose keys read "obj:" followed
    // by the reference. The size is checked before the second item is used.
    ASSERT_TRUE(qpdf && qpdf->items.size() == 2);
    const auto& objects = qpdf->items[1].members;
    std::vector<std::string> encodings;
    for (const auto& object : objects) {
        // Not each object has a "value", as streams are described differently, so both lookups may
        // give null and have to be tested before use.
        const Qpdf::Json* value = object.second.Find("value");
        const Qpdf::Json* base = value ? value->Find("/BaseFont") : nullptr;
        if (base && base->text == "/Helvetica")
            encodings.push_back(value->Find("/Encoding")->text);
    }
    // A hundred and one calls on two annotations have to end in a single Helvetica object.
    ASSERT_EQ(encodings.size(), 1u);
    // /Encoding is a reference kept as text, and with the prefix it becomes the key of the
    // encoding's own object.
    const Qpdf::Json* encoding = objects.at("obj:" + encodings[0]).Find("value");
    const std::vector<Qpdf::Json>& differences = encoding->Find("/Differences")->items;
    bool euro = false;
    // In /Differences a number gives the code of the name that comes next. So 160 immediately
    // followed by /Euro is the pair to look for; the bound i + 1 keeps the look ahead within the
    // array, even an empty one.
    for (std::size_t i = 0; i + 1 < differences.size(); ++i)
        euro = euro || (differences[i].kind == Qpdf::Json::Number && differences[i].number == 160 &&
                        differences[i + 1].text == "/Euro");
    EXPECT_TRUE(euro);
}

// The dark pixels of a gray image (binary PGM, as pdftoppm -gray and mutool
// write it) within [x0, x1) x [y0, y1); -1 when the file is no such image.
int DarkPixels(const std::string& pgm, int x0, int y0, int x1, int y1)
{
    std::istringstream in(pgm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace character separates the header from the pixels. Skipping more could
    // swallow a pixel whose value happens to look like a blank.
    in.get();
    // Width and height begin at 0 and the magic empty, so a header that cannot be read is refused
    // by the same test. A maximum of 255 means one byte for each pixel, which the arithmetic below
    // relies on.
    if (magic != "P5" || width <= 0 || height <= 0 || maximum != 255)
        return -1;
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    // A file cut short is refused here, and the loop can then index without a check of its own.
    if (pgm.size() < start + std::size_t(width) * std::size_t(height))
        return -1;
    int dark = 0;
    // The area is trimmed to the image. Rows count from the top, so callers have to turn page
    // coordinates over. The byte is read as unsigned because a bright value such as 200 could be
    // negative as a plain char and would count as dark.
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            dark += static_cast<unsigned char>(pgm[start + std::size_t(y) * std::size_t(width) + std::size_t(x)]) < 128;
    return dark;
}

// One page of 400 x 400 with one free text, 10, on [100 200 300 260],
// without appearance.
std::string OneFreeText()
{
    // With a single annotation and no fonts in the file, whatever font is found after saving was
    // put there by the generated appearance.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [10 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /FreeText /Rect [100 200 300 260] /P 3 0 R >>");
    b.ClassicXRef("/Size 11 /Root 1 0 R");
    return b.data;
}

// What a program printed, less MuPDF's note on its build's colour
// management.
std::string Complaints(const std::string& output)
{
    std::istringstream lines(output);
    std::string kept;
    // Empty lines and the one note are dropped, and all else is returned with its line ends, so a
    // failed comparison with "" shows the message itself.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find("ICC support") == std::string::npos)
            kept += line + "\n";
    return kept;
}

// Text in any script: what Helvetica's encoding holds is written in it
// alone, as it always was; other characters in fonts embedding subsets of
// installed faces that have them. Other readers then show the characters,
// extract them and warn about nothing, and the text reads back whole.
TEST_F(DALFreeTextTest, TextInAnyScriptIsShownExtractedAndReadBack)
{
    for (const char* program : {"qpdf", "pdftotext", "pdftoppm", "mutool"})
        if (!TestTools::HaveProgram(program))
            GTEST_SKIP() << program << " missing";
    {
        DAL::Helpers::FallbackFonts fonts;
        // A negative face means that no installed font has the character. One Han and one Greek
        // letter are tried; without them the test could not get the fonts it is about, so it is
        // skipped rather than failed.
        if (fonts.FaceOf(U'\u6F22') < 0 || fonts.FaceOf(U'\u03A9') < 0)
            GTEST_SKIP() << "no installed font with Greek and CJK (scripts/setup installs fonts-wqy-zenhei)";
    }
    // helveticaOnly decides three checks below: the number of font changes, whether a /Type0 font
    // is in the file, and through daFont the name in /DA. The mixed case starts with Latin
    // letters, so its /DA names Helv although other fonts follow.
    const struct {
        const char* name;
        const char* text;
        bool helveticaOnly;
        const char* daFont; // the font /DA names: the first line's first
    } cases[] = {
        {"Latin", "Gr\u00fc\u00dfe \u2013 caf\u00e9 \u20ac 5", true, "Helv"},
        {"Greek", "\u03a9\u03bc\u03ad\u03b3\u03b1 \u03b1\u03b2\u03b3", false, "Uni0"},
        {"CJK", "\u6f22\u5b57 \u30c6\u30b9\u30c8", false, "Uni0"},
        {"Symbols", "\u2713 \u2603 \u2192 \u221e", false, "Uni0"},
        {"Mixed", "Gr\u00fc\u00dfe \u03a9\u03bc\u03ad\u03b3\u03b1 \u6f22\u5b57 \u2713", false, "Helv"},
    };
    std::vector<double> black{0, 0, 0}, none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a document of its own, so the fonts of an earlier one cannot turn up in
        // the search of the file.
        std::string& file = NewFile(OneFreeText());
        auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{0, false});
        auto text = Make<DAL::FreeText>(*core, core, 10);
        // The Latin second line makes the text return to Helvetica after another font, and shows
        // that lines stay separate when the first is built from several pieces.
        const DAL::FreeText::TextLines lines = {{c.text, {104, 244}}, {"line two", {0, -14}}};
        text->SaveAppearanceStream(black, none, black, DAL::Path(), lines);
        const DAL::FreeText::TextLines back = text->GetTextFromApStream();
        // A line set in several fonts consists of several text operators, but it has to come back
        // as one entry. More than two here would mean that the pieces were taken for lines.
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].first, c.text);
        EXPECT_EQ(back[1].first, "line two");
        EXPECT_EQ(back[1].second.y, -14);
        // The annotation had no /DA; generating the appearance writes one, with the text colour to
        // three decimals and the first font used.
        EXPECT_EQ(text->GetDefaultAppearance(), std::string("0.000 0.000 0.000 rg /") + c.daFont + " 12 Tf");
        const std::string names = OperatorNames(*Appearance(*text));
        std::size_t fontChanges = 0;
        for (std::size_t at = names.find("Tf"); at != std::string::npos; at = names.find("Tf", at + 1))
            ++fontChanges;
        // Helvetica alone needs one Tf for both lines. In the Greek case the second line switches
        // back to Helvetica, so there are at least two.
        EXPECT_EQ(fontChanges == 1, c.helveticaOnly) << names;
        core->Save();
        ExpectQpdfClean(file, m_temp);
        // A composite font has to be in the file exactly when Helvetica was not enough.
        EXPECT_EQ(file.find("/Type0") == std::string::npos, c.helveticaOnly);

        const std::string pdf = m_temp.Path() + "scripts.pdf";
        WriteFile(pdf, file);
        // Each word extracted by poppler and by MuPDF.
        const TestTools::Result poppler = TestTools::Run({"pdftotext", "-enc", "UTF-8", pdf, "-"});
        const TestTools::Result mupdf = TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf});
        // Words are looked for one by one, because programs may differ in the spacing between
        // pieces set in different fonts.
        std::istringstream words(c.text);
        for (std::string word; words >> word;) {
            EXPECT_NE(poppler.output.find(word), std::string::npos) << word << " in " << poppler.output;
            EXPECT_NE(mupdf.output.find(word), std::string::npos) << word << " in " << mupdf.output;
        }
        // Drawn without a warning: the first line's area holds ink.
        const std::string prefix = m_temp.Path() + "scripts";
        const TestTools::Result drawn = TestTools::Run({"pdftoppm", "-r", "72", "-gray", "-singlefile", pdf, prefix});
        EXPECT_EQ(drawn.status, 0);
        EXPECT_EQ(Complaints(drawn.output), "");
        const TestTools::Result muDrawn =
            TestTools::Run({"mutool", "draw", "-q", "-r", "72", "-c", "gray", "-o", prefix + "-mu.pgm", pdf});
        EXPECT_EQ(muDrawn.status, 0);
        EXPECT_EQ(Complaints(muDrawn.output), "");
        // At 72 dots per inch the page is 400 pixels high, so y from 240 to 256 becomes the rows
        // 144 to 160. The baseline of the first line at 244 falls into them and that of the second
        // at 230 does not. An unreadable image gives -1 and fails as well.
        for (const std::string& image : {prefix + ".pgm", prefix + "-mu.pgm"})
            EXPECT_GT(DarkPixels(Corvanta::TestSupport::ReadFile(image), 104, 400 - 256, 300, 400 - 240), 20) << image;
    }
}

// A composite font is kept while the text it was made for stays (a move
// draws again with it) and leaves the document with that text.
TEST_F(DALFreeTextTest, CompositeFontsFollowTheirText)
{
    {
        DAL::Helpers::FallbackFonts fonts;
        if (fonts.FaceOf(U'\u03A9') < 0)
            GTEST_SKIP() << "no installed font with Greek";
    }
    std::string& file = NewFile(FreeTexts());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{0, false});
    auto text = Make<DAL::FreeText>(*core, core, 17);
    std::vector<double> black{0, 0, 0}, none;
    // The typed objects are looked up anew on each call, since every save of an appearance may put
    // another form in place. 0 stands for a font that is not there, as no ordinary PDF object has
    // that number.
    auto fontOf = [&](const char* name) {
        ADP::Dictionary_AnnotationPtr typed = AnnotRef(*core, 17);
        const auto& fonts = typed->m_AP->m_N->resources->m_Font.Entries;
        const auto found = fonts.find(name);
        return found == fonts.end() ? 0u : found->second.GetObjNum();
    };
    // The five Greek letters of this word decide which characters the embedded subset holds, and
    // with that which of the following texts can use the same font.
    text->SaveAppearanceStream(black, none, black, DAL::Path(), {{"\u03a9\u03bc\u03ad\u03b3\u03b1", {104, 244}}});
    const unsigned first = fontOf("Uni0");
    ASSERT_NE(first, 0u);
    // The same characters, fewer of them, elsewhere: the same font.
    text->SaveAppearanceStream(black, none, black, DAL::Path(), {{"\u03b3\u03a9", {110, 240}}});
    // Both letters are in the subset already, so the object number must stay. The order of letters
    // and the position on the page play no part.
    EXPECT_EQ(fontOf("Uni0"), first);
    EXPECT_EQ(text->GetTextFromApStream()[0].first, "\u03b3\u03a9");
    // A character more: a new font, the old one gone.
    text->SaveAppearanceStream(black, none, black, DAL::Path(), {{"\u03a9\u03c8", {104, 244}}});
    const unsigned second = fontOf("Uni0");
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    // Latin again: Helvetica alone. Neither composite font is left.
    text->SaveAppearanceStream(black, none, black, DAL::Path(), {{"Omega", {104, 244}}});
    EXPECT_EQ(fontOf("Uni0"), 0u);
    // The fonts were made and given up before the only save, so neither may reach the file. /Type0
    // would reveal the font and /FontFile2 the embedded font program.
    core->Save();
    ExpectQpdfClean(file, m_temp);
    EXPECT_EQ(file.find("/Type0"), std::string::npos);
    EXPECT_EQ(file.find("/FontFile2"), std::string::npos);
}

// The outline of each line-ending style: what is written, what reads back.
TEST_F(DALFreeTextTest, LineEndingsRoundTrip)
{
    // `shape` is the exact sequence of elements a style takes. A square is written as one `re` and
    // a circle gets an `h`, yet both read back as five elements. Closed shapes end in B or b when
    // filled, while arrows without closing, butt and slash end in S either way because there is no
    // area to fill.
    const struct {
        LE style;
        std::vector<DAL::PathElementType> shape;
        const char* open;   // the operators written without fill
        const char* filled; // with fill
    } cases[] = {
        {A::LE_SQUARE,
         {DAL::MoveToElement, DAL::LineToElement, DAL::LineToElement, DAL::LineToElement, DAL::CloseSubPathElement},
         "re S",
         "re B"},
        {A::LE_CIRCLE,
         {DAL::MoveToElement, DAL::CubicToElement, DAL::CubicToElement, DAL::CubicToElement, DAL::CubicToElement},
         "m c c c c h S",
         "m c c c c h B"},
        {A::LE_DIAMOND,
         {DAL::MoveToElement, DAL::LineToElement, DAL::LineToElement, DAL::LineToElement, DAL::LineToElement,
          DAL::CloseSubPathElement},
         "m l l l l s",
         "m l l l l b"},
        {A::LE_OPEN_ARROW, {DAL::MoveToElement, DAL::LineToElement, DAL::LineToElement}, "m l l S", "m l l S"},
        {A::LE_CLOSED_ARROW,
         {DAL::MoveToElement, DAL::LineToElement, DAL::LineToElement, DAL::CloseSubPathElement},
         "m l l s",
         "m l l b"},
        {A::LE_BUTT, {DAL::MoveToElement, DAL::LineToElement}, "m l S", "m l S"},
        {A::LE_R_OPEN_ARROW, {DAL::MoveToElement, DAL::LineToElement, DAL::LineToElement}, "m l l S", "m l l S"},
        {A::LE_R_CLOSED_ARROW,
         {DAL::MoveToElement, DAL::LineToElement, DAL::LineToElement, DAL::CloseSubPathElement},
         "m l l s",
         "m l l b"},
        {A::LE_SLASH, {DAL::MoveToElement, DAL::LineToElement}, "m l S", "m l S"},
    };
    auto core = OpenCore(FreeTexts());
    auto make = [](const std::vector<DAL::PathElementType>& shape, double shift) {
        DAL::Path path;
        // The coordinates merely differ from element to element and do not form the real shape.
        // That is enough, as a style is checked by the types of its elements and their order.
        double k = shift;
        for (DAL::PathElementType type : shape) {
            k += 1;
            if (type == DAL::MoveToElement)
                path.MoveTo(k, 2 * k);
            else if (type == DAL::LineToElement)
                path.LineTo(k, -k);
            else if (type == DAL::CubicToElement)
                path.CubicTo({k, k}, {k + 0.5, k}, {k, k + 0.5});
            else
                path.CloseSubPath();
        }
        return path;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        for (bool filled : {false, true}) {
            // A fresh, empty list is used for each round, so the names compared below are those of
            // one ending alone.
            auto operators = std::make_shared<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
            const DAL::Path outline = make(c.shape, 0);
            DAL::AppendLineEnding(*operators, c.style, outline, filled);
            EXPECT_EQ(OperatorNames(*operators), filled ? c.filled : c.open);
            DAL::Path back;
            // The reader starts at the iterator it is given and has to recognise the style's
            // operators from there, whether they end in a stroke or a fill.
            DAL::ReadLineEnding(operators->GetOperators(), operators->GetOperators().begin(), c.style, back);
            ASSERT_EQ(back.ElementCount(), c.shape.size());
            for (unsigned i = 0; i < c.shape.size(); ++i)
                EXPECT_EQ(back.ElementAt(i)->GetElemntType(), c.shape[i]) << i;
            // What reads back is written again, unchanged.
            auto again = std::make_shared<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
            // Writing what was read must give the same operators. This catches an element that is
            // added or lost at every round, such as a second closing element.
            DAL::AppendLineEnding(*again, c.style, back, filled);
            EXPECT_EQ(OperatorNames(*again), OperatorNames(*operators));
        }
        // One element more or less is refused, and nothing is written.
        auto operators = std::make_shared<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
        // A line is appended to or the last element taken from the right sequence. Both lengths
        // must be refused, since an outline that is nearly right would be read back wrongly.
        std::vector<DAL::PathElementType> longer = c.shape;
        longer.push_back(DAL::LineToElement);
        ExpectCode(ERR_WRONG_FORMAT, [&] { DAL::AppendLineEnding(*operators, c.style, make(longer, 0), false); });
        std::vector<DAL::PathElementType> shorter(c.shape.begin(), c.shape.end() - 1);
        if (c.style != A::LE_CIRCLE) // a circle without a cubic is also refused below
            ExpectCode(ERR_WRONG_FORMAT, [&] { DAL::AppendLineEnding(*operators, c.style, make(shorter, 0), false); });
        // The list stayed empty through the refused calls, so the sequence is checked as a whole
        // before the first operator is appended.
        EXPECT_TRUE(operators->GetOperators().empty());
        // Other operators where the ending should be.
        auto wrong = std::make_shared<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
        // No ending begins with Q, so this one operator is wrong for all nine styles.
        wrong->GetOperators().push_back(new ADP::Content::Operator_Q());
        DAL::Path ignored;
        ExpectCode(ERR_PDF_SYNTAX, [&] {
            DAL::ReadLineEnding(wrong->GetOperators(), wrong->GetOperators().begin(), c.style, ignored);
        });
    }
    // None writes and reads nothing; an out-of-range value is refused.
    auto operators = std::make_shared<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
    // Even with an outline and a fill the style none leaves the list empty; the path is ignored
    // and not refused.
    DAL::AppendLineEnding(*operators, A::LE_NONE, make({DAL::MoveToElement}, 0), true);
    EXPECT_TRUE(operators->GetOperators().empty());
    // Valid styles are 0 to 9, which makes 10 the first value beyond them.
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::CheckLineEndingStyle(static_cast<LE>(10), CORVANTA_HERE); });

    // A free text without a six-number callout reads no ending, even when
    // a closed shape's `s` is followed by operators.
    PdfBuilder b;
    // The stream looks like an ending: a path closed by `s` and more operators after it. The four
    // numbers of /CL are what decides that it is not read, as endings are looked for only behind a
    // three-point callout.
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [10 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /CL [1 2 3 4] /LE /Diamond "
                 "/AP << /N 20 0 R >> /P 3 0 R >>");
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 m 1 1 l 2 0 l s 0 0 5 5 re B");
    b.ClassicXRef("/Size 21 /Root 1 0 R");
    auto other = OpenCore(b.data);
    EXPECT_EQ(Make<DAL::FreeText>(*other, other, 10)->GetLineEnding().ElementCount(), 0u);
}

TEST_F(DALFreeTextTest, PageFamily)
{
    auto core = OpenCore(FreeTexts());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    // Eight annotations are on the page and one is a square, which leaves seven.
    EXPECT_EQ(page.EnumerateFreeText().size(), 7u);
    // Given only the contents, the page supplies a default appearance of black Helvetica at 12
    // points; the second form stores the caller's string as it is.
    auto added = page.AddFreeText(u"new");
    EXPECT_EQ(added->GetDefaultAppearance(), "0 0 0 rg /Helv 12 Tf");
    auto withAppearance = page.AddFreeText(u"da", "0 g /Helv 12 Tf");
    EXPECT_EQ(withAppearance->GetDefaultAppearance(), "0 g /Helv 12 Tf");
    // An empty default appearance is refused before anything is added, which the count of 7 + 2 =
    // 9 confirms.
    ExpectCode(ERR_WRONG_PARAM, [&] { page.AddFreeText(u"empty", ""); });
    EXPECT_EQ(page.EnumerateFreeText().size(), 9u);
    // Fetched by its place among all annotations, the object still has its specific class, so
    // callers may cast it.
    EXPECT_TRUE(std::dynamic_pointer_cast<DAL::FreeText>(page.GetAnnotation(0u)));
    // The index counts free texts only: the seven of the file are 0 to 6, "new" is 7 and "da" is
    // 8. The lookup by contents has to find the annotation just added.
    EXPECT_EQ(page.GetFreeTextIndex(page.GetFreeText(u"da")), 8u);
}

} // namespace
} // namespace CorvantaTest
