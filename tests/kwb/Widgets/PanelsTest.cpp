// The side panels' title row and the horizontal tool bar, laid out for real.
#include "KWB/Widgets/BasicShowHidePanelWidget.h"
#include "KWB/Widgets/HorizontalToolBar.h"
#include "KWB/Widgets/Label.h"

#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {
namespace {

// Lays out the panels' title row and the tool bar at scale 1 and reads back the geometry Qt
// arrives at. A ScopedScale comes first in each test, since the expected pixel sizes hold for that
// scale only. The row is checked for the side its button takes and for the width it asks of the
// panel around it, and the bar through the items its layout ends up holding.
TEST(PanelsTest, ShowHideRowPlacesTheCollapseButton)
{
    const KitTest::ScopedScale scale(1);
    struct Case {
        Qt::Alignment alignment;
        bool buttonFirst;
    };
    for (const Case& c : {Case{Qt::AlignRight, false}, Case{Qt::AlignLeft, true}, Case{Qt::AlignCenter, false},
                          Case{Qt::AlignTop, false}}) {
        SCOPED_TRACE(int(c.alignment));
        QWidget panel;
        panel.setFixedWidth(200);
        auto* layout = new QVBoxLayout(&panel);
        auto* row = new BasicShowHidePanelWidget("Pages", c.alignment);
        layout->addWidget(row);
        layout->addStretch();
        panel.show();
        QWidget* button = row->GetCollapseButton();
        auto* title = row->findChild<Label*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Pages");
        EXPECT_EQ(button->size(), QSize(28, 21));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        if (c.buttonFirst) {
            EXPECT_LT(button->x(), title->x());
            EXPECT_LE(button->x(), 2);
        } else {
            EXPECT_LT(title->x(), button->x());
            EXPECT_LE(title->x(), 2);
            // QRect::right() is x + width - 1, so a button flush with the edge gives row->width()
            // - 1. The bound thus leaves two pixels of slack, as the checks against 2 do on the
            // left.
            EXPECT_GE(button->geometry().right(), row->width() - 3);
        }
    }
}

TEST(PanelsTest, LongTitleDoesNotWidenThePanel)
{
    const KitTest::ScopedScale scale(1);
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // 300 wide letters need far more than the 150 pixels of the content below, so a row that
    // passed its text width on would show in the panel's size hint.
    auto* row = new BasicShowHidePanelWidget(QString(300, QChar('W')), Qt::AlignRight);
    auto* content = new QWidget;
    content->setFixedWidth(150);
    layout->addWidget(row);
    layout->addWidget(content);
    panel.show();
    EXPECT_EQ(panel.sizeHint().width(), 150);
    EXPECT_EQ(row->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(row->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

TEST(PanelsTest, ToolBarSeparatorIsAGrayColumn)
{
    const KitTest::ScopedScale scale(1);
    HorizontalToolBar bar;
    EXPECT_EQ(bar.layout()->spacing(), 0);
    EXPECT_EQ(bar.layout()->contentsMargins(), QMargins());
    bar.resize(100, 30);
    auto* first = new QLabel("a");
    bar.AddWidget(first);
    bar.AddSpacing(7);
    bar.AddSeparator();
    bar.AddStretch(1);
    // Fatal, because itemAt() returns null past the end and the lines below dereference its
    // result.
    ASSERT_EQ(bar.layout()->count(), 4);
    auto* separator = qobject_cast<QLabel*>(bar.layout()->itemAt(2)->widget());
    ASSERT_NE(separator, nullptr);
    const QImage column = separator->pixmap(Qt::ReturnByValue).toImage();
    // The column is as high as the 30 pixels given to the bar by the resize, which comes before
    // AddSeparator.
    ASSERT_EQ(column.size(), QSize(1, 30));
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(QColor(column.pixel(0, y)), QColor(Qt::gray)) << y;
    EXPECT_EQ(bar.layout()->itemAt(1)->spacerItem()->sizeHint().width(), 7);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
