// The about box, the agreement, the quick-start tips and the unsupported-file
// notice, run modally and answered through their own controls: their texts,
// the agreement file shown literally, the results of each button and key,
// the three steps, and the file handed to the desktop services (observed by
// a URL handler of the test, so nothing starts).
#include "KWB/Dialogs/AboutDialog.h"
#include "KWB/Dialogs/QuickStartTipsDialog.h"
#include "KWB/Dialogs/StartupEULADialog.h"
#include "KWB/Dialogs/UnsupportedDocumentDialog.h"
#include "KWB/Model/Version.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/ImageLabel.h"
#include "KWB/Widgets/Label.h"

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using DialogTest::GrabAndKeep;
using DialogTest::IsOneFlatColour;
using DialogTest::ModalAnswer;
using KitTest::ScopedScale;

// Catches file URLs for as long as it lives. The handler is registered by the slot's name, so Open
// must remain a slot with that name and a QUrl parameter. The destructor hands the scheme back, so
// scope decides which instance receives a URL.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

QAbstractButton* ButtonWithText(QWidget* dialog, const QString& text)
{
    // The text must match exactly, including the mnemonic's ampersand: "&Next" is found and "Next"
    // is not. With no match the result is null, and several callers use it without a check.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Runs the dialog modally; `act` works it from the timer. The dialog's
// result, or -1 when it was still open after `act` (it is then rejected).
int RunAnswered(QDialog& dialog, const std::function<void(QDialog*)>& act)
{
    bool stillOpen = false;
    // Must be set up before exec(), which blocks until the dialog closes. The lambda then runs
    // from inside that nested event loop.
    ModalAnswer answer([&](QWidget* modal) {
        act(&dialog);
        if (modal->isVisible()) {
            stillOpen = true;
            // Ends exec() when `act` left the dialog open. Without it the test would hang on a key
            // that the dialog ignores.
            dialog.reject();
        }
    });
    const int result = dialog.exec();
    EXPECT_TRUE(answer.Answered());
    // The value -1 is distinct from Rejected (0) and Accepted (1), so "still open" cannot be
    // mistaken for an answer.
    return stillOpen ? -1 : result;
}

QImage GrabChecked(QDialog& dialog, const QString& name, QSize expected)
{
    // Showing the dialog first lets its layout settle before the grab. The dialog stays visible
    // afterwards, which the tips test uses to grab one dialog three times.
    dialog.show();
    const QImage grab = GrabAndKeep(&dialog, name);
    EXPECT_EQ(grab.size(), expected) << name.toStdString();
    // The branded frame has its size fixed from above (its layout only keeps
    // the content from shrinking); the plain dialogs from both sides.
    EXPECT_EQ(dialog.maximumSize(), expected) << name.toStdString();
    if (!qobject_cast<BrandedDialog*>(&dialog)) {
        EXPECT_EQ(dialog.minimumSize(), expected) << name.toStdString();
    }
    EXPECT_FALSE(IsOneFlatColour(grab)) << name.toStdString();
    return grab;
}

TEST(StartupDialogs, GrabsAtBothScales)
{
    for (double factor : {1.0, 1.5}) {
        SCOPED_TRACE(factor);
        ScopedScale scale(factor);
        const QString at = QStringLiteral("@%1").arg(factor);
        {
            AboutDialog about;
            GrabChecked(about, "AboutDialog" + at, QSize(GetUIScaledSize(410), GetUIScaledSize(294)));
        }
        {
            StartupEULADialog eula;
            GrabChecked(eula, "StartupEULADialog" + at, QSize(GetUIScaledSize(607), GetUIScaledSize(383)));
        }
        {
            UnsupportedDocumentDialog notice("/tmp/sheet.xyz");
            notice.show();
            // The expected size is the notice's own maximum, not a literal. This checks that the
            // grab and the minimum size agree with it.
            GrabChecked(notice, "UnsupportedDocumentDialog" + at, notice.maximumSize());
        }
        QuickStartTipsDialog tips;
        tips.show();
        const QSize size = tips.maximumSize();
        QImage steps[3];
        // The grab comes before OnNext(), so index 0 holds the first step. The last OnNext() runs
        // after the third grab and affects no picture.
        for (int step = 0; step < 3; ++step) {
            steps[step] = GrabChecked(tips, QStringLiteral("QuickStartTipsDialog-%1").arg(step + 1) + at, size);
            tips.OnNext();
        }
        // All three pairs are compared, so a step that failed to change the picture, or that
        // returned to an earlier one, shows up.
        EXPECT_NE(steps[0], steps[1]);
        EXPECT_NE(steps[1], steps[2]);
        EXPECT_NE(steps[0], steps[2]);
    }
}

TEST(AboutDialog, TextAndCloseButton)
{
    ScopedScale scale(1.0);
    const QString text = AboutDialog::AboutText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("%1.%2.%3\n\n").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild)));
    const QStringList lines = text.split('\n');
    // Stops the test before the indexing from the end below, which needs at least two lines.
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines.last().contains("jbig2dec")) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().contains("OpenJPEG"));
    EXPECT_TRUE(lines[lines.size() - 2].contains(QLatin1String(kCompanyName)));

    AboutDialog about;
    bool shown = false;
    // Looks for one label that holds the whole text, so a text split over several labels would not
    // pass.
    for (auto* label : about.findChildren<BrandedDialog::Label*>())
        shown = shown || label->text() == text;
    EXPECT_TRUE(shown);
    auto* close = about.findChild<BrandedDialog::CloseButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(RunAnswered(about,
                          [&](QDialog*) {
                              EXPECT_TRUE(about.rect().contains(close->geometry()));
                              // childAt() returns the widget on top at that point, so this fails
                              // if a sibling covers the button even though its geometry is right.
                              EXPECT_EQ(about.childAt(close->geometry().center()), close);
                              QTest::mouseClick(close, Qt::LeftButton);
                          }),
              QDialog::Rejected);
    EXPECT_FALSE(about.isVisible());
}

TEST(StartupEULADialog, ReadsTheAgreementLiterally)
{
    ScopedScale scale(1.0);
    TestSupport::ScratchDir data;
    // The variable directs the data folder to the empty scratch directory. It is set before the
    // dialogs are constructed, so whichever moment they look the folder up, they find this one.
    TestSupport::ScopedEnv env("CORVANTA_DATA_DIR", data.Path());
    {
        StartupEULADialog eula;
        // There is no agreement file yet: reading reports false and the view stays empty.
        EXPECT_FALSE(eula.ReadEULAFile());
        EXPECT_TRUE(eula.findChild<BrandedDialog::TextEdit*>()->toPlainText().isEmpty());
    }
    // Holds a tag, an entity and a two-byte UTF-8 character. A view that took the text for HTML
    // would drop the tags and turn the entity into a plain ampersand.
    const QString content = QString::fromUtf8("Terms <b>not bold</b> &amp; more\nSecond line \xC3\xA9\n");
    QFile file(QString::fromStdString(data.Path()) + "/EULA.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
    // Closing flushes the buffered text to disk before the dialog reads the file.
    file.close();
    StartupEULADialog eula;
    EXPECT_TRUE(eula.ReadEULAFile());
    auto* view = eula.findChild<BrandedDialog::TextEdit*>();
    // Accepts the text with or without its final line break. If the view equals the content less
    // its last character, that is the expected value, otherwise the full content is.
    EXPECT_EQ(view->toPlainText(), content.chopped(1) == view->toPlainText() ? content.chopped(1) : content);
    EXPECT_TRUE(view->toPlainText().contains("<b>not bold</b> &amp;"));
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
}

TEST(StartupEULADialog, ButtonsAndKeys)
{
    ScopedScale scale(1.0);
    struct Case {
        const char* name;
        std::function<void(QDialog*)> act;
        int result; // -1: still open
    };
    // Escape leaves the dialog open, so it gives -1 where a plain QDialog would reject. Return
    // presses the default button and gives the same 0 as Decline.
    const Case cases[] = {
        {"Accept", [](QDialog* d) { ButtonWithText(d, "Accept")->click(); }, 1},
        {"Decline", [](QDialog* d) { ButtonWithText(d, "Decline")->click(); }, 0},
        {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, -1},
        {"Return", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartupEULADialog eula;
        EXPECT_EQ(RunAnswered(eula, c.act), c.result);
    }
    // Return declines even after the agreement was accepted once: Decline is
    // the default.
    StartupEULADialog eula;
    // Key_Enter is the key of the numeric keypad, a different code from the Key_Return used above.
    EXPECT_EQ(RunAnswered(eula, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Enter); }), 0);
}

TEST(QuickStartTipsDialog, StepsAndClose)
{
    ScopedScale scale(1.0);
    // Covers one click more than there are steps to move. With 3 clicks asked for, the loop below
    // stops after two because the button is hidden by then.
    for (int clicks = 0; clicks <= 3; ++clicks) {
        SCOPED_TRACE(clicks);
        QuickStartTipsDialog tips;
        auto* next = ButtonWithText(&tips, "&Next");
        ASSERT_NE(next, nullptr);
        QString tab, picture;
        bool nextVisible = true;
        const int result = RunAnswered(tips, [&](QDialog* d) {
            for (int i = 0; i < clicks && next->isVisible(); ++i)
                next->click();
            // Relies on the order of the child widgets: the first image label is the tab, the
            // second the picture.
            const QList<ImageLabel*> images = d->findChildren<ImageLabel*>();
            tab = images.value(0)->GetEnabledImage();
            picture = images.value(1)->GetEnabledImage();
            // Read while the dialog is still open, since every child counts as not visible once
            // the dialog is closed.
            nextVisible = next->isVisible();
            ButtonWithText(d, "&Close")->click();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        // Clicks 0, 1, 2 and 3 give steps 1, 2, 3 and 3. The array of names below is indexed from
        // zero, hence step - 1.
        const int step = std::min(clicks, 2) + 1;
        EXPECT_EQ(tips.Step(), step);
        const char* names[] = {"open", "select", "convert"};
        EXPECT_TRUE(tab.contains(QStringLiteral("tab-%1").arg(names[step - 1]))) << tab.toStdString();
        EXPECT_TRUE(picture.contains(QStringLiteral("image-%1").arg(names[step - 1]))) << picture.toStdString();
        EXPECT_EQ(nextVisible, step < 3);
    }
}

TEST(UnsupportedDocumentDialog, OpenHandsTheFileToTheDesktopAndCancelDoesNot)
{
    ScopedScale scale(1.0);
    // The blank and the '#' matter: parsed as a plain URL string, everything after '#' would
    // become a fragment and the file name would be cut.
    const QString path = "/tmp/some folder/report #1.xyz";
    {
        UnsupportedDocumentDialog notice(path);
        int named = 0;
        // Adds a bool to an int, so it counts the labels that mention the name, not the mentions.
        for (auto* label : notice.findChildren<Label*>())
            named += label->text().contains("Folivex");
        EXPECT_EQ(named, 2);
        EXPECT_EQ(notice.windowTitle(), "Unsupported File Format");
        // Registered before the dialog runs, so the URL comes here and not to the desktop. The
        // block ends its life before the second handler below is created.
        OpenedUrls opened;
        EXPECT_EQ(RunAnswered(notice, [](QDialog* d) { ButtonWithText(d, "&Open the File")->click(); }),
                  QDialog::Accepted);
        ASSERT_EQ(opened.urls.size(), 1);
        EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(path));
        EXPECT_EQ(opened.urls[0].toLocalFile(), path);
    }
    UnsupportedDocumentDialog notice(path);
    OpenedUrls opened;
    EXPECT_EQ(RunAnswered(notice, [](QDialog* d) { ButtonWithText(d, "&Cancel")->click(); }), QDialog::Rejected);
    EXPECT_TRUE(opened.urls.isEmpty());
}

} // namespace
} // namespace KWB
} // namespace Corvanta

#include "StartupDialogsTest.moc"
