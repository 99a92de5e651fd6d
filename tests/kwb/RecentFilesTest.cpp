// The recent-files list: the push rules as a table, and the list's way
// through the settings file (written by the test, loaded, pushed, saved and
// read back from the file).
#include "KWB/Model/RecentFiles.h"

#include "KWB/Options/Model/Options.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWB {
namespace {

// Each test runs the Options and RecentFiles singletons against a temporary folder of its own, so
// no state passes between tests. A stored list travels from the settings file into Options, then
// into RecentFiles, where pushes and removals change it in memory. The way back takes two steps in
// order: SaveToSettings hands the list to Options, and SaveDefault writes the file. Destroying the
// singletons between saving and loading makes the next read come from disk.
class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldUser = qgetenv("CORVANTA_USER_DATA_DIR");
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(m_dir.path()));
        // Instances left by an earlier test go only after the variable is set, so their successors
        // are created with the new folder in force.
        Options::Destroy();
        RecentFiles::Destroy();
    }
    void TearDown() override
    {
        RecentFiles::Destroy();
        Options::Destroy();
        qputenv("CORVANTA_USER_DATA_DIR", m_oldUser);
    }
    // A file that exists, in the test's folder.
    QString Existing(const QString& name)
    {
        // Opening for writing creates an empty file, which is enough for a path that loading must
        // not drop as missing.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // A settings file listing the paths, written by hand.
    void WriteSettings(const QStringList& paths)
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWBSettings>\n<RecentFiles>\n");
        // Entries are numbered from 1, and the size element after them gives their count. Paths go
        // in unescaped, so they must hold no XML markup characters.
        for (int i = 0; i < paths.size(); ++i)
            xml += QStringLiteral("<_number_%1><FilePath><_type_>10</_type_><_value_>%2</_value_></FilePath>"
                                  "</_number_%1>\n")
                       .arg(i + 1)
                       .arg(paths[i]);
        xml += QStringLiteral("<size>%1</size>\n</RecentFiles>\n</KWBSettings>\n").arg(paths.size());
        QFile file(m_dir.filePath("Options.UI.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
    }

    QTemporaryDir m_dir;
    QByteArray m_oldUser;
};

TEST_F(RecentFilesTest, PushesKeepFourMostRecentFirst)
{
    struct Case {
        const char* name;
        QStringList pushes;
        QStringList expected;
    };
    const Case cases[] = {
        {"five onto an empty list", {"A", "B", "C", "D", "E"}, {"E", "D", "C", "B"}},
        {"one listed moves to the front", {"A", "B", "C", "D", "E", "C"}, {"C", "E", "D", "B"}},
        {"the first again changes nothing", {"A", "B", "B"}, {"B", "A"}},
        {"case differs: two entries", {"/d/Report.pdf", "/d/report.pdf"}, {"/d/report.pdf", "/d/Report.pdf"}},
        {"no normalisation", {"/d/a.pdf", "/d//a.pdf", "/d/./a.pdf"}, {"/d/./a.pdf", "/d//a.pdf", "/d/a.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty list, as entries of the case before would take up places among
        // the four.
        RecentFiles::Destroy();
        RecentFiles* list = RecentFiles::Instance();
        for (const QString& path : c.pushes)
            list->PushFile(path);
        EXPECT_EQ(list->GetFiles(), c.expected);
        EXPECT_EQ(list->RecentFilesCount(), c.expected.size());
    }
    // This is still the last case's list of three paths. Removing an unlisted path changes
    // nothing, and removal matches the exact spelling, so the two other spellings of a.pdf stay.
    RecentFiles* list = RecentFiles::Instance();
    list->RemoveFile("absent");
    list->RemoveFile("/d/a.pdf");
    EXPECT_EQ(list->GetFiles(), QStringList({"/d/./a.pdf", "/d//a.pdf"}));
}

TEST_F(RecentFilesTest, SixStoredFilesLoadWholeAndADeletedOneIsDropped)
{
    QStringList six;
    for (int i = 0; i < 6; ++i)
        six << Existing(QStringLiteral("doc%1.pdf").arg(i));
    const QString gone = m_dir.filePath("deleted.pdf");
    QStringList stored = six;
    // The missing file sits between doc1 and doc2, so dropping it must close a gap inside the
    // list.
    stored.insert(2, gone);
    WriteSettings(stored);

    Options::GetInstance()->LoadDefault();
    RecentFiles* list = RecentFiles::Instance();
    list->LoadFromSettings();
    EXPECT_EQ(list->GetFiles(), six) << "all six existing files, in the stored order, without the deleted one";

    const QString fresh = Existing("fresh.pdf");
    list->PushFile(fresh);
    // A list loaded with more than four entries keeps its length: fresh, doc0 to doc4, with doc5
    // pushed out.
    QStringList expected = six;
    expected.prepend(fresh);
    expected.removeLast();
    EXPECT_EQ(list->GetFiles(), expected) << "a new path: seven minus the last";
    list->PushFile(six[3]);
    // doc3 moves from index 4 to the front, giving doc3, fresh, doc0, doc1, doc2, doc4.
    expected.move(expected.indexOf(six[3]), 0);
    EXPECT_EQ(list->GetFiles(), expected) << "a listed path keeps six";

    list->SaveToSettings();
    Options::GetInstance()->SaveDefault();
    Options::Destroy();
    RecentFiles::Destroy();
    Options::GetInstance()->LoadDefault();
    EXPECT_EQ(Options::GetInstance()->GetRecentFileList(), expected) << "read back from the file";
    RecentFiles::Instance()->LoadFromSettings();
    EXPECT_EQ(RecentFiles::Instance()->GetFiles(), expected);
}

TEST_F(RecentFilesTest, PushesAreNotSavedWithoutSaveToSettings)
{
    const QString kept = Existing("kept.pdf");
    WriteSettings({kept});
    Options::GetInstance()->LoadDefault();
    RecentFiles::Instance()->LoadFromSettings();
    RecentFiles::Instance()->PushFile(Existing("new.pdf"));
    // Options still holds the list it loaded, since the push reached RecentFiles alone, so new.pdf
    // does not get into the file.
    Options::GetInstance()->SaveDefault();
    Options::Destroy();
    Options::GetInstance()->LoadDefault();
    EXPECT_EQ(Options::GetInstance()->GetRecentFileList(), QStringList({kept}));
}

} // namespace
} // namespace KWB
} // namespace Corvanta
