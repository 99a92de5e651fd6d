// The settings store in the program's "xml" format: the exact file layout,
// typed round trips through XmlSettings, digit components, tolerant reading of
// hand-made and damaged files, values XML cannot carry, failed writes.
#include "KWB/Options/Model/XmlParser.h"
#include "KWB/Options/Model/XmlSettings.h"
#include "kwb/Child.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace Corvanta {
namespace KWB {
namespace {

using SettingsMap = QMap<QString, QVariant>;

// Runs the writer on memory alone, without a settings store or a file. The values in the map are
// plain text or numbers under full key paths; the parser adds no type information of its own.
QByteArray Write(const SettingsMap& map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(XmlParser::WriteXmlSettingsFile(buffer, map));
    return buffer.data();
}

SettingsMap Read(const QByteArray& bytes)
{
    // setData has to come before open, because QBuffer ignores it while the buffer is open. The
    // reader is expected to return true for every input passed here, even empty, cut or non-XML
    // bytes, so its result does not tell a damaged file from a good one.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    SettingsMap map;
    EXPECT_TRUE(XmlParser::ReadXmlSettingsFile(buffer, map));
    return map;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// xmllint's answer for an XPath expression on `path`, or a null text when
// the file is not well-formed; skips the test without xmllint.
QString XPath(const QString& path, const QString& expression)
{
    QProcess process;
    // A null text also results when xmllint cannot be started, takes longer than 30 seconds or
    // crashes. Trimming removes the line end that xmllint prints after its answer.
    process.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, path});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return QString();
    return process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
}

bool HaveXmllint()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
}

bool XmllintAccepts(const QString& path)
{
    // execute returns a negative number when the program cannot be started, which would look like
    // a rejected file. Callers therefore ask HaveXmllint first.
    return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}) == 0;
}

// GoogleTest builds a new fixture object for each test, so every test has its own directory,
// removed when the fixture is destroyed. The default name lets the writing and the reading store
// of a test meet on the same file.
class XmlSettingsFile : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    QString Path(const QString& name = QStringLiteral("Options.UI.xml")) const { return m_dir.filePath(name); }
};

// The expected file for one bool, one int and an array of one entry. Each value becomes an element
// with _type_ and _value_ children; the types here are 1 for the bool, 2 for the int and 10 for
// the text. XML names cannot start with a digit, so the array component 1 is written as _number_1.
// Groups stand in key order.
const char kExample[] = "<KWBSettings>\n"
                        "    <Balloons>\n"
                        "        <Visible>\n"
                        "            <_type_>1</_type_>\n"
                        "            <_value_>true</_value_>\n"
                        "        </Visible>\n"
                        "    </Balloons>\n"
                        "    <MainWindow>\n"
                        "        <Width>\n"
                        "            <_type_>2</_type_>\n"
                        "            <_value_>1024</_value_>\n"
                        "        </Width>\n"
                        "    </MainWindow>\n"
                        "    <RecentFiles>\n"
                        "        <_number_1>\n"
                        "            <FilePath>\n"
                        "                <_type_>10</_type_>\n"
                        "                <_value_>/Users/u/a.pdf</_value_>\n"
                        "            </FilePath>\n"
                        "        </_number_1>\n"
                        "        <size>1</size>\n"
                        "    </RecentFiles>\n"
                        "</KWBSettings>\n";

TEST_F(XmlSettingsFile, WritesTheDocumentedLayoutAndReadsItBackTyped)
{
    ASSERT_TRUE(m_dir.isValid());
    {
        // The inner scope matters: nothing calls Sync here, so the file has to be written by the
        // time this object is destroyed, before it is read below.
        XmlSettings settings(Path());
        settings.SetValue(QStringLiteral("Balloons/Visible"), true);
        settings.SetValue(QStringLiteral("MainWindow/Width"), 1024);
        settings.BeginWriteArray(QStringLiteral("RecentFiles"));
        // Indexes count from 0 in the interface and from 1 in the file, so this entry is stored
        // under RecentFiles/1, and the array's size is stored beside it as 1.
        settings.SetArrayIndex(0);
        settings.SetValue(QStringLiteral("FilePath"), QStringLiteral("/Users/u/a.pdf"));
        settings.EndArray();
    }
    const QByteArray written = ReadFile(Path());
    EXPECT_EQ(written.toStdString(), std::string(kExample));
    EXPECT_EQ(written.count('\n'), 23);

    XmlSettings settings(Path());
    const QVariant visible = settings.Value(QStringLiteral("Balloons/Visible"));
    // The type is checked next to the value because a text "true" or "1024" would convert just as
    // well in toBool and toInt.
    EXPECT_EQ(visible.type(), QVariant::Bool);
    EXPECT_TRUE(visible.toBool());
    const QVariant width = settings.Value(QStringLiteral("MainWindow/Width"));
    EXPECT_EQ(width.type(), QVariant::Int);
    EXPECT_EQ(width.toInt(), 1024);
    ASSERT_EQ(settings.BeginReadArray(QStringLiteral("RecentFiles")), 1);
    settings.SetArrayIndex(0);
    EXPECT_EQ(settings.Value(QStringLiteral("FilePath")).toString(), QStringLiteral("/Users/u/a.pdf"));
    settings.EndArray();
    EXPECT_EQ(settings.Value(QStringLiteral("Absent/Key"), 7).toInt(), 7);

    // The parser alone gives back the store's own keys, as text.
    const SettingsMap map = Read(written);
    // The parser strips only the number prefix. It treats _type_ and _value_ as ordinary key
    // components and gives every value as text; turning the pair into a typed value is left to the
    // layer above.
    const SettingsMap expected{{"Balloons/Visible/_type_", "1"},
                               {"Balloons/Visible/_value_", "true"},
                               {"MainWindow/Width/_type_", "2"},
                               {"MainWindow/Width/_value_", "1024"},
                               {"RecentFiles/1/FilePath/_type_", "10"},
                               {"RecentFiles/1/FilePath/_value_", "/Users/u/a.pdf"},
                               {"RecentFiles/size", "1"}};
    EXPECT_EQ(map, expected);

    // GTEST_SKIP returns from the test body, so checks that need no xmllint have to stand before
    // this point.
    if (!HaveXmllint())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    EXPECT_TRUE(XmllintAccepts(Path()));
    EXPECT_EQ(XPath(Path(), QStringLiteral("string(/KWBSettings/RecentFiles/_number_1/FilePath/_value_)")),
              QStringLiteral("/Users/u/a.pdf"));
}

TEST_F(XmlSettingsFile, EveryValueTypeComesBackWithItsType)
{
    ASSERT_TRUE(m_dir.isValid());
    // Covers markup characters, both kinds of quotes, and letters of two and three UTF-8 bytes.
    // The last character lies above U+FFFF, so QString holds it as a surrogate pair that must be
    // written as one character.
    const QString text = QStringLiteral("a<b>&c \"q\" 'x' \u00e9\u4e2d ") + QString::fromUcs4(U"\U0001F600");
    // The edge cases are the smallest int, written as a subtraction because 2147483648 does not
    // fit an int literal; a text that starts with a digit and must stay text; a byte array that
    // must not come back as a string; and 200000000000, which needs more than 32 bits.
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        {"Types/BoolTrue", true},
        {"Types/BoolFalse", false},
        {"Types/Int", 1024},
        {"Types/Negative", -2147483647 - 1},
        {"Types/Zero", 0},
        {"Types/Double", 1.33333},
        {"Types/String", text},
        {"Types/Path", QStringLiteral("/home/u/My Files/a&b.pdf")},
        {"Types/Hex", QStringLiteral("01d9d0cb00030000")},
        {"Types/ByteArrayText", QByteArray("abc def")},
        {"Types/LongLong", QVariant(qlonglong(200000000000LL))},
    };
    {
        XmlSettings settings(Path());
        for (const auto& c : cases)
            settings.SetValue(QString::fromLatin1(c.key), c.value);
        EXPECT_TRUE(settings.Sync());
    }
    if (HaveXmllint()) {
        EXPECT_TRUE(XmllintAccepts(Path()));
    }
    XmlSettings settings(Path());
    for (const auto& c : cases) {
        // The default is a text that no case uses, so a lost key shows up as a wrong value.
        const QVariant value = settings.Value(QString::fromLatin1(c.key), QStringLiteral("absent"));
        // Comparing the types separately is necessary because QVariant's == may convert between
        // types and call an int equal to its text.
        EXPECT_EQ(value.type(), c.value.type()) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

TEST(XmlParserTest, DigitComponentsGetAndLoseThePrefix)
{
    // The map sorts by character: "/" comes before "0", so A/1/b precedes A/10/b, and both precede
    // A/2/b. The Arabic digit shows that the prefix is not limited to 0 to 9, and the key "9" that
    // it also applies directly below the root.
    const SettingsMap map{{"A/1/b", "one"}, {"A/10/b", "ten"}, {"A/2/b", "two"}, {"A/size", "3"},
                          {QString::fromUtf8("B/\u0661x"), "arabic digit"}, {"9", "top"}};
    const QByteArray bytes = Write(map);
    EXPECT_TRUE(bytes.contains("<_number_1>"));
    EXPECT_TRUE(bytes.contains("<_number_9>top</_number_9>"));
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("<_number_\u0661x>").toUtf8()));
    // The elements of the array come in key order: 1, 10, 2, then size.
    const int one = bytes.indexOf("<_number_1>"), ten = bytes.indexOf("<_number_10>"),
              two = bytes.indexOf("<_number_2>"), size = bytes.indexOf("<size>");
    // indexOf gives -1 for a missing tag. A missing first tag would pass this chain, but the
    // contains check above already covers it.
    EXPECT_TRUE(one < ten && ten < two && two < size) << bytes.constData();
    EXPECT_EQ(Read(bytes), map);

    // A hand-made element named with the prefix and letters.
    EXPECT_EQ(Read("<KWBSettings><_number_abc>v</_number_abc></KWBSettings>"), (SettingsMap{{"abc", "v"}}));
}

TEST(XmlParserTest, ReadsHandMadeAndDamagedFilesTolerantly)
{
    // The rules for foreign input: the root's name is not checked and is no part of a key,
    // elements holding nothing or only white space yield no entry, and neither do comments,
    // attributes or instructions. Text directly in the root has no path, so its key is empty.
    const struct {
        const char* name;
        QByteArray file;
        SettingsMap expected;
    } cases[] = {
        {"another root name", "<Settings><A><B>x</B></A></Settings>", {{"A/B", "x"}}},
        {"empty and white-space values are absent",
         "<KWBSettings><A></A><B>  \n </B><C/><D>d</D></KWBSettings>",
         {{"D", "d"}}},
        {"comments, attributes and instructions give no key",
         "<KWBSettings><!-- c --><A at=\"1\"><?pi x?>a</A></KWBSettings>",
         {{"A", "a"}}},
        {"CDATA and entities are text", "<KWBSettings><A><![CDATA[<x>]]></A><B>&amp;&lt;</B></KWBSettings>",
         {{"A", "<x>"}, {"B", "&<"}}},
        {"text directly in the root gives the empty key", "<KWBSettings>t<A>a</A></KWBSettings>",
         {{"", "t"}, {"A", "a"}}},
        {"cut in the middle keeps the keys before the cut",
         "<KWBSettings>\n    <A>\n        <B>b</B>\n    </A>\n    <C>\n        <D>d</D>\n        <E>e",
         {{"A/B", "b"}, {"C/D", "d"}}},
        {"not XML at all", "\x01\x02 garbage", {}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        const SettingsMap first = Read(c.file);
        if (QByteArray(c.name).startsWith("cut")) {
            // How far the parser gets before the cut is its own affair; what
            // it gives must be keys of the file with their values.
            for (auto it = first.cbegin(); it != first.cend(); ++it)
                EXPECT_TRUE(it.key() == "A/B" || it.key() == "C/D" || it.key() == "C/E") << c.name;
            EXPECT_LE(first.size(), 3) << c.name;
        } else {
            EXPECT_EQ(first, c.expected) << c.name;
        }
        // Reading the same bytes again must give the same map, so no state of a damaged read may
        // carry over into the next one.
        EXPECT_EQ(Read(c.file), first) << c.name << ": a second read differs";
    }
}

TEST(XmlParserTest, KeyAndItsExtensionBothComeBack)
{
    // A holds a value and is a group as well, which makes its element a mix of text and children.
    // Reading must give "short" without the white space around the nested elements.
    const SettingsMap map{{"A", "short"}, {"A/B", "long"}, {"A/B/C", "longer"}};
    const QByteArray bytes = Write(map);
    // The text has to stand before the first child element, matching the map's order, in which A
    // comes before A/B.
    EXPECT_LT(bytes.indexOf("short"), bytes.indexOf("<B>"));
    EXPECT_EQ(Read(bytes), map);
}

TEST_F(XmlSettingsFile, ValueXmlCannotCarryIsLeftOutAloneAndTheFileStaysReadable)
{
    ASSERT_TRUE(m_dir.isValid());
    // In turn: a control character, a noncharacter, a high surrogate without its partner, and an
    // embedded NUL. The first literal is split because the b would otherwise count as another hex
    // digit of the escape. QStringLiteral takes its length from the array, so left(5) still
    // includes the NUL and the x after it.
    const QString bad[] = {QStringLiteral("/tmp/a\x01" "b.pdf"), QString(QChar(0xFFFE)),
                           QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("nul\0x").left(5)};
    {
        XmlSettings settings(Path());
        settings.SetValue(QStringLiteral("Good/Before"), QStringLiteral("kept"));
        settings.BeginWriteArray(QStringLiteral("RecentFiles"));
        int index = 0;
        for (const QString& value : bad) {
            // The four bad values take indexes 0 to 3, stored as entries 1 to 4. The good path
            // after them gets index 4 and is stored as entry 5.
            settings.SetArrayIndex(index++);
            settings.SetValue(QStringLiteral("FilePath"), value);
        }
        settings.SetArrayIndex(index);
        // Tab and newline are control characters that XML does allow, so this value must be kept
        // unchanged.
        settings.SetValue(QStringLiteral("FilePath"), QStringLiteral("/tmp/tab\tand\nnewline.pdf"));
        settings.EndArray();
        settings.SetValue(QStringLiteral("Good/After"), 5);
        // Leaving out a value does not count as a failed save, so the caller learns nothing of it
        // here.
        EXPECT_TRUE(settings.Sync());
    }
    if (HaveXmllint()) {
        EXPECT_TRUE(XmllintAccepts(Path()));
    }
    // What the next start reads: the file itself (the store of this process
    // still holds the values in memory).
    const SettingsMap map = Read(ReadFile(Path()));
    EXPECT_EQ(map.value("Good/Before/_value_").toString(), QStringLiteral("kept"));
    EXPECT_EQ(map.value("Good/After/_value_").toString(), QStringLiteral("5"));
    // The size still counts the entries whose value was left out. Whoever reads the array must
    // expect entries without a FilePath value among the five.
    EXPECT_EQ(map.value("RecentFiles/size").toString(), QStringLiteral("5"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(map.contains(QStringLiteral("RecentFiles/%1/FilePath/_value_").arg(i))) << i;
    EXPECT_EQ(map.value("RecentFiles/5/FilePath/_value_").toString(), QStringLiteral("/tmp/tab\tand\nnewline.pdf"));
}

TEST(XmlParserTest, ReportsAWriteTheDeviceRefused)
{
    QBuffer readOnly;
    readOnly.setData(QByteArray());
    // A buffer opened only for reading refuses every write, which stands in for a device that
    // fails from the first byte.
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(XmlParser::WriteXmlSettingsFile(readOnly, SettingsMap{{"A", "a"}}));
}

// Saves a large value into the file args[0] under a file-size limit that
// stops the write; exits 0 when the store reported the failure.
KWB_TEST_CHILD(SaveSettingsUnderSizeLimit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    // 64 bytes are too few even for the markup: the lines up to and including _type_ already take
    // 66. The save therefore fails with a short value too. The limit affects writing only, so the
    // existing file can still be read.
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    XmlSettings settings(args.value(0));
    settings.SetValue(QStringLiteral("A/B"), QString(args.value(1).toInt(), QLatin1Char('x')));
    // Success of Sync is the failure of this child: it exits with 1 if the save is reported as
    // done, and with 2 if the limit could not be set.
    return settings.Sync() ? 1 : 0;
}

TEST_F(XmlSettingsFile, AFailedSaveKeepsTheOldFileByteIdentical)
{
    ASSERT_TRUE(m_dir.isValid());
    {
        XmlSettings settings(Path());
        settings.SetValue(QStringLiteral("A/B"), QStringLiteral("old"));
    }
    const QByteArray old = ReadFile(Path());
    // Without this check, two failed reads would compare equal below and the test would prove
    // nothing.
    ASSERT_FALSE(old.isEmpty());
    // A value that stops the write in the store's buffer, and one that stops
    // it only when the buffer's tail goes out at the end.
    for (const char* length : {"100000", "20"}) {
        // The child works on the same file as the store above, so the save it attempts would
        // replace the old content if it went through.
        const KWBTest::ChildResult result = KWBTest::RunChild("SaveSettingsUnderSizeLimit", {Path(), length});
        ASSERT_TRUE(result.finished) << result.standardError.constData();
        EXPECT_EQ(result.exitCode, 0) << length << result.standardError.constData();
        EXPECT_EQ(ReadFile(Path()), old) << length;
        // Only the settings file may remain: a temporary or lock file left by the failed save
        // would show up here, as hidden entries are listed too.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Options.UI.xml")})
            << length;
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
