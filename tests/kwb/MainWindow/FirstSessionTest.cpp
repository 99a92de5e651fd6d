// The main window as a new user meets it, offscreen, driven by keys and
// clicks: the page commands follow the page (on the first document of the
// session, after the footer's buttons, after a conversion); the keyboard is
// back on the page after a conversion and after a page number was typed;
// the Word submenu follows its commands; a document is known by one
// canonical path whichever way it was named; file panels start in a folder
// that exists with an empty name field; F1 in a dialog opens its shipped
// help page; a write-protected file is replaced only after a question that
// says so; a render failure that arrives from another thread shows its box.
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/BasicConversionDialog.h"
#include "KWB/Conversion/BatchConversionDialog.h"
#include "KWB/Conversion/Convert2AutoCADDialog.h"
#include "KWB/Conversion/Convert2ImagesDialog.h"
#include "KWB/Dialogs/QuickStartTipsDialog.h"
#include "KWB/DocumentPropertiesEditing/DocumentInformationDialog.h"
#include "KWB/DocumentPropertiesEditing/ViewerPreferencesDialog.h"
#include "KWB/OnWholePageEditing/DeletePagesDialog.h"
#include "KWB/OnWholePageEditing/MovePagesDialog.h"
#include "KWB/OnWholePageEditing/ResizePagesDialog.h"
#include "KWB/OnWholePageEditing/RotatePagesDialog.h"
#include "KWB/OnWholePageEditing/ScalePagesDialog.h"
#include "KWB/Dialogs/GoToPageDialog.h"
#include "KWB/Dialogs/SelectPageRangeDialog.h"
#include "KWB/Dialogs/ZoomToDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Model/RecentFiles.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/FooterToolBar.h"
#include "KWB/Widgets/MenuBar.h"
#include "KWB/Widgets/PageNoLineEdit.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <thread>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB::OptionsDialogTest;

// Every URL the program hands to the desktop, by scheme.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by the name in the string, at run time, so it has to match the slot below
    // exactly. While this object lives, a call to QDesktopServices::openUrl with one of these
    // schemes ends in the list and starts no browser.
    DesktopRecorder()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // The handlers are process-wide. Left in place they would outlive the recorder, and a later
    // test's URL would no longer reach the desktop.
    ~DesktopRecorder() override
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // In order of arrival. A test that counts the URLs of one step clears the list first.
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

// A variable of the environment set for one scope.
class ScopedVariable {
public:
    // The members are initialised before the body runs, so the old value is read before the new
    // one is written.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // qgetenv gives an empty array both for a variable that is unset and for one that is set
        // to nothing. The flag keeps the two apart, so an unset variable is removed again and not
        // left behind empty.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Adds three things to the main window tests: a window that counts as active, so that focus and
// key presses work offscreen; two process-wide settings put back after each test; and helpers that
// act through the keyboard, the footer and the file panel as a user would.
class FirstSession : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Window()->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the focus checks and
        // Key() would have nothing to work with.
        QApplication::setActiveWindow(Window());
        // The last folder and the open-after-conversion option belong to the process and not to
        // the window. They are saved here because the tests change them, directly or by using a
        // file panel.
        m_lastFolder = KWB::GetLastOpenSaveDirPath();
        m_openAfter = KWB::ConversionOptions::GetInstance()->GetOpenFileAfterConversion();
        KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(false);
    }
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT may leave a conversion running. Its thread is
        // waited for first, so that the base class does not take the window down under it. The
        // cast gives null for other kinds of document, which have no converter to wait for here.
        if (KWB::MainDocView* view = Tabs()->GetCurrentDocView())
            if (auto* doc = dynamic_cast<KWB::BasicConversionDocument*>(view->GetDoc()))
                doc->GetAsyncConverter()->wait();
        MainWindowTest::TearDown();
        // Put back after the base class is done, so that whatever closing the window writes cannot
        // replace the saved values.
        KWB::SetLastOpenSaveDirPath(m_lastFolder);
        KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(m_openAfter);
    }
    // A key as the user presses it: to the widget that has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The widget is looked up at each press, so a shortcut is tested along the path from the
        // focused widget up to the window. With no focus the key goes to the main window.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : Window(), key, modifiers);
        QApplication::processEvents();
    }
    // A button is matched by the action it shows, not by its position in the toolbar. The result
    // is null when the footer has no button for that command.
    KWB::ActionPixmapButton* FooterButton(unsigned id) const
    {
        for (KWB::ActionPixmapButton* button : Window()->GetFooterToolBar()->GetButtons())
            if (button->GetAction() == A(id))
                return button;
        return nullptr;
    }
    // First, Previous, Next, Last: the commands and the footer's buttons.
    std::string Navigation() const
    {
        std::string state;
        // Two signs for each command, so eight in all. On page 1 of 3, First and Previous are off
        // and give "----", Next and Last are on and give "++++". A missing button reads as '-', so
        // it fails a comparison that expects it enabled.
        for (unsigned id : {25u, 26u, 27u, 28u}) {
            KWB::ActionPixmapButton* button = FooterButton(id);
            state += A(id)->isEnabled() ? '+' : '-';
            state += button && button->isEnabled() ? '+' : '-';
        }
        return state;
    }
    bool FocusOnPage(KWB::MainDocView* view) const
    {
        QWidget* focus = QApplication::focusWidget();
        // Records a failure that names the widget holding the focus, besides returning false. It
        // therefore suits only places where the focus is expected on the page; a test for the
        // opposite would fail through this line.
        if (!(focus && view->isAncestorOf(focus)))
            ADD_FAILURE() << "focus on " << (focus ? focus->metaObject()->className() : "nothing") << " "
                          << (focus ? focus->objectName().toStdString() : std::string());
        return focus && view->isAncestorOf(focus);
    }
    // Null when there is no tab or when the document is of another type. The tests use the result
    // unchecked, so they call it only after a document was opened.
    KWB::BasicConversionDocument* Doc() const
    {
        KWB::MainDocView* view = Tabs()->GetCurrentDocView();
        return view ? dynamic_cast<KWB::BasicConversionDocument*>(view->GetDoc()) : nullptr;
    }
    // Control+T as the user presses it, the panel answered with `out`; true
    // when the job ended back in the conversion mode.
    bool ConvertToTextByKey(const QString& out)
    {
        // Set up before the key is pressed, so that the answer is ready even if the panel holds
        // the key press until it is closed.
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
        Key(Qt::Key_T, Qt::ControlModifier);
        KWB::BasicConversionDocument* doc = Doc();
        // The document is idle in conversion mode before the job as well as after it. The panel
        // count is what keeps this wait from succeeding before anything has started; the mode and
        // the submode must both be back, since a finished thread alone does not say that the
        // document has left its busy state.
        const bool ended = WaitFor([&] {
            return panels.Count() == 1 && !doc->GetAsyncConverter()->isRunning() &&
                   doc->GetDocumentInteractionMode() == KWB::DocumentInteractionMode::Conversion &&
                   doc->GetDocumentInteractionSubMode() == KWB::DocumentInteractionSubMode::Conversion;
        });
        // The overlay's dialog may go a little later than the job. The result is not checked here:
        // what the caller tests next, such as the focus, shows whether it went.
        WaitFor([&] { return !Tabs()->GetCurrentDocView()->GetOverlay()->GetDialog(); });
        // The panel was a window of its own: without a window manager the
        // main window is activated again by hand, as the desktop does.
        QApplication::setActiveWindow(Window());
        QApplication::processEvents();
        // QFileInfo gives size 0 for a file that does not exist, so a missing output and an empty
        // one both count as a failed conversion.
        return ended && QFileInfo(out).size() > 0;
    }

    QString m_lastFolder;
    bool m_openAfter = false;
};

// "+-" pairs: the command, then its footer button; First, Previous, Next,
// Last in that order.
constexpr const char kOnFirst[] = "----++++";
// Page 3 of 3: First and Previous are on, Next and Last are off.
constexpr const char kOnLast[] = "++++----";
// In a document of three pages only page 2 gives this state.
constexpr const char kInBetween[] = "++++++++";

// Goes through pages 1, 2, 3, 1 and 3 of one document, converts on page 3, goes back to page 1 and
// converts there. The commands and the footer buttons are compared at each stop, so a state left
// over from the page before shows up.
TEST_F(FirstSession, PageCommandsFollowThePageAcrossOpeningButtonsAndConversions)
{
    const QString pdf = SeveralPagesPdf(3);
    // An empty path means that the sample could not be made on this machine. The test is then
    // skipped, not failed.
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    ASSERT_TRUE(Open(pdf));
    KWB::MainDocView* view = Tabs()->GetCurrentDocView();
    ASSERT_EQ(view->GetCurrentPageNo(), 1u);
    EXPECT_EQ(Navigation(), kOnFirst) << "page 1 of the session's first document";

    // The footer's buttons, then page numbers typed into the footer's field.
    struct Step {
        const char* name;
        // The command ids of the footer's buttons are 25 to 28, so 0 is free to mean typing.
        unsigned button; // footer button clicked, or 0: the page typed
        // The page expected after the step, and also the number typed when no button is given.
        quint32 page;
        const char* state;
    };
    const Step steps[] = {
        {"Next", 27, 2, kInBetween},
        {"Last", 28, 3, kOnLast},
        {"page 1 typed", 0, 1, kOnFirst},
        {"page 3 typed", 0, 3, kOnLast},
    };
    KWB::PageNoLineEdit* field = Window()->GetFooterToolBar()->GetPageNoLineEdit();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A view lets a request pass while an earlier jump still waits for
        // its pages: the user waits for that jump, and presses again when a
        // request left no jump behind.
        bool moved = false;
        // Three tries at most, each starting only when no jump is pending. A request that was
        // taken is not repeated unless its page failed to appear in time.
        for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
            ASSERT_TRUE(WaitFor([&] { return !view->IsPageJumpPending(); })) << Navigation();
            if (step.button) {
                KWB::ActionPixmapButton* button = FooterButton(step.button);
                ASSERT_NE(button, nullptr);
                // A disabled button ignores a click, and its state may lag behind the page change
                // of the step before.
                ASSERT_TRUE(WaitFor([&] { return button->isEnabled(); })) << Navigation();
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                QTest::mouseClick(field, Qt::LeftButton);
                // The typed digit has to replace the old number. With 3 in the field, a 1 typed
                // without this could give 31 or 13 instead of 1.
                field->selectAll();
                QTest::keyClicks(field, QString::number(step.page));
                QTest::keyClick(field, Qt::Key_Return);
            }
            // Taken means that the page is already there or that a jump towards it is pending. If
            // neither happens in this wait, the request was passed over and the loop presses
            // again.
            const bool taken =
                WaitFor([&] { return view->GetCurrentPageNo() == step.page || view->IsPageJumpPending(); }, 10000);
            // The second wait runs only for a request that was taken, so a request that was passed
            // over costs no further waiting.
            moved = taken && WaitFor([&] { return view->GetCurrentPageNo() == step.page; });
        }
        ASSERT_TRUE(moved) << "on page " << view->GetCurrentPageNo() << ", " << Navigation();
        // Lets queued updates of the commands and buttons arrive before they are compared.
        QApplication::processEvents();
        EXPECT_EQ(Navigation(), step.state);
    }

    // A conversion on the last page: the mode goes to busy and back.
    view->setFocus();
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(Doc()->HasSelectionSet()) << "Control+A on the page selects all pages";
    // Holds the outputs of both conversions and is removed at the end of the test. The two file
    // names differ, so the second conversion does not meet an existing file and its question.
    QTemporaryDir out;
    ASSERT_TRUE(ConvertToTextByKey(QDir(out.path()).filePath(QStringLiteral("last.txt"))));
    EXPECT_EQ(view->GetCurrentPageNo(), 3u);
    EXPECT_EQ(Navigation(), kOnLast) << "after a conversion on the last page";

    // And on the first page.
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("1"));
    QTest::keyClick(field, Qt::Key_Return);
    // The page must have changed before the key is pressed, or the conversion would start on page
    // 3 and the last check would test the wrong case. No new Control+A is sent, so this conversion
    // works with the selection the first one left.
    ASSERT_TRUE(WaitFor([&] { return view->GetCurrentPageNo() == 1; }));
    ASSERT_TRUE(ConvertToTextByKey(QDir(out.path()).filePath(QStringLiteral("first.txt"))));
    EXPECT_EQ(Navigation(), kOnFirst) << "after a conversion on page 1";
}

// The focus is checked in two ways: directly, by asking which widget has it, and by its effect,
// through shortcuts sent to whatever widget holds it.
TEST_F(FirstSession, TheKeyboardIsBackOnThePageAfterAConversionAndAfterAPageNumber)
{
    const QString pdf = SeveralPagesPdf(3);
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    ASSERT_TRUE(Open(pdf));
    KWB::MainDocView* view = Tabs()->GetCurrentDocView();
    KWB::BasicConversionDocument* doc = Doc();
    view->setFocus();
    ASSERT_TRUE(FocusOnPage(view));

    // A page number typed into the footer's field.
    KWB::PageNoLineEdit* field = Window()->GetFooterToolBar()->GetPageNoLineEdit();
    QTest::mouseClick(field, Qt::LeftButton);
    // The Return below is sent to the focused widget, so the test has a meaning only if the field
    // really has the keyboard.
    ASSERT_EQ(QApplication::focusWidget(), field) << "a click puts the keyboard into the field";
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("3"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return view->GetCurrentPageNo() == 3; }));
    EXPECT_TRUE(FocusOnPage(view)) << "after a page number";
    // In a line edit Control+A would select the field's own text. A selection in the document
    // therefore proves that the keyboard has left the field.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(doc->HasSelectionSet()) << "Control+A reaches the window";
    EXPECT_EQ(field->text(), QStringLiteral("3"));

    // A conversion started by Control+T.
    QTemporaryDir out;
    ASSERT_TRUE(ConvertToTextByKey(QDir(out.path()).filePath(QStringLiteral("all.txt"))));
    EXPECT_TRUE(FocusOnPage(view)) << "after a conversion";
    // The selection from before is removed first; otherwise the next check would pass even if
    // Control+A did nothing.
    Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(doc->HasSelectionSet()) << "Control+Shift+A deselects";
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(doc->HasSelectionSet()) << "Control+A after a conversion selects all pages";
    // And Control+T converts again at once.
    EXPECT_TRUE(ConvertToTextByKey(QDir(out.path()).filePath(QStringLiteral("again.txt"))));

    // A shortcut the focused field has no use for reaches the window: with
    // the keyboard in the page field, Control+T converts.
    QTest::mouseClick(field, Qt::LeftButton);
    // Confirms that Control+T will go to the field. It must pass through the field unused to reach
    // the window's command.
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(ConvertToTextByKey(QDir(out.path()).filePath(QStringLiteral("from-field.txt"))));
    EXPECT_TRUE(FocusOnPage(view)) << "after a conversion started from the field";
}

// The submenu's own entry is expected on exactly when at least one command inside it is on: off
// without a document, off with nothing selected, on with a selection, and off again after closing.
TEST_F(FirstSession, TheWordSubmenuFollowsItsCommands)
{
    QMenu* word = nullptr;
    // The search is recursive, so submenus are found too.
    for (QMenu* menu : Window()->GetMenuBar()->findChildren<QMenu*>())
        if (menu->title().contains(QLatin1String("Word")))
            word = menu;
    ASSERT_NE(word, nullptr);
    const auto anyEntry = [word] {
        for (QAction* action : word->actions())
            if (action->isEnabled())
                return true;
        return false;
    };
    // These checks need no document and stand before the sample is made, so they run even where
    // the rest of the test is skipped.
    EXPECT_FALSE(anyEntry());
    EXPECT_FALSE(word->menuAction()->isEnabled()) << "no document: every convert command is off";
    for (unsigned id : {72u, 76u, 78u, 79u, 80u, 81u, 83u})
        EXPECT_FALSE(A(id)->isEnabled()) << id;

    const QString pdf = SeveralPagesPdf(3);
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    ASSERT_TRUE(Open(pdf));
    EXPECT_FALSE(word->menuAction()->isEnabled()) << "nothing selected yet";
    // Gives the document its selection, which is what turns the convert commands on.
    A(16)->trigger();
    ASSERT_TRUE(Doc()->HasSelectionSet());
    EXPECT_TRUE(anyEntry());
    EXPECT_TRUE(word->menuAction()->isEnabled());
    A(3)->trigger(); // close
    // The tab may go only after events have run. Checking the menu before that would still see the
    // open document.
    ASSERT_TRUE(WaitFor([this] { return Tabs()->count() == 0; }));
    EXPECT_FALSE(word->menuAction()->isEnabled()) << "closed again";
}

// Opens one file under four names without closing it in between. Each name after the first must
// lead to the tab that is already open, and the document and the recent files must both hold the
// canonical path.
TEST_F(FirstSession, ADocumentIsKnownByOneCanonicalPathHoweverItIsNamed)
{
    const QString pdf = SeveralPagesPdf(3);
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("work/sub")));
    // The temporary folder may itself lie behind a link, so its path is resolved first. Otherwise
    // the expected path would differ from a canonical one before the test has begun.
    const QString canonical = QFileInfo(root.path()).canonicalFilePath() + QStringLiteral("/work/sample.pdf");
    ASSERT_TRUE(QFile::copy(pdf, canonical));
    // The target is relative and counts from the folder that holds the link, so link/sample.pdf is
    // the same file as work/sample.pdf.
    ASSERT_TRUE(QFile::link(QStringLiteral("work"), QDir(root.path()).filePath(QStringLiteral("link"))));
    const QString before = QDir::currentPath();
    // The two relative names need this working folder. It belongs to the whole process and is set
    // back below, before the temporary folder is removed.
    ASSERT_TRUE(QDir::setCurrent(root.path()));

    struct Name {
        const char* how;
        QString path;
    };
    const Name names[] = {
        {"relative, as typed on a command line", QStringLiteral("work/sample.pdf")},
        {"absolute", canonical},
        {"with dot segments", QStringLiteral("./work/sub/../sample.pdf")},
        {"through a link", QDir(root.path()).filePath(QStringLiteral("link/sample.pdf"))},
    };
    for (const Name& name : names) {
        SCOPED_TRACE(name.how);
        ASSERT_TRUE(Open(name.path));
        EXPECT_EQ(Tabs()->count(), 1) << "the open document is recognised";
        KWB::MainDocView* view = Tabs()->GetDocView(0);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDoc()->GetFilePath(), canonical);
        // front() needs a list that is not empty.
        ASSERT_FALSE(KWB::RecentFiles::Instance()->GetFiles().isEmpty());
        EXPECT_EQ(KWB::RecentFiles::Instance()->GetFiles().front(), canonical);
    }
    // Still found from another working folder.
    ASSERT_TRUE(QDir::setCurrent(before));
    // A relative path such as work/sample.pdf would no longer lead to the file from here, while an
    // absolute one still does.
    EXPECT_TRUE(QFileInfo(KWB::RecentFiles::Instance()->GetFiles().front()).isFile());
    A(3)->trigger();
    WaitFor([this] { return Tabs()->count() == 0; });
}

// Takes the folders away one after the other and checks the fallback each time: remembered, then
// documents, then home.
TEST_F(FirstSession, FilePanelsStartInAFolderThatExistsWithAnEmptyName)
{
    QTemporaryDir home;
    const QString homePath = QFileInfo(home.path()).canonicalFilePath();
    // Home and documents folder are looked up through the environment. With HOME in the temporary
    // folder, the folders can be made and removed without touching the real ones.
    ScopedVariable homeVariable("HOME", homePath.toLocal8Bit());
    // On Linux, Qt reads the place of the documents folder from a file in this folder. Pointing it
    // at an empty place keeps the user's own setting out, so Documents below the new home is used.
    ScopedVariable config("XDG_CONFIG_HOME", (homePath + QStringLiteral("/.config")).toLocal8Bit());
    const QString documents = homePath + QStringLiteral("/Documents");
    const QString remembered = homePath + QStringLiteral("/Remembered");

    struct Case {
        const char* name;
        bool rememberedExists;
        bool documentsExist;
        QString expected;
    };
    const Case cases[] = {
        {"the remembered folder", true, true, remembered},
        {"the documents folder, the remembered one gone", false, true, documents},
        {"the home folder, neither there", false, false, homePath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(homePath).mkpath(QStringLiteral("Remembered"));
        // Set while the folder exists and removed only afterwards, as when a user deletes a folder
        // that the program still remembers.
        KWB::SetLastOpenSaveDirPath(remembered);
        if (!c.rememberedExists)
            QDir(remembered).removeRecursively();
        if (c.documentsExist)
            QDir(homePath).mkpath(QStringLiteral("Documents"));
        else
            QDir(documents).removeRecursively();

        // The starting text stands for a panel that never came or that has no name field, so
        // neither can pass for an empty name.
        QString directory, typed = QStringLiteral("(no panel)");
        ModalOf<QFileDialog> panel([&](QFileDialog* p) {
            // canonicalFilePath() is empty for a folder that does not exist, so a panel started in
            // a missing folder fails the comparison.
            directory = QFileInfo(p->directory().absolutePath()).canonicalFilePath();
            // The object name of the name field in Qt's own file dialog.
            if (auto* field = p->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                typed = field->text();
            p->reject();
        });
        A(0)->trigger(); // File > Open
        EXPECT_TRUE(panel.Answered());
        EXPECT_EQ(directory, c.expected);
        EXPECT_EQ(typed, QString()) << "no folder name typed into the name field";
    }
}

// For three dialogs, F1 must hand exactly one URL to the desktop, and it must be a local file that
// can be opened and has a title.
TEST_F(FirstSession, FOneInADialogOpensItsShippedHelpPage)
{
    const QString pdf = SeveralPagesPdf(3);
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    ASSERT_TRUE(Open(pdf));
    DesktopRecorder desktop;
    struct Case {
        const char* dialog;
        unsigned action;
        const char* page;
        std::function<bool(QWidget*)> is;
    };
    const Case cases[] = {
        {"Go to Page", 29, "Document-GoToPage.htm",
         [](QWidget* w) { return qobject_cast<KWB::GoToPageDialog*>(w) != nullptr; }},
        {"Select Page Range", 15, "Edit-SelectPageRange.htm",
         [](QWidget* w) { return qobject_cast<KWB::SelectPageRangeDialog*>(w) != nullptr; }},
        {"Zoom To", 36, "View-ViewZoom.htm",
         [](QWidget* w) { return qobject_cast<KWB::ZoomToDialog*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // The count below then belongs to this dialog alone.
        desktop.urls.clear();
        bool seen = false;
        ModalOf<QDialog> answer([&](QDialog* dialog) {
            // Only stored here and asserted after the dialog has closed. A failed ASSERT in the
            // callback would return from the callback alone and leave the dialog open.
            seen = c.is(dialog);
            // The user presses F1 in the dialog's window once it is the
            // active one; offscreen, it may not be yet when it first shows.
            QApplication::setActiveWindow(dialog);
            static_cast<void>(QTest::qWaitForWindowActive(dialog, 2000));
            QWidget* focus = QApplication::focusWidget();
            // Sent to the focused child when there is one, such as an input field, so that F1 also
            // has to find its way up to the dialog.
            QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_F1);
            dialog->reject();
        });
        A(c.action)->trigger();
        WaitFor([&] { return answer.Answered(); });
        ASSERT_TRUE(seen) << "the dialog came";
        ASSERT_EQ(desktop.urls.size(), 1);
        const QUrl url = desktop.urls.front();
        ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        // The comparison starts with a slash so that the whole folder name Help has to match.
        EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/Help/KWBS/html/") + QLatin1String(c.page)))
            << url.toLocalFile().toStdString();
        QFile page(url.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << "the page exists";
        EXPECT_TRUE(page.readAll().contains("<title>"));
    }
}

// Saves over the protected file five times: four answers must leave it as it was and the last must
// replace it. The file's first bytes tell which happened.
TEST_F(FirstSession, AWriteProtectedFileIsReplacedOnlyAfterAQuestionThatSaysSo)
{
    const QString pdf = SeveralPagesPdf(3);
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    QTemporaryDir dir;
    const QString own = QDir(dir.path()).filePath(QStringLiteral("own.pdf"));
    const QString target = QDir(dir.path()).filePath(QStringLiteral("protected.pdf"));
    ASSERT_TRUE(QFile::copy(pdf, own));
    {
        // The block closes the file, and so writes it out, before the write permission is taken
        // away.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("protected bytes");
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(Open(own));

    struct Case {
        const char* name;
        // Used only when no key is given; with a key, the key alone is the answer.
        int answer;
        bool replaced;
        int key = 0; // a single key pressed on the question instead of a click
    };
    // A single key, pressed on the question as it opens, keeps it too.
    const Case cases[] = {{"No keeps it", KWB::KWBNo, false},
                          {"Space keeps it", KWB::KWBNo, false, Qt::Key_Space},
                          {"Return keeps it", KWB::KWBNo, false, Qt::Key_Return},
                          {"Escape keeps it", KWB::KWBNo, false, Qt::Key_Escape},
                          {"Yes replaces it", KWB::KWBYes, true}};
    // The order matters: replacing comes last. From then on the target starts with "%PDF", and a
    // case that keeps the file could no longer be told from one that replaces it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList questions;
        bool typed = false;
        // The panel's own "already exists" question, then ours.
        ModalWatch<QWidget> answer(
            [&](QWidget* box) {
                if (auto* panel = qobject_cast<QFileDialog*>(box)) {
                    // The panel may come back after a refusal. It is then cancelled; typing the
                    // same name again would bring the same question once more.
                    if (typed) {
                        panel->reject();
                        return false;
                    }
                    typed = true;
                    // Set before the name is accepted. It switches off the panel's own overwrite
                    // box, so the question counted below comes from the program.
                    panel->setOption(QFileDialog::DontConfirmOverwrite, true);
                    Panels::TypeAndAccept(panel, target);
                } else if (auto* question = qobject_cast<KWB::QuestionMessageDialog*>(box)) {
                    questions << question->GetMessageLabel()->text();
                    if (c.key)
                        KWB::DialogTest::PressOnBox(question, Qt::Key(c.key));
                    else
                        (c.answer == KWB::KWBYes ? question->GetYesButton() : question->GetNoButton())->click();
                }
                return true;
            },
            30000);
        Tabs()->SaveCurrentDocAs(); // File > Save As
        QApplication::processEvents();
        // Asserted before front() is used. It also excludes a replacement without a question and a
        // second question for the same save.
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions.front().contains(QLatin1String("write-protected"))) << questions.front().toStdString();
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The original content, "protected bytes", does not start this way, while a saved PDF
        // does.
        EXPECT_EQ(file.readAll().startsWith("%PDF"), c.replaced);
    }
}

// Every dialog with a help button has its page among the shipped help, a
// page of its own that links back to the start page; the start page lists it.
TEST(ShippedHelp, EveryDialogsTopicHasALocalPageListedOnTheStartPage)
{
    const QString help = KWB::GetDataDirPath(true) + QStringLiteral("Help/KWBS/");
    QFile start(help + QStringLiteral("help_frame.htm"));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly)) << "the start page";
    const QByteArray index = start.readAll();
    // Declared before the list because one of the functions below refers to it and runs later.
    KWB::Convert2ImagesDialogSettings images;
    // Functions instead of finished dialogs, so that one dialog exists at a time: each is made,
    // asked for its page and deleted before the next.
    const std::vector<std::function<KWB::Dialog*()>> dialogs = {
        [] { return new KWB::DocumentInformationDialog(); },
        [] { return new KWB::ViewerPreferencesDialog(3); },
        [] { return KWB::BasicConversionDialog::CreateFirstExcelDialog(nullptr); },
        [] { return KWB::BasicConversionDialog::CreateFirstPublisherDialog(nullptr); },
        [] { return KWB::BasicConversionDialog::CreateSecondPublisherDialog(nullptr); },
        [] { return KWB::BasicConversionDialog::CreateOpenOfficeDialog(nullptr); },
        [] { return new KWB::BatchConversionDialog(); },
        [] { return new KWB::Convert2AutoCADDialog(nullptr); },
        [&images] { return new KWB::Convert2ImagesDialog(images, nullptr); },
        [] { return new KWB::DeletePagesDialog(1, 1, 3); },
        [] { return new KWB::MovePagesDialog(1, 1, 3, 3); },
        [] { return new KWB::ResizePagesDialog(1, 1, 3, 612, 792, 0); },
        [] { return new KWB::ScalePagesDialog(1, 1, 3); },
        [] { return new KWB::RotatePagesDialog(1, 1, 3); },
        [] { return new KWB::GoToPageDialog(3, 1); },
        [] { return new KWB::SelectPageRangeDialog(); },
        [] { return new KWB::ZoomToDialog(); },
        [] { return new KWB::QuickStartTipsDialog(); },
    };
    QStringList pages;
    for (const auto& make : dialogs) {
        std::unique_ptr<KWB::Dialog> dialog(make());
        pages << dialog->GetHelpPage();
    }
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        ASSERT_FALSE(page.isEmpty());
        QFile file(help + QStringLiteral("html/") + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "shipped";
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains("<title>"));
        EXPECT_TRUE(text.contains("../help_frame.htm")) << "links back to the start page";
        // The start page lies one folder above the topics, so its links carry the prefix html/,
        // while the topics link back with "../".
        EXPECT_TRUE(index.contains("html/" + page.toUtf8())) << "listed on the start page";
    }
}

// A page whose content the PDF library cannot read (its compressed data is
// damaged) is drawn empty by the view and the thumbnails, as other readers
// show it: no error box, and the readable page beside it is drawn.
TEST_F(FirstSession, APageThatCannotBeReadShowsEmptyWithoutABox)
{
    // Fills a blue square from 20 to 180 on a page of 200 by 200 points. The centre, at 100, is
    // well inside it, and that is the pixel compared below.
    const std::string good = "0 0 1 rg 20 20 160 160 re f";
    // Plain text, though its stream is declared as FlateDecode, so unpacking it fails.
    const std::string damaged = "this is no compressed data";
    // The references count the objects in the order listed, from 1: 3 and 5 are the pages, 4 and 6
    // their contents. An object added in between would shift these numbers. Both lengths come from
    // the strings, so the file's structure is sound and only the data of page 2 is bad.
    const QString pdf = WriteFixture(
        QStringLiteral("first-session-damaged-page.pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                  "<< /Length " + std::to_string(good.size()) + " >>\nstream\n" + good + "\nendstream",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 6 0 R >>",
                  "<< /Filter /FlateDecode /Length " + std::to_string(damaged.size()) + " >>\nstream\n" + damaged +
                      "\nendstream"}));
    ASSERT_FALSE(pdf.isEmpty());
    // Stands before the opening, so that a box shown while the document loads is counted too.
    const ShownErrorBoxes boxes(QStringLiteral("FirstSession-render-failure"));
    ASSERT_TRUE(Open(pdf));
    ASSERT_EQ(Tabs()->count(), 1);
    KWB::MainDocView* view = Tabs()->GetDocView(0);
    ASSERT_TRUE(view);
    const auto drawn = [view](quint32 page) {
        KWB::BasicPageItem* item = view->GetPageItem(page);
        return item->renderState == KWB::BasicPageItem::Rendered && item->HoldsImage();
    };
    // The damaged page must also reach the rendered state with an image. The renderer has to be
    // idle as well, so that no later drawing can still bring up a box after the count.
    ASSERT_TRUE(WaitFor([&] { return drawn(1) && drawn(2) && view->GetDoc()->GetRenderer()->IsIdle(); }));
    const QImage readable = view->GetPageItem(1)->GetImage(), unread = view->GetPageItem(2)->GetImage();
    EXPECT_EQ(readable.pixelColor(readable.width() / 2, readable.height() / 2), QColor(Qt::blue));
    EXPECT_EQ(unread.pixelColor(unread.width() / 2, unread.height() / 2), QColor(Qt::white));
    // A box asked for through a queued call would appear only now, so this comes before the count.
    QApplication::processEvents();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join('|').toStdString();
    A(3)->trigger();
    ASSERT_TRUE(WaitFor([this] { return Tabs()->count() == 0; }));
}

// Each of the three error signals of the render thread, emitted off the GUI
// thread as the thread does, reaches the view and shows its box.
TEST_F(FirstSession, ARenderFailureFromTheRenderThreadShowsItsError)
{
    const QString pdf = SeveralPagesPdf(3);
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    struct Case {
        const char* type;
        std::function<void(KWB::Renderer*)> fail;
    };
    const Case cases[] = {
        {"KWB::Error",
         [](KWB::Renderer* r) { emit r->Exception(KWB::Error(KWB::ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__)); }},
        {"DOD::Error", [](KWB::Renderer* r) { emit r->Exception(DOD::Error(DOD::ERR_INCONSISTENCY, CORVANTA_HERE)); }},
        {"TDL::Error", [](KWB::Renderer* r) { emit r->Exception(TDL::Error(TDL::ERR_INCONSISTENCY, CORVANTA_HERE)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case opens the document afresh and closes it at the end, so one error cannot affect
        // the next.
        ASSERT_TRUE(Open(pdf));
        KWB::MainDocView* view = Tabs()->GetCurrentDocView();
        auto* doc = dynamic_cast<KWB::BasicDocument*>(view->GetDoc());
        ASSERT_NE(doc, nullptr);
        KWB::Renderer* renderer = doc->GetRenderer();
        ASSERT_NE(renderer, nullptr);
        // A new counter for each case, made before the signal is sent.
        Boxes boxes;
        std::thread thread([&] { c.fail(renderer); });
        // The thread uses local variables by reference and must end before they do. Joining runs
        // no event loop, so a call queued for the GUI thread is still waiting afterwards.
        thread.join();
        // The wait runs the event loop, which delivers the queued signal to the view. Exactly one
        // box is expected: none would mean a lost signal, two an error reported twice.
        EXPECT_TRUE(WaitFor([&] { return boxes.Count(QStringLiteral("error: ")) == 1; }))
            << boxes.Seen().join(QStringLiteral("; ")).toStdString();
        A(3)->trigger();
        ASSERT_TRUE(WaitFor([this] { return Tabs()->count() == 0; }));
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

#include "FirstSessionTest.moc"
