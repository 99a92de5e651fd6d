// What a conversion is allowed to replace: the names a job writes, the
// staged commit that replaces only the names agreed to and never the
// document itself, the staging folders' locks and the removal of stale ones,
// and names whose bytes would not survive a trip through QString.
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/Model/ConversionOutputs.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Model/StagedOutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::ConversionParams;
using KWB::StagedOutput;

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList Staging(const QString& dir)
{
    return Entries(dir).filter(QLatin1String(StagedOutput::StagingPrefix()));
}

const char* const kLockName = ".~folivex-staging.lock";

// Whether the job of process `pid` has made its staging folder in `dir` and
// taken its lock (the lock file holds the owner's process id). Folders that
// earlier, killed jobs left behind do not count.
bool StagingLockedBy(const QString& dir, qint64 pid)
{
    const QByteArray owner = QByteArray::number(pid) + '\n';
    for (const QString& entry : Staging(dir)) {
        QFile lock(QDir(QDir(dir).filePath(entry)).filePath(QLatin1String(kLockName)));
        if (lock.open(QIODevice::ReadOnly) && lock.readAll() == owner)
            return true;
    }
    return false;
}

// How long a test waits for a conversion to reach its staging folder: a
// sanitizer build on a machine running every suite at once can take far
// longer than a quiet one.
constexpr int kStagingWait = 240000;

// A staging folder as a job leaves it when it is killed: mode 0700, a
// partial file, and the lock file with the owner's process id (or none).
QString LeftStagingFolder(const QString& dir, const char* suffix, bool withLock, time_t age)
{
    const QString path = QDir(dir).filePath(QLatin1String(StagedOutput::StagingPrefix()) + QLatin1String(suffix));
    EXPECT_TRUE(QDir().mkdir(path));
    chmod(QFile::encodeName(path).constData(), 0700);
    EXPECT_TRUE(Write(QDir(path).filePath(QStringLiteral("out.docx")), "partial"));
    if (withLock) {
        EXPECT_TRUE(Write(QDir(path).filePath(QLatin1String(kLockName)), "12345\n"));
    }
    if (age > 0) {
        const time_t then = time(nullptr) - age;
        const utimbuf times{then, then};
        for (const QString& entry : Entries(path))
            utime(QFile::encodeName(QDir(path).filePath(entry)).constData(), &times);
        utime(QFile::encodeName(path).constData(), &times);
    }
    return path;
}

class ReplaceOutputsTest : public DocumentTest {};

TEST_F(ReplaceOutputsTest, StagingFoldersHoldTheirLockAndStaleOnesGoAtTheNextBegin)
{
    const QString dir = NewFolder(QStringLiteral("stale"));
    const QString target = QDir(dir).filePath(QStringLiteral("out.docx"));
    ASSERT_TRUE(Write(target, "user file"));

    // A folder whose job is alive (its lock held) stays, as do a lock-less
    // folder, new or old (made a moment ago its job is still setting it up;
    // old, it may be the user's own: without the lock file it carries no
    // mark of this system's), a folder open to others and a file under the
    // prefix: none is ours to remove.
    const QString killed = LeftStagingFolder(dir, "killed", true, 0);
    const QString oldUnlocked = LeftStagingFolder(dir, "oldnolock", false, 600);
    const QString freshUnlocked = LeftStagingFolder(dir, "freshnolock", false, 0);
    const QString alive = LeftStagingFolder(dir, "alive", true, 0);
    const int held = open(QFile::encodeName(QDir(alive).filePath(QLatin1String(kLockName))).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const QString foreign = LeftStagingFolder(dir, "foreign", true, 0);
    chmod(QFile::encodeName(foreign).constData(), 0755);
    const QString plainFile = QDir(dir).filePath(QLatin1String(StagedOutput::StagingPrefix()) + QStringLiteral("file"));
    ASSERT_TRUE(Write(plainFile, "not a folder"));

    {
        StagedOutput staged;
        KWB::Error error;
        ASSERT_TRUE(staged.Begin(target, &error));
        const QString own = staged.GetStagingDir();
        // Its own lock is held: nobody else can take it while the job runs.
        const int probe = open(QFile::encodeName(QDir(own).filePath(QLatin1String(kLockName))).constData(), O_RDONLY);
        ASSERT_GE(probe, 0);
        EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
        close(probe);
        EXPECT_FALSE(QFileInfo::exists(killed));
        EXPECT_TRUE(QFileInfo::exists(oldUnlocked));
        EXPECT_TRUE(QFileInfo::exists(freshUnlocked));
        EXPECT_TRUE(QFileInfo::exists(alive));
        EXPECT_TRUE(QFileInfo::exists(foreign));
        EXPECT_TRUE(QFileInfo::exists(plainFile));

        // A second job into the same folder leaves the first one's folder.
        StagedOutput second;
        ASSERT_TRUE(second.Begin(target, &error));
        EXPECT_TRUE(QFileInfo::exists(own));
        ASSERT_TRUE(Write(staged.GetStagedPath(), "new"));
        ASSERT_TRUE(staged.Commit(&error));
        // The lock file is no output: only the file moved.
        EXPECT_EQ(Bytes(target), "new");
        EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath(QLatin1String(kLockName))));
        EXPECT_FALSE(QFileInfo::exists(own));
    }
    close(held);
    // Once its job is gone, the folder that was alive is stale too.
    StagedOutput::RemoveStale(dir);
    EXPECT_FALSE(QFileInfo::exists(alive));
    EXPECT_TRUE(QFileInfo::exists(freshUnlocked));
    chmod(QFile::encodeName(foreign).constData(), 0700);
}

TEST_F(ReplaceOutputsTest, ACommitReplacesOnlyWhatWasAgreedAndNeverTheProtectedFile)
{
    const QString dir = NewFolder(QStringLiteral("limits"));
    const QString page = QDir(dir).filePath(QStringLiteral("p_1.png"));
    const QString other = QDir(dir).filePath(QStringLiteral("p_2.png"));
    const QString folder = QDir(dir).filePath(QStringLiteral("p_files"));

    struct Case {
        const char* name;
        QStringList agreed;            // LimitReplacing's list; "*" for no limit
        bool protectOther;             // p_2.png is the document
        bool foreignInFolder;          // the existing p_files holds a file of the user's
        bool committed;
    };
    const Case cases[] = {
        {"no limit replaces all", {QStringLiteral("*")}, false, false, true},
        {"all agreed", {page, other, folder}, false, false, true},
        {"one not agreed", {page, folder}, false, false, false},
        {"nothing agreed", {}, false, false, false},
        {"the document is never replaced", {QStringLiteral("*")}, true, false, false},
        {"a folder with a user's file", {page, other, folder}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Write(page, "old 1"));
        ASSERT_TRUE(Write(other, "old 2"));
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        if (c.foreignInFolder) {
            ASSERT_TRUE(Write(QDir(folder).filePath(QStringLiteral("mine.txt")), "mine"));
        }
        const QStringList before = Entries(dir);

        StagedOutput staged;
        KWB::Error error;
        ASSERT_TRUE(staged.Begin(page, &error));
        if (c.agreed != QStringList{QStringLiteral("*")}) {
            staged.LimitReplacing(c.agreed);
            staged.SetFolderCheck(&KWB::IsReplaceableCompanionFolder);
        }
        if (c.protectOther)
            staged.Protect(other);
        const QString stagedDir = QFileInfo(staged.GetStagedPath()).path();
        ASSERT_TRUE(Write(staged.GetStagedPath(), "new 1"));
        ASSERT_TRUE(Write(QDir(stagedDir).filePath(QStringLiteral("p_2.png")), "new 2"));
        ASSERT_TRUE(QDir(stagedDir).mkdir(QStringLiteral("p_files")));
        ASSERT_TRUE(Write(QDir(stagedDir).filePath(QStringLiteral("p_files/bg.jpg")), "picture"));

        EXPECT_EQ(staged.Commit(&error), c.committed);
        if (c.committed) {
            EXPECT_EQ(Bytes(page), "new 1");
            EXPECT_EQ(Bytes(other), "new 2");
            EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("bg.jpg")});
        } else {
            // Refused before anything moved: every file as it was.
            EXPECT_NE(error.GetErrorCode(0), KWB::ERR_SUCCESS);
            EXPECT_EQ(Bytes(page), "old 1");
            EXPECT_EQ(Bytes(other), "old 2");
            EXPECT_EQ(Entries(folder),
                      c.foreignInFolder ? QStringList{QStringLiteral("mine.txt")} : QStringList());
        }
        EXPECT_EQ(Entries(dir), before);
    }
    QDir(folder).removeRecursively();
    // A folder that was empty or held only what it now holds is no user's.
    EXPECT_FALSE(KWB::IsReplaceableCompanionFolder(folder));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_TRUE(KWB::IsReplaceableCompanionFolder(folder));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(KWB::IsReplaceableCompanionFolder(folder));
    EXPECT_FALSE(KWB::IsReplaceableCompanionFolder(page));
}

TEST_F(ReplaceOutputsTest, TheSourceIsFoundUnderEveryNameOfIt)
{
    const QString dir = NewFolder(QStringLiteral("same"));
    const QString source = QDir(dir).filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(Write(source, "%PDF-1.4 source"));
    ASSERT_TRUE(QDir().mkdir(QDir(dir).filePath(QStringLiteral("sub"))));
    ASSERT_EQ(link(QFile::encodeName(source).constData(),
                   QFile::encodeName(QDir(dir).filePath(QStringLiteral("hard.pdf"))).constData()),
              0);
    ASSERT_TRUE(QFile::link(source, QDir(dir).filePath(QStringLiteral("soft.pdf"))));
    ASSERT_TRUE(QFile::link(dir, QDir(dir).filePath(QStringLiteral("dirlink"))));
    ASSERT_TRUE(Write(QDir(dir).filePath(QStringLiteral("other.pdf")), "%PDF-1.4 other"));
    struct Case {
        const char* output;
        bool same;
    };
    const Case cases[] = {
        {"in.pdf", true},         {"./in.pdf", true},          {"sub/../in.pdf", true},
        {"hard.pdf", true},       {"soft.pdf", true},          {"dirlink/in.pdf", true},
        {"other.pdf", false},     {"in.pdf.docx", false},      {"sub/in.pdf", false},
        {"missing.pdf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(KWB::IsSameFile(QDir(dir).filePath(QLatin1String(c.output)), source), c.same);
    }
    // A source gone from its folder: its name is still refused.
    const QString gone = QDir(dir).filePath(QStringLiteral("gone.pdf"));
    EXPECT_FALSE(KWB::IsSameFile(gone, gone));
    EXPECT_EQ(KWB::FindSourceAmongOutputs({{QDir(dir).filePath(QStringLiteral("x.html")), false},
                                           {QDir(dir).filePath(QStringLiteral("hard.pdf")), false}},
                                          {QString(), source}),
              QDir(dir).filePath(QStringLiteral("hard.pdf")));

    struct Bytes {
        QByteArray path;
        bool faithful;
    };
    const Bytes names[] = {
        {"/tmp/plain.txt", true},
        {"/tmp/caf\xc3\xa9.txt", true},
        {"/tmp/bad\xff.txt", false},
        {"/tmp/\xc3(.txt", false},
        {"/tmp/overlong\xc0\xaf.txt", false},
        {"/tmp/\xef\xbf\xbd.txt", true}, // U+FFFD written out is a valid name
    };
    for (const Bytes& n : names) {
        EXPECT_EQ(KWB::IsFaithfulPath(n.path), n.faithful) << n.path.toHex().constData();
    }
}

// The names each job writes for a document of one and of twelve pages.
TEST_F(ReplaceOutputsTest, TheNamesOfAJobAreTheNamesItsWritersMake)
{
    const QString one = SeveralPagesPdf(1);
    const QString twelve = SeveralPagesPdf(12);
    if (one.isEmpty() || twelve.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    auto docOne = OpenForConversion(one);
    auto docTwelve = OpenForConversion(twelve);
    ASSERT_TRUE(docOne && docTwelve);
    docOne->SelectAllPages();
    docTwelve->SelectAllPages();

    const auto pages = [](const char* base, const char* ext, bool padded) {
        QStringList names;
        for (int n = 1; n <= 12; ++n)
            names << QStringLiteral("%1_%2.%3").arg(QLatin1String(base)).arg(n, padded ? 2 : 1, 10, QLatin1Char('0')).arg(QLatin1String(ext));
        return names;
    };
    auto gif = std::make_unique<KWB::GIFConversionOptions>();
    auto gifAll = std::make_unique<KWB::GIFConversionOptions>();
    gifAll->multipage = true;
    auto png = std::make_unique<KWB::PNGConversionOptions>();
    auto gallery = std::make_unique<KWB::JPEGConversionOptions>();
    gallery->createHtmlGallery = true;
    KWB::AutoCADDWGConversionOptions dwg;
    KWB::AutoCADDXFConversionOptions dxf;
    KWB::HtmlConversionOptions html;
    KWB::Word2007ConversionOptions docx;
    KWB::TextToClipboardConversionOptions clipboard;
    struct Case {
        const ConversionParams* job;
        const char* chosen;
        QStringList one;    // names for the one-page document
        QStringList twelve; // for the twelve-page one
    };
    QStringList jpgGallery = pages("g", "jpg", true);
    jpgGallery << QStringLiteral("g.htm");
    const Case cases[] = {
        {&docx, "r.docx", {QStringLiteral("r.docx")}, {QStringLiteral("r.docx")}},
        {&html, "h.html", {QStringLiteral("h.html"), QStringLiteral("h_files")},
         {QStringLiteral("h.html"), QStringLiteral("h_files")}},
        {png.get(), "one.png", {QStringLiteral("one.png")}, pages("one", "png", true)},
        {gif.get(), "a.gif", {QStringLiteral("a.gif")}, pages("a", "gif", true)},
        {gifAll.get(), "a.gif", {QStringLiteral("a.gif")}, {QStringLiteral("a.gif")}},
        {gallery.get(), "g.jpg", {QStringLiteral("g.jpg"), QStringLiteral("g.htm")}, jpgGallery},
        {&dwg, "b.dwg", {QStringLiteral("b.dwg")}, pages("b", "dwg", true)},
        {&dxf, "b.dxf", {QStringLiteral("b.dxf")}, pages("b", "dxf", false)},
        {&clipboard, "c.txt", {}, {}},
    };
    const QString dir = NewFolder(QStringLiteral("names"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        for (int twelvePages = 0; twelvePages < 2; ++twelvePages) {
            const QList<KWB::ConversionOutput> outputs = KWB::GetConversionOutputs(
                *c.job, twelvePages ? *docTwelve : *docOne, QDir(dir).filePath(QLatin1String(c.chosen)));
            QStringList names;
            for (const KWB::ConversionOutput& output : outputs) {
                EXPECT_EQ(QFileInfo(output.path).path(), dir);
                EXPECT_EQ(output.isFolder, output.path.endsWith(QLatin1String("_files")));
                names << QFileInfo(output.path).fileName();
            }
            EXPECT_EQ(names, twelvePages ? c.twelve : c.one);
        }
    }
    // Only the selected pages have files.
    docTwelve->DeselectAll();
    docTwelve->SelectWholePage(3);
    docTwelve->SelectWholePage(11);
    const QList<KWB::ConversionOutput> some =
        KWB::GetConversionOutputs(dxf, *docTwelve, QDir(dir).filePath(QStringLiteral("s.dxf")));
    ASSERT_EQ(some.size(), 2);
    EXPECT_EQ(QFileInfo(some.at(0).path).fileName(), QStringLiteral("s_3.dxf"));
    EXPECT_EQ(QFileInfo(some.at(1).path).fileName(), QStringLiteral("s_11.dxf"));

    // The question: one name, up to ten, then "..." after the tenth.
    QList<KWB::ConversionOutput> existing;
    for (int n = 1; n <= 11; ++n)
        existing.append({QDir(dir).filePath(QStringLiteral("x_%1.png").arg(n, 2, 10, QLatin1Char('0'))), false});
    EXPECT_EQ(KWB::ReplaceQuestion(existing.mid(0, 1)).toStdString(),
              "x_01.png already exists.\nDo you want to replace it?");
    EXPECT_EQ(KWB::ReplaceQuestion(existing.mid(0, 2)).toStdString(),
              "Folowing files already exists. Do you want to replace them?\nx_01.png\nx_02.png\n");
    const QString eleven = KWB::ReplaceQuestion(existing);
    EXPECT_TRUE(eleven.contains(QStringLiteral("x_10.png\n...")));
    EXPECT_FALSE(eleven.contains(QStringLiteral("x_11.png")));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

#ifdef KWBCONVERT_PATH
namespace Corvanta {
namespace KWBTest {
namespace {

struct KwbRun {
    int exitCode = -1;
    QStringList lines; // standard output
};

KwbRun KwbConvert(const QStringList& args, QProcess* started = nullptr)
{
    QProcess local;
    QProcess& process = started ? *started : local;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(KWBCONVERT_PATH), args);
    KwbRun run;
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (!out.isEmpty())
        run.lines = out.split(QLatin1Char('\n'));
    return run;
}

struct Format {
    const char* name; // kwbconvert's format
    const char* extension;
    bool pageFiles; // its names take the format's extension, whatever the output ends with
    bool custom = false; // the custom spreadsheet conversion of that format (kwbconvert --custom)
};

// kwbconvert's arguments that name the conversion of `format`.
QStringList FormatArguments(const Format& format)
{
    if (format.custom)
        return {QStringLiteral("--custom"), QLatin1String(format.name)};
    return {QLatin1String(format.name)};
}

class KwbConvertReplaceTest : public DocumentTest, public ::testing::WithParamInterface<Format> {};

// For each format, with a one-page and a twelve-page document: what the
// writers write into an empty folder is the list of names; then with a file
// already at every one of those names, without -f every one is named and
// nothing changes, with -f exactly those are replaced; an output path that is
// the source is refused and the source stays as it was.
TEST_P(KwbConvertReplaceTest, ExistingNamesAreRefusedOrReplacedExactly)
{
    const Format format = GetParam();
    for (int pages : {1, 12}) {
        SCOPED_TRACE(pages);
        const QString pdf = SeveralPagesPdf(pages);
        if (pdf.isEmpty())
            GTEST_SKIP() << "Ghostscript is missing";
        const QString name = QStringLiteral("out.") + QLatin1String(format.extension);

        // What the writers write.
        const QString fresh = NewFolder(QStringLiteral("fresh"));
        KwbRun run = KwbConvert(FormatArguments(format) << pdf << QDir(fresh).filePath(name));
        ASSERT_EQ(run.exitCode, 0) << run.lines.join(QLatin1Char(' ')).toStdString();
        const QStringList written = Entries(fresh);
        ASSERT_FALSE(written.isEmpty());
        EXPECT_TRUE(Staging(fresh).isEmpty());

        // A file of the user's at every one of those names (an empty folder
        // for the companion folder, which the writer makes as a folder).
        const QString dir = NewFolder(QStringLiteral("existing"));
        QStringList planted;
        for (const QString& entry : written) {
            const QString path = QDir(dir).filePath(entry);
            if (QFileInfo(QDir(fresh).filePath(entry)).isDir()) {
                ASSERT_TRUE(QDir().mkdir(path));
            } else {
                ASSERT_TRUE(Write(path, "user's " + entry.toUtf8()));
            }
            planted << path;
        }
        ASSERT_TRUE(Write(QDir(dir).filePath(QStringLiteral("unrelated.txt")), "unrelated"));
        const QMap<QString, QByteArray> before = Tree(dir);

        run = KwbConvert(FormatArguments(format) << pdf << QDir(dir).filePath(name));
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_FALSE(run.lines.isEmpty());
        EXPECT_EQ(run.lines.first(), QStringLiteral("ERR_FILE_EXISTS"));
        QStringList named = run.lines.mid(1);
        named.sort();
        planted.sort();
        EXPECT_EQ(named, planted);
        EXPECT_EQ(Tree(dir), before);

        run = KwbConvert(QStringList{QStringLiteral("-f")} << FormatArguments(format) << pdf << QDir(dir).filePath(name));
        EXPECT_EQ(run.exitCode, 0) << run.lines.join(QLatin1Char(' ')).toStdString();
        QStringList expected = written;
        expected << QStringLiteral("unrelated.txt");
        expected.sort();
        EXPECT_EQ(Entries(dir), expected);
        for (const QString& entry : written) {
            const QString path = QDir(dir).filePath(entry);
            if (!QFileInfo(path).isDir()) {
                EXPECT_NE(Bytes(path), "user's " + entry.toUtf8()) << entry.toStdString();
            }
        }
        EXPECT_EQ(Bytes(QDir(dir).filePath(QStringLiteral("unrelated.txt"))), "unrelated");

        // The source as the output path: a file of one of these formats is
        // refused and the source never touched; page files take the
        // format's extension and are written beside it.
        const QString own = NewFolder(QStringLiteral("own"));
        const QString source = QDir(own).filePath(QStringLiteral("in.pdf"));
        ASSERT_TRUE(QFile::copy(pdf, source));
        const QByteArray sourceBytes = Bytes(source);
        const QMap<QString, QByteArray> sourceBefore = Tree(own);
        run = KwbConvert(QStringList{QStringLiteral("-f")} << FormatArguments(format) << source << source);
        if (format.pageFiles) {
            EXPECT_EQ(run.exitCode, 0) << run.lines.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(Bytes(source), sourceBytes);
            EXPECT_EQ(Entries(own).size(), written.size() + 1);
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.lines, (QStringList{QStringLiteral("ERR_WRONG_PARAM"), source}));
            EXPECT_EQ(Tree(own), sourceBefore);
        }
    }
}

const Format kFormats[] = {
    {"docx", "docx", false}, {"docx-frames", "docx", false}, {"rtf", "rtf", false},  {"rtf-frames", "rtf", false},
    {"rtf-text", "rtf", false}, {"xlsx", "xlsx", false},     {"csv", "csv", false},  {"odt", "odt", false},
    {"ods", "ods", false},   {"odp", "odp", false},          {"pptx", "pptx", false}, {"html", "html", false},
    {"txt", "txt", false},   {"gif-all", "gif", true},       {"tif-all", "tif", true},
    // The page-file formats: one file per page (a one-page document: the
    // chosen name itself), numbered as the engine's naming function says.
    {"dxf", "dxf", true},    {"dwg", "dwg", true},           {"bmp", "bmp", true},   {"jpg", "jpg", true},
    {"png", "png", true},    {"gif", "gif", true},           {"tif", "tif", true},
    // The custom spreadsheet conversions, run as requests of the document's
    // worker.
    {"xlsx", "xlsx", false, true}, {"csv", "csv", false, true},
};

INSTANTIATE_TEST_SUITE_P(EveryFormat, KwbConvertReplaceTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) {
                             std::string name = std::string(info.param.custom ? "custom_" : "") + info.param.name;
                             for (char& c : name) {
                                 if (c == '-')
                                     c = '_';
                             }
                             return name;
                         });

TEST_F(ReplaceOutputsTest, KwbConvertKeepsAFolderWithTheUsersFilesAndRefusesUnfaithfulNames)
{
    const QString pdf = SeveralPagesPdf(2);
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("companion"));
    const QString folder = QDir(dir).filePath(QStringLiteral("x_files"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(Write(QDir(folder).filePath(QStringLiteral("mine.txt")), "mine"));
    const QMap<QString, QByteArray> before = Tree(dir);
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force);
        QStringList args{QStringLiteral("html"), pdf, QDir(dir).filePath(QStringLiteral("x.html"))};
        if (force)
            args.prepend(QStringLiteral("-f"));
        const KwbRun run = KwbConvert(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.lines, (QStringList{QStringLiteral("ERR_FILE_EXISTS"), folder}));
        EXPECT_EQ(Tree(dir), before);
    }

    // An output name whose bytes are no valid UTF-8: refused and named, no
    // file written under any name.
    const QByteArray bad = QFile::encodeName(dir) + "/bad\xff.txt";
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // QProcess takes QStrings: the bytes go through a shell variable.
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), QStringLiteral("exec \"$0\" txt \"$1\" \"$(printf '%s/bad\\377.txt' \"$2\")\""),
                          QStringLiteral(KWBCONVERT_PATH), pdf, dir});
    process.start();
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_EQ(out, "ERR_WRONG_PARAM\n" + bad + "\n");
    EXPECT_EQ(Tree(dir), before);
}

// A PDF the library cannot open: kwbconvert names the library's own reason,
// as vudconvert does, not a bare ERR_FILE_OPEN.
TEST_F(ReplaceOutputsTest, KwbConvertNamesTheReasonAPdfCouldNotBeOpened)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* code;
    } cases[] = {
        {"no-header.pdf", "not a pdf\n", "ERR_PDF_STRUCTURE"},
        // Cut inside the page tree: the tree is read as far as the file
        // goes, and the page it names is not there.
        {"cut.pdf", "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [3 0 R",
         "ERR_PDF_OBJECT_DAMAGED"},
    };
    const QString dir = NewFolder(QStringLiteral("unreadable"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = QDir(dir).filePath(QLatin1String(c.name));
        ASSERT_TRUE(Write(pdf, c.bytes));
        const QString out = QDir(dir).filePath(QStringLiteral("out.txt"));
        const KwbRun run = KwbConvert({QStringLiteral("txt"), pdf, out});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.lines, QStringList{QLatin1String(c.code)});
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(ReplaceOutputsTest, EndedOrKilledConversionsLeaveNoStagingFolderBehind)
{
    const QString big = SeveralPagesPdf(300);
    const QString small = SeveralPagesPdf(2);
    if (big.isEmpty() || small.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("ended"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.html"));
    ASSERT_TRUE(Write(out, "user's page"));
    ASSERT_TRUE(QDir().mkdir(QDir(dir).filePath(QStringLiteral("out_files"))));

    // SIGTERM and SIGHUP end the job as a cancel: the staging folder goes,
    // the files stay as they were.
    for (const int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        const QMap<QString, QByteArray> before = Tree(dir);
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(KWBCONVERT_PATH), {QStringLiteral("-f"), QStringLiteral("html"), big, out});
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(WaitFor([&] { return StagingLockedBy(dir, process.processId()); }, kStagingWait));
        ::kill(static_cast<pid_t>(process.processId()), signalNumber);
        ASSERT_TRUE(process.waitForFinished(240000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), QStringLiteral("cancelled"));
        EXPECT_EQ(Tree(dir), before);
    }

    // SIGKILL at several points of a long conversion (the job stops itself
    // there, so the point is the same on a fast machine and a loaded one):
    // the folder is left, and the next conversion into that folder removes it.
    const QMap<QString, QByteArray> before = Tree(dir);
    for (const int percent : {0, 25, 50}) {
        SCOPED_TRACE(percent);
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(KWBCONVERT_PATH), {QStringLiteral("-f"), QStringLiteral("--pause-at"),
                                                        QString::number(percent), QStringLiteral("html"), big, out});
        ASSERT_TRUE(process.waitForStarted());
        QByteArray err;
        ASSERT_TRUE(WaitFor(
            [&] {
                err += process.readAllStandardError();
                return err.contains("paused\n");
            },
            kStagingWait))
            << err.toStdString();
        EXPECT_TRUE(StagingLockedBy(dir, process.processId()));
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        ASSERT_TRUE(process.waitForFinished(kStagingWait));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(Tree(dir).value(QStringLiteral("out.html")), "user's page");
    }
    EXPECT_FALSE(Staging(dir).isEmpty());
    const KwbRun next = KwbConvert({QStringLiteral("txt"), small, QDir(dir).filePath(QStringLiteral("next.txt"))});
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_EQ(Staging(dir), QStringList());
    QMap<QString, QByteArray> after = Tree(dir);
    after.remove(QStringLiteral("next.txt"));
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
#endif
