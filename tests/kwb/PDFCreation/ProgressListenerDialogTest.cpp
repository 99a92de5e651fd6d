// The progress listener's step texts and abort flag, and the progress
// dialog of one job: its lines, its buttons and its close request.
#include "KWB/PDFCreation/PDFCreationProgressDialog.h"
#include "KWB/PDFCreation/Model/PDFCreationProgressListener.h"

#include "KWB/Widgets/ProgressWidgets.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace Corvanta {
namespace KWB {
namespace {

// The step numbers are written out so that a reordered enum is noticed. Thirteen reports give
// eleven signals: 11 and -1 lie just outside the range and must emit nothing.
TEST(PDFCreationProgressListener, StepsBecomeTheirTexts)
{
    PDFCreationProgressListener listener;
    QSignalSpy spy(&listener, &PDFCreationProgressListener::MessageChanged);
    const struct {
        int step;
        const char* text;
    } steps[] = {{0, "Creating job"},
                 {1, "Printing"},
                 {2, "Waiting for PS file to be produced"},
                 {3, "Merging hyperlinks, bookmarks, comments"},
                 {4, "Generating PDF file"},
                 {5, "Adding document information"},
                 {6, "Applying view settings"},
                 {7, "Encrypting PDF file"},
                 {8, "Adding image to PDF"},
                 {9, "Drawing image"},
                 {10, "Saving result PDF"}};
    for (const auto& s : steps)
        listener.Report(static_cast<PCR::ProgressListener::Msg>(s.step));
    listener.Report(static_cast<PCR::ProgressListener::Msg>(11));
    listener.Report(static_cast<PCR::ProgressListener::Msg>(-1));
    // Stops the test on a wrong count, as the loop below indexes the spy's entries up to 10.
    ASSERT_EQ(spy.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(spy[i][0].toString(), QString::fromLatin1(steps[i].text));
}

// The flag stays set however often it is polled, and Reset() clears it for the next job. A cancel
// that comes before the first poll is therefore not lost.
TEST(PDFCreationProgressListener, CancelFromAnotherThreadReachesTheNextPoll)
{
    PDFCreationProgressListener listener;
    EXPECT_FALSE(listener.Abort());
    // Cancelled before the job polls at all.
    listener.Cancel();
    EXPECT_TRUE(listener.Abort());
    EXPECT_TRUE(listener.Abort());
    listener.Reset();
    EXPECT_FALSE(listener.Abort());
    std::thread other([&listener] { listener.Cancel(); });
    // Joining first means the cancel has happened before the poll, so the result doesn't depend on
    // thread timing.
    other.join();
    EXPECT_TRUE(listener.Abort());
}

TEST(PDFCreationProgressDialog, LinesButtonsAndCloseRequest)
{
    // Fixes the scale for the size check below; declared before the dialogs, it is destroyed after
    // them.
    KitTest::ScopedScale scale(1.0);
    // A heading that looks like markup is shown as it is.
    PDFCreationProgressDialog single(QStringLiteral("<b>Job</b> 1"), QString());
    // An empty second line gets no label at all, so callers of GetSecondLineLabel() must expect a
    // null pointer.
    EXPECT_EQ(single.GetSecondLineLabel(), nullptr);
    EXPECT_EQ(single.GetHeadingLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(single.GetHeadingLabel()->text(), QStringLiteral("<b>Job</b> 1"));
    EXPECT_EQ(single.GetStateLabel()->GetText(), QStringLiteral("Printing"));
    EXPECT_TRUE(single.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(single.isVisible());

    PDFCreationProgressDialog dialog(QStringLiteral("report.ps"), QStringLiteral("to /home/u/report.pdf"));
    ASSERT_NE(dialog.GetSecondLineLabel(), nullptr);
    EXPECT_EQ(dialog.GetSecondLineLabel()->textFormat(), Qt::PlainText);
    dialog.Show();
    // Lets the pending show and layout events run, since the positions and the grab below need a
    // laid-out dialog.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_GT(dialog.GetSecondLineLabel()->geometry().top(), dialog.GetHeadingLabel()->geometry().top());
    EXPECT_GE(dialog.width(), 500);
    const QImage grab = DialogTest::GrabAndKeep(&dialog, QStringLiteral("PDFCreationProgressDialog"));
    EXPECT_FALSE(DialogTest::IsOneFlatColour(grab));

    dialog.SetProgressStateMessage(QStringLiteral("Adding image to PDF"));
    EXPECT_EQ(dialog.GetStateLabel()->GetText(), QStringLiteral("Adding image to PDF"));
    // An empty message doesn't blank the line but brings back "Printing", the text a new dialog
    // starts with.
    dialog.SetProgressStateMessage(QString());
    EXPECT_EQ(dialog.GetStateLabel()->GetText(), QStringLiteral("Printing"));

    // Either button is the user's cancel; the end of the job still asks to
    // close the hidden dialog.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(dialog.GetCloseButton()),
                                    static_cast<QAbstractButton*>(dialog.GetCancelButton())}) {
        // Each click hides the dialog, so it has to be shown again for the second button. The spy
        // is made anew in each round and so counts just that round's click.
        dialog.Show();
        QSignalSpy cancel(&dialog, &PDFCreationProgressDialog::CancelSignal);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(cancel.size(), 1);
        EXPECT_FALSE(dialog.isVisible());
    }
    QSignalSpy close(&dialog, &PDFCreationProgressDialog::CloseRequestSignal);
    // The dialog is still hidden from the last click. ConversionEnd() must emit the request all
    // the same, passing the dialog itself so that the receiver knows which one to close.
    dialog.ConversionEnd();
    ASSERT_EQ(close.size(), 1);
    EXPECT_EQ(close[0][0].value<PDFCreationProgressDialog*>(), &dialog);
    EXPECT_FALSE(dialog.isHidden() && dialog.parent());
}

TEST(PDFCreationProgressDialog, VisibleRegionFollowsThePath)
{
    KitTest::ScopedScale scale(1.0);
    PDFCreationProgressDialog dialog(QStringLiteral("job"), QString());
    QPainterPath path;
    // The rectangle covers x from 0 to 40 and y from 0 to 20, so (10, 10) falls inside the
    // window's mask and (100, 10) is cut off.
    path.addRect(0, 0, 40, 20);
    dialog.SetVisibleRegion(path);
    EXPECT_TRUE(dialog.mask().contains(QPoint(10, 10)));
    EXPECT_FALSE(dialog.mask().contains(QPoint(100, 10)));
}

} // namespace
} // namespace KWB
} // namespace Corvanta
