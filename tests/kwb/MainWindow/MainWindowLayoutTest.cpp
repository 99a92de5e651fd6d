// The main window around the documents: docks hidden at start, drops and
// the open panel turned into requests, the hint tour and the template name.
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/BubbleHintController.h"
#include "KWB/CustomExcelConversion/CustomExcelPanel.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/PreviewPanel/PreviewPanelWidget.h"
#include "KWB/Widgets/DockWidget.h"

#include "KWB/Widgets/MainToolBar.h"
#include "KWB/Widgets/MenuBar.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QResizeEvent>
#include <QTest>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

TEST_F(MainWindowTest, StartsWithHiddenPanelsAndTurnsDropsAndTheOpenPanelIntoOneRequest)
{
    MainWindow* window = Window();
    EXPECT_FALSE(window->GetPreviewPanel()->isVisible());
    EXPECT_FALSE(window->GetCustomExcelPanel()->isVisible());
    EXPECT_FALSE(window->IsCustomExcelPreviewDockVisible());
    EXPECT_GE(window->minimumWidth(), 1024);
    EXPECT_GE(window->minimumHeight(), 600);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("%1 %2").arg(qApp->applicationName(), qApp->applicationVersion()));
    DialogTest::GrabAndKeep(window, QStringLiteral("main-window-empty"));

    // Three dropped files: one request, in drop order. Nothing is opened
    // here: the request is only recorded.
    QObject::disconnect(window, &MainWindow::OpenFilesRequest, m_controller.get(), nullptr);
    QSignalSpy requests(window, &MainWindow::OpenFilesRequest);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/c.pdf"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Offscreen has no drag manager: the handler is called as Qt would.
    struct Access : MainWindow {
        using MainWindow::dropEvent;
    };
    (window->*(&Access::dropEvent))(&drop);
    ASSERT_EQ(requests.count(), 1);
    const auto dropped = requests.at(0).at(0).value<FilePathsAndSourceNames>();
    ASSERT_EQ(dropped.size(), 3);
    EXPECT_EQ(dropped[0].filePath, QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(dropped[2].filePath, QStringLiteral("/tmp/c.pdf"));

    // The open panel: cancelled emits nothing; two chosen files one request.
    requests.clear();
    Boxes boxes;
    A(0)->trigger();
    EXPECT_EQ(requests.count(), 0);
    QTemporaryDir folder;
    for (const char* name : {"x.pdf", "y.pdf"}) {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    boxes.SetPolicy([&](QWidget* box) {
        Boxes::TypeFileAndAccept(box, QStringLiteral("\"%1\" \"%2\"")
                                          .arg(QDir(folder.path()).filePath(QStringLiteral("x.pdf")),
                                               QDir(folder.path()).filePath(QStringLiteral("y.pdf"))));
        return qobject_cast<QFileDialog*>(box) != nullptr;
    });
    A(0)->trigger();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).value<FilePathsAndSourceNames>().size(), 2);
}

TEST_F(MainWindowTest, TheHintTour)
{
    MainWindow* window = Window();
    BubbleHintController* bubbles = window->GetBubbleHintController();
    window->resize(1200, 800);
    QApplication::processEvents();

    // Off: nothing shows, hiding still works.
    EXPECT_EQ(bubbles->GetActiveMeaning(), 0) << "the first step shows at start";
    bubbles->SetBubblesVisibility(false);
    bubbles->HideBubble();
    EXPECT_FALSE(window->GetHintFlag());
    bubbles->ShowBubble(BubbleHintDialog::Step1OpenFile);
    EXPECT_FALSE(bubbles->IsSomeBubbleActive());
    EXPECT_FALSE(window->GetBubble(BubbleHintDialog::Step1OpenFile)->isVisible());

    // On: step 1 at the menu bar plus two thirds of the tool bar; it moves
    // up when the tool bar hides.
    bubbles->SetBubblesVisibility(true);
    window->ShowFirstStepBubble();
    BubbleHintDialog* one = window->GetBubble(BubbleHintDialog::Step1OpenFile);
    ASSERT_TRUE(one->isVisible());
    const int menu = window->GetMenuBar()->height();
    EXPECT_EQ(one->pos(), QPoint(0, menu + window->GetMainToolBar()->height() * 2 / 3));
    DialogTest::GrabAndKeep(window, QStringLiteral("main-window-step1"));
    A(47)->setChecked(false);
    EXPECT_FALSE(window->GetToolBarHolder()->isVisible());
    EXPECT_FALSE(Options::GetInstance()->GetMainToolbarVisible());
    EXPECT_EQ(window->CalculateBubblesPosition(BubbleHintDialog::Step1OpenFile), QPoint(0, menu));
    A(47)->setChecked(true);

    // A key hides it; a resize does not.
    QResizeEvent resize(QSize(1300, 800), QSize(1200, 800));
    QApplication::sendEvent(window, &resize);
    EXPECT_TRUE(bubbles->IsSomeBubbleActive());
    QTest::keyClick(window, Qt::Key_X);
    EXPECT_FALSE(bubbles->IsSomeBubbleActive());
    EXPECT_FALSE(one->isVisible());

    // Left alone it goes after 20 seconds: the timer runs and its slot hides.
    window->ShowFirstStepBubble();
    ASSERT_TRUE(bubbles->GetHideTimer()->isActive());
    EXPECT_EQ(bubbles->GetHideTimer()->interval(), 20000);
    bubbles->HideBubble(); // what the timer's timeout runs
    EXPECT_FALSE(bubbles->IsSomeBubbleActive());
    EXPECT_FALSE(bubbles->GetHideTimer()->isActive());

    // Step 2 of odd width 301 is centred: moved left by 150.
    BubbleHintDialog* two = window->GetBubble(BubbleHintDialog::Step2SelectData);
    two->setFixedWidth(301);
    bubbles->ShowBubble(BubbleHintDialog::Step2SelectData);
    EXPECT_EQ(two->x(), window->CalculateBubblesPosition(BubbleHintDialog::Step2SelectData).x() - 150);

    // Step 3 exists once the preview panel was touched; hiding it ends the
    // tour until the hints are switched on again, which shows step 1.
    bubbles->ShowBubble(BubbleHintDialog::Step3Convert);
    EXPECT_EQ(bubbles->GetActiveMeaning(), 1) << "no step 3 bubble yet";
    window->ShowPreviewPanel(false);
    bubbles->ShowBubble(BubbleHintDialog::Step3Convert);
    EXPECT_EQ(bubbles->GetActiveMeaning(), 2);
    EXPECT_FALSE(two->isVisible());
    bubbles->HideBubble();
    EXPECT_FALSE(bubbles->GetBubblesVisibility());
    EXPECT_FALSE(window->GetHintFlag());
    bubbles->ShowBubble(BubbleHintDialog::Step3Convert);
    EXPECT_FALSE(bubbles->IsSomeBubbleActive());
    A(65)->setChecked(false);
    A(65)->setChecked(true);
    EXPECT_TRUE(Options::GetInstance()->GetBalloonsVisible());
    EXPECT_EQ(bubbles->GetActiveMeaning(), 0);
}

TEST_F(MainWindowTest, ATemplateIsProposedUnderTheDocumentsBaseName)
{
    const QString pdf = SeveralPagesPdf(1);
    if (pdf.isEmpty())
        GTEST_SKIP() << "gs missing";
    QTemporaryDir folder;
    const QString annual = QDir(folder.path()).filePath(QStringLiteral("annual.final.pdf"));
    ASSERT_TRUE(QFile::copy(pdf, annual));
    ASSERT_TRUE(Open(annual));
    ASSERT_EQ(Tabs()->count(), 1);
    Boxes boxes;
    QString proposed;
    boxes.SetPolicy([&](QWidget* box) {
        if (auto* panel = qobject_cast<QFileDialog*>(box))
            if (auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = field->text();
        return false;
    });
    QSignalSpy saves(Window(), &MainWindow::SaveCECTemplateRequest);
    A(106)->setEnabled(true);
    QMetaObject::invokeMethod(Window(), "SaveCustomExcelTemplate");
    EXPECT_EQ(proposed, QStringLiteral("annual.final.pcvt"));
    EXPECT_EQ(saves.count(), 0) << "cancelled";
}

} // namespace
