// The questions and messages by which what a PDF names reaches the user:
// every question kind answered with a single Space, Return or Escape as a
// user presses them on a question just shown (none may mean Yes), PDF text
// shown on one line, names reduced to plain file names, the kinds the
// questions name, programs a go-to names, mailto addresses with attachment
// keys in every spelling and addresses too long for the desktop. The desktop
// is a URL recorder; the information boxes are answered by a timer.

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Widgets/DialogButtons.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Answers what comes up while it lives: a question with `key` (pressed as
// DialogTest::PressOnBox does), an information or error box with OK. Keeps
// the texts.
class Boxes {
public:
    // Works by polling: every 10 ms the timer walks the visible top-level widgets and answers the
    // boxes it knows. The timer fires only while an event loop runs, which an open modal dialog
    // provides, so a Boxes object must exist before the call that raises the dialog. Without it
    // nobody would press a button and the test would hang.
    explicit Boxes(Qt::Key key = Qt::Key_Escape)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, key] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                // Pressing a key or button may itself run events, and then the timer can fire
                // again inside this handler. Skipping m_busy keeps the box being answered from
                // being recorded and pressed a second time, which would spoil the counts the tests
                // compare.
                if (!widget->isVisible() || widget == m_busy)
                    continue;
                m_busy = widget;
                if (auto* question = qobject_cast<QuestionMessageDialog*>(widget)) {
                    // The text is copied before the press, because the box may be gone once it has
                    // been answered.
                    questions << question->GetMessageLabel()->text();
                    DialogTest::PressOnBox(question, key);
                } else if (auto* info = qobject_cast<InfoMessageDialog*>(widget)) {
                    messages << info->GetMessageLabel()->text();
                    info->GetOkButton()->click();
                } else if (auto* error = qobject_cast<ErrorMessageDialog*>(widget)) {
                    // Error boxes go into the same list as information boxes, so a test that
                    // counts messages counts both.
                    messages << error->GetMessageLabel()->text();
                    error->GetOkButton()->click();
                }
                m_busy = nullptr;
            }
        });
        m_timer.start(10);
    }
    QStringList questions;
    QStringList messages;

private:
    QTimer m_timer;
    // The widget being answered at the moment, null between answers. It is compared by address and
    // not owned.
    QWidget* m_busy = nullptr;
};

// Has to return void, because a failing ASSERT leaves only the function it stands in; the calling
// test goes on after such a failure. Empty permissions mean that the file keeps those it was
// created with.
void Write(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Set after writing and closing, so a mode without owner write access, as in the group.txt
    // case, cannot get in the way of writing the bytes.
    if (permissions) {
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    }
}

// The engines run for the private temporary folder and the PDF check.
class PdfQuestions : public DocumentTest {};

QString Temporary(const QString& prefix)
{
    return GetTempFilePath(prefix, QString());
}

// Every question kind of the program that a PDF can bring up, each as the
// real routine raises it; a single key on the question leaves nothing
// started, opened or handed to the desktop.
TEST_F(PdfQuestions, SpaceReturnAndEscapeNeverAnswerYes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Marker file that the launch, attachment and clip payloads would create if they ran. One
    // check at the end of the test therefore covers these kinds under all three keys.
    const QString touched = dir.filePath(QStringLiteral("ran"));
    // Nothing is written at this path; it serves as the document whose folder the relative name
    // notes.txt belongs to.
    const QString document = dir.filePath(QStringLiteral("doc.pdf"));
    Write(dir.filePath(QStringLiteral("notes.txt")), "plain notes\n");
    const QByteArray desktopEntry = "[Desktop Entry]\nType=Application\nName=x\nExec=touch " + touched.toUtf8() + "\n";
    struct Kind {
        const char* what;
        // Called once per key, so three times for each kind; a callback must therefore set up anew
        // whatever it hands over.
        std::function<bool()> raise; // answers whether something was opened or started
    };
    const std::vector<Kind> kinds = {
        {"launch",
         [&] { return Util::StartPdfProgram(QStringLiteral("/bin/sh -c \"touch '%1'\"").arg(touched), document); }},
        {"remote go-to", [&] { return Util::OpenPdfRemoteFile(QStringLiteral("notes.txt"), document, {}); }},
        {"attachment open",
         [&] {
             // A new path is requested and the file written on each call, so no run depends on
             // what became of the file in the run before.
             const QString path = Temporary(QStringLiteral("attachment"));
             Write(path, desktopEntry);
             return Util::OpenPdfExportedFile(path, QStringLiteral("x.desktop"), QString(), {}, nullptr);
         }},
        {"clip open",
         [&] {
             const QString path = Temporary(QStringLiteral("export"));
             // The bytes are a shell script while the name and the claimed type say video, so a
             // wrongly accepted question would hand over something that can run.
             Write(path, "#!/bin/sh\ntouch " + touched.toUtf8() + "\n");
             return Util::OpenPdfExportedFile(path, QStringLiteral("clip.mp4"), QStringLiteral("video/mp4"), {},
                                              nullptr);
         }},
    };
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + ", key " + QKeySequence(key).toString().toStdString());
            // Recorder and boxes are made anew for each of the 12 combinations, so the counts
            // below belong to one question and a failure names its kind and key.
            UrlRecorder desktop({QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")});
            Boxes boxes(key);
            EXPECT_FALSE(kind.raise());
            // Delivers events still queued after the call, so late effects show up before the
            // counts are checked.
            QApplication::processEvents();
            EXPECT_EQ(boxes.questions.size(), 1);
            EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
        }
    }
    QTest::qWait(200); // a started program would have run by now
    EXPECT_FALSE(QFileInfo::exists(touched));
}

TEST_F(PdfQuestions, PdfTextIsShownOnOneLineOfAtMost300Characters)
{
    // Mixes line breaks, a tab and an escape character with readable words, then adds 2000 letters
    // so that the text is certain to be cut.
    const QString crafted =
        QStringLiteral("x\nDo you trust this?\r\n\tYes is safe\x1b[0m") + QString(2000, QLatin1Char('a'));
    // Each control character becomes one space and runs are not merged: "b\r\nc" gives "b  c" with
    // two spaces. The limit includes the ellipsis: 300 letters stay whole, 301 become 299 plus
    // U+2026. The Unicode line and paragraph separators count as breaks too. The literal is split
    // after \x01 because the following "e" would be read as another hex digit.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a\nb\r\nc\td\x01"
                        "e"),
         QStringLiteral("a b  c d e")},
        {QString(300, QLatin1Char('b')), QString(300, QLatin1Char('b'))},
        {QString(301, QLatin1Char('b')), QString(299, QLatin1Char('b')) + QChar(0x2026)},
        {QString::fromUtf8("l\xe2\x80\xa8p\xe2\x80\xa9q"), QStringLiteral("l p q")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::OneLine(c.text), c.expected) << c.text.left(20).toStdString();

    // The launch question: each text from the PDF on one line of its own.
    Boxes boxes(Qt::Key_Escape);
    // The line break sits inside the quoted program name and the crafted text inside the second
    // pair of quotes, so both the program line and the argument line of the question are put to
    // the test.
    EXPECT_FALSE(Util::StartPdfProgram(QStringLiteral("\"/bin/e\ncho\" \"%1\"").arg(crafted), QString()));
    ASSERT_EQ(boxes.questions.size(), 1);
    // Blank lines between paragraphs are dropped, so the count of four covers lines with text. A
    // break leaking out of the program name or the argument would raise it.
    const QStringList lines = boxes.questions[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << boxes.questions[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("/bin/e cho"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Argument 1: x Do you trust this?  ")));
    // The limit applies to the PDF's text alone: the label has 12 characters, so the line may
    // reach 312.
    EXPECT_LE(lines[2].size(), int(QStringLiteral("Argument 1: ").size()) + 300);
    EXPECT_TRUE(lines[2].endsWith(QChar(0x2026)));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QChar(0x1b)));
}

TEST_F(PdfQuestions, NamesFromAPdfBecomePlainFileNames)
{
    // Both slash and backslash separate folders, and leading dots and spaces go, so ". .x" gives
    // "x". Control characters are removed here, not turned into spaces as in OneLine. If nothing
    // is left, the name is "attachment". Cutting keeps the suffix: 396 letters plus ".pdf" become
    // 251 plus 4, which is 255. The explicit length 11 carries the text past its embedded zero
    // byte.
    const struct {
        QString name;
        QString plain;
    } cases[] = {
        {QStringLiteral("a/b.pdf"), QStringLiteral("b.pdf")},
        {QStringLiteral("../../x.desktop"), QStringLiteral("x.desktop")},
        {QStringLiteral("/etc/x"), QStringLiteral("x")},
        {QStringLiteral("dir\\sub\\win.doc"), QStringLiteral("win.doc")},
        {QStringLiteral(".bashrc"), QStringLiteral("bashrc")},
        {QStringLiteral("...hidden"), QStringLiteral("hidden")},
        {QStringLiteral(". .x"), QStringLiteral("x")},
        {QStringLiteral(""), QStringLiteral("attachment")},
        {QStringLiteral("a/"), QStringLiteral("attachment")},
        {QStringLiteral(".."), QStringLiteral("attachment")},
        {QStringLiteral("..."), QStringLiteral("attachment")},
        {QString::fromUtf8("n\x00"
                           "ul\x01\x1f\x7f.txt",
                           11),
         QStringLiteral("nul.txt")},
        {QStringLiteral("line\nbreak.txt"), QStringLiteral("linebreak.txt")},
        {QString(396, QLatin1Char('n')) + QStringLiteral(".pdf"),
         QString(251, QLatin1Char('n')) + QStringLiteral(".pdf")},
        {QString(300, QChar(0x00e9)), QString(127, QChar(0x00e9))},
        {QString::fromUtf8("r\xc3\xa9sum\xc3\xa9.txt"), QString::fromUtf8("r\xc3\xa9sum\xc3\xa9.txt")},
    };
    for (const auto& c : cases) {
        const QString plain = Util::PlainFileName(c.name);
        EXPECT_EQ(plain, c.plain) << c.name.left(40).toStdString();
        EXPECT_FALSE(plain.contains(QLatin1Char('/')));
        EXPECT_FALSE(plain.startsWith(QLatin1Char('.')));
        // The limit is in UTF-8 bytes, not characters. An "é" takes two bytes, so 300 of them are
        // cut to 127, which is 254 bytes; one more would make 256.
        EXPECT_LE(plain.toUtf8().size(), 255);
    }
}

// The polyglots of the go-to and attachment roads: the question names the
// kind the sniffing found, never "application/pdf" for a file that is none.
TEST_F(PdfQuestions, QuestionsNameTheSniffedKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString document = dir.filePath(QStringLiteral("doc.pdf"));
    // Three of the four contents hold "%PDF-" somewhere without being a PDF, so finding that
    // marker must not decide the kind. The byte arrays with zero bytes need an explicit length, or
    // they would end at the first zero.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* kind;
    } cases[] = {
        {"page.html", "<!DOCTYPE html>\n<html><!-- %PDF-1.7 --><body>x</body></html>\n", "text/html"},
        {"notes.txt", "Notes: %PDF-1.7 is how a PDF starts, says this text\n", "text/plain"},
        {"data.bin", QByteArray("\x01\x02\x03%PDF-1.4\x00\xff\xfe", 13), "unknown data"},
        {"song.dat", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00\xff\xfb\x90\x64", 14) + QByteArray(413, '\0'),
         "audio/mpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        Write(path, c.bytes);
        // Sniffed directly first, so a failure shows whether the kind itself is wrong or just the
        // wording of the question built from it.
        const Util::PdfTargetContent content = Util::SniffPdfTarget(path);
        EXPECT_NE(content.kind, Util::PdfTargetContent::Pdf);
        EXPECT_EQ(Util::KindText(content), QString::fromLatin1(c.kind));
        UrlRecorder desktop({QStringLiteral("file")});
        Boxes boxes(Qt::Key_Escape);
        EXPECT_FALSE(Util::OpenPdfRemoteFile(path, document, {}));
        ASSERT_EQ(boxes.questions.size(), 1);
        EXPECT_TRUE(boxes.questions[0].contains(QStringLiteral("Its type is %1.").arg(QLatin1String(c.kind))))
            << boxes.questions[0].toStdString();
        EXPECT_FALSE(boxes.questions[0].contains(QLatin1String("application/pdf")));
        // The same bytes exported from the PDF (no claimed type): the same kind.
        if (content.kind == Util::PdfTargetContent::Other) {
            const QString exported = Temporary(QStringLiteral("attachment"));
            Write(exported, c.bytes);
            EXPECT_FALSE(Util::OpenPdfExportedFile(exported, QString::fromLatin1(c.name), QString(), {}, nullptr));
            ASSERT_EQ(boxes.questions.size(), 2);
            EXPECT_TRUE(boxes.questions[1].contains(QStringLiteral("of the type %1.").arg(QLatin1String(c.kind))))
                << boxes.questions[1].toStdString();
        }
        EXPECT_TRUE(desktop.urls.isEmpty());
    }
}

// A go-to target that would run as a program is refused with a message,
// whatever its name; nothing reaches the desktop and nothing is asked.
TEST_F(PdfQuestions, ProgramsAGoToNamesAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString document = dir.filePath(QStringLiteral("doc.pdf"));
    // Owner read and write are kept beside the execute bit, so the file stays readable for the
    // sniffing.
    const QFileDevice::Permissions exec = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Each case has its own ground for refusal: an owner execute bit without "#!", an execute bit
    // for the group alone, "#!" without any execute bit, a desktop entry by name and content, the
    // same content under .txt, and an ELF header. "%PDF-1.7" inside three of them must not rescue
    // them.
    const struct {
        const char* name;
        QByteArray bytes;
        QFileDevice::Permissions permissions;
    } cases[] = {
        {"poly.sh", "# %PDF-1.7\ntouch pwned\n", exec},
        {"group.txt", "plain words\n", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup},
        {"script.txt", "#!/bin/sh\n# %PDF-1.7\ntouch pwned\n", {}},
        {"entry.desktop", "[Desktop Entry]\nType=Application\nExec=touch pwned\n", {}},
        {"entry.txt", "[Desktop Entry]\n# %PDF-1.7\nType=Application\nExec=touch pwned\n", {}},
        {"elf.dat",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\x00",
                    8) +
             QByteArray(120, '\0'),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(dir.filePath(QString::fromLatin1(c.name)), c.bytes, c.permissions);
        UrlRecorder desktop({QStringLiteral("file")});
        // Should a question appear against expectation, Space answers it and its text is recorded,
        // so the test fails with that text instead of hanging.
        Boxes boxes(Qt::Key_Space);
        EXPECT_FALSE(Util::OpenPdfRemoteFile(QString::fromLatin1(c.name), document, {}));
        EXPECT_TRUE(boxes.questions.isEmpty()) << boxes.questions.value(0).toStdString();
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_TRUE(boxes.messages[0].contains(QLatin1String("program or a script")));
        // The call was given a bare file name, yet the message must show the full path, which
        // proves that the name was resolved against the document's folder.
        EXPECT_TRUE(boxes.messages[0].contains(dir.filePath(QString::fromLatin1(c.name))));
        EXPECT_TRUE(desktop.urls.isEmpty());
    }
}

TEST_F(PdfQuestions, MailtoAttachmentsInEverySpellingAndOverlongAddressesGetAMessage)
{
    // The key counts after "?", "&" or ";", in any letter case, with spaces around it and even
    // without a value. Encoding does not hide it: %61 is "a", %3D is "=", %26 is "&". The form
    // %2526 becomes %26 and then "&", so a single round of decoding would miss it.
    const char* refused[] = {
        "mailto:a@b?attach=/etc/passwd",
        "mailto:a@b?subject=x&attachment=/home/u/.ssh/id_rsa",
        "mailto:a@b?subject=x;attach=/etc/passwd",
        "mailto:a@b;attach=/etc/passwd",
        "mailto:a@b?attach%3D/etc/passwd",
        "mailto:a@b?subject=x%26attach=/etc/passwd",
        "mailto:a@b?%61ttach=/etc/passwd",
        "mailto:a@b?subject=x%2526attach%253D/etc/passwd",
        "MAILTO:a@b?ATTACH=/etc/passwd",
        "mailto:a@b?Attachment=/etc/passwd",
        "mailto:a@b?subject=x& attach =/etc/passwd",
        "mailto:a@b?attach",
    };
    for (const char* uri : refused) {
        SCOPED_TRACE(uri);
        UrlRecorder desktop({QStringLiteral("mailto")});
        Boxes boxes;
        EXPECT_FALSE(Util::OpenPdfUri(QString::fromLatin1(uri)));
        EXPECT_TRUE(desktop.urls.isEmpty());
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_TRUE(boxes.messages[0].startsWith(QLatin1String("This address is not opened:")));
    }
    // The counterpart: "attach" within a value, or as the mailbox name, is no attachment key, so
    // these addresses must reach the desktop without a message.
    for (const char* uri : {"mailto:a@b?subject=attached%20notes&body=see%20attachment", "mailto:attach@b.org"}) {
        SCOPED_TRACE(uri);
        UrlRecorder desktop({QStringLiteral("mailto")});
        Boxes boxes;
        EXPECT_TRUE(Util::OpenPdfUri(QString::fromLatin1(uri)));
        EXPECT_EQ(desktop.urls.size(), 1);
        EXPECT_TRUE(boxes.messages.isEmpty());
    }

    // 200,000 characters: more than the desktop's opener can be given.
    const QString longUri = QStringLiteral("https://example.org/?q=") + QString(200000, QLatin1Char('x'));
    UrlRecorder desktop({QStringLiteral("https")});
    Boxes boxes;
    EXPECT_FALSE(Util::OpenPdfUri(longUri));
    EXPECT_TRUE(desktop.urls.isEmpty());
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QLatin1String("too long"))) << boxes.messages[0].left(200).toStdString();
    // Bounds the message itself: it must not repeat the 200,023 characters of the address, which
    // no box could show.
    EXPECT_LE(boxes.messages[0].size(), 500);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
