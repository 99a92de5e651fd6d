#include "KWB/BasicDocument.h"

#include <QFileInfo>

namespace Corvanta {
namespace KWB {

BasicDocument::BasicDocument(const QString& filePath, QObject* parent) : IReadOnlyDoc(parent), m_filePath(filePath) {}

BasicDocument::~BasicDocument() = default;

QString BasicDocument::GetFileName() const
{
    return QFileInfo(m_filePath).fileName();
}

bool BasicDocument::IsModified() const
{
    return m_filePath.isEmpty() && !m_tempFilePath.isEmpty() && !m_sourceFilePath.isEmpty();
}

} // namespace KWB
} // namespace Corvanta
