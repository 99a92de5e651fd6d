#include "KWB/Options/Model/VUDOptions.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ReplaceFile.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/XML/Doc.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace Corvanta {
namespace KWB {

namespace {

const QString kFileName = QStringLiteral("Options.VUD.vuzo");
const qint64 kMaxFileSize = 4 * 1024 * 1024;

VUDOptions l_VUDOptions;

std::wstring EnginePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

void Fail(ErrorHandler& handler, const Error& error)
{
    handler.m_lastError = error;
    emit handler.ErrorThrown(handler.m_lastError);
}

// The frame of every operation: empties the last error, runs `work`, and
// turns what it throws into the handler's error. `work` answers the code of
// a failure it found itself, or ERR_SUCCESS.
bool Run(ErrorHandler& handler, const char* function, unsigned line, const std::function<ErrorCode()>& work)
{
    handler.ResetLastError();
    try {
        const ErrorCode code = work();
        if (code == ERR_SUCCESS)
            return true;
        Fail(handler, Error(code, function, line));
    } catch (const VUD::Error& error) {
        Message(DebugLogger::GetLoggingMessagePrefix("KWB/Options/VUDOptions", static_cast<int>(line), function))
            << Message(error);
        Fail(handler, Util::KWBErrorFromVUDError(error));
    } catch (const Error& error) {
        // Reported through the handler; its owner logs what it shows.
        Fail(handler, error);
    } catch (...) {
        Message(DebugLogger::GetLoggingMessagePrefix("KWB/Options/VUDOptions", static_cast<int>(line), function))
            << Message("Some unknown exception is caught");
        Fail(handler, Error(ERR_UNKNOWN, function, line));
    }
    return false;
}

} // namespace

VUDOptions::VUDOptions() = default;

VUDOptions::VUDOptions(const VUDOptions& other) : m_options(other.CopyOptions()) {}

VUDOptions& VUDOptions::operator=(const VUDOptions& other)
{
    if (this != &other)
        Assign(other.CopyOptions());
    return *this;
}

VUDOptions::~VUDOptions() = default;

bool VUDOptions::operator==(const VUDOptions& other) const
{
    if (this == &other)
        return true;
    const VUD::Options theirs = other.CopyOptions();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options == theirs;
}

VUDOptions* VUDOptions::GetInstance()
{
    return &l_VUDOptions;
}

VUD::Options& VUDOptions::GetOptions()
{
    return m_options;
}

const VUD::Options& VUDOptions::GetOptions() const
{
    return m_options;
}

VUD::Options VUDOptions::CopyOptions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options;
}

void VUDOptions::Assign(const VUD::Options& options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options = options;
}

QString VUDOptions::UserCopyPath()
{
    return GetUserDataDirPath(true) + kFileName;
}

QString VUDOptions::StandardCopyPath()
{
    return GetDataDirPath(true) + kFileName;
}

bool VUDOptions::Load(const QString& path, ErrorHandler& handler)
{
    return Run(handler, CORVANTA_HERE, [&]() -> ErrorCode {
        const QFileInfo file(path);
        if (!file.isFile())
            return ERR_FILE_OPEN;
        // A settings file is a few kilobytes: anything far larger is no
        // settings file and is not read into memory.
        if (file.size() > kMaxFileSize)
            return ERR_WRONG_FORMAT;
        const VUD::XML::Doc doc(EnginePath(path), 0u);
        const VUD::XML::Node root = VUD::Document::ReadVUDNode(doc);
        // The record is filled on a copy and handed over only when the whole
        // file was taken: a file the engine refuses half-way (a value out of
        // range, text that is no number) leaves the settings as they were.
        VUD::Options loaded = CopyOptions();
        loaded.Load(root);
        loaded.SetOCRMode(VUD::Options::OCRModeAuto);
        Assign(loaded);
        return ERR_SUCCESS;
    });
}

bool VUDOptions::Save(const QString& path, ErrorHandler& handler) const
{
    return Run(handler, CORVANTA_HERE, [&]() -> ErrorCode {
        VUD::XML::Node root;
        VUD::XML::Doc doc = VUD::Document::CreateVUDDocAndNode(root);
        CopyOptions().Save(root, false);
        std::string text;
        doc.Save(text);
        const Error failed =
            SaveSettingsFile(path, QByteArray(text.data(), static_cast<int>(text.size())), CORVANTA_HERE);
        if (!failed.IsEmpty())
            throw failed;
        return ERR_SUCCESS;
    });
}

bool VUDOptions::LoadStandard(ErrorHandler& handler)
{
    const QString path = StandardCopyPath();
    if (QFileInfo(path).isFile())
        return Load(path, handler);
    return Run(handler, CORVANTA_HERE, [] { return ERR_MISSING_RESOURCE; });
}

namespace {

// A record filled from a settings document's text; throws as the engine
// refuses it, and when the text is no conversion settings document.
void LoadText(VUD::Options& options, const std::string& text)
{
    const VUD::XML::Doc doc(text);
    const VUD::XML::Node root = VUD::Document::ReadVUDNode(doc);
    if (!options.Load(root))
        throw VUD::Error(VUD::ERR_WRONG_FORMAT, CORVANTA_HERE);
}

// The record's text with every setting.
std::string AllSettingsText(const VUD::Options& options)
{
    VUD::XML::Node root;
    VUD::XML::Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    options.Save(root, true);
    std::string text;
    doc.Save(text);
    return text;
}

} // namespace

bool VUDOptions::LoadDefault(ErrorHandler& handler)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_setAsideCopy.clear();
    }
    const QString path = UserCopyPath();
    // No reinstall ever replaces the user's own copy: read as every settings
    // file is, a copy that cannot be read goes aside, so the program starts
    // on the installed defaults and the next save writes a good one; a
    // refused value keeps its default. The copy holds only what differs from
    // the defaults, so a missing setting is no news.
    SettingsFile file(path, kMaxFileSize);
    if (file.IsMissing())
        return LoadStandard(handler);
    VUD::Options loaded;
    SettingsFile::EngineForm form;
    form.section = "Options";
    form.listMissing = false;
    form.probe = [](const std::string& text) {
        VUD::Options probe;
        LoadText(probe, text);
    };
    form.load = [&loaded](const std::string& text) { LoadText(loaded, text); };
    form.written = [&loaded] { return AllSettingsText(loaded); };
    form.defaults = [] { return AllSettingsText(VUD::Options()); };
    bool read = false;
    try {
        read = file.ReadEngineDocument(form);
    } catch (...) {
        file.SetAside(QStringLiteral("its settings cannot be taken"));
    }
    if (read) {
        loaded.SetOCRMode(VUD::Options::OCRModeAuto);
        Assign(loaded);
        handler.ResetLastError();
        return true;
    }
    if (!LoadStandard(handler))
        return false;
    // A copy left unread for a machine failure stays where it was.
    if (!file.IsSetAside())
        return true;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_setAsideCopy = file.KeptAs().isEmpty() ? path : file.KeptAs();
    return true;
}

QString VUDOptions::SetAsideCopy() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_setAsideCopy;
}

bool VUDOptions::SaveDefault(ErrorHandler& handler) const
{
    return Save(UserCopyPath(), handler);
}

bool VUDOptions::Load(const std::wstring& name, const std::wstring& value, ErrorHandler& handler)
{
    return Run(handler, CORVANTA_HERE, [&] {
        VUD::Options changed = CopyOptions();
        changed.Load(name, value);
        Assign(changed);
        return ERR_SUCCESS;
    });
}

bool VUDOptions::Load(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values,
                      ErrorHandler& handler)
{
    return Run(handler, CORVANTA_HERE, [&] {
        // The pairs before a failing one stay applied.
        VUD::Options changed = CopyOptions();
        try {
            changed.Load(names, values);
        } catch (...) {
            Assign(changed);
            throw;
        }
        Assign(changed);
        return ERR_SUCCESS;
    });
}

bool VUDOptions::Save(std::vector<std::wstring>& names, std::vector<std::wstring>& values, std::vector<bool>& applies,
                      std::vector<bool>& isDefault, ErrorHandler& handler) const
{
    return Run(handler, CORVANTA_HERE, [&] {
        names.clear();
        values.clear();
        applies.clear();
        isDefault.clear();
        CopyOptions().Save(names, values, applies, isDefault, true);
        // The engine flags the fields of its page-range settings as changed
        // whatever they hold: a field is at its default when a default
        // record lists the same value for it.
        std::vector<std::wstring> defaultNames, defaultValues;
        std::vector<bool> defaultApplies, defaultFlags;
        VUD::Options().Save(defaultNames, defaultValues, defaultApplies, defaultFlags, true);
        for (std::size_t i = 0; i < names.size() && i < defaultNames.size(); ++i) {
            if (!isDefault[i] && names[i] == defaultNames[i] && values[i] == defaultValues[i])
                isDefault[i] = true;
        }
        return ERR_SUCCESS;
    });
}

} // namespace KWB
} // namespace Corvanta
