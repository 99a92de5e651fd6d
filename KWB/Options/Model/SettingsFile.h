#pragma once
// The one way every settings file of the program is read (the user-interface
// files, the conversion and PDF-creation preferences, both engines' settings).
//
// A SettingsFile takes the whole file once. A file that is not there gives
// the defaults, silently. A file that cannot be taken whole (it cannot be
// opened or read, is empty or far too large for a settings file, is no
// well-formed document, or is no settings document of its kind) is set
// aside: renamed in its folder to NAME.damaged (NAME.damaged.2, ... when that
// name is taken), one log line names it, what happened and where it went,
// and it joins the list of damaged files that the user is told about once
// (ShowDamagedSettingsNotice, KWB/Options/StartSettings.h). A file that is read but lacks keys, or holds
// values of the wrong kind or out of range, keeps its good values; its
// reader lists the keys it took the defaults for (Missing, Refused), and one
// log line names them all when the SettingsFile goes (once a run: the same
// line is not written again).
//
// A failure of the machine (memory that runs out, ERR_NOT_ENOUGH_MEMORY and
// the other codes of IsMachineFailure) while the file is parsed or checked
// says nothing of the file: it is left where it is, untouched and unlisted,
// one log line says so, and the defaults serve for it in this run (IsRead
// turns false, as after a setting aside).
//
// Readers never read a missing key as false or 0: the typed readers below
// leave the caller's value, which holds the default, for every key they
// cannot take.

#include "KWB/Options/Model/XMLDoc.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace Corvanta {
namespace KWB {

class SettingsFile {
public:
    // Anything larger is no settings file.
    static constexpr qint64 kMaxSize = 4 * 1024 * 1024;

    explicit SettingsFile(const QString& path, qint64 maxSize = kMaxSize);
    // Writes the line of the keys taken from the defaults, when there are
    // any.
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const QString& Path() const { return m_path; }
    // No file at the path: the defaults serve, nothing is said.
    bool IsMissing() const { return m_missing; }
    // The file's bytes were read whole and it has not been set aside.
    bool IsRead() const { return !m_missing && !m_setAside && !m_unread; }
    const QByteArray& Bytes() const { return m_bytes; }
    // The file was not read in this run for a failure of the machine.
    bool IsLeftUnread() const { return m_unread; }

    // The file cannot be taken whole for `reason` (one line of text): it is
    // set aside, logged and listed for the user's notice. Once only. Called
    // while a machine failure is handled, it leaves the file for this run
    // instead (LeftForMachineFailure).
    void SetAside(const QString& reason);
    // For a catch clause of a reading: true when the exception being
    // handled is a failure of the machine, after which the file is left
    // unread for this run as described above; false (nothing done) for any
    // other exception, and outside a handler.
    bool LeftForMachineFailure();
    bool IsSetAside() const { return m_setAside; }
    // Where the file went; empty when it could not be renamed.
    const QString& KeptAs() const { return m_keptAs; }

    // A key the file lacks; a key whose value was refused. Each takes the
    // default.
    void Missing(const QString& key);
    void Refused(const QString& key);
    const QStringList& MissingKeys() const { return m_missingKeys; }
    const QStringList& RefusedKeys() const { return m_refusedKeys; }

    // The file parsed as an XML settings document of the program's own form
    // (root "KWB", section Options/`section`); a file that does not is set
    // aside and an invalid node comes back.
    XML::Node Section(const QString& section);

    // Typed reading of one value of `node` (an element holding the value's
    // text, named `name`; `key` names it in the log). A missing element or
    // a text that is no value of the type (or fails `accept`) leaves `value`
    // as it was and is listed. True when the value was taken.
    bool ReadBool(const XML::Node& node, const QString& name, const QString& key, bool& value);
    bool ReadInt(const XML::Node& node, const QString& name, const QString& key, int low, int high, int& value);
    bool ReadDouble(const XML::Node& node, const QString& name, const QString& key,
                    const std::function<bool(double)>& accept, double& value);
    bool ReadText(const XML::Node& node, const QString& name, const QString& key, QString& value);

    // Reads an engine's settings document (the file's bytes, parsed as XML
    // by the engine's own parser) tolerantly. `section` is the path below
    // the root of the element that holds the values ("Options" for the
    // conversion engine, empty when the groups are the root's children).
    // Each value element is tried alone on the defaults by `probe` (the text
    // of a document holding only that value; throws when the engine refuses
    // it); refused values are taken out and listed, and `load` gets the text
    // of the document with every good value, which it must take without
    // failing. `written` is the loaded record's text with every key,
    // `defaults` the text of the defaults: a value present that did not
    // change the record from the defaults although its text says another
    // value was of the wrong kind, and is listed as refused. With
    // `listMissing`, keys of the defaults the file lacks are listed too.
    // A document that `probe` or `load` refuses as a whole, and one without
    // the section, is set aside. True when something was loaded.
    struct EngineForm {
        std::string section;
        std::function<void(const std::string& text)> probe;
        std::function<void(const std::string& text)> load;
        std::function<std::string()> written;
        std::function<std::string()> defaults;
        bool listMissing = true;
    };
    bool ReadEngineDocument(const EngineForm& form);

private:
    QString m_path;
    QByteArray m_bytes;
    bool m_missing = false;
    bool m_setAside = false;
    bool m_unread = false;
    QString m_keptAs;
    QStringList m_missingKeys;
    QStringList m_refusedKeys;
};

// The one log line for a save left out because `path` was not read in this
// run for a failure of the machine: the values held for it are the defaults,
// and the file keeps the user's own. For the saves the program makes of
// itself (at its end, after a job); a save the user asks for writes.
void LogUnreadFileKept(const QString& path);

// A settings file that was set aside, as the user is told of it.
struct DamagedSettingsFile {
    QString path;
    QString keptAs; // empty: it could not be renamed
};

// The files set aside since the last call, in order; the list is emptied.
// Any thread.
QList<DamagedSettingsFile> TakeDamagedSettingsFiles();

// The one message about the files set aside so far, each named with where
// it was kept and that its defaults are used; nothing when there are none.
// GUI thread.
QString DamagedSettingsText(const QList<DamagedSettingsFile>& files);

} // namespace KWB
} // namespace Corvanta
