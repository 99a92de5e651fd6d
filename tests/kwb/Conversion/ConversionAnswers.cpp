#include "kwb/Conversion/ConversionAnswers.h"

#include <QDesktopServices>
#include <QDir>

namespace Corvanta {
namespace KWBTest {

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

OpenedFiles::OpenedFiles()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
}

OpenedFiles::~OpenedFiles()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace KWBTest
} // namespace Corvanta
