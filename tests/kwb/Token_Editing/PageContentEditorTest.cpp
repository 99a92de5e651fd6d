// The page content editor over the token page: point hits in kind and index
// order, the strict area test, deletion shifting indices and fetches past
// the count as KWB::Error.
#include "kwb/Token_Editing/TokenFixtures.h"

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Takes ownership of the tokens: the identities are copied out first and only then are the objects
// deleted, so a caller can pass a query's result straight in and must not use the token pointers
// again. The order of the query is kept, so comparing the result also compares the order.
QVector<TokenInfo> Infos(QVector<PdfToken*> tokens)
{
    QVector<TokenInfo> infos;
    for (PdfToken* t : tokens)
        infos << t->GetTokenInfo();
    qDeleteAll(tokens);
    return infos;
}

TEST_F(TokenPageTest, PointHitsComeTextFirstThenVectorThenImageInPageCoordinates)
{
    const auto doc = OpenPdf(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    // Page y is the PDF y negated, so a hit on the page has a negative y. The hits are listed in
    // the order they are expected: texts, then vectors, then images.
    const struct {
        QPointF point;
        QVector<TokenInfo> hits;
    } cases[] = {
        // "Over" on the image on the gray rectangle.
        {{420, -325}, {{TokenTypeText, 3}, {TokenTypeVector, 3}, {TokenTypeImage, 0}}},
        // The image and the rectangle under it.
        {{480, -310}, {{TokenTypeVector, 3}, {TokenTypeImage, 0}}},
        {{395, -295}, {{TokenTypeVector, 3}}},
        // "Alpha" at PDF y 700 is hit at page y -700 and not at 700.
        {{80, -705}, {{TokenTypeText, 0}}},
        {{80, 705}, {}},
        {{140, -130}, {{TokenTypeVector, 0}}},
        {{50, -50}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.point.x()).arg(c.point.y()).toStdString());
        EXPECT_EQ(Infos(editor->GetAllTokens(c.point.x(), c.point.y())), c.hits);
        // The single hit must be the front of the full list, or null when the list is empty. At
        // (420, -325) that is text 3, not the rectangle or the image under it.
        std::unique_ptr<PdfToken> first(editor->GetToken(c.point));
        if (c.hits.isEmpty()) {
            EXPECT_FALSE(first);
        } else {
            ASSERT_TRUE(first);
            EXPECT_EQ(first->GetTokenInfo(), c.hits.front());
        }
    }
    // Two fetches of one page object: two objects, one identity.
    std::unique_ptr<PdfToken> a(editor->GetToken(420, -325)), b(editor->GetToken(420, -325));
    // Both objects are still alive here, so different addresses prove two objects. Tokens are
    // therefore compared by GetTokenInfo and not by pointer.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetTokenInfo(), b->GetTokenInfo());
    // The cast is unchecked and relies on the table above, where the first hit at this point is a
    // text token.
    EXPECT_EQ(static_cast<PdfTextToken*>(a.get())->GetText(), QStringLiteral("Over"));
}

TEST_F(TokenPageTest, AreasHoldTheTokensStrictlyInsideThem)
{
    const auto doc = OpenPdf(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    std::unique_ptr<PdfToken> red(editor->GetVectorToken(0));
    const QRectF exact = red->GetBoundingRectangle();
    // The cases below are built from this box, x 100 to 180 and y -160 to -100, so a changed
    // fixture stops the test here.
    ASSERT_EQ(exact, QRectF(100, -160, 80, 60));
    const struct {
        QRectF area;
        QVector<TokenInfo> inside;
    } cases[] = {
        {exact, {}}, // on the border is out
        {exact.adjusted(-0.01, -0.01, 0.01, 0.01), {{TokenTypeVector, 0}}},
        {QRectF(100, -200, 0, 300), {}}, // no width
        {QRectF(0, -160, 612, 0), {}},   // no height
        {QRectF(300, -200, -100, 100), {}},
        {QRectF(380, -370, 140, 90), {{TokenTypeText, 3}, {TokenTypeVector, 3}, {TokenTypeImage, 0}}},
        {QRectF(0, -792, 612, 792),
         {{TokenTypeText, 0},
          {TokenTypeText, 1},
          {TokenTypeText, 2},
          {TokenTypeText, 3},
          {TokenTypeVector, 0},
          {TokenTypeVector, 1},
          {TokenTypeVector, 2},
          {TokenTypeVector, 3},
          {TokenTypeImage, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3 %4")
                         .arg(c.area.x())
                         .arg(c.area.y())
                         .arg(c.area.width())
                         .arg(c.area.height())
                         .toStdString());
        // The area 380 to 520 by -370 to -280 encloses the gray rectangle, 390 to 510 by -360 to
        // -290, with 10 units to spare on each side, and so yields what lies on that rectangle as
        // well.
        EXPECT_EQ(Infos(editor->GetAllTokens(c.area)), c.inside);
    }
    // The corner form: p1 lower left (larger page y), p2 upper right.
    EXPECT_EQ(Infos(editor->GetAllTokens(QPointF(99, -99), QPointF(181, -161))),
              (QVector<TokenInfo>{{TokenTypeVector, 0}}));
}

TEST_F(TokenPageTest, DeletionShiftsIndicesAndFetchesPastTheCountAreErrors)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    const unsigned texts = editor->GetNumberOfTextTokens();
    // Indices run from 0 to the count less one, so the count itself is the first bad index: 4 for
    // the vectors, 1 for the images. Each lambda has a type of its own; std::function gives the
    // list one type to loop over.
    for (auto fetch : {std::function<void()>([&] { delete editor->GetTextToken(texts); }),
                       std::function<void()>([&] { delete editor->GetVectorToken(4); }),
                       std::function<void()>([&] { delete editor->GetImageToken(1); }),
                       std::function<void()>([&] { editor->DeleteTextToken(texts); }),
                       std::function<void()>([&] { editor->DeleteImageToken(1); })}) {
        try {
            fetch();
            ADD_FAILURE() << "no error";
        } catch (const KWB::Error& e) {
            EXPECT_EQ(LastCode(e), ERR_OUT_OF_RANGE);
        }
    }
    editor->DeleteTextToken(0);
    // One less than at the start also shows that the refused deletions above removed nothing.
    EXPECT_EQ(editor->GetNumberOfTextTokens(), texts - 1);
    std::unique_ptr<PdfTextToken> first(editor->GetTextToken(0));
    EXPECT_EQ(first->GetText(), QStringLiteral("Beta"));
    std::unique_ptr<PdfToken> line(editor->GetVectorToken(2));
    // The token object stays with its unique_ptr; the call removes the page object that it stands
    // for.
    editor->DeleteToken(line.get());
    EXPECT_EQ(editor->GetNumberOfVectorTokens(), 3u);
    std::unique_ptr<PdfVectorToken> gray(editor->GetVectorToken(2));
    // The gray rectangle was vector 3. With vector 2 gone it is fetched as 2, its box unchanged.
    EXPECT_EQ(gray->GetBoundingRectangle(), QRectF(390, -360, 120, 70));
    EXPECT_EQ(editor->AddTextTokenBack(QFont(), 12), nullptr);
    EXPECT_EQ(editor->AddVectorTokenBack(), nullptr);
    const QString saved = Save(*doc);
    QStringList words;
    for (const Word& w : PdftotextWords(saved))
        words << w.text;
    // The words are read from the saved file, so the deletion must have reached the written
    // content and not only the editor's counts.
    EXPECT_FALSE(words.contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(words.contains(QStringLiteral("Beta")));
}

// The one-walk queries number the runs as the index fetches do, on a page of
// 5,000 runs.
TEST_F(TokenPageTest, QueriesOnAPageOfManyRunsGiveTheFetchIndices)
{
    const QString path = ManyRunsPdf();
    ASSERT_FALSE(path.isEmpty());
    const auto doc = OpenPdf(path);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    ASSERT_EQ(editor->GetNumberOfTextTokens(), 5000u);
    const QVector<TokenInfo> all = Infos(editor->GetAllTokens(QRectF(0, -792, 612, 792)));
    ASSERT_EQ(all.size(), 5000);
    // Entry i must be text i: no run is skipped, repeated or out of order.
    for (int i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], (TokenInfo{TokenTypeText, i}));
    // Run 50 r + c stands at (20 + 11 c, 20 + 7.5 r).
    for (const int run : {0, 1275, 4999}) {
        // Run 1275 is row 25, column 25 and stands at (295, 207.5), so the point tried is (297,
        // -210.5): 2 units right of the run's origin and 3 above it.
        const int r = run / 50, c = run % 50;
        std::unique_ptr<PdfToken> hit(editor->GetToken(20 + 11 * c + 2, -(20 + 7.5 * r + 3)));
        ASSERT_TRUE(hit) << run;
        EXPECT_EQ(hit->GetTokenInfo(), (TokenInfo{TokenTypeText, run}));
        std::unique_ptr<PdfTextToken> fetched(editor->GetTextToken(unsigned(run)));
        // Equal boxes show that the index reported by the hit leads back to the same run when it
        // is fetched.
        EXPECT_EQ(fetched->GetBoundingRectangle(), hit->GetBoundingRectangle());
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
