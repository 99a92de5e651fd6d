#pragma once
// The recently opened documents that the File menu offers again: one list
// for the whole process, most recent first, each path exactly as it was
// pushed.
//
// PushFile puts a new path in front and then drops the last entry once when
// the list holds five or more, so pushes keep a list of up to four at four;
// a path already listed (exact, case-sensitive comparison, no
// normalisation) moves to the front instead. LoadFromSettings takes the
// list stored in the user-interface settings ("RecentFiles", one
// "FilePath" per entry) and drops the files that no longer exist, without a
// length limit; SaveToSettings hands the list back to the settings in
// memory, which write it with their SaveDefault. Nothing reports errors.
// GUI thread only.

#include <QObject>
#include <QStringList>

namespace Corvanta {
namespace KWB {

class RecentFiles : public QObject {
public:
    static RecentFiles* Instance();
    static void Destroy();

    void PushFile(const QString& path);
    // Removes the first entry equal to the path, if any.
    void RemoveFile(const QString& path);
    const QStringList& GetFiles() const { return m_files; }
    int RecentFilesCount() const { return m_files.size(); }

    void LoadFromSettings();
    void SaveToSettings();

private:
    RecentFiles() = default;
    ~RecentFiles() override = default;

    QStringList m_files;

    static RecentFiles* s_instance;
};

} // namespace KWB
} // namespace Corvanta
