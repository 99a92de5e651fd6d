// The "Area" command (67) belongs to each document: switched on in one tab,
// it shows off in a tab whose document selects by bands and on again when
// the first tab comes back, and toggling it reaches the current document's
// selection controller only.
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/Conversion/ConversionSelectionController.h"

#include <gtest/gtest.h>

namespace Corvanta {
namespace KWBTest {
namespace {

TEST_F(MainWindowTest, AreaSelectionFollowsEachDocument)
{
    const QString one = SeveralPagesPdf(1);
    const QString three = SeveralPagesPdf(3);
    if (one.isEmpty())
        GTEST_SKIP() << "gs missing";
    Boxes boxes;
    ASSERT_TRUE(Open({one, three}));
    ASSERT_EQ(Tabs()->count(), 2);
    KWB::MainDocView* a = Tabs()->GetDocView(0);
    KWB::MainDocView* b = Tabs()->GetDocView(1);
    ASSERT_TRUE(a && b);
    KWB::ConversionSelectionController* sa = a->GetConversionSelectionController();
    KWB::ConversionSelectionController* sb = b->GetConversionSelectionController();
    ASSERT_TRUE(sa && sb);
    KWB::Action* area = A(67);
    ASSERT_TRUE(area && area->isCheckable());

    // A: area selection on through the command.
    Tabs()->setCurrentIndex(0);
    EXPECT_FALSE(area->isChecked());
    area->trigger();
    EXPECT_TRUE(area->isChecked());
    EXPECT_TRUE(sa->IsAreaSelection());
    EXPECT_FALSE(sb->IsAreaSelection());

    // B selects by bands: the command shows off, and stays off for B.
    Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(area->isChecked());
    EXPECT_TRUE(sa->IsAreaSelection());
    EXPECT_FALSE(sb->IsAreaSelection());

    // Back on A: on again. Switching it off there leaves B as it was.
    Tabs()->setCurrentIndex(0);
    EXPECT_TRUE(area->isChecked());
    area->trigger();
    EXPECT_FALSE(sa->IsAreaSelection());
    EXPECT_FALSE(sb->IsAreaSelection());

    // B on, then A shows off and B on.
    Tabs()->setCurrentIndex(1);
    area->trigger();
    EXPECT_TRUE(sb->IsAreaSelection());
    Tabs()->setCurrentIndex(0);
    EXPECT_FALSE(area->isChecked());
    EXPECT_FALSE(sa->IsAreaSelection());
    Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(area->isChecked());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
