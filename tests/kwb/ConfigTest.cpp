// "Config.xml" of the data directory as a table of files. The addresses are
// read once per process, so each file is read by a child process of its own;
// the child answers every error box through its OK button and reports the
// boxes' texts and the three addresses afterwards.
#include "KWB/Config.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Util/Model/WebAddresses.h"
#include "KWB/Widgets/DialogButtons.h"

#include "kwb/Child.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <functional>

namespace Corvanta {
namespace KWB {
namespace {

// args: the report file. Every modal box is read and closed through its OK
// button; the report holds the boxes' texts and the addresses.
KWB_TEST_CHILD(ConfigRead)
{
    // The scale is fixed before InitConfig can open a box, so the boxes do not depend on the
    // screen.
    SetUIScaleFactor(1.0);
    InitScaleValues();
    QJsonArray boxes;
    // The function refers to itself through the captured reference, which is why it is declared
    // first and assigned afterwards. What it captures lives until the child function returns, and
    // so outlasts the boxes.
    std::function<void()> watch;
    std::unique_ptr<DialogTest::ModalAnswer> answer;
    watch = [&] {
        answer = std::make_unique<DialogTest::ModalAnswer>([&](QWidget* modal) {
            auto* box = qobject_cast<ErrorMessageDialog*>(modal);
            // A box of another class is noted by its class name and closed. The parent then fails
            // on the text it finds, where a box left open would hold the child until its time
            // limit.
            if (!box) {
                boxes.append(QStringLiteral("unexpected: ") + QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
            } else {
                // The text is read first, since the click closes the box.
                boxes.append(box->GetMessageLabel()->text());
                QTest::mouseClick(box->GetOkButton(), Qt::LeftButton);
            }
            watch(); // the next box, if one comes
        });
    };
    // The watcher has to be in place before InitConfig, which shows its boxes while it runs. The
    // report below is put together once InitConfig has returned.
    watch();
    InitConfig();
    QJsonObject report;
    report["boxes"] = boxes;
    report["facebook"] = GetURL(URL_FACEBOOK);
    report["twitter"] = GetURL(URL_TWITTER);
    report["tellAFriend"] = GetURL(URL_TELL_A_FRIEND);
    QFile out(args.value(0));
    // The exit codes tell the parent where the report failed: 2 when the file could not be opened,
    // 3 when its bytes could not be written out.
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    out.write(QJsonDocument(report).toJson());
    return out.flush() ? 0 : 3;
}

// The defaults come from the program's own constants, so a changed default address needs no change
// in the table below.
const QString kFacebook = QString::fromLatin1(kDefaultURLFacebook);
const QString kTwitter = QString::fromLatin1(kDefaultURLTwitter);
const QString kTellAFriend = QString::fromLatin1(kDefaultURLTellAFriend);

struct ConfigCase {
    const char* name;
    const char* file; // null: no "Config.xml"
    // The expected box text, %1 for the file's path; empty: no box.
    QString box;
    // What GetURL has to return afterwards; a default where the file's entry is not taken.
    QString facebook, twitter, tellAFriend;
};

TEST(Config, FilesInTheDataDirectory)
{
    // Keeps its %1 here; the path is filled in by the comparison, when the scratch folder of the
    // case is known.
    const QString empty = QStringLiteral("\"URLFacebook\" entry is empty.\nPlease, check the structure of \"%1\".\n"
                                         "Default value will be used.");
    // One empty entry discards the whole file: URLTwitter, set before the empty URLFacebook, is
    // back at its default. Names match by exact case and directly below the first group, so
    // "urltwitter" and the URLFacebook inside Group are passed over. Of a repeated entry the last
    // one counts, which gives ".../second", and a second group is not read. The entity in
    // "?a=1&amp;b=2" arrives decoded as "?a=1&b=2".
    const ConfigCase cases[] = {
        {"no file", nullptr, {}, kFacebook, kTwitter, kTellAFriend},
        {"not well-formed", "<Config><URLs><URLTwitter>https://t.example/a</URLs>",
         "Cannot parse configuration file \"%1\"", kFacebook, kTwitter, kTellAFriend},
        {"empty file", "", "Cannot parse configuration file \"%1\"", kFacebook, kTwitter, kTellAFriend},
        {"root without child", "<?xml version=\"1.0\"?>\n<Config/>\n", "Configuration file \"%1\" is broken", kFacebook,
         kTwitter, kTellAFriend},
        {"empty entry after a set one",
         "<Config><URLs><URLTwitter>https://t.example/a</URLTwitter><URLFacebook></URLFacebook>"
         "<URLTellAFriend>https://f.example/</URLTellAFriend></URLs></Config>",
         empty, kFacebook, kTwitter, kTellAFriend},
        {"comment first",
         "<Config><!-- addresses --><URLs><URLTwitter>https://t.example/a</URLTwitter></URLs></Config>",
         {},
         kFacebook,
         kTwitter,
         kTellAFriend},
        {"other case and one level deeper",
         "<Config><URLs><urltwitter>https://t.example/lower</urltwitter><Group><URLFacebook>https://f.example/deep"
         "</URLFacebook></Group><URLTELLAFRIEND>https://x.example/</URLTELLAFRIEND>"
         "<URLTellAFriend>https://tell.example/</URLTellAFriend></URLs></Config>",
         {},
         kFacebook,
         kTwitter,
         "https://tell.example/"},
        {"all three, one repeated, names of root and group free",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Anything>\n  <Whatever>\n"
         "    <URLTwitter>https://t.example/first</URLTwitter>\n"
         "    <URLFacebook>https://f.example/</URLFacebook>\n"
         "    text between\n"
         "    <URLTellAFriend>https://tell.example/?a=1&amp;b=2</URLTellAFriend>\n"
         "    <URLTwitter>https://t.example/second</URLTwitter>\n  </Whatever>\n"
         "  <Ignored><URLFacebook>https://f.example/second-group</URLFacebook></Ignored>\n</Anything>\n",
         {},
         "https://f.example/",
         "https://t.example/second",
         "https://tell.example/?a=1&b=2"},
        {"markup in a path stays text", "<Config>", "Cannot parse configuration file \"%1\"", kFacebook, kTwitter,
         kTellAFriend},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's data directory has markup in its name, which the
        // box shows as it is.
        const bool markup = std::string(c.name).find("markup") != std::string::npos;
        TestSupport::ScratchDir dataDir(CORVANTA_BINARY_DIR, markup ? "<b>data<&img>-" : "config-");
        // A null pointer leaves the folder without the file, while the empty string creates a file
        // of no bytes: the first gives no box, the second the parse error.
        if (c.file)
            TestSupport::WriteFile(dataDir / "Config.xml", c.file);
        // The report goes to a folder of its own, so the data directory holds nothing but the file
        // under test.
        TestSupport::ScratchDir reportDir;
        const QString report = QString::fromStdString(reportDir / "report.json");
        // The variable is set for the child alone; the environment of the test process stays as it
        // is for later tests.
        QProcessEnvironment environment =
            KWBTest::EnvironmentWith("CORVANTA_DATA_DIR", QString::fromStdString(dataDir.Path()));
        const KWBTest::ChildResult result = KWBTest::RunChild("ConfigRead", {report}, environment);
        // Tested ahead of the exit code, so that a child that hung or crashed is told apart from
        // one that returned an error. The child's standard error goes into the message.
        ASSERT_TRUE(result.finished) << result.standardError.constData();
        ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();
        QFile in(report);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QJsonObject seen = QJsonDocument::fromJson(in.readAll()).object();
        const QJsonArray boxes = seen["boxes"].toArray();
        if (c.box.isEmpty()) {
            // The text after << is evaluated only when the check fails, that is when there is a
            // box, so first() is not called on an empty array.
            EXPECT_TRUE(boxes.isEmpty()) << boxes.first().toString().toStdString();
        } else {
            ASSERT_EQ(boxes.size(), 1);
            // The path is compared as plain text. In the case with markup in the folder's name, a
            // box that escaped or dropped "<b>" would differ here.
            EXPECT_EQ(boxes[0].toString(), c.box.arg(QString::fromStdString(dataDir / "Config.xml")));
        }
        EXPECT_EQ(seen["facebook"].toString(), c.facebook);
        EXPECT_EQ(seen["twitter"].toString(), c.twitter);
        EXPECT_EQ(seen["tellAFriend"].toString(), c.tellAFriend);
    }
}

TEST(Config, UnreadableFileIsReported)
{
    TestSupport::ScratchDir dataDir;
    // A folder under the file's name fails to open as a file for root as well, whom a removed read
    // permission would not stop.
    std::filesystem::create_directory(dataDir / "Config.xml"); // exists, cannot be read as a file
    TestSupport::ScratchDir reportDir;
    const QString report = QString::fromStdString(reportDir / "report.json");
    const KWBTest::ChildResult result = KWBTest::RunChild(
        "ConfigRead", {report}, KWBTest::EnvironmentWith("CORVANTA_DATA_DIR", QString::fromStdString(dataDir.Path())));
    // Covers a child that did not end too, since its exit code stays at -1.
    ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();
    QFile in(report);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QJsonObject seen = QJsonDocument::fromJson(in.readAll()).object();
    ASSERT_EQ(seen["boxes"].toArray().size(), 1);
    EXPECT_TRUE(seen["boxes"].toArray()[0].toString().startsWith("Cannot parse configuration file \""));
    // The default has to stand after the error, as it does for a file that cannot be parsed.
    EXPECT_EQ(seen["twitter"].toString(), kTwitter);
}

TEST(Config, GetURLOutsideTheTypesIsEmpty)
{
    // The values 3 and -1 lie on either side of the three types; the answer is an empty string and
    // not a neighbour's address.
    EXPECT_EQ(GetURL(static_cast<URLType>(3)), QString());
    EXPECT_EQ(GetURL(static_cast<URLType>(-1)), QString());
    EXPECT_FALSE(GetURL(URL_TWITTER).isEmpty());
}

TEST(Config, ValidateConfigEntryAcceptsAnyText)
{
    // Blanks are a value; nothing is shown for them.
    EXPECT_TRUE(ValidateConfigEntry(QStringLiteral("URLTwitter"), QStringLiteral("  "), QStringLiteral("/x")));
    // An ordinary address passes in the same way, so the blanks above are not a special case.
    EXPECT_TRUE(
        ValidateConfigEntry(QStringLiteral("URLTwitter"), QStringLiteral("https://t.example/"), QStringLiteral("/x")));
}

} // namespace
} // namespace KWB
} // namespace Corvanta
