// The progress panels, built offscreen and driven through their buttons,
// their slots, queued signals of a worker thread and the document-opening
// listener interface.
#include "KWB/Dialogs/ProgressDialog.h"
#include "KWB/Dialogs/ListeningProgressDialog.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ProgressWidgets.h"

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>

namespace Corvanta {
namespace KWB {
namespace {

using DialogTest::GrabAndKeep;
using DialogTest::IsOneFlatColour;
using KitTest::ScopedScale;

// Runs both click orders. The first click disables both buttons, so the second one reaches a
// disabled widget and emits nothing, which keeps each spy at a count of 1.
TEST(MainProgressDialog, OneCancelDisablesBothButtonsAndFiresOnce)
{
    ScopedScale scale(1.0);
    for (bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "close, then cancel" : "cancel, then close");
        MainProgressDialog panel(true);
        panel.show();
        QSignalSpy aborted(&panel, &ProgressDialog::Aborted);
        QSignalSpy cancelled(&panel, &MainProgressDialog::CancelClicked);
        // The cast gives both arms of the conditional the common type QWidget*, which is all that
        // mouseClick needs.
        QWidget* first = closeFirst ? static_cast<QWidget*>(panel.GetCloseButton()) : panel.GetCancelButton();
        QWidget* second = closeFirst ? static_cast<QWidget*>(panel.GetCancelButton()) : panel.GetCloseButton();
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::mouseClick(second, Qt::LeftButton);
        EXPECT_EQ(aborted.count(), 1);
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_FALSE(panel.GetCloseButton()->isEnabled());
        EXPECT_FALSE(panel.GetCancelButton()->isEnabled());
        EXPECT_EQ(panel.GetMessageLabel()->GetText(), "Cancelling");
        // The ticks are called by hand, so the test does not wait for a timer. Three of them
        // append three dots to what text() shows, while GetText() returns the bare message.
        panel.GetMessageLabel()->OnTimer();
        panel.GetMessageLabel()->OnTimer();
        panel.GetMessageLabel()->OnTimer();
        EXPECT_EQ(panel.GetMessageLabel()->text(), "Cancelling ...");
        EXPECT_TRUE(panel.isVisible()); // its owner closes it

        // Init() makes the same panel usable for another run. The spies are not cleared, so the
        // next cancel takes the count from 1 to 2.
        panel.Init();
        EXPECT_TRUE(panel.GetCloseButton()->isEnabled());
        EXPECT_TRUE(panel.GetCancelButton()->isEnabled());
        QTest::mouseClick(panel.GetCancelButton(), Qt::LeftButton);
        EXPECT_EQ(cancelled.count(), 2);
    }
}

TEST(MainProgressDialog, SlotsDriveBarPercentageAndMessage)
{
    ScopedScale scale(1.0);
    MainProgressDialog panel(false);
    EXPECT_FALSE(panel.GetFlag());
    EXPECT_EQ(panel.GetCancelButton()->text(), "&Cancel");
    panel.Initialize(0, 10, 0, QStringLiteral("Opening"));
    EXPECT_EQ(panel.GetProgressLabel()->text(), "0%");
    EXPECT_EQ(panel.GetMessageLabel()->GetText(), "Opening");
    // The percentage is worked out from the range here: 5 in 0 to 10 gives 50%.
    panel.SetProgress(5);
    EXPECT_EQ(panel.GetProgressLabel()->text(), "50%");
    EXPECT_EQ(panel.GetProgressBar()->value(), 5);
    // Trailing dots are stripped from the stored message, since the label draws its own animated
    // ones.
    panel.SetMessage(QStringLiteral("Reading page 3..."));
    EXPECT_EQ(panel.GetMessageLabel()->GetText(), "Reading page 3");

    // A restart with another range: the label shows the initial value itself.
    panel.Initialize(20, 40, 30, QStringLiteral("Again"));
    // The value 30 lies halfway between 20 and 40, so a computed percentage would read 50%. The
    // two readings differ, and the check can tell them apart.
    EXPECT_EQ(panel.GetProgressLabel()->text(), "30%");
    EXPECT_EQ(panel.GetProgressBar()->minimum(), 20);
    EXPECT_EQ(panel.GetProgressBar()->maximum(), 40);

    // Finishing moves the bar to its maximum of 40 without a SetProgress call, and leaves Close as
    // the one enabled button.
    panel.SetFinished();
    EXPECT_TRUE(panel.GetCloseButton()->isEnabled());
    EXPECT_FALSE(panel.GetCancelButton()->isEnabled());
    EXPECT_EQ(panel.GetProgressBar()->value(), 40);
}

// A QObject with its own signals inside a .cpp file needs the .moc include at the end of the file.
// The arguments are passed by value because a queued connection stores copies of them until
// delivery.
class Worker : public QObject {
    Q_OBJECT

signals:
    void Started(int minimum, int maximum, int value, QString message);
    void Progress(int value);
    void Message(QString message);

public:
    void Run()
    {
        emit Started(0, 100, 0, QStringLiteral("Converting"));
        // The upper bound is inclusive, so the last pair sent is 100 and "Page 100", the state the
        // test expects at the end.
        for (int i = 0; i <= 100; ++i) {
            emit Progress(i);
            emit Message(QStringLiteral("Page %1").arg(i));
        }
    }
};

TEST(MainProgressDialog, FollowsAWorkerThroughQueuedConnections)
{
    ScopedScale scale(1.0);
    MainProgressDialog panel(true);
    panel.show();
    Worker worker;
    QThread thread;
    worker.moveToThread(&thread);
    QObject::connect(&worker, &Worker::Started, &panel, &MainProgressDialog::Initialize, Qt::QueuedConnection);
    QObject::connect(&worker, &Worker::Progress, &panel, &MainProgressDialog::SetProgress, Qt::QueuedConnection);
    QObject::connect(&worker, &Worker::Message, &panel, &MainProgressDialog::SetMessage, Qt::QueuedConnection);
    // The worker is the context object and lives in the new thread, so the lambda runs there and
    // not in the test's thread. Its quit() ends the thread's event loop, without which wait()
    // would run into its limit.
    QObject::connect(&thread, &QThread::started, &worker, [&] {
        worker.Run();
        thread.quit();
    });
    thread.start();
    // Waiting blocks the panel's thread, so the queued calls pile up and none is delivered yet.
    // The limit of 60000 ms turns a hang into a failure.
    ASSERT_TRUE(thread.wait(60000));
    // Delivers the piled-up calls in the order they were posted, so the last progress and the last
    // message decide what the panel shows.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.GetProgressLabel()->text(), "100%");
    EXPECT_EQ(panel.GetProgressBar()->value(), 100);
    EXPECT_EQ(panel.GetMessageLabel()->GetText(), "Page 100");
}

// Everything a listener operation could change on the panel.
struct PanelState {
    int minimum, maximum, value;
    QString percentage, message, filePath;
    bool closeEnabled, cancelEnabled, visible;
    // Compares field by field. A field added to the struct must be added here and in StateOf()
    // too, or a change in it goes unnoticed.
    bool operator==(const PanelState& o) const
    {
        return minimum == o.minimum && maximum == o.maximum && value == o.value && percentage == o.percentage &&
               message == o.message && filePath == o.filePath && closeEnabled == o.closeEnabled &&
               cancelEnabled == o.cancelEnabled && visible == o.visible;
    }
};

PanelState StateOf(const ListeningProgressDialog& panel)
{
    // The values are matched to the fields by position. Several neighbours share a type, so a
    // swapped pair would still compile.
    return {panel.GetProgressBar()->minimum(),   panel.GetProgressBar()->maximum(),    panel.GetProgressBar()->value(),
            panel.GetProgressLabel()->text(),    panel.GetMessageLabel()->GetText(),   panel.GetFilePath(),
            panel.GetCloseButton()->isEnabled(), panel.GetCancelButton()->isEnabled(), panel.isVisible()};
}

TEST(ListeningProgressDialog, ForwardsProgressAndIgnoresTheOutcomes)
{
    ScopedScale scale(1.0);
    ListeningProgressDialog panel(true);
    EXPECT_TRUE(panel.GetFilePath().isNull());
    panel.SetFilePath(QStringLiteral("/tmp/report.pdf"));
    panel.show();
    // The calls go through the interface pointer, as a document factory would make them, so they
    // reach the panel by virtual dispatch.
    AbstractDocumentFactoryListener* listener = &panel;

    listener->OnStarted(0, 4, 1, QStringLiteral("Opening"));
    EXPECT_EQ(panel.GetProgressBar()->maximum(), 4);
    EXPECT_EQ(panel.GetProgressBar()->value(), 1);
    // The initial value is shown as it stands: 1 in 0 to 4 reads 1%, not 25%. The OnProgress(2)
    // below is computed and reads 50%.
    EXPECT_EQ(panel.GetProgressLabel()->text(), "1%");
    EXPECT_EQ(panel.GetMessageLabel()->GetText(), "Opening");
    listener->OnProgress(2);
    EXPECT_EQ(panel.GetProgressLabel()->text(), "50%");
    listener->OnMessageChanged(QStringLiteral("Reading pages"));
    EXPECT_EQ(panel.GetMessageLabel()->GetText(), "Reading pages");

    // Each entry pairs a name for the failure trace with a call. The null arguments also require
    // that the panel does not dereference them.
    const std::pair<const char*, std::function<void()>> others[] = {
        {"DocumentFactoryAboutToStart", [&] { listener->DocumentFactoryAboutToStart(nullptr, nullptr); }},
        {"OnDocumentOpenCancelled", [&] { listener->OnDocumentOpenCancelled(nullptr, nullptr); }},
        {"OnDocumentOpenFailed", [&] { listener->OnDocumentOpenFailed(nullptr, nullptr); }},
        {"OnDocumentSuccessfullyOpened", [&] { listener->OnDocumentSuccessfullyOpened(nullptr, nullptr); }},
        {"OnFinished", [&] { listener->OnFinished(); }},
        {"OnUnsupportedDocumentFormat", [&] { listener->OnUnsupportedDocumentFormat(nullptr, nullptr); }},
        {"OnWrongPasswordForDocument", [&] { listener->OnWrongPasswordForDocument(nullptr, nullptr); }},
    };
    for (const auto& [name, call] : others) {
        SCOPED_TRACE(name);
        // The state is taken anew before each call, so a failure points at that call and not at an
        // earlier one.
        const PanelState before = StateOf(panel);
        call();
        EXPECT_TRUE(StateOf(panel) == before);
    }
    EXPECT_EQ(panel.GetFilePath(), "/tmp/report.pdf");
}

TEST(ProgressDialogs, GrabbedAtBothFactorsTranslucentRoundedPanel)
{
    for (double factor : {1.0, 1.5}) {
        ScopedScale scale(factor);
        ProgressDialog bare;
        // The plain base panel has its layout finished by an explicit call here, whereas the two
        // derived panels are used straight after construction.
        bare.FinishLayout();
        MainProgressDialog main(true);
        main.Initialize(0, 10, 4, QStringLiteral("Converting"));
        ListeningProgressDialog listening(true);
        listening.OnStarted(0, 100, 70, QStringLiteral("Opening"));
        const std::pair<ProgressDialog*, const char*> panels[] = {
            {&bare, "ProgressDialog"}, {&main, "MainProgressDialog"}, {&listening, "ListeningProgressDialog"}};
        for (const auto& [panel, name] : panels) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(factor));
            panel->show();
            EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
            const QImage image = GrabAndKeep(panel, QStringLiteral("%1@%2").arg(name).arg(factor));
            EXPECT_EQ(image.size(), panel->size());
            EXPECT_FALSE(IsOneFlatColour(image));
            // The rounded corner: its pixel is only the antialiased edge of
            // the radius-2 curve, while the middle of the top edge is the
            // panel's own alpha.
            EXPECT_LT(qAlpha(image.pixel(0, 0)), 200 / 3);
            EXPECT_LT(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 200 / 3);
            EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, 0)), 200);
            // Inside, below the content: the panel's grey at alpha 200.
            const QColor inside = image.pixelColor(image.width() / 2, image.height() - 2);
            EXPECT_EQ(inside.alpha(), 200);
            EXPECT_NEAR(inside.red(), 178, 1);
            EXPECT_NEAR(inside.green(), 178, 1);
            EXPECT_NEAR(inside.blue(), 178, 1);
            const int m = GetUIScaledSize(3);
            // QRect::right() is x + width - 1, hence the extra 1. With a margin of 3, a panel 300
            // wide has the button's last column at 296.
            EXPECT_EQ(panel->GetCloseButton()->geometry().right(), panel->width() - m - 1);
            EXPECT_EQ(panel->GetCloseButton()->y(), m);
            if (panel != &bare) {
                EXPECT_EQ(panel->GetCancelButton()->x(), m + GetUIScaledSize(15));
            }
        }
        EXPECT_EQ(main.GetProgressLabel()->minimumWidth(), GetUIScaledSize(35));
        // At factor 1.0 the label's x must exceed the bar's last column by more than 14, which
        // leaves 14 or more free columns between them.
        EXPECT_GT(main.GetProgressLabel()->x(), main.GetProgressBar()->geometry().right() + GetUIScaledSize(15) - 1);
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta

#include "ProgressDialogTest.moc"
