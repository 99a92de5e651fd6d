#include "KWB/BasicDocument.h"

#include <QFileInfo>

namespace Corvanta {
namespace KWB {

BasicDocument::BasicDocument(const QString& filePath, QObject* parent) : IReadOnlyDoc(parent), m_filePath(filePath)
{
    RegisterInteractionModeMetaTypes();
}

BasicDocument::~BasicDocument() = default;

QString BasicDocument::GetFileName() const
{
    return QFileInfo(m_filePath).fileName();
}

void BasicDocument::SetDocumentInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode)
{
    if (mode == m_mode && subMode == m_subMode)
        return;
    m_mode = mode;
    m_subMode = subMode;
    emit DocumentInteractionModeChanged(mode, subMode);
}

bool BasicDocument::IsModeWithAllowedEditing() const
{
    if (m_mode != DocumentInteractionMode::PDFEdit)
        return false;
    const quint32 sub = quint32(m_subMode);
    return sub == 16 || m_subMode == DocumentInteractionSubMode::EditAnnotations ||
           m_subMode == DocumentInteractionSubMode::EditPageContentAndLayout;
}

int BasicDocument::GetDocumentFileType() const
{
    const bool file = !m_filePath.isEmpty();
    const bool source = !m_sourceFilePath.isEmpty();
    const bool temp = !m_tempFilePath.isEmpty();
    if (!file && source && temp)
        return CreatedNotSaved;
    if (file && !source && temp)
        return ReadOnlyTempCopy;
    return OrdinaryFile;
}

bool BasicDocument::IsModified() const
{
    return GetDocumentFileType() == CreatedNotSaved;
}

} // namespace KWB
} // namespace Corvanta
