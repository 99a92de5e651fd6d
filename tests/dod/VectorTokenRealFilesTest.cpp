// Vector tokens over pages of paths as Ghostscript writes them and as cairo
// writes them again:
// - every vector token's fill colour set to red, saved: the result passes
//   qpdf --check, renders (pdftoppm) unlike the original only inside the
//   tokens' bounds grown by their line width, reads back red after
//   reopening, and the same edits undone render exactly as the original;
// - one token moved, rotated, scaled, restyled, recoloured, reshaped or
//   painted anew: our renderer and, saved, pdftoppm show the page unlike
//   before only inside the token's old and new bounds grown by its line
//   width, qpdf --check passes, and the undone edit renders as before;
// - random edits of the vector tokens: after each one every CTM cache is
//   what the operators give and every other token keeps its placement and
//   operators; the content saved and read again holds the same operators,
//   and one undo gives back the original.
// Skipped when gs, pdftocairo, qpdf, pdftoppm or pdftotext is missing.

#include "GraphicsPrograms.h"
#include "PagesProgram.h"
#include "RenderTestSupport.h"
#include "TextCorpusProgram.h"
#include "TokenRealFiles.h"
#include "TokenTestSupport.h"
#include "TypedOperatorTestSupport.h"

#include "DOD/DAL/VectorToken.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Fills, strokes with joins and dashes, curves, a clip, a stroked
// rectangle and an even-odd fill with a hole.
const char kPathsProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
0 0 1 setrgbcolor 20 20 moveto 120 20 lineto 70 100 lineto closepath fill
1 0 0 setrgbcolor 4 setlinewidth 150 20 moveto 280 120 lineto 200 110 lineto stroke
0 0.5 0 setrgbcolor 2 setlinewidth [6 3] 0 setdash 30 150 moveto 80 250 150 100 200 200 curveto stroke
[] 0 setdash
gsave 200 200 50 0 360 arc clip 0.8 setgray 150 150 100 100 rectfill grestore
0.2 setgray 1 setlinewidth 220 40 60 40 rectstroke
0.5 0.5 0 setrgbcolor newpath 160 230 moveto 260 230 lineto 260 280 lineto 160 280 lineto closepath
  180 245 moveto 240 245 lineto 240 265 lineto 180 265 lineto closepath eofill
showpage
)";

// Where a path's drawing may reach: its bounds grown by half its line
// width in device space (times the miter limit where joins are mitred)
// and by `pixels`.
DAL::RectangleDoubles Reach(const DAL::VectorToken& token, double pixels)
{
    DAL::RectangleDoubles box;
    token.GetBoundingRectangle(box);
    // The line width is given in the path's own space while the bounds are compared with page
    // pixels, so the width has to be scaled by the CTM before it can widen the box.
    const Matrix ctm = token.GetCTMCacheRef().GetMatrix();
    // The largest stretch of the CTM's linear part.
    const double p = ctm.a * ctm.a + ctm.b * ctm.b, q = ctm.c * ctm.c + ctm.d * ctm.d,
                 r = ctm.a * ctm.c + ctm.b * ctm.d;
    // This is the larger singular value of the linear part, so it also holds for rotated, skewed
    // and unevenly scaled paths. With a = 2, d = 1 and b = c = 0, p is 4, q is 1 and r is 0, which
    // gives sqrt((5 + 3) / 2) = 2.
    const double stretch = std::sqrt((p + q + std::sqrt((p - q) * (p - q) + 4 * r * r)) / 2);
    // A mitred corner can reach out by up to the miter limit times half the line width. The lower
    // bound of 1 keeps a small limit from shrinking the box below the plain half width.
    const double miter = token.GetLineJoin() == DAL::MiterJoin ? std::max(1.0, token.GetMiterLimit()) : 1.0;
    // A line width of 4 with stretch 1 and miter limit 10 grows the box by 20 on each side, plus
    // `pixels` as room for antialiasing.
    const double grow = token.GetLineWidth() * stretch * miter / 2 + pixels;
    return {box.x1 - grow, box.y1 - grow, box.x2 + grow, box.y2 + grow};
}

// Pixels (RGB, top row first, `width` a row) that differ between `before`
// and `after`; `outside` counts those outside every box (in page points,
// one point a pixel).
std::size_t Changed(const std::string& before, const std::string& after, int width,
                    const std::vector<DAL::RectangleDoubles>& boxes, std::size_t& outside)
{
    outside = 0;
    if (width <= 0 || before.size() != after.size())
        return before.size();
    // The height follows from the byte count at three bytes a pixel: 270000 bytes with a width of
    // 300 give 300 rows.
    const int height = static_cast<int>(before.size() / 3 / static_cast<std::size_t>(width));
    std::size_t changed = 0;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const std::size_t at =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)) * 3;
            if (before.compare(at, 3, after, at, 3) == 0)
                continue;
            ++changed;
            // Each pixel is tested at its centre. Rows run down from the top while page y runs up
            // from the bottom, so y is flipped: with 300 rows, row 0 lies at y = 299.5 and row 299
            // at y = 0.5.
            const double x = col + 0.5, y = height - row - 0.5;
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const DAL::RectangleDoubles& b) {
                return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
            });
            outside += inside ? 0 : 1;
        }
    return changed;
}

// The three placements edits, about the middle of the token's bounds.
struct PlacementEdit {
    const char* name;
    // The point is the token's middle as it was before the edit. Only rotating and scaling use it,
    // as their fixed point; the other edits ignore it.
    std::function<void(DAL::VectorToken&, const DAL::Point&)> apply;
};
const PlacementEdit kPlacementEdits[] = {
    {"moved", [](DAL::VectorToken& t, const DAL::Point&) { t.Translate(7, -5); }},
    {"rotated", [](DAL::VectorToken& t, const DAL::Point& c) { t.Rotate(c, 0.3); }},
    {"scaled", [](DAL::VectorToken& t, const DAL::Point& c) { t.Scale(c, 1.25, 0.8); }},
};

// Edits of the path and its painting that keep the clip it sets, one of
// which is made to each token besides the placement edits.
const PlacementEdit kDrawingEdits[] = {
    {"restyled", [](DAL::VectorToken& t, const DAL::Point&) { t.SetLineWidth(t.GetLineWidth() + 3); }},
    {"recoloured",
     [](DAL::VectorToken& t, const DAL::Point&) {
         // Both colours are set, so the edit reaches the painting whether the path is filled,
         // stroked or both.
         t.SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0, 0});
         t.SetStrokeColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 0, 1});
     }},
    {"reshaped",
     [](DAL::VectorToken& t, const DAL::Point&) {
         double x = 0, y = 0;
         // Point 0 of subpath 0 is read first so that the move is relative. The callers pass over
         // tokens without subpaths, so there is a subpath to address.
         t.GetPoint(x, y, 0, 0);
         t.MovePointTo(x + 6, y - 4, 0, 0);
     }},
    {"painted anew",
     [](DAL::VectorToken& t, const DAL::Point&) {
         const int mode = t.GetRenderingMode();
         // The bit worth 4 adds the path to the clip and is kept, since a changed clip would alter
         // later drawing outside this token's boxes. The painting part always changes: fill and
         // stroke becomes stroke alone, and anything else becomes fill and stroke, so mode 4 turns
         // into 6.
         t.SetRenderingMode(DAL::RenderingMode((mode & 4) | (mode % 4 == DAL::RM_FILL_STROKE ? 1 : 2)));
     }},
};

// Works from the current bounds, so when edits pile up on one token each of them turns or scales
// it about where it is now.
DAL::Point Middle(const DAL::VectorToken& token)
{
    DAL::RectangleDoubles box;
    token.GetBoundingRectangle(box);
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

std::string Failure(const Error& e)
{
    return "failed with " + std::to_string(e.Code()) + " raised in " + std::string(e.entries[0].function) + ":" +
           std::to_string(e.entries[0].line);
}

// Adds to the real-file fixture a way to collect a page's vector tokens, a render by our own
// renderer to set beside the one by pdftoppm, and the list of pages to run over.
class VectorTokenRealFiles : public TokenRealFilesTest {
protected:
    static std::vector<std::shared_ptr<DAL::VectorToken>> Tokens(const DAL::Core::Ptr& core, unsigned page)
    {
        return Tokens(core, core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, page)));
    }
    static std::vector<std::shared_ptr<DAL::VectorToken>> Tokens(const DAL::Core::Ptr& core,
                                                                 const DAL::Content::Ptr& content)
    {
        std::vector<std::shared_ptr<DAL::VectorToken>> tokens;
        auto& list = content->GetOperatorList();
        // Slots of the operator list can be empty, so each is tested before use. A token is built
        // on the position of its painting operator, and the result keeps the order of the content.
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && (*it)->IsPathPaintingOperator())
                tokens.push_back(std::make_shared<DAL::VectorToken>(core, content, it));
        return tokens;
    }

    // The page's pixels as our renderer draws them, RGB, top row first.
    static std::string OurRender(DAL::Rendering::Renderer& renderer)
    {
        // The same side is passed for pixels and for page points, so one pixel covers one point,
        // which Changed relies on when it compares pixels with boxes.
        const Rendered r = RenderPageBox(renderer, kSide, kSide, kSide, kSide);
        EXPECT_EQ(r.errorCount, 0u);
        return std::string(r.pixels.begin(), r.pixels.end());
    }

    // The pages of the paths and graphics programs (with `corpus`, also of
    // the text, pages and colours programs of the real-file corpus), as
    // (file, page object) pairs.
    std::vector<std::pair<std::string, unsigned>> AllPages(bool corpus = false)
    {
        std::vector<const char*> programs{kPathsProgram, kGraphicsProgram};
        if (corpus)
            programs.insert(programs.end(), {kTextProgram, PagesProgram(), ColoursProgram()});
        std::vector<std::pair<std::string, unsigned>> all;
        for (std::size_t n = 0; n < programs.size(); ++n) {
            const std::string made = Make(programs[n]);
            // Each program's file is copied under a name of its own, program0.pdf, program1.pdf
            // and so on, so the returned pairs stay distinct and can be opened later in any order.
            const std::string kept = Path("program" + std::to_string(n) + ".pdf");
            WriteFile(kept, Corvanta::TestSupport::ReadFile(made));
            for (unsigned page : Pages(kept))
                all.emplace_back(kept, page);
        }
        return all;
    }

    // Matches the 300 by 300 page size that kPathsProgram sets.
    static constexpr unsigned kSide = 300;
};

// Makes the same edits twice on fresh copies: pass 0 saves them, and pass 1 undoes them before
// saving. Both results are then compared with the render of the original file.
TEST_P(VectorTokenRealFiles, RedFillsSaveRenderInsideTheirBoundsReadBackAndUndo)
{
    const std::string original = Make(kPathsProgram);
    const std::string bytes = Corvanta::TestSupport::ReadFile(original);
    const std::vector<unsigned> pages = Pages(original);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<double> red{1, 0, 0};

    // These references are held while NewFile is called again below, so the strings it has handed
    // out must stay where they are.
    std::string& edited = NewFile();
    std::string& undone = NewFile();
    std::vector<DAL::RectangleDoubles> boxes;
    std::size_t count = 0;
    try {
        for (int pass = 0; pass < 2; ++pass) {
            DAL::Document document(Over(NewFile(bytes)), nullptr, DAL::DocumentOptions{10, false});
            auto core = document.GetCore();
            // Taken before the first edit, so that a single Undo in pass 1 takes back the colour
            // changes of all tokens together.
            core->TakeSnapshot();
            // All tokens are collected before any is edited, so their positions in the operator
            // list have to survive the operators that the other edits put in.
            auto tokens = Tokens(core, pages[0]);
            count = tokens.size();
            for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
                DAL::VectorToken& token = **it;
                // Pass 1 makes the same edits, so its boxes would only repeat these. A path
                // without subpaths draws nothing and needs no box.
                if (pass == 0 && token.GetNumSubpaths() > 0)
                    boxes.push_back(Reach(token, 2));
                token.SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, red);
            }
            if (pass == 1)
                core->Undo(false);
            document.SaveTo(Over(pass == 0 ? edited : undone));
        }
    } catch (const Error& e) {
        FAIL() << Failure(e);
    }
    // Guards against a page that yields few or no tokens, on which the checks below would say
    // little.
    ASSERT_GE(count, 5u);
    const std::string editedPath = Path("edited.pdf"), undonePath = Path("undone.pdf");
    WriteFile(editedPath, edited);
    WriteFile(undonePath, undone);
    EXPECT_TRUE(Run({"qpdf", "--check", editedPath}));

    int width = 0;
    const std::string before = Render(original, 1, &width);
    std::size_t outside = 0;
    // Some pixels must have changed; otherwise the check on `outside` would pass for an edit that
    // had no effect at all.
    EXPECT_GT(Changed(before, Render(editedPath, 1), width, boxes, outside), 0u);
    EXPECT_EQ(outside, 0u) << "pixels changed outside every token's bounds";
    // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, so that a failure does not print two
    // whole images.
    EXPECT_TRUE(Render(undonePath, 1) == before) << "undone edits render unlike the original";

    try {
        DAL::Document document(Over(NewFile(edited)), nullptr, DAL::DocumentOptions{10, false});
        std::size_t read = 0;
        // The page object is looked up again in the saved file instead of taking it to have the
        // same number as in the original.
        for (const auto& token : Tokens(document.GetCore(), Pages(editedPath)[0])) {
            std::vector<double> colour;
            token->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, colour);
            ASSERT_EQ(colour.size(), 3u);
            EXPECT_NEAR(colour[0], 1, 0.01);
            EXPECT_NEAR(colour[1], 0, 0.01);
            ++read;
        }
        // Saving and reading again must neither lose a token nor add one.
        EXPECT_EQ(read, count);
    } catch (const Error& e) {
        FAIL() << "reading back " << Failure(e);
    }
}

// Works on one open document per page: every edit is made, rendered and undone before the next, so
// the single render taken at the start serves as the reference for all of them.
TEST_P(VectorTokenRealFiles, OneTokenEditedRendersUnlikeBeforeOnlyInsideItsBoxes)
{
    std::size_t edits = 0;
    for (const auto& [file, pageObject] : AllPages()) {
        SCOPED_TRACE(file + ", page object " + std::to_string(pageObject));
        try {
            DAL::Document document(Over(NewFile(Corvanta::TestSupport::ReadFile(file))), nullptr,
                                   DAL::DocumentOptions{10, false});
            auto core = document.GetCore();
            auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, pageObject));
            // The renderer is built once and used again after each edit and each undo, so it has
            // to draw the operators as they stand at the time of the call.
            DAL::Rendering::Renderer renderer(core, content->GetResources(), content->GetOperators(),
                                              DAL::Rendering::RenderingOptions());
            const std::string before = OurRender(renderer);
            // The tokens are collected once too, so each must still be usable after its own edits,
            // and those of the tokens before it, have been undone.
            const auto tokens = Tokens(core, content);
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                DAL::VectorToken& token = *tokens[i];
                if (token.GetNumSubpaths() == 0)
                    continue;
                std::vector<const PlacementEdit*> made;
                for (const PlacementEdit& edit : kPlacementEdits)
                    made.push_back(&edit);
                // Besides the three placement edits each token gets one drawing edit, chosen in
                // turn by its index: with four of them, token 5 gets number 1, "recoloured".
                made.push_back(&kDrawingEdits[i % std::size(kDrawingEdits)]);
                for (const PlacementEdit* each : made) {
                    const PlacementEdit& edit = *each;
                    SCOPED_TRACE("token " + std::to_string(i) + " " + edit.name);
                    core->TakeSnapshot();
                    // The box is measured before and after the edit, since a moved path changes
                    // pixels both where it was and where it now is.
                    std::vector<DAL::RectangleDoubles> boxes{Reach(token, 1)};
                    edit.apply(token, Middle(token));
                    boxes.push_back(Reach(token, 1));
                    std::size_t outside = 0;
                    // The number of changed pixels is not used, because an edit may rightly show
                    // nothing, such as giving a path the colour it already has.
                    Changed(before, OurRender(renderer), static_cast<int>(kSide), boxes, outside);
                    EXPECT_EQ(outside, 0u) << "pixels changed outside the token's boxes";
                    core->Undo(false);
                    EXPECT_TRUE(OurRender(renderer) == before) << "the undone edit renders unlike the original";
                    ++edits;
                }
            }
        } catch (const Error& e) {
            ADD_FAILURE() << Failure(e);
        }
    }
    // Each token with a subpath counts four edits, so this asks for at least ten such tokens over
    // all pages.
    EXPECT_GE(edits, 40u);
}

TEST_P(VectorTokenRealFiles, OneTokenEditedSavesCleanAndRendersElsewhereAsBefore)
{
    std::size_t saved = 0;
    for (const auto& [file, pageObject] : AllPages()) {
        const std::string bytes = Corvanta::TestSupport::ReadFile(file);
        const std::vector<unsigned> pages = Pages(file);
        // The position of the page object in the file's page list gives the page number for
        // pdftoppm, which counts from 1.
        const unsigned pageNumber =
            static_cast<unsigned>(std::find(pages.begin(), pages.end(), pageObject) - pages.begin()) + 1;
        int width = 0;
        const std::string before = Render(file, pageNumber, &width);
        // Each round opens a fresh copy and edits only token i, so a saved file holds exactly one
        // edit. How many tokens there are is known only once the document is open, so the loop is
        // left from inside.
        for (std::size_t i = 0;; ++i) {
            std::string& edited = NewFile();
            std::vector<DAL::RectangleDoubles> boxes;
            // Adding the page object number makes different pages start at different edits. With
            // seven edits in all and page object 4, token 5 gives 9 % 7 = 2, "scaled", and token 6
            // gives 3, the first of the drawing edits.
            const std::size_t pick = (i + pageObject) % (std::size(kPlacementEdits) + std::size(kDrawingEdits));
            const PlacementEdit& edit = pick < std::size(kPlacementEdits)
                                            ? kPlacementEdits[pick]
                                            : kDrawingEdits[pick - std::size(kPlacementEdits)];
            SCOPED_TRACE(file + ", page " + std::to_string(pageNumber) + ", token " + std::to_string(i) + " " +
                         edit.name);
            bool more = false;
            try {
                DAL::Document document(Over(NewFile(bytes)), nullptr, DAL::DocumentOptions{10, false});
                auto core = document.GetCore();
                const auto tokens = Tokens(core, pageObject);
                if (i >= tokens.size())
                    break;
                more = true;
                DAL::VectorToken& token = *tokens[i];
                if (token.GetNumSubpaths() == 0)
                    continue;
                // The margin is 2 pixels here and 1 for our own renderer, because these boxes are
                // held against what pdftoppm draws.
                boxes.push_back(Reach(token, 2));
                edit.apply(token, Middle(token));
                boxes.push_back(Reach(token, 2));
                document.SaveTo(Over(edited));
            } catch (const Error& e) {
                ADD_FAILURE() << Failure(e);
                continue;
            }
            if (!more)
                break;
            const std::string path = Path("placed.pdf");
            WriteFile(path, edited);
            EXPECT_TRUE(Run({"qpdf", "--check", path}));
            std::size_t outside = 0;
            Changed(before, Render(path, pageNumber), width, boxes, outside);
            EXPECT_EQ(outside, 0u) << "pixels changed outside the token's boxes";
            // Reached only for tokens that were edited and saved, so tokens without subpaths do
            // not count towards the minimum below.
            ++saved;
        }
    }
    EXPECT_GE(saved, 10u);
}

// Lets random edits pile up on a page, 25 to a page, and after each one compares every other token
// with its state just before. Saving, reading again and undoing are checked once at the end of the
// page.
TEST_P(VectorTokenRealFiles, RandomEditsKeepEveryOtherTokenSaveReadBackAndUndo)
{
    using Edit = std::function<void(DAL::VectorToken&, std::mt19937&)>;
    // Gives a value from 0 to n - 1, so n must not be 0. That is why the edits of lines first ask
    // whether the subpath has one.
    const auto pick = [](std::mt19937& random, int n) { return static_cast<std::uint32_t>(random() % n); };
    // Path edits go to subpath 0, which every token edited here has.
    const Edit edits[] = {
        [](DAL::VectorToken& t, std::mt19937&) { t.Translate(4, -3); },
        [](DAL::VectorToken& t, std::mt19937&) { t.Rotate(Middle(t), -0.4); },
        [](DAL::VectorToken& t, std::mt19937&) { t.Scale(Middle(t), 0.5, 2); },
        [](DAL::VectorToken& t, std::mt19937&) { t.Skew(Middle(t), 0.1, 0); },
        [&](DAL::VectorToken& t, std::mt19937& r) { t.MovePointTo(5, 6, pick(r, int(t.GetNumPoints(0))), 0); },
        [&](DAL::VectorToken& t, std::mt19937& r) {
            if (t.GetNumLines(0) > 0)
                t.AddPoint(9, 9, pick(r, int(t.GetNumLines(0))), 0);
        },
        [&](DAL::VectorToken& t, std::mt19937& r) {
            // Earlier steps may already have deleted lines of this subpath, so the count is taken
            // anew each time, and with no line left the step changes nothing.
            if (t.GetNumLines(0) > 0)
                t.DeleteLine(pick(r, int(t.GetNumLines(0))), 0);
        },
        [&](DAL::VectorToken& t, std::mt19937& r) {
            if (t.GetNumLines(0) > 0)
                t.SetControlPoints(1, 2, 3, 4, pick(r, int(t.GetNumLines(0))), 0);
        },
        [](DAL::VectorToken& t, std::mt19937&) { t.AddSubpath(20, 30); },
        [](DAL::VectorToken& t, std::mt19937&) { t.CloseSubpath(0); },
        [&](DAL::VectorToken& t, std::mt19937& r) { t.SetRenderingMode(DAL::RenderingMode(pick(r, 8))); },
        [](DAL::VectorToken& t, std::mt19937&) {
            t.SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0, 0});
        },
        [](DAL::VectorToken& t, std::mt19937&) { t.SetStrokeColor(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, {0.5}); },
        [&](DAL::VectorToken& t, std::mt19937& r) { t.SetLineWidth(pick(r, 6)); },
    };
    // A fixed seed repeats the same edits on each run. The numbers are reduced with % instead of a
    // standard distribution, whose results may differ between library implementations.
    std::mt19937 random(4403);
    std::size_t done = 0, refused = 0;
    for (const auto& [file, pageObject] : AllPages(true)) {
        SCOPED_TRACE(file + ", page object " + std::to_string(pageObject));
        try {
            DAL::Document document(Over(NewFile(Corvanta::TestSupport::ReadFile(file))), nullptr,
                                   DAL::DocumentOptions{10, false});
            auto core = document.GetCore();
            auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, pageObject));
            auto& list = content->GetOperatorList();
            const std::string original = Written(*content);
            core->TakeSnapshot();
            std::vector<DAL::Token::OpIt> keys;
            // Takes every operator that has a CTM, not only those that paint paths, so other kinds
            // of drawing are also checked for being left alone. The positions are used through all
            // steps and must stay valid while operators are added around them.
            for (auto it = list.begin(); it != list.end(); ++it)
                if (*it && (*it)->HasCTM())
                    keys.push_back(it);
            // Holds indexes into `keys`, not positions, so that the chosen token can be recognised
            // by its index in the comparison below.
            std::vector<std::size_t> editable;
            for (std::size_t k = 0; k < keys.size(); ++k)
                if ((*keys[k])->IsPathPaintingOperator() && DAL::VectorToken(core, content, keys[k]).GetNumSubpaths())
                    editable.push_back(k);
            if (editable.empty())
                continue;
            // A token's placement and its operators as written.
            const auto state = [&](std::size_t k) {
                std::string text;
                auto first = keys[k];
                // A path token spans from its first operator to its painting operator; any other
                // token is described by its one operator.
                if ((*keys[k])->IsPathPaintingOperator())
                    first = DAL::VectorToken(core, content, keys[k]).GetTokenFirstOp();
                for (auto it = first;; ++it) {
                    // Empty slots and null operators are left out, so they do not count as a
                    // difference in the text.
                    if (*it && (*it)->GetTypeId() != ADP::Content::OP_NULL)
                        text += CorvantaTest::Written(**it) + " ";
                    // Tested after the text is added, so the painting operator itself is part of
                    // the state.
                    if (it == keys[k])
                        break;
                }
                // Kept apart because they are compared differently: the matrix within a tolerance,
                // the text exactly.
                return std::make_pair((*keys[k])->GetCTM()->GetMatrix(), text);
            };
            for (int step = 0; step < 25; ++step) {
                const std::size_t chosen = editable[random() % editable.size()];
                const std::size_t kind = random() % std::size(edits);
                SCOPED_TRACE("step " + std::to_string(step) + ": edit " + std::to_string(kind) + " of token at " +
                             std::to_string(chosen));
                // Taken anew before each step, so a difference belongs to this step's edit. The
                // chosen token is recorded too, which keeps the indexes the same as in `keys`.
                std::vector<std::pair<Matrix, std::string>> others;
                for (std::size_t k = 0; k < keys.size(); ++k)
                    others.push_back(state(k));
                // Built afresh at each step, from the operators as the earlier edits left them.
                DAL::VectorToken token(core, content, keys[chosen]);
                const std::string before = Written(*content);
                try {
                    edits[kind](token, random);
                } catch (const Error& e) {
                    // A colour of the Pattern space is refused, before any change.
                    if (e.Code() != ERR_PDF_UNSUPPORTED_FEATURE)
                        throw;
                    // A refused edit must leave the content exactly as it was. The step then goes
                    // on to the same checks as a successful one and is counted in `done` as well.
                    EXPECT_EQ(Written(*content), before);
                    ++refused;
                }
                ExpectCachesConsistent(*content);
                for (std::size_t k = 0; k < keys.size(); ++k) {
                    if (k == chosen)
                        continue;
                    const auto now = state(k);
                    ExpectNear(now.first, others[k].first, "token " + std::to_string(k));
                    EXPECT_EQ(now.second, others[k].second) << "token " + std::to_string(k);
                }
                ++done;
            }
            const std::string edited = Written(*content);
            ASSERT_TRUE(content->Save());
            // Builds a second content from the page after the save, so the comparison is with
            // operators read back and not with the list that was edited.
            auto reloaded = std::make_shared<DAL::Content>(core->TypedDocument, content->GetPage(), nullptr, 0);
            EXPECT_EQ(Written(*reloaded), edited);
            // The only snapshot was taken before step 0, so this one call has to take back all the
            // steps, even after the content was saved.
            core->Undo(false);
            EXPECT_EQ(Written(*content), original);
        } catch (const Error& e) {
            ADD_FAILURE() << Failure(e);
        }
    }
    // Each page that runs to its end adds 25 steps, so this takes at least four pages with
    // editable tokens.
    EXPECT_GE(done, 100u);
    // Refused steps check little, so they must stay below a quarter: with 100 steps done, at most
    // 24 may be refused.
    EXPECT_LT(refused, done / 4);
}

// Runs each test for both values of the fixture's parameter, and TokenRealFilesName supplies the
// name of each variant.
INSTANTIATE_TEST_SUITE_P(Corpus, VectorTokenRealFiles, ::testing::Values(false, true), TokenRealFilesName);

} // namespace
