// Selecting outlines in form design with the page's own controller, by
// QtTest mouse events on the view: click, Control-click on selected and
// unselected outlines, right press, rubber band (touching part of an
// outline, cut at the page, over nothing), and a drag of the selection
// ending in one move request with the shift in user space, y negated.
#include "kwb/AcroForms/FormPageFixture.h"

#include <QSignalSpy>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

class FormSelectionTest : public FormPageTest {
protected:
    void SetUp() override
    {
        FormPageTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        EnterDesign();
        m_a = Item("plain")->GetPrediction();
        m_b = Item("notes")->GetPrediction();
        m_c = Item("secret")->GetPrediction();
    }
    QPoint ViewAt(QPointF pageAt) const
    {
        return m_view->GetGraphicsView()->mapFromScene(m_page->mapToScene(pageAt));
    }
    QWidget* Viewport() const { return m_view->GetGraphicsView()->viewport(); }
    void Press(FormFieldsPrediction* o, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Viewport(), button, modifiers, ViewAt(o->rect().center()));
    }
    void Drag(QPointF from, QPointF to)
    {
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(from));
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, ViewAt(from + (to - from) * step / 4), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(Viewport(), &move);
        }
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(to));
    }
    QList<FormFieldsPrediction*> Selected() const { return m_controller->GetSelectedOutlines(); }

    FormFieldsPrediction* m_a = nullptr;
    FormFieldsPrediction* m_b = nullptr;
    FormFieldsPrediction* m_c = nullptr;
};

TEST_F(FormSelectionTest, ClicksAndControlClicksChangeTheSelectionAsTheTableSays)
{
    ASSERT_TRUE(m_a && m_b && m_c);
    QSignalSpy changed(m_controller, &FormFieldsControler::SelectionChangedSignal);
    QSignalSpy moved(m_controller, &FormFieldsControler::FormFieldsHaveToMoveSignal);
    FormFieldsPrediction* const o[3] = {m_a, m_b, m_c};
    struct Step {
        const char* what;
        int outline;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
        int focused;
    };
    const Step steps[] = {
        {"click", 0, Qt::LeftButton, Qt::NoModifier, {0}, 0},
        {"Control-click adds", 1, Qt::LeftButton, Qt::ControlModifier, {0, 1}, 1},
        {"Control-click adds another", 2, Qt::LeftButton, Qt::ControlModifier, {0, 1, 2}, 2},
        {"Control-click on the focused one removes it, focus to the first", 2, Qt::LeftButton, Qt::ControlModifier,
         {0, 1}, 0},
        {"Control-right on a selected one moves the focus", 1, Qt::RightButton, Qt::ControlModifier, {0, 1}, 1},
        {"right press on an unselected one replaces the selection", 2, Qt::RightButton, Qt::NoModifier, {2}, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = changed.count();
        Press(o[step.outline], step.button, step.modifiers);
        QList<FormFieldsPrediction*> expected;
        for (int i : step.selected)
            expected << o[i];
        EXPECT_EQ(Selected(), expected);
        EXPECT_EQ(m_controller->GetFocusedOutline(), o[step.focused]);
        for (FormFieldsPrediction* each : o) {
            EXPECT_EQ(each->IsSelected(), expected.contains(each));
            EXPECT_EQ(each->HasFocusMark(), each == o[step.focused]);
            // The group is dissolved after every release.
            EXPECT_EQ(each->parentItem(), m_page->GetLayer(MainDocViewPageItem::FormFieldPredictionsLayer));
        }
        EXPECT_GT(changed.count(), before);
    }
    EXPECT_TRUE(m_controller->IsCurrentActive());
    EXPECT_EQ(moved.count(), 0); // clicks move nothing
    EXPECT_EQ(m_controller->GetSelectedFields(), QList<quint32>{m_c->GetOrderNumber()});
    EXPECT_EQ(m_controller->GetInFocusFormFieldItem(), Item("secret"));
}

TEST_F(FormSelectionTest, RubberBandSelectsWhatItTouchesAndADragAsksForOneMove)
{
    ASSERT_TRUE(m_a && m_b && m_c);
    QSignalSpy changed(m_controller, &FormFieldsControler::SelectionChangedSignal);
    QSignalSpy moved(m_controller, &FormFieldsControler::FormFieldsHaveToMoveSignal);
    // From empty page space right of the text fields over their right ends.
    const QPointF from(m_a->rect().right() + 10, m_a->rect().top() - 3);
    const QPointF to(m_a->rect().right() - 10, m_c->rect().bottom() - 2);
    Drag(from, to);
    EXPECT_EQ(Selected(), (QList<FormFieldsPrediction*>{m_a, m_b, m_c}));
    EXPECT_EQ(m_controller->GetFocusedOutline(), m_a);
    EXPECT_FALSE(m_controller->GetRubberBand()->isVisible());

    // Dragging one of the three moves all three: one request.
    const QPointF start = m_b->rect().center();
    Drag(start, start + QPointF(30, 15));
    ASSERT_EQ(moved.count(), 1);
    const QList<QVariant> args = moved.first();
    EXPECT_EQ(args.at(0).toUInt(), m_page->GetPageNo());
    const QPointF pageShift = m_page->mapFromScene(m_view->GetGraphicsView()->mapToScene(ViewAt(start + QPointF(30, 15)))) -
                              m_page->mapFromScene(m_view->GetGraphicsView()->mapToScene(ViewAt(start)));
    EXPECT_NEAR(args.at(1).toDouble(), pageShift.x() / m_page->GetPixelsPerUnitX(), 1e-6);
    EXPECT_NEAR(args.at(2).toDouble(), -pageShift.y() / m_page->GetPixelsPerUnitY(), 1e-6);
    EXPECT_LT(args.at(2).toDouble(), 0);
    EXPECT_EQ(args.at(3).value<QList<quint32>>(),
              (QList<quint32>{m_a->GetOrderNumber(), m_b->GetOrderNumber(), m_c->GetOrderNumber()}));
    // The outlines wait in place for the move command.
    EXPECT_EQ(m_b->CurrentTopLeftPoint(), m_b->GetStartPosition());
    EXPECT_EQ(m_controller->GetFocusedOutline(), m_b);

    // A click without a drag on the selection keeps the pressed one only.
    Press(m_c, Qt::LeftButton);
    EXPECT_EQ(Selected(), QList<FormFieldsPrediction*>{m_c});
    EXPECT_EQ(moved.count(), 1);

    // A band over nothing empties the selection and still tells.
    const int before = changed.count();
    Drag(from, from + QPointF(15, 5));
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_GT(changed.count(), before);

    // A band dragged beyond the page is cut at the page.
    const QRectF bounds = m_page->boundingRect();
    m_controller->StartRectangleSelection();
    m_controller->DrawSelectionRectangle(bounds.center(), bounds.bottomRight() + QPointF(100, 100));
    EXPECT_EQ(m_controller->GetRubberBand()->rect(), QRectF(bounds.center(), bounds.bottomRight()));
    m_controller->TerminateRectangleSelection(false);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(m_controller->GetRubberBand()->rect().isEmpty());
}

// The page controller's own lists: building numbered every field, the
// page's pictures reach the fields that are not being edited, and deleting
// renumbers what stays (a check box leaves its group).
TEST_F(FormSelectionTest, PicturesAndDeletionKeepTheNumbering)
{
    QList<ProxyFormFieldItem*>& items = m_controller->GetFormFieldItems();
    const int count = items.size();
    ASSERT_GT(count, 5);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(items.at(i)->GetPrediction()->GetOrderNumber(), static_cast<unsigned int>(i));
        EXPECT_EQ(items.at(i)->zValue(), i);
    }
    // Pictures of the page: every field but the edited one takes them.
    m_view->SetDocumentInteractionMode(DocumentInteractionMode::Conversion, DocumentInteractionSubMode::Conversion);
    TextEditFormFieldItem* plain = Item("plain");
    plain->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(plain->IsEditing());
    const QImage edited = plain->GetBackground()->CurrentImage();
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    m_controller->PaintFormFields(ImageVector(count, QVector<QImage>(3, red)));
    EXPECT_EQ(plain->GetBackground()->CurrentImage(), edited);
    EXPECT_EQ(Item("notes")->GetBackground()->CurrentImage(), red);

    // Delete "notes" (a text field) and the lone check box "agree".
    const int notes = items.indexOf(Item("notes"));
    const QList<CheckBoxFormFieldItem*> agree = m_checks.value(QStringLiteral("agree"));
    ASSERT_EQ(agree.size(), 1);
    const int box = items.indexOf(agree.first());
    ASSERT_LT(notes, box);
    m_controller->DeleteAcroForms({static_cast<quint32>(notes), static_cast<quint32>(box)}, true);
    EXPECT_EQ(items.size(), count - 2);
    EXPECT_EQ(m_controller->GetOutlines().size(), count - 2);
    EXPECT_EQ(m_view->GetMainFormFieldControler()->GetCheckBoxGroup(QStringLiteral("agree")), nullptr);
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(m_controller->GetOutlines().at(i)->GetOrderNumber(), static_cast<unsigned int>(i));
        EXPECT_EQ(items.at(i)->GetPrediction(), m_controller->GetOutlines().at(i));
        EXPECT_EQ(items.at(i)->zValue(), i);
    }
    QStringList names;
    m_controller->GetFormFieldsNames(names);
    EXPECT_EQ(names.size(), count - 2);
    EXPECT_FALSE(names.contains(QStringLiteral("notes")));
    EXPECT_TRUE(names.contains(QStringLiteral("plain")));
    EXPECT_TRUE(names.contains(QStringLiteral("combo")));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
