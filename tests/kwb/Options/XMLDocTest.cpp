// The settings XML document: the exact file layout, lookups of direct
// children, typed reading and writing on the texts that occur in settings
// files, loading damaged files, refused and failed saves, invalid nodes.
#include "KWB/Options/Model/XMLDoc.h"

#include "KWB/Model/Error.h"
#include "kwb/Child.h"

#include <gtest/gtest.h>

#include <Poco/Exception.h>
#include <Poco/SAX/SAXException.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace Corvanta {
namespace KWB {
namespace {

using XML::Doc;
using XML::Node;

// An unopenable file and an empty one both come back as an empty array, so a comparison with
// non-empty expected text also fails when the file is missing. Opening without the Text flag keeps
// each \r\n as it is on disk, which the layout test depends on.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The code of the KWB::Error `action` throws; ERR_SUCCESS when it throws none.
ErrorCode ThrownCode(const std::function<void()>& action)
{
    // Only KWB::Error is turned into a code. Any other exception, such as one from Poco, passes
    // through to the caller and fails a test that expected a code.
    try {
        action();
    } catch (const Error& error) {
        return error.GetErrorCode(0);
    }
    return ERR_SUCCESS;
}

// Writes the text to in.xml and parses it through the file constructor of Doc. The removal first
// lets one test call this several times with the same directory. The write is checked with EXPECT
// because ASSERT cannot be used in a function that returns a value. Exceptions from the parser
// reach the caller unchanged.
Doc LoadText(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("in.xml"));
    QFile::remove(path);
    EXPECT_TRUE(WriteFile(path, text));
    return Doc(path, 0);
}

// Compares the saved bytes exactly: \r\n line ends including the last line, one tab for each
// level, the xml:lang attribute on the root, and the short form for elements without content.
TEST(SettingsXmlDoc, SavesTheDocumentedLayout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Doc empty(QStringLiteral("KWB"));
    EXPECT_EQ(empty.GetRootNode().GetName(), QStringLiteral("KWB"));
    empty.Save(dir.filePath(QStringLiteral("empty.xml")));
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("empty.xml"))).toStdString(),
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KWB xml:lang=\"en-CA\"/>\r\n"));

    Doc doc(QStringLiteral("KWB"));
    // AddNode returns the child it made, so chained calls go one level down each time. The
    // resulting Node refers into doc: what is added through group appears when doc is saved.
    Node group = doc.GetRootNode().AddNode(QStringLiteral("Options")).AddNode(QStringLiteral("UI"));
    group.AddVar(QStringLiteral("UIScaleFactor"), 1.33333);
    // Contains the two characters that must be escaped in element text; the file holds
    // a&lt;b&amp;c and the reading below has to give a<b&c again.
    group.AddVar(QStringLiteral("Text"), QStringLiteral("a<b&c"));
    group.AddVar(QStringLiteral("Flag"), true);
    group.AddVar(QStringLiteral("Count"), -12);
    group.AddNode(QStringLiteral("Empty"));
    const QString path = dir.filePath(QStringLiteral("full.xml"));
    doc.Save(path);
    EXPECT_EQ(ReadFile(path).toStdString(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                                        "<KWB xml:lang=\"en-CA\">\r\n"
                                                        "\t<Options>\r\n"
                                                        "\t\t<UI>\r\n"
                                                        "\t\t\t<UIScaleFactor>1.33333</UIScaleFactor>\r\n"
                                                        "\t\t\t<Text>a&lt;b&amp;c</Text>\r\n"
                                                        "\t\t\t<Flag>true</Flag>\r\n"
                                                        "\t\t\t<Count>-12</Count>\r\n"
                                                        "\t\t\t<Empty/>\r\n"
                                                        "\t\t</UI>\r\n"
                                                        "\t</Options>\r\n"
                                                        "</KWB>\r\n"));

    // Loaded again, every value reads back.
    const Node ui = Doc(path, 0).GetRootNode().GetNode(QStringLiteral("Options")).GetNode(QStringLiteral("UI"));
    // The Doc this node came from was a temporary that is gone by now, so the reads below also
    // require a Node to remain usable without its Doc object. The check must stop the test, since
    // GetVar on an invalid node throws.
    ASSERT_TRUE(ui.IsValid());
    // The start values differ from the expected ones, so a GetVar that returns true without
    // storing anything is noticed.
    double scale = 0;
    QString text;
    bool flag = false;
    int count = 0;
    EXPECT_TRUE(ui.GetVar(QStringLiteral("UIScaleFactor"), scale));
    EXPECT_DOUBLE_EQ(scale, 1.33333);
    EXPECT_TRUE(ui.GetVar(QStringLiteral("Text"), text));
    EXPECT_EQ(text, QStringLiteral("a<b&c"));
    EXPECT_TRUE(ui.GetVar(QStringLiteral("Flag"), flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(ui.GetVar(QStringLiteral("Count"), count));
    EXPECT_EQ(count, -12);
}

TEST(SettingsXmlDoc, FindsDirectChildrenOnlyAndTheFirstOfTwo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The element B occurs three times: first inside A, then twice under the root. Looking up B
    // from the root must give "first"; "inner" would mean that the search descends, "second" that
    // the last match wins. The comment and the loose text between the elements must not disturb
    // the search.
    const Doc doc = LoadText(dir, "<R><A><B>inner</B></A><!-- c --><B>first</B><B>second</B>text<C>x</C></R>");
    const Node root = doc.GetRootNode();
    // C exists under the root but not under A. A name that is not found gives an invalid Node and
    // no exception, so callers have to test IsValid before they go on from the result.
    EXPECT_FALSE(root.GetNode(QStringLiteral("A")).GetNode(QStringLiteral("C")).IsValid());
    EXPECT_FALSE(root.GetNode(QStringLiteral("b")).IsValid()); // case-sensitive
    QString value;
    EXPECT_TRUE(root.GetVar(QStringLiteral("B"), value));
    EXPECT_EQ(value, QStringLiteral("first"));
    EXPECT_TRUE(root.GetVar(QStringLiteral("C"), value));
    EXPECT_EQ(value, QStringLiteral("x"));
    EXPECT_TRUE(root.GetVar(QStringLiteral("A"), value)); // all text below, joined
    EXPECT_EQ(value, QStringLiteral("inner"));
}

TEST(SettingsXmlDoc, ReadsTypedValuesAsTheSettingsFilesHoldThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Numbers must be plain and complete: "1,5" is refused as a whole and not read as 1. The words
    // for a bool are accepted in any of the letter cases shown, as are 1 and 0, but the text is
    // not trimmed, so " true" with its leading space is refused.
    const Doc doc = LoadText(dir, "<R><I1>42</I1><I2>-5</I2><I3>abc</I3><I4>1,5</I4><I5>200000000</I5>"
                                  "<B1>TRUE</B1><B2>True</B2><B3>1</B3><B4>0</B4><B5>FALSE</B5>"
                                  "<B6> true</B6><B7>yes</B7><D1>1.5</D1><D2>abc</D2><D3>1,5</D3>"
                                  "<D4>1e-05</D4><D5>-2</D5></R>");
    const Node root = doc.GetRootNode();
    const struct {
        const char* name;
        bool ok;
        int value;
    } ints[] = {{"I1", true, 42}, {"I2", true, -5}, {"I3", false, 0}, {"I4", false, 0},
                {"I5", true, 200000000}, {"Missing", false, 77}};
    for (const auto& c : ints) {
        // 77 separates the two kinds of failure: an element with unreadable text returns false and
        // sets the value to 0, while a missing element returns false and leaves 77 in place. A
        // caller that relies on a preset default keeps it only in the second case.
        int value = 77;
        EXPECT_EQ(root.GetVar(QString::fromLatin1(c.name), value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    // Unlike the numbers, a bool that cannot be read leaves the variable untouched. B6 is
    // therefore tried from both start values: false stays false and true stays true.
    const struct {
        const char* name;
        bool ok;
        bool value; // starting from the opposite of the expected word where it reads
        bool start;
    } bools[] = {{"B1", true, true, false}, {"B2", true, true, false}, {"B3", true, true, false},
                 {"B4", true, false, true}, {"B5", true, false, true}, {"B6", false, false, false},
                 {"B6", false, true, true},  {"B7", false, true, true},  {"Missing", false, true, true}};
    for (const auto& c : bools) {
        bool value = c.start;
        EXPECT_EQ(root.GetVar(QString::fromLatin1(c.name), value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    const struct {
        const char* name;
        bool ok;
        double value;
    } doubles[] = {{"D1", true, 1.5}, {"D2", false, 0.0}, {"D3", false, 0.0}, {"D4", true, 0.00001},
                   {"D5", true, -2.0}, {"Missing", false, 9.5}};
    for (const auto& c : doubles) {
        // Follows the rule of the int overload: "abc" and "1,5" overwrite 9.5 with 0, and only the
        // missing element keeps it.
        double value = 9.5;
        EXPECT_EQ(root.GetVar(QString::fromLatin1(c.name), value), c.ok) << c.name;
        EXPECT_DOUBLE_EQ(value, c.value) << c.name;
    }
}

TEST(SettingsXmlDoc, WritesRealNumbersWithSixSignificantDigits)
{
    // Digits beyond the sixth are lost on writing: 12345678.9 becomes 1.23457e+07 and reads back
    // as 12345700. Values that need no more than six digits, such as 1.33333 or 1e+08, survive the
    // round trip.
    const struct {
        double value;
        const char* text;
        double readBack;
    } cases[] = {{0.1, "0.1", 0.1},
                 {100000000.0, "1e+08", 100000000.0},
                 {12345678.9, "1.23457e+07", 12345700.0},
                 {0.00001, "1e-05", 0.00001},
                 {0.0, "0", 0.0},
                 {1.33333, "1.33333", 1.33333}};
    for (const auto& c : cases) {
        Doc doc(QStringLiteral("R"));
        Node root = doc.GetRootNode();
        root.AddVar(QStringLiteral("V"), c.value);
        QString text;
        ASSERT_TRUE(root.GetVar(QStringLiteral("V"), text));
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.value;
        double back = -1;
        EXPECT_TRUE(root.GetVar(QStringLiteral("V"), back));
        EXPECT_DOUBLE_EQ(back, c.readBack) << c.value;
    }
    // AddVar never replaces: a second element of the name is added.
    Doc doc(QStringLiteral("R"));
    Node root = doc.GetRootNode();
    // GetVar takes the first match, so the value 1 hides the 2 added after it. Changing a setting
    // by calling AddVar again would have no effect for readers.
    root.AddVar(QStringLiteral("V"), 1);
    root.AddVar(QStringLiteral("V"), 2);
    int value = 0;
    EXPECT_TRUE(root.GetVar(QStringLiteral("V"), value));
    EXPECT_EQ(value, 1);
}

TEST(SettingsXmlDoc, LoadsUpToANulAndPassesParseErrorsOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The explicit length is needed because the literal would otherwise end at its NUL: 15 bytes
    // of XML, the NUL and 8 bytes of garbage make 24. Loading succeeds only if the bytes after the
    // NUL never reach the parser.
    const Doc doc = LoadText(dir, QByteArray("<R><A>1</A></R>\0<garbage", 24));
    int value = 0;
    EXPECT_TRUE(doc.GetRootNode().GetVar(QStringLiteral("A"), value));
    EXPECT_EQ(value, 1);

    // Two kinds of failure reach the caller: malformed content arrives as the Poco exception
    // itself, while an empty path or an absent file gives KWB::Error with ERR_WRONG_PARAM. Code
    // that loads a document has to handle both.
    EXPECT_THROW(LoadText(dir, "<R><A>1</B></R>"), Poco::XML::SAXParseException);
    EXPECT_THROW(LoadText(dir, "not xml at all"), Poco::Exception);
    EXPECT_EQ(ThrownCode([] { Doc(QString(), 0); }), ERR_WRONG_PARAM);
    EXPECT_EQ(ThrownCode([&] { Doc(dir.filePath(QStringLiteral("absent.xml")), 0); }), ERR_WRONG_PARAM);
}

TEST(SettingsXmlDoc, EveryCallOnAnInvalidNodeIsObjectNotFound)
{
    // A default-constructed Node belongs to no document. IsValid is the one call here that answers
    // without throwing.
    Node invalid;
    EXPECT_FALSE(invalid.IsValid());
    QString text;
    int i = 0;
    bool b = false;
    double d = 0;
    const std::function<void()> calls[] = {
        [&] { invalid.GetNode(QStringLiteral("A")); },
        [&] { invalid.AddNode(QStringLiteral("A")); },
        [&] { invalid.GetVar(QStringLiteral("A"), text); },
        [&] { invalid.GetVar(QStringLiteral("A"), i); },
        [&] { invalid.GetVar(QStringLiteral("A"), b); },
        [&] { invalid.GetVar(QStringLiteral("A"), d); },
        [&] { invalid.AddVar(QStringLiteral("A"), text); },
        [&] { invalid.AddVar(QStringLiteral("A"), 1); },
        [&] { invalid.AddVar(QStringLiteral("A"), true); },
        [&] { invalid.AddVar(QStringLiteral("A"), 1.0); },
        [&] { invalid.GetName(); },
        [&] { invalid.GetDoc(); },
    };
    // The failure message gives the zero-based position in the list above, so "call 2" is the
    // GetVar for text.
    for (std::size_t k = 0; k < std::size(calls); ++k)
        EXPECT_EQ(ThrownCode(calls[k]), ERR_OBJECT_NOT_FOUND) << "call " << k;
}

// Saves a large document as the new file args[0] under a file-size limit
// that stops the write; exits 0 when the save threw ERR_FILE_IO.
KWB_TEST_CHILD(SaveXmlDocUnderSizeLimit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error and does not kill the
    // process. The limit holds for the whole process, and with the hard limit lowered too it
    // cannot normally be raised again, hence the separate child. The document of more than 100000
    // bytes is far above 4096.
    const rlimit limit{4096, 4096};
    // Exit code 2 tells a limit that could not be set from a save that gave the wrong result,
    // which is 1.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    Doc doc(QStringLiteral("KWB"));
    doc.GetRootNode().AddVar(QStringLiteral("Big"), QString(100000, QLatin1Char('x')));
    return ThrownCode([&] { doc.Save(args.value(0)); }) == ERR_FILE_IO ? 0 : 1;
}

TEST(SettingsXmlDoc, RefusesAnExistingPathAndReportsAFailedWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("existing.xml"));
    ASSERT_TRUE(WriteFile(existing, "old content"));
    Doc doc(QStringLiteral("KWB"));
    // Save only creates new files. An existing file, a directory and an empty path are all refused
    // with the same code, and the old content must be intact afterwards.
    EXPECT_EQ(ThrownCode([&] { doc.Save(existing); }), ERR_WRONG_PARAM);
    EXPECT_EQ(ThrownCode([&] { doc.Save(dir.path()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(ThrownCode([&] { doc.Save(QString()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(ReadFile(existing), QByteArray("old content"));

    const QString target = dir.filePath(QStringLiteral("new.xml"));
    const KWBTest::ChildResult result = KWBTest::RunChild("SaveXmlDocUnderSizeLimit", {target});
    // The exit code means something only if the child ran to its end, so this check comes first
    // and stops the test.
    ASSERT_TRUE(result.finished) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    // Lists the whole directory, hidden entries included: after the failed write neither a partial
    // new.xml nor a helper file under another name may be left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("existing.xml")});
}

} // namespace
} // namespace KWB
} // namespace Corvanta
