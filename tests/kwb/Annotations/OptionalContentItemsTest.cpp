// Annotations that the view draws itself, on a page whose document hides
// some of them by optional content (a group switched off by the default
// configuration, a membership dictionary over it) or by their flags
// (Hidden, NoView): the hidden ones are
// neither drawn nor hit, the shown ones (no
// OC, a group on, a configuration that cannot be read) are drawn as
// before. Judged by the pixels of the view, offscreen.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Wrappers/DocumentFixtures.h"

#include "KWB/Annotations/AnnotationCreationData.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/TextMarkupCreationTool.h"
#include "KWB/Views/GraphicsView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QImage>
#include <QTest>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AnnotationViewItem;

// One kind of annotation, drawn inside the 60 x 60 box whose lower
// left corner is (x, y).
struct Kind {
    const char* name;
    std::string (*entries)(int x, int y);
};

std::string Box(int x, int y)
{
    return "/Rect [" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 60) + " " +
           std::to_string(y + 60) + "]";
}

std::string Square(int x, int y)
{
    return "/Subtype /Square " + Box(x, y) + " /C [1 0 0] /IC [1 0 0] /BS << /W 4 >>";
}

std::string Ink(int x, int y)
{
    const std::string a = std::to_string(x + 5) + " " + std::to_string(y + 5);
    const std::string b = std::to_string(x + 55) + " " + std::to_string(y + 55);
    const std::string c = std::to_string(x + 5) + " " + std::to_string(y + 55);
    return "/Subtype /Ink " + Box(x, y) + " /C [1 0 0] /BS << /W 6 >> /InkList [[" + a + " " + b + " " + c + "]]";
}

std::string FreeText(int x, int y)
{
    return "/Subtype /FreeText " + Box(x, y) + " /C [1 0 0] /DA (/Helv 14 Tf 1 0 0 rg) /Contents (WWWW) /BS << /W 4 >>";
}

std::string Line(int x, int y)
{
    return "/Subtype /Line " + Box(x, y) + " /C [1 0 0] /BS << /W 6 >> /L [" + std::to_string(x + 5) + " " +
           std::to_string(y + 30) + " " + std::to_string(x + 55) + " " + std::to_string(y + 30) + "]";
}

std::string Highlight(int x, int y)
{
    const std::string l = std::to_string(x), r = std::to_string(x + 60), t = std::to_string(y + 60),
                      b = std::to_string(y);
    return "/Subtype /Highlight " + Box(x, y) + " /C [1 0 0] /QuadPoints [" + l + " " + t + " " + r + " " + t + " " +
           l + " " + b + " " + r + " " + b + "]";
}

std::string Note(int x, int y)
{
    return "/Subtype /Text " + Box(x, y) + " /C [1 0 0] /Contents (note)";
}

const Kind kKinds[] = {
    {"square", &Square},       {"ink", &Ink},          {"free text", &FreeText}, {"line", &Line},
    {"highlight", &Highlight}, {"sticky note", &Note},
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

// How each row of the page ties its annotations to optional content: row
// r at y = 20 + 80 r (PDF units, from the bottom of the 600-unit page).
// and flags them (/F): rows hidden by their flags (Hidden, NoView, with
// Print or without) are hidden whatever the configuration.
struct Row {
    const char* name;
    const char* entries;
    bool shown;
    bool hiddenByFlags;
};
const Row kRows[] = {
    {"no OC", "/F 4", true, false},
    {"group on", "/F 4 /OC 5 0 R", true, false},
    {"group off", "/F 4 /OC 6 0 R", false, false},
    {"membership of the group off", "/F 4 /OC 7 0 R", false, false},
    {"flagged Hidden", "/F 6", false, true},
    {"flagged NoView, printed", "/F 36", false, true},
    {"no flags", "/F 0", true, false},
};
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

int XOf(int kind)
{
    return 20 + 90 * kind;
}
int YOf(int row)
{
    return 20 + 80 * row;
}

// The page: empty content, every kind in every row. `properties`: the
// catalog's /OCProperties.
QString LayersPdf(const QString& name, const std::string& properties)
{
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties " + properties + " >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "", // the page, below
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< /Type /OCG /Name (On) >>",
        "<< /Type /OCG /Name (Off) >>",
        "<< /Type /OCMD /OCGs [6 0 R] /P /AnyOn >>",
    };
    std::string annots;
    for (int row = 0; row < kRowCount; ++row)
        for (int kind = 0; kind < kKindCount; ++kind) {
            objects.push_back("<< /Type /Annot " + kKinds[kind].entries(XOf(kind), YOf(row)) + " /P 3 0 R " +
                              kRows[row].entries + " >>");
            annots += std::to_string(objects.size()) + " 0 R ";
        }
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Contents 4 0 R /Annots [" + annots + "] >>";
    return WriteFixture(name, BuildPdf(objects));
}

class OptionalContentItemsTest : public DocumentTest {
protected:
    // The view's pixels once the page's own picture is in.
    QImage Shown(ControllerView& cv)
    {
        QElapsedTimer timer;
        timer.start();
        while (cv.Page()->renderState != KWB::BasicPageItem::Rendered && timer.elapsed() < 60000)
            QTest::qWait(10);
        EXPECT_EQ(cv.Page()->renderState, KWB::BasicPageItem::Rendered);
        QApplication::processEvents();
        return cv.View()->GetGraphicsView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Inked pixels of the view inside the page's box (PDF units, y up, on
    // the 600-unit page) and 3 pixels around it.
    int InkIn(ControllerView& cv, const QImage& image, const QRectF& box)
    {
        QGraphicsView* view = cv.View()->GetGraphicsView();
        const QRectF page = cv.Page()->mapRectToScene(cv.Page()->boundingRect());
        const auto at = [&](double x, double y) {
            return view->mapFromScene(
                QPointF(page.left() + x / 600 * page.width(), page.top() + (600 - y) / 600 * page.height()));
        };
        const QRect pixels = QRect(at(box.left(), box.bottom()), at(box.right(), box.top())).adjusted(-3, -3, 3, 3);
        int inked = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (image.rect().contains(x, y)) {
                    const QColor c = image.pixelColor(x, y);
                    inked += c.red() < 200 || c.green() < 200 || c.blue() < 200;
                }
        return inked;
    }
    AnnotationViewItem* ItemAt(ControllerView& cv, const QRectF& box, KWB::ANNOTATION_TYPE type)
    {
        for (AnnotationViewItem* item : cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationType() == type &&
                item->GetAnnotation()->GetBoundingRect().intersects(
                    QRectF(box.left(), -box.bottom(), box.width(), box.height())))
                return item;
        return nullptr;
    }
};

TEST_F(OptionalContentItemsTest, HiddenLayersHideTheAnnotationsTheViewDraws)
{
    PointIsOneViewPixel onePixel;
    struct Config {
        const char* name;
        std::string properties;
        // Whether the rows of hidden groups are hidden.
        bool hides;
    } configs[] = {
        {"group off", "<< /OCGs [5 0 R 6 0 R] /D << /OFF [6 0 R] >> >>", true},
        {"base state off", "<< /OCGs [5 0 R 6 0 R] /D << /BaseState /OFF /ON [5 0 R] >> >>", true},
        {"configuration unreadable", "<< /OCGs 9 /D << /OFF [6 0 R] >> >>", false},
    };
    int n = 0;
    for (const Config& config : configs) {
        SCOPED_TRACE(config.name);
        QTemporaryDir dir;
        ControllerView cv;
        if (!cv.Open(LayersPdf(QStringLiteral("layers-%1.pdf").arg(++n), config.properties), dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(cv.WaitLoaded());
        ShowWithViewport(*cv.View(), QSize(800, 800));
        cv.View()->GetGraphicsView()->centerOn(cv.Page());
        const QImage image = Shown(cv);
        QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations"));
        image.save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations/layers-%1.png").arg(n));
        for (int row = 0; row < kRowCount; ++row)
            for (int kind = 0; kind < kKindCount; ++kind) {
                SCOPED_TRACE(std::string(kRows[row].name) + ", " + kKinds[kind].name);
                const bool shown = !kRows[row].hiddenByFlags && (kRows[row].shown || !config.hides);
                const QRectF box(XOf(kind), YOf(row), 60, 60);
                if (shown)
                    EXPECT_GT(InkIn(cv, image, box), 20);
                else
                    EXPECT_EQ(InkIn(cv, image, box), 0);
            }
        AnnotationViewItem* square = ItemAt(cv, QRectF(XOf(0), YOf(2), 60, 60), KWB::ANNOT_SQUARE);
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->isVisible(), !config.hides);
        // A click where a hidden square lies selects nothing.
        const QRectF page = cv.Page()->mapRectToScene(cv.Page()->boundingRect());
        cv.Click(QPointF(page.left() + (XOf(0) + 30) / 600.0 * page.width(),
                         page.top() + (600 - YOf(2) - 30) / 600.0 * page.height()));
        EXPECT_EQ(square->IsSelected(), !config.hides);
        // Nor where a square flagged Hidden lies.
        AnnotationViewItem* flagged = ItemAt(cv, QRectF(XOf(0), YOf(4), 60, 60), KWB::ANNOT_SQUARE);
        ASSERT_NE(flagged, nullptr);
        EXPECT_FALSE(flagged->isVisible());
        cv.Click(QPointF(page.left() + (XOf(0) + 30) / 600.0 * page.width(),
                         page.top() + (600 - YOf(4) - 30) / 600.0 * page.height()));
        EXPECT_FALSE(flagged->IsSelected());
        EXPECT_TRUE(cv.TakeErrors().isEmpty());
    }
}

// The text markup tools (highlight, underline, squiggly, strike-out) take
// the text under a drag; text of a hidden layer is not there to be taken.
TEST_F(OptionalContentItemsTest, TextMarkupToolsTakeNoHiddenText)
{
    const std::string content = "BT /F1 20 Tf 50 700 Td (Shown) Tj ET "
                                "/OC /off BDC BT /F1 20 Tf 50 600 Td (Hidden) Tj ET EMC "
                                "/OC /on BDC BT /F1 20 Tf 50 500 Td (On) Tj ET EMC "
                                "/OC /off BDC /OC /on BDC EMC BT /F1 20 Tf 50 400 Td (After) Tj ET EMC "
                                "BT /F1 20 Tf 50 300 Td (Outside) Tj ET";
    struct Config {
        const char* name;
        std::string properties;
        // The lines taken, from the top.
        std::vector<double> baselines;
    } configs[] = {
        {"group off", "<< /OCGs [5 0 R 6 0 R] /D << /OFF [6 0 R] >> >>", {700, 500, 300}},
        {"configuration unreadable", "<< /OCGs 9 >>", {700, 600, 500, 400, 300}},
    };
    int n = 0;
    for (const Config& config : configs) {
        SCOPED_TRACE(config.name);
        const QString pdf = WriteFixture(
            QStringLiteral("markup-layers-%1.pdf").arg(++n),
            BuildPdf({"<< /Type /Catalog /Pages 2 0 R /OCProperties " + config.properties + " >>",
                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font "
                      "<< /F1 7 0 R >> /Properties << /on 5 0 R /off 6 0 R >> >> >>",
                      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                      "<< /Type /OCG /Name (On) >>", "<< /Type /OCG /Name (Off) >>",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}));
        const auto doc = OpenPdf(pdf);
        ASSERT_TRUE(doc);
        const auto page = doc->GetPdfPage(1);
        ASSERT_TRUE(page);
        // A drag over the whole page, in the view's space (y down).
        const auto records =
            KWB::TextMarkupCreationTool::MakeRecords(*page, QRectF(0, -792, 612, 792), KWB::ANNOT_HIGHLIGHT);
        ASSERT_EQ(records.size(), config.baselines.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_NEAR(-records[i]->rect.bottom(), config.baselines[i], 0.01) << i;
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
