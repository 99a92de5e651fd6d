// The content tokens over a Ghostscript page: bounds against pdftotext's
// words and the placing matrix, the page-coordinate conventions (y flip of
// translations and pivots, sign of angles, each class's skew pair), the
// neutral answers of a token whose layer calls fail, colours judged by
// pdftoppm of the saved page, line style and text state round trips.
#include "kwb/Token_Editing/TokenFixtures.h"

#include "KWB/Token_Editing/ImageTokenWrapper.h"

#include <QtMath>

#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Takes ownership of the raw pointer the editor returns, so the token is deleted with the caller's
// unique_ptr. A type outside the three cases gives null.
std::unique_ptr<PdfToken> Fetch(PDFPageContentEditor& editor, TokenType type, unsigned index)
{
    switch (type) {
    case TokenTypeText:
        return std::unique_ptr<PdfToken>(editor.GetTextToken(index));
    case TokenTypeVector:
        return std::unique_ptr<PdfToken>(editor.GetVectorToken(index));
    case TokenTypeImage:
        return std::unique_ptr<PdfToken>(editor.GetImageToken(index));
    }
    return nullptr;
}

// Compares position and size separately with non-fatal checks, so one bad rectangle reports every
// side that is off, labelled with `what`.
void ExpectRectNear(const QRectF& a, const QRectF& b, double tolerance, const char* what)
{
    EXPECT_NEAR(a.left(), b.left(), tolerance) << what;
    EXPECT_NEAR(a.top(), b.top(), tolerance) << what;
    EXPECT_NEAR(a.width(), b.width(), tolerance) << what;
    EXPECT_NEAR(a.height(), b.height(), tolerance) << what;
}

TEST_F(TokenPageTest, TextBoundsMatchPdftotextWordsAndImageBoundsThePlacingMatrix)
{
    const QList<Word> words = PdftotextWords(m_fixture);
    const auto doc = OpenPdf(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    // The counts are fatal checks because the code below fetches tokens by fixed index and
    // dereferences them without a null check.
    ASSERT_EQ(editor->GetNumberOfTextTokens(), 4u);
    ASSERT_EQ(editor->GetNumberOfVectorTokens(), 4u);
    ASSERT_EQ(editor->GetNumberOfImageTokens(), 1u);
    // Run 2, the rotated one, is left out: pdftotext breaks it into pieces, so no single word box
    // stands for it. It is checked separately below.
    const struct {
        unsigned index;
        const char* text;
        double baseline;
    } runs[] = {{0, "Alpha", 700}, {1, "Beta", 650}, {3, "Over", 320}};
    for (const auto& run : runs) {
        std::unique_ptr<PdfTextToken> token(editor->GetTextToken(run.index));
        EXPECT_EQ(token->GetText(), QString::fromLatin1(run.text));
        const QRectF bounds = token->GetBoundingRectangle();
        const auto word = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == run.text; });
        ASSERT_NE(word, words.end()) << run.text;
        // In x the boxes agree; pdftotext's reaches from the descent to the
        // ascent, the token's from the baseline one font size up.
        EXPECT_NEAR(bounds.left(), word->box.left(), 1.0) << run.text;
        EXPECT_NEAR(bounds.right(), word->box.right(), 1.0) << run.text;
        EXPECT_NEAR(bounds.height(), word->box.height(), 1.0) << run.text;
        // Token coordinates are user space with y negated, with no offset by the page height. A
        // baseline at y = 700 is therefore the bottom edge at -700, and the top edge lies near
        // -712 for the 12-point font.
        EXPECT_NEAR(bounds.bottom(), -run.baseline, 0.01) << run.text;
        EXPECT_NEAR(token->GetFontSize(), 12, 1e-9);
        EXPECT_EQ(token->GetFont().family(), QStringLiteral("Helvetica"));
    }
    // The rotated run: its bounds hold pdftotext's pieces of it, up to the
    // font's descent below the baseline.
    std::unique_ptr<PdfTextToken> rotated(editor->GetTextToken(2));
    // PostScript turns counterclockwise for a positive angle, while page coordinates have y
    // pointing down, so the 30 degrees read back as -30.
    EXPECT_NEAR(rotated->GetRotate(), -M_PI / 6, 1e-4);
    const QRectF r = rotated->GetBoundingRectangle();
    for (const Word& w : words) {
        if (w.text == QLatin1String("Ro") || w.text == QLatin1String("ta") || w.text == QLatin1String("ted")) {
            // pdftotext measures y down from the top of the page, so subtracting 792 gives the
            // token's coordinates: a point at user y = 500 is 292 there, and 292 - 792 = -500.
            EXPECT_TRUE(r.adjusted(-1.0, -4.0, 1.0, 4.0)
                            .contains(QRectF(w.box.left(), w.box.top() - 792, w.box.width(), w.box.height())))
                << w.text.toStdString();
        }
    }

    std::unique_ptr<PdfImageToken> image(editor->GetImageToken(0));
    // The matrix [100 0 0 50 400 300] carries the unit square to x 400 to 500 and y 300 to 350;
    // with y negated the top edge is -350.
    ExpectRectNear(image->GetBoundingRectangle(), QRectF(400, -350, 100, 50), 1e-6, "image bounds");
    QRectF rect;
    // Starts away from the identity so that the check below shows the call replaces the transform;
    // a placement combined with this scale and shift would miss the expected rectangle.
    QTransform own(2, 0, 0, 2, 5, 5);
    image->GetBoundingArea(rect, own);
    // The image's own unit square and the placement that carries it (in
    // PDF user space, unflipped) onto the page.
    ExpectRectNear(rect, QRectF(0, -1, 1, 1), 1e-6, "image area");
    ExpectRectNear(own.mapRect(QRectF(0, 0, 1, 1)), QRectF(400, 300, 100, 50), 1e-6, "image placement");
    // Image hit tests take page coordinates like every other token.
    EXPECT_TRUE(image->IsInside(450, -325));
    // (450, 325) lies on the image in user space, but in page coordinates it has the wrong sign of
    // y and must miss.
    EXPECT_FALSE(image->IsInside(450, 325));
    // The wrapper is built over the very layer token the image token holds, so both must give the
    // same bounds and hit tests. The pointer cast is unchecked and relies on the token having come
    // from GetImageToken.
    ImageTokenWrapper wrapper(std::static_pointer_cast<DOD::DAL::ImageToken>(image->GetDODToken()), 0, doc.get());
    EXPECT_TRUE(wrapper.IsInside(450, -325));
    EXPECT_EQ(wrapper.GetBoundingRectangle(), image->GetBoundingRectangle());
    EXPECT_TRUE(wrapper.GetImage().isNull());
}

// Turning a page sets an attribute of the page and leaves its content in the same user space, so a
// token's bounds must not change.
TEST_F(TokenPageTest, PageRotationLeavesTheTokensUserSpaceBounds)
{
    const QString rotatedPath = TokenPageRotatedPdf();
    // The turned page needs qpdf as well as Ghostscript; when it cannot be made, the test fails
    // here and is not skipped.
    ASSERT_FALSE(rotatedPath.isEmpty());
    const auto plain = OpenPdf(m_fixture);
    const auto turned = OpenPdf(rotatedPath);
    ASSERT_TRUE(plain && turned);
    // Proves that the second file really is turned, without which equal bounds below would mean
    // nothing.
    EXPECT_EQ(turned->GetPdfPage(1)->GetRotation(), 90u);
    const auto a = EditorOf(*plain), b = EditorOf(*turned);
    for (TokenType type : {TokenTypeText, TokenTypeVector, TokenTypeImage})
        for (unsigned i = 0; i < 1; ++i)
            ExpectRectNear(Fetch(*a, type, i)->GetBoundingRectangle(), Fetch(*b, type, i)->GetBoundingRectangle(), 1e-9,
                           "rotated copy");
}

// One table over the three classes: every transformation is read back in
// page coordinates through the same token class that wrote it.
TEST_F(TokenPageTest, TransformationsReadBackInPageCoordinatesForEveryClass)
{
    // The tests that change tokens open the fixture through OpenCopy, since the page is made once
    // per process and shared; those that only read use OpenPdf.
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    struct Case {
        TokenType type;
        unsigned index;
    };
    for (const Case c : {Case{TokenTypeText, 0}, Case{TokenTypeVector, 0}, Case{TokenTypeImage, 0}}) {
        SCOPED_TRACE(int(c.type));
        auto token = Fetch(*editor, c.type, c.index);
        // Translation: page y grows downward, the bounds follow exactly.
        const QRectF before = token->GetBoundingRectangle();
        // The starting translation is subtracted because a token can already carry one from its
        // placement, as the image does.
        qreal tx0 = 0, ty0 = 0;
        token->GetTranslate(tx0, ty0);
        token->Translate(5, 10);
        qreal tx = 0, ty = 0;
        token->GetTranslate(tx, ty);
        EXPECT_NEAR(tx - tx0, 5, 1e-9);
        EXPECT_NEAR(ty - ty0, 10, 1e-9);
        ExpectRectNear(token->GetBoundingRectangle(), before.translated(5, 10), 1e-6, "translated");

        // Rotation about the centre of the bounds: the centre stays (the
        // pivot is flipped) and a corner turns clockwise on screen for a
        // positive angle, as Qt's rotation in page coordinates does.
        const QRectF moved = token->GetBoundingRectangle();
        const QPointF centre = moved.center();
        // The corner at index 0 is followed through the rotation, so the four corners have to come
        // back in the same order each time.
        const QVector<QPointF> corners = token->GetBoundingArea();
        ASSERT_EQ(corners.size(), 4);
        const qreal r0 = token->GetRotate();
        token->Rotate(centre, 0.5);
        EXPECT_NEAR(token->GetRotate() - r0, 0.5, 1e-9);
        EXPECT_NEAR(token->GetBoundingRectangle().center().x(), centre.x(), 1e-6);
        EXPECT_NEAR(token->GetBoundingRectangle().center().y(), centre.y(), 1e-6);
        // QTransform applies the last call first: the centre goes to the origin, the turn follows,
        // then the shift back. With y down, rotating (1, 0) by 0.5 gives about (0.88, 0.48), which
        // is to the right and down, hence clockwise on screen.
        const QTransform turn =
            QTransform().translate(centre.x(), centre.y()).rotateRadians(0.5).translate(-centre.x(), -centre.y());
        const QPointF expected = turn.map(corners[0]);
        EXPECT_NEAR(token->GetBoundingArea()[0].x(), expected.x(), 1e-6);
        EXPECT_NEAR(token->GetBoundingArea()[0].y(), expected.y(), 1e-6);

        // Scale factors and the skew pair each class writes.
        qreal sx0 = 0, sy0 = 0;
        token->GetScale(sx0, sy0);
        token->Scale(centre, 2, 3);
        qreal sx = 0, sy = 0;
        token->GetScale(sx, sy);
        // Ratios are compared, so whatever scale the token started with, or was drawn at, cancels
        // out.
        EXPECT_NEAR(sx / sx0, 2, 1e-9);
        EXPECT_NEAR(sy / sy0, 3, 1e-9);
        QRectF area;
        qreal rot, asx, asy, kx0, ky0, atx, aty;
        // Taken after the scaling and before the skew, so that kx0 and ky0 are the base for the
        // differences below. The output variables are uninitialised and the call has to fill them.
        token->CalculateBoundingArea(area, rot, asx, asy, kx0, ky0, atx, aty);
        const qreal skewX0 = token->GetSkewX(), skewY0 = token->GetSkewY();
        // Only the x skew is given; the checks that the y skew does not move catch a class that
        // mixes up its pair.
        token->Skew(centre, 0.2, 0);
        EXPECT_NEAR(token->GetSkewX() - skewX0, 0.2, 1e-9);
        EXPECT_NEAR(token->GetSkewY() - skewY0, 0, 1e-9);
        qreal first = 0, second = 0;
        // The pair getter must agree with the two single getters, in the same order.
        token->GetSkew(first, second);
        EXPECT_NEAR(first, token->GetSkewX(), 1e-12);
        EXPECT_NEAR(second, token->GetSkewY(), 1e-12);
        qreal kx, ky;
        token->CalculateBoundingArea(area, rot, asx, asy, kx, ky, atx, aty);
        EXPECT_NEAR(kx - kx0, 0.2, 1e-9);
        EXPECT_NEAR(ky - ky0, 0, 1e-9);
        EXPECT_NEAR(rot, token->GetRotate(), 1e-12);
        EXPECT_NEAR(atx, token->GetTranslateX(), 1e-12);
        EXPECT_NEAR(aty, token->GetTranslateY(), 1e-12);
        // The matrix crosses unflipped both ways.
        const QTransform m = token->GetTransformationMatrix();
        token->SetTransformationMatrix(m);
        // The comparison is exact: writing back the matrix just read must not alter a single
        // element.
        EXPECT_EQ(token->GetTransformationMatrix(), m);
    }
    Save(*doc);
}

// Deletes a text run and a path while their token objects are still held, then checks that getters
// answer defaults and setters return quietly, with one call that throws instead.
TEST_F(TokenPageTest, TokensWhoseLayerCallsFailAnswerNeutralValues)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    std::unique_ptr<PdfTextToken> text(editor->GetTextToken(3));
    std::unique_ptr<PdfVectorToken> vector(editor->GetVectorToken(3));
    // Writes a size first, so that the 0 expected from GetFontSize after the deletion cannot be a
    // remembered value.
    text->SetFontSize(20);
    // Deleting the runs leaves the token objects over erased operators.
    editor->DeleteTextToken(3);
    editor->DeleteVectorToken(3);
    for (PdfToken* token : {static_cast<PdfToken*>(text.get()), static_cast<PdfToken*>(vector.get())}) {
        // 7 differs from the neutral answers 1 and 0, so an output that was left untouched can be
        // told from one that was written.
        qreal sx = 7, sy = 7, a = 7, b = 7;
        token->GetScale(sx, sy);
        token->GetSkew(a, b);
        EXPECT_EQ(token->GetScaleX(), 1);
        EXPECT_EQ(token->GetScaleY(), 1);
        EXPECT_EQ(sx, 1);
        EXPECT_EQ(sy, 1);
        EXPECT_EQ(token->GetSkewX(), 0);
        EXPECT_EQ(token->GetRotate(), 0);
        EXPECT_EQ(token->GetTranslateY(), 0);
        EXPECT_TRUE(token->GetTransformationMatrix().isIdentity());
        EXPECT_TRUE(token->GetBoundingArea().isEmpty());
        EXPECT_TRUE(token->CalculateBoundingRect().isEmpty());
        // The user-space point (420, 325) falls within the gray rectangle (390 to 510 by 290 to
        // 360) and within the box of "Over" at 20 points, so a miss comes from the deletion and
        // not from the choice of point.
        EXPECT_FALSE(token->IsInside(420, -325));
        // Nothing is asserted on these two calls; the test is that they return, since an exception
        // would fail it.
        token->Translate(1, 1);
        token->Rotate(QPointF(), 1);
        QRectF rect;
        qreal v[7] = {};
        // Unlike CalculateBoundingRect, which answers an empty rectangle, this call reports the
        // failure by throwing.
        EXPECT_THROW(token->CalculateBoundingArea(rect, v[0], v[1], v[2], v[3], v[4], v[5], v[6]), KWB::Error);
        // The base answers 0 for a failing skew pair, the text token leaves
        // the caller's values.
        if (token == text.get()) {
            EXPECT_EQ(a, 7);
            EXPECT_EQ(b, 7);
        } else {
            EXPECT_EQ(a, 0);
            EXPECT_EQ(b, 0);
        }
    }
    // QString compares a null and an empty string as equal, so this accepts either.
    EXPECT_EQ(text->GetText(), QString());
    EXPECT_EQ(text->GetFontSize(), 0);
    EXPECT_EQ(text->GetFont(), QFont());
    EXPECT_FALSE(text->HasBlankText());
    EXPECT_EQ(vector->GetFillColor(), QColor(Qt::transparent));
    EXPECT_EQ(vector->GetLineDashPattern(), DashPattern());
    Save(*doc);
}

TEST_F(TokenPageTest, ColoursWrittenInRgbAndCmykShowInTheSavedPageWithoutAlpha)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    std::unique_ptr<PdfVectorToken> filled(editor->GetVectorToken(0));
    std::unique_ptr<PdfVectorToken> stroked(editor->GetVectorToken(1));
    EXPECT_EQ(filled->GetFillColor(), QColor(255, 0, 0));
    // The stroke is set in CMYK and its RGB reading depends on the conversion, so only a clear red
    // is asked for, not exact components.
    const QColor cmyk = stroked->GetStrokeColor();
    EXPECT_EQ(cmyk.alpha(), 255);
    EXPECT_GT(cmyk.red(), 150);
    EXPECT_LT(cmyk.green(), 100);
    // The alpha of 100 must be dropped: the colour reads back opaque below, and the rendered pixel
    // is checked against the full colour, not a blend with the white page.
    filled->SetFillColor(QColor(0, 128, 255, 100));
    stroked->SetStrokeColor(QColor(0, 160, 0));
    const QColor back = filled->GetFillColor();
    EXPECT_EQ(back.alpha(), 255);
    EXPECT_NEAR(back.greenF(), 128 / 255.0, 0.01);
    const QString saved = Save(*doc);
    // Skips only the rendering part; the checks on the getters above have already run.
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    const QImage page = Pdftoppm(saved);
    ASSERT_FALSE(page.isNull());
    // (140, 130) is the centre of the rectangle from (100, 100) to (180, 160), well away from its
    // edges; 792 - y turns user space into image rows.
    const QColor fill = page.pixelColor(140, 792 - 130);
    EXPECT_NEAR(fill.red(), 0, 3);
    EXPECT_NEAR(fill.green(), 128, 3);
    EXPECT_NEAR(fill.blue(), 255, 3);
    // The stroke stays in DeviceCMYK, which pdftoppm turns back into RGB on
    // its own terms: green it must be.
    const QColor stroke = page.pixelColor(300, 792 - 130);
    EXPECT_GT(stroke.green(), 100);
    EXPECT_LT(stroke.red(), 90);
    EXPECT_LT(stroke.blue(), 90);
    // The rest of the page is as it was: the gray rectangle under the image.
    EXPECT_NEAR(page.pixelColor(395, 792 - 295).red(), 204, 3);
}

TEST_F(TokenPageTest, LineStyleAndTextStateRoundTrip)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    std::unique_ptr<PdfVectorToken> solid(editor->GetVectorToken(0));
    std::unique_ptr<PdfVectorToken> dashed(editor->GetVectorToken(2));
    EXPECT_EQ(solid->GetLineDashPattern(), DashPattern());
    const DashPattern read = dashed->GetLineDashPattern();
    ASSERT_EQ(read.dashes.size(), 2);
    // Checks the ratio of 6 to 3 and not the lengths, because Ghostscript may write path operands
    // under a scaling matrix, where they differ from the numbers in the PostScript.
    EXPECT_NEAR(read.dashes[0], 2 * read.dashes[1], 1e-9);
    EXPECT_EQ(read.phase, 0);
    const DashPattern written{{3, 2}, 1};
    solid->SetLineDashPattern(written);
    EXPECT_EQ(solid->GetLineDashPattern(), written);

    // PDF knows the cap styles 0 to 2. After the out-of-range 3 the cap must read as butt, which
    // is also the PostScript default the line was drawn with.
    dashed->SetLineCapStyle(LineCapStyle(3));
    EXPECT_EQ(dashed->GetLineCapStyle(), ButtCap);
    dashed->SetLineCapStyle(RoundCap);
    EXPECT_EQ(dashed->GetLineCapStyle(), RoundCap);
    // Join styles also run from 0 to 2, so 7 must leave a miter join, again the default.
    dashed->SetLineJoinStyle(LineJoinStyle(7));
    EXPECT_EQ(dashed->GetLineJoinStyle(), MiterJoin);
    dashed->SetLineJoinStyle(BevelJoin);
    EXPECT_EQ(dashed->GetLineJoinStyle(), BevelJoin);
    dashed->SetLineWidth(4.5);
    EXPECT_EQ(dashed->GetLineWidth(), 4.5);
    dashed->SetMiterLimit(7);
    EXPECT_EQ(dashed->GetMiterLimit(), 7);

    std::unique_ptr<PdfTextToken> over(editor->GetTextToken(3));
    // One row for each text property: a setter, a getter and the value to send through them.
    // Member function pointers fit because std::function takes the token as their first argument;
    // the rendering mode needs lambdas to convert between its enum and qreal.
    struct State {
        const char* name;
        std::function<void(PdfTextToken&, qreal)> set;
        std::function<qreal(const PdfTextToken&)> get;
        qreal value;
    };
    const State states[] = {
        {"char spacing", &PdfTextToken::SetCharSpacing, &PdfTextToken::GetCharSpacing, 1.5},
        {"word spacing", &PdfTextToken::SetWordSpacing, &PdfTextToken::GetWordSpacing, 2.25},
        {"horizontal scaling", &PdfTextToken::SetHorScaling, &PdfTextToken::GetHorizontalScaling, 90},
        {"rise", &PdfTextToken::SetTextRise, &PdfTextToken::GetTextRise, 3},
        {"font size", &PdfTextToken::SetFontSize, &PdfTextToken::GetFontSize, 20},
        {"rendering mode", [](PdfTextToken& t, qreal v) { t.SetRenderingMode(RenderingMode(v)); },
         [](const PdfTextToken& t) { return qreal(t.GetRenderingMode()); }, 1},
    };
    // The rows act on the same run one after another, so the font size of 20 is still set when the
    // refused 0 is tried below.
    for (const State& s : states) {
        s.set(*over, s.value);
        EXPECT_EQ(s.get(*over), s.value) << s.name;
    }
    over->SetFontSize(0); // refused by the layer
    EXPECT_EQ(over->GetFontSize(), 20);
    // A family that cannot be found leaves the run's font as it was.
    over->SetFont(QFont(QStringLiteral("NoSuchFamily")));
    EXPECT_EQ(over->GetFont().family(), QStringLiteral("Helvetica"));
    over->SetFont(QFont(QStringLiteral("Helvetica")));
    EXPECT_EQ(over->GetFont().family(), QStringLiteral("Helvetica"));

    std::unique_ptr<PdfTextToken> alpha(editor->GetTextToken(0));
    EXPECT_EQ(alpha->GetNumberOfChars(), 5u);
    // Character indices start at 0, so index 1 of "Alpha" is 'l'.
    EXPECT_EQ(alpha->GetCharUCS2Code(1), quint16('l'));
    EXPECT_FALSE(alpha->HasBlankText());
    // The text is cut at the embedded null character, so only "Om" is kept. The next call shows
    // that the run can still take a full word afterwards.
    alpha->SetText(QStringLiteral("Om") + QChar(0) + QStringLiteral("ega"));
    EXPECT_EQ(alpha->GetText(), QStringLiteral("Om"));
    alpha->SetText(QStringLiteral("Omega"));
    EXPECT_EQ(alpha->GetText(), QStringLiteral("Omega"));
    const QString saved = Save(*doc);
    QStringList texts;
    // pdftotext reads the saved file independently of the token classes. "Omega" must be there and
    // "Alpha" gone, so the text was replaced and not added beside the old run.
    for (const Word& w : PdftotextWords(saved))
        texts << w.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Omega"))) << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Alpha")));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
