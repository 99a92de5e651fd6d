// The actions of links and screens as the user runs them: a document opened
// by the document factory, its annotation controller made by the view, real
// clicks on the viewport, questions answered by timers, the desktop replaced
// by URL recorders and the launch target by a small program of the test.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"

#include "KWB/Annotations/Link/LinkAnnotationViewItem.h"
#include "KWB/Annotations/Screen/ScreenAnnotationViewItem.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Wrappers/Actions/ActionExecuter.h"
#include "KWB/Wrappers/Actions/PDFGoToAction.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QSignalSpy>
#include <QTimer>

#include <sys/stat.h>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

const char* const kFixtureScript = R"PY(
# Writes the action fixture: ten 300 x 300 pages; on page 1 one link or
# screen per row of the table below, each 100 x 12 points.
import sys, pikepdf
from pikepdf import Name, Dictionary, Array, String

out, media = sys.argv[1], sys.argv[2]
pdf = pikepdf.new()
for _ in range(10):
    pdf.add_blank_page(page_size=(300, 300))
pages = pdf.pages

def rect(row):
    y = 285 - row * 14
    return Array([10, y - 12, 110, y])

def clip(mime, name, data):
    stream = pikepdf.Stream(pdf, data)
    stream.Type = Name.EmbeddedFile
    spec = Dictionary(Type=Name.Filespec, F=String(name), UF=String(name), EF=Dictionary(F=pdf.make_indirect(stream)))
    c = Dictionary(Type=Name.MediaClip, S=Name.MCD, CT=String(mime), D=pdf.make_indirect(spec),
                   P=Dictionary(TF=String("TEMPACCESS")))
    return pdf.make_indirect(stream), Dictionary(S=Name.MR, C=c)

rows = []
def link(action):
    rows.append(Dictionary(Type=Name.Annot, Subtype=Name.Link, Rect=rect(len(rows)), Border=Array([0, 0, 1]), A=action))

link(Dictionary(S=Name.GoTo, D=Array([pages[9].obj, Name.Fit])))
link(Dictionary(S=Name.JavaScript, JS=String("app.alert(1)")))
for uri in ["https://example.org/a?b=c", "javascript:x", "file:///etc/passwd", "smb://h/s",
            "mailto:a@b?attach=/etc/passwd"]:
    link(Dictionary(S=Name.URI, URI=String(uri)))
link(Dictionary(S=Name.URI, URI=String("HTTPS://Example.org/\u00fc".encode("utf-8"))))
link(Dictionary(S=Name.GoToR, F=String("sub/other.pdf"), D=Array([0, Name.Fit]), NewWindow=True))
link(Dictionary(S=Name.GoToR, F=String("script.sh"), D=Array([0, Name.Fit])))
link(Dictionary(S=Name.GoToR, F=String("missing.pdf"), D=Array([0, Name.Fit])))
link(Dictionary(S=Name.Launch, F=String('"dir with space/recorder" a "b c" $(touch pwned)')))
streams = []
for mime, name in [("video/mp4", "clip.mp4"), ("application/x-desktop", "../../x.desktop")]:
    data = open(media, "rb").read() if mime == "video/mp4" else b"[Desktop Entry]\nExec=touch pwned\n"
    stream, rendition = clip(mime, name, data)
    streams.append(stream)
    screen = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Screen, Rect=rect(len(rows)),
                                          P=pages[0].obj, Border=Array([0, 0, 1])))
    screen.A = Dictionary(S=Name.Rendition, OP=1 if mime == "video/mp4" else 0, R=rendition, AN=screen)
    rows.append(screen)
for rendition in [Dictionary(S=Name.SR, R=Array([])), Dictionary(S=Name.MR, C=Dictionary(S=Name.MCS, D=Dictionary(S=Name.MCD, CT=String("video/mp4"))))]:
    screen = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Screen, Rect=rect(len(rows)),
                                          P=pages[0].obj, Border=Array([0, 0, 1])))
    screen.A = Dictionary(S=Name.Rendition, OP=0, R=rendition, AN=screen)
    rows.append(screen)
pages[0].Annots = pdf.make_indirect(Array([pdf.make_indirect(r) if not r.is_indirect else r for r in rows]))
pdf.save(out)
saved = pikepdf.open(out)
print(" ".join(str(a.A.R.C.D.EF.F.objgen[0]) for a in saved.pages[0].Annots if a.Subtype == Name.Screen and a.A.R.S == Name.MR and a.A.R.C.S == Name.MCD))
)PY";

enum Row { GoTo10, JavaScript, Https, Js, File, Smb, MailtoAttach, HttpsUtf8, RemotePdf, RemoteScript, RemoteMissing,
           Launch, ScreenMp4, ScreenDesktop, ScreenSelector, ScreenSection, RowCount };

// Answers the question boxes that come up with Yes or No.
class Answerer {
public:
    explicit Answerer(bool yes) : m_yes(yes)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QuestionMessageDialog*>(widget);
                if (!box || !box->isVisible())
                    continue;
                questions << box->GetMessageLabel()->text();
                if (m_yes && box->GetYesButton())
                    box->GetYesButton()->click();
                else
                    box->reject();
            }
        });
        m_timer.start(10);
    }
    QStringList questions;

private:
    bool m_yes;
    QTimer m_timer;
};

class LinkScreenActionsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists("/usr/bin/python3") || !HasProgram("qpdf"))
            GTEST_SKIP() << "python3 with pikepdf or qpdf missing";
        QByteArray out;
        if (!RunProgram("/usr/bin/python3", {"-c", "import pikepdf"}, &out))
            GTEST_SKIP() << "pikepdf missing";
        ASSERT_TRUE(m_dir.isValid());
        const QString folder = m_dir.path();
        m_media = QByteArray("\x00\x00\x00\x18" "ftypmp42 movie bytes", 24);
        WriteFile(folder + "/media.bin", m_media);
        const QString fixture = folder + "/actions.pdf";
        ASSERT_TRUE(RunProgram("/usr/bin/python3", {"-c", kFixtureScript, fixture, folder + "/media.bin"}, &out))
            << out.constData();
        m_streams = QString::fromLatin1(out).trimmed().split(' ');
        ASSERT_TRUE(QDir(folder).mkpath("sub"));
        ASSERT_TRUE(QDir(folder).mkpath("dir with space"));
        ASSERT_TRUE(QFile::copy(fixture, folder + "/sub/other.pdf"));
        WriteFile(folder + "/script.sh", "#!/bin/sh\ntouch pwned\n");
        // The launch target writes each argument on a line of its own.
        const QString recorder = folder + "/dir with space/recorder";
        WriteFile(recorder, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
        QFile::setPermissions(recorder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The view opens a copy beside the fixture, so relative targets resolve here.
        ASSERT_TRUE(m_view.Open(fixture, m_dir));
        ASSERT_TRUE(m_view.WaitLoaded(1));
        for (AnnotationViewItem* item : m_view.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetPageNo() == 1)
                m_items.append(item);
        ASSERT_EQ(m_items.size(), int(RowCount));
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void ClickRow(int row)
    {
        AnnotationViewItem* item = m_items.at(row);
        m_view.Click(item->mapToScene(item->GetBorderRect().center()));
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
    ControllerView m_view;
    QList<AnnotationViewItem*> m_items;
    QByteArray m_media;
    QStringList m_streams;
};

TEST_F(LinkScreenActionsTest, EachActionRunsOnlyInItsSafeForm)
{
    ActionExecuter* executer = m_view.View()->GetActionExecuter();
    ASSERT_TRUE(executer);
    QSignalSpy executed(executer, &ActionExecuter::ActionExecuted);
    UrlRecorder recorder({"file", "http", "https", "mailto", "javascript", "smb"});

    ClickRow(JavaScript); // not wrapped: nothing runs
    EXPECT_TRUE(recorder.urls.isEmpty());
    EXPECT_EQ(executed.count(), 0);

    ClickRow(Https);
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].toString(), "https://example.org/a?b=c");
    m_view.TakeErrors();
    for (Row row : {Js, File, Smb, MailtoAttach})
        ClickRow(row);
    EXPECT_EQ(recorder.urls.size(), 1) << "unsafe addresses reached the desktop";
    EXPECT_EQ(m_view.TakeErrors().size(), 4) << "one message for each refused address";

    // Upper-case scheme and UTF-8 bytes: the same characters reach the desktop.
    ClickRow(HttpsUtf8);
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[1].scheme(), "https");
    EXPECT_EQ(recorder.urls[1].path(), QString::fromUtf8("/\xc3\xbc"));
    recorder.urls.removeLast();

    // A PDF opens in a tab of the application, never through the desktop.
    QSignalSpy tabs(m_view.View(), &BasicDocView::OpenFilesRequest);
    ClickRow(RemotePdf); // /NewWindow true is kept, not used
    EXPECT_EQ(recorder.urls.size(), 1);
    ASSERT_EQ(tabs.count(), 1);
    const auto requests = tabs[0][0].value<FilePathsAndSourceNames>();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].filePath, QDir(m_dir.path()).absoluteFilePath("sub/other.pdf"));
    ClickRow(RemoteMissing);
    EXPECT_EQ(recorder.urls.size(), 1);
    m_view.TakeErrors();
    // A script is a program: never handed to the desktop, not even asked
    // about; a message names it.
    ClickRow(RemoteScript);
    EXPECT_EQ(recorder.urls.size(), 1);
    const QStringList refusal = m_view.TakeErrors();
    ASSERT_EQ(refusal.size(), 1);
    EXPECT_TRUE(refusal[0].contains(QDir(m_dir.path()).absoluteFilePath("script.sh"))) << refusal[0].toStdString();
    {
        // A user set to say Yes meets no question (the message is closed
        // by the fixture).
        Answerer yes(true);
        ClickRow(RemoteScript);
        EXPECT_EQ(recorder.urls.size(), 1);
        EXPECT_TRUE(yes.questions.isEmpty());
        EXPECT_EQ(m_view.TakeErrors().size(), 1);
    }
    EXPECT_EQ(tabs.count(), 1);
    // Announced: the two https addresses and the PDF opened.
    EXPECT_EQ(executed.count(), 3);

    // The launch: nothing without yes; with yes the words of the command line
    // (split at spaces, double quotes grouping) as the argument vector, never
    // seen by a shell.
    const QString args = m_dir.path() + "/dir with space/args.txt";
    ClickRow(Launch);
    EXPECT_FALSE(QFileInfo::exists(args));
    {
        m_view.SetClosingBoxes(false);
        Answerer yes(true);
        ClickRow(Launch);
        m_view.SetClosingBoxes(true);
        ASSERT_EQ(yes.questions.size(), 1);
        EXPECT_TRUE(yes.questions[0].contains("Argument 2: b c"));
        EXPECT_TRUE(yes.questions[0].contains("Argument 3: $(touch"));
    }
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo(args).size() && waited.elapsed() < 300000)
        QTest::qWait(20);
    QFile written(args);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("a\nb c\n$(touch\npwned)\n"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/pwned"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/dir with space/pwned"));
    EXPECT_FALSE(QFileInfo::exists("pwned"));

    // Go-tos to page 11 of ten and to a remote destination do nothing.
    {
        PdfDocument* doc = m_view.Doc();
        const int count = executed.count();
        auto* eleven = new PDFGoToAction(11, doc);
        EXPECT_EQ(eleven->GetDestinationPageNo(nullptr), 11u);
        executer->ExecuteAction(eleven);
        Error error;
        auto* remote = new PDFGoToAction(
            std::make_shared<DOD::DAL::GoToAction>(doc->CreateRemoteDestination(3, &error)), doc, doc);
        EXPECT_EQ(remote->GetDestinationPageNo(nullptr), 0u);
        executer->ExecuteAction(remote);
        EXPECT_EQ(executed.count(), count);
        EXPECT_EQ(m_view.View()->GetCurrentPageNo(), 1u);
    }

    // Last, since the view then shows page 10: the go-to, announced once.
    const int before = executed.count();
    ClickRow(GoTo10);
    EXPECT_EQ(m_view.View()->GetCurrentPageNo(), 10u);
    EXPECT_EQ(executed.count(), before + 1);
}

TEST_F(LinkScreenActionsTest, ScreensPlayTheirClipFromThePrivateFolder)
{
    UrlRecorder recorder({"file"});
    ClickRow(ScreenMp4); // /OP 1 (stop) still plays
    ClickRow(ScreenMp4);
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0], recorder.urls[1]) << "exported once for two clicks";
    const QString path = recorder.urls[0].toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath() + "/", GetTempDirPath());
    EXPECT_TRUE(path.endsWith(".mp4"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QByteArray decoded;
    ASSERT_TRUE(RunProgram("qpdf", {"--show-object=" + m_streams.value(0), "--filtered-stream-data",
                                    m_dir.filePath("open-actions.pdf")}, &decoded));
    QFile played(path);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    EXPECT_EQ(played.readAll(), decoded);
    EXPECT_EQ(decoded, m_media);
    played.close();
    ASSERT_TRUE(QFile::remove(path));
    ClickRow(ScreenMp4);
    ASSERT_EQ(recorder.urls.size(), 3);
    EXPECT_TRUE(QFileInfo(recorder.urls[2].toLocalFile()).isFile());

    // A selector rendition and a clip section play nothing.
    ClickRow(ScreenSelector);
    ClickRow(ScreenSection);
    EXPECT_EQ(recorder.urls.size(), 3);

    // The desktop entry named "../../x.desktop": nothing outside the private
    // folder, and opened only after yes.
    const QString outside = QDir::cleanPath(GetTempDirPath() + "../../x.desktop");
    ClickRow(ScreenDesktop); // No
    EXPECT_EQ(recorder.urls.size(), 3);
    {
        m_view.SetClosingBoxes(false);
        Answerer yes(true);
        ClickRow(ScreenDesktop);
        m_view.SetClosingBoxes(true);
        EXPECT_EQ(yes.questions.size(), 1);
    }
    ASSERT_EQ(recorder.urls.size(), 4);
    EXPECT_EQ(QFileInfo(recorder.urls[3].toLocalFile()).absolutePath() + "/", GetTempDirPath());
    // A desktop entry is no media: neither its name nor its type gives the
    // extension.
    EXPECT_TRUE(recorder.urls[3].toLocalFile().endsWith(".bin"));
    EXPECT_FALSE(QFileInfo::exists(outside));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
