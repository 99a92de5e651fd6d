/*
 * Keeps the PDF-creation preferences and reads and writes them as the KWB/Options/PDFCreation
 * section of an XML file. Loading starts from the defaults and replaces a field when its entry can
 * be read; m_fileLeftUnread records whether the file itself could not be used. StoreLastFilePath
 * relies on that flag to avoid overwriting such a file with defaults. Saving builds the whole
 * document in memory before the file is replaced, and reports failures as an Error, not as an
 * exception.
 */
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"

#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ReplaceFile.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "KWB/Options/Model/XMLDoc.h"

#include <QFile>
#include <QFileInfo>

#include <type_traits>

namespace Corvanta {
namespace KWB {

namespace {

// Constructed before the strings below, in the order of definition, so the constructor must not
// use them.
PDFCreationOptions l_PDFCreationOptions;

const QString kFileName = QStringLiteral("Options.PDFCreation.xml");
const QString kShowProgress = QStringLiteral("ShowProgress");
const QString kOpenResultAction = QStringLiteral("OpenResultAction");
const QString kPromptDestination = QStringLiteral("PromptDestination");
const QString kDefaultFileName = QStringLiteral("DefaultFileName");
const QString kLastFilePath = QStringLiteral("LastFilePath");
const QString kOutputDirPath = QStringLiteral("OutputDirPath");
const QString kReplaceAction = QStringLiteral("ReplaceAction");

// Removes a single slash at the end: "/tmp/out/" becomes "/tmp/out".
QString WithoutTrailingSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path.left(path.size() - 1) : path;
}

} // namespace

PDFCreationOptions::PDFCreationOptions()
{
    Reset();
}

PDFCreationOptions::~PDFCreationOptions() = default;

PDFCreationOptions& PDFCreationOptions::GetInstance()
{
    return l_PDFCreationOptions;
}

void PDFCreationOptions::SetOutputDirPath(const QString& path)
{
    m_outputDirPath = WithoutTrailingSlash(path);
}

void PDFCreationOptions::Reset()
{
    m_showProgress = true;
    m_openResultAction = DoNothing;
    m_promptDestination = true;
    m_defaultFileName = LastLocationDefaultName;
    m_outputDirPath.clear();
    m_replaceExistingAction = AskForAction;
}

void PDFCreationOptions::LoadStandard()
{
    Reset();
}

QString PDFCreationOptions::DefaultPath()
{
    return GetUserDataDirPath(true) + kFileName;
}

// Clears the flag first, because a missing file counts as defaults and not as a file left unread.
void PDFCreationOptions::LoadDefault()
{
    m_fileLeftUnread = false;
    const QString path = DefaultPath();
    if (QFileInfo::exists(path))
        Load(path);
    else
        Reset();
}

Error PDFCreationOptions::SaveDefault() const
{
    return Save(DefaultPath());
}

Error PDFCreationOptions::StoreLastFilePath(const QString& path)
{
    // Works on a fresh copy of what the file holds, so that changes made in the shared object but
    // not yet saved are not written along with the path. The shared object does not learn the new
    // path here.
    PDFCreationOptions stored;
    stored.LoadDefault();
    // The values held are the defaults, not the user's: they are not written
    // over the file for the last path.
    if (stored.IsFileLeftUnread()) {
        LogUnreadFileKept(DefaultPath());
        return Error();
    }
    stored.SetLastFilePath(path);
    return stored.SaveDefault();
}

void PDFCreationOptions::Load(const QString& path)
{
    // Returns before Reset, so an empty or missing path leaves the current values as they are.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    Reset();
    // Until the reading has ended: one that a failure ends leaves the file
    // unread as well.
    m_fileLeftUnread = true;
    // A file this large is no settings file; reading it would only cost time.
    SettingsFile file(path, kMaxFileSize);
    const XML::Node section = file.Section(QStringLiteral("PDFCreation"));
    // Set before the validity test, so that the early return also leaves the flag with the
    // reader's answer.
    m_fileLeftUnread = file.IsLeftUnread();
    // Without the section the values from Reset stay in force.
    if (!section.IsValid())
        return;
    // A decimal number from 0 to `last`; anything else keeps the default.
    const auto choice = [&](const QString& name, int last, auto& field) {
        // Starts from the current value, and the field is assigned after a successful read, so a
        // rejected number never reaches the enum.
        int value = int(field);
        if (file.ReadInt(section, name, name, 0, last, value))
            field = std::remove_reference_t<decltype(field)>(value);
    };
    file.ReadBool(section, kShowProgress, kShowProgress, m_showProgress);
    // The enumerator passed as the limit is the highest number accepted. One added after it in the
    // enum would be refused on loading until the limit is moved.
    choice(kOpenResultAction, DoNothing, m_openResultAction);
    file.ReadBool(section, kPromptDestination, kPromptDestination, m_promptDestination);
    choice(kDefaultFileName, LastLocationDefaultName, m_defaultFileName);
    file.ReadText(section, kLastFilePath, kLastFilePath, m_lastFilePath);
    QString outputDir;
    // Goes through a local variable so that a path edited by hand in the file is trimmed as
    // SetOutputDirPath would do it.
    if (file.ReadText(section, kOutputDirPath, kOutputDirPath, outputDir))
        m_outputDirPath = WithoutTrailingSlash(outputDir);
    choice(kReplaceAction, AlterFileName, m_replaceExistingAction);
    // Asked again because reading the entries may have changed the answer since the section was
    // found.
    m_fileLeftUnread = file.IsLeftUnread();
}

Error PDFCreationOptions::Save(const QString& path) const
{
    if (path.isEmpty())
        return Error(ERR_FILE_PATH_NOT_SPECIFIED, __PRETTY_FUNCTION__, __LINE__);
    try {
        XML::Doc doc(QStringLiteral("KWB"));
        XML::Node section = doc.GetRootNode().AddNode(QStringLiteral("Options")).AddNode(QStringLiteral("PDFCreation"));
        section.AddVar(kShowProgress, m_showProgress);
        // Enums are stored as their numbers, so reordering the enumerators would change the
        // meaning of files already saved.
        section.AddVar(kOpenResultAction, static_cast<int>(m_openResultAction));
        section.AddVar(kPromptDestination, m_promptDestination);
        section.AddVar(kDefaultFileName, static_cast<int>(m_defaultFileName));
        section.AddVar(kLastFilePath, m_lastFilePath);
        section.AddVar(kOutputDirPath, m_outputDirPath);
        section.AddVar(kReplaceAction, static_cast<int>(m_replaceExistingAction));
        // A failed write leaves the previous file.
        return SaveSettingsFile(path, doc.ToText(), __PRETTY_FUNCTION__, __LINE__);
    } catch (const Error& error) {
        // Errors thrown while the document is built become the return value, so callers have one
        // way to learn of a failure. Other exceptions are reported as ERR_UNKNOWN with the path.
        return error;
    } catch (...) {
        return Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__, 0, QFile::encodeName(path).toStdString());
    }
}

} // namespace KWB
} // namespace Corvanta
