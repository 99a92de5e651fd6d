// Token selection and edits through real mouse events on a shown document
// view (offscreen): the main editing controller made by the view, the
// selection tool on each page, the selection box's gestures ending in one
// command each, judged by pdftotext, pdftoppm and qpdf of the saved file,
// undo and redo, the click cycle of the tools, the pivot, the in-place
// editor, and selections whose page content changed under them.
#include "kwb/Token_Editing/TokenViewFixture.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/Token_Editing/BoundingBox.h"
#include "KWB/Token_Editing/MainEditingController.h"
#include "KWB/Token_Editing/OnPageTextEdit.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/Token_Editing/TextBoundingBox.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

TEST_F(TokenEditingViewTest, ClicksAndAreasSelectWithControlAddingAndControlShiftReplacing)
{
    QSignalSpy selections(m_main, &MainEditingController::TokenSelectionChanged);
    Click({87, -706}); // "Alpha"
    EXPECT_EQ(Selected(), (QVector<TokenInfo>{{TokenTypeText, 0}}));
    ASSERT_EQ(selections.count(), 1);
    auto data = selections.takeFirst().at(0).value<TokenTransformationData>();
    EXPECT_TRUE(data.isValid);
    EXPECT_NEAR(data.translateX, 72, 1e-6);
    EXPECT_NEAR(data.translateY, -700, 1e-6);
    EXPECT_NEAR(data.scaleX, 1, 1e-9);

    Click({85, -656}, Qt::ControlModifier); // "Beta" added
    EXPECT_EQ(Selected(), (QVector<TokenInfo>{{TokenTypeText, 0}, {TokenTypeText, 1}}));
    ASSERT_EQ(selections.count(), 1);
    EXPECT_FALSE(selections.takeFirst().at(0).value<TokenTransformationData>().isValid);

    Click({140, -130}, Qt::ControlModifier | Qt::ShiftModifier); // replaces
    EXPECT_EQ(Selected(), (QVector<TokenInfo>{{TokenTypeVector, 0}}));
    EXPECT_EQ(selections.count(), 1);
    selections.clear();

    Click({50, -50}); // empty page space: no box, no report
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(m_controller->GetBoundingBox(), nullptr);
    EXPECT_EQ(selections.count(), 0);

    // An area holding the red rectangle alone, then one around the image.
    Drag({95, -95}, {185, -165});
    EXPECT_EQ(Selected(), (QVector<TokenInfo>{{TokenTypeVector, 0}}));
    Drag({380, -280}, {520, -370});
    EXPECT_EQ(Selected(), (QVector<TokenInfo>{{TokenTypeText, 3}, {TokenTypeVector, 3}, {TokenTypeImage, 0}}));
    EXPECT_FALSE(selections.last().at(0).value<TokenTransformationData>().isValid);
}

// A save ends the document's undo history, so each saved state comes last.
TEST_F(TokenEditingViewTest, DraggingTheBodyMovesTheTextOneUndoableCommand)
{
    Click({87, -706});
    ASSERT_EQ(Selected().size(), 1);
    UndoStack* stack = m_view->GetUndoStack();
    const int before = stack->Count();
    // The body, away from the edges' handle zones and the pivot.
    Drag({78, -706}, {78 + 30, -706 + 40});
    EXPECT_EQ(stack->Count(), before + 1);
    // The box follows the text, the pivot the box.
    BoundingBox* box = m_controller->GetBoundingBox();
    ASSERT_TRUE(box);
    EXPECT_NEAR(m_item->MapToUserSpace(box->GetBoundingBoxRect()->RectInParentsCoords()).left(), 72 + 30, 0.5);
    const QPointF centre = box->GetBoundingBoxRect()->RectInParentsCoords().center();
    EXPECT_NEAR(box->GetPivotInPage().x(), centre.x(), 1e-6);
    EXPECT_NEAR(box->GetPivotInPage().y(), centre.y(), 1e-6);
    // Undo puts the box back, redo moves it again; the saved file has the
    // text moved by exactly the drag.
    stack->Undo();
    EXPECT_NEAR(m_item->MapToUserSpace(box->GetBoundingBoxRect()->RectInParentsCoords()).left(), 72, 0.5);
    stack->Redo();
    const Word a = Find(PdftotextWords(m_fixture), "Alpha");
    const Word b = Find(PdftotextWords(Save(*m_doc)), "Alpha");
    ASSERT_FALSE(a.text.isEmpty() || b.text.isEmpty());
    EXPECT_NEAR(b.box.left() - a.box.left(), 30, 0.5);
    EXPECT_NEAR(b.box.top() - a.box.top(), 40, 0.5);
}

TEST_F(TokenEditingViewTest, AnUndoneDragLeavesTheSavedTextWhereItWas)
{
    Click({87, -706});
    Drag({78, -706}, {78 + 30, -706 + 40});
    m_view->GetUndoStack()->Undo();
    const Word a = Find(PdftotextWords(m_fixture), "Alpha");
    const Word b = Find(PdftotextWords(Save(*m_doc)), "Alpha");
    EXPECT_NEAR(b.box.left(), a.box.left(), 0.01);
    EXPECT_NEAR(b.box.top(), a.box.top(), 0.01);
}

// pdftoppm's red pixels of the page at 72 dpi, left of the stroked
// rectangle at x 300: the first and last columns of row `y` (user space)
// holding red, -1 for none.
std::pair<int, int> RedSpan(const QImage& page, double y)
{
    int first = -1, last = -1;
    const int row = int(792 - y);
    for (int x = 0; x < 290; ++x) {
        const QColor c = page.pixelColor(x, row);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

TEST_F(TokenEditingViewTest, DraggingAHandleScalesFromTheOppositeEdge)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    Click({140, -130});
    ASSERT_EQ(Selected(), (QVector<TokenInfo>{{TokenTypeVector, 0}}));
    // The right edge 20 units further: the left edge stays.
    Drag({180, -130}, {200, -130});
    const auto span = RedSpan(Pdftoppm(Save(*m_doc)), 130);
    EXPECT_NEAR(span.first, 100, 1);
    EXPECT_NEAR(span.second, 200, 1);
}

TEST_F(TokenEditingViewTest, DraggingAHandleWithShiftScalesFromThePivot)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    Click({140, -130});
    // With Shift the pivot (the centre, 140) stays: 40 -> 60 on each side;
    // the top edge dragged alone changes the height only.
    Drag({180, -130}, {200, -130}, Qt::ShiftModifier);
    Drag({140, -160}, {140, -170});
    const QImage page = Pdftoppm(Save(*m_doc));
    const auto span = RedSpan(page, 130);
    EXPECT_NEAR(span.first, 80, 1);
    EXPECT_NEAR(span.second, 200, 1);
    EXPECT_GT(RedSpan(page, 168).first, 0);
    EXPECT_LT(RedSpan(page, 95).first, 0);
}

TEST_F(TokenEditingViewTest, ClicksCycleTheToolsAndRotateAndSkewEndInOneCommandEach)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    Click({140, -130});
    BoundingBox* box = m_controller->GetBoundingBox();
    ASSERT_TRUE(box);
    BoundingBoxRect* frame = box->GetBoundingBoxRect();
    EXPECT_EQ(frame->GetOperatingMode(), TokenEditMoveScale);
    const struct {
        TokenEditTool tool;
        Qt::CursorShape cursor;
    } cycle[] = {{TokenEditRotate, Qt::OpenHandCursor},
                 {TokenEditSkew, Qt::SplitHCursor},
                 {TokenEditMoveScale, Qt::SizeAllCursor},
                 {TokenEditRotate, Qt::OpenHandCursor}};
    for (const auto& step : cycle) {
        Click({120, -130}); // the body, away from the pivot
        EXPECT_EQ(frame->GetOperatingMode(), step.tool);
        EXPECT_EQ(frame->cursor().shape(), step.cursor);
    }
    // A quarter turn clockwise on screen about the centre (140, 130): from
    // the right of the pivot to below it.
    UndoStack* stack = m_view->GetUndoStack();
    const int before = stack->Count();
    Send(QEvent::MouseButtonPress, {170, -130}, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 18; ++i) {
        const double a = M_PI / 2 * i / 18;
        Send(QEvent::MouseMove, QPointF(140 + 30 * std::cos(a), -130 + 30 * std::sin(a)), Qt::NoButton, Qt::LeftButton);
    }
    Send(QEvent::MouseButtonRelease, {140, -100}, Qt::LeftButton, Qt::NoButton);
    SettleClickTimers();
    EXPECT_EQ(stack->Count(), before + 1);

    // The skew tool: the turned frame's top edge (a side edge of the box)
    // dragged along the pivot's vertical line.
    Click({140, -160});
    EXPECT_EQ(frame->GetOperatingMode(), TokenEditSkew);
    Drag({160, -170}, {160, -160});
    EXPECT_EQ(stack->Count(), before + 2);
    // The skew undone, the quarter turn kept: 80 x 60 about (140, 130)
    // becomes 60 x 80, x 110..170 and y 90..170.
    stack->Undo();
    const QImage turned = Pdftoppm(Save(*m_doc));
    const auto row = RedSpan(turned, 130);
    EXPECT_NEAR(row.first, 110, 1.5);
    EXPECT_NEAR(row.second, 170, 1.5);
    EXPECT_GT(RedSpan(turned, 165).first, 0);
    EXPECT_LT(RedSpan(turned, 85).first, 0);
}

TEST_F(TokenEditingViewTest, ThePivotSnapsBackWithinFiveUnitsAndStaysWhereDroppedFurther)
{
    Click({140, -130});
    BoundingBox* box = m_controller->GetBoundingBox();
    ASSERT_TRUE(box);
    BoundingBoxRect* frame = box->GetBoundingBoxRect();
    const QPointF centre = m_item->MapToUserSpace(box->GetPivotInPage());
    const double itemUnits = m_item->MapFromUserSpaceX(1);
    // 3 item units away: back to the centre.
    Drag(centre, centre + QPointF(3 / itemUnits, 0));
    EXPECT_TRUE(frame->IsPivotCentered());
    EXPECT_NEAR(m_item->MapToUserSpace(box->GetPivotInPage()).x(), centre.x(), 1e-6);
    // 20 units away: it stays there, and a body drag leaves it behind.
    Drag(centre, centre + QPointF(20, 0));
    EXPECT_FALSE(frame->IsPivotCentered());
    EXPECT_NEAR(m_item->MapToUserSpace(box->GetPivotInPage()).x(), centre.x() + 20, 0.5);
}

TEST_F(TokenEditingViewTest, TheInPlaceEditorKeepsTheTextOnReturnAndDiscardsItOnEscape)
{
    std::unique_ptr<PdfToken> alpha(m_item->GetContentEditor()->GetTextToken(0));
    auto* box = new TextBoundingBox(alpha.release(), m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer),
                                    TokenEditMoveScale);
    box->OnMouseDoubleClick();
    OnPageTextEdit* editor = box->GetTextEdit();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Alpha"));
    EXPECT_EQ(editor->font().pixelSize(), 12);
    const QFontMetrics metrics(editor->font());
    EXPECT_EQ(editor->width(), metrics.horizontalAdvance(QStringLiteral("AlphaAD")));
    EXPECT_EQ(editor->height(), metrics.height() + metrics.height() / 5);
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral("Z"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(box->GetTextEdit(), nullptr);
    EXPECT_NEAR(box->GetTextEditNewWidth(), metrics.horizontalAdvance(QStringLiteral("AlphaZ")), 0.5);
    QStringList words;
    for (const Word& w : PdftotextWords(Save(*m_doc)))
        words << w.text;
    EXPECT_TRUE(words.contains(QStringLiteral("AlphaZ"))) << words.join(' ').toStdString();

    box->OnMouseDoubleClick();
    ASSERT_TRUE(box->GetTextEdit());
    QTest::keyClicks(box->GetTextEdit(), QStringLiteral("Q"));
    QTest::keyClick(box->GetTextEdit(), Qt::Key_Escape);
    QApplication::processEvents();
    words.clear();
    for (const Word& w : PdftotextWords(Save(*m_doc)))
        words << w.text;
    EXPECT_TRUE(words.contains(QStringLiteral("AlphaZ")));
    EXPECT_FALSE(words.join(' ').contains(QLatin1Char('Q')));
    delete box;
}

// Adding a token already held or removing a foreign one changes nothing;
// two tokens ask for flattening and frame both axis-aligned; removing one
// frames the other.
TEST_F(TokenEditingViewTest, TheBoxHoldsEachTokenOnceAndFramesWhatRemains)
{
    PDFPageContentEditor* editor = m_item->GetContentEditor();
    BoundingBox box(editor->GetTextToken(2), m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer),
                    TokenEditMoveScale);
    EXPECT_FALSE(box.GetShouldFlattenTokens());
    EXPECT_TRUE(box.IsRotated()); // the run turned by 30 degrees
    box.AddToken(editor->GetTextToken(2));
    EXPECT_EQ(box.GetTokens().size(), 1);
    PdfToken* red = editor->GetVectorToken(0);
    box.AddToken(red);
    ASSERT_EQ(box.GetTokens().size(), 2);
    EXPECT_TRUE(box.GetShouldFlattenTokens());
    EXPECT_FALSE(box.IsRotated());
    std::unique_ptr<PdfToken> rotated(editor->GetTextToken(2));
    const QRectF both = m_item->MapToUserSpace(box.GetBoundingBoxRect()->RectInParentsCoords());
    EXPECT_NEAR(both.left(), 100, 1e-6);
    EXPECT_NEAR(both.top(), rotated->GetBoundingRectangle().top(), 1e-6);
    std::unique_ptr<PdfToken> foreign(editor->GetVectorToken(1));
    box.RemoveToken(foreign.get());
    EXPECT_EQ(box.GetTokens().size(), 2);
    box.RemoveToken(red);
    delete red; // handed back
    ASSERT_EQ(box.GetTokens().size(), 1);
    const QRectF rest = m_item->MapToUserSpace(box.GetBoundingBoxRect()->RectInParentsCoords());
    const QRectF expected = rotated->GetBoundingRectangle();
    EXPECT_NEAR(rest.left(), expected.left(), 1e-6);
    EXPECT_NEAR(rest.width(), expected.width(), 1e-6);
    EXPECT_NEAR(rest.height(), expected.height(), 1e-6);
    EXPECT_FALSE(box.IsRotated());
}

// A selection whose run goes away under it, and a token whose layer calls
// fail: no crash, an error for the view, a consistent document.
TEST_F(TokenEditingViewTest, ContentChangedUnderASelectionEndsInAnErrorNotACrash)
{
    QSignalSpy errors(m_view.get(), &MainDocView::ErrorOccured);
    Click({420, -325}); // "Over", the last text run
    ASSERT_EQ(Selected(), (QVector<TokenInfo>{{TokenTypeText, 3}}));
    m_item->GetContentEditor()->DeleteTextToken(3);
    Drag({417, -326}, {437, -346});
    EXPECT_GE(errors.count(), 1);
    Save(*m_doc);

    std::unique_ptr<PdfToken> beta(m_item->GetContentEditor()->GetTextToken(1));
    m_item->GetContentEditor()->DeleteTextToken(1);
    EXPECT_THROW(
        BoundingBox(beta.get(), m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer), TokenEditMoveScale),
        KWB::Error);
    Save(*m_doc);
}

// The box in each of its three modes over "Alpha" on the rendered page: our
// own grabs of the view, and under Xvfb
// (tests/kwb/Token_Editing/selection_box_screenshots.sh sets
// TOKEN_EDITING_SCREENSHOTS) also the screen, for review by eye. Each grab
// is taken once the page's image has arrived, and the page in it agrees
// with pdftoppm of the page, the box's surroundings apart; under the box the
// run's letters show through.
TEST_F(TokenEditingViewTest, SelectionBoxModesScreenshots)
{
    const QString out = qEnvironmentVariable("TOKEN_EDITING_SCREENSHOTS");
    QTemporaryDir scratch;
    const QDir dir(out.isEmpty() ? scratch.path() : out);
    const QImage reference = Pdftoppm(m_fixture);
    auto rendered = [this] {
        QDeadlineTimer deadline(300000);
        while (m_item->renderState != BasicPageItem::Rendered && !deadline.hasExpired())
            QTest::qWait(10);
        QApplication::processEvents();
        return m_item->renderState == BasicPageItem::Rendered;
    };
    ASSERT_TRUE(rendered());
    Click({87, -706});
    BoundingBox* box = m_controller->GetBoundingBox();
    ASSERT_TRUE(box);
    const QRect frame = QRect(At({72, -712}), At({103, -700})).normalized();
    const QPoint pageOrigin = At({0, -792});
    const struct {
        TokenEditTool tool;
        const char* name;
    } modes[] = {{TokenEditMoveScale, "move-scale"}, {TokenEditRotate, "rotate"}, {TokenEditSkew, "skew"}};
    for (const auto& mode : modes) {
        m_controller->SetTool(mode.tool);
        QApplication::processEvents();
        ASSERT_TRUE(rendered()) << mode.name;
        const QImage grab = m_gv->viewport()->grab().toImage();
        ASSERT_FALSE(grab.isNull());
        if (!reference.isNull()) {
            // The page as shown against pdftoppm, the box and its handles
            // (within 40 pixels of the frame) blanked in both.
            QImage shown = grab.copy(QRect(pageOrigin, reference.size())).convertToFormat(QImage::Format_RGB32);
            QImage expected = reference;
            const QRect hidden = frame.translated(-pageOrigin).adjusted(-40, -40, 40, 40);
            for (QImage* image : {&shown, &expected}) {
                QPainter painter(image);
                painter.fillRect(hidden, Qt::white);
            }
            const TestSupport::Comparison page = TestSupport::CompareImages(ToTestImage(shown), ToTestImage(expected));
            EXPECT_TRUE(page.agrees) << mode.name << ": " << page.Describe();
            // Under the box: the letters' dark pixels of pdftoppm are dark
            // in the view too.
            int dark = 0, shownDark = 0;
            const QRect inside = frame.adjusted(2, 2, -2, -2);
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (qGray(reference.pixel(x - pageOrigin.x(), y - pageOrigin.y())) < 96) {
                        ++dark;
                        shownDark += qGray(grab.pixel(x, y)) < 128;
                    }
            EXPECT_GT(dark, 20) << mode.name;
            EXPECT_GE(shownDark, dark * 8 / 10) << mode.name;
        }
        EXPECT_TRUE(grab.save(dir.filePath(QStringLiteral("selection-%1.png").arg(mode.name))));
        // The frame's blue border along the run's top.
        int blue = 0;
        for (int x = frame.left() + 2; x < frame.right() - 2; ++x)
            for (int y = frame.top() - 3; y <= frame.top() + 3; ++y) {
                const QColor c = grab.pixelColor(x, y);
                blue += c.blue() > 150 && c.red() < 120;
            }
        EXPECT_GT(blue, frame.width() / 2) << mode.name;
        if (!out.isEmpty() && qEnvironmentVariableIsSet("DISPLAY") && HasProgram("import"))
            RunProgram(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                  dir.filePath(QStringLiteral("screen-%1.png").arg(mode.name))});
    }
    if (reference.isNull())
        GTEST_SKIP() << "pdftoppm missing: the shown page was not compared";
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
