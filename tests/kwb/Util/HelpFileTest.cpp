// Help pages open from the data directory, else its start page, else from
// the online help site; the URLs are caught by handlers of the test, so no
// browser starts.
#include "KWB/Util/Model/HelpFile.h"

#include "KWB/Model/Error.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/WebAddresses.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <filesystem>

namespace Corvanta {
namespace KWB {
namespace {

class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlRecorder() override
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

TEST(OpenHelpFile, OnlineBaseIsReservedAndEndsWithSlash)
{
    const QUrl base(QString::fromLatin1(kOnlineHelpBaseURL));
    EXPECT_TRUE(base.isValid());
    EXPECT_TRUE(base.host().endsWith(QLatin1String(".invalid")));
    EXPECT_TRUE(base.path().endsWith(QLatin1Char('/')));
    for (const char* address : {kDefaultURLFacebook, kDefaultURLTwitter, kDefaultURLTellAFriend})
        EXPECT_TRUE(QUrl(QString::fromLatin1(address)).host().endsWith(QLatin1String(".invalid"))) << address;
}

TEST(OpenHelpFile, LocalPagesWhenPresentElseOnline)
{
    TestSupport::ScratchDir dataDir;
    TestSupport::ScopedEnv env("CORVANTA_DATA_DIR", dataDir.Path());
    UrlRecorder recorder;
    const QString base = QString::fromLatin1(kOnlineHelpBaseURL);

    // Nothing in the data directory: the online pages.
    OpenHelpFile("Document-GoToPage.htm");
    OpenHelpFile(nullptr);
    OpenHelpFile("");
    ASSERT_EQ(recorder.urls.size(), 3);
    EXPECT_EQ(recorder.urls[0], QUrl(base + "Document-GoToPage.htm"));
    EXPECT_EQ(recorder.urls[1], QUrl(base + "index.htm"));
    EXPECT_EQ(recorder.urls[2], QUrl(base + "index.htm"));

    // The shipped pages.
    std::filesystem::create_directories(dataDir / "Help/KWBS/html");
    TestSupport::WriteFile(dataDir / "Help/KWBS/html/Document-GoToPage.htm", "<html></html>");
    TestSupport::WriteFile(dataDir / "Help/KWBS/help_frame.htm", "<html></html>");
    recorder.urls.clear();
    OpenHelpFile("Document-GoToPage.htm");
    OpenHelpFile(nullptr);
    OpenHelpFile("Edit-Pages-Move.htm"); // not shipped
    ASSERT_EQ(recorder.urls.size(), 3);
    EXPECT_EQ(recorder.urls[0],
              QUrl::fromLocalFile(QString::fromStdString(dataDir / "Help/KWBS/html/Document-GoToPage.htm")));
    EXPECT_EQ(recorder.urls[1], QUrl::fromLocalFile(QString::fromStdString(dataDir / "Help/KWBS/help_frame.htm")));
    // A topic without a page: the local start page, never the site.
    EXPECT_EQ(recorder.urls[2], QUrl::fromLocalFile(QString::fromStdString(dataDir / "Help/KWBS/help_frame.htm")));
    EXPECT_TRUE(recorder.urls[0].isLocalFile());

    // Without the start page a topic that is not shipped goes online.
    std::filesystem::remove(dataDir / "Help/KWBS/help_frame.htm");
    recorder.urls.clear();
    OpenHelpFile("Edit-Pages-Move.htm");
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl(base + "Edit-Pages-Move.htm"));
}

TEST(OpenHelpFile, WithoutADataDirectoryTheOnlinePageOpens)
{
    TestSupport::ScratchDir scratch;
    TestSupport::ScopedEnv dataDir("CORVANTA_DATA_DIR", "");
    TestSupport::ScopedEnv programDir("CORVANTA_PROGRAM_DIR", scratch / "no/such/program/dir");
    ASSERT_THROW(GetDataDirPath(true), Error);
    UrlRecorder recorder;
    OpenHelpFile("View-ViewZoom.htm");
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl(QString::fromLatin1(kOnlineHelpBaseURL) + "View-ViewZoom.htm"));
}

} // namespace
} // namespace KWB
} // namespace Corvanta

#include "HelpFileTest.moc"
