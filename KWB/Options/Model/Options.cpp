/*
 * Saves and restores window and panel state through one object created on first use. LoadDefault
 * resets the fields, parses the file into a flat map of keys and lets StoreReader convert each
 * text, with missing and refused keys reported to the SettingsFile. SaveDefault fills an
 * XmlSettings store under the same keys and turns to a direct file replacement when Sync fails.
 * The common unit and the last dialog folder pass through free functions instead of fields, so
 * loading also changes state outside this object.
 */
#include "KWB/Options/Model/Options.h"

#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ReplaceFile.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "KWB/Options/Model/XmlParser.h"
#include "KWB/Options/Model/XmlSettings.h"
#include "KWB/Util/Model/Units.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace Corvanta {
namespace KWB {

Options* Options::s_instance = nullptr;

namespace {

const QString kFileName = QStringLiteral("Options.UI.xml");

// The values of the settings store's file, each kept as "<key>/_type_" and
// "<key>/_value_" (see XmlSettings): a key is there when either is (an empty
// text leaves no value entry). A key that is missing, or whose text is no
// value of its kind, leaves the caller's value (the default) and is listed.
class StoreReader {
public:
    // Map and file are held by reference and must outlive the reader.
    StoreReader(const QMap<QString, QVariant>& map, SettingsFile& file) : m_map(map), m_file(file) {}

    bool Present(const QString& key) const
    {
        return m_map.contains(key + QLatin1Char('/') + XmlSettings::s_typeSuffix) ||
               m_map.contains(key + QLatin1Char('/') + XmlSettings::s_valueSuffix);
    }
    QString Text(const QString& key) const
    {
        return m_map.value(key + QLatin1Char('/') + XmlSettings::s_valueSuffix).toString();
    }
    bool ReadText(const char* name, QString& value)
    {
        const QString key = QString::fromLatin1(name);
        // Presence decides, not content: a key with only its type entry yields an empty text and
        // succeeds, so a saved empty string is not listed as missing.
        if (!Present(key)) {
            m_file.Missing(key);
            return false;
        }
        value = Text(key);
        return true;
    }
    bool ReadBool(const char* name, bool& value)
    {
        QString text;
        // ReadText has already listed the missing key, so a plain return avoids reporting it
        // twice.
        if (!ReadText(name, text))
            return false;
        text = text.trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            value = true;
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            value = false;
        else
            return Refuse(name);
        return true;
    }
    bool ReadInt(const char* name, int low, int high, int& value)
    {
        QString text;
        if (!ReadText(name, text))
            return false;
        bool ok = false;
        // Base 10 is fixed, so "0x10" fails, and a number too large for an int clears ok as well.
        // Both bounds are inclusive.
        const int number = text.trimmed().toInt(&ok, 10);
        if (!ok || number < low || number > high)
            return Refuse(name);
        value = number;
        return true;
    }
    // Bytes kept as hexadecimal digits.
    bool ReadHex(const char* name, QByteArray& value)
    {
        QString text;
        if (!ReadText(name, text))
            return false;
        text = text.trimmed();
        // QByteArray::fromHex skips characters that are no hexadecimal digits instead of failing,
        // so the text is checked first. "00ff" gives two bytes, "00f" is refused for its odd
        // length, and an empty text passes as an empty array, which is what SaveDefault writes for
        // a geometry never set.
        if (text.size() % 2 != 0 || !std::all_of(text.begin(), text.end(), [](QChar c) {
                return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
            }))
            return Refuse(name);
        value = QByteArray::fromHex(text.toLatin1());
        return true;
    }

private:
    bool Refuse(const char* name)
    {
        m_file.Refused(QString::fromLatin1(name));
        return false;
    }

    const QMap<QString, QVariant>& m_map;
    SettingsFile& m_file;
};

} // namespace

Options::Options()
{
    Reset();
}

Options* Options::GetInstance()
{
    if (s_instance == nullptr)
        s_instance = new Options();
    return s_instance;
}

void Options::Destroy()
{
    delete s_instance;
    // Clearing the pointer lets GetInstance build a new object; pointers handed out earlier dangle
    // from here on.
    s_instance = nullptr;
}

QString Options::DefaultPath()
{
    return GetUserDataDirPath(true) + kFileName;
}

void Options::Reset()
{
    // Fields are assigned directly, so a reset emits no FooterToolbarVisibleChanged. The common
    // unit and last dialog folder are not touched.
    m_mainWindowGeometry.clear();
    m_mainWindowState.clear();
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

void Options::SetFooterToolbarVisible(bool visible)
{
    // An unchanged value emits nothing, which also ends the cycle when a receiver of the signal
    // calls this setter back with the same value.
    if (m_footerToolbarVisible == visible)
        return;
    m_footerToolbarVisible = visible;
    emit FooterToolbarVisibleChanged(visible);
}

void Options::LoadDefault()
{
    // Comes before the early returns, so an unreadable or malformed file leaves the defaults and
    // not the previous state.
    Reset();
    SettingsFile file(DefaultPath());
    if (!file.IsRead())
        return;
    QMap<QString, QVariant> map;
    if (!XmlParser::ParseXmlSettings(file.Bytes(), map)) {
        file.SetAside(QStringLiteral("it is no well-formed settings document"));
        return;
    }
    StoreReader store(map, file);
    store.ReadHex("MainWindow/Geometry", m_mainWindowGeometry);
    store.ReadHex("MainWindow/State", m_mainWindowState);
    int width = 0, height = 0;
    const int maxSide = 1 << 16;
    // A default QSize holds -1 for each side and SaveDefault writes it that way, so -1 is accepted
    // along with sizes up to 65536. The side is set only on success; otherwise the local 0 would
    // replace the -1.
    if (store.ReadInt("MainWindow/Width", -1, maxSide, width))
        m_mainWindowSize.setWidth(width);
    if (store.ReadInt("MainWindow/Height", -1, maxSide, height))
        m_mainWindowSize.setHeight(height);
    // Writes the field past its setter, so no signal is emitted; whoever shows the toolbar has to
    // ask the getter after loading.
    store.ReadBool("FooterToolbar/Visible", m_footerToolbarVisible);
    store.ReadBool("MainToolbar/Visible", m_mainToolbarVisible);
    store.ReadBool("Balloons/Visible", m_balloonsVisible);
    // SetMenuBarHeight takes any int, but a negative height that was saved is refused here and
    // comes back as 0.
    store.ReadInt("MenuBar/Height", 0, maxSide, m_menuBarHeight);
    // The recent files: "RecentFiles/size" (written by the store itself,
    // untyped, and only when there is an entry) and one "FilePath" per
    // entry, numbered from 1.
    bool sized = false;
    // Without a size entry the text is empty and sized becomes false: the loop is skipped and
    // nothing is refused.
    const int count = map.value(QStringLiteral("RecentFiles/size")).toString().toInt(&sized);
    if (map.contains(QStringLiteral("RecentFiles/size")) && (!sized || count < 0 || count > 1000))
        file.Refused(QStringLiteral("RecentFiles"));
    // A size of 1500 is listed as refused, yet its first 1000 entries are still read; a negative
    // size reads none. Empty paths are dropped, so the list can be shorter than the size.
    for (int i = 1; sized && i <= count && i <= 1000; ++i) {
        const QString recent = store.Text(QStringLiteral("RecentFiles/%1/FilePath").arg(i));
        if (!recent.isEmpty())
            m_recentFileList.append(recent);
    }
    // Reset does not cover the unit, so a missing or refused entry leaves the one currently in
    // use.
    int unit = int(GetCommonUnit());
    if (store.ReadInt("Conversion/OptionsCommonUnit", UnitInch, UnitPoint, unit))
        SetCommonUnit(CommonUnit(unit));
    QString folder;
    if (store.ReadText("FileOpenDialog/LastFileOpenedDir", folder))
        SetLastOpenSaveDirPath(folder);
    store.ReadBool("CustomExcelPanel/Visible", m_customExcelPanelVisible);
    store.ReadBool("CustomExcelPreview/Visible", m_customExcelPreviewVisible);
    store.ReadText("MissingResources/DownloadServer", m_downloadServer);
}

Error Options::SaveDefault()
{
    // The unique_ptr frees the store when this method returns, so it does not live on as long as
    // the object passed to it.
    std::unique_ptr<XmlSettings> settings(new XmlSettings(DefaultPath(), this));
    settings->Clear();
    // The bytes are binary and could not stand in XML text as they are; bytes 00 and FF become
    // "00ff", which ReadHex turns back.
    settings->SetValue(QStringLiteral("MainWindow/Geometry"), QString::fromLatin1(m_mainWindowGeometry.toHex()));
    settings->SetValue(QStringLiteral("MainWindow/State"), QString::fromLatin1(m_mainWindowState.toHex()));
    settings->SetValue(QStringLiteral("MainWindow/Width"), m_mainWindowSize.width());
    settings->SetValue(QStringLiteral("MainWindow/Height"), m_mainWindowSize.height());
    settings->SetValue(QStringLiteral("FooterToolbar/Visible"), m_footerToolbarVisible);
    settings->SetValue(QStringLiteral("MainToolbar/Visible"), m_mainToolbarVisible);
    settings->SetValue(QStringLiteral("Balloons/Visible"), m_balloonsVisible);
    settings->SetValue(QStringLiteral("MenuBar/Height"), m_menuBarHeight);
    settings->BeginWriteArray(QStringLiteral("RecentFiles"), -1);
    for (int i = 0; i < m_recentFileList.size(); ++i) {
        // The index counts from 0 here, while LoadDefault numbers from 1: m_recentFileList.at(0)
        // is read back from "RecentFiles/1/FilePath".
        settings->SetArrayIndex(i);
        settings->SetValue(QStringLiteral("FilePath"), m_recentFileList.at(i));
    }
    settings->EndArray();
    settings->SetValue(QStringLiteral("Conversion/OptionsCommonUnit"), int(GetCommonUnit()));
    settings->SetValue(QStringLiteral("FileOpenDialog/LastFileOpenedDir"), GetLastOpenSaveDirPath());
    settings->SetValue(QStringLiteral("CustomExcelPanel/Visible"), m_customExcelPanelVisible);
    settings->SetValue(QStringLiteral("CustomExcelPreview/Visible"), m_customExcelPreviewVisible);
    settings->SetValue(QStringLiteral("MissingResources/DownloadServer"), m_downloadServer);
    // The previous file stays when the write fails.
    if (settings->Sync())
        return Error();
    // The store says only that it failed: the same content is written once
    // more, whole or not at all, and that write's own system error is what
    // the user is told (a full disk is no refused folder).
    const QString path = DefaultPath();
    int err = 0;
    if (ReplaceFileContent(path, settings->Serialized(), &err) == ReplaceFileResult::Ok)
        return Error();
    return Error(ERR_FILE_SAVE, __PRETTY_FUNCTION__, __LINE__, err, QFile::encodeName(path).toStdString());
}

} // namespace KWB
} // namespace Corvanta
