/*
 * Holds the user-interface options in one lazily created object and moves them between its fields
 * and an XML file in the user's data folder. LoadDefault first resets the fields and then overlays
 * what the file holds; SaveDefault empties the store and writes the fields again, the file being
 * written as the store is destroyed. The two must agree on key names and encodings. The common
 * unit and the last open/save folder live outside the object and are passed on through their own
 * functions.
 */
#include "KWB/Options/Options.h"

#include "KWB/FileSystem.h"
#include "KWB/Options/XmlSettings.h"
#include "KWB/Util/Units.h"

#include <QFileInfo>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {

Options* Options::s_instance = nullptr;

namespace {

const QString kFileName = QStringLiteral("Options.UI.xml");

// An int setting, applied only when the key is present (a text that is not
// a number gives 0).
void ReadInt(const XmlSettings& settings, const char* key, const std::function<void(int)>& apply)
{
    const QVariant value = settings.Value(QString::fromLatin1(key), QVariant());
    if (value.isValid())
        apply(value.toInt());
}

// An absent key gives an invalid variant, which toBool() turns into false.
bool ReadBool(const XmlSettings& settings, const char* key)
{
    return settings.Value(QString::fromLatin1(key), QVariant()).toBool();
}

} // namespace

Options::Options()
{
    Reset();
}

// Creates the object on first use with the Reset values; the file is not read until LoadDefault is
// called.
Options* Options::GetInstance()
{
    if (s_instance == nullptr)
        s_instance = new Options();
    return s_instance;
}

// Pointers obtained from GetInstance earlier dangle after this. A later GetInstance builds a new
// object that holds the defaults again.
void Options::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

QString Options::DefaultPath()
{
    // No separator is added here, so the folder path has to end with one.
    return GetUserDataDirPath(true) + kFileName;
}

void Options::Reset()
{
    m_mainWindowGeometry.clear();
    m_mainWindowState.clear();
    // A default QSize is -1 by -1, which marks the window size as not set.
    m_mainWindowSize = QSize();
    m_footerToolbarVisible = true;
    m_mainToolbarVisible = true;
    m_balloonsVisible = true;
    m_menuBarHeight = 0;
    m_recentFileList.clear();
    m_searchWholeWords = false;
    m_searchCaseSensitive = true;
    m_printPaperSize = QPagedPaintDevice::Letter;
    m_printPageOrientation = QPrinter::Portrait;
    m_customExcelPanelVisible = true;
    m_customExcelPreviewVisible = false;
    m_downloadServer.clear();
}

// The signal goes out on a real change, after the field is set, so a slot that calls back with the
// same value ends at the first test. Reset and LoadDefault assign the field directly and emit
// nothing.
void Options::SetFooterToolbarVisible(bool visible)
{
    if (m_footerToolbarVisible == visible)
        return;
    m_footerToolbarVisible = visible;
    emit FooterToolbarVisibleChanged(visible);
}

void Options::LoadDefault()
{
    // Starting from the defaults keeps values of an earlier load from surviving when the file is
    // absent, and empties the recent-file list before entries are appended to it.
    Reset();
    const QString path = DefaultPath();
    if (!QFileInfo::exists(path))
        return;
    std::unique_ptr<XmlSettings> settings(new XmlSettings(path, this));
    const QVariant none;
    // Geometry and state are binary, so they travel as hex text: the bytes 01 D9 are saved as
    // "01d9" and decoded here. An absent entry gives an empty array.
    m_mainWindowGeometry =
        QByteArray::fromHex(settings->Value(QStringLiteral("MainWindow/Geometry"), none).toString().toLatin1());
    m_mainWindowState =
        QByteArray::fromHex(settings->Value(QStringLiteral("MainWindow/State"), none).toString().toLatin1());
    // Width and height are applied separately; with just a width of 800 in the file the size is
    // 800 by -1, which QSize still counts as invalid.
    ReadInt(*settings, "MainWindow/Width", [this](int width) { m_mainWindowSize.setWidth(width); });
    ReadInt(*settings, "MainWindow/Height", [this](int height) { m_mainWindowSize.setHeight(height); });
    m_footerToolbarVisible = ReadBool(*settings, "FooterToolbar/Visible");
    m_mainToolbarVisible = ReadBool(*settings, "MainToolbar/Visible");
    m_balloonsVisible = ReadBool(*settings, "Balloons/Visible");
    ReadInt(*settings, "MenuBar/Height", [this](int height) { m_menuBarHeight = height; });
    // Until EndArray, keys are resolved inside the array: index 0 reads "RecentFiles/1/FilePath",
    // since QSettings numbers array entries from 1. A missing array gives a count of 0.
    const int count = settings->BeginReadArray(QStringLiteral("RecentFiles"));
    for (int i = 0; i < count; ++i) {
        settings->SetArrayIndex(i);
        const QString file = settings->Value(QStringLiteral("FilePath"), none).toString();
        if (!file.isEmpty())
            m_recentFileList.append(file);
    }
    settings->EndArray();
    ReadInt(*settings, "Conversion/OptionsCommonUnit", [](int unit) {
        // The number is checked before the cast, so one outside UnitInch to UnitPoint leaves the
        // current unit unchanged.
        if (unit >= UnitInch && unit <= UnitPoint)
            SetCommonUnit(CommonUnit(unit));
    });
    SetLastOpenSaveDirPath(settings->Value(QStringLiteral("FileOpenDialog/LastFileOpenedDir"), none).toString());
    m_customExcelPanelVisible = ReadBool(*settings, "CustomExcelPanel/Visible");
    m_customExcelPreviewVisible = ReadBool(*settings, "CustomExcelPreview/Visible");
    m_downloadServer = settings->Value(QStringLiteral("MissingResources/DownloadServer"), none).toString();
}

void Options::SaveDefault()
{
    std::unique_ptr<XmlSettings> settings(new XmlSettings(DefaultPath(), this));
    // Clearing first removes entries that are not written again, such as the tail of a recent-file
    // list that became shorter or a download server that is now empty.
    settings->Clear();
    settings->SetValue(QStringLiteral("MainWindow/Geometry"), QString::fromLatin1(m_mainWindowGeometry.toHex()));
    settings->SetValue(QStringLiteral("MainWindow/State"), QString::fromLatin1(m_mainWindowState.toHex()));
    settings->SetValue(QStringLiteral("MainWindow/Width"), m_mainWindowSize.width());
    settings->SetValue(QStringLiteral("MainWindow/Height"), m_mainWindowSize.height());
    settings->SetValue(QStringLiteral("FooterToolbar/Visible"), m_footerToolbarVisible);
    settings->SetValue(QStringLiteral("MainToolbar/Visible"), m_mainToolbarVisible);
    settings->SetValue(QStringLiteral("Balloons/Visible"), m_balloonsVisible);
    settings->SetValue(QStringLiteral("MenuBar/Height"), m_menuBarHeight);
    // With a size of -1, QSettings works out the count from the highest index used and records it
    // in EndArray; an empty list records 0.
    settings->BeginWriteArray(QStringLiteral("RecentFiles"), -1);
    for (int i = 0; i < m_recentFileList.size(); ++i) {
        settings->SetArrayIndex(i);
        settings->SetValue(QStringLiteral("FilePath"), m_recentFileList.at(i));
    }
    settings->EndArray();
    settings->SetValue(QStringLiteral("Conversion/OptionsCommonUnit"), int(GetCommonUnit()));
    settings->SetValue(QStringLiteral("FileOpenDialog/LastFileOpenedDir"), GetLastOpenSaveDirPath());
    settings->SetValue(QStringLiteral("CustomExcelPanel/Visible"), m_customExcelPanelVisible);
    settings->SetValue(QStringLiteral("CustomExcelPreview/Visible"), m_customExcelPreviewVisible);
    if (!m_downloadServer.isEmpty())
        settings->SetValue(QStringLiteral("MissingResources/DownloadServer"), m_downloadServer);
    // Destroying the store writes the file (the previous one stays when
    // that fails).
}

} // namespace KWB
} // namespace Corvanta
