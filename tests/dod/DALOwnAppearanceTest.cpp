// The looks the library draws itself for screens, movies, sounds and
// carets, which other readers do not draw from the entries: drawn for a new
// annotation, and drawn again for the new rectangle when one that has a
// look is moved or resized, or for the new entry when its colour, border,
// icon or inner indent is edited (the saved file then draws it in
// pdftoppm); other kinds, and these kinds without a look, lose their
// appearance as before.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Annotation.h"
#include "DOD/DAL/Caret.h"
#include "DOD/DAL/OwnAppearance.h"
#include "DOD/DAL/Screen.h"
#include "DOD/DAL/Sound.h"

#include <functional>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// Page 3 lists 10 to 16, each but 15 and 16 showing the foreign form 20:
//   10 screen 100 x 40 with /Border [0 0 2]; 11 movie 40 x 30;
//   12 sound 20 x 20, /Name /Mic, /C [0 0 1], sound stream 21 (poppler
//   draws no sound without one); 13 caret 10 x 10 with
//   /RD [1 1 1 1], /C [1 0 0]; 14 square; 15 sound and 16 caret without /AP
// (`annots`: the page's /Annots in place of all seven)
std::string OwnLooksPage(const std::string& annots = "10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R")
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [" + annots + "] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Screen /Rect [10 10 110 50] /P 3 0 R /Border [0 0 2] "
                 "/AP << /N 20 0 R >> >>");
    b.Object(11, "<< /Type /Annot /Subtype /Movie /Rect [0 0 40 30] /P 3 0 R /Movie << /F (m.mov) >> "
                 "/AP << /N 20 0 R >> >>");
    b.Object(12, "<< /Type /Annot /Subtype /Sound /Rect [0 0 20 20] /P 3 0 R /Name /Mic /C [0 0 1] "
                 "/Sound 21 0 R /AP << /N 20 0 R >> >>");
    b.Object(13, "<< /Type /Annot /Subtype /Caret /Rect [0 0 10 10] /P 3 0 R /RD [1 1 1 1] /C [1 0 0] "
                 "/AP << /N 20 0 R >> >>");
    b.Object(14, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R /AP << /N 20 0 R >> >>");
    b.Object(15, "<< /Type /Annot /Subtype /Sound /Rect [0 0 20 20] /P 3 0 R >>");
    b.Object(16, "<< /Type /Annot /Subtype /Caret /Rect [0 0 10 10] /P 3 0 R >>");
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 5 5]", "0 g 0 0 5 5 re f");
    b.Stream(21, "/Type /Sound /R 8000 /C 1 /B 8 /E /Raw", "\x80\x80\x80\x80");
    b.ClassicXRef("/Size 22 /Root 1 0 R");
    return b.data;
}

class DALOwnAppearanceTest : public DALAnnotationTestBase {
protected:
    // The normal appearance's /BBox and content; empty without one.
    std::pair<std::string, std::string> Look(DAL::Core& core, unsigned n)
    {
        auto ap = Raw(core, n)->dictionary.Get("AP");
        if (!ap)
            return {};
        auto form = Follow(core, ap->dictionary.Get("N"));
        if (!form)
            return {};
        return {Text(form->dictionary.Get("BBox")), AnnotRef(core, n)->m_AP->m_N->Data};
    }
};

TEST_F(DALOwnAppearanceTest, MovedOrResizedTheLibrarysOwnKindsAreDrawnAgain)
{
    const struct {
        const char* name;
        unsigned object;
        DAL::RectangleDoubles to;
        const char* box; // nullptr: no appearance after the move
        std::vector<const char*> drawn;
    } cases[] = {
        {"screen", 10, {10, 10, 70, 30}, "[ 0. 0. 60. 20. ] ", {"2. w", "1. 1. 58. 18. re s"}},
        {"movie", 11, {0, 0, 60, 40}, "[ 0. 0. 60. 40. ] ", {"1. 0. 1. rg", "1. 1. 58. 38. re S"}},
        // The microphone's capsule at twice the size; in /C.
        {"sound", 12, {5, 5, 45, 45}, "[ 0. 0. 40. 40. ] ", {"0. 0. 1. RG", "15. 18. 10. 16. re f"}},
        // The peak at the middle of the indented top; in /C.
        {"caret", 13, {0, 0, 20, 12}, "[ 0. 0. 20. 12. ] ", {"1. 0. 0. rg", "10. 11. m", " c", "f"}},
        {"square", 14, {0, 0, 30, 30}, nullptr, {}},
        {"sound without a look", 15, {0, 0, 30, 30}, nullptr, {}},
        {"caret without a look", 16, {0, 0, 30, 30}, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto core = OpenCore(OwnLooksPage());
        Make<DAL::Annotation>(*core, core, c.object)->SetCoordinates(c.to);
        const auto look = Look(*core, c.object);
        if (!c.box) {
            EXPECT_EQ(look.first, "");
            continue;
        }
        EXPECT_EQ(look.first, c.box);
        EXPECT_EQ(look.second.find("0 0 5 5 re"), std::string::npos) << look.second;
        for (const char* op : c.drawn)
            EXPECT_NE(look.second.find(op), std::string::npos) << op << " in " << look.second;
    }
}

TEST_F(DALOwnAppearanceTest, EditedTheLibrarysOwnKindsAreDrawnAgain)
{
    using Edit = std::function<void(DAL::Core&, const DAL::Core::Ptr&, unsigned)>;
    const Edit green = [this](DAL::Core& core, const DAL::Core::Ptr& shared, unsigned n) {
        Make<DAL::Annotation>(core, shared, n)->SetColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 1, 0});
    };
    const Edit noColour = [this](DAL::Core& core, const DAL::Core::Ptr& shared, unsigned n) {
        Make<DAL::Annotation>(core, shared, n)->SetColor(DAL::CM_RGB, DAL::CS_SRGB, {});
    };
    auto screen = [this](void (*edit)(DAL::Screen&)) -> Edit {
        return [this, edit](DAL::Core& core, const DAL::Core::Ptr& shared, unsigned n) {
            edit(*Make<DAL::Screen>(core, shared, n));
        };
    };
    const Edit ear = [this](DAL::Core& core, const DAL::Core::Ptr& shared, unsigned n) {
        Make<DAL::Sound>(core, shared, n)->SetIcon("Ear");
    };
    const Edit indent = [this](DAL::Core& core, const DAL::Core::Ptr& shared, unsigned n) {
        DAL::InnerIndent in;
        in.bottom = in.top = in.left = in.right = 2;
        Make<DAL::Caret>(core, shared, n)->SetInnerIndent(in);
    };
    const struct {
        const char* name;
        unsigned object;
        Edit edit;
        bool drawn; // false: no appearance after the edit
        std::vector<const char*> shows;
        const char* gone; // drawn before the edit, not after; nullptr: none
    } cases[] = {
        // Screen 10: 100 x 40, border 2 wide, no /C.
        {"screen colour", 10, green, true, {"0. 1. 0. RG", "2. w", "1. 1. 98. 38. re s"}, "0. G"},
        {"screen without colour", 10, noColour, true, {"0. G", "2. w"}, nullptr},
        {"screen width", 10, screen([](DAL::Screen& s) { s.SetBorderLineWidth(4); }), true,
         {"4. w", "2. 2. 96. 36. re s"}, "2. w"},
        {"screen zero width", 10, screen([](DAL::Screen& s) { s.SetBorderLineWidth(0); }), false, {}, nullptr},
        // A new /BS is 1 wide.
        {"screen style", 10, screen([](DAL::Screen& s) { s.SetBorderStyle(ADP::Dictionary_BorderStyle::S_DASHED); }),
         true, {"1. w", "0.5 0.5 99. 39. re s"}, "2. w"},
        {"screen dashes", 10, screen([](DAL::Screen& s) { s.SetLineDashPattern({{3, 2}, 0}); }), true,
         {"3. 2.", " d"}, nullptr},
        {"screen /Border dashes", 10, screen([](DAL::Screen& s) { s.SetBorderDashPattern({4, 1}); }), true,
         {"4. 1.", " d"}, nullptr},
        // The movie's look shows no colour: drawn again as it was.
        {"movie colour", 11, green, true, {"1. 0. 1. rg", "1. 1. 38. 28. re S"}, nullptr},
        // Sound 12: 20 x 20, the microphone in blue.
        {"sound colour", 12, green, true, {"0. 1. 0. RG", "0. 1. 0. rg", "7.5 9. 5. 8. re f"}, "0. 0. 1. RG"},
        {"sound icon", 12, ear, true, {"0. 0. 1. RG", "6. 12. m", "9. 12. m"}, "7.5 9. 5. 8. re f"},
        // Caret 13: 10 x 10, indented 1, red.
        {"caret colour", 13, green, true, {"0. 1. 0. rg", "5. 9. m", "f"}, "1. 0. 0. rg"},
        {"caret indent", 13, indent, true, {"1. 0. 0. rg", "5. 8. m", "8. 2. l", "f"}, "5. 9. m"},
        // Kinds without a look of the library's lose theirs as before.
        {"square colour", 14, green, false, {}, nullptr},
        {"sound without a look", 15, ear, false, {}, nullptr},
        {"caret without a look", 16, indent, false, {}, nullptr},
    };
    const bool render = TestTools::HaveProgram("pdftoppm");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page lists only the edited annotation, for its rendering.
        std::string& file = NewFile(OwnLooksPage(std::to_string(c.object) + " 0 R"));
        auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
        c.edit(*core, core, c.object);
        const auto look = Look(*core, c.object);
        if (!c.drawn) {
            EXPECT_EQ(look.first, "");
            continue;
        }
        const auto rect = AnnotRef(*core, c.object)->m_Rect;
        EXPECT_NE(look.first, "");
        EXPECT_EQ(look.second.find("0 0 5 5 re"), std::string::npos) << look.second;
        for (const char* op : c.shows)
            EXPECT_NE(look.second.find(op), std::string::npos) << op << " in " << look.second;
        if (c.gone) {
            EXPECT_EQ(look.second.find(c.gone), std::string::npos) << c.gone << " in " << look.second;
        }

        // Saved, the edited annotation is drawn in its area.
        core->Save();
        ExpectQpdfClean(file, m_temp);
        if (!render)
            continue;
        const std::string pdf = m_temp.Path() + "edited.pdf";
        WriteFile(pdf, file);
        const std::string out = m_temp.Path() + "edited";
        ASSERT_EQ(TestTools::Run({"pdftoppm", "-r", "72", "-singlefile", pdf, out}).status, 0);
        const Picture picture(Corvanta::TestSupport::ReadFile(out + ".ppm"));
        ASSERT_EQ(picture.width, 200);
        ASSERT_FALSE(picture.samples.empty());
        int inked = 0;
        for (int y = 200 - static_cast<int>(rect[3]); y < 200 - static_cast<int>(rect[1]); ++y)
            for (int x = static_cast<int>(rect[0]); x < static_cast<int>(rect[2]); ++x)
                inked += picture.At(x, y, 0) + picture.At(x, y, 1) + picture.At(x, y, 2) < 3 * 250;
        EXPECT_GT(inked, 0) << "pdftoppm draws nothing in the annotation's area";
    }
}

TEST_F(DALOwnAppearanceTest, NewSoundsAndCaretsGetALook)
{
    const struct {
        const char* name;
        unsigned object;
        std::vector<const char*> drawn;
    } cases[] = {
        // No /Name: the speaker's cone; no /C: black.
        {"sound", 15, {"0. g", "3. 7.5 m", "11. 16.5 l"}},
        {"caret", 16, {"0. g", "5. 10. m", "10. 0. l", "f"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto core = OpenCore(OwnLooksPage());
        EXPECT_FALSE(DAL::DrawsOwnAppearance(AnnotRef(*core, c.object)));
        DAL::DrawOwnAppearance(AnnotRef(*core, c.object), Ref<ADP::Dictionary_PagePtr>(*core, kPage), core);
        EXPECT_TRUE(DAL::DrawsOwnAppearance(AnnotRef(*core, c.object)));
        const auto look = Look(*core, c.object);
        EXPECT_EQ(look.first, c.object == 15 ? "[ 0. 0. 20. 20. ] " : "[ 0. 0. 10. 10. ] ");
        for (const char* op : c.drawn)
            EXPECT_NE(look.second.find(op), std::string::npos) << op << " in " << look.second;
    }
}

} // namespace
} // namespace CorvantaTest
