/*
 * Holds the PDF-creation settings of the application and keeps them in an XML file in the user's
 * data folder. Load first goes back to the defaults and then takes over each entry that reads as
 * valid, so a missing or odd entry costs only that one setting. Save writes the same names in the
 * same section, with choices as numbers. Neither lets an exception out, so callers learn nothing
 * of a failed read or write.
 */
#include "KWB/PDFCreation/PDFCreationOptions.h"

#include "KWB/FileSystem.h"
#include "KWB/Options/ReplaceFile.h"
#include "KWB/Options/XMLDoc.h"

#include <QFileInfo>

namespace Corvanta {
namespace KWB {

namespace {

// Constructed before the names below, as objects of one source file are initialised in order. The
// constructor, and Reset which it calls, must therefore not use those names.
PDFCreationOptions l_PDFCreationOptions;

const QString kFileName = QStringLiteral("Options.PDFCreation.xml");
// These names are the file format: after a rename, the value saved under the old name is no longer
// found.
const QString kShowProgress = QStringLiteral("ShowProgress");
const QString kOpenResultAction = QStringLiteral("OpenResultAction");
const QString kPromptDestination = QStringLiteral("PromptDestination");
const QString kDefaultFileName = QStringLiteral("DefaultFileName");
const QString kLastFilePath = QStringLiteral("LastFilePath");
const QString kOutputDirPath = QStringLiteral("OutputDirPath");
const QString kReplaceAction = QStringLiteral("ReplaceAction");

// Removes one slash at most: "D:/out/" becomes "D:/out", and an empty path stays empty.
QString WithoutTrailingSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path.left(path.size() - 1) : path;
}

// "true" or "1", "false" or "0"; any other text leaves the value.
void ReadSwitch(const XML::Node& node, const QString& name, bool& value)
{
    QString text;
    if (!node.GetVar(name, text))
        return;
    // The comparison is case-sensitive, so "True" leaves the value as it was.
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        value = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        value = false;
}

// A decimal number from 0 to `last`; anything else leaves the value.
template <typename Enumeration>
void ReadChoice(const XML::Node& node, const QString& name, int last, Enumeration& value)
{
    QString text;
    if (!node.GetVar(name, text))
        return;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // The range is checked before the cast, so a file edited by hand cannot bring in a number
    // above the last choice: with `last` 2, "2" is taken while "3", "-1" and "x" are ignored.
    if (ok && number >= 0 && number <= last)
        value = static_cast<Enumeration>(number);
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

// Leaves m_lastFilePath alone, so the path last used outlives a return to the defaults.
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
    // The file name is appended directly, so the folder path has to end with a separator.
    return GetUserDataDirPath(true) + kFileName;
}

void PDFCreationOptions::LoadDefault()
{
    const QString path = DefaultPath();
    // The check is needed here because Load returns without touching the fields when the file is
    // missing, and old values would remain.
    if (QFileInfo::exists(path))
        Load(path);
    else
        Reset();
}

void PDFCreationOptions::SaveDefault() const
{
    Save(DefaultPath());
}

void PDFCreationOptions::Load(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // From here on the old values are gone: a directory, an oversized file or one without the
    // section gives the defaults.
    Reset();
    // A file this large is no settings file; reading it would only cost time.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileSize)
        return;
    try {
        const XML::Doc doc(path, 0);
        const XML::Node section = XML::GetSettingsSection(doc, QStringLiteral("PDFCreation"));
        if (!section.IsValid())
            return;
        ReadSwitch(section, kShowProgress, m_showProgress);
        // The third argument is the highest value accepted. A choice added after it is ignored on
        // reading until this argument is raised.
        ReadChoice(section, kOpenResultAction, DoNothing, m_openResultAction);
        ReadSwitch(section, kPromptDestination, m_promptDestination);
        ReadChoice(section, kDefaultFileName, LastLocationDefaultName, m_defaultFileName);
        section.GetVar(kLastFilePath, m_lastFilePath);
        QString outputDir;
        if (section.GetVar(kOutputDirPath, outputDir))
            m_outputDirPath = WithoutTrailingSlash(outputDir);
        ReadChoice(section, kReplaceAction, AlterFileName, m_replaceExistingAction);
    } catch (...) {
        // A damaged file: the fields keep what was read before the damage.
    }
}

void PDFCreationOptions::Save(const QString& path) const
{
    if (path.isEmpty())
        return;
    try {
        XML::Doc doc(QStringLiteral("KWB"));
        // Load has to find this same section again through GetSettingsSection, so the nesting
        // cannot be changed on one side alone.
        XML::Node section = doc.GetRootNode().AddNode(QStringLiteral("Options")).AddNode(QStringLiteral("PDFCreation"));
        section.AddVar(kShowProgress, m_showProgress);
        // Choices are stored by number, so renumbering an enumeration would change the meaning of
        // files already saved.
        section.AddVar(kOpenResultAction, static_cast<int>(m_openResultAction));
        section.AddVar(kPromptDestination, m_promptDestination);
        section.AddVar(kDefaultFileName, static_cast<int>(m_defaultFileName));
        section.AddVar(kLastFilePath, m_lastFilePath);
        section.AddVar(kOutputDirPath, m_outputDirPath);
        section.AddVar(kReplaceAction, static_cast<int>(m_replaceExistingAction));
        // Nothing is reported; a failed write leaves the old file.
        ReplaceFileContent(path, doc.ToText());
    } catch (...) {
    }
}

} // namespace KWB
} // namespace Corvanta
