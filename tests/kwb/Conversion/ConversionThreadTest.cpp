// The conversion thread and the staged output it writes through: outcomes of
// jobs on a real document, files at the user's names that stay as they were
// on a cancel, an error or a killed process, and kwbconvert, the command-line
// form of the menu road.
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/Model/DocumentConverter.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/StagedOutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <functional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AsyncDocumentConverter;
using KWB::ConversionParams;

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every entry of the folder, hidden ones included.
enum class Outcome { None, Finished, Error, Cancelled };

// Runs the job on the document's thread; the outcome signal's job must be
// the job given.
Outcome RunJob(KWB::BasicConversionDocument& doc, ConversionParams* job)
{
    AsyncDocumentConverter* thread = doc.GetAsyncConverter();
    Outcome outcome = Outcome::None;
    ConversionParams* returned = nullptr;
    QObject context;
    QObject::connect(thread, &AsyncDocumentConverter::ConversionFinished, &context, [&](ConversionParams* j) {
        outcome = Outcome::Finished;
        returned = j;
    });
    QObject::connect(thread, &AsyncDocumentConverter::ConversionError, &context, [&](ConversionParams* j) {
        outcome = Outcome::Error;
        returned = j;
    });
    QObject::connect(thread, &AsyncDocumentConverter::ConversionCancelled, &context, [&](ConversionParams* j) {
        outcome = Outcome::Cancelled;
        returned = j;
    });
    bool threadFinished = false;
    QObject::connect(thread, &QThread::finished, &context, [&] { threadFinished = true; });
    thread->StartConversion(job);
    WaitFor([&] { return threadFinished && outcome != Outcome::None; });
    thread->wait();
    EXPECT_EQ(returned, job);
    return outcome;
}

class ConversionThreadTest : public DocumentTest {};

TEST_F(ConversionThreadTest, StagedOutputReplacesOnlyOnCommit)
{
    const QString dir = NewFolder(QStringLiteral("staged"));
    const QString target = QDir(dir).filePath(QStringLiteral("out.txt"));
    WriteBytes(target, "old");
    QDir(dir).mkdir(QStringLiteral("out_files"));
    WriteBytes(QDir(dir).filePath(QStringLiteral("out_files/a")), "old a");
    const QStringList before = Entries(dir);

    {
        // Discarded: the folder is as before.
        KWB::StagedOutput staged;
        KWB::Error error;
        ASSERT_TRUE(staged.Begin(target, &error));
        struct stat st;
        ASSERT_EQ(lstat(QFile::encodeName(staged.GetStagingDir()).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(QFileInfo(staged.GetStagingDir()).fileName().startsWith('.'));
        WriteBytes(staged.GetStagedPath(), "new");
        staged.Discard();
        EXPECT_EQ(Entries(dir), before);
        EXPECT_EQ(ReadBytes(target), "old");
    }
    {
        // Committed: the file and the companion folder are the new ones.
        KWB::StagedOutput staged;
        KWB::Error error;
        ASSERT_TRUE(staged.Begin(target, &error));
        WriteBytes(staged.GetStagedPath(), "new");
        QDir(staged.GetStagingDir()).mkdir(QStringLiteral("out_files"));
        WriteBytes(QDir(staged.GetStagingDir()).filePath(QStringLiteral("out_files/b")), "new b");
        ASSERT_TRUE(staged.Commit(&error));
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(Entries(dir), before);
        EXPECT_EQ(ReadBytes(target), "new");
        EXPECT_EQ(Entries(QDir(dir).filePath(QStringLiteral("out_files"))), QStringList{QStringLiteral("b")});
    }
    {
        // A folder where the file goes: refused, checked and reported.
        const QString blocked = QDir(dir).filePath(QStringLiteral("blocked.txt"));
        QDir(dir).mkdir(QStringLiteral("blocked.txt"));
        EXPECT_FALSE(KWB::StagedOutput::CanReplace(blocked));
        EXPECT_TRUE(KWB::StagedOutput::CanReplace(target));
        EXPECT_TRUE(KWB::StagedOutput::CanReplace(QDir(dir).filePath(QStringLiteral("missing.txt"))));
        KWB::StagedOutput staged;
        KWB::Error error;
        ASSERT_TRUE(staged.Begin(blocked, &error));
        WriteBytes(staged.GetStagedPath(), "new");
        EXPECT_FALSE(staged.Commit(&error));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_TRUE(QFileInfo(blocked).isDir());
        EXPECT_EQ(Entries(dir).filter(QLatin1String(KWB::StagedOutput::StagingPrefix())), QStringList());
    }
    {
        KWB::StagedOutput staged;
        KWB::Error error;
        EXPECT_FALSE(staged.Begin(QDir(dir).filePath(QStringLiteral("no/such/folder/x.txt")), &error));
        EXPECT_EQ(error.GetErrorCode(0), KWB::ERR_DIR_CREATE);
    }
}

// The batch's staging folders: an emptied folder serves the next output of
// the same folder, but only while it is still the user's own empty folder;
// whatever came to stand under its name instead is never written through
// nor removed, and Finish leaves no staging folder behind.
TEST_F(ConversionThreadTest, StagingFoldersServeAgainOnlyTheirOwnEmptiedFolder)
{
    const QString dir = NewFolder(QStringLiteral("staging-folders"));
    const QString elsewhere = NewFolder(QStringLiteral("staging-folders-elsewhere"));
    const auto path = [&](const char* name) { return QDir(dir).filePath(QLatin1String(name)); };
    const auto staging = [&] { return Entries(dir).filter(QLatin1String(KWB::StagedOutput::StagingPrefix())); };
    WriteBytes(path("b.txt"), "old b");
    KWB::StagingFolders folders;
    KWB::Error error;

    QString first;
    {
        KWB::StagedOutput staged;
        ASSERT_TRUE(folders.Begin(staged, path("a.txt"), &error));
        first = staged.GetStagingDir();
        WriteBytes(staged.GetStagedPath(), "new a");
        ASSERT_TRUE(folders.Commit(staged, &error));
    }
    EXPECT_EQ(ReadBytes(path("a.txt")), "new a");
    {
        // The emptied folder is the next output's; it replaces a standing file.
        KWB::StagedOutput staged;
        ASSERT_TRUE(folders.Begin(staged, path("b.txt"), &error));
        EXPECT_EQ(staged.GetStagingDir(), first);
        WriteBytes(staged.GetStagedPath(), "new b");
        EXPECT_EQ(ReadBytes(path("b.txt")), "old b");
        ASSERT_TRUE(folders.Commit(staged, &error));
    }
    EXPECT_EQ(ReadBytes(path("b.txt")), "new b");

    struct Case {
        const char* what;
        std::function<void(const QString&)> change;
        bool folderGoes;
    };
    const std::vector<Case> cases = {
        {"a link to another folder", [&](const QString& kept) {
             ASSERT_TRUE(QDir(kept).removeRecursively());
             ASSERT_TRUE(QFile::link(elsewhere, kept));
         }, false},
        {"another folder under the name", [&](const QString& kept) {
             ASSERT_TRUE(QDir(kept).removeRecursively());
             ASSERT_TRUE(QDir().mkdir(kept));
             WriteBytes(QDir(kept).filePath(QStringLiteral("theirs")), "theirs");
         }, false},
        {"an entry dropped into it", [&](const QString& kept) {
             WriteBytes(QDir(kept).filePath(QStringLiteral("stray.txt")), "stray");
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString kept;
        {
            KWB::StagedOutput staged;
            ASSERT_TRUE(folders.Begin(staged, path("c.txt"), &error));
            kept = staged.GetStagingDir();
            WriteBytes(staged.GetStagedPath(), "c");
            ASSERT_TRUE(folders.Commit(staged, &error));
        }
        c.change(kept);
        {
            KWB::StagedOutput staged;
            ASSERT_TRUE(folders.Begin(staged, path("d.txt"), &error));
            EXPECT_NE(staged.GetStagingDir(), kept);
            WriteBytes(staged.GetStagedPath(), "d");
            ASSERT_TRUE(folders.Commit(staged, &error));
        }
        EXPECT_EQ(ReadBytes(path("d.txt")), "d");
        EXPECT_EQ(Entries(elsewhere), QStringList());
        EXPECT_EQ(QFileInfo(kept).exists() || QFileInfo(kept).isSymLink(), !c.folderGoes);
        if (!c.folderGoes) {
            // Not the batch's to remove: the test clears it.
            if (QFileInfo(kept).isSymLink())
                ASSERT_TRUE(QFile::remove(kept));
            else
                ASSERT_TRUE(QDir(kept).removeRecursively());
        }
    }

    EXPECT_TRUE(folders.Finish(&error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(staging(), QStringList());
    EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt"),
                                         QStringLiteral("d.txt")}));
}

// Once the last output of a run has begun, the idle staging folders go at
// once and each later move removes its own, so that nothing is left for
// Finish but the folder sync; what stands under a kept name instead is
// still left alone.
TEST_F(ConversionThreadTest, StagingFoldersGoWithTheLastMoves)
{
    const QString dir = NewFolder(QStringLiteral("staging-end"));
    const auto path = [&](const char* name) { return QDir(dir).filePath(QLatin1String(name)); };
    const auto staging = [&] { return Entries(dir).filter(QLatin1String(KWB::StagedOutput::StagingPrefix())); };
    WriteBytes(path("c.txt"), "old c");
    KWB::StagingFolders folders;
    KWB::Error error;

    // Three kept folders: each output was begun before the one before it
    // moved.
    QStringList kept;
    {
        KWB::StagedOutput outputs[3];
        const char* names[] = {"a.txt", "b.txt", "e.txt"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(folders.Begin(outputs[i], path(names[i]), &error));
            kept << outputs[i].GetStagingDir();
            WriteBytes(outputs[i].GetStagedPath(), names[i]);
        }
        ASSERT_EQ(kept.size(), 3);
        ASSERT_EQ(staging().size(), 3);
        for (KWB::StagedOutput& output : outputs)
            ASSERT_TRUE(folders.Commit(output, &error));
    }
    // Someone else's folder comes to stand under the third kept name.
    const QString theirs = kept[2];
    ASSERT_TRUE(QDir(theirs).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(theirs));
    WriteBytes(QDir(theirs).filePath(QStringLiteral("theirs")), "theirs");

    KWB::StagedOutput last;
    ASSERT_TRUE(folders.Begin(last, path("c.txt"), &error));
    const QString lastStaging = last.GetStagingDir();
    ASSERT_EQ(lastStaging, kept[0]);
    WriteBytes(last.GetStagedPath(), "new c");
    folders.EndReuse();
    // The idle folder is gone at once; the running output's folder and the
    // stranger's stay.
    EXPECT_FALSE(QFileInfo::exists(kept[1]));
    EXPECT_EQ(staging().size(), 2);
    EXPECT_TRUE(QFileInfo(lastStaging).isDir());
    EXPECT_EQ(ReadBytes(QDir(theirs).filePath(QStringLiteral("theirs"))), "theirs");
    EXPECT_EQ(ReadBytes(path("c.txt")), "old c");

    ASSERT_TRUE(folders.Commit(last, &error));
    EXPECT_EQ(ReadBytes(path("c.txt")), "new c");
    EXPECT_FALSE(QFileInfo::exists(lastStaging));
    EXPECT_EQ(staging(), QStringList{QFileInfo(theirs).fileName()});

    // An output begun after the end of reuse still works and leaves nothing.
    {
        KWB::StagedOutput late;
        ASSERT_TRUE(folders.Begin(late, path("d.txt"), &error));
        WriteBytes(late.GetStagedPath(), "d");
        ASSERT_TRUE(folders.Commit(late, &error));
    }
    EXPECT_EQ(staging(), QStringList{QFileInfo(theirs).fileName()});

    EXPECT_TRUE(folders.Finish(&error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(ReadBytes(QDir(theirs).filePath(QStringLiteral("theirs"))), "theirs");
    ASSERT_TRUE(QDir(theirs).removeRecursively());
    EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt"),
                                         QStringLiteral("d.txt"), QStringLiteral("e.txt")}));
    EXPECT_EQ(ReadBytes(path("a.txt")), "a.txt");
    EXPECT_EQ(ReadBytes(path("e.txt")), "e.txt");
}

// A small output written in memory first: nothing of it stands in the
// user's folder while it is written, a discarded one (a cancel, an error)
// leaves the standing file byte for byte, a committed one is copied with
// its mode into a staging folder of the user's folder, synced there and
// only then renamed into place; its emptied memory folder serves the next
// output, and Finish leaves nothing in memory or in the folder.
TEST_F(ConversionThreadTest, AnOutputWrittenInMemoryIsSyncedOnTheDiskBeforeItsRename)
{
    RuntimeFolder runtime;
    if (!runtime.IsValid())
        GTEST_SKIP() << "/dev/shm is no memory file system";
    const QString dir = NewFolder(QStringLiteral("staging-memory"));
    const auto path = [&](const char* name) { return QDir(dir).filePath(QLatin1String(name)); };
    WriteBytes(path("a.txt"), "old a");
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("blocked.txt")));
    const QStringList before = Entries(dir);
    const auto inStagingOf = [&](const QString& staged) {
        const QFileInfo folder(QFileInfo(staged).path());
        return folder.path() == dir && folder.fileName().startsWith(QLatin1String(KWB::StagedOutput::StagingPrefix()));
    };
    KWB::StagingFolders folders;
    KWB::Error error;
    CommitSteps steps;

    QString memory;
    {
        KWB::StagedOutput staged;
        ASSERT_TRUE(folders.Begin(staged, path("a.txt"), &error, true));
        memory = staged.GetStagingDir();
        EXPECT_EQ(QFileInfo(memory).path(), runtime.Path());
        WriteBytes(staged.GetStagedPath(), "partial");
        EXPECT_EQ(Entries(dir), before);
        staged.Discard();
        EXPECT_FALSE(QFileInfo::exists(memory));
    }
    EXPECT_EQ(ReadBytes(path("a.txt")), "old a");
    EXPECT_TRUE(steps.Get().empty());
    {
        KWB::StagedOutput staged;
        ASSERT_TRUE(folders.Begin(staged, path("a.txt"), &error, true));
        memory = staged.GetStagingDir();
        WriteBytes(staged.GetStagedPath(), "new a");
        ASSERT_EQ(chmod(QFile::encodeName(staged.GetStagedPath()).constData(), 0664), 0);
        EXPECT_EQ(Entries(dir), before);
        ASSERT_TRUE(folders.Commit(staged, &error));
    }
    EXPECT_EQ(ReadBytes(path("a.txt")), "new a");
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(path("a.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    {
        const auto seen = steps.Get();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].first, KWB::StagedOutput::Step::Synced);
        EXPECT_TRUE(inStagingOf(seen[0].second)) << seen[0].second.toStdString();
        EXPECT_EQ(QFileInfo(seen[0].second).fileName(), QStringLiteral("a.txt"));
        EXPECT_EQ(seen[1], CommitSteps::Step(KWB::StagedOutput::Step::Renamed, path("a.txt")));
    }
    {
        // The emptied memory folder serves again; a move that fails (a
        // folder under the name) renames nothing.
        KWB::StagedOutput staged;
        ASSERT_TRUE(folders.Begin(staged, path("blocked.txt"), &error, true));
        EXPECT_EQ(staged.GetStagingDir(), memory);
        WriteBytes(staged.GetStagedPath(), "new blocked");
        KWB::Error failed;
        EXPECT_FALSE(folders.Commit(staged, &failed));
        EXPECT_FALSE(failed.IsEmpty());
        EXPECT_TRUE(QFileInfo(path("blocked.txt")).isDir());
        EXPECT_EQ(steps.Get().size(), 3u);
        EXPECT_EQ(steps.Get().back().first, KWB::StagedOutput::Step::Synced);
    }
    EXPECT_TRUE(folders.Finish(&error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(Entries(dir), before);
    EXPECT_EQ(Entries(runtime.Path()), QStringList());
}

TEST_F(ConversionThreadTest, OutcomesOfJobs)
{
    const auto doc = OpenForConversion(SeveralPagesPdf(3));
    if (!doc)
        GTEST_SKIP() << "Ghostscript is missing";
    doc->SelectAllPages();
    const QString dir = NewFolder(QStringLiteral("outcomes"));
    const QString target = QDir(dir).filePath(QStringLiteral("out.txt"));
    WriteBytes(target, "previous");
    const QStringList before = Entries(dir);

    // Formats without a call finish and write nothing; a record whose
    // newest entry has code 0 is a success.
    for (ConversionParams* job : std::initializer_list<ConversionParams*>{
             new KWB::ExcelAutoConversionOptions, new KWB::PublisherConversionOptions,
             new KWB::WordAutoConversionOptions}) {
        job->filePath = QDir(dir).filePath(QStringLiteral("none.out"));
        job->error.Push(KWB::Error(KWB::ERR_SUCCESS, "f", 1));
        EXPECT_EQ(RunJob(*doc, job), Outcome::Finished) << job->targetFormat;
        delete job;
    }
    EXPECT_EQ(Entries(dir), before);

    // The clipboard format ends with the text in the path field.
    {
        KWB::TextToClipboardConversionOptions job;
        EXPECT_EQ(RunJob(*doc, &job), Outcome::Finished);
        EXPECT_TRUE(job.filePath.contains(QStringLiteral("Page 2"))) << job.filePath.toStdString();
    }

    // A cancel that arrives once the engine closed its last progress level
    // still wins: the complete output is discarded.
    {
        KWB::TextConversionOptions job;
        job.filePath = target;
        KWB::ProgressMonitor* monitor = doc->GetAsyncConverter()->GetMonitor();
        QObject::connect(monitor, &KWB::ProgressMonitor::Finished, monitor, [monitor] { monitor->Cancel(); },
                         Qt::DirectConnection);
        EXPECT_EQ(RunJob(*doc, &job), Outcome::Cancelled);
        QObject::disconnect(monitor, &KWB::ProgressMonitor::Finished, monitor, nullptr);
        EXPECT_TRUE(job.error.IsEmpty());
        EXPECT_EQ(ReadBytes(target), "previous");
        EXPECT_EQ(Entries(dir), before);
    }

    // The next job converts normally and replaces the file.
    {
        KWB::TextConversionOptions job;
        job.filePath = target;
        EXPECT_EQ(RunJob(*doc, &job), Outcome::Finished);
        EXPECT_TRUE(QString::fromUtf8(ReadBytes(target)).contains(QStringLiteral("Page 3")));
        EXPECT_EQ(Entries(dir), before);
    }

    // An engine error: nothing selected.
    {
        WriteBytes(target, "previous");
        doc->DeselectAll();
        KWB::TextConversionOptions job;
        job.filePath = target;
        EXPECT_EQ(RunJob(*doc, &job), Outcome::Error);
        EXPECT_NE(job.error.GetErrorCode(0), KWB::ERR_SUCCESS);
        EXPECT_EQ(ReadBytes(target), "previous");
        EXPECT_EQ(Entries(dir), before);
        doc->SelectAllPages();
    }

    // A folder that cannot take the output: an error, never success.
    {
        KWB::TextConversionOptions job;
        job.filePath = QDir(dir).filePath(QStringLiteral("gone/out.txt"));
        EXPECT_EQ(RunJob(*doc, &job), Outcome::Error);
        EXPECT_EQ(job.error.GetErrorCode(0), KWB::ERR_DIR_CREATE);
    }
}

#ifdef KWBCONVERT_PATH
struct KwbConvertRun {
    int exitCode = -1;
    QString output;
};

KwbConvertRun KwbConvert(const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(KWBCONVERT_PATH), args);
    KwbConvertRun run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return run;
}

TEST_F(ConversionThreadTest, KwbConvertWritesReplacesAndKeepsOnCancel)
{
    const QString pdf = SeveralPagesPdf(3);
    if (pdf.isEmpty() || !HasPythonModule("docx"))
        GTEST_SKIP() << "Ghostscript or python3-docx is missing";
    const QString dir = NewFolder(QStringLiteral("kwbconvert"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.docx"));
    WriteBytes(out, "known bytes");

    // Without -f the existing file is named and kept; with it, replaced.
    KwbConvertRun run = KwbConvert({QStringLiteral("docx"), pdf, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, QStringLiteral("ERR_FILE_EXISTS\n") + out);
    EXPECT_EQ(ReadBytes(out), "known bytes");
    run = KwbConvert({QStringLiteral("-f"), QStringLiteral("docx"), pdf, out});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(run.output, QString());
    QByteArray text;
    ASSERT_TRUE(Python(QStringLiteral("import sys, docx\n"
                                      "for p in docx.Document(sys.argv[1]).paragraphs: print(p.text)\n"),
                       {out}, &text));
    EXPECT_TRUE(text.contains("Page 1")) << text.constData();
    EXPECT_TRUE(text.contains("Page 3")) << text.constData();
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("out.docx")});

    const QString big = SeveralPagesPdf(300);
    WriteBytes(out, "known bytes");
    run = KwbConvert({QStringLiteral("-f"), QStringLiteral("--cancel-after"), QStringLiteral("1"), QStringLiteral("docx"), big, out});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, QStringLiteral("cancelled"));
    EXPECT_EQ(ReadBytes(out), "known bytes");
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("out.docx")});

    // A failure prints the code's name; a wrong command line the usage.
    run = KwbConvert({QStringLiteral("docx"), QDir(dir).filePath(QStringLiteral("missing.pdf")), out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("ERR_"))) << run.output.toStdString();
    run = KwbConvert({QStringLiteral("nosuchformat"), pdf, out});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(ReadBytes(out), "known bytes");
}

TEST_F(ConversionThreadTest, AKilledConversionLeavesTheUsersFile)
{
    const QString big = SeveralPagesPdf(300);
    if (big.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("killed"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.docx"));
    WriteBytes(out, "known bytes");
    QProcess process;
    process.start(QStringLiteral(KWBCONVERT_PATH), {QStringLiteral("-f"), QStringLiteral("docx"), big, out});
    ASSERT_TRUE(process.waitForStarted());
    // Killed once its staging folder exists, while the engine writes.
    const bool staging = WaitFor([&] {
        return !Entries(dir).filter(QLatin1String(KWB::StagedOutput::StagingPrefix())).isEmpty();
    });
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();
    EXPECT_TRUE(staging);
    EXPECT_EQ(ReadBytes(out), "known bytes");
    for (const QString& entry : Entries(dir))
        EXPECT_TRUE(entry == QLatin1String("out.docx") || entry.startsWith(KWB::StagedOutput::StagingPrefix()))
            << entry.toStdString();
}
#endif

} // namespace
} // namespace KWBTest
} // namespace Corvanta
