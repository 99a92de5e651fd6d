// Display names of the viewer settings, the media tables, random strings and
// the platform queries.
#include "KWB/Util/MimeData.h"
#include "KWB/Util/OSInfo.h"
#include "KWB/Util/RandomString.h"
#include "KWB/Util/ViewerSettingNames.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QTranslator>

namespace Corvanta {
namespace KWB {
namespace {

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
    EXPECT_EQ(NamesOf(&Util::GetPageNonFullScreenString, 4),
              (QStringList{"Undefined", "Normal View", "Outline Panel", "Thumbnail Panel",
                           "Optional Content Group Panel", "Undefined"}));
    EXPECT_EQ(NamesOf(&Util::GetPdfZoomModeString, 4),
              (QStringList{"Undefined", "Custom", "Fit Window", "Fit With", "Undefined", "Undefined"}));
    EXPECT_EQ(Util::GetPageModeString(static_cast<PdfPageMode>(1000)), QStringLiteral("Undefined"));
}

// Marks every text it translates in the context "QObject".
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QLatin1String(context) != QLatin1String("QObject"))
            return QString();
        return QStringLiteral("T:") + QString::fromUtf8(sourceText);
    }
};

TEST(ViewerSettingNames, PassThroughTranslationInTheQObjectContext)
{
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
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

TEST(MimeData, EveryMediaTypeAndOneBeyond)
{
    struct Row {
        const char* type;
        const char* extension;
        const char* embedded;
    };
    const Row rows[] = {
        {"video/avi", "avi", "video#2favi"},
        {"video/mpeg", "mpeg", "video#2fmpeg"},
        {"video/x-ms-asf", "asf", "video#2fx-ms-asf"},
        {"video/x-ms-wmv", "wmv", "video#2fx-ms-wmv"},
        {"video/mp4", "mp4", "video#2fmp4"},
        {"video/ogg", "ogg", "video#2fogg"},
        {"video/x-matroska", "mkv", "video#2fx-matroska"},
        {"video/x-flv", "flv", "video#2fx-flv"},
        {"video/quicktime", "mov", "video#2fquicktime"},
        {"audio/x-aiff", "aiff", "audio#2fx-aiff"},
        {"audio/aiff", "aiff", "audio#2faiff"},
        {"audio/wav", "wav", "audio#2fwav"},
        {"audio/mpeg3", "mp3", "audio#2fmpeg"},
        {"audio/midi", "midi", "audio#2fmidi"},
        {"audio/mp4", "mp4a", "audio#2fmpeg"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MimeData::GetExtension(row.type), QString::fromLatin1(row.extension)) << row.type;
        EXPECT_EQ(MimeData::GetFileEmbedTypeMime(row.type), QString::fromLatin1(row.embedded)) << row.type;
    }
    EXPECT_EQ(MimeData::InitializeMimeExtension().size(), 15);
    EXPECT_EQ(MimeData::InitializeEmbedFileMimeType().size(), 15);
    for (const char* unknown : {"VIDEO/MP4", "video/mp4 ", "audio/flac", ""}) {
        EXPECT_TRUE(MimeData::GetExtension(unknown).isEmpty()) << unknown;
        EXPECT_TRUE(MimeData::GetFileEmbedTypeMime(unknown).isEmpty()) << unknown;
    }
}

TEST(RandomString, LengthsAndAlphabet)
{
    EXPECT_TRUE(RandomString::GetRandomString(0).isEmpty());
    EXPECT_TRUE(RandomString::GetRandomString(-3).isEmpty());
    RandomString::RandomSeed();
    const QString letters = RandomString::GetRandomString(26000);
    ASSERT_EQ(letters.size(), 26000);
    QSet<QChar> seen;
    for (const QChar c : letters) {
        ASSERT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) << c.unicode();
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 26);
    // Two draws of 32 letters agree only by a chance of 26^-32.
    EXPECT_NE(RandomString::GetRandomString(32), RandomString::GetRandomString(32));
}

TEST(OSInfo, AnswersForThisPlatform)
{
    EXPECT_EQ(OSInfo::GetOSType(), 2);
    EXPECT_FALSE(Util::IsMSOfficeAutomationAvailable());
}

} // namespace
} // namespace KWB
} // namespace Corvanta
