/*
 * Joins a name to the temporary folder to form a file path, hands names through unchanged, and
 * keeps the dialog and tab widget it is given without owning them.
 */
#include "KWB/OnWholePageEditing/Model/ExtractDocument.h"

#include "KWB/Model/FileSystem.h"

namespace Corvanta {
namespace KWB {

ExtractDocument::ExtractDocument(ExtractDialog& dialog, MainTabWidget* tabWidget)
    : m_dialog(dialog), m_tabWidget(tabWidget)
{
}

ExtractDocument::~ExtractDocument() = default;

void ExtractDocument::Extract() {}

QString ExtractDocument::ExtractName(QString name)
{
    return name;
}

QString ExtractDocument::CreateFilePathName(QString name)
{
    QString folder = GetTempDirPath();
    // The separator is added only when it is missing, so the folders "/tmp" and "/tmp/" both lead
    // to "/tmp/a.pdf".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

} // namespace KWB
} // namespace Corvanta
