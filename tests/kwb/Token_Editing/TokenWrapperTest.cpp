// The token wrappers over real tokens of Ghostscript pages: the frames of
// every transformation (y flip, angle signs, each class's skew pair read
// back through the getters and CalculateBoundingArea, the pivot kept), the
// matrix crossing unflipped, bounds accumulation, the failure values and
// log lines of a wrapper over a deleted run with the page left unchanged,
// and the document lock taken once per call.
#include "kwb/Token_Editing/TokenFixtures.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Token_Editing/ImageTokenWrapper.h"
#include "KWB/Token_Editing/Model/TextTokenWrapper.h"

#include <QSignalSpy>
#include <QtMath>

#include <cmath>
#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Empty parts are skipped, so the newline that closes a log line is not counted: two lines with a
// closing newline give 2, and an empty text gives 0.
int LogLines(LogTail& log)
{
    return log.Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
}

std::unique_ptr<TextTokenWrapper> TextWrapper(PDFPageContentEditor& editor, unsigned index, PdfDocument* doc)
{
    // The editor's token is held only for the length of this function. The wrapper is built from
    // the DOD token taken out of it and does not refer to the PdfTextToken again.
    std::unique_ptr<PdfTextToken> token(editor.GetTextToken(index));
    return std::make_unique<TextTokenWrapper>(token->GetDODTextToken(), index, doc);
}

std::unique_ptr<ImageTokenWrapper> ImageWrapper(PDFPageContentEditor& editor, unsigned index, PdfDocument* doc)
{
    // GetDODToken hands back the general token type, so the pointer is cast down to ImageToken
    // before the wrapper takes it. The cast is unchecked: it holds because the index comes from
    // the editor's image tokens.
    std::unique_ptr<PdfImageToken> token(editor.GetImageToken(index));
    return std::make_unique<ImageTokenWrapper>(std::static_pointer_cast<DOD::DAL::ImageToken>(token->GetDODToken()),
                                               index, doc);
}

// The first skew CalculateBoundingArea reports.
double FirstSkew(PdfTokenWrapper& w)
{
    // The rectangle and the other six values are required outputs but are dropped. Returning v[3]
    // alone gives this function the signature of TransformCase::read, so a table row can name it
    // directly.
    QRectF rect;
    qreal v[7] = {};
    w.CalculateBoundingArea(rect, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    return v[3];
}

// One edit of the table: what it does in page coordinates, what the wrapper
// then reports and what the layer token reports (its own frame).
struct TransformCase {
    const char* name;
    // The second argument is the pivot in page coordinates, y down. The translations ignore it.
    std::function<void(PdfTokenWrapper&, const QPointF&)> edit;
    std::function<double(PdfTokenWrapper&)> read;
    // A difference between the readings after and before the edit, not an absolute value, so a row
    // holds for the upright run, the rotated run and the image alike.
    double change; // of `read`
    std::function<double(const DOD::DAL::Token&)> layer;
    // The y flip shows up here as a sign. Moving by 5 in page coordinates changes the wrapper's
    // reading by 5 and the layer's by -5, and angles turn their sign the same way.
    double layerChange; // of `layer`
    // The text wrapper's layer reading where it differs (its skews keep the
    // layer's axes).
    double (*textLayer)(const DOD::DAL::Token&);
    // False for the translations, which move every point; the matrix check is then skipped.
    bool keepsPivot; // the pivot maps to itself
};

// Plain functions, so that one name fits both the std::function field layer and the function
// pointer textLayer.
double LayerSkewX(const DOD::DAL::Token& t)
{
    return t.GetSkewX();
}
double LayerSkewY(const DOD::DAL::Token& t)
{
    return t.GetSkewY();
}

TEST_F(TokenPageTest, WrapperEditsFlipYAndAngleSignsAndEachClassReadsTheSkewItWrites)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    // Scales are compared through log2, which turns a factor into a difference independent of the
    // scale before: an image 100 wide scaled by 2 goes from log2(100) to log2(200), a change of 1.
    // A null textLayer means that both classes use the same layer reading.
    const TransformCase cases[] = {
        {"TranslateX", [](PdfTokenWrapper& w, const QPointF&) { w.TranslateX(7); },
         [](PdfTokenWrapper& w) { return w.GetTranslateX(); }, 7,
         [](const DOD::DAL::Token& t) { return t.GetTranslateX(); }, 7, nullptr, false},
        {"TranslateY", [](PdfTokenWrapper& w, const QPointF&) { w.TranslateY(5); },
         [](PdfTokenWrapper& w) { return w.GetTranslateY(); }, 5,
         [](const DOD::DAL::Token& t) { return t.GetTranslateY(); }, -5, nullptr, false},
        {"Translate", [](PdfTokenWrapper& w, const QPointF&) { w.Translate(10, 5); },
         [](PdfTokenWrapper& w) {
             qreal x = 0, y = 0;
             w.GetTranslate(x, y);
             return y;
         },
         5, [](const DOD::DAL::Token& t) { return t.GetTranslateY(); }, -5, nullptr, false},
        {"Rotate", [](PdfTokenWrapper& w, const QPointF& c) { w.Rotate(c, 0.1); },
         [](PdfTokenWrapper& w) { return w.GetRotate(); }, 0.1, [](const DOD::DAL::Token& t) { return t.GetRotate(); },
         -0.1, nullptr, true},
        {"ScaleX", [](PdfTokenWrapper& w, const QPointF& c) { w.ScaleX(c, 2); },
         [](PdfTokenWrapper& w) { return std::log2(w.GetScaleX()); }, 1,
         [](const DOD::DAL::Token& t) { return std::log2(t.GetScaleX()); }, 1, nullptr, true},
        {"Scale", [](PdfTokenWrapper& w, const QPointF& c) { w.Scale(c, 1.5, 4); },
         [](PdfTokenWrapper& w) {
             // Only the y factor is returned: 4 adds 2 to its log2. The two factors differ, so a
             // swapped pair would show as log2(1.5), about 0.58.
             qreal sx = 0, sy = 0;
             w.GetScale(sx, sy);
             return std::log2(sy);
         },
         2, [](const DOD::DAL::Token& t) { return std::log2(t.GetScaleY()); }, 2, nullptr, true},
        // The base's x skew is the layer's y skew; the text wrapper's is its x.
        {"SkewX", [](PdfTokenWrapper& w, const QPointF& c) { w.SkewX(c, 0.2); },
         [](PdfTokenWrapper& w) { return w.GetSkewX(); }, 0.2, LayerSkewY, -0.2, LayerSkewX, true},
        {"SkewX leaves GetSkewY", [](PdfTokenWrapper& w, const QPointF& c) { w.SkewX(c, 0.2); },
         [](PdfTokenWrapper& w) { return w.GetSkewY(); }, 0, LayerSkewX, 0, LayerSkewY, true},
        {"SkewX grows the first skew", [](PdfTokenWrapper& w, const QPointF& c) { w.SkewX(c, 0.2); }, FirstSkew, 0.2,
         LayerSkewY, -0.2, LayerSkewX, true},
        {"SkewY", [](PdfTokenWrapper& w, const QPointF& c) { w.SkewY(c, 0.15); },
         [](PdfTokenWrapper& w) { return w.GetSkewY(); }, 0.15, LayerSkewX, -0.15, LayerSkewY, true},
        {"Skew pair", [](PdfTokenWrapper& w, const QPointF& c) { w.Skew(c, 0.1, 0.05); },
         [](PdfTokenWrapper& w) {
             // The pair 0.1 and 0.05 is unequal for the same reason: a getter that returned them
             // in the wrong order would give 0.05 for x and fail.
             qreal x = 0, y = 0;
             w.GetSkew(x, y);
             return x;
         },
         0.1, LayerSkewY, -0.1, LayerSkewX, true},
    };
    // Each case gets its wrapper from make, but the token beneath is not reset. All cases of a
    // subject edit the same document, so their changes pile up, and only differences can be
    // compared.
    struct Subject {
        const char* name;
        std::function<std::unique_ptr<PdfTokenWrapper>()> make;
        bool text;
    } subjects[] = {
        {"text Alpha", [&] { return std::unique_ptr<PdfTokenWrapper>(TextWrapper(*editor, 0, doc.get())); }, true},
        {"text Rotated", [&] { return std::unique_ptr<PdfTokenWrapper>(TextWrapper(*editor, 2, doc.get())); }, true},
        {"image", [&] { return std::unique_ptr<PdfTokenWrapper>(ImageWrapper(*editor, 0, doc.get())); }, false},
    };
    for (const Subject& s : subjects) {
        for (const TransformCase& c : cases) {
            const auto w = s.make();
            // This refers into the token that w wraps, so it shows the edit without being fetched
            // again. It must not be used after w is gone.
            const DOD::DAL::Token& layer = *w->GetDODToken();
            const std::function<double(const DOD::DAL::Token&)> layerRead =
                s.text && c.textLayer ? c.textLayer : c.layer;
            // Pivot, matrix and both readings have to be taken before the edit, since the edit
            // changes the token they come from.
            const QPointF pivot = w->CalculateBoundingRect().center();
            const QTransform before = w->GetTransformationMatrix();
            const double read0 = c.read(*w), layer0 = layerRead(layer);
            c.edit(*w, pivot);
            EXPECT_NEAR(c.read(*w) - read0, c.change, 1e-9) << s.name << ": " << c.name;
            EXPECT_NEAR(layerRead(layer) - layer0, c.layerChange, 1e-9) << s.name << ": " << c.name;
            if (c.keepsPivot) {
                // The pivot is in y-down page coordinates while the matrix works y up, hence the
                // minus sign. The inverse of the old matrix finds the token's own point under the
                // pivot, and the new matrix must send it back there. For the untouched image,
                // (450, -325) becomes (450, 325) and its own point (0.5, 0.5); after ScaleX by 2
                // the matrix has width 200 and offset 350, and 350 + 0.5 * 200 is 450 again.
                const QPointF user(pivot.x(), -pivot.y());
                const QPointF moved = w->GetTransformationMatrix().map(before.inverted().map(user));
                EXPECT_NEAR(moved.x(), user.x(), 1e-6) << s.name << ": " << c.name;
                EXPECT_NEAR(moved.y(), user.y(), 1e-6) << s.name << ": " << c.name;
            }
        }
    }
}

// A page turned by /Rotate keeps its user space: the wrappers read what they
// read on the upright page.
TEST_F(TokenPageTest, ATurnedPageGivesTheWrappersTheSameFrame)
{
    const QString turned = TokenPageRotatedPdf();
    if (turned.isEmpty())
        GTEST_SKIP() << "qpdf missing";
    // Two separate documents, so that the rotation applied to b further down leaves a as the
    // unedited reference.
    const auto upright = OpenCopy(m_fixture), rotated = OpenCopy(turned);
    ASSERT_TRUE(upright && rotated);
    const auto e1 = EditorOf(*upright), e2 = EditorOf(*rotated);
    for (unsigned i : {0u, 2u}) {
        const auto a = TextWrapper(*e1, i, upright.get()), b = TextWrapper(*e2, i, rotated.get());
        EXPECT_EQ(a->GetTranslate(), b->GetTranslate()) << i;
        EXPECT_NEAR(a->GetRotate(), b->GetRotate(), 1e-12) << i;
        EXPECT_EQ(a->CalculateBoundingRect(), b->CalculateBoundingRect()) << i;
        // The rotation comes after the comparisons of position and bounds, which it would upset.
        // It stays in the document, so the check after the loop, which wraps run 2 anew, has to
        // take the 0.25 off again.
        b->Rotate(b->CalculateBoundingRect().center(), 0.25);
        EXPECT_NEAR(b->GetRotate() - a->GetRotate(), 0.25, 1e-9) << i;
    }
    // The 30-degree run reads -30 degrees in the y-down frame.
    EXPECT_NEAR(TextWrapper(*e2, 2, rotated.get())->GetRotate() - 0.25, -qDegreesToRadians(30.0), 1e-6);
}

TEST_F(TokenPageTest, TheMatrixCrossesUnflippedAndOnlyItsAffinePart)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    const auto w = TextWrapper(*editor, 1, doc.get());
    // QTransform takes its values row by row, so 0.002, 0.003 and 1.5 form the projective column.
    // They are dropped without dividing by 1.5: the translation arrives as 40 and 60, not as 26.7
    // and 40.
    w->SetTransformationMatrix(QTransform(2, 0.5, 0.002, -0.25, 3, 0.003, 40, 60, 1.5));
    DOD::Matrix m;
    w->GetDODToken()->GetTransformationMatrix(m);
    const double expected[6] = {2, 0.5, -0.25, 3, 40, 60};
    const double got[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
    const QTransform t = w->GetTransformationMatrix();
    EXPECT_TRUE(t.isAffine());
    EXPECT_EQ(t.m13(), 0);
    EXPECT_EQ(t.m23(), 0);
    EXPECT_EQ(t.m33(), 1);
    EXPECT_NEAR(t.dy(), 60, 1e-9); // not -60

    // The image's matrix read through the base.
    const auto image = ImageWrapper(*editor, 0, doc.get());
    // The matrix maps the unit square onto the image's place: 100 wide and 50 high with the lower
    // left corner at (400, 300). Its dy is positive here, whereas the bounding area further down
    // has the same corner at y -300.
    const QTransform placed = image->GetTransformationMatrix();
    EXPECT_NEAR(placed.m11(), 100, 1e-6);
    EXPECT_NEAR(placed.m22(), 50, 1e-6);
    EXPECT_NEAR(placed.dx(), 400, 1e-6);
    EXPECT_NEAR(placed.dy(), 300, 1e-6);
}

TEST_F(TokenPageTest, BoundingRectAccumulationOnlyWidens)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    const auto w = ImageWrapper(*editor, 0, doc.get()); // (400, 300) - (500, 350)
    // An all-zero start is not taken as empty: its origin stays in the result, giving (0, 0) -
    // (500, 350). Each edge is widened by itself. In the last case x2 stays at 1000, while y1
    // drops from 310 to 300 and y2 rises from 320 to 350.
    const struct {
        DOD::DAL::RectangleDoubles start, expected;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 500, 350}},
        {{-10, -10, 1000, 1000}, {-10, -10, 1000, 1000}},
        {{450, 320, 460, 330}, {400, 300, 500, 350}},
        {{420, 310, 1000, 320}, {400, 300, 1000, 350}},
    };
    for (const auto& c : cases) {
        // A copy, because the call widens its argument in place and returns a reference to that
        // same object, which the address comparison checks.
        DOD::DAL::RectangleDoubles r = c.start;
        EXPECT_EQ(&w->CalculateBoundingRect(r), &r);
        EXPECT_NEAR(r.x1, c.expected.x1, 1e-6);
        EXPECT_NEAR(r.y1, c.expected.y1, 1e-6);
        EXPECT_NEAR(r.x2, c.expected.x2, 1e-6);
        EXPECT_NEAR(r.y2, c.expected.y2, 1e-6);
    }
    EXPECT_TRUE(w->CalculateBoundingPolygon().isEmpty());
    // The corners in order (left, bottom), (right, bottom), (right, top),
    // (left, top), flipped.
    const QVector<QPointF> area = w->GetBoundingArea();
    ASSERT_EQ(area.size(), 4);
    const QPointF corners[4] = {{400, -300}, {500, -300}, {500, -350}, {400, -350}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(area[i].x(), corners[i].x(), 1e-6) << i;
        EXPECT_NEAR(area[i].y(), corners[i].y(), 1e-6) << i;
    }
    EXPECT_EQ(w->CalculateBoundingArea(), area.toList());
    // Without a document the rectangle is not read at all.
    const ImageTokenWrapper detached(std::static_pointer_cast<DOD::DAL::ImageToken>(w->GetDODToken()), 0, nullptr);
    EXPECT_EQ(const_cast<ImageTokenWrapper&>(detached).CalculateBoundingRect(), QRectF(0, 0, 0, 0));
}

TEST_F(TokenPageTest, AWrapperOverADeletedRunAnswersFailureValuesOneLogLineEachAndChangesNothing)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    // Both wrappers must exist before the deletions, as they are made from tokens the editor looks
    // up by index.
    const auto w = TextWrapper(*editor, 0, doc.get());
    const auto image = ImageWrapper(*editor, 0, doc.get());
    editor->DeleteTextToken(0);
    editor->DeleteImageToken(0);
    // The reference content is saved after the deletions, so it differs from the final save only
    // if a call on the dead tokens wrote something. It must not be empty, or two failed
    // extractions would compare equal.
    const QByteArray content = QdfContent(Save(*doc));
    ASSERT_FALSE(content.isEmpty());

    // The line counts below are skipped when no log can be read. This stops the test instead of
    // letting it pass without them.
    ASSERT_TRUE(LogTail().Available());
    // Each entry makes exactly one wrapper call, because the loop expects exactly one log line per
    // entry. Scales fail to 1, the factor that changes nothing, and the other numbers to 0.
    const struct {
        const char* name;
        std::function<bool()> failed;
    } getters[] = {
        {"GetText", [&] { return w->GetText().isEmpty(); }},
        {"GetFontSize", [&] { return w->GetFontSize() == 0; }},
        {"GetFont", [&] { return w->GetFont() == QFont(); }},
        {"GetNumberOfChars", [&] { return w->GetNumberOfChars() == 0; }},
        {"GetCharUCS2Code", [&] { return w->GetCharUCS2Code(0) == 0; }},
        {"GetCharWidth", [&] { return w->GetCharWidth(0) == 0; }},
        {"GetCharDisplacement", [&] { return w->GetCharDisplacement(0) == 0; }},
        {"GetTextWidth", [&] { return w->GetTextWidth() == 0; }},
        {"GetTextHeight", [&] { return w->GetTextHeight() == 0; }},
        {"GetCharSpacing", [&] { return w->GetCharSpacing() == 0; }},
        {"GetWordSpacing", [&] { return w->GetWordSpacing() == 0; }},
        {"GetHorizontalScaling", [&] { return w->GetHorizontalScaling() == 0; }},
        {"GetRenderingMode", [&] { return w->GetRenderingMode() == 0; }},
        {"GetTextRise", [&] { return w->GetTextRise() == 0; }},
        {"HasBlankText", [&] { return !w->HasBlankText(); }},
        {"GetTransformationMatrix", [&] { return w->GetTransformationMatrix().isIdentity(); }},
        {"GetTranslateX", [&] { return w->GetTranslateX() == 0; }},
        {"GetTranslateY", [&] { return w->GetTranslateY() == 0; }},
        {"GetTranslate()", [&] { return w->GetTranslate() == QPointF(0, 0); }},
        {"GetTranslate(x, y)",
         [&] {
             // Seeded with unequal values other than zero, so that a getter writing its default
             // into the outputs on failure would be noticed.
             qreal x = 7, y = 8;
             w->GetTranslate(x, y);
             return x == 7 && y == 8;
         }},
        {"GetRotate", [&] { return w->GetRotate() == 0; }},
        {"GetScaleX", [&] { return w->GetScaleX() == 1; }},
        {"GetScaleY", [&] { return w->GetScaleY() == 1; }},
        {"GetScale",
         [&] {
             qreal x = 7, y = 8;
             w->GetScale(x, y);
             return x == 7 && y == 8;
         }},
        {"GetSkewX", [&] { return w->GetSkewX() == 0; }},
        {"GetSkewY", [&] { return w->GetSkewY() == 0; }},
        {"GetSkew",
         [&] {
             qreal x = 7, y = 8;
             w->GetSkew(x, y);
             return x == 7 && y == 8;
         }},
        {"IsInside", [&] { return !w->IsInside(80, -705); }},
        {"GetBoundingRectangle", [&] { return w->GetBoundingRectangle() == QRectF(0, 0, 0, 0); }},
        {"GetBoundingArea(rect, transform)",
         [&] {
             QRectF r(1, 2, 3, 4);
             QTransform t(2, 0, 0, 2, 5, 5);
             w->GetBoundingArea(r, t);
             return r == QRectF(1, 2, 3, 4) && t == QTransform(2, 0, 0, 2, 5, 5);
         }},
        {"GetBoundingArea()", [&] { return w->GetBoundingArea().isEmpty(); }},
        {"CalculateBoundingRect", [&] { return w->CalculateBoundingRect() == QRectF(0, 0, 0, 0); }},
    };
    for (const auto& g : getters) {
        // A new tail for every getter, opened before the call, so the count covers this call alone
        // and not the lines of the getters before it.
        LogTail one;
        EXPECT_TRUE(g.failed()) << g.name;
        if (one.Available()) {
            EXPECT_EQ(LogLines(one), 1) << g.name;
        }
    }
    // The text wrapper keeps a failing reset from its caller; the base lets
    // it through, as CalculateBoundingArea does in both, as the
    // application's error with the library's code.
    {
        LogTail one;
        EXPECT_NO_THROW(w->ResetPropertiesToDefaults());
        if (one.Available()) {
            EXPECT_EQ(LogLines(one), 1);
        }
    }
    const std::function<void()> throwing[] = {
        [&] { image->ResetPropertiesToDefaults(); },
        [&] {
            QRectF r;
            qreal v[7] = {};
            image->CalculateBoundingArea(r, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        },
        [&] {
            QRectF r;
            qreal v[7] = {};
            w->CalculateBoundingArea(r, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        },
    };
    // Names the failing entry in the messages: 0 is the image's reset, 1 the image's area, 2 the
    // text's area.
    int i = 0;
    for (const auto& call : throwing) {
        try {
            call();
            ADD_FAILURE() << "no error from call " << i;
        } catch (const KWB::Error& e) {
            // Without an entry there is no last index, and GetCount() - 1 would wrap around. The
            // library's code is read from the last entry.
            ASSERT_GT(e.GetCount(), 0u);
            EXPECT_EQ(e.GetErrorCode(e.GetCount() - 1), ERR_OBJECT_NOT_FOUND) << i;
        }
        ++i;
    }
    // Every setter on the dead run leaves the content as it was.
    w->SetText(QStringLiteral("Gamma"));
    w->SetFontSize(30);
    w->SetCharSpacing(2);
    w->SetWordSpacing(2);
    w->SetHorScaling(50);
    w->SetRenderingMode(1);
    w->SetTextRise(4);
    w->SetCharDisplacement(0, 1);
    w->SetFont(QFont(QStringLiteral("Helvetica")));
    w->Translate(10, 10);
    w->Rotate(QPointF(), 1);
    w->Scale(QPointF(), 2, 2);
    w->Skew(QPointF(), 0.1, 0.1);
    w->Shear(QPointF(), 0.1, 0.1);
    w->SetTransformationMatrix(QTransform(2, 0, 0, 2, 0, 0));
    w->FlattenTransformation();
    EXPECT_EQ(QdfContent(Save(*doc)), content);
}

TEST_F(TokenPageTest, EachWrapperCallTakesTheLockOnceAndNoneWithoutADocument)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    const auto w = TextWrapper(*editor, 0, doc.get());
    // Wraps the same run but has no document, so there is nothing for it to lock.
    const auto detached = TextWrapper(*editor, 0, nullptr);
    const std::function<void(TextTokenWrapper&)> calls[] = {
        [](TextTokenWrapper& t) { t.GetText(); },
        [](TextTokenWrapper& t) { t.SetCharSpacing(1); },
        [](TextTokenWrapper& t) { t.Translate(1, 1); },
        [](TextTokenWrapper& t) {
            qreal x, y;
            t.GetSkew(x, y);
        },
        [](TextTokenWrapper& t) {
            QRectF r;
            qreal v[7];
            t.CalculateBoundingArea(r, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        },
        [](TextTokenWrapper& t) { t.GetCharWidth(99); }, // fails: still once
        [](TextTokenWrapper& t) { t.ResetPropertiesToDefaults(); },
    };
    int i = 0;
    for (const auto& call : calls) {
        // The spies are made anew for each call, so their counts start at 0. A method that locked
        // and then went through a second locking method, each sending its signals, would count 2.
        QSignalSpy about(doc.get(), &PdfDocument::AboutToGetLocked);
        QSignalSpy locked(doc.get(), &PdfDocument::Locked);
        QSignalSpy unlocked(doc.get(), &PdfDocument::Unlocked);
        call(*w);
        EXPECT_EQ(about.count(), 1) << i;
        EXPECT_EQ(locked.count(), 1) << i;
        EXPECT_EQ(unlocked.count(), 1) << i;
        call(*detached);
        // The counts carry on from the call on w, so still reading 1 means that the detached
        // wrapper added no signal.
        EXPECT_EQ(about.count(), 1) << i;
        EXPECT_EQ(unlocked.count(), 1) << i;
        ++i;
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
