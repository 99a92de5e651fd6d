// Display names of the viewer settings, the media tables, random strings and
// the platform queries.
#include "KWB/Util/Model/MimeData.h"
#include "KWB/Util/Model/OSInfo.h"
#include "KWB/Util/Model/RandomString.h"
#include "KWB/Util/Model/ViewerSettingNames.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

namespace Corvanta {
namespace KWB {
namespace {

// Asks for the names of the values -1 to count, both included, so the list holds count + 2 entries
// and its two ends lie just outside the enum. With count 6 that is eight names, and the entry at
// index i belongs to the value i - 1.
template <typename Enum> QStringList NamesOf(QString (*name)(Enum), int count)
{
    QStringList names;
    for (int value = -1; value <= count; ++value)
        names.append(name(static_cast<Enum>(value)));
    return names;
}

TEST(ViewerSettingNames, EveryValueAndOneBeyondOnEachSide)
{
    EXPECT_EQ(NamesOf(&Util::GetPageModeString, 6),
              (QStringList{"Undefined", "Normal View", "Outline Panel", "Thumbnail Panel", "Full Screen",
                           "Optional Content Group Panel", "Attachments Panel", "Undefined"}));
    EXPECT_EQ(NamesOf(&Util::GetPageLayoutString, 6),
              (QStringList{"Undefined", "Single Page", "One Column", "Two Columns, First Page on Left",
                           "Two Columns, First Page on Right", "Two Pages, First Page on Left",
                           "Two Pages, First Page on Right", "Undefined"}));
    // Four values here, against six page modes: the list runs -1, 0, 1, 2, 3, 4, and the optional
    // content panel follows the thumbnails directly because full screen is not among them.
    EXPECT_EQ(NamesOf(&Util::GetPageNonFullScreenString, 4),
              (QStringList{"Undefined", "Normal View", "Outline Panel", "Thumbnail Panel",
                           "Optional Content Group Panel", "Undefined"}));
    // The names stop at value 2. Value 3 lies inside the counted range and still reads
    // "Undefined", as do -1 and 4 at the ends.
    EXPECT_EQ(NamesOf(&Util::GetPdfZoomModeString, 4),
              (QStringList{"Undefined", "Custom", "Fit Window", "Fit With", "Undefined", "Undefined"}));
    EXPECT_EQ(Util::GetPageModeString(static_cast<PdfPageMode>(1000)), QStringLiteral("Undefined"));
}

// Marks every text it translates in the context "QObject".
class MarkingTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded counts as empty, and installTranslator returns false for
    // an empty one. Without this override the ASSERT_TRUE on the installation would fail.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string tells Qt that this translator has no text, so the source text comes back
        // unmarked. A name looked up in another context would therefore lack the "T:" and fail the
        // test.
        if (QLatin1String(context) != QLatin1String("QObject"))
            return QString();
        return QStringLiteral("T:") + QString::fromUtf8(sourceText);
    }
};

TEST(ViewerSettingNames, PassThroughTranslationInTheQObjectContext)
{
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Translation happens during the call, so the four names are fetched while the translator is
    // installed and compared after it is removed. Zoom value 3 shows that the fallback "Undefined"
    // is translated too.
    const QString mode = Util::GetPageModeString(PageModeUseAttachments);
    const QString zoom = Util::GetPdfZoomModeString(static_cast<PdfZoomMode>(3));
    const QString layout = Util::GetPageLayoutString(PageLayoutTwoPageRight);
    const QString nonFullScreen = Util::GetPageNonFullScreenString(NonFullScreenUseOC);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(mode, QStringLiteral("T:Attachments Panel"));
    EXPECT_EQ(zoom, QStringLiteral("T:Undefined"));
    EXPECT_EQ(layout, QStringLiteral("T:Two Pages, First Page on Right"));
    EXPECT_EQ(nonFullScreen, QStringLiteral("T:Optional Content Group Panel"));
}

TEST(MimeData, EmbeddedSubtypesAreTheEscapedTypesAndExtensionsAreFileSuffixes)
{
    const QMap<QString, QString> extensions = MimeData::InitializeMimeExtension();
    const QMap<QString, QString> embedded = MimeData::InitializeEmbedFileMimeType();
    ASSERT_FALSE(extensions.isEmpty());
    // QMap gives its keys in sorted order, so comparing the two lists compares the sets of types,
    // whatever order the rows were inserted in.
    EXPECT_EQ(extensions.keys(), embedded.keys()) << "one row per media type in both tables";
    // Three or four lower-case letters or digits with no leading dot: "mp4" passes, ".mp4" and
    // "MP4" do not.
    const QRegularExpression suffix(QStringLiteral("^[a-z0-9]{3,4}$"));
    for (auto it = extensions.constBegin(); it != extensions.constEnd(); ++it) {
        const QString& type = it.key();
        SCOPED_TRACE(type.toStdString());
        EXPECT_TRUE(type.startsWith(QLatin1String("video/")) || type.startsWith(QLatin1String("audio/")));
        // What the lookups answer is what the tables hold.
        EXPECT_EQ(MimeData::GetExtension(type), it.value());
        EXPECT_EQ(MimeData::GetFileEmbedTypeMime(type), embedded.value(type));
        EXPECT_TRUE(suffix.match(it.value()).hasMatch());
        // An embedded file's subtype is its media type as a PDF name, the
        // slash escaped; the two other spellings of MPEG audio embed as it.
        QString escaped = type;
        // For example "video/mp4" becomes "video#2fmp4". In a PDF name "#" and two hex digits
        // stand for one byte, and 2f is the slash, which would otherwise begin a new name.
        escaped.replace(QLatin1Char('/'), QLatin1String("#2f"));
        if (type == QLatin1String("audio/mpeg3") || type == QLatin1String("audio/mp4"))
            escaped = QStringLiteral("audio#2fmpeg");
        EXPECT_EQ(embedded.value(type), escaped);
    }
    // The common kinds a user exports keep their usual suffixes.
    EXPECT_EQ(MimeData::GetExtension(QStringLiteral("video/mp4")), QStringLiteral("mp4"));
    EXPECT_EQ(MimeData::GetExtension(QStringLiteral("video/quicktime")), QStringLiteral("mov"));
    EXPECT_EQ(MimeData::GetExtension(QStringLiteral("audio/wav")), QStringLiteral("wav"));
    EXPECT_EQ(MimeData::GetExtension(QStringLiteral("audio/mpeg3")), QStringLiteral("mp3"));
    // Types are compared exactly: another case, a space, an unknown type or
    // none give nothing.
    for (const char* unknown : {"VIDEO/MP4", "video/mp4 ", "audio/flac", ""}) {
        EXPECT_TRUE(MimeData::GetExtension(unknown).isEmpty()) << unknown;
        EXPECT_TRUE(MimeData::GetFileEmbedTypeMime(unknown).isEmpty()) << unknown;
    }
}

TEST(RandomString, LengthsAndAlphabet)
{
    // A length of zero or less gives an empty string, and this is checked before RandomSeed has
    // been called in this test.
    EXPECT_TRUE(RandomString::GetRandomString(0).isEmpty());
    EXPECT_TRUE(RandomString::GetRandomString(-3).isEmpty());
    RandomString::RandomSeed();
    // An even draw gives about 1000 of each letter. The chance that one of the 26 is missing is
    // then below 10^-400, so the count of distinct letters further down can be exact.
    const QString letters = RandomString::GetRandomString(26000);
    ASSERT_EQ(letters.size(), 26000);
    QSet<QChar> seen;
    for (const QChar c : letters) {
        // An ASSERT leaves the test at the first wrong character; an EXPECT could print up to
        // 26000 failures.
        ASSERT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) << c.unicode();
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 26);
    // Two draws of 32 letters agree only by a chance of 26^-32.
    EXPECT_NE(RandomString::GetRandomString(32), RandomString::GetRandomString(32));
}

TEST(OSInfo, AnswersForThisPlatform)
{
    // The type is compared as a plain number, so renumbering the types fails here.
    EXPECT_EQ(OSInfo::GetOSType(), 2);
    EXPECT_FALSE(Util::IsMSOfficeAutomationAvailable());
}

} // namespace
} // namespace KWB
} // namespace Corvanta
