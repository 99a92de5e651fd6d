// The dialog base and the branded frame, built for real on the offscreen
// platform at user-interface factors 1 and 1.5: the footer row that
// FinishLayout builds, the fixed size, the painted body and footer band, the
// help button's page, and the branded frame's margins and close button.
#include "KWB/Dialogs/BrandedDialog.h"
#include "KWB/Dialogs/Dialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Util/Model/WebAddresses.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {
namespace {

using DialogTest::CountOffColourPixels;
using DialogTest::GrabAndKeep;
using DialogTest::IsOneFlatColour;
using KitTest::ScopedScale;

// One row of the footer table: what goes into the dialog and what must come out. A null page and
// an empty one both expect no help button. The button count may not exceed 4, the number of slots
// the test has for them.
struct FooterCase {
    const char* name;
    const char* helpPage;
    bool leftWidget;
    int buttons;
    bool expectHelp;
};

TEST(DialogBase, FinishLayoutBuildsTheFooterRowAndFixesTheSize)
{
    const FooterCase cases[] = {
        {"bare", nullptr, false, 0, false},
        {"help-left-two", "Edit-Pages-Resize.htm", true, 2, true},
        {"empty-help-one", "", false, 1, false},
        {"left-four", nullptr, true, 4, false},
    };
    for (double factor : {1.0, 1.5}) {
        // The scale is set before any dialog of the pass is built and outlives them all, so sizes
        // measured in the dialog and sizes computed by the checks use the same factor.
        ScopedScale scale(factor);
        for (const FooterCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(factor));
            Dialog dialog(c.helpPage);
            dialog.GetMainLayout()->addWidget(new Label(QStringLiteral("Content of the dialog"), &dialog));
            QWidget* left = nullptr;
            if (c.leftWidget)
                left = new Label(QStringLiteral("Left"), &dialog);
            // Unused slots stay null and are passed to FinishLayout all the same, so a null
            // argument stands for "no button here". The widgets have the dialog as parent and are
            // deleted with it.
            FooterButton* buttons[4] = {};
            for (int i = 0; i < c.buttons; ++i)
                buttons[i] = new FooterButton(QStringLiteral("Button %1").arg(i + 1), &dialog);
            dialog.FinishLayout(left, buttons[0], buttons[1], buttons[2], buttons[3]);
            // Showing the dialog activates its layout; the positions and sizes read below are
            // settled only after this.
            dialog.show();

            QVBoxLayout* main = dialog.GetMainLayout();
            ASSERT_EQ(dialog.layout(), main);
            // With this constraint Qt holds the dialog at its layout's size hint, which is why the
            // minimum, maximum and actual size must agree below.
            EXPECT_EQ(main->sizeConstraint(), QLayout::SetFixedSize);
            const int m = GetUIScaledSize(10);
            EXPECT_EQ(main->contentsMargins(), QMargins(m, m, m, m));
            EXPECT_EQ(main->spacing(), m);
            EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
            EXPECT_EQ(dialog.size(), dialog.minimumSize());

            // Content, the spacing of 10, the footer row.
            ASSERT_EQ(main->count(), 3);
            // Asserted, not just expected, because the next check goes through the spacer pointer.
            ASSERT_NE(main->itemAt(1)->spacerItem(), nullptr);
            EXPECT_EQ(main->itemAt(1)->sizeHint().height(), m);
            auto* footer = qobject_cast<QHBoxLayout*>(main->itemAt(2)->layout());
            ASSERT_NE(footer, nullptr);
            EXPECT_EQ(footer->spacing(), m);
            // The lone 1 is the stretch, present even in an empty footer. "help-left-two" gives 1
            // + 1 + 1 + 2 = 5 items, "bare" gives 1.
            EXPECT_EQ(footer->count(), (c.expectHelp ? 1 : 0) + (c.leftWidget ? 1 : 0) + 1 + c.buttons);

            auto* help = dialog.findChild<Dialog::HelpButton*>();
            EXPECT_EQ(help != nullptr, c.expectHelp);
            // Left to right by x: help, left widget, (stretch), the buttons.
            QVector<QWidget*> order;
            if (help)
                order.append(help);
            if (left)
                order.append(left);
            for (int i = 0; i < c.buttons; ++i)
                order.append(buttons[i]);
            // QRect's right() is the last column inside the widget, so a strict "less than"
            // already rules out overlap. With fewer than two widgets the loop does nothing.
            for (int i = 1; i < order.size(); ++i)
                EXPECT_LT(order[i - 1]->geometry().right(), order[i]->x()) << i;
            // Without a help button or left widget the first entry would be a button standing to
            // the right of the stretch, and in the "bare" case the list is empty, so first() must
            // not be called.
            if (help || left) {
                EXPECT_EQ(order.first()->x(), m);
            }
            if (c.buttons > 0) {
                // The last button ends at the margin. As right() and bottom() are inclusive, that
                // is one pixel less than the size minus the margin.
                EXPECT_EQ(buttons[c.buttons - 1]->geometry().right(), dialog.width() - m - 1);
                EXPECT_EQ(buttons[c.buttons - 1]->geometry().bottom(), dialog.height() - m - 1);
                // The index picks the last widget of the left part: for "help-left-two" there are
                // 4 widgets and 2 buttons, so 4 - 2 - 1 = 1, the left label.
                if (order.size() > c.buttons) { // the stretch lies between the left part and the buttons
                    EXPECT_GT(buttons[0]->x() - order[order.size() - c.buttons - 1]->geometry().right(), m);
                }
            }
            if (help) {
                EXPECT_EQ(help->size(), QSize(GetUIScaledSize(26), GetUIScaledSize(26)));
                EXPECT_EQ(help->focusPolicy(), Qt::NoFocus);
            }

            const QImage image =
                GrabAndKeep(&dialog, QStringLiteral("Dialog-%1@%2").arg(QLatin1String(c.name)).arg(factor));
            EXPECT_EQ(image.size(), dialog.size());
            EXPECT_FALSE(IsOneFlatColour(image));
            // The band is the footer's 26 plus a margin of 10 above and below, 46 before scaling.
            EXPECT_EQ(CountOffColourPixels(image, &dialog, GetUIScaledSize(46)), 0);
        }
    }
}

// The expected values are plain numbers here, not results of GetUIScaledSize, so a change in the
// scaling itself shows up too. The band's 69 rows are 15 + 39 + 15.
TEST(DialogBase, FooterBandIs69RowsAtFactorOneAndAHalf)
{
    ScopedScale scale(1.5);
    Dialog dialog("Edit-Pages-Resize.htm");
    dialog.GetMainLayout()->addWidget(new Label(QStringLiteral("Body"), &dialog));
    auto* ok = new FooterButton(QStringLiteral("&OK"), &dialog);
    dialog.FinishLayout(nullptr, ok);
    dialog.show();
    EXPECT_EQ(dialog.GetMainLayout()->contentsMargins(), QMargins(15, 15, 15, 15));
    EXPECT_EQ(ok->height(), 39);
    EXPECT_EQ(ok->geometry().bottom(), dialog.height() - 16);
    const QImage image = GrabAndKeep(&dialog, QStringLiteral("Dialog-band@1.5"));
    EXPECT_EQ(CountOffColourPixels(image, &dialog, 69), 0);
    // Row 70 from the bottom belongs to the body, row 69 to the band.
    EXPECT_EQ(image.pixel(2, dialog.height() - 70), qRgb(223, 223, 223));
    EXPECT_EQ(image.pixel(2, dialog.height() - 69), qRgb(192, 192, 192));
}

// Catches the addresses the program asks the desktop to open, so that a test can compare them and
// no browser starts. QDesktopServices calls the slot by its name, so "Open" in the constructor
// must match the slot, and the class needs Q_OBJECT and the moc include at the end of the file.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlRecorder() override
    {
        // URL handlers are set for the whole process, not for one test. The list of schemes must
        // stay the same as in the constructor.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

TEST(DialogBase, HelpButtonOpensTheDialogsPage)
{
    ScopedScale scale(1.0);
    TestSupport::ScratchDir dataDir;
    // The data directory points to a scratch directory where this test puts no help pages; the
    // address expected below is the online one. Declared after the directory, the variable's guard
    // is destroyed before it.
    TestSupport::ScopedEnv env("CORVANTA_DATA_DIR", dataDir.Path());
    UrlRecorder recorder;
    Dialog dialog("View-ConversionOptions.htm");
    dialog.FinishLayout();
    dialog.show();
    auto* help = dialog.findChild<Dialog::HelpButton*>();
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    // Must stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl(QString::fromLatin1(kOnlineHelpBaseURL) + "View-ConversionOptions.htm"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST(BrandedDialog, MarginsCloseButtonAndArtwork)
{
    struct Case {
        bool wide;
        bool closeButton;
    };
    for (double factor : {1.0, 1.5}) {
        ScopedScale scale(factor);
        // The two cases switch the margins and the close button together.
        for (const Case c : {Case{true, true}, Case{false, false}}) {
            SCOPED_TRACE(std::to_string(factor) + (c.wide ? " wide" : " narrow"));
            const int width = GetUIScaledSize(410);
            const int height = GetUIScaledSize(294);
            BrandedDialog dialog(QStringLiteral(":/Images/BrandedDialog/about-background.svg"), width, height, c.wide);
            auto* label = new BrandedDialog::Label(QStringLiteral("Version 1.0.0"), &dialog);
            dialog.GetMainLayout()->addWidget(label);
            auto* text = new BrandedDialog::TextEdit(&dialog);
            text->setPlainText(QStringLiteral("Agreement text"));
            dialog.GetMainLayout()->addWidget(text);
            auto* accept = new BrandedDialog::StandardButton(QStringLiteral("I &Agree"), &dialog);
            // The alignment lets the button keep its own width instead of filling the row.
            dialog.GetMainLayout()->addWidget(accept, 0, Qt::AlignRight);
            dialog.FinishLayout(c.closeButton);
            dialog.show();

            // The size given; the layout only keeps a minimum below it.
            EXPECT_EQ(dialog.size(), QSize(width, height));
            EXPECT_EQ(dialog.maximumSize(), QSize(width, height));
            EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(dialog.windowTitle().isEmpty());
            // QMargins takes left, top, right, bottom, so the wide frame differs from the narrow
            // one on every side but the top.
            const QMargins expected =
                c.wide ? QMargins(GetUIScaledSize(40), GetUIScaledSize(20), GetUIScaledSize(40), GetUIScaledSize(40))
                       : QMargins(GetUIScaledSize(20), GetUIScaledSize(20), GetUIScaledSize(20), GetUIScaledSize(20));
            EXPECT_EQ(dialog.GetMainLayout()->contentsMargins(), expected);
            EXPECT_EQ(dialog.GetMainLayout()->sizeConstraint(), QLayout::SetMinimumSize);
            EXPECT_EQ(label->x(), expected.left());
            EXPECT_EQ(accept->size(), QSize(GetUIScaledSize(150), GetUIScaledSize(32)));

            auto* close = dialog.findChild<BrandedDialog::CloseButton*>();
            EXPECT_EQ(close != nullptr, c.closeButton);
            if (close) {
                EXPECT_EQ(close->size(), QSize(GetUIScaledSize(28), GetUIScaledSize(24)));
                EXPECT_EQ(close->pos(), QPoint(width - GetUIScaledSize(28) - GetUIScaledSize(10), GetUIScaledSize(10)));
                // The same place in plain numbers: 410 - 28 - 10 = 372 across and 10 down.
                if (factor == 1.0) {
                    EXPECT_EQ(close->pos(), QPoint(372, 10));
                }
            }

            const QImage image =
                GrabAndKeep(&dialog, QStringLiteral("BrandedDialog-%1@%2").arg(c.wide ? "wide" : "narrow").arg(factor));
            EXPECT_EQ(image.size(), QSize(width, height));
            EXPECT_FALSE(IsOneFlatColour(image));
            // The artwork covers the frame: its corner is painted opaque.
            EXPECT_EQ(qAlpha(image.pixel(1, height - 2)), 255);

            // The click comes last because it hides the dialog, which the checks and the grab
            // above need on screen.
            if (close) {
                QTest::mouseClick(close, Qt::LeftButton);
                EXPECT_FALSE(dialog.isVisible());
            }
        }
    }
}

// A label left at Qt's automatic format would take this text for rich text and show "report" in
// bold without its tags. text() returns the string as set in either case, so the format check is
// the one that proves the literal display.
TEST(BrandedDialog, LabelShowsOutsideTextLiterally)
{
    ScopedScale scale(1.0);
    const QString text = QStringLiteral("<b>report</b>.pdf");
    BrandedDialog::Label label(text);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), text);
}

} // namespace
} // namespace KWB
} // namespace Corvanta

#include "DialogBaseTest.moc"
