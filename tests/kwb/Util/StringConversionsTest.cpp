// Text between Qt strings and the engines' string kinds.
#include "KWB/Util/Model/StringConversions.h"

#include "KWB/Model/Error.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace Corvanta {
namespace KWB {
namespace {

using namespace Util;

// Accented Latin, Greek, CJK and a character outside the basic plane
// (U+1F600, a surrogate pair in UTF-16).
const QString kMixedText = QString::fromUtf8("Zoë Ünïcode – Ωμέγα 日本語の文書 \xF0\x9F\x98\x80 end");

// Switches the C library's locale for one test and restores it after.
class ScopedCLocale {
public:
    explicit ScopedCLocale(const char* name)
    {
        // A null name only queries the locale. The returned text may be overwritten by the next
        // setlocale call, so it is copied into m_saved before the switch.
        const char* current = std::setlocale(LC_ALL, nullptr);
        m_saved = current ? current : "C";
        // A failed setlocale changes nothing: when Ok() is false, the test still runs in the
        // former locale and must not rely on the requested one.
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    bool Ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok = false;
};

TEST(StringConversions, EveryPairRoundTrips)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("plain ASCII"),
        QString::fromUtf8("àéîõü ÀÉÎÕÜ ç ß ø"),
        QString::fromUtf8("日本語の文書 中文 한국어"),
        QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9D\x84\x9E"), // outside the basic plane
        kMixedText,
    };
    // Needed just for the byte-string pair, which follows the C locale; the UTF-8 and UTF-16 pairs
    // are checked with or without it.
    ScopedCLocale utf8("C.UTF-8");
    for (const QString& text : texts) {
        EXPECT_EQ(FromPDLU8(ToPDLU8(text)), text) << text.toStdString();
        EXPECT_EQ(FromPDLU16(ToPDLU16(text)), text) << text.toStdString();
        EXPECT_EQ(FromPCVU8(ToPCVU8(text)), text) << text.toStdString();
        EXPECT_EQ(FromPCVU16(ToPCVU16(text)), text) << text.toStdString();
        // The engines' UTF-8 and UTF-16 are one form: each reads the other's.
        EXPECT_EQ(FromPCVU8(ToPDLU8(text)), text) << text.toStdString();
        EXPECT_EQ(FromPDLU16(ToPCVU16(text)), text) << text.toStdString();
        if (utf8.Ok()) {
            EXPECT_EQ(FromDODStdString(ToDODStdString(text)), text) << text.toStdString();
        }
    }
    // The skip comes after the loop, so the other pairs have been checked by then even where the
    // locale is absent.
    if (!utf8.Ok())
        GTEST_SKIP() << "no C.UTF-8 locale for the byte-string pair";
}

TEST(StringConversions, EnginesGetStandardUnits)
{
    // The three characters take 2, 3 and 4 bytes in UTF-8, and 1, 1 and 2 units in UTF-16. For
    // U+1F600 the pair comes from 0x1F600 - 0x10000 = 0xF600: the upper ten bits 0x3D give D83D,
    // the lower ten 0x200 give DE00.
    const QString text = QString::fromUtf8("é日\xF0\x9F\x98\x80");
    const std::string utf8 = "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
    const std::u16string utf16 = {0x00E9, 0x65E5, 0xD83D, 0xDE00};
    EXPECT_EQ(ToPDLU8(text), utf8);
    EXPECT_EQ(ToPCVU8(text), utf8);
    EXPECT_EQ(ToPDLU16(text), utf16);
    EXPECT_EQ(ToPCVU16(text), utf16);
    // Decoding reads the engines' units, not Latin-1 bytes.
    EXPECT_EQ(FromPDLU8(utf8), text);
    EXPECT_EQ(FromPCVU16(utf16), text);
    EXPECT_TRUE(ToPDLU8(QString()).empty());
    EXPECT_TRUE(FromPDLU16(std::u16string()).isEmpty());
}

TEST(StringConversions, UnpairedSurrogateBecomesReplacementCharacter)
{
    const QString broken = QString(QChar(u'a')) + QChar(0xD800) + QChar(u'b');
    // EF BF BD is U+FFFD in UTF-8. The literal is split because "b" is a hex digit and would be
    // read as part of the escape \xBD.
    EXPECT_EQ(ToPDLU8(broken), "a\xEF\xBF\xBD"
                               "b");
    EXPECT_EQ(ToPCVU16(broken), (std::u16string{u'a', 0xFFFD, u'b'}));
}

TEST(StringConversions, FirstZeroEndsAStringReadBack)
{
    // The explicit length keeps the zero and the text after it; built from the literal alone, the
    // string would end at "ab" and the test would prove nothing.
    const std::string utf8("ab\0cd", 5);
    const std::u16string utf16(u"ab\0cd", 5);
    EXPECT_EQ(FromPDLU8(utf8), QStringLiteral("ab"));
    EXPECT_EQ(FromPCVU8(utf8), QStringLiteral("ab"));
    EXPECT_EQ(FromPDLU16(utf16), QStringLiteral("ab"));
    EXPECT_EQ(FromPCVU16(utf16), QStringLiteral("ab"));
    EXPECT_EQ(FromDODStdString(utf8), QStringLiteral("ab"));
    EXPECT_EQ(FromPDLU16(std::u16string(u"\0x", 2)), QString());
}

TEST(StringConversions, ByteStringsFollowTheCurrentLocale)
{
    {
        // The inner block ends the "C" locale before the UTF-8 one is set.
        ScopedCLocale c("C");
        ASSERT_TRUE(c.Ok());
        // Each character that the locale cannot hold becomes one question mark, not one per UTF-8
        // byte: two marks here, not five.
        EXPECT_EQ(ToDODStdString(QString::fromUtf8("aé日b")), "a??b");
        EXPECT_EQ(FromDODStdString("plain"), QStringLiteral("plain"));
    }
    ScopedCLocale utf8("C.UTF-8");
    if (!utf8.Ok())
        GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_EQ(ToDODStdString(QString::fromUtf8("aé")), "a\xC3\xA9");
    EXPECT_EQ(FromDODStdString("a\xC3\xA9"), QString::fromUtf8("aé"));
    try {
        // The byte FF never occurs in valid UTF-8, so the conversion must throw. Reaching the next
        // line is the failure.
        FromDODStdString("a\xFF");
        ADD_FAILURE() << "an invalid byte sequence was accepted";
    } catch (const Error& error) {
        // Guards the index GetCount() - 1 below, which has no valid entry when the count is 0.
        ASSERT_GT(error.GetCount(), 0u);
        EXPECT_EQ(error.GetErrorCode(error.GetCount() - 1), ERR_WRONG_PARAM);
        EXPECT_EQ(error.GetErrorSource(error.GetCount() - 1), SOURCE_DOD);
    }
}

TEST(StringConversions, VectorFormsAppendWithoutClearing)
{
    std::vector<std::u16string> vector = {u"kept"};
    ToPDLU16Vector(QStringList{QStringLiteral("one"), kMixedText, QString()}, vector);
    ASSERT_EQ(vector.size(), 4u);
    EXPECT_EQ(vector[0], u"kept");
    EXPECT_EQ(vector[1], u"one");
    EXPECT_EQ(vector[2], ToPDLU16(kMixedText));
    // An empty text still takes a place, so positions match the source list: one kept element and
    // three new ones make four.
    EXPECT_TRUE(vector[3].empty());

    QStringList list{QStringLiteral("first")};
    // The length 7 counts the embedded zero. The element reads back as "cut", since each one ends
    // at its first zero.
    vector.push_back(std::u16string(u"cut\0off", 7));
    FromPDLU16Vector(vector, list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("first"), QStringLiteral("kept"), QStringLiteral("one"), kMixedText,
                                 QString(), QStringLiteral("cut")}));
}

} // namespace
} // namespace KWB
} // namespace Corvanta
