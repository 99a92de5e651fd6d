// The document actions run in a real document view with no action host and
// no message boxes installed, as they run where no application object
// installed them: a go-to does not turn the view, a PDF another document
// names is not opened in a tab, an address or a program is not handed on,
// each question is answered No and each message only written to the log,
// and the document is left as it was. With the view's host and the message
// boxes back, the same go-to turns the view and the same PDF opens in a tab.

#include "kwb/PreviewPanel/PreviewPanelSupport.h"
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Dialogs/MessageBoxReplies.h"
#include "KWB/FilePathsAndSourceName.h"
#include "KWB/Util/Model/UserReplies.h"
#include "KWB/Views/DocViewActionHost.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/Actions/ActionExecuter.h"
#include "KWB/Wrappers/Actions/ActionHost.h"
#include "KWB/Wrappers/Actions/PDFGoToAction.h"
#include "KWB/Wrappers/Actions/PDFLaunchAction.h"
#include "KWB/Wrappers/Actions/PDFRemoteGoToAction.h"
#include "KWB/Wrappers/Actions/PDFURIAction.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the action host and the message boxes away while it lives, and puts
// the application's back however the test ends.
class NoHostNoBoxes {
public:
    NoHostNoBoxes()
    {
        ActionHost::Install(nullptr);
        Util::UserReplies::Install(nullptr);
    }
    ~NoHostNoBoxes()
    {
        InstallDocViewActionHost();
        InstallMessageBoxReplies();
    }
    NoHostNoBoxes(const NoHostNoBoxes&) = delete;
    NoHostNoBoxes& operator=(const NoHostNoBoxes&) = delete;
};

class ActionsWithoutHostTest : public DocumentTest {};

TEST_F(ActionsWithoutHostTest, ViewActionsDoNothingThatNeedsTheView)
{
    const QString fixture = LetterA4Pdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(QFile::copy(fixture, path));
    ASSERT_TRUE(QFile::copy(fixture, dir.filePath(QStringLiteral("other.pdf"))));
    const QByteArray bytes = FileBytes(path);
    ASSERT_FALSE(bytes.isEmpty());
    const QString touched = dir.filePath(QStringLiteral("ran"));

    PdfDocument* doc = PdfDocument::CreateNew(path, QString(), QString(), nullptr);
    ASSERT_NE(doc, nullptr);
    doc->InitializeForConversion();
    MainDocView view(doc); // owns the document
    ShowWithViewport(view, QSize(600, 600));
    ASSERT_EQ(view.GetPageCount(), 2u);
    ASSERT_EQ(view.GetCurrentPageNo(), 1u);
    ActionExecuter* executer = view.GetActionExecuter();
    ASSERT_NE(executer, nullptr);
    qRegisterMetaType<KWB::PDFAction*>("KWB::PDFAction*");
    QSignalSpy executed(executer, &ActionExecuter::ActionExecuted);
    QSignalSpy tabs(&view, &BasicDocView::OpenFilesRequest);
    UrlRecorder desktop({"file", "http", "https", "javascript"});

    // The real actions of the document, each as a link would hold it.
    auto* goTo = new PDFGoToAction(2, doc);
    auto* remote = new PDFRemoteGoToAction(QStringLiteral("other.pdf"), 1, false, doc);
    auto* address = new PDFURIAction(QStringLiteral("javascript:app.alert(1)"), false, doc);
    auto* launch = new PDFLaunchAction(QStringLiteral("/usr/bin/touch ") + touched, WindowsParameters(), false, doc);
    ASSERT_EQ(goTo->GetDestinationPageNo(nullptr), 2u);
    const bool modified = doc->IsModified();

    {
        const NoHostNoBoxes none;
        LogTail log;
        ASSERT_TRUE(log.Available()) << "the application log";
        // What each action leaves in the log: a question answered No, a
        // message that could not be shown, or nothing.
        const struct {
            PDFAction* action;
            const char* logged;
        } cases[] = {
            {goTo, nullptr},
            {remote, "Question answered No, no message box installed: "},
            {address, "Information, no message box installed: "},
            {launch, "Question answered No, no message box installed: "},
        };
        for (const auto& c : cases) {
            LogTail own;
            EXPECT_FALSE(c.action->ExecuteAction(&view)) << c.action->metaObject()->className();
            executer->ExecuteAction(c.action);
            const QString text = own.Text();
            if (c.logged)
                EXPECT_EQ(text.count(QLatin1String(c.logged)), 2) << c.action->metaObject()->className() << "\n"
                                                                  << text.toStdString();
            else
                EXPECT_FALSE(text.contains(QLatin1String("no message box installed")))
                    << c.action->metaObject()->className();
        }
        QTest::qWait(50);
        EXPECT_EQ(executed.count(), 0) << "no action was carried out";
        EXPECT_EQ(view.GetCurrentPageNo(), 1u) << "the go-to turned the view";
        EXPECT_EQ(tabs.count(), 0) << "a PDF opened in a tab";
        EXPECT_TRUE(desktop.urls.isEmpty()) << "handed to the desktop: " << desktop.urls[0].toString().toStdString();
        EXPECT_FALSE(QFileInfo::exists(touched)) << "the program was started";
        const QString text = log.Text();
        EXPECT_TRUE(text.contains(QDir(dir.path()).absoluteFilePath(QStringLiteral("other.pdf")))) << "asked about";
        EXPECT_TRUE(text.contains(QStringLiteral("javascript:app.alert(1)")));
        EXPECT_TRUE(text.contains(touched));
    }
    EXPECT_EQ(doc->IsModified(), modified);
    EXPECT_EQ(doc->GetPageCount(), 2u);
    EXPECT_EQ(FileBytes(path), bytes);

    // The same view and actions with the application's host: they act.
    executer->ExecuteAction(goTo);
    EXPECT_EQ(view.GetCurrentPageNo(), 2u);
    executer->ExecuteAction(remote);
    ASSERT_EQ(tabs.count(), 1);
    const auto requests = tabs[0][0].value<FilePathsAndSourceNames>();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].filePath, QDir(dir.path()).absoluteFilePath(QStringLiteral("other.pdf")));
    EXPECT_EQ(executed.count(), 2);
    EXPECT_TRUE(desktop.urls.isEmpty());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
