// Image tokens: hit test and bounds under regular and collapsed placements,
// handing out the image of a Do or an inline image, and putting a stream or
// a sample image in the token's place, with the resources it needs.

#include "TokenTestSupport.h"

#include "DOD/DAL/ImageToken.h"

#include <functional>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::ImageToken;

namespace {

class ImageTokenTest : public TokenTest {
protected:
    std::shared_ptr<ImageToken> Image(std::size_t n = 0)
    {
        return NthToken<ImageToken>([](const Operator& op) { return op.IsImageShowingOperator(); }, n);
    }
    std::size_t ResourceCount(const char* category)
    {
        auto resources = m_content->GetResources();
        if (std::string(category) == "XObject")
            return resources->m_XObject.Entries1.size();
        return resources->m_ColorSpace.Entries.size();
    }
};

using namespace std::string_literals;
const std::string kInlineRGB = "BI /W 1 /H 1 /CS /RGB /BPC 8 ID \xff\x00\x00 EI"s;

} // namespace

TEST_F(ImageTokenTest, HitTestAndBoundsFollowThePlacement)
{
    struct Case {
        const char* cm;
        DAL::RectangleDoubles bounds;
        std::vector<std::pair<DAL::Point, bool>> points;
    };
    const Case cases[] = {
        {"", {0, 0, 1, 1}, {{{0.5, 0.5}, true}, {{1, 1}, true}, {{1.0001, 0.5}, false}}},
        {"100 0 0 50 10 20 cm", {10, 20, 110, 70}, {{{60, 45}, true}, {{9, 45}, false}}},
        {"0 1 -1 0 0 0 cm", {-1, 0, 0, 1}, {{{-0.5, 0.5}, true}, {{0.5, 0.5}, false}}},
        // a collapsed placement covers nothing and fails nothing
        {"0 0 0 0 5 5 cm", {5, 5, 5, 5}, {{{5, 5}, false}}},
        {"2 0 4 0 5 5 cm", {5, 5, 11, 5}, {{{6, 5}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cm);
        Open(std::string(c.cm) + " /Im Do");
        auto image = Image();
        DAL::RectangleDoubles rect;
        image->GetBoundingRectangle(rect);
        EXPECT_NEAR(rect.x1, c.bounds.x1, 1e-9);
        EXPECT_NEAR(rect.y1, c.bounds.y1, 1e-9);
        EXPECT_NEAR(rect.x2, c.bounds.x2, 1e-9);
        EXPECT_NEAR(rect.y2, c.bounds.y2, 1e-9);
        for (const auto& p : c.points)
            EXPECT_EQ(image->IsInside(p.first.x, p.first.y), p.second) << p.first.x << ", " << p.first.y;
    }
    // A 45 degree turn: the bounds are larger than the square.
    Open("0.7071067811865476 0.7071067811865476 -0.7071067811865476 0.7071067811865476 0 0 cm /Im Do");
    DAL::RectangleDoubles rect;
    Image()->GetBoundingRectangle(rect);
    EXPECT_NEAR(rect.x2 - rect.x1, std::sqrt(2.0), 1e-9);

    // The bounding area: the file's placement, and the token's own edits as
    // the matrix.
    Open("100 10 0 50 10 20 cm /Im Do");
    auto image = Image();
    image->Translate(5, 7);
    Matrix m;
    image->GetBoundingArea(rect, m);
    EXPECT_NEAR(rect.x2, 100, 1e-9);
    EXPECT_NEAR(rect.y2, 60, 1e-9);
    ExpectNear(m, Matrix(1, 0, 0, 1, 15, 27), "decomposed part");
    DAL::Points corners;
    image->GetBoundingArea(corners);
    EXPECT_NEAR(corners[2].x, 115, 1e-9);
    EXPECT_NEAR(corners[2].y, 87, 1e-9);
}

TEST_F(ImageTokenTest, GetImageOfDoAndInlineImages)
{
    Open("/Im Do /Fm Do /Nope Do "s + kInlineRGB +
         " BI /W 2 /H 1 /CS /Idx /BPC 8 ID \x01\x00 EI BI /W 8 /H 1 /IM true ID \x0f EI"s);
    auto fromDo = Image(0)->GetImage();
    EXPECT_EQ(fromDo->GetWidth(), 2u);
    EXPECT_EQ(fromDo->GetHeight(), 2u);
    EXPECT_EQ(CodeOf([&] { Image(1)->GetImage(); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { Image(2)->GetImage(); }), ERR_OBJECT_NOT_FOUND);
    auto fromInline = Image(3)->GetImage();
    EXPECT_EQ(fromInline->GetWidth(), 1u);
    EXPECT_EQ(fromInline->GetColorModel(), DAL::CM_RGB);
    Corvanta::DOD::Std::String samples;
    Image(4)->GetImage()->GetData(DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, samples);
    EXPECT_EQ(samples, std::string("\x00\x00\xff\xff\x00\x00", 6));
    EXPECT_EQ(CodeOf([&] { Image(5)->GetImage(); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);

    try {
        ImageToken token(m_core, m_content, Nth(0));
        (void)token;
        Open("0 0 m S");
        ImageToken wrong(m_core, m_content, Nth(1));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
        EXPECT_EQ(e.entries[0].sec, OP_S);
    }
}

TEST_F(ImageTokenTest, SetImagePutsStreamAndSampleImagesInPlace)
{
    // A stream image on an inline image: a Do that keeps the placement.
    Open(std::string("q 10 0 0 10 5 5 cm ") + kInlineRGB + " Q");
    m_core->TakeSnapshot();
    const std::string original = Names();
    auto image = Image();
    const std::size_t before = ResourceCount("XObject");
    auto red = std::make_shared<DAL::Image>(m_core, Ref<ADP::Stream_XObject_ImagePtr>(*m_core, 17));
    image->SetImage(red);
    EXPECT_EQ(Names(), "q cm Do Q");
    EXPECT_EQ(static_cast<Operator_Do*>(*Nth(2))->name, "IMG0");
    EXPECT_EQ(ResourceCount("XObject"), before + 1);
    ExpectCachesConsistent();
    Matrix m;
    image->GetTransformationMatrix(m);
    ExpectNear(m, Matrix(10, 0, 0, 10, 5, 5), "kept placement");
    EXPECT_EQ(image->GetImage()->GetWidth(), 1u);
    // The same XObject again reuses its name.
    image->SetImage(red);
    EXPECT_EQ(ResourceCount("XObject"), before + 1);
    // One already named in the resources keeps that name.
    image->SetImage(std::make_shared<DAL::Image>(m_core, Ref<ADP::Stream_XObject_ImagePtr>(*m_core, 6)));
    EXPECT_EQ(static_cast<Operator_Do*>(*Nth(2))->name, "Im");
    m_core->Undo(false);
    EXPECT_EQ(Names(), original);

    // Samples over an inline device space add no resource; short samples
    // are padded to what the sizes call for.
    Open("/Im Do");
    const std::size_t spaces = ResourceCount("ColorSpace");
    ADP::ColorSpacePtr rgb(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_RGB));
    Image()->SetImage(std::make_shared<DAL::Image>(m_core, 2, 1, 8, rgb, std::vector<double>(), "\x10\x20\x30"));
    auto* written = static_cast<Operator_BI_ID_EI*>(*Nth(0));
    EXPECT_EQ(written->data.size(), 6u);
    EXPECT_FALSE(written->colorSpace.IsEmpty());
    EXPECT_EQ(ResourceCount("ColorSpace"), spaces);
    // Over an Indexed space the space goes into the resources.
    auto indexed = m_content->GetResources()->m_ColorSpace.Entries.at("Idx");
    ADP::ColorSpacePtr copy(new ADP::ColorSpace(*indexed.operator->()));
    Image()->SetImage(std::make_shared<DAL::Image>(m_core, 2, 1, 8, copy, std::vector<double>(), "\x00\x01\x01"s));
    written = static_cast<Operator_BI_ID_EI*>(*Nth(0));
    EXPECT_EQ(written->colorSpaceName, "CS0");
    EXPECT_EQ(written->data.size(), 2u);
    EXPECT_EQ(ResourceCount("ColorSpace"), spaces + 1);
    // What was written reads back, saved and reloaded.
    ASSERT_TRUE(m_content->Save());
    auto reloaded = std::make_shared<DAL::Content>(m_core->TypedDocument, m_content->GetPage(), nullptr, 0);
    ASSERT_EQ(reloaded->GetOperatorList().size(), 1u);
    EXPECT_EQ(static_cast<Operator_BI_ID_EI*>(reloaded->GetOperatorList().front())->colorSpaceName, "CS0");

    EXPECT_EQ(CodeOf([&] { Image()->SetImage(nullptr); }), ERR_WRONG_PARAM);
}
