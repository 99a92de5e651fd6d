/*
 * Holds two scale factors in one static object and moves them to and from a small XML file.
 * LoadDefault and SaveDefault supply the standard path to Load and Save, which share the "UI"
 * section and its two value names. Negative numbers are stopped on both ways in: the setters turn
 * them into 0, while Load refuses them.
 */
#include "KWB/Options/Model/CommonUIOptions.h"

#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ReplaceFile.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "KWB/Options/Model/XMLDoc.h"

#include <QFile>
#include <QFileInfo>

namespace Corvanta {
namespace KWB {

namespace {

const QString kFileName = QStringLiteral("Options.UI.Common.xml");

// Static storage owns this object, so callers of GetInstance must not delete the pointer they get.
CommonUIOptions l_CommonUIOptions;

double NotNegative(double factor)
{
    return factor < 0.0 ? 0.0 : factor;
}

} // namespace

CommonUIOptions::CommonUIOptions()
{
    Reset();
}

CommonUIOptions::~CommonUIOptions() = default;

CommonUIOptions* CommonUIOptions::GetInstance()
{
    return &l_CommonUIOptions;
}

void CommonUIOptions::Reset()
{
    m_uiScaleFactor = 0.0;
    m_contentScaleFactor = 0.0;
}

void CommonUIOptions::LoadStandard()
{
    Reset();
}

QString CommonUIOptions::DefaultPath()
{
    return GetUserDataDirPath(true) + kFileName;
}

void CommonUIOptions::LoadDefault()
{
    const QString path = DefaultPath();
    // Load returns early on a missing file and would leave the old factors in place; the Reset
    // branch is what brings them to 0.
    if (QFileInfo::exists(path))
        Load(path);
    else
        Reset();
}

Error CommonUIOptions::SaveDefault() const
{
    return Save(DefaultPath());
}

void CommonUIOptions::SetUIScaleFactor(double factor)
{
    m_uiScaleFactor = NotNegative(factor);
}

void CommonUIOptions::SetContentScaleFactor(double factor)
{
    m_contentScaleFactor = NotNegative(factor);
}

void CommonUIOptions::Load(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // Resetting only after the existence check keeps the current factors when there is no file.
    // From here on, a file without a "UI" section leaves both at 0.
    Reset();
    SettingsFile file(path);
    const XML::Node ui = file.Section(QStringLiteral("UI"));
    if (!ui.IsValid())
        return;
    // Written with >= so that a NaN is turned down as well.
    const auto notNegative = [](double factor) { return factor >= 0.0; };
    file.ReadDouble(ui, QStringLiteral("UIScaleFactor"), QStringLiteral("UIScaleFactor"), notNegative, m_uiScaleFactor);
    file.ReadDouble(ui, QStringLiteral("ContentScaleFactor"), QStringLiteral("ContentScaleFactor"), notNegative,
                    m_contentScaleFactor);
}

Error CommonUIOptions::Save(const QString& path) const
{
    if (path.isEmpty())
        return Error(ERR_FILE_PATH_NOT_SPECIFIED, __PRETTY_FUNCTION__, __LINE__);
    try {
        XML::Doc doc(QStringLiteral("KWB"));
        XML::Node ui = doc.GetRootNode().AddNode(QStringLiteral("Options")).AddNode(QStringLiteral("UI"));
        ui.AddVar(QStringLiteral("UIScaleFactor"), m_uiScaleFactor);
        ui.AddVar(QStringLiteral("ContentScaleFactor"), m_contentScaleFactor);
        // A failed write leaves the previous file.
        return SaveSettingsFile(path, doc.ToText(), __PRETTY_FUNCTION__, __LINE__);
    } catch (const Error& error) {
        return error;
    } catch (...) {
        return Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__, 0, QFile::encodeName(path).toStdString());
    }
}

} // namespace KWB
} // namespace Corvanta
