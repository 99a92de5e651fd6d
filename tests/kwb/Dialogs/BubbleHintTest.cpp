// The hint balloons of the first conversion over a host window, shown for
// real offscreen: their measured sizes, step 1's arrow following the main
// tool bar's action in the painting and in the mask, clicks beside the arrow
// reaching the widget below, the close button, and the caption's place.
#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Dialogs/BubbleHintDialog.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Util/Model/UIScale.h"

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using DialogTest::GrabAndKeep;
using DialogTest::IsOneFlatColour;
using KitTest::ScopedScale;
using Meaning = BubbleHintDialog::BubbleMeaning;

// A host window with a button under the balloon, and the action registry
// whose action 47 says whether the main tool bar is shown.
class Balloons : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scale = std::make_unique<ScopedScale>(1.0);
        ActionManager::Destroy();
        m_modes = std::make_unique<ModeManager>();
        m_toolbar = ActionManager::GetInstance(m_modes.get())->GetAction(47);
        ASSERT_NE(m_toolbar, nullptr);
        // The menu bar makes it checkable, the main window sets it from the
        // settings; neither exists here.
        m_toolbar->setCheckable(true);
        m_toolbar->setChecked(true);
    }
    void TearDown() override
    {
        m_host.reset();
        ActionManager::Destroy();
        m_modes.reset();
        m_scale.reset();
    }

    // Step 1 as the main window makes it, or steps 2 and 3.
    BubbleHintDialog* Make(Meaning meaning)
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(GetUIScaledSize(900), GetUIScaledSize(500));
        m_below = new QPushButton(QStringLiteral("below"), m_host.get());
        m_below->setGeometry(m_host->rect());
        const bool first = meaning == BubbleHintDialog::Step1OpenFile;
        auto* balloon = new BubbleHintDialog(GetUIScaledSize(2), GetUIScaledSize(first ? 25 : 21),
                                             GetUIScaledSize(first ? 30 : 25), meaning, m_host.get());
        balloon->move(GetUIScaledSize(40), GetUIScaledSize(30));
        m_host->show();
        balloon->show();
        balloon->raise();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        return balloon;
    }

    std::unique_ptr<ScopedScale> m_scale;
    std::unique_ptr<ModeManager> m_modes;
    Action* m_toolbar = nullptr;
    std::unique_ptr<QWidget> m_host;
    QPushButton* m_below = nullptr;
};

int CaptionLine(BubbleHintDialog* b)
{
    auto* caption = b->findChild<BubbleDialog::CaptionLabel*>();
    return QFontMetrics(caption->font()).boundingRect(caption->text()).height();
}

bool IsBalloonColour(QRgb pixel)
{
    return qRed(pixel) == 76 && qGreen(pixel) == 76 && qBlue(pixel) == 76 && qAlpha(pixel) > 0;
}

TEST_F(Balloons, SizesAndGrabsAtBothScales)
{
    for (double factor : {1.0, 1.5}) {
        SCOPED_TRACE(factor);
        ScopedScale scale(factor);
        for (Meaning meaning : {BubbleHintDialog::Step1OpenFile, BubbleHintDialog::Step2SelectData,
                                BubbleHintDialog::Step3Convert}) {
            SCOPED_TRACE(meaning);
            BubbleHintDialog* b = Make(meaning);
            EXPECT_EQ(b->Meaning(), meaning);
            EXPECT_FALSE(b->isWindow());
            const QImage grab = GrabAndKeep(b, QStringLiteral("BubbleHintDialog-%1@%2").arg(int(meaning) + 1).arg(factor));
            EXPECT_EQ(grab.size(), b->size());
            EXPECT_EQ(b->minimumSize(), b->maximumSize());
            EXPECT_FALSE(IsOneFlatColour(grab));
            auto* text = b->findChild<BubbleDialog::Label*>();
            ASSERT_NE(text, nullptr);
            const QStringList lines = text->text().split('\n');
            const QFontMetrics textMetrics(text->font());
            const int ah = GetUIScaledSize(meaning == BubbleHintDialog::Step1OpenFile ? 30 : 25);
            // The measured size: the width line plus 30; the arrow plus the
            // text height, grown only where the content needs more.
            int measuredHeight = 0;
            if (meaning == BubbleHintDialog::Step3Convert) {
                ASSERT_TRUE(lines.last().startsWith("NOTE: To DISABLE"));
                EXPECT_EQ(b->width(), textMetrics.boundingRect(lines.last()).width() + GetUIScaledSize(30));
                measuredHeight = ah + 7 * CaptionLine(b) + GetUIScaledSize(10);
            } else {
                const int rows = meaning == BubbleHintDialog::Step1OpenFile ? 4 : 5;
                EXPECT_EQ(b->width(), textMetrics.boundingRect(lines[1]).width() + GetUIScaledSize(30));
                measuredHeight = ah + rows * CaptionLine(b);
            }
            EXPECT_EQ(b->height(), std::max(measuredHeight, b->layout()->totalSizeHint().height()));
            // Every line of the hint is inside the balloon.
            EXPECT_GE(text->height(), text->sizeHint().height());
            EXPECT_LE(text->geometry().bottom(), b->height() - GetUIScaledSize(10));
            EXPECT_GE(text->width(), text->sizeHint().width());
            // The caption sits at the bottom of the header row, beside the close button.
            auto* caption = b->findChild<BubbleDialog::CaptionLabel*>();
            auto* close = b->findChild<BubbleDialog::CloseButton*>();
            ASSERT_TRUE(caption && close);
            EXPECT_EQ(close->size(), QSize(GetUIScaledSize(14), GetUIScaledSize(14)));
            EXPECT_EQ(caption->geometry().bottom(), std::max(caption->geometry().bottom(), close->geometry().bottom()));
            EXPECT_GT(close->x(), caption->geometry().right());
        }
    }
}

TEST_F(Balloons, StepOneArrowFollowsTheMainToolbar)
{
    for (double factor : {1.0, 1.5}) {
        SCOPED_TRACE(factor);
        ScopedScale scale(factor);
        BubbleHintDialog* b = Make(BubbleHintDialog::Step1OpenFile);
        const int ah = GetUIScaledSize(30);
        const int shownX = GetUIScaledSize(30), hiddenX = GetUIScaledSize(20);
        for (bool shown : {true, false, true}) {
            SCOPED_TRACE(shown);
            m_toolbar->setChecked(shown);
            const QImage grab = GrabAndKeep(b, QStringLiteral("BubbleHintDialog-1-toolbar%1@%2").arg(shown).arg(factor));
            const int x0 = shown ? shownX : hiddenX;
            // The vertical edge of the arrow runs down from its tip.
            EXPECT_TRUE(IsBalloonColour(grab.pixel(x0, 3))) << std::hex << grab.pixel(x0, 3);
            EXPECT_FALSE(IsBalloonColour(grab.pixel(x0 - 2, 3)));
            if (!shown) {
                EXPECT_FALSE(IsBalloonColour(grab.pixel(shownX, 3)));
            }
            // The mask was renewed by that paint.
            EXPECT_TRUE(b->mask().contains(QPoint(x0, ah / 2)));
            EXPECT_FALSE(b->mask().contains(QPoint(x0 - 1, ah / 2)));
            EXPECT_EQ(b->mask().contains(QPoint(shownX - 1, ah / 2)), !shown);
            EXPECT_TRUE(b->mask().contains(QPoint(0, ah)));
            EXPECT_TRUE(b->mask().contains(QPoint(b->width() - 1, b->height() - 1)));
            EXPECT_FALSE(b->mask().contains(QPoint(b->width() - 5, 2)));
        }
    }
}

TEST_F(Balloons, CentredArrowOfStepsTwoAndThree)
{
    BubbleHintDialog* b = Make(BubbleHintDialog::Step2SelectData);
    const QImage grab = GrabAndKeep(b, "BubbleHintDialog-2-arrow");
    const int ah = GetUIScaledSize(25);
    EXPECT_TRUE(IsBalloonColour(grab.pixel(b->width() / 2, ah / 2)));
    EXPECT_FALSE(IsBalloonColour(grab.pixel(GetUIScaledSize(30), ah / 2)));
    EXPECT_TRUE(b->mask().contains(QPoint(b->width() / 2, ah / 2)));
    EXPECT_FALSE(b->mask().contains(QPoint(GetUIScaledSize(30), ah / 2)));
    // The rounded corners are transparent in the painting but part of the mask.
    EXPECT_FALSE(IsBalloonColour(grab.pixel(0, b->height() - 1)) && qAlpha(grab.pixel(0, b->height() - 1)) > 200);
    EXPECT_TRUE(b->mask().contains(QPoint(0, b->height() - 1)));
}

class PressCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

TEST_F(Balloons, ClicksBesideTheArrowReachTheWidgetBelow)
{
    BubbleHintDialog* b = Make(BubbleHintDialog::Step1OpenFile);
    PressCounter counter;
    b->installEventFilter(&counter);
    QSignalSpy below(m_below, &QPushButton::clicked);
    QWindow* window = m_host->windowHandle();
    ASSERT_NE(window, nullptr);
    const int ah = GetUIScaledSize(30);

    // Beside the arrow, above the body.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, b->mapTo(m_host.get(), QPoint(b->width() - 10, ah / 2)));
    EXPECT_EQ(below.count(), 1);
    EXPECT_EQ(counter.presses, 0);
    // Inside the body's square top-left corner.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, b->mapTo(m_host.get(), QPoint(0, ah)));
    EXPECT_EQ(below.count(), 1);
    EXPECT_EQ(counter.presses, 1);

    // The close button hides the balloon.
    auto* close = b->findChild<BubbleDialog::CloseButton*>();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, close->mapTo(m_host.get(), close->rect().center()));
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(below.count(), 1);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
