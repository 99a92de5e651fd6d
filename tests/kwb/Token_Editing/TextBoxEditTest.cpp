// The in-place editor of a text run: shown upright at the run's frame, in
// the run's font cut to whole pixels; opening twice and closing twice are
// harmless, and the box's handles stay hidden after the edit.
#include "kwb/Token_Editing/TokenViewFixture.h"

#include "KWB/Token_Editing/OnPageTextEdit.h"
#include "KWB/Token_Editing/TextBoundingBox.h"

#include <QGraphicsProxyWidget>

#include <gtest/gtest.h>

namespace Corvanta {
namespace KWBTest {

using namespace KWB;

TEST_F(TokenEditingViewTest, TheTextEditorOpensUprightAtItsRunOnceAndClosesHarmlesslyTwice)
{
    std::unique_ptr<PdfToken> alpha(m_item->GetContentEditor()->GetTextToken(0));
    auto box = std::make_unique<TextBoundingBox>(
        alpha.release(), m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer), TokenEditMoveScale);
    EXPECT_EQ(box->Text(), QStringLiteral("Alpha"));
    EXPECT_EQ(box->FontSize(), 12);
    EXPECT_EQ(box->Font().pixelSize(), 12);
    EXPECT_GT(box->TextWidth(), 0);
    EXPECT_GT(box->TextHeight(), 0);
    EXPECT_EQ(box->NewText(), QString());

    BoundingBoxRect* frame = box->GetBoundingBoxRect();
    const QPointF corner = frame->mapToItem(m_item, frame->GetBorderRect().topLeft());
    box->EditTextToken();
    OnPageTextEdit* editor = box->GetTextEdit();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(box->GetPivotItem()->isVisible());
    EXPECT_EQ(box->NewText(), QStringLiteral("Alpha"));
    const QFontMetrics metrics(editor->font());
    EXPECT_EQ(editor->font().pixelSize(), 12);
    EXPECT_EQ(editor->height(), metrics.height() + metrics.height() / 5);
    EXPECT_EQ(editor->maximumHeight(), metrics.height() + metrics.height() / 5);
    // Upright, its top-left corner on the frame's.
    QGraphicsProxyWidget* proxy = editor->graphicsProxyWidget();
    ASSERT_TRUE(proxy);
    const QTransform toPage = proxy->itemTransform(m_item);
    EXPECT_GT(toPage.m11(), 0);
    EXPECT_GT(toPage.m22(), 0);
    const QPointF top = proxy->mapToItem(m_item, QPointF(0, 0));
    EXPECT_NEAR(top.x(), corner.x(), 0.5);
    EXPECT_NEAR(top.y(), corner.y(), 0.5);
    const QPointF below = proxy->mapToItem(m_item, QPointF(0, editor->height()));
    EXPECT_GT(below.y(), top.y()); // down the page, not mirrored

    // A second open does nothing.
    box->EditTextToken();
    EXPECT_EQ(box->GetTextEdit(), editor);
    EXPECT_EQ(m_item->GetLayer(MainDocViewPageItem::PageContentLayer)->childItems().count(proxy), 1);

    // Escape drops the edit; closing again is harmless; handles stay hidden.
    QTest::keyClicks(editor, QStringLiteral("Q"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(box->GetTextEdit(), nullptr);
    EXPECT_EQ(box->NewText(), QString());
    box->FinishTextEditing(true);
    box->FinishTextEditing(false);
    box->SaveText(); // no editor: nothing
    box->CancelText();
    EXPECT_FALSE(frame->isVisible());
    std::unique_ptr<PdfTextToken> again(m_item->GetContentEditor()->GetTextToken(0));
    EXPECT_EQ(again->GetText(), QStringLiteral("Alpha"));
    // The box goes while an edit is open: the editor goes with it.
    box->OnMouseDoubleClick();
    QPointer<OnPageTextEdit> open = box->GetTextEdit();
    ASSERT_TRUE(open);
    box.reset();
    EXPECT_TRUE(open.isNull());
}

} // namespace KWBTest
} // namespace Corvanta
