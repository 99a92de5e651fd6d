// The circle and square models over their fixtures, judged in the saved
// file (qpdf --check, qpdf --json): widths, dash patterns, interior colours,
// inner rectangles from /RD (none without it), moves, and damaged entries.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/OpenShapeFixtures.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotation.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::SquareAndCircleAnnotation;

QVector<double> Numbers(const QJsonObject& annot, const char* key)
{
    QVector<double> out;
    for (const QJsonValue& v : annot.value(QLatin1String(key)).toArray())
        out.append(v.toDouble());
    return out;
}

void ExpectNumbers(const QVector<double>& actual, const QVector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.01) << what << " [" << i << "]";
}

class ClosedShapeModelsTest : public DocumentTest {
protected:
    bool Open(const QString& fixture)
    {
        if (fixture.isEmpty() || !m_dir.isValid() || !m_cv.Open(fixture, m_dir) || !m_cv.WaitLoaded())
            return false;
        m_page = m_cv.Doc()->GetPdfPage(1);
        return bool(m_page);
    }
    void TearDown() override { m_page.reset(); }
    std::shared_ptr<SquareAndCircleAnnotation> Shape(int index)
    {
        return std::dynamic_pointer_cast<SquareAndCircleAnnotation>(m_page->GetAnnotation(quint32(index)));
    }
    QTemporaryDir m_dir;
    ControllerView m_cv;
    std::shared_ptr<KWB::PdfPage> m_page;
};

TEST_F(ClosedShapeModelsTest, ReadsAndWritesInModelSpace)
{
    if (!Open(ClosedShapesPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    const SavedAnnots before = m_cv.Save(m_dir);
    auto circle = Shape(0), square = Shape(1), plain = Shape(2), bare = Shape(3);
    ASSERT_TRUE(circle && square && plain && bare);
    EXPECT_EQ(circle->GetAnnotationType(), KWB::ANNOT_CIRCLE);
    EXPECT_EQ(square->GetAnnotationType(), KWB::ANNOT_SQUARE);
    const struct {
        std::shared_ptr<SquareAndCircleAnnotation> shape;
        QRectF inner;
        KWB::DashPattern dash;
        double width;
        QColor fill;
    } rows[] = {
        {circle, {102, -148, 96, 46}, {{1, 0}, 0}, 2, Qt::red},
        {square, {1, -98, 96, 94}, {{3, 2}, 0}, 2.5, Qt::transparent},
        // No /RD: no inset.
        {plain, {250, -300, 100, 50}, {{1, 0}, 0}, 1, Qt::transparent},
        {bare, {250, -150, 100, 100}, {{}, 0}, 1, Qt::transparent},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.shape->GetInnerRect(), row.inner) << row.shape->GetAnnotationIndex();
        EXPECT_EQ(row.shape->GetLineDashPattern(), row.dash) << row.shape->GetAnnotationIndex();
        EXPECT_EQ(row.shape->GetLineWidth(), row.width) << row.shape->GetAnnotationIndex();
        EXPECT_EQ(row.shape->GetInnerColor(), row.fill) << row.shape->GetAnnotationIndex();
    }

    // The square's own inner rectangle written back is no change; a forced
    // call only announces.
    int announced = 0;
    QObject::connect(square.get(), &SquareAndCircleAnnotation::InnerRectChanged, [&] { ++announced; });
    square->SetInnerRect(QRectF(1, -98, 96, 94), false);
    EXPECT_EQ(announced, 0);
    square->SetInnerRect(QRectF(1, -98, 96, 94), true);
    EXPECT_EQ(announced, 1);
    circle->SetInnerRect(QRectF(105, -145, 90, 40), false);
    circle->SetInnerColor(QColor(Qt::transparent), false);
    QColor halfBlue(Qt::blue);
    halfBlue.setAlphaF(0.5);
    plain->SetInnerColor(halfBlue, false);
    EXPECT_EQ(plain->GetInnerColor(), QColor(Qt::blue));
    square->SetLineDashPattern(KWB::DashPattern{{1, 0}, 0}, false);
    plain->SetLineWidth(3, false);
    // Moves: /Rect by the offset, /RD as it was.
    int moved = 0;
    QObject::connect(bare.get(), &KWB::Annotation::AnnotationCoordinatesChanged, [&] { ++moved; });
    bare->MoveAnnotation(QPointF(0, 0));
    EXPECT_EQ(moved, 1);
    square->MoveAnnotation(QPointF(10, -5));

    SavedAnnots saved = m_cv.Save(m_dir);
    ExpectNumbers(Numbers(saved.annots.at(0), "/RD"), {5, 5, 5, 5}, "/RD");
    EXPECT_FALSE(saved.annots.at(0).contains("/IC"));
    EXPECT_EQ(saved.annots.at(0).value("/PrivKey"), before.annots.at(0).value("/PrivKey"));
    ExpectNumbers(Numbers(saved.annots.at(1), "/Rect"), {10, 5, 110, 105}, "/Rect");
    ExpectNumbers(Numbers(saved.annots.at(1), "/RD"), {1, 2, 3, 4}, "/RD");
    const QJsonObject bs = saved.annots.at(1).value("/BS").toObject();
    EXPECT_TRUE(bs.value("/S").toString() == "/S" || !bs.contains("/S"));
    ExpectNumbers(Numbers(bs, "/D"), {1, 0}, "/D");
    EXPECT_NEAR(bs.value("/W").toDouble(), 2.5, 0.01);
    ExpectNumbers(Numbers(saved.annots.at(2), "/IC"), {0, 0, 1}, "/IC");
    EXPECT_FALSE(saved.annots.at(2).contains("/RD"));
    EXPECT_NEAR(saved.annots.at(2).value("/BS").toObject().value("/W").toDouble(), 3, 0.01);
    EXPECT_EQ(saved.annots.at(2).value("/BS").toObject().value("/S"), before.annots.at(2).value("/BS").toObject().value("/S"));
    EXPECT_EQ(saved.annots.at(3), before.annots.at(3));
}

TEST_F(ClosedShapeModelsTest, DamagedEntriesGiveFailureValuesAndCanBeReplaced)
{
    if (!Open(DamagedClosedShapesPdf()))
        GTEST_SKIP() << "qpdf missing";
    auto circle = Shape(0), square = Shape(1);
    ASSERT_TRUE(circle && square);
    EXPECT_EQ(circle->GetInnerColor(), QColor(Qt::transparent));
    EXPECT_EQ(square->GetInnerRect(), QRectF(0, 0, 0, 0));
    circle->SetInnerColor(QColor(Qt::transparent), false); // unreadable: written
    square->SetInnerRect(QRectF(20, -150, 80, 40), false);
    SavedAnnots saved = m_cv.Save(m_dir);
    EXPECT_FALSE(saved.annots.at(0).contains("/IC"));
    ExpectNumbers(Numbers(saved.annots.at(1), "/RD"), {10, 10, 10, 10}, "/RD");
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
