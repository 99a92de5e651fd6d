// The scale settings file: the nine-line layout, round trips, the texts a
// hand-made file may hold, and a failed save keeping the old file.
#include "KWB/Options/Model/CommonUIOptions.h"

#include "kwb/Child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace Corvanta {
namespace KWB {
namespace {

// A missing or unreadable file gives an empty array, the same as an empty file, so a comparison
// with the expected text fails without a separate check.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed, and so flushed, when the local object goes away, so the bytes are in place
// before the caller loads them.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The factors come in as text, so the comparison also fixes how a number is written, besides the
// CRLF line ends and the tabs.
QByteArray NineLines(const char* ui, const char* content)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<KWB xml:lang=\"en-CA\">\r\n"
                      "\t<Options>\r\n"
                      "\t\t<UI>\r\n"
                      "\t\t\t<UIScaleFactor>") +
           ui + "</UIScaleFactor>\r\n\t\t\t<ContentScaleFactor>" + content +
           "</ContentScaleFactor>\r\n"
           "\t\t</UI>\r\n"
           "\t</Options>\r\n"
           "</KWB>\r\n";
}

class CommonUIOptionsFile : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a folder that was
    // not created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path() const { return m_dir.filePath(QStringLiteral("Options.UI.Common.xml")); }
    QTemporaryDir m_dir;
};

TEST_F(CommonUIOptionsFile, SavesTheNineLinesAndLoadsBack)
{
    CommonUIOptions options;
    options.Save(Path());
    // A record nobody has touched holds 0 for both factors, written as a bare 0 without decimals.
    EXPECT_EQ(ReadFile(Path()), NineLines("0", "0"));
    options.SetUIScaleFactor(1.33333);
    options.SetContentScaleFactor(1.25);
    options.Save(Path());
    EXPECT_EQ(ReadFile(Path()), NineLines("1.33333", "1.25"));
    // A machine without xmllint skips just this block; the load checks below still run.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"),
                      {QStringLiteral("--xpath"), QStringLiteral("string(/KWB/Options/UI/UIScaleFactor)"), Path()});
        ASSERT_TRUE(xmllint.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(), QStringLiteral("1.33333"));
    }
    CommonUIOptions loaded;
    loaded.Load(Path());
    EXPECT_DOUBLE_EQ(loaded.GetUIScaleFactor(), 1.33333);
    EXPECT_DOUBLE_EQ(loaded.GetContentScaleFactor(), 1.25);

    // Loading nothing keeps the factors.
    loaded.Load(QString());
    loaded.Load(m_dir.filePath(QStringLiteral("absent.xml")));
    EXPECT_DOUBLE_EQ(loaded.GetUIScaleFactor(), 1.33333);
    // A negative factor is not stored: the setter turns -1 into 0, where the getter would
    // otherwise still give 1.33333.
    loaded.SetUIScaleFactor(-1);
    EXPECT_EQ(loaded.GetUIScaleFactor(), 0.0);
}

TEST_F(CommonUIOptionsFile, HandMadeFiles)
{
    const struct {
        const char* name;
        QByteArray text;
        double ui, content;
    } cases[] = {
        {"negative", "<KWB><Options><UI><UIScaleFactor>-2</UIScaleFactor><ContentScaleFactor>1.5</ContentScaleFactor>"
                     "</UI></Options></KWB>",
         0.0, 1.5},
        {"comma", "<KWB><Options><UI><UIScaleFactor>1,5</UIScaleFactor><ContentScaleFactor>2</ContentScaleFactor>"
                  "</UI></Options></KWB>",
         0.0, 2.0},
        {"root Settings", "<Settings><Options><UI><UIScaleFactor>2</UIScaleFactor></UI></Options></Settings>", 0.0, 0.0},
        {"no content factor", "<KWB><Options><UI><UIScaleFactor>2</UIScaleFactor></UI></Options></KWB>", 2.0, 0.0},
        {"no UI group", "<KWB><Options><UIScaleFactor>2</UIScaleFactor></Options></KWB>", 0.0, 0.0},
        {"not well-formed", "<KWB><Options><UI><UIScaleFactor>2", 0.0, 0.0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(Path(), c.text));
        CommonUIOptions options;
        // Starting from 9 shows that Load resets both factors: an element that is missing or
        // refused ends as 0, not 9. This holds for text that is not well-formed too, whereas the
        // absent file in the test above left the factors alone.
        options.SetUIScaleFactor(9);
        options.SetContentScaleFactor(9);
        options.Load(Path());
        EXPECT_EQ(options.GetUIScaleFactor(), c.ui) << c.name;
        EXPECT_EQ(options.GetContentScaleFactor(), c.content) << c.name;
    }
}

// Saves other factors to args[0] under a file-size limit that stops the write.
KWB_TEST_CHILD(SaveCommonUIOptionsUnderSizeLimit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    // The first two lines of the file take 40 + 24 = 64 bytes, so the third no longer fits. With
    // SIGXFSZ ignored the write fails with an error instead of ending the process. The limit holds
    // for the whole process and, being the hard limit too, cannot be raised again without
    // privileges, hence the child process.
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    CommonUIOptions options;
    options.SetUIScaleFactor(2);
    options.Save(args.value(0));
    return 0;
}

TEST_F(CommonUIOptionsFile, ASaveThatFailsKeepsTheOldFile)
{
    // The old file holds 0 and the child saves 2, so a write that got through would show in the
    // comparison.
    CommonUIOptions().Save(Path());
    const QByteArray old = ReadFile(Path());
    const KWBTest::ChildResult result = KWBTest::RunChild("SaveCommonUIOptionsUnderSizeLimit", {Path()});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_EQ(ReadFile(Path()), old);
    // Hidden entries are listed as well, so a temporary file left behind by the failed save would
    // be noticed.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Options.UI.Common.xml")});
}

} // namespace
} // namespace KWB
} // namespace Corvanta
