// The user-interface settings: defaults, a round trip of every persisted
// field, the keys a hand-made file may lack, the unit's accepted values, the
// fields that never reach the file, and the footer tool bar signal.
#include "KWB/Options/Model/Options.h"

#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/Units.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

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

// Each test gets a user data directory of its own, a fresh instance, and the
// unit and last folder put back afterwards.
class UiOptions : public ::testing::Test {
protected:
    // The unit and the Options instance are shared by the whole process, so they are saved or
    // dropped here to keep one test from affecting the next. The folder is checked first, because
    // the variable must not point at a directory that does not exist.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldUser = qgetenv("CORVANTA_USER_DATA_DIR");
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(m_dir.path()));
        m_oldUnit = GetCommonUnit();
        Options::Destroy();
    }
    void TearDown() override
    {
        // The instance goes before the variable is put back, so it does not outlive the folder
        // setting it was used with.
        Options::Destroy();
        SetCommonUnit(m_oldUnit);
        qputenv("CORVANTA_USER_DATA_DIR", m_oldUser);
    }
    QString Path() const { return m_dir.filePath(QStringLiteral("Options.UI.xml")); }

    QTemporaryDir m_dir;
    QByteArray m_oldUser;
    // The starting value matters when SetUp stops at its first check: googletest runs TearDown
    // even then, and it hands this value to SetCommonUnit.
    CommonUnit m_oldUnit = UnitInch;
};

TEST_F(UiOptions, WithoutAFileTheDefaultsStand)
{
    Options* options = Options::GetInstance();
    // The 40 must be gone after LoadDefault: without a file the call puts the defaults back
    // instead of leaving the record as it was.
    options->SetMenuBarHeight(40);
    options->LoadDefault();
    EXPECT_TRUE(options->GetFooterToolbarVisible());
    EXPECT_TRUE(options->GetMainToolbarVisible());
    EXPECT_TRUE(options->GetBalloonsVisible());
    EXPECT_EQ(options->GetMenuBarHeight(), 0);
    // A size that was not stored stays an invalid QSize, which callers can tell from a real one
    // with isValid().
    EXPECT_FALSE(options->GetMainWindowSize().isValid());
    EXPECT_TRUE(options->GetRecentFileList().isEmpty());
    EXPECT_TRUE(options->GetCustomExcelPanelVisible());
    EXPECT_FALSE(options->GetCustomExcelPreviewVisible());
    EXPECT_EQ(options->GetPrintPaperSize(), QPagedPaintDevice::Letter);
    EXPECT_EQ(options->GetPrintPageOrientation(), QPrinter::Portrait);
    EXPECT_TRUE(options->GetSearchCaseSensitive());
    EXPECT_FALSE(options->GetSearchWholeWords());
}

TEST_F(UiOptions, EveryPersistedFieldSavesAndLoadsBack)
{
    QTemporaryDir lastFolder;
    ASSERT_TRUE(lastFolder.isValid());
    // The length is given because the bytes contain zeros: built from the pointer alone, the array
    // would end after four bytes, and the three-byte state below would be empty.
    const QByteArray geometry("\x01\xd9\xd0\xcb\x00\x03\x00\x00\x00\x00", 10);
    Options* options = Options::GetInstance();
    options->SetMainWindowGeometry(geometry);
    options->SetMainWindowState(QByteArray("\x00\xff\x00", 3));
    options->SetMainWindowSize(QSize(1280, 800));
    options->SetFooterToolbarVisible(false);
    options->SetMainToolbarVisible(false);
    options->SetBalloonsVisible(false);
    options->SetMenuBarHeight(23);
    // The empty entry in the middle is dropped on loading, and the ampersand and angle brackets
    // need escaping in XML. Three paths go in and two come back.
    options->SetRecentFileList({QStringLiteral("/home/u/b.pdf"), QString(), QStringLiteral("/home/u/a & <c>.pdf")});
    options->SetCustomExcelPanelVisible(false);
    options->SetCustomExcelPreviewVisible(true);
    // Never in the file.
    options->SetSearchText(QStringLiteral("needle-text"));
    options->SetSearchWholeWords(true);
    options->SetPrintPaperSize(QPagedPaintDevice::A4);
    options->SetPrintPageOrientation(QPrinter::Landscape);
    // The unit and the last folder live outside the Options object, yet SaveDefault writes them
    // and LoadDefault sets them again.
    SetCommonUnit(UnitMillimetre);
    SetLastOpenSaveDirPath(lastFolder.path());
    // Read back through the getter, so the later comparison does not depend on how the function
    // spells the path it was given.
    const QString lastDir = GetLastOpenSaveDirPath();
    options->SaveDefault();
    // Without this the next GetInstance would return the same object, and the values would come
    // from memory instead of the file.
    Options::Destroy();

    const QByteArray file = ReadFile(Path());
    // Fatal on an empty result, since the three checks below would pass on a file that was not
    // written.
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains("needle-text"));
    EXPECT_FALSE(file.contains("Search"));
    EXPECT_FALSE(file.contains("Print"));

    // Both are moved away from the saved values, so finding them again proves that the load set
    // them.
    SetCommonUnit(UnitInch);
    SetLastOpenSaveDirPath(QDir::tempPath());
    options = Options::GetInstance();
    options->LoadDefault();
    EXPECT_EQ(options->GetMainWindowGeometry(), geometry);
    EXPECT_EQ(options->GetMainWindowState(), QByteArray("\x00\xff\x00", 3));
    EXPECT_EQ(options->GetMainWindowSize(), QSize(1280, 800));
    EXPECT_FALSE(options->GetFooterToolbarVisible());
    EXPECT_FALSE(options->GetMainToolbarVisible());
    EXPECT_FALSE(options->GetBalloonsVisible());
    EXPECT_EQ(options->GetMenuBarHeight(), 23);
    EXPECT_EQ(options->GetRecentFileList(),
              (QStringList{QStringLiteral("/home/u/b.pdf"), QStringLiteral("/home/u/a & <c>.pdf")}));
    EXPECT_FALSE(options->GetCustomExcelPanelVisible());
    EXPECT_TRUE(options->GetCustomExcelPreviewVisible());
    EXPECT_EQ(GetCommonUnit(), UnitMillimetre);
    EXPECT_EQ(GetLastOpenSaveDirPath(), lastDir);
    // Letter and not the A4 set above: the new instance starts from the defaults and the file has
    // nothing to say about printing.
    EXPECT_EQ(options->GetPrintPaperSize(), QPagedPaintDevice::Letter);
    EXPECT_FALSE(options->GetSearchWholeWords());

    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    QProcess xmllint;
    // Entries are numbered by their place in the saved list, starting from 1. The second path is
    // empty, but the third keeps number 3.
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--xpath"), QStringLiteral("string(/KWBSettings/RecentFiles/_number_3/FilePath/_value_)"),
                   Path()});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(), QStringLiteral("/home/u/a & <c>.pdf"));
}

TEST_F(UiOptions, HandMadeFilesLeaveWhatTheyLack)
{
    // 4 is the highest accepted number; 0, 5 and text that is no number leave the current unit as
    // it is.
    const struct {
        const char* unit;
        CommonUnit expected;
    } units[] = {{"0", UnitCentimetre}, {"5", UnitCentimetre}, {"abc", UnitCentimetre}, {"4", UnitPoint}};
    for (const auto& c : units) {
        // Set again in each round, so a refused value shows as centimetres whatever the round
        // before loaded.
        SetCommonUnit(UnitCentimetre);
        QFile::remove(Path());
        // A file of the store's format without the footer key, with a width
        // but no height.
        ASSERT_TRUE(WriteFile(Path(), QByteArray("<KWBSettings><MainWindow><Width><_type_>2</_type_><_value_>640"
                                                 "</_value_></Width></MainWindow><Conversion><OptionsCommonUnit>"
                                                 "<_type_>2</_type_><_value_>") +
                                          c.unit + "</_value_></OptionsCommonUnit></Conversion></KWBSettings>"));
        Options::Destroy();
        Options* options = Options::GetInstance();
        options->LoadDefault();
        // A key the file lacks keeps its default: the footer stays.
        EXPECT_TRUE(options->GetFooterToolbarVisible()) << c.unit;
        EXPECT_TRUE(options->GetMainToolbarVisible()) << c.unit;
        // The width is taken without its partner, and the missing height stays at the -1 of a
        // default QSize.
        EXPECT_EQ(options->GetMainWindowSize(), QSize(640, -1)) << c.unit;
        EXPECT_EQ(options->GetMenuBarHeight(), 0) << c.unit;
        EXPECT_EQ(GetCommonUnit(), c.expected) << c.unit;
    }
}

TEST_F(UiOptions, FooterSignalOncePerRealChange)
{
    Options* options = Options::GetInstance();
    // The spy records the signal's argument, the new visibility, which the checks read with
    // at(n).at(0).
    QSignalSpy spy(options, &Options::FooterToolbarVisibleChanged);
    options->SetFooterToolbarVisible(true); // already visible
    EXPECT_EQ(spy.count(), 0);
    options->SetFooterToolbarVisible(false);
    options->SetFooterToolbarVisible(false);
    // Two calls with false give one signal. The count is asserted fatally because the next line
    // indexes the list, which must not be empty.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    options->SetFooterToolbarVisible(true);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

} // namespace
} // namespace KWB
} // namespace Corvanta
