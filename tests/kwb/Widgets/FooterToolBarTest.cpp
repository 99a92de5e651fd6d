// The footer tool bar and its page-number field: construction state, the
// enabling rule, the zoom limits, the binding to the current view, the page
// count of PDF and text views, and a grab of the bar.
#include "KWB/Widgets/FooterToolBar.h"

#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/MenuBar.h"
#include "KWB/Widgets/PageNoLineEdit.h"
#include "kwb/Widgets/BarFixture.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace Corvanta {
namespace KWB {
namespace BarTest {
namespace {

// The page commands (25 to 28) are the action registry's: it sets them from
// the current page.
const unsigned int kSwitched[] = {40, 34, 35};

// Runs the footer tests with a document mode set, so that the rule under test, not the mode,
// decides what is enabled. Each test builds its own bar, but bar and test share the actions that
// A(id) returns. A test therefore sets an action by hand first and then looks for what the bar did
// to it.
class FooterTest : public BarTestBase {
protected:
    // The base set-up comes first because the mode call goes through m_manager, which this class
    // inherits.
    void SetUp() override
    {
        BarTestBase::SetUp();
        // The program's modes: a document is open and nothing vetoes.
        m_manager->SetInteractionMode(DocumentInteractionMode::Conversion, DocumentInteractionSubMode::Conversion);
    }
};

TEST_F(FooterTest, BuiltDisabledWhateverTheActionsWere)
{
    // The three actions start enabled, so finding them disabled afterwards can only be the work of
    // the bar's constructor.
    for (unsigned int id : kSwitched)
        A(id)->SetEnabled(true);
    FooterToolBar footer;
    for (unsigned int id : kSwitched)
        EXPECT_FALSE(A(id)->isEnabled()) << id;
    EXPECT_FALSE(footer.GetSlashLabel()->isEnabled());
    EXPECT_FALSE(footer.GetPageNoLineEdit()->isEnabled());
    EXPECT_FALSE(footer.GetZoomComboBox()->isEnabled());
    EXPECT_TRUE(footer.isEnabled()) << "the bar itself keeps its state";
    EXPECT_EQ(footer.height(), FooterToolBar::HEIGHT);
    for (unsigned int id : {62u, 63u})
        EXPECT_TRUE(A(id)->isEnabled()) << "the social buttons are not switched";
}

TEST_F(FooterTest, EnablingTwiceTouchesEachActionOnce)
{
    FooterToolBar footer;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // The spies are attached after the bar is built, so the switching done by the constructor is
    // not counted. They are pushed in the order of kSwitched, which lets the loop below use one
    // index for both.
    for (unsigned int id : kSwitched)
        spies.push_back(std::make_unique<QSignalSpy>(A(id), &Action::Enabled));
    footer.setEnabled(true);
    footer.setEnabled(true);
    for (size_t i = 0; i < spies.size(); ++i) {
        EXPECT_EQ(spies[i]->count(), 1) << kSwitched[i];
        EXPECT_TRUE(A(kSwitched[i])->isEnabled());
    }
    footer.setDisabled(true);
    for (unsigned int id : kSwitched)
        EXPECT_FALSE(A(id)->isEnabled());
}

TEST_F(FooterTest, ZoomLimits)
{
    FooterToolBar footer;
    footer.setEnabled(true);
    // Zoom is a factor, 1.0 being 100%. At 0.05 (5%) only zooming in is left, at 4.0 (400%) only
    // zooming out. 0.0500001 lies just above the lower limit and already allows both.
    const struct {
        double zoom;
        bool zoomIn, zoomOut;
    } cases[] = {{0.05, true, false}, {4.0, false, true}, {0.0500001, true, true}, {1.0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        // Each action is first put in the opposite of its expected state. For 0.05, action 34
        // starts off and 35 on, so the row passes only if the bar writes both.
        A(34)->SetEnabled(!c.zoomIn);
        A(35)->SetEnabled(!c.zoomOut);
        footer.GetZoomComboBox()->SetFittingZoom(c.zoom);
        EXPECT_EQ(A(34)->isEnabled(), c.zoomIn);
        EXPECT_EQ(A(35)->isEnabled(), c.zoomOut);
    }
    // Typed to the limit through the box's own path.
    ZoomComboBox* box = footer.GetZoomComboBox();
    // Selecting the text first makes the typed 2 replace it. The last row above left both actions
    // enabled at 100%, so a disabled 35 has to come from this entry.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "2");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(A(35)->isEnabled()) << "2% is held at 5%";
    EXPECT_TRUE(A(34)->isEnabled());
}

TEST_F(FooterTest, AFitTouchesTheButtonsOnlyWhenTheViewReportsItsZoom)
{
    DocView view(5);
    FooterToolBar footer;
    footer.DocumentChange(nullptr, &view.view);
    // The actions are set off after the binding, so that whatever the binding did to them does not
    // count.
    A(34)->SetEnabled(false);
    A(35)->SetEnabled(false);
    ZoomComboBox* box = footer.GetZoomComboBox();
    // Picking a fit passes the mode to the view, but the resulting factor is not known yet, so
    // both actions must stay as they were set. The signal emitted below supplies the factor.
    box->setCurrentIndex(box->findText("Fit Page"));
    EXPECT_EQ(view.view.GetFittingMode(), FitPage);
    EXPECT_FALSE(A(34)->isEnabled());
    EXPECT_FALSE(A(35)->isEnabled());
    emit view.view.FittingZoomChanged(0.05);
    EXPECT_TRUE(A(34)->isEnabled());
    EXPECT_FALSE(A(35)->isEnabled());
}

TEST_F(FooterTest, FollowsTheCurrentView)
{
    DocView pdf(12, 0), text(3, 1);
    // Page and zoom are set before the footer exists. It has to read them from the view when it is
    // bound, since no signal will bring them later.
    pdf.doc.SetCurrentPage(4);
    pdf.view.SetZoom(QVariant(1.5));
    text.view.SetZoom(QVariant(16));
    FooterToolBar footer;
    PageNoLineEdit* field = footer.GetPageNoLineEdit();

    footer.DocumentChange(nullptr, &pdf.view);
    EXPECT_TRUE(footer.IsEnabledState());
    EXPECT_TRUE(A(40)->isEnabled());
    EXPECT_EQ(field->text(), "4");
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "12");
    EXPECT_EQ(footer.GetZoomComboBox()->currentText(), "150%");
    // The document still has 12 pages, so the 11 shown can only come from the signal's argument.
    emit pdf.view.PageCountChanged(11);
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "11");

    footer.DocumentChange(&pdf.view, &text.view);
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "3");
    EXPECT_EQ(footer.GetZoomComboBox()->currentText(), "Fit Width");
    // Two reports that must be ignored: the first from a view that is no longer current, the
    // second from a current view that is not a PDF.
    emit pdf.view.PageCountChanged(10);
    emit text.view.PageCountChanged(9);
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "3") << "only the current PDF view's count is followed";

    footer.DocumentChange(&text.view, &pdf.view);
    emit pdf.view.PageCountChanged(8);
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "8");

    // Return in the field goes to the current view; the view's page comes back.
    field->selectAll();
    // The text is read as the number 7. The page change then comes back from the view and rewrites
    // the field, which is why the leading zeros vanish here. With no view bound they stay, as the
    // table in PageNumberField shows.
    QTest::keyClicks(field, "007");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(pdf.doc.GetCurrentPage(), 7u);
    EXPECT_EQ(field->text(), "7");

    footer.DocumentChange(&pdf.view, nullptr);
    EXPECT_FALSE(footer.IsEnabledState());
    EXPECT_FALSE(A(40)->isEnabled());
    EXPECT_EQ(field->text(), "7") << "closing the last document keeps the texts";
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "8");
    emit pdf.view.PageCountChanged(2);
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "8");
    // The slot also works with no view bound. The fitting mode wins over the factor: the box reads
    // "Fit Page", not "50%".
    footer.OnCurrentTabChanged(FitPage, 0.5, 3, 20);
    EXPECT_EQ(field->text(), "3");
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "20");
    EXPECT_EQ(footer.GetZoomComboBox()->currentText(), "Fit Page");
}

// The main window's close deletes the actions while the bars still live:
// their slots skip the commands and still do the rest of their work.
TEST_F(FooterTest, SlotsRunWhileTheActionsAreGone)
{
    MenuBar menu(m_manager.get());
    FooterToolBar footer;
    DocView view(2);
    view.view.SetViewMode(TwoPageView);
    // Both bars are built while the actions exist and outlive them from here on. The slots must
    // look each action up again and cope with a null result.
    m_registry->DeleteActions();
    ASSERT_EQ(m_registry->GetAction(34), nullptr);
    footer.DocumentChange(nullptr, &view.view);
    EXPECT_TRUE(footer.IsEnabledState());
    EXPECT_TRUE(footer.GetPageNoLineEdit()->isEnabled());
    EXPECT_EQ(footer.GetPageCountLabel()->text(), "2");
    ZoomComboBox* box = footer.GetZoomComboBox();
    box->ZoomIn();
    EXPECT_EQ(box->currentText(), "125%");
    EXPECT_EQ(view.view.GetZoom(), 1.25);
    // 0.05 is the limit at which the slot would switch actions 34 and 35, both gone by now.
    box->SetFittingZoom(0.05);
    box->setCurrentIndex(box->findText("Fit Width"));
    EXPECT_EQ(view.view.GetFittingMode(), FitWidth);
    // No result is checked for the menu bar; the test passes this point if both slots return
    // without touching a deleted action.
    menu.DocumentChange(nullptr, &view.view);
    menu.UpdateRecentFilesList();
    footer.DocumentChange(&view.view, nullptr);
    EXPECT_FALSE(footer.IsEnabledState());
    EXPECT_FALSE(footer.GetPageNoLineEdit()->isEnabled());
}

TEST_F(FooterTest, PageNumberField)
{
    PageNoLineEdit field;
    EXPECT_TRUE(field.text().isEmpty());
    auto* own = qobject_cast<const QIntValidator*>(field.validator());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->bottom(), 0);
    EXPECT_EQ(own->top(), 2147483647);
    QSignalSpy sent(&field, &PageNoLineEdit::PageNoChanged);
    // Setting or clearing the number from code only changes the text. PageNoChanged is kept for
    // Return.
    field.SetPageNo(12);
    EXPECT_EQ(field.text(), "12");
    field.ClearValue();
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(sent.count(), 0);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(sent.count(), 0) << "its own validator refuses the empty text";

    // The footer's field: digits only, empty sends 0, overlong sends 0.
    FooterToolBar footer;
    // The bar is built disabled, and a disabled field takes no key input.
    footer.setEnabled(true);
    PageNoLineEdit* digits = footer.GetPageNoLineEdit();
    QSignalSpy footerSent(digits, &PageNoLineEdit::PageNoChanged);
    // 4294967295 is the largest value a quint32 holds and is sent as it is; one more no longer
    // fits and gives 0. In "a-5" the letter and the minus are refused key by key, which leaves 5.
    const struct {
        const char* typed;
        const char* shown;
        bool sends;
        quint32 page;
    } cases[] = {{"5", "5", true, 5},
                 {"a-5", "5", true, 5},
                 {"", "", true, 0},
                 {"007", "007", true, 7},
                 {"4294967295", "4294967295", true, 4294967295u},
                 {"4294967296", "4294967296", true, 0},
                 {"123456789012", "123456789012", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        footerSent.clear();
        digits->clear();
        QTest::keyClicks(digits, c.typed);
        EXPECT_EQ(digits->text(), c.shown);
        QTest::keyClick(digits, Qt::Key_Return);
        // Fatal on a mismatch, because first() below must not be called on an empty spy.
        ASSERT_EQ(footerSent.count(), c.sends ? 1 : 0);
        EXPECT_EQ(footerSent.first().first().toUInt(), c.page);
    }

    // Rebinding: only the current view moves and reports.
    DocView a(10), b(10);
    digits->DocumentChange(nullptr, &a.view);
    digits->DocumentChange(&a.view, &b.view);
    digits->setText("6");
    QTest::keyClick(digits, Qt::Key_Return);
    EXPECT_EQ(b.doc.GetCurrentPage(), 6u);
    EXPECT_EQ(a.doc.GetCurrentPage(), 1u);
    a.view.GoToPage(9);
    EXPECT_EQ(digits->text(), "6");
    // Neither 0 nor 11 is a page of a ten-page document. No page change is reported back, so the
    // field keeps the typed 11.
    digits->setText("0");
    QTest::keyClick(digits, Qt::Key_Return);
    digits->setText("11");
    QTest::keyClick(digits, Qt::Key_Return);
    EXPECT_EQ(b.doc.GetCurrentPage(), 6u) << "0 and a number above the count are ignored";
    EXPECT_EQ(digits->text(), "11");
    digits->DocumentChange(&b.view, nullptr);
    digits->setText("2");
    QTest::keyClick(digits, Qt::Key_Return);
    EXPECT_EQ(b.doc.GetCurrentPage(), 6u);
}

TEST_F(FooterTest, Grab)
{
    for (double scale : {1.0, 1.5}) {
        // Declared before the bar, so it is destroyed after it: the bar lives its whole life at
        // one scale.
        KitTest::ScopedScale scaled(scale);
        DocView view(12);
        FooterToolBar footer;
        footer.resize(GetUIScaledSize(700), GetUIScaledSize(FooterToolBar::HEIGHT));
        footer.DocumentChange(nullptr, &view.view);
        footer.show();
        const QImage image = SaveGrab(footer, QStringLiteral("footer-%1").arg(scale));
        EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() / 2), QColor(34, 34, 34))
            << "the dark strip behind the stretch";
        // Each button shows a face: some pixel differs from the strip.
        for (ActionPixmapButton* button : footer.GetButtons()) {
            const QRect box = button->geometry();
            bool drawn = false;
            // QRect's bottom and right are the last pixels inside, hence <=. Both loops end at the
            // first pixel that differs from the strip.
            for (int y = box.top(); y <= box.bottom() && !drawn; ++y)
                for (int x = box.left(); x <= box.right() && !drawn; ++x)
                    drawn = image.pixelColor(x, y) != QColor(34, 34, 34);
            EXPECT_TRUE(drawn) << button->GetAction()->GetIdentifier();
            EXPECT_EQ(box.size(), QSize(GetUIScaledSize(24), GetUIScaledSize(24)));
        }
        EXPECT_GT(footer.CreationProgressPanelButtonXPos(), footer.GetZoomComboBox()->geometry().right());
    }
}

} // namespace
} // namespace BarTest
} // namespace KWB
} // namespace Corvanta
