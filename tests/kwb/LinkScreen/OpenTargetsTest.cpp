// What a PDF names or carries, opened as the user opens it: links to other
// files, screens with clips, a sound, and attachments of the preview dock,
// each holding a polyglot (a script or desktop entry that claims to be a
// PDF or starts like a WAV), a real document or real media under a name
// that may or may not fit it. The desktop is a URL recorder, a tab of the
// application is the request the view or the panel sends to the main
// window, and every question is answered by a timer, first No, then Yes.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"

#include "KWB/Annotations/Link/LinkAnnotationViewItem.h"
#include "KWB/Annotations/Screen/ScreenAnnotationViewItem.h"
#include "KWB/Annotations/Sound/SoundAnnotationViewItem.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/PreviewPanel/AttachmentsWidget.h"
#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/TableWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <sys/stat.h>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Turns one table of cases into a PDF, opens each case and checks whether its target ends in a
// tab, on the desktop or in a refusal. The PDF builder, the setup and the runner walk the same
// table in the same order, which is how a case finds its annotation. A case with a question is run
// twice, first declined and then accepted, with the recorded tabs and addresses cleared before
// each run. Sample contents are put together from byte strings with explicit lengths, so zero
// bytes inside them survive. A separate test checks the mapping from media types to file
// extensions.
std::string Bin(const char* data, std::size_t size)
{
    return std::string(data, size);
}

// Takes the bytes out by shifting, low byte first, so the result does not depend on the machine's
// byte order: 8000 is 0x1F40 and gives 40 1F 00 00.
std::string Le32(quint32 v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return Bin(b, 4);
}

// A PCM WAV of 8 kHz, mono, 8 bits whose data chunk holds `samples`.
std::string Wav(const std::string& samples)
{
    // The rate stands twice, as samples and as bytes per second; the two are equal for one channel
    // of one byte.
    const std::string fmt = "fmt " + Le32(16) + Bin("\x01\x00\x01\x00", 4) + Le32(8000) + Le32(8000) +
                            Bin("\x01\x00\x08\x00", 4);
    const std::string data = "data" + Le32(quint32(samples.size())) + samples;
    // The RIFF size counts what follows it. For 800 samples that is 4 for WAVE, 24 for the format
    // chunk and 808 for the data chunk, 836 in all.
    return "RIFF" + Le32(quint32(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

// The PDF signature is on the second line, behind a comment sign, so the text is still a working
// script while a search of its first bytes finds %PDF-.
const std::string kScript = "#!/bin/sh\n# %PDF-1.7\ntouch pwned\n";
const std::string kDesktop = "[Desktop Entry]\n# %PDF-1.7\nType=Application\nName=x\nExec=touch pwned\n";
// The script is the sample data of a well-formed WAV; its leading newline puts the #! on a line of
// its own after the binary header.
const std::string kWavScript = Wav("\n#!/bin/sh\ntouch pwned\n");
const std::string kWav = Wav(std::string(800, '\x80'));
const std::string kMp3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + Bin("\xff\xfb\x90\x64", 4) +
                         std::string(413, '\0');
// The filler makes the sizes true: the list holds 4 + 4 + 4 + 176 = 188 bytes, and the RIFF chunk
// 4 + 4 + 4 + 188 = 200.
const std::string kAvi = "RIFF" + Le32(200) + "AVI LIST" + Le32(188) + "hdrlavih" + Le32(56) + std::string(176, '\0');
// The first box is 0x18 = 24 bytes long, its own size field included: 4 + 8 + 4 + 8. An empty box
// of 8 bytes follows.
const std::string kMp4 = Bin("\x00\x00\x00\x18", 4) + "ftypisom" + Le32(0) + "isommp41" + Bin("\x00\x00\x00\x08", 4) +
                         "free";

std::string RealPdf()
{
    const QByteArray pdf = OnePagePdf("/MediaBox [0 0 200 200]", "0 0 1 rg 20 20 100 100 re f");
    return std::string(pdf.constData(), std::size_t(pdf.size()));
}

// Decides both how the PDF carries the target and which call opens it in Run. Only Link targets
// lie on disk beside the document; the other three are streams inside it.
enum Source { Link, Screen, Sound, Attachment };
// OwnFile is the named file itself sent to the desktop, SystemFile a private copy under a
// generated name. Tab is a request to the main window, and Refused is a message with no question
// and nothing opened.
enum Outcome { OwnFile, SystemFile, Tab, Refused };

// Attachment names must differ from one another, because Run finds the row by its text, and so
// must link names, because the files share one folder.
struct Case {
    const char* what;
    Source source;
    const char* name;   // the file the PDF names or carries
    std::string bytes;  // its content
    const char* type;   // a screen clip's /CT, "" for none
    bool asked;         // a question comes first
    Outcome outcome;    // after yes, or without a question
    const char* suffix; // of a file of this system's naming; "" for the target itself
    const char* kind;   // the kind a question names
};

// The order matters: an annotation's index is the number of cases before it that are not
// attachments.
std::vector<Case> Cases()
{
    // The same WAV bytes named .jar show the rule. As a link target the file is opened under its
    // own misleading name, so a question comes first; as an attachment it is copied out with the
    // suffix wav and needs none. A clip is questioned when its declared type does not fit its
    // bytes, as with MP3 data called video/mp4, but not when it declares no type.
    return {
        {"shell script claiming %PDF-, go-to target", Link, "poly.sh", kScript, "", false, Refused, "", ""},
        {"desktop entry claiming %PDF-, go-to target", Link, "poly.desktop", kDesktop, "", false, Refused, "", ""},
        {"WAV-headed script, clip without type", Screen, "x.sh", kWavScript, "", false, SystemFile, "wav", ""},
        {"WAV-headed script, octet-stream clip", Screen, "x.desktop", kWavScript, "application/octet-stream", true,
         SystemFile, "wav", "audio/x-wav"},
        {"sound with /CO desktop and a WAV header", Sound, "", kWavScript, "", false, SystemFile, "wav", ""},
        {"real PDF named .pdf, go-to target", Link, "real.pdf", RealPdf(), "", false, Tab, "", ""},
        {"PDF named .txt, go-to target", Link, "pdf.txt", RealPdf(), "", false, Tab, "pdf", ""},
        {"PDF after 200 bytes of junk, go-to target", Link, "junk.dat", std::string(200, '#') + "\n" + RealPdf(), "",
         false, Tab, "pdf", ""},
        {"WAV named .wav, attachment", Attachment, "sound.wav", kWav, "", false, SystemFile, "wav", ""},
        {"WAV named .jar, attachment", Attachment, "sound.jar", kWav, "", false, SystemFile, "wav", ""},
        {"WAV named .jar, go-to target", Link, "sound.jar", kWav, "", true, OwnFile, "", "audio/x-wav"},
        {"MP3 clip of the table's type", Screen, "song.mp3", kMp3, "audio/mpeg3", false, SystemFile, "mp3", ""},
        {"MP3 clip without type", Screen, "track.dat", kMp3, "", false, SystemFile, "mp3", ""},
        {"MP3 clip claiming to be video", Screen, "song.mp4", kMp3, "video/mp4", true, SystemFile, "mp3", "audio/mpeg"},
        {"AVI clip without type", Screen, "clip.avi", kAvi, "", false, SystemFile, "avi", ""},
        {"MP4 clip without type", Screen, "clip.dat", kMp4, "", false, SystemFile, "mp4", ""},
        {"desktop entry with %PDF- in its first kilobyte, attachment", Attachment, "x.desktop", kDesktop, "", true,
         SystemFile, "bin", "application/x-desktop"},
        {"shell script with %PDF- in its first kilobyte, attachment", Attachment, "y.pdf", kScript, "", true,
         SystemFile, "bin", "application/x-shellscript"},
        {"real PDF, attachment", Attachment, "inner.pdf", RealPdf(), "", false, Tab, "pdf", ""},
        {"PDF clip", Screen, "doc.pdf", RealPdf(), "application/pdf", false, Tab, "pdf", ""},
    };
}

// Writes a PDF literal string without escaping, so the text must hold no backslash or unbalanced
// parenthesis.
std::string Str(const char* text)
{
    return "(" + std::string(text) + ")";
}

// One page; an annotation for each link, screen and sound case, in case
// order, 100 x 12 points each; the attachment cases in the name tree.
QByteArray CasesPdf(const std::vector<Case>& cases)
{
    // Reserves objects 1 to 3 for the catalog, the page tree and the page. They are filled in
    // last, when the lists of annotations and names are complete.
    std::vector<std::string> objects(3);
    std::string annots, names;
    int row = 0;
    // Object numbers start at 1, so the size after the push is the new object's number; the first
    // one added here is 4.
    auto add = [&](const std::string& body) {
        objects.push_back(body);
        return int(objects.size());
    };
    auto stream = [&](const std::string& dict, const std::string& data) {
        return add("<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    };
    for (const Case& c : cases) {
        // Row 0 spans 770 to 782 and row 1 spans 756 to 768: steps of 14 leave a gap of 2 between
        // rectangles 12 high.
        const std::string rect = "/Rect [10 " + std::to_string(770 - row * 14) + " 110 " +
                                 std::to_string(782 - row * 14) + "]";
        int annot = 0;
        if (c.source == Link) {
            annot = add("<< /Type /Annot /Subtype /Link " + rect + " /Border [0 0 1] /A << /S /GoToR /F " +
                        Str(c.name) + " /D [0 /Fit] >> >>");
        } else if (c.source == Screen) {
            const int data = stream("/Type /EmbeddedFile", c.bytes);
            const std::string type = *c.type ? " /CT " + Str(c.type) : std::string();
            // The action's /AN must point back to its own annotation, so the number is worked out
            // before the object exists. Nothing may be added between this line and the add below.
            annot = int(objects.size()) + 1;
            add("<< /Type /Annot /Subtype /Screen " + rect + " /P 3 0 R /A << /S /Rendition /OP 0 /AN " +
                std::to_string(annot) + " 0 R /R << /S /MR /C << /Type /MediaClip /S /MCD" + type +
                " /D << /Type /Filespec /F " + Str(c.name) + " /UF " + Str(c.name) + " /EF << /F " +
                std::to_string(data) + " 0 R >> >> /P << /TF (TEMPACCESS) >> >> >> >> >>");
        } else if (c.source == Sound) {
            // The bytes are a complete WAV, although the dictionary calls them raw samples and
            // names desktop as their compression.
            const int data = stream("/Type /Sound /R 8000 /C 1 /B 8 /E /Raw /CO /desktop", c.bytes);
            annot = add("<< /Type /Annot /Subtype /Sound " + rect + " /Name /Speaker /Sound " + std::to_string(data) +
                        " 0 R >>");
        } else {
            const int data = stream("/Type /EmbeddedFile /Params << /Size " + std::to_string(c.bytes.size()) + " >>",
                                    c.bytes);
            const int spec = add("<< /Type /Filespec /F " + Str(c.name) + " /UF " + Str(c.name) + " /EF << /F " +
                                 std::to_string(data) + " 0 R >> >>");
            names += Str(c.name) + " " + std::to_string(spec) + " 0 R ";
            // An attachment goes into the name tree alone and takes no row and no place in
            // /Annots.
            continue;
        }
        annots += std::to_string(annot) + " 0 R ";
        ++row;
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [" + names + "] >> >> >>";
    objects[1] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>";
    return BuildPdf(objects);
}

// Answers every question with Yes or No and keeps its text.
class Answerer {
public:
    // A question blocks its caller in a modal loop, so it is answered from a timer, which still
    // fires inside that loop. The object has to exist before the action is run.
    explicit Answerer(bool yes)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, yes] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QuestionMessageDialog*>(widget);
                // A box that has just been answered may still be visible on the next tick; m_last
                // keeps it from being answered and counted twice.
                if (!box || !box->isVisible() || box == m_last)
                    continue;
                m_last = box;
                // The text is taken before the click, which may close the box.
                questions << box->GetMessageLabel()->text();
                // Without a Yes button the answer falls back to No, and without either button to
                // reject, so the caller is not left waiting.
                if (yes && box->GetYesButton())
                    box->GetYesButton()->click();
                else if (box->GetNoButton())
                    box->GetNoButton()->click();
                else
                    box->reject();
                // Forgotten on the next turn of the event loop, so a later box at the same address
                // is answered too. With m_timer as context, the call is dropped if this object is
                // gone by then.
                QTimer::singleShot(0, &m_timer, [this] { m_last = nullptr; });
            }
        });
        m_timer.start(10);
    }
    QStringList questions;

private:
    QTimer m_timer;
    QWidget* m_last = nullptr;
};

// A file that cannot be opened gives a marker text, so it can't pass for an empty file in a
// comparison.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class OpenTargetsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_cases = Cases();
        // Link targets are read from disk, so they are written out; the other cases carry their
        // bytes in the PDF.
        for (const Case& c : m_cases)
            if (c.source == Link) {
                QFile file(m_dir.filePath(QString::fromLatin1(c.name)));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(c.bytes.data(), qint64(c.bytes.size()));
            }
        const QString fixture = WriteFixture(QStringLiteral("open-targets.pdf"), CasesPdf(m_cases));
        // The view opens a copy in m_dir, so the links' names resolve there.
        if (!m_cv.Open(fixture, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded(1));
        // Leaves question boxes to Answerer. The test switches this on just for the refused cases,
        // whose message it then fetches with TakeErrors.
        m_cv.SetClosingBoxes(false);
        m_panel = std::make_unique<AttachmentsWidget>(&m_modes);
        m_panel->SetDoc(m_cv.Doc());
        // The view and the panel report to the same list, so a test need not know which of them
        // asked for the tab.
        const auto record = [this](const FilePathsAndSourceNames& requests) {
            for (const FilePathsAndSourceName& request : requests)
                m_tabs << request;
        };
        QObject::connect(m_cv.View(), &BasicDocView::OpenFilesRequest, record);
        QObject::connect(m_panel.get(), &AttachmentsWidget::OpenFilesRequest, record);
    }
    // The panel works on the document held by m_cv and was given a pointer to m_modes, so it goes
    // before both.
    void TearDown() override { m_panel.reset(); }

    // With no match the result is nullptr, the casts in Run then fail too, and the run ends in
    // FAIL with the index.
    AnnotationViewItem* ItemAt(int index) const
    {
        for (AnnotationViewItem* item : m_cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation() && item->GetAnnotation()->GetAnnotationInfo().index == index)
                return item;
        return nullptr;
    }
    // Opens case `index` as the user does.
    void Run(std::size_t index)
    {
        int annot = 0;
        // Case 10, the WAV named .jar as a link target, has ten cases before it, two of them
        // attachments, so its annotation is number 8.
        for (std::size_t i = 0; i < index; ++i)
            annot += m_cases[i].source != Attachment;
        const Case& c = m_cases[index];
        if (c.source == Attachment) {
            TableWidget* table = m_panel->GetTable();
            for (int row = 0; row < table->rowCount(); ++row)
                if (table->item(row, 0)->text() == QString::fromLatin1(c.name))
                    table->setCurrentCell(row, 0);
            // If no row had the name, the row of an earlier case would still be current and the
            // wrong file would be opened.
            ASSERT_EQ(table->item(table->currentRow(), 0)->text(), QString::fromLatin1(c.name));
            m_panel->OpenFileInProgram();
        } else if (auto* link = dynamic_cast<LinkAnnotationViewItem*>(ItemAt(annot))) {
            link->ExecuteAction();
        } else if (auto* screen = dynamic_cast<ScreenAnnotationViewItem*>(ItemAt(annot))) {
            screen->ExecuteAction();
        } else if (auto* sound = dynamic_cast<SoundAnnotationViewItem*>(ItemAt(annot))) {
            sound->PlaySound();
        } else {
            FAIL() << "no item for annotation " << annot;
        }
        // Lets work that the action has queued run before the caller looks at the results.
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
    ControllerView m_cv;
    ModeManager m_modes;
    std::unique_ptr<AttachmentsWidget> m_panel;
    std::vector<Case> m_cases;
    QVector<FilePathsAndSourceName> m_tabs;
};

TEST_F(OpenTargetsTest, OnlyContentThatMatchesTheSystemsNameOpensWithoutAQuestion)
{
    UrlRecorder desktop({QStringLiteral("file")});
    // Resolved through symbolic links, as are the folders of the opened files below, so the two
    // can be compared as text.
    const QString privateFolder = QDir(GetTempDirPath()).canonicalPath();
    for (std::size_t i = 0; i < m_cases.size(); ++i) {
        const Case& c = m_cases[i];
        SCOPED_TRACE(c.what);
        const QByteArray bytes(c.bytes.data(), int(c.bytes.size()));

        // A program is refused with a message that names it, and nothing
        // is asked.
        if (c.outcome == Refused) {
            desktop.urls.clear();
            m_tabs.clear();
            m_cv.SetClosingBoxes(true);
            m_cv.TakeErrors();
            // Set to accept, so a question that should not come would be recorded and whatever it
            // let through would show in the lists.
            Answerer yes(true);
            Run(i);
            EXPECT_TRUE(yes.questions.isEmpty()) << yes.questions.value(0).toStdString();
            const QStringList messages = m_cv.TakeErrors();
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QLatin1String("program or a script"))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.name)));
            EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
            EXPECT_TRUE(m_tabs.isEmpty());
            m_cv.SetClosingBoxes(false);
            continue;
        }
        // No: nothing reaches the desktop or a tab, and no exported copy stays.
        if (c.asked) {
            desktop.urls.clear();
            m_tabs.clear();
            // Copies from accepted earlier cases may still lie in the folder, so it is compared
            // with its state just before and not with an empty one.
            const QStringList before = QDir(privateFolder).entryList(QDir::Files);
            // Lives only in this block, so its timer is gone before the accepting one below is
            // made.
            Answerer no(false);
            Run(i);
            ASSERT_EQ(no.questions.size(), 1);
            // The question names the file and the type found in it.
            if (c.source != Sound) {
                EXPECT_TRUE(no.questions[0].contains(QString::fromLatin1(c.name))) << no.questions[0].toStdString();
            }
            EXPECT_TRUE(no.questions[0].contains(QStringLiteral("/"))) << no.questions[0].toStdString();
            // ... by the kind its bytes are, never by a PDF signature in them.
            EXPECT_TRUE(no.questions[0].contains(QLatin1String(c.kind))) << no.questions[0].toStdString();
            // Several of these files hold %PDF- in their text, and the question must not present
            // them as a PDF.
            EXPECT_FALSE(no.questions[0].contains(QLatin1String("application/pdf"))) << no.questions[0].toStdString();
            EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
            EXPECT_TRUE(m_tabs.isEmpty());
            EXPECT_EQ(QDir(privateFolder).entryList(QDir::Files), before);
        }

        desktop.urls.clear();
        m_tabs.clear();
        Answerer yes(true);
        Run(i);
        EXPECT_EQ(yes.questions.size(), c.asked ? 1 : 0) << yes.questions.join(" | ").toStdString();
        if (c.outcome == Tab) {
            EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
            ASSERT_EQ(m_tabs.size(), 1);
            const QString opened = m_tabs[0].filePath;
            // real.pdf is opened where it lies. The same bytes named pdf.txt are copied to a
            // private file with the suffix pdf, and the tab keeps the old name as its source.
            if (!*c.suffix) {
                EXPECT_EQ(opened, m_dir.filePath(QString::fromLatin1(c.name)));
                EXPECT_TRUE(m_tabs[0].sourceFilePath.isEmpty());
            } else {
                // A private copy, named for what it is, its tab titled after
                // the file it came from.
                EXPECT_EQ(QFileInfo(opened).dir().canonicalPath(), privateFolder);
                EXPECT_EQ(QFileInfo(opened).suffix(), QString::fromLatin1(c.suffix));
                EXPECT_TRUE(m_tabs[0].sourceFilePath.endsWith(QString::fromLatin1(c.name)));
            }
            // Compares the whole content, so the PDF behind junk must arrive with its 200 leading
            // bytes still in place.
            EXPECT_EQ(ReadAll(opened), bytes);
            continue;
        }
        EXPECT_TRUE(m_tabs.isEmpty());
        ASSERT_EQ(desktop.urls.size(), 1);
        const QString opened = desktop.urls[0].toLocalFile();
        // This is the test's own file, so the checks on the private copy's name and mode do not
        // apply to it.
        if (c.outcome == OwnFile) {
            EXPECT_EQ(opened, m_dir.filePath(QString::fromLatin1(c.name)));
            continue;
        }
        const QFileInfo info(opened);
        EXPECT_EQ(info.dir().canonicalPath(), privateFolder);
        EXPECT_EQ(info.suffix(), QString::fromLatin1(c.suffix));
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("kwb"))) << info.fileName().toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(opened).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(ReadAll(opened), bytes);
    }
    // Both kinds of script touch this name, so it would appear here if one had run with this
    // folder as its working directory.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("pwned"))));
}

// The media table, as the sniffed types of real files meet it: aliases and
// the registered names of the table's older spellings map to its rows.
TEST(MediaTableExtension, SniffedTypesMeetTheTablesRows)
{
    // An empty extension means the table has no row for the type, which is also the expected
    // result for an empty type and for application/pdf.
    const struct {
        const char* type;
        const char* extension;
    } rows[] = {
        {"audio/x-wav", "wav"},      {"audio/wav", "wav"},        {"audio/vnd.wave", "wav"},
        {"video/x-msvideo", "avi"},  {"video/avi", "avi"},        {"audio/mpeg", "mp3"},
        {"audio/mpeg3", "mp3"},      {"video/mp4", "mp4"},        {"video/quicktime", "mov"},
        {"audio/x-aiff", "aiff"},    {"video/x-matroska", "mkv"}, {"application/x-shellscript", ""},
        {"application/x-desktop", ""}, {"application/octet-stream", ""}, {"application/pdf", ""},
        {"application/x-java-archive", ""}, {"text/plain", ""},  {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Util::MediaTableExtension(QString::fromLatin1(row.type)), QString::fromLatin1(row.extension))
            << row.type;
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
