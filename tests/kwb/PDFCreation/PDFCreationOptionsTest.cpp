// The application's PDF-creation settings file: its layout read by xmllint,
// the values a hand-made file may hold, trailing slashes, round trips, saves
// that replace the file only whole, and hostile files.
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"

#include "kwb/Child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

namespace Corvanta {
namespace KWB {
namespace {

using Options = PDFCreationOptions;

// Gives empty bytes both for an empty file and for one that can't be opened, so a caller comparing
// two reads must first check that one of them holds something.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held before; a write that takes fewer bytes than given counts as a
// failure.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A settings file with the given value elements inside KWB/Options/PDFCreation.
QByteArray SettingsFile(const QByteArray& values, const QByteArray& root = "KWB")
{
    // The values are spliced in unescaped, so the caller decides whether the result is
    // well-formed. The root name goes into both the opening and the closing tag, which lets a case
    // change the root without breaking the XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " xml:lang=\"en-CA\"><Options><PDFCreation>" +
           values + "</PDFCreation></Options></" + root + ">\n";
}

// Leaves out the last file path on purpose: Reset() keeps that value, so tests that care about it
// check it separately.
bool IsStandard(const Options& o)
{
    return o.GetShowProgress() && o.GetOpenResultAction() == Options::DoNothing && o.GetPromptDestination() &&
           o.GetDefaultFileName() == Options::LastLocationDefaultName && o.GetOutputDirPath().isEmpty() &&
           o.GetReplaceExistingAction() == Options::AskForAction;
}

// gtest builds a new fixture for each test, so each one starts with an empty folder of its own,
// which QTemporaryDir removes again at the end.
class PDFCreationOptionsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The file name must stay the one Options::DefaultPath() uses: a later test points the user
    // data folder at m_dir and expects the default path to equal this one.
    QString Path() const { return m_dir.filePath(QStringLiteral("Options.PDFCreation.xml")); }
    QTemporaryDir m_dir;
};

TEST(PDFCreationOptions, StandardValuesAndTrailingSlashes)
{
    Options options;
    EXPECT_TRUE(IsStandard(options));
    EXPECT_TRUE(options.GetLastFilePath().isEmpty());
    // Exactly one trailing slash goes: "/home/u//" keeps its first slash and becomes "/home/u/",
    // while "/" alone becomes the empty string, the same value as no folder set.
    const struct {
        const char* given;
        const char* stored;
    } paths[] = {
        {"/home/u/out/", "/home/u/out"}, {"/", ""}, {"/home/u//", "/home/u/"}, {"/home/u", "/home/u"}, {"", ""}};
    for (const auto& p : paths) {
        options.SetOutputDirPath(QString::fromLatin1(p.given));
        EXPECT_EQ(options.GetOutputDirPath(), QString::fromLatin1(p.stored)) << p.given;
    }
    options.SetLastFilePath(QStringLiteral("/x/last.pdf"));
    options.SetShowProgress(false);
    options.SetOpenResultAction(static_cast<Options::OpenResultAction>(9));
    EXPECT_EQ(options.GetOpenResultAction(), 9); // the setter checks nothing
    // Reset() brings back the six values IsStandard() looks at, even from an out-of-range action,
    // but leaves the last file path alone.
    options.Reset();
    EXPECT_TRUE(IsStandard(options));
    EXPECT_EQ(options.GetLastFilePath(), QStringLiteral("/x/last.pdf"));
}

TEST_F(PDFCreationOptionsFile, SavedFileHoldsTheValuesAndLoadsBack)
{
    Options options;
    options.SetShowProgress(false);
    options.SetOpenResultAction(Options::OpenContainingFolder);
    options.SetPromptDestination(false);
    options.SetDefaultFileName(Options::LastLocationAndName);
    // Two-byte UTF-8 letters together with <, > and & make the round trip depend on both the
    // encoding and the XML escaping of the saved text.
    options.SetLastFilePath(QString::fromUtf8("/home/u/Docs/r\xc3\xa9sum\xc3\xa9 <1> & 2.pdf"));
    options.SetOutputDirPath(QStringLiteral("/home/u/out/"));
    options.SetReplaceExistingAction(Options::Replace);
    options.Save(Path());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &st), 0);
    // The mask drops the file type bits from st_mode; what is left must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Options loaded;
    loaded.Load(Path());
    EXPECT_FALSE(loaded.GetShowProgress());
    EXPECT_EQ(loaded.GetOpenResultAction(), Options::OpenContainingFolder);
    EXPECT_FALSE(loaded.GetPromptDestination());
    EXPECT_EQ(loaded.GetDefaultFileName(), Options::LastLocationAndName);
    EXPECT_EQ(loaded.GetLastFilePath(), options.GetLastFilePath());
    EXPECT_EQ(loaded.GetOutputDirPath(), QStringLiteral("/home/u/out"));
    EXPECT_EQ(loaded.GetReplaceExistingAction(), Options::Replace);

    // The round trip above can't notice a mistake that Save() and Load() share, so a separate XML
    // reader looks at the file as well. The check for the tool comes this late because GTEST_SKIP
    // leaves the test at once, and the checks before it need no xmllint.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    // Choices are stored as numbers, for example OpenContainingFolder as 2 and Replace as 0.
    // XPath's string() gives an empty text for an element that isn't there, so a misspelt name
    // fails its row. The count of 7 rules out extra elements, and the last row fixes ReplaceAction
    // as the seventh.
    const struct {
        const char* xpath;
        QByteArray value;
    } expected[] = {
        {"string(/KWB/@xml:lang)", "en-CA"},
        {"string(/KWB/Options/PDFCreation/ShowProgress)", "false"},
        {"string(/KWB/Options/PDFCreation/OpenResultAction)", "2"},
        {"string(/KWB/Options/PDFCreation/PromptDestination)", "false"},
        {"string(/KWB/Options/PDFCreation/DefaultFileName)", "1"},
        {"string(/KWB/Options/PDFCreation/LastFilePath)", options.GetLastFilePath().toUtf8()},
        {"string(/KWB/Options/PDFCreation/OutputDirPath)", "/home/u/out"},
        {"string(/KWB/Options/PDFCreation/ReplaceAction)", "0"},
        {"count(/KWB/Options/PDFCreation/*)", "7"},
        {"name(/KWB/Options/PDFCreation/*[7])", "ReplaceAction"},
    };
    for (const auto& e : expected) {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QString::fromLatin1(e.xpath), Path()});
        ASSERT_TRUE(xmllint.waitForFinished(30000));
        // xmllint ends its output with a line break, which trimmed() takes off before the
        // comparison.
        EXPECT_EQ(xmllint.readAllStandardOutput().trimmed(), e.value) << e.xpath;
    }
}

TEST_F(PDFCreationOptionsFile, HandMadeFiles)
{
    struct Case {
        const char* what;
        QByteArray file;
        std::function<bool(const Options&)> check;
    };
    // A value that can't be used falls back to its standard one without spoiling its neighbours:
    // with "no" for ShowProgress, the PromptDestination after it is still read as false. The
    // unfinished file has "false" in ShowProgress before it breaks off, yet must load as standard,
    // so values read before a parse error may not stick.
    const std::vector<Case> cases = {
        {"slash removed", SettingsFile("<OutputDirPath>/srv/pdf/</OutputDirPath>"),
         [](const Options& o) { return o.GetOutputDirPath() == QStringLiteral("/srv/pdf"); }},
        {"action 7", SettingsFile("<OpenResultAction>7</OpenResultAction>"),
         [](const Options& o) { return o.GetOpenResultAction() == Options::DoNothing; }},
        {"action -1", SettingsFile("<OpenResultAction>-1</OpenResultAction>"),
         [](const Options& o) { return o.GetOpenResultAction() == Options::DoNothing; }},
        {"action word", SettingsFile("<OpenResultAction>open</OpenResultAction>"),
         [](const Options& o) { return o.GetOpenResultAction() == Options::DoNothing; }},
        {"action 0", SettingsFile("<OpenResultAction>0</OpenResultAction>"),
         [](const Options& o) { return o.GetOpenResultAction() == Options::OpenInApplication; }},
        {"progress 1", SettingsFile("<ShowProgress>1</ShowProgress>"),
         [](const Options& o) { return o.GetShowProgress(); }},
        {"progress 0", SettingsFile("<ShowProgress>0</ShowProgress>"),
         [](const Options& o) { return !o.GetShowProgress(); }},
        {"progress word", SettingsFile("<ShowProgress>no</ShowProgress><PromptDestination>false</PromptDestination>"),
         [](const Options& o) { return o.GetShowProgress() && !o.GetPromptDestination(); }},
        {"file name 3 and replace 2",
         SettingsFile("<DefaultFileName>3</DefaultFileName><ReplaceAction>2</ReplaceAction>"),
         [](const Options& o) {
             return o.GetDefaultFileName() == Options::LastLocationDefaultName &&
                    o.GetReplaceExistingAction() == Options::AlterFileName;
         }},
        {"empty last path kept empty", SettingsFile("<LastFilePath></LastFilePath>"),
         [](const Options& o) { return o.GetLastFilePath().isEmpty(); }},
        {"names are case-sensitive", SettingsFile("<showprogress>false</showprogress>"),
         [](const Options& o) { return IsStandard(o); }},
        {"other root", SettingsFile("<ShowProgress>false</ShowProgress>", "KWBX"),
         [](const Options& o) { return IsStandard(o) && o.GetLastFilePath() == QStringLiteral("/before.pdf"); }},
        {"no PDFCreation", "<KWB><Options><UI/></Options></KWB>",
         [](const Options& o) { return IsStandard(o) && o.GetLastFilePath() == QStringLiteral("/before.pdf"); }},
        {"not well-formed", "<KWB><Options><PDFCreation><ShowProgress>false",
         [](const Options& o) { return IsStandard(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(Path(), c.file));
        Options options;
        // Both paths are set to non-standard values first, so the checks can tell a value that
        // Load() reset from one it left alone. The last path survives a file with another root,
        // but an empty LastFilePath element does replace it.
        options.SetLastFilePath(QStringLiteral("/before.pdf"));
        options.SetOutputDirPath(QStringLiteral("/changed"));
        options.Load(Path());
        EXPECT_TRUE(c.check(options));
        // None of the files holds "/changed", so its disappearance shows that Load() resets the
        // options for any existing file, even one it can't parse.
        EXPECT_TRUE(options.GetOutputDirPath() != QStringLiteral("/changed"));
    }
}

TEST_F(PDFCreationOptionsFile, MissingFilesChangeNothingAndTheDefaultFile)
{
    Options options;
    // A value away from its standard makes a hidden reset visible: Load() with an empty path or a
    // missing file must leave it false, unlike Load() of a broken file.
    options.SetShowProgress(false);
    options.Load(QString());
    options.Load(m_dir.filePath(QStringLiteral("none.xml")));
    EXPECT_FALSE(options.GetShowProgress());

    // An out-of-range value stored by the setter comes back standard.
    options.SetOpenResultAction(static_cast<Options::OpenResultAction>(9));
    // This file also carries ShowProgress as false, which the LoadDefault() check further down
    // relies on.
    options.Save(Path());
    Options loaded;
    loaded.Load(Path());
    EXPECT_EQ(loaded.GetOpenResultAction(), Options::DoNothing);

    // The test program points every suite at a private user data folder: this
    // test moves it for a while and gives it back however the test ends.
    struct UserDataDirBack {
        QByteArray old = qgetenv("CORVANTA_USER_DATA_DIR");
        // qgetenv() gives empty bytes both for an unset variable and for an empty one, so this
        // flag is needed to put back the right one of the two.
        bool had = qEnvironmentVariableIsSet("CORVANTA_USER_DATA_DIR");
        ~UserDataDirBack()
        {
            if (had)
                qputenv("CORVANTA_USER_DATA_DIR", old);
            else
                qunsetenv("CORVANTA_USER_DATA_DIR");
        }
    } userDataDirBack;
    // The guard object above reads the old value when it is constructed, so it has to exist before
    // this call overwrites the variable.
    qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(m_dir.path()));
    EXPECT_EQ(Options::DefaultPath(), Path());
    Options viaDefault;
    viaDefault.LoadDefault();
    EXPECT_FALSE(viaDefault.GetShowProgress());
    ASSERT_TRUE(QFile::remove(Path()));
    // With the file gone, LoadDefault() goes back to standard values: viaDefault held ShowProgress
    // as false until here. Load() of a missing path would have kept it.
    viaDefault.LoadDefault();
    EXPECT_TRUE(IsStandard(viaDefault));
    viaDefault.SetDefaultFileName(Options::DefaultLocationAndName);
    viaDefault.SaveDefault();
    Options again;
    again.LoadDefault();
    EXPECT_EQ(again.GetDefaultFileName(), Options::DefaultLocationAndName);
}

TEST_F(PDFCreationOptionsFile, HostileFilesLoadNothing)
{
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE KWB [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    // Entity a is ten letters and each of b to j is ten references to the one before, so &j; would
    // expand to 10 * 10^9, ten thousand million characters, from a file of a few hundred bytes.
    for (int i = 1; i < 10; ++i)
        bomb += QStringLiteral("<!ENTITY %1 \"%2\">\n")
                    .arg(QChar('a' + i))
                    .arg(QStringLiteral("&%1;").arg(QChar('a' + i - 1)).repeated(10))
                    .toLatin1();
    // ShowProgress comes before the entity reference, so a loader that kept what it had read up to
    // there would fail IsStandard().
    bomb += "]>\n<KWB><Options><PDFCreation><ShowProgress>false</ShowProgress><LastFilePath>&j;</LastFilePath>"
            "</PDFCreation></Options></KWB>\n";
    QByteArray big = SettingsFile("<ShowProgress>false</ShowProgress><LastFilePath>");
    big += QByteArray(50 * 1024 * 1024, 'x');
    big += "</LastFilePath></PDFCreation></Options></KWB>\n";
    QByteArray random(4096, '\0');
    // The fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
    std::mt19937 generator(11);
    for (char& c : random)
        c = static_cast<char>(generator());
    for (const QByteArray& bytes : {bomb, big, random}) {
        ASSERT_TRUE(WriteFile(Path(), bytes));
        Options options;
        options.SetLastFilePath(QStringLiteral("/before.pdf"));
        options.Load(Path());
        EXPECT_TRUE(IsStandard(options));
        EXPECT_EQ(options.GetLastFilePath(), QStringLiteral("/before.pdf"));
    }
}

// Runs in a process of its own because the size limit and the ignored signal hold for the whole
// process and would upset the other tests. With SIGXFSZ ignored, a write past the limit fails with
// an error instead of killing the child.
KWB_TEST_CHILD(SavePDFCreationOptionsUnderSizeLimit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    // 64 bytes can't hold the 200-character path set below, so the save is bound to be cut short.
    const rlimit limit{64, 64};
    // A separate exit code keeps a limit that couldn't be set from passing as a save that was
    // tried.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    Options options;
    options.SetLastFilePath(QString(200, 'p'));
    options.Save(args.value(0));
    return 0;
}

TEST_F(PDFCreationOptionsFile, AWriteCutShortLeavesTheOldFile)
{
    Options().Save(Path());
    const QByteArray old = ReadFile(Path());
    ASSERT_FALSE(old.isEmpty());
    // The child is found by its name, so this string must match the one given to KWB_TEST_CHILD.
    // Exit code 0 means that Save() came back from the failed write without ending the process.
    const KWBTest::ChildResult result = KWBTest::RunChild("SavePDFCreationOptionsUnderSizeLimit", {Path()});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_EQ(ReadFile(Path()), old);
    // QDir::Hidden makes dot files count too, so a temporary file left behind by the failed save
    // would show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Options.PDFCreation.xml")});
}

} // namespace
} // namespace KWB
} // namespace Corvanta
