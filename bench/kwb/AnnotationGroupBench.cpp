// One drag step of an annotation group of 500 members (the preview group
// moves, kept inside the page) against moving a plain QGraphicsItemGroup of
// 500 rectangle items by the same step in the same scene. Goal: the
// annotation group's step costs at most 1.5 times the plain group's.
//
//   kwb_bench --benchmark_filter=GroupStep

#include "tests/kwb/Views/ViewFixtures.h"

#include "KWB/Annotations/AnnotationGroupItem.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

using namespace Corvanta;

namespace {

// Times the same one-unit diagonal step on two groups of 500 small items laid out in the same
// grid. The annotation group is driven by mouse events sent straight to it, the plain group by
// moveBy. App() must run before a Scene is made, as widgets need a QApplication; it sets the
// offscreen platform first because Qt reads that variable when the application is constructed.
// argc and argv are static since QApplication keeps referring to them.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "kwb_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Costs one drawRect to paint, and starts hidden, so it is not drawn until something shows it.
class Preview : public KWB::AnnotationViewPrediciton {
public:
    Preview(QRectF rect, QGraphicsItem* parent) : AnnotationViewPrediciton(parent), m_rect(rect) { hide(); }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override { painter->drawRect(m_rect); }

private:
    QRectF m_rect;
};

class Member : public KWB::AnnotationViewItem {
public:
    Member(KWB::MainDocViewPageItem* page, QGraphicsItem* parent)
        : AnnotationViewItem(std::make_shared<KWB::Annotation>(nullptr), page, parent)
    {
        // Size first: the preview copies the border rectangle when it is made and does not follow
        // later resizes.
        Resize(10, 10);
        SetPredictionItem(new Preview(GetBorderRect(), this));
    }
};

struct Scene {
    // The view owns the document.
    KWB::MainDocView view{new KWBTest::FakeViewDoc({QSizeF(2000, 2000)})};
    KWB::MainDocViewPageItem* page = nullptr;

    // The page is looked up only after InitLayout and may still be null, which both benchmarks
    // check before use.
    Scene()
    {
        view.resize(800, 600);
        view.show();
        QApplication::processEvents();
        view.InitLayout();
        page = view.GetPageItem(1);
    }
};

const int kMembers = 500;

void AnnotationGroupStep(benchmark::State& state)
{
    App();
    KWB::InitScaleValues();
    KWBTest::PointIsPixel pointIsPixel;
    Scene scene;
    if (!scene.page) {
        state.SkipWithError("no page item");
        return;
    }
    auto* group = new KWB::AnnotationGroupItem(scene.page, scene.page->GetLayer(0));
    for (int i = 0; i < kMembers; ++i) {
        auto* member = new Member(scene.page, scene.page->GetLayer(0));
        // 25 to a row, 60 apart: member 0 is shifted by (100, 100), member 499 by (100 + 24 * 60,
        // 100 + 19 * 60) = (1540, 1240), inside the 2000 by 2000 page.
        member->Translate(100 + (i % 25) * 60, 100 + (i / 25) * 60);
        group->AddItemToGroup(member);
    }
    QGraphicsScene* graphics = scene.page->scene();
    QPointF at = scene.page->mapToScene(QPointF(110, 110));
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(at);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    // The press starts the drag; the moves below follow with the left button still held.
    graphics->sendEvent(group, &press);
    double step = 1;
    for (auto _ : state) {
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setLastScenePos(at);
        at += QPointF(step, step);
        // Flipping the sign makes the pointer swing between the start and one unit beyond, so the
        // group does not drift towards the page edge however many iterations run.
        step = -step;
        move.setScenePos(at);
        move.setButtons(Qt::LeftButton);
        graphics->sendEvent(group, &move);
    }
    delete group;
    state.SetItemsProcessed(state.iterations());
}

void PlainGroupStep(benchmark::State& state)
{
    App();
    KWB::InitScaleValues();
    KWBTest::PointIsPixel pointIsPixel;
    Scene scene;
    if (!scene.page) {
        state.SkipWithError("no page item");
        return;
    }
    auto* group = new QGraphicsItemGroup(scene.page->GetLayer(0));
    for (int i = 0; i < kMembers; ++i) {
        auto* rect = new QGraphicsRectItem(0, 0, 10, 10, scene.page->GetLayer(0));
        rect->moveBy(100 + (i % 25) * 60, 100 + (i / 25) * 60);
        // addToGroup makes the rectangle a child of the group, so deleting the group below deletes
        // it too.
        group->addToGroup(rect);
    }
    double step = 1;
    for (auto _ : state) {
        group->moveBy(step, step);
        step = -step;
    }
    delete group;
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(AnnotationGroupStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainGroupStep)->Unit(benchmark::kMicrosecond);
