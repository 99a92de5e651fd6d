#pragma once
// The application's handle on the conversion engine's settings: one
// process-wide instance holds the settings in force and keeps them in
// "Options.VUD.vuzo" of the user data directory, falling back to the standard
// copy of the data directory while the user has none. The settings are also
// offered as parallel lists of names and value texts.
//
// Every operation that can fail takes an ErrorHandler: it empties the
// handler's last error first, and on failure stores the error there, emits
// ErrorThrown once and answers false.
//
// Document-opening threads and the batch thread copy the process-wide
// instance while the GUI thread assigns to it: copies (the copy constructor,
// CopyOptions) and assignments take the instance's mutex, so no copy is ever
// of a half-assigned record. GetOptions() hands out the record itself and is
// for the GUI thread only.

#include "KWB/Model/ErrorHandler.h"
#include "converter/Options.h"

#include <QString>

#include <mutex>
#include <string>
#include <vector>

namespace Corvanta {
namespace KWB {

class VUDOptions {
public:
    VUDOptions();
    VUDOptions(const VUDOptions& other);
    VUDOptions& operator=(const VUDOptions& other);
    ~VUDOptions();
    bool operator==(const VUDOptions& other) const;
    bool operator!=(const VUDOptions& other) const { return !(*this == other); }

    static VUDOptions* GetInstance();

    VUD::Options& GetOptions();
    const VUD::Options& GetOptions() const;
    // A copy of the record, taken under the mutex: for other threads.
    VUD::Options CopyOptions() const;

    // Replaces the settings with those of the file at `path` (the OCR mode
    // is always automatic afterwards). A file that cannot be read, is no
    // settings document or holds a value the engine refuses leaves the
    // settings as they were.
    bool Load(const QString& path, ErrorHandler& handler);
    // Writes the settings that differ from the defaults to `path`, replacing
    // a file there only by a complete new one.
    bool Save(const QString& path, ErrorHandler& handler) const;
    bool LoadStandard(ErrorHandler& handler);
    // The user's own copy when there is one, else the installed defaults. A
    // user's copy that cannot be read is moved aside (see MoveFileAside) and
    // the installed defaults are loaded instead; SetAsideCopy then names
    // where it went. Fails only when the installed defaults cannot be read.
    bool LoadDefault(ErrorHandler& handler);
    // Where the last LoadDefault moved an unreadable user's copy; empty when
    // it moved none.
    QString SetAsideCopy() const;
    bool SaveDefault(ErrorHandler& handler) const;

    bool Load(const std::wstring& name, const std::wstring& value, ErrorHandler& handler);
    // The pairs in order; the first that fails ends the call, those before it
    // stay applied. Lists of different lengths change nothing.
    bool Load(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values,
              ErrorHandler& handler);
    // Every setting, in the engine's order.
    bool Save(std::vector<std::wstring>& names, std::vector<std::wstring>& values, std::vector<bool>& applies,
              std::vector<bool>& isDefault, ErrorHandler& handler) const;

    static QString UserCopyPath();
    static QString StandardCopyPath();

private:
    void Assign(const VUD::Options& options);

    VUD::Options m_options;
    QString m_setAsideCopy;
    mutable std::mutex m_mutex;
};

} // namespace KWB
} // namespace Corvanta
