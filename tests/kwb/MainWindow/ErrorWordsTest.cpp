// The error box says in words what happened and to which file, above the
// complete description: damaged files, random bytes, a file gone since it was
// listed, a wrong password, a full disk, a read-only folder; and every
// settings save that fails is reported and logged, at Save as Default and at
// the exit alike.
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Dialogs/AdvancedUIOptionsDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/CommonUIOptions.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Options/Model/ReplaceFile.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "KWB/Options/StartSettings.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/Label.h"

#include "converter/Util/File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/mount.h>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

// A small file system mounted over `folder` while the object lives: `size`
// bytes, read-only when asked. Needs the right to mount (tests run as root).
class SmallMount {
public:
    // The path is kept as encoded bytes because mount and umount2 take a C string, and the
    // destructor needs the same bytes again. While mounted, the new file system hides whatever the
    // folder held before; that content reappears, untouched, after the unmount.
    SmallMount(const QString& folder, const char* options, bool readOnly) : m_folder(QFile::encodeName(folder))
    {
        // A refused mount is no error here: it leaves m_mounted false, so a test can ask Mounted()
        // and skip itself. MS_RDONLY makes each later write or creation in the folder fail with
        // the system's "Read-only file system".
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", readOnly ? MS_RDONLY : 0, options) == 0;
    }
    ~SmallMount()
    {
        // Undoes nothing but a mount this object made. MNT_DETACH takes the folder out of the tree
        // at once even if a file in it is still open, so a leftover handle cannot keep the mount
        // in place.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// The box's text split into its sentence and what follows it.
struct BoxText {
    QString sentence;
    QString rest;
};
// Cuts at the first blank line. "error: A\n\nB" loses its 7-character prefix, the cut is found at
// 1, and the parts are "A" and "B". Text without a blank line gives an empty sentence, so a
// caller's check on the sentence fails instead of matching the description by chance.
BoxText Split(const QString& seen)
{
    const QString text = seen.startsWith(QStringLiteral("error: ")) ? seen.mid(7) : seen;
    const int cut = text.indexOf(QStringLiteral("\n\n"));
    return cut < 0 ? BoxText{QString(), text} : BoxText{text.left(cut), text.mid(cut + 2)};
}

// Returns the first error box seen, prefix included, or an empty string when there was none.
// Callers that provoke several failures clear the boxes in between, or they would read an older
// one.
QString ErrorBox(const Boxes& boxes)
{
    for (const QString& seen : boxes.Seen())
        if (seen.startsWith(QStringLiteral("error: ")))
            return seen;
    return QString();
}

TEST_F(MainWindowTest, OpenFailuresSayWhatHappenedToWhichFile)
{
    // A fixed pattern rather than true randomness, so each run opens the same file. The first
    // bytes are 13, 151 and 38, which is no PDF header, and the pattern repeats after 251 bytes.
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    const QByteArray page = OnePagePdf("/MediaBox [0 0 200 200]", "0 0 1 rg 10 10 50 50 re f");
    const QString listed = WriteFixture(QStringLiteral("listed-then-gone.pdf"), page);
    // Written and then removed, so the path is one that did exist, in the same form as the other
    // cases, and the cause reported can be the missing file alone.
    ASSERT_TRUE(QFile::remove(listed));
    struct Case {
        const char* name;
        QString path;
        const char* cause;
    };
    const Case cases[] = {
        {"random bytes named .pdf", WriteFixture(QStringLiteral("random bytes.pdf"), random),
         "is damaged or is not a PDF document"},
        {"header and nothing else", WriteFixture(QStringLiteral("cut.pdf"), page.left(9)),
         "is damaged or is not a PDF document"},
        {"empty file named .pdf", WriteFixture(QStringLiteral("empty.pdf"), QByteArray()),
         "is damaged or is not a PDF document"},
        {"file gone since it was listed", listed, "no longer exists"},
    };
    Boxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        ASSERT_TRUE(Open(c.path));
        const QString seen = ErrorBox(boxes);
        ASSERT_FALSE(seen.isEmpty()) << boxes.Seen().join('|').toStdString();
        const BoxText box = Split(seen);
        // The path is matched with both its quotes, so a sentence that gives just the file name or
        // a shortened path does not pass.
        EXPECT_TRUE(box.sentence.contains(QStringLiteral("\"") + c.path + QStringLiteral("\""))) << seen.toStdString();
        EXPECT_TRUE(box.sentence.contains(QString::fromLatin1(c.cause))) << seen.toStdString();
        // The complete description follows.
        EXPECT_TRUE(box.rest.contains(QStringLiteral("Code:\t"))) << seen.toStdString();
        EXPECT_TRUE(box.rest.contains(QStringLiteral("Function:\t"))) << seen.toStdString();
        EXPECT_TRUE(box.rest.contains(QStringLiteral("Line:\t"))) << seen.toStdString();
        // Whatever tabs the failed open left are closed, last one first so that the index stays
        // valid, and the next case starts with none.
        while (Tabs()->count() > 0)
            Tabs()->CloseTab(Tabs()->count() - 1);
    }
}

TEST_F(MainWindowTest, APasswordAskedAgainSaysTheGivenOneWasWrong)
{
    const QString locked = EncryptedPdf("aes256");
    if (locked.isEmpty())
        GTEST_SKIP() << "qpdf missing";
    Boxes boxes;
    QList<bool> toldWrong;
    // Called for each box that appears. Returning false leaves boxes other than the password
    // prompt unanswered by this policy; returning true says the prompt was dealt with here.
    boxes.SetPolicy([&](QWidget* box) {
        auto* dialog = qobject_cast<PasswordDialog*>(box);
        if (!dialog)
            return false;
        // One recorded answer means this is the second prompt, the first to follow a wrong
        // password, and so the first that should carry the label. The picture is taken before the
        // new password is typed.
        if (toldWrong.size() == 1)
            DialogTest::GrabAndKeep(dialog, QStringLiteral("password-given-was-wrong"));
        // isHidden asks whether the label itself was hidden, not whether it is on screen, so the
        // answer does not depend on the dialog having been shown yet.
        toldWrong << (dialog->GetWrongPasswordLabel() && !dialog->GetWrongPasswordLabel()->isHidden() &&
                      dialog->GetWrongPasswordLabel()->text().contains(QStringLiteral("wrong")));
        // The record above is appended first, so the size is 1 and 2 at the first two prompts,
        // which get "wrong", and 3 at the third, which gets "secret". That yields three prompts
        // and the expected false, true, true.
        dialog->findChild<QLineEdit*>()->setText(toldWrong.size() < 3 ? QStringLiteral("wrong") : QStringLiteral("secret"));
        dialog->accept();
        return true;
    });
    ASSERT_TRUE(Open(locked));
    // First asked for the file's sake, then twice after a wrong one.
    EXPECT_EQ(toldWrong, (QList<bool>{false, true, true}));
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_TRUE(Tabs()->GetDocView(0));
}

// The boxes are grabbed: their fonts need the screen's scale, which a test
// run on its own has not settled yet.
class ErrorWordsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        InitScaleValues();
    }
};

TEST_F(ErrorWordsTest, AFullDiskAndAFolderThatCannotBeMadeAreNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString full = dir.filePath(QStringLiteral("full"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(full));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Both mounts are declared after the temporary directory, so they are destroyed before it and
    // its folders are ordinary ones again when it deletes them.
    SmallMount small(full, "size=64k", false);
    SmallMount readOnly(locked, "size=64k", true);
    if (!small.Mounted() || !readOnly.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";

    // The conversion engine's output file on a full disk.
    const QString image = full + QStringLiteral("/page 1.png");
    KWB::Error written;
    try {
        // Four blocks of 65536 bytes ask for 256 KiB where 64 KiB fit, so the writing must fail.
        // Close stands inside the try as well, since a failure may surface only when the last data
        // goes out.
        VUD::File file(image.toStdWString(), true, false, true, true);
        const std::string block(1 << 16, 'x');
        for (int i = 0; i < 4; ++i)
            file.Write(block.data(), static_cast<std::uint32_t>(block.size()));
        file.Close();
    } catch (const VUD::Error& error) {
        // The engine throws its own error type; it is converted so that this case goes through the
        // same dialog and sentence code as the others.
        written = KWB::Error(error);
    }
    ASSERT_FALSE(written.IsEmpty());
    // A settings file on the full disk, and in a read-only folder.
    const QByteArray settings(1 << 17, 'y');
    // 128 KiB of settings is twice what the whole mount holds, so this fails whether or not the
    // image above left anything behind. For the read-only folder a single byte is enough, because
    // no file can be created there at all.
    const KWB::Error settingsFull = SaveSettingsFile(full + QStringLiteral("/Options.xml"), settings, "f", 1);
    const KWB::Error settingsReadOnly = SaveSettingsFile(locked + QStringLiteral("/Options.xml"), "z", "f", 2);
    // The relay's data folder in a read-only folder.
    KWB::Error folder;
    try {
        // Neither "data" nor "KWB" exists, so making the folder fails at the first missing level,
        // yet the sentence is expected to name the complete path that was asked for.
        CreateDir((locked + QStringLiteral("/data/KWB")).toStdWString());
    } catch (const KWB::Error& error) {
        folder = error;
    }
    ASSERT_FALSE(folder.IsEmpty());

    struct Case {
        const char* name;
        KWB::Error error;
        QString names;
        QString cause;
    };
    // What the sentence must name differs by case: the file itself on the full disk, but the
    // folder for settings in a read-only folder, as there the folder is what refuses.
    const Case cases[] = {
        {"image on a full disk", written, image, QStringLiteral("could not be written: No space left on device")},
        {"settings on a full disk", settingsFull, full + QStringLiteral("/Options.xml"),
         QStringLiteral("No space left on device")},
        {"settings in a read-only folder", settingsReadOnly, locked, QStringLiteral("Read-only file system")},
        {"data folder in a read-only folder", folder, locked + QStringLiteral("/data/KWB"),
         QStringLiteral("cannot be made: Read-only file system")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ErrorMessageDialog> box(ErrorMessageDialog::GetErrorDialog(c.error));
        const BoxText text = Split(box->GetErrorText());
        EXPECT_TRUE(text.sentence.contains(QStringLiteral("\"") + c.names + QStringLiteral("\"")))
            << box->GetErrorText().toStdString();
        EXPECT_TRUE(text.sentence.contains(c.cause)) << box->GetErrorText().toStdString();
        // The second part has to equal the complete description exactly, so nothing may be lost or
        // added between the sentence and the details.
        EXPECT_EQ(text.rest, Util::GetCompleteErrorDescription(c.error, false));
        EXPECT_EQ(box->GetMessageLabel()->text(), box->GetErrorText());
        box->show();
        // A box that painted nothing would be one flat colour; this catches text that is set but
        // never drawn.
        EXPECT_FALSE(DialogTest::IsOneFlatColour(
            DialogTest::GrabAndKeep(box.get(), QStringLiteral("error-sentence-") + QString::fromLatin1(c.name))));
    }
    // A refused output path says why.
    const QString refusal = Util::GetWriteRefusal(locked + QStringLiteral("/out.docx"));
    EXPECT_TRUE(refusal.contains(QStringLiteral("\"") + locked + QStringLiteral("\""))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Read-only file system"))) << refusal.toStdString();
    EXPECT_TRUE(Util::GetWriteRefusal(dir.filePath(QStringLiteral("free.docx"))).isEmpty());
}

// Every settings set's save into a folder that takes no file reports the
// failure with the folder named.
TEST_F(ErrorWordsTest, EverySettingsSaveReportsItsFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    SmallMount readOnly(locked, "size=64k", true);
    if (!readOnly.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const QString path = locked + QStringLiteral("/Options.xml");
    ErrorHandler handler;
    // This save returns a bool and reports through the handler, while the other three return the
    // error. The table below turns it into the same form: an unexpected success becomes an empty
    // error, which the loop's assertion rejects.
    const bool vudSaved = VUDOptions().Save(path, handler);
    struct Case {
        const char* name;
        KWB::Error error;
    };
    const Case cases[] = {
        {"conversion", ConversionOptions().Save(path)},
        {"common UI", CommonUIOptions().Save(path)},
        {"PDF creation", PDFCreationOptions().Save(path)},
        {"engine conversion options", vudSaved ? KWB::Error() : handler.m_lastError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.error.IsEmpty());
        const QString sentence = Util::GetErrorSentence(c.error);
        EXPECT_TRUE(sentence.contains(QStringLiteral("\"") + locked + QStringLiteral("\""))) << sentence.toStdString();
        EXPECT_TRUE(sentence.contains(QStringLiteral("Read-only file system"))) << sentence.toStdString();
    }
    // Checked while the mount is still in place, so it looks at the folder the saves were aimed
    // at.
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The settings folder read-only, then full: the UI options dialog's OK and
// the exit each show the failure once, in a sentence that names the file
// and the system's own reason, and log it.
TEST_F(MainWindowTest, SettingsThatCannotBeSavedAreShownAndLogged)
{
    const QString settingsFolder = GetUserDataDirPath(false);
    ASSERT_FALSE(settingsFolder.isEmpty());
    struct Case {
        const char* what;
        bool readOnly;
        const char* reason;
    };
    for (const Case& c :
         {Case{"read-only", true, "Read-only file system"}, Case{"full", false, "No space left on device"}}) {
        SCOPED_TRACE(c.what);
        // Started before anything fails, so that the text read at the end covers both saves of
        // this round.
        LogTail log;
        Boxes boxes;
        {
            // The mount covers the real settings folder for this inner block alone. It has to end
            // before the new controller is made below, so that the controller finds the real
            // settings again.
            SmallMount small(settingsFolder, "size=64k", c.readOnly);
            if (!small.Mounted())
                GTEST_SKIP() << "no right to mount a small file system";
            if (!c.readOnly) {
                // Every block taken: a new settings file finds no room.
                QFile filler(QDir(settingsFolder).filePath(QStringLiteral("filler")));
                ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
                const QByteArray block(4096, 'f');
                // The flush after each block matters: QFile buffers, and without it a write could
                // be accepted though the disk is full. The loop ends at the first block that does
                // not fit, after at most 16 of them in 64 KiB. The file stays, keeping the space
                // taken during both saves.
                while (filler.write(block) == block.size() && filler.flush()) {
                }
            }
            {
                AdvancedUIOptionsDialog dialog(nullptr);
                // Queued because exec blocks: the call waits in the event queue and runs inside
                // the dialog's own loop, as a click on OK would.
                QMetaObject::invokeMethod(&dialog, "Accept", Qt::QueuedConnection);
                dialog.exec();
            }
            // Lets events still pending run first, so a second box for the same failure would be
            // counted too.
            QTest::qWait(100);
            ASSERT_EQ(boxes.Count(QStringLiteral("error: ")), 1) << boxes.Seen().join('|').toStdString();
            // No closing quote here, so any file in the settings folder may be the one named. The
            // exit's check further down demands the exact default options path.
            EXPECT_TRUE(ErrorBox(boxes).contains(QStringLiteral("\"") + settingsFolder))
                << ErrorBox(boxes).toStdString();
            EXPECT_TRUE(ErrorBox(boxes).contains(QLatin1String(c.reason))) << ErrorBox(boxes).toStdString();
            boxes.Clear();
            // Control+Q: the controller goes, and with it the window's settings.
            qApp->removeEventFilter(m_controller.get());
            m_controller.reset();
            QTest::qWait(100);
            ASSERT_EQ(boxes.Count(QStringLiteral("error: ")), 1) << boxes.Seen().join('|').toStdString();
            const BoxText exit = Split(ErrorBox(boxes));
            EXPECT_TRUE(exit.sentence.contains(QStringLiteral("\"") + Options::DefaultPath() + QStringLiteral("\"")))
                << ErrorBox(boxes).toStdString();
            EXPECT_TRUE(exit.sentence.contains(QLatin1String(c.reason))) << ErrorBox(boxes).toStdString();
            // Nothing of the failed save is left in the folder.
            const QStringList left = QDir(settingsFolder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
            EXPECT_TRUE(left.isEmpty()) << left.join(',').toStdString();
        }
        // The fixture and the next round need a living controller with its event filter installed,
        // just as before the exit was played.
        m_controller.reset(new MainController());
        qApp->installEventFilter(m_controller.get());
        if (log.Available()) {
            const QString text = log.Text();
            EXPECT_TRUE(text.contains(QStringLiteral("Options.UI.xml"))) << text.right(2000).toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("CommonUIOptions"))) << text.right(2000).toStdString();
        }
    }
}

// The print relay with each damaged settings file: the notice names the file
// once, and the engine's file its security settings.
TEST_F(ErrorWordsTest, TheRelayNamesDamagedSettingsOnceWithTheSecurityTheyChanged)
{
    // The result is dropped on purpose: damage noted by earlier loads is taken away here, so that
    // the notices below speak of this test's files.
    TakeDamagedSettingsFiles();
    struct Case {
        QString path;
        bool security;
    };
    for (const Case& c : {Case{PCROptions::DefaultPath(), true}, Case{PDFCreationOptions::DefaultPath(), false}}) {
        SCOPED_TRACE(c.path.toStdString());
        QFile file(c.path);
        QByteArray kept;
        // Asked before the file is opened for writing, which would create it. The clean-up relies
        // on this to tell a file to restore from one that must be gone again.
        const bool existed = file.exists();
        if (existed && file.open(QIODevice::ReadOnly)) {
            kept = file.readAll();
            file.close();
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\x01\x02 not a settings file <<<");
        file.close();
        // Both settings sets are loaded though one file is damaged, so the second case also shows
        // that a damaged creation file does not bring up the security wording.
        PCROptions::GetInstance().LoadDefault();
        PDFCreationOptions::GetInstance().LoadDefault();
        const QString text = RelayDamagedSettingsText();
        EXPECT_TRUE(text.contains(QStringLiteral("\"") + QDir::toNativeSeparators(c.path) + QStringLiteral("\"")))
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("security settings")), c.security) << text.toStdString();
        if (c.security) {
            EXPECT_TRUE(text.contains(QStringLiteral("encrypted"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("password"))) << text.toStdString();
        }
        // Once.
        EXPECT_TRUE(RelayDamagedSettingsText().isEmpty());
        const QFileInfo info(c.path);
        // Files named after the settings file with ".damaged" appended are removed along with the
        // broken one, so the folder ends as it was found.
        for (const QString& name : info.dir().entryList({info.fileName() + QStringLiteral(".damaged*")}))
            QFile::remove(info.dir().filePath(name));
        QFile::remove(c.path);
        if (existed && file.open(QIODevice::WriteOnly)) {
            file.write(kept);
            file.close();
        }
        // The two instances are shared by the whole run; loading them from the restored files
        // keeps the damaged state out of the next case and later tests.
        PCROptions::GetInstance().LoadDefault();
        PDFCreationOptions::GetInstance().LoadDefault();
    }
}

// A value of the wrong type is logged once a run, whatever the number of
// reads, and no more once the file was written again.
TEST_F(ErrorWordsTest, AWrongValueIsLoggedOnceARunAndNotAfterTheFileIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Options.Conversion.xml"));
    ConversionOptions written;
    ASSERT_TRUE(written.Save(path).IsEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The tag is searched without its bracket so that it may carry attributes. In
    // "<MSWordFormat>3</MSWordFormat>" the bracket is at 13, so the value starts at 14 and ends at
    // 15. A missing opening or closing tag, or an empty value, fails one of the two assertions
    // instead of corrupting other text.
    const int at = text.indexOf('>', text.indexOf("<MSWordFormat")) + 1;
    ASSERT_GT(at, 0) << text.toStdString();
    const int end = text.indexOf("</MSWordFormat>", at);
    ASSERT_GT(end, at) << text.toStdString();
    text.replace(at, end - at, "not a number");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    LogTail log;
    if (!log.Available())
        GTEST_SKIP() << "no log";
    // A fresh object each time, so the count of one below shows that the memory of what was logged
    // outlives a single options object.
    for (int i = 0; i < 3; ++i) {
        ConversionOptions read;
        read.Load(path);
    }
    EXPECT_EQ(log.Text().count(QStringLiteral("MSWordFormat")), 1) << log.Text().toStdString();
    ConversionOptions read;
    read.Load(path);
    // Saving writes the value the object holds, which replaces "not a number" in the file.
    ASSERT_TRUE(read.Save(path).IsEmpty());
    // A second tail begun after the save, so the entry from the first reads does not count and any
    // mention now would come from the load below.
    LogTail after;
    ConversionOptions again;
    again.Load(path);
    EXPECT_EQ(after.Text().count(QStringLiteral("MSWordFormat")), 0) << after.Text().toStdString();
}

} // namespace
