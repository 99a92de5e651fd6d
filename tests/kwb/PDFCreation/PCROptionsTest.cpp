// The engine settings of the application: the setters' refusals shown in one
// error box each, text conversions, copies and assignment keeping their own
// bindings, the default file, saves that replace the file only whole, and
// hostile files that load nothing.
#include "KWB/PDFCreation/PCROptions.h"

#include "kwb/Child.h"
#include "kwb/PDFCreation/ErrorBoxes.h"
#include "kwb/Wrappers/DocumentFixtures.h"
#include "pdfcreator/Initialize.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace KWB {
namespace {

using PCRPage = PCR::Options::Page;
using PDFCreationTest::ErrorBoxes;

// Gives an empty array both for a file that cannot be opened and for one without content, so a
// caller that needs to tell the two apart has to check before it compares.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The result is true when the whole length was taken, which
// includes an empty array: 0 bytes written equal a size of 0, and the empty hostile file below is
// made that way.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The engine is started once for the suite, over the document layers the
// other suites share: reading numbers needs its locale, and starting and
// stopping it for every test takes the shared layers down under the suites
// that follow in the same process.
class PCROptionsTest : public ::testing::Test {
protected:
    // The document layers come up before the engine, and the folder whose path the engine is given
    // exists before the engine hears of it. A failed start is kept in s_started and not reported
    // here.
    static void SetUpTestSuite()
    {
        KWBTest::EngineScope::Start();
        s_gs = new QTemporaryDir;
        QDir(s_gs->path()).mkdir(QStringLiteral("gs"));
        s_started = PCR::Initialize(L"", L"", (s_gs->path() + QStringLiteral("/gs/")).toStdWString()).IsEmpty();
    }
    // Undoes the start in reverse: the engine stops while its folder and the document layers are
    // still there.
    static void TearDownTestSuite()
    {
        PCR::UnInitialize();
        delete s_gs;
        s_gs = nullptr;
        KWBTest::EngineScope::Stop();
    }
    // A fatal failure here keeps the test body from running, so no test works on a missing folder
    // or an engine that did not start.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(s_started);
    }
    // Static because one folder and one start result serve the whole suite, while m_dir is new for
    // each test and takes its files with it.
    static QTemporaryDir* s_gs;
    static bool s_started;
    QString Path(const char* name = "Options.PCR.pcrt") const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

QTemporaryDir* PCROptionsTest::s_gs = nullptr;
bool PCROptionsTest::s_started = false;

TEST_F(PCROptionsTest, RefusedValuesShowOneBoxAndKeepTheOldValue)
{
    struct Case {
        const char* what;
        std::function<void(PCROptions&)> set;
        bool accepted;
    };
    // The e with acute has a place in Latin-1, the euro sign has none. The table expects the first
    // to be accepted in a password and the second refused.
    const QString e = QString::fromUtf8("\xc3\xa9");        // e with acute: bytes 195, 169
    const QString euro = QString::fromUtf8("\xe2\x82\xac"); // bytes 226, 130, 172
    // Several entries sit on both sides of a limit: scale 0 and 10001 are refused, 1 and 10000
    // accepted; a password of 33 characters is refused, one of 32 accepted. An accepted value must
    // differ from the one Reset gives, since the loop expects the options to have changed.
    const std::vector<Case> cases = {
        {"scale 0", [](PCROptions& o) { o.GetPage().SetScale(0); }, false},
        {"scale 10001", [](PCROptions& o) { o.GetPage().SetScale(10001); }, false},
        {"scale 1", [](PCROptions& o) { o.GetPage().SetScale(1); }, true},
        {"scale 10000", [](PCROptions& o) { o.GetPage().SetScale(10000); }, true},
        {"password of 33", [](PCROptions& o) { o.GetSecurity().SetPasswordOpen(QString(33, 'a')); }, false},
        {"password of 32", [](PCROptions& o) { o.GetSecurity().SetPasswordOpen(QString(32, 'a')); }, true},
        {"password with e acute", [e](PCROptions& o) { o.GetSecurity().SetPasswordChange(e + "x"); }, true},
        {"password with euro", [euro](PCROptions& o) { o.GetSecurity().SetPasswordChange(euro); }, false},
        {"custom paper 0.5 wide", [](PCROptions& o) { o.GetPage().SetPaperSize(PCRPage::PAPER_CUSTOM, 0.5, 100); },
         false},
        {"custom paper 1 x 100000", [](PCROptions& o) { o.GetPage().SetPaperSize(PCRPage::PAPER_CUSTOM, 1, 100000); },
         true},
        {"paper size 5", [](PCROptions& o) { o.GetPage().SetPaperSize(static_cast<PCRPage::PaperSize>(5), 1, 1); },
         false},
        {"paper size A10", [](PCROptions& o) { o.GetPage().SetPaperSize(PCRPage::PAPER_A10, 0, 0); }, true},
        {"resolution 9", [](PCROptions& o) { o.GetCompression().GetColorImages().SetResolution(9); }, false},
        {"monochrome compression 5",
         [](PCROptions& o) {
             // The cast makes a value outside the enumeration's named ones, which the setter has
             // to refuse at run time because the type system lets it through.
             o.GetCompression().GetMonochromeImages().SetCompression(
                 static_cast<PCR::Options::Compression::MonochromeImages::Compression>(5));
         },
         false},
        {"zoom 801", [](PCROptions& o) { o.GetView().SetZoomPercentage(801); }, false},
        {"font percentage 1", [](PCROptions& o) { o.GetFonts().SetPercentage(1); }, true},
        {"colour model 3",
         [](PCROptions& o) { o.GetColor().SetColorModel(static_cast<PCR::Options::Color::ColorModel>(3)); }, false},
    };
    // Options are made anew for each case, so a value accepted in one case cannot hide or cause a
    // change in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PCROptions options;
        options.Reset();
        const PCROptions before(options);
        // Has to exist before the setter runs: a refusal opens a modal box, and without something
        // to press its button the call would not come back.
        ErrorBoxes boxes;
        c.set(options);
        EXPECT_EQ(boxes.Count(), c.accepted ? 0 : 1);
        if (!c.accepted) {
            // value(0) gives an empty string when no box came, so a wrong count above shows as a
            // failed check and not as an access out of range.
            EXPECT_TRUE(boxes.Messages().value(0).contains(QStringLiteral("ERR_WRONG_PARAM")))
                << boxes.Messages().value(0).toStdString();
            EXPECT_TRUE(options == before);
        } else {
            EXPECT_FALSE(options == before);
        }
    }
}

TEST_F(PCROptionsTest, GettersGiveWhatTheSettersStored)
{
    // One object watches the whole test, so the count at the end covers every setter called here.
    ErrorBoxes boxes;
    PCROptions options;
    options.Reset();
    options.GetPage().SetScale(10000);
    EXPECT_EQ(options.GetPage().GetScale(), 10000);
    options.GetPage().SetScale(0);
    EXPECT_EQ(options.GetPage().GetScale(), 10000);

    double width = 0, height = 0;
    options.GetPage().SetPaperSize(PCRPage::PAPER_CUSTOM, 1, 100000);
    EXPECT_EQ(options.GetPage().GetPaperSize(width, height), PCRPage::PAPER_CUSTOM);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 100000);
    // The 0 x 0 passed with a named size is not what comes back: the getter reports the size's own
    // 26 x 37.
    options.GetPage().SetPaperSize(PCRPage::PAPER_A10, 0, 0);
    EXPECT_EQ(options.GetPage().GetPaperSize(width, height), PCRPage::PAPER_A10);
    EXPECT_EQ(width, 26);
    EXPECT_EQ(height, 37);

    // Texts keep characters beyond the Basic Multilingual Plane; passwords
    // go as UTF-8 bytes.
    const QString title = QString::fromUtf8("Title \xf0\x9f\x98\x80 and \xe4\xb8\xad");
    options.GetDocument().SetTitle(title);
    EXPECT_EQ(options.GetDocument().GetTitle(), title);
    // QString counts UTF-16 units, so the emoji takes two, while the engine's wide text holds it
    // as one character. The title is 6 + 2 + 5 + 1 = 14 units long, and the engine reports 13.
    EXPECT_EQ(options.GetOptions().GetDocument().GetTitle().size(), static_cast<std::size_t>(title.size() - 1));
    const QString password = QString::fromUtf8("p\xc3\xa9");
    options.GetSecurity().SetPasswordOpen(password);
    EXPECT_EQ(options.GetSecurity().GetPasswordOpen(), password);
    // Two characters in the QString become three bytes: the p, then 195 and 169.
    EXPECT_EQ(options.GetOptions().GetSecurity().GetPasswordOpen(), std::string("p\xc3\xa9"));
    options.GetMisc().SetMergeAfterList(QStringLiteral("\"/a b.pdf\""));
    EXPECT_EQ(options.GetOptions().GetMisc().GetMergeAfterList(), L"\"/a b.pdf\"");
    options.GetView().SetPageLayout(PCR::Options::View::PAGE_LAYOUT_TWO_COLUMN_RIGHT);
    EXPECT_EQ(options.GetView().GetPageLayout(), PCR::Options::View::PAGE_LAYOUT_TWO_COLUMN_RIGHT);
    EXPECT_EQ(boxes.Count(), 1); // the scale of 0
}

TEST_F(PCROptionsTest, CopiesAndAssignmentKeepTheirOwnBindings)
{
    PCROptions source;
    source.Reset();
    // The groups given by GetPage and its like write into the engine options of their owner. A
    // copy that still pointed at the source's options would change the source here; 100 and 150
    // below are the values Reset gave it.
    PCROptions copy(source);
    copy.GetPage().SetScale(50);
    copy.GetCompression().GetGreyscaleImages().SetResolution(600);
    EXPECT_EQ(source.GetPage().GetScale(), 100);
    EXPECT_EQ(source.GetCompression().GetGreyscaleImages().GetResolution(), 150);
    EXPECT_EQ(copy.GetOptions().GetPage().GetScale(), 50);
    // The other direction: a later change of the source must reach its own engine options and
    // leave the copy at 50.
    source.GetPage().SetScale(70);
    EXPECT_EQ(source.GetOptions().GetPage().GetScale(), 70);
    EXPECT_EQ(copy.GetPage().GetScale(), 50);

    PCROptions a;
    // Assignment goes over an object whose groups are already bound. It has to take the values but
    // not the bindings, otherwise the scale of 20 would land in the copy.
    a = copy;
    EXPECT_TRUE(a == copy);
    a.GetPage().SetScale(20);
    EXPECT_EQ(a.GetOptions().GetPage().GetScale(), 20);
    EXPECT_EQ(copy.GetPage().GetScale(), 50);
    EXPECT_FALSE(a == copy);
}

TEST_F(PCROptionsTest, TheDefaultFileAndItsAbsence)
{
    // The test program points every suite at a private user data folder: this
    // test moves it for a while and gives it back however the test ends.
    struct UserDataDirBack {
        QByteArray old = qgetenv("CORVANTA_USER_DATA_DIR");
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so
        // whether it was set is kept separately.
        bool had = qEnvironmentVariableIsSet("CORVANTA_USER_DATA_DIR");
        ~UserDataDirBack()
        {
            if (had)
                qputenv("CORVANTA_USER_DATA_DIR", old);
            else
                qunsetenv("CORVANTA_USER_DATA_DIR");
        }
    } userDataDirBack;
    // Comes after the guard object was made, which reads the old value as it is constructed.
    qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(m_dir.path() + "/user"));
    QDir(m_dir.path()).mkdir(QStringLiteral("user"));
    ErrorBoxes boxes;
    PCROptions standard;
    standard.Reset();

    PCROptions options;
    // A value other than the standard one, so that a LoadDefault which did nothing would be
    // noticed.
    options.GetPage().SetScale(33);
    options.LoadDefault(); // no file: the standard values, no message
    EXPECT_TRUE(options == standard);
    EXPECT_EQ(options.GetPage().GetScale(), 100);
    EXPECT_EQ(options.GetCompression().GetMonochromeImages().GetResolution(), 300);
    EXPECT_TRUE(options.GetView().GetShowTitle());
    EXPECT_TRUE(options.GetSecurity().GetAllowAssembleDocument());

    options.GetPage().SetScale(33);
    options.GetSecurity().SetPasswordChange(QStringLiteral("owner"));
    options.GetSecurity().SetSecurePDF(true);
    // The text holds markup and a ready-made entity. It comes back unchanged only if saving
    // escapes the ampersand itself and loading undoes that exactly once.
    options.GetDocument().SetAuthor(QStringLiteral("A <b>&amp;</b>"));
    options.SaveDefault();
    const QString path = PCROptions::DefaultPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/user/Options.PCR.pcrt"))) << path.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for group or others, as the file holds passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    PCROptions loaded;
    loaded.LoadDefault();
    // A table paper size reads back with the engine's custom 1 x 1 mm, so
    // the page group is compared by its values.
    const PCR::Options& l = loaded.GetOptions();
    // Both are references into the two wrappers, so they show the wrappers' current values and
    // must not outlive them.
    const PCR::Options& o = options.GetOptions();
    EXPECT_TRUE(l.GetDocument() == o.GetDocument());
    EXPECT_TRUE(l.GetSecurity() == o.GetSecurity());
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    EXPECT_EQ(loaded.GetPage().GetPaperSize(w1, h1), options.GetPage().GetPaperSize(w2, h2));
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(loaded.GetPage().GetScale(), 33);
    EXPECT_TRUE(l.GetCompression() == o.GetCompression());
    EXPECT_TRUE(l.GetFonts() == o.GetFonts());
    EXPECT_TRUE(l.GetView() == o.GetView());
    EXPECT_TRUE(l.GetMisc() == o.GetMisc());
    EXPECT_TRUE(l.GetColor() == o.GetColor());
    EXPECT_EQ(loaded.GetDocument().GetAuthor(), QStringLiteral("A <b>&amp;</b>"));
    // Covers the load without a file, the save and the second load together.
    EXPECT_EQ(boxes.Count(), 0);

    // The file is the engine's: xmllint reads the values, and the password
    // is not in the clear.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    // Reached after the checks that need no outside program, so a machine without xmllint still
    // runs those.
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--xpath"), QStringLiteral("string(/PCR/Page/Scale)"), path});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.readAllStandardOutput().trimmed(), QByteArray("33"));
    EXPECT_FALSE(ReadFile(path).contains("owner"));
}

TEST_F(PCROptionsTest, ASaveThatCannotReplaceTheFileKeepsIt)
{
    const QString folder = m_dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Options.PCR.pcrt");
    ASSERT_TRUE(WriteFile(path, "old settings"));
    // Read and search but no write: the old file can be read, while creating, renaming or deleting
    // entries in the folder is refused.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // The folder refuses new files to anyone but root: as root, save as
    // another user for the moment.
    const bool root = ::geteuid() == 0;
    ErrorBoxes boxes;
    PCROptions options;
    // Only the effective user changes. The real user stays root, which is what allows the way back
    // to 0 after the save.
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    options.Save(path);
    // Root again before the folder's mode is restored, since a foreign user may not change it, and
    // the temporary folder can be emptied only once writing is allowed.
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Fatal, because the next lines read the first message and would reach past the end of an
    // empty list.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Messages()[0].contains(QStringLiteral("ERR_FILE_ACCESS_DENIED")))
        << boxes.Messages()[0].toStdString();
    EXPECT_EQ(ReadFile(path), QByteArray("old settings"));
    // Hidden entries count too, so a temporary file left beside the old one would make this 2.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

// Runs as a child of the test program because the size limit and the ignored signal apply to a
// whole process. It takes the file to save and a folder for the engine; the exit code is 0 for one
// box shown, 2 for a limit not set, 3 for an engine not started and 4 for another number of boxes.
KWB_TEST_CHILD(SavePCROptionsUnderSizeLimit)
{
    QDir().mkpath(args.value(1) + QStringLiteral("/gs"));
    if (!PCR::Initialize(L"", L"", (args.value(1) + QStringLiteral("/gs/")).toStdWString()).IsEmpty())
        return 3;
    ::signal(SIGXFSZ, SIG_IGN);
    // No file may grow past 64 bytes. With SIGXFSZ ignored, a write beyond that returns an error
    // to the saving code and does not kill the process.
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    // The count is carried out of the block, so that the options and the box watcher are gone
    // before the engine stops.
    int shown = 0;
    {
        ErrorBoxes boxes;
        PCROptions options;
        options.GetPage().SetScale(77);
        options.Save(args.value(0));
        shown = boxes.Count();
    }
    PCR::UnInitialize();
    return shown == 1 ? 0 : 4;
}

TEST_F(PCROptionsTest, AWriteCutShortLeavesTheOldFile)
{
    PCROptions().Save(Path());
    const QByteArray old = ReadFile(Path());
    // An empty result would also match a file that had vanished, and the comparison after the
    // child ran would prove nothing.
    ASSERT_FALSE(old.isEmpty());
    const KWBTest::ChildResult result =
        KWBTest::RunChild("SavePCROptionsUnderSizeLimit", {Path(), m_dir.filePath(QStringLiteral("child"))});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_EQ(ReadFile(Path()), old);
    // The pattern matches anything with Options in its name, hidden files included, so a
    // half-written file under a derived name would show up in the list.
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("*Options*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Options.PCR.pcrt")});
}

TEST_F(PCROptionsTest, HostileFilesLoadNothing)
{
    PCROptions saved;
    saved.GetPage().SetScale(42);
    saved.Save(Path("good.pcrt"));
    const QByteArray good = ReadFile(Path("good.pcrt"));

    // Nested entities: a stands for 10 characters and each following letter for ten of the one
    // before. The loop makes b to j, so j would expand to 10,000,000,000 characters.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE PCR [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    for (int i = 1; i < 10; ++i)
        bomb += QStringLiteral("<!ENTITY %1 \"%2\">\n")
                    .arg(QChar('a' + i))
                    .arg(QString(QStringLiteral("&%1;").arg(QChar('a' + i - 1))).repeated(10))
                    .toLatin1();
    // The scale of 5 shows a partial load: it would reach the options even if only the title were
    // given up.
    bomb += "]>\n<PCR Version=\"3.0\"><Document><Title>&j;</Title></Document><Page><Scale>5</Scale></Page></PCR>\n";
    // The good file's bytes replace an equal number at the front, so the size stays at 52,428,800
    // bytes and the start looks like a proper file.
    QByteArray big(50 * 1024 * 1024, 'x');
    big.replace(0, good.size(), good);
    QByteArray random(4096, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 generator(7);
    for (char& c : random)
        c = static_cast<char>(generator());
    QByteArray outOfRange = good;
    outOfRange.replace("<Scale>42</Scale>", "<Scale>0</Scale>");
    // replace does nothing when the text is not found. Without this check a change in how the
    // scale is written would turn the case into a good file.
    ASSERT_NE(outOfRange, good);

    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"entity expansion", bomb},
                 {"50 MB", big},
                 {"random bytes", random},
                 {"scale out of range", outOfRange},
                 {"empty", QByteArray()}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(WriteFile(Path("hostile.pcrt"), file.bytes));
        PCROptions options;
        // A value apart from the standard one: a failed load that reset the options would differ
        // from the snapshot, just as a partial load would.
        options.GetView().SetZoomPercentage(300);
        const PCROptions before(options);
        ErrorBoxes boxes;
        options.Load(Path("hostile.pcrt"));
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(options == before);
    }
    // The good file itself loads.
    PCROptions options;
    // Shows that the refusals above come from the contents, as the same way of loading takes the
    // untouched file.
    options.Load(Path("good.pcrt"));
    EXPECT_EQ(options.GetPage().GetScale(), 42);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
