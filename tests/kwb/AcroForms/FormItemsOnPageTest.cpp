// The field pictures shown on a main view's page item, offscreen: the
// models' pictures at the item's scale and pixels per unit, a picture item
// per field on the form layer (6) at the field's rectangle mapped from user
// space, a hover frame on the frame layer (8); the scene shows each
// picture where its field stands and the frame above it. The scene's image
// is kept under the build tree's kwb-form-items folder for review.
#include "kwb/AcroForms/FormModelSupport.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/EditHoverIndicatorBorder.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

TEST_F(FormModelTest, PicturesStandOnTheirFieldsOnThePageItem)
{
    const QString copy = m_dir.filePath(QStringLiteral("onpage.pdf"));
    ASSERT_TRUE(QFile::copy(m_fixture, copy));
    PdfDocument* doc = PdfDocument::CreateNew(copy, QString(), QString(), nullptr);
    ASSERT_NE(doc, nullptr);
    doc->InitializeForConversion();
    MainDocView view(doc); // owns the document
    ShowWithViewport(view, QSize(700, 700));
    MainDocViewPageItem* item = view.GetPageItem(1);
    ASSERT_NE(item, nullptr);
    // The pictures are placed by hand here: the items the view's controller
    // built go first.
    if (FormFieldsControler* controller = item->GetFormFieldsControler()) {
        QList<quint32> built;
        for (quint32 n = 0; n < controller->GetNumberOfFormFields(); ++n)
            built << n;
        controller->DeleteAcroForms(built, true);
    }
    // Form design shows the frame layer.
    item->SetPageInteractionMode(DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode::EditAcroForms);
    QGraphicsItem* formLayer = item->GetLayer(MainDocViewPageItem::FormFieldsLayer);
    QGraphicsItem* frameLayer = item->GetLayer(MainDocViewPageItem::FormFieldBordersLayer);
    ASSERT_NE(formLayer, nullptr);
    ASSERT_NE(frameLayer, nullptr);

    const auto page = doc->GetPdfPage(1);
    struct Shown {
        QRectF rect; // page-item coordinates
        QImage normal;
    };
    QList<Shown> shown;
    for (quint32 i = 0; i < page->GetNumberOfFormFields(); ++i) {
        const AcroFormPtr model = page->GetFormField(i);
        QVector<QImage> images(3);
        model->RenderFormField(item->scale(), item->GetPixelsPerUnitX(), item->GetPixelsPerUnitY(), images);
        auto* background = new BackgroundWidgetItem(formLayer);
        const QRectF rect = item->MapFromUserSpace(model->GetGeometry());
        background->SetGeometry(rect);
        background->SetImages(images);
        shown << Shown{rect, images[0]};
    }
    ASSERT_EQ(shown.size(), 17);
    auto* frame = new EditHoverIndicatorBorder(frameLayer);
    frame->SetPixelsPerUnitX(item->GetPixelsPerUnitX());
    frame->SetPixelsPerUnitY(item->GetPixelsPerUnitY());
    frame->SetWidgetName(QStringLiteral("plain"), false);
    frame->SetGeometry(shown[0].rect);
    frame->SetFocus(true);

    // The page item's area of the scene at the item's own pixel size.
    const QRectF area = item->sceneBoundingRect();
    QImage scene(area.size().toSize(), QImage::Format_RGB888);
    scene.fill(Qt::white);
    {
        QPainter painter(&scene);
        item->scene()->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    }
    QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/kwb-form-items"));
    scene.save(QStringLiteral(CORVANTA_BINARY_DIR "/kwb-form-items/page.png"));
    const auto inScene = [&](QGraphicsItem* layer, QPointF p) {
        return (layer->mapToScene(p) - area.topLeft()).toPoint();
    };
    for (int i = 1; i < shown.size(); ++i) {
        const Shown& f = shown[i];
        ASSERT_FALSE(f.normal.isNull()) << i;
        // The picture's middle row, where the scene shows the field.
        const QPoint middle = inScene(formLayer, f.rect.center());
        const QPoint inPicture(f.normal.width() / 2, f.normal.height() / 2);
        // The picture stands on whole device pixels, so the row is compared
        // at the best of the offsets of at most a pixel either way.
        int same = 0, total = 0;
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                int matching = 0, compared = 0;
                for (int dx = -f.normal.width() / 3; dx <= f.normal.width() / 3; ++dx) {
                    const QColor a = scene.pixelColor(middle + QPoint(dx + ox, oy));
                    const QColor b = f.normal.pixelColor(inPicture + QPoint(dx, 0));
                    matching += std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48 &&
                                std::abs(a.blue() - b.blue()) < 48;
                    ++compared;
                }
                same = std::max(same, matching);
                total = compared;
            }
        EXPECT_GE(same, total * 9 / 10) << "field " << i;
    }
    // The focused frame's blue outline on the first field's left edge.
    ASSERT_TRUE(frameLayer->isVisible());
    const QPoint left = inScene(frameLayer, QPointF(shown[0].rect.left(), shown[0].rect.center().y()));
    EXPECT_EQ(scene.pixelColor(left), QColor(Qt::blue));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
