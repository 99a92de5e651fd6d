/*
 * Keeps the list in memory behind one instance made on first use; changes not passed to
 * SaveToSettings before Destroy are lost.
 */
#include "KWB/Model/RecentFiles.h"

#include "KWB/Options/Model/Options.h"

#include <QFile>

namespace Corvanta {
namespace KWB {

RecentFiles* RecentFiles::s_instance = nullptr;

RecentFiles* RecentFiles::Instance()
{
    if (!s_instance)
        s_instance = new RecentFiles();
    return s_instance;
}

void RecentFiles::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

void RecentFiles::PushFile(const QString& path)
{
    const int found = m_files.indexOf(path);
    if (found == 0)
        return;
    if (found > 0) {
        m_files.move(found, 0);
        return;
    }
    m_files.prepend(path);
    // A fifth path pushes out the last; a loaded list of seven grows to eight and returns to
    // seven.
    if (m_files.size() >= 5)
        m_files.removeLast();
}

void RecentFiles::RemoveFile(const QString& path)
{
    m_files.removeOne(path);
}

void RecentFiles::LoadFromSettings()
{
    m_files = Options::GetInstance()->GetRecentFileList();
    // The index stays put after a removal, because the next entry moves into its place.
    for (int i = 0; i < m_files.size();) {
        if (QFile::exists(m_files.at(i)))
            ++i;
        else
            m_files.removeAt(i);
    }
}

void RecentFiles::SaveToSettings()
{
    Options::GetInstance()->SetRecentFileList(m_files);
}

} // namespace KWB
} // namespace Corvanta
