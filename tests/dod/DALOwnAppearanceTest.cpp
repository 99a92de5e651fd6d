// The looks the library draws itself for screens, movies, sounds and
// carets, which other readers do not draw from the entries: drawn for a new
// annotation, and drawn again for the new rectangle when one that has a
// look is moved or resized; other kinds, and these kinds without a look,
// lose their appearance as before.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Annotation.h"
#include "DOD/DAL/OwnAppearance.h"

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// Page 3 lists 10 to 16, each but 15 and 16 showing the foreign form 20:
//   10 screen 100 x 40 with /Border [0 0 2]; 11 movie 40 x 30;
//   12 sound 20 x 20, /Name /Mic, /C [0 0 1]; 13 caret 10 x 10 with
//   /RD [1 1 1 1], /C [1 0 0]; 14 square; 15 sound and 16 caret without /AP
std::string OwnLooksPage()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Screen /Rect [10 10 110 50] /P 3 0 R /Border [0 0 2] "
                 "/AP << /N 20 0 R >> >>");
    b.Object(11, "<< /Type /Annot /Subtype /Movie /Rect [0 0 40 30] /P 3 0 R /Movie << /F (m.mov) >> "
                 "/AP << /N 20 0 R >> >>");
    b.Object(12, "<< /Type /Annot /Subtype /Sound /Rect [0 0 20 20] /P 3 0 R /Name /Mic /C [0 0 1] "
                 "/AP << /N 20 0 R >> >>");
    b.Object(13, "<< /Type /Annot /Subtype /Caret /Rect [0 0 10 10] /P 3 0 R /RD [1 1 1 1] /C [1 0 0] "
                 "/AP << /N 20 0 R >> >>");
    b.Object(14, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R /AP << /N 20 0 R >> >>");
    b.Object(15, "<< /Type /Annot /Subtype /Sound /Rect [0 0 20 20] /P 3 0 R >>");
    b.Object(16, "<< /Type /Annot /Subtype /Caret /Rect [0 0 10 10] /P 3 0 R >>");
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 5 5]", "0 g 0 0 5 5 re f");
    b.ClassicXRef("/Size 21 /Root 1 0 R");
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
