// Form fields whose widget lies on a layer that the document hides (its
// "OC" a group switched off, on the widget merged with its field or on a
// kid widget of a parent field): the view shows neither their picture nor
// their editor, and they take no focus; a widget of a layer that is on is
// shown as before.
// Judged by the view's pixels, offscreen.

#include "kwb/AcroForms/FormPageFixture.h"

#include <QElapsedTimer>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace FormPage {
namespace {

// 1 catalog, 2 pages, 3 the page, 4 contents, 5 font, 6 group off, 7 group
// on, 8 "hidden" (merged widget, OC off), 9 "shown" (OC on), 10 "parent"
// with its kid 11 (OC off).
QString LayersFormPdf()
{
    const std::string content;
    const std::string text = "/Subtype /Widget /F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) ";
    return WriteFixture(
        QStringLiteral("form-layers.pdf"),
        BuildPdf(
            {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [8 0 R 9 0 R 10 0 R] /DA (/Helv 0 Tf 0 g) /DR "
             "<< /Font << /Helv 5 0 R >> >> >> /OCProperties << /OCGs [6 0 R 7 0 R] /D << /OFF [6 0 R] >> >> >>",
             "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 800] /Contents 4 0 R /Annots [8 0 R 9 0 R 11 0 R] "
             ">>",
             "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
             "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
             "<< /Type /OCG /Name (Off) >>", "<< /Type /OCG /Name (On) >>",
             "<< /Type /Annot /FT /Tx /T (hidden) /V (Hiddenvalue) /Rect [100 700 300 730] /OC 6 0 R " + text + ">>",
             "<< /Type /Annot /FT /Tx /T (shown) /V (Shownvalue) /Rect [100 600 300 630] /OC 7 0 R " + text + ">>",
             "<< /FT /Tx /T (parent) /V (Kidvalue) /Kids [11 0 R] >>",
             "<< /Type /Annot /Parent 10 0 R /Rect [100 500 300 530] /OC 6 0 R " + text + ">>"}));
}

class FormLayersTest : public FormPageTest {
protected:
    QString Source() override { return LayersFormPdf(); }

    // The view's pixels once the page's picture is in.
    QImage Shown()
    {
        QElapsedTimer timer;
        timer.start();
        while (m_page->GetImage().isNull() && timer.elapsed() < 60000)
            QTest::qWait(10);
        EXPECT_FALSE(m_page->GetImage().isNull());
        QApplication::processEvents();
        return m_view->GetGraphicsView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Pixels of the view inside the page's rectangle (PDF units, y up)
    // that `test` picks.
    template <class Test> int CountIn(const QImage& image, const QRectF& box, Test test) const
    {
        QGraphicsView* view = m_view->GetGraphicsView();
        const QRectF page = m_page->mapRectToScene(m_page->boundingRect());
        const auto at = [&](double x, double y) {
            return view->mapFromScene(
                QPointF(page.left() + x / 400 * page.width(), page.top() + (800 - y) / 800 * page.height()));
        };
        const QPoint from = at(box.left(), box.bottom()), to = at(box.right(), box.top());
        int count = 0;
        for (int y = from.y(); y < to.y(); ++y)
            for (int x = from.x(); x < to.x(); ++x)
                count += image.rect().contains(x, y) && test(image.pixelColor(x, y));
        return count;
    }
    int DarkIn(const QImage& image, const QRectF& box) const
    {
        return CountIn(image, box, [](const QColor& c) { return c.lightness() < 100; });
    }
};

TEST_F(FormLayersTest, WidgetsOfHiddenLayersShowNoPictureAndTakeNoFocus)
{
    TextEditFormFieldItem* hidden = Item("hidden");
    TextEditFormFieldItem* shown = Item("shown");
    TextEditFormFieldItem* kid = Item("parent");
    ASSERT_TRUE(hidden && shown && kid);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(kid->isVisible());
    EXPECT_TRUE(shown->isVisible());
    ShowWithViewport(*m_view, QSize(500, 900));
    m_view->GetGraphicsView()->centerOn(m_page);
    const QImage image = Shown();
    QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/acroforms"));
    image.save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/acroforms/form-layers.png"));
    // The shown field's value is drawn, the hidden ones' are not.
    EXPECT_GT(DarkIn(image, QRectF(100, 600, 200, 30)), 50);
    for (const QRectF& box : {QRectF(100, 700, 200, 30), QRectF(100, 500, 200, 30)})
        EXPECT_EQ(DarkIn(image, box), 0);
    // A click on a hidden field does not open its editor; Tab goes from the
    // shown field to no hidden one.
    Click(hidden);
    EXPECT_FALSE(hidden->hasFocus());
    shown->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(hidden->hasFocus());
    EXPECT_FALSE(kid->hasFocus());
}

} // namespace
} // namespace FormPage
} // namespace KWBTest
} // namespace Corvanta
