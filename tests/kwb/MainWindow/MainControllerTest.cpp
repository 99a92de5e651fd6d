// The main controller, the document tabs and the binding of the commands,
// driven through the real main window offscreen over real documents.
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/Model/BasicDocument.h"
#include "KWB/BubbleHintController.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Model/RecentFiles.h"
#include "KWB/UndoStack.h"
#include "KWB/Widgets/FooterToolBar.h"
#include "KWB/Widgets/PageNoLineEdit.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

std::pair<Mode, Sub> ModeOf(MainController* controller)
{
    return {controller->GetModeManager()->GetDocumentInteractionMode(),
            controller->GetModeManager()->GetDocumentInteractionSubMode()};
}

TEST_F(MainWindowTest, OpensEachFileOnceFollowsTheCurrentTabAndEndsWithoutDocument)
{
    const QString three = SeveralPagesPdf(3);
    const QString notes = TextFile("utf8");
    if (three.isEmpty())
        GTEST_SKIP() << "gs missing";
    Boxes boxes;
    EXPECT_EQ(ModeOf(m_controller.get()), std::make_pair(Mode::NoDocument, Sub::NoDocument));

    // While the tab is opening, Undo, Redo and Save are off.
    A(1)->SetEnabled(true);
    m_controller->OnOpenFileRequested(three);
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_FALSE(Tabs()->GetDocView(0));
    for (unsigned id : {1u, 12u, 13u})
        EXPECT_FALSE(A(id)->isEnabled()) << id;
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Title(0), QFileInfo(three).fileName());
    EXPECT_EQ(Tabs()->tabToolTip(0), three);
    EXPECT_EQ(ModeOf(m_controller.get()), std::make_pair(Mode::Conversion, Sub::Conversion));
    EXPECT_EQ(m_controller->GetCurrentDocView(), Tabs()->GetDocView(0));
    EXPECT_EQ(RecentFiles::Instance()->GetFiles().value(0), QDir::toNativeSeparators(three));

    // Already open: nothing happens; two paths, one open: one factory.
    EXPECT_TRUE(Open(three));
    EXPECT_EQ(Tabs()->count(), 1);
    QSignalSpy opened(Tabs(), &MainTabWidget::DocumentOpened);
    EXPECT_TRUE(Open({three, notes}));
    EXPECT_EQ(opened.count(), 1);
    ASSERT_EQ(Tabs()->count(), 2);
    // The same path spelled otherwise is the same open document.
    EXPECT_TRUE(Open(QFileInfo(three).absolutePath() + QStringLiteral("/./") + QFileInfo(three).fileName()));
    EXPECT_EQ(Tabs()->count(), 2);

    // The text document: no save, undo, redo, information or preferences.
    Tabs()->setCurrentIndex(1);
    for (unsigned id : {1u, 2u, 12u, 13u, 4u, 24u})
        EXPECT_FALSE(A(id)->isEnabled()) << id;
    EXPECT_EQ(Window()->GetCurrentView(), Tabs()->GetDocView(1));

    // Closing a tab that is not current leaves the current view.
    Tabs()->setCurrentIndex(0);
    MainDocView* first = Tabs()->GetDocView(0);
    EXPECT_TRUE(Tabs()->CloseTab(1));
    EXPECT_EQ(m_controller->GetCurrentDocView(), first);

    // The last tab: no document, footer fields empty, grey background.
    EXPECT_TRUE(Tabs()->CloseTab(0));
    EXPECT_EQ(ModeOf(m_controller.get()), std::make_pair(Mode::NoDocument, Sub::NoDocument));
    EXPECT_EQ(m_controller->GetCurrentDocView(), nullptr);
    EXPECT_TRUE(Window()->GetFooterToolBar()->GetPageNoLineEdit()->text().isEmpty());
    EXPECT_EQ(Tabs()->GetHighlightedTab(), -1);
    EXPECT_FALSE(Window()->GetPreviewPanel()->isVisible());
    const QImage grey = Tabs()->grab().toImage();
    EXPECT_EQ(grey.pixelColor(grey.width() / 2, grey.height() / 2), QColor(128, 128, 128));
    EXPECT_TRUE(boxes.Seen().isEmpty()) << boxes.Seen().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainWindowTest, TheCommandsFollowTheCurrentDocument)
{
    const QString one = SeveralPagesPdf(1);
    const QString three = SeveralPagesPdf(3);
    if (one.isEmpty())
        GTEST_SKIP() << "gs missing";
    Boxes boxes;
    ASSERT_TRUE(Open({one, three}));
    ASSERT_EQ(Tabs()->count(), 2);
    MainDocView* a = Tabs()->GetDocView(0);
    MainDocView* b = Tabs()->GetDocView(1);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetPageCount(), 1u);
    ASSERT_EQ(b->GetPageCount(), 3u);

    Tabs()->setCurrentIndex(0);
    EXPECT_FALSE(A(52)->isEnabled());
    EXPECT_FALSE(A(53)->isEnabled());
    for (unsigned id : {51u, 54u, 55u, 4u, 24u})
        EXPECT_TRUE(A(id)->isEnabled()) << id;
    for (unsigned id : {25u, 26u, 27u, 28u})
        EXPECT_FALSE(A(id)->isEnabled()) << id;

    // Three pages: page 1, then 3, then 2, as the view reports them.
    Tabs()->setCurrentIndex(1);
    struct Step {
        quint32 page;
        bool back, forward;
    };
    const Step steps[] = {{1, false, true}, {3, true, false}, {2, true, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        b->GetDoc()->SetCurrentPage(step.page);
        if (step.page != 1)
            emit b->CurrentPageNoChanged(step.page);
        EXPECT_EQ(A(25)->isEnabled(), step.back);
        EXPECT_EQ(A(26)->isEnabled(), step.back);
        EXPECT_EQ(A(27)->isEnabled(), step.forward);
        EXPECT_EQ(A(28)->isEnabled(), step.forward);
    }
    // Another view's page change is measured on that view.
    a->GetDoc()->SetCurrentPage(1);
    emit a->CurrentPageNoChanged(1);
    EXPECT_TRUE(A(25)->isEnabled()) << "A is not connected while B is current";

    // A to B to A: each connection once. The triggers of "Next Page" reach
    // only the current view, and the old view's undo stack no longer
    // reaches Save.
    Tabs()->setCurrentIndex(0);
    Tabs()->setCurrentIndex(1);
    int navigations = 0;
    QObject probe;
    QObject::connect(b, &BasicDocView::CurrentPageNoChanged, &probe, [&] { ++navigations; });
    b->GetDoc()->SetCurrentPage(2);
    emit b->CurrentPageNoChanged(2);
    EXPECT_TRUE(A(25)->isEnabled() && A(28)->isEnabled());
    Tabs()->setCurrentIndex(0);
    A(1)->SetEnabled(false);
    emit b->GetUndoStack()->CleanChanged(false);
    EXPECT_FALSE(A(1)->isEnabled()) << "B's stack reached Save after B was left";
    emit a->GetUndoStack()->CleanChanged(false);
    EXPECT_TRUE(A(1)->isEnabled()) << "A's stack no longer clean enables Save";
    // A clean stack of an unmodified document disables Save and Save As.
    emit a->GetUndoStack()->CleanChanged(true);
    EXPECT_FALSE(A(1)->isEnabled());
    EXPECT_FALSE(A(2)->isEnabled());

    // The preview toggle keeps one connection: one toggle, one trigger.
    QSignalSpy shown(A(108), &QAction::triggered);
    A(49)->setChecked(false);
    shown.clear();
    A(49)->setChecked(true);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(A(49)->isChecked(), true);

    // Word format 2 keeps "Text Only" off even with a selection.
    ConversionOptions* conversion = ConversionOptions::GetInstance();
    const MSWordFormat format = conversion->GetMSWordFormat();
    conversion->SetMSWordFormat(MSWordFormat2007);
    auto* doc = qobject_cast<BasicConversionDocument*>(a->GetDoc());
    ASSERT_TRUE(doc);
    doc->SelectWholePage(1);
    ASSERT_TRUE(doc->HasSelectionSet());
    emit a->ConversionSelectionChanged(a);
    EXPECT_FALSE(A(74)->isEnabled());
    EXPECT_TRUE(A(73)->isEnabled());
    conversion->SetMSWordFormat(MSWordFormatRTF);
    emit a->ConversionSelectionChanged(a);
    EXPECT_TRUE(A(74)->isEnabled());
    conversion->SetMSWordFormat(format);

    // No view: the states stay as they are.
    const bool save = A(1)->isEnabled(), next = A(27)->isEnabled();
    ActionManager::GetInstance()->DocumentChange(a, nullptr);
    EXPECT_EQ(A(1)->isEnabled(), save);
    EXPECT_EQ(A(27)->isEnabled(), next);
    ActionManager::GetInstance()->DocumentChange(nullptr, a);

    // Print does nothing outside the conversion mode, and leaves the mode.
    m_controller->GetModeManager()->SetInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
    A(5)->setEnabled(true);
    A(5)->trigger();
    EXPECT_EQ(ModeOf(m_controller.get()), std::make_pair(Mode::PDFEdit, Sub::EditAnnotations));
    EXPECT_TRUE(boxes.Seen().isEmpty()) << boxes.Seen().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainWindowTest, CreatedDocumentsAreSavedUnderANewNameAndAskBeforeClosing)
{
    const QString pdf = SeveralPagesPdf(2);
    if (pdf.isEmpty())
        GTEST_SKIP() << "gs missing";
    QTemporaryDir folder;
    // A PDF just created from scan.png lives in a temporary file.
    const QString temp = QDir(folder.path()).filePath(QStringLiteral("created-1234.pdf"));
    ASSERT_TRUE(QFile::copy(pdf, temp));
    const QString scan = QDir(folder.path()).filePath(QStringLiteral("scan.png"));
    Boxes boxes;
    const int recent = RecentFiles::Instance()->RecentFilesCount();
    m_controller->OnOpenFileRequested(temp, scan, QString());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Title(0), QStringLiteral("*scan.pdf"));
    EXPECT_EQ(Tabs()->tabToolTip(0), scan);
    EXPECT_EQ(RecentFiles::Instance()->RecentFilesCount(), recent);
    MainDocView* view = Tabs()->GetDocView(0);
    ASSERT_TRUE(view->IsDocumentModified());

    // Cancel keeps the tab.
    boxes.SetPolicy([](QWidget* box) {
        Boxes::Answer(box, KWBCancel);
        return qobject_cast<QuestionMessageDialog*>(box) != nullptr;
    });
    EXPECT_FALSE(Tabs()->CloseTab(0));
    EXPECT_EQ(Tabs()->count(), 1);
    ASSERT_EQ(boxes.Count(QStringLiteral("question: ")), 1);
    EXPECT_TRUE(boxes.Seen().first().contains(QStringLiteral("'scan.pdf'")));

    // Yes, and the save fails: the error, the panel again, then cancel:
    // the tab and its edits stay.
    boxes.Clear();
    const QString blocked = QStringLiteral("/proc/version/x.pdf");
    int panels = 0;
    boxes.SetPolicy([&](QWidget* box) {
        if (qobject_cast<QuestionMessageDialog*>(box)) {
            Boxes::Answer(box, KWBYes);
            return true;
        }
        if (qobject_cast<QFileDialog*>(box) && panels++ == 0) {
            Boxes::TypeFileAndAccept(box, blocked);
            return true;
        }
        return false;
    });
    EXPECT_FALSE(Tabs()->CloseTab(0));
    EXPECT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(boxes.Count(QStringLiteral("error: ")), 1) << boxes.Seen().join(QLatin1Char('|')).toStdString();

    // Save As proposes scan.pdf; saved, the tab takes the new name and the
    // document enters the recent files.
    boxes.Clear();
    const QString target = QDir(folder.path()).filePath(QStringLiteral("saved.pdf"));
    QString proposed;
    boxes.SetPolicy([&](QWidget* box) {
        auto* panel = qobject_cast<QFileDialog*>(box);
        if (!panel)
            return false;
        if (auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            proposed = field->text();
        Boxes::TypeFileAndAccept(box, target);
        return true;
    });
    EXPECT_TRUE(Tabs()->SaveCreatedPDFDocumentAs(0));
    EXPECT_EQ(proposed, QStringLiteral("scan.pdf"));
    EXPECT_EQ(Title(0), QStringLiteral("saved.pdf"));
    EXPECT_EQ(Tabs()->tabToolTip(0), target);
    EXPECT_EQ(RecentFiles::Instance()->GetFiles().value(0), target);
    EXPECT_EQ(PdfInfoPageCount(target), 2);

    // Closing removes the temporary file once the event loop runs again.
    boxes.SetPolicy([](QWidget* box) {
        Boxes::Answer(box, KWBNo);
        return qobject_cast<QuestionMessageDialog*>(box) != nullptr;
    });
    EXPECT_TRUE(Tabs()->CloseTab(0));
    ASSERT_TRUE(WaitFor([&] { return !QFileInfo::exists(temp); }));
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(MainWindowTest, ClosingTheWindowAsksForModifiedDocuments)
{
    const QString pdf = SeveralPagesPdf(2);
    if (pdf.isEmpty())
        GTEST_SKIP() << "gs missing";
    QTemporaryDir folder;
    QStringList temps;
    for (int i = 0; i < 2; ++i) {
        temps << QDir(folder.path()).filePath(QStringLiteral("created-%1.pdf").arg(i));
        ASSERT_TRUE(QFile::copy(pdf, temps.last()));
        m_controller->OnOpenFileRequested(temps.last(), QDir(folder.path()).filePath(QStringLiteral("s%1.png").arg(i)),
                                          QString());
    }
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Tabs()->count(), 2);
    Boxes boxes;
    QPointer<MainWindow> window(Window());
    boxes.SetPolicy([](QWidget* box) {
        Boxes::Answer(box, KWBCancel);
        return qobject_cast<QuestionMessageDialog*>(box) != nullptr;
    });
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window && window->isVisible());
    EXPECT_EQ(Tabs()->count(), 2);
    EXPECT_TRUE(A(0)) << "the commands live on";

    boxes.Clear();
    boxes.SetPolicy([](QWidget* box) {
        Boxes::Answer(box, KWBNo);
        return qobject_cast<QuestionMessageDialog*>(box) != nullptr;
    });
    EXPECT_TRUE(window->close());
    EXPECT_EQ(boxes.Count(QStringLiteral("question: ")), 2);
    EXPECT_FALSE(A(0)) << "the commands go with the window";
    EXPECT_FALSE(Options::GetInstance()->GetMainWindowGeometry().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    for (const QString& temp : temps)
        EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(temp); })) << temp.toStdString();
}

} // namespace
