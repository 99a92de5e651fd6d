/*
 * Wraps the engine's media clips, held by shared pointer, as Qt objects. A getter answers a
 * neutral value when there is no clip, and otherwise makes its engine call through Guarded under
 * the document's lock. No error record is passed on, so a caller cannot tell a failed call from
 * one that really gave the neutral value. The derived clips keep a second pointer, of their own
 * type, to the object the base holds.
 */
#include "KWB/Wrappers/MediaClip.h"

#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EmbedFile.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QFileInfo>

namespace Corvanta {
namespace KWB {

// Expanded in the method's argument list, outside the lambda, so the line and signature logged are
// the method's own.
#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/mediaclip")

MediaClip::MediaClip(QObject* parent) : QObject(parent) {}

MediaClip::MediaClip(std::shared_ptr<DOD::DAL::MediaClip> clip, PdfDocument* document, QObject* parent)
    : QObject(parent), m_document(document), m_clip(std::move(clip))
{
}

MediaClip::~MediaClip() = default;

QString MediaClip::GetName() const
{
    if (!m_clip)
        return QString();
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QString(),
                             [&] { return Util::FromPDLU16(m_clip->GetName()); });
}

MediaClipData::MediaClipData(EmbedFile* file, const QString& name, const QString& mimeType,
                             DODWrappers::TemporaryFile permission, QObject* parent)
    : MediaClip(parent)
{
    m_data = std::make_shared<DOD::DAL::MediaClipData>(
        Util::ToPDLU16(name), file ? file->GetFile() : DOD::DAL::EmbeddedFile::Ptr(), Util::ToPDLU8(mimeType),
        DOD::DAL::MediaClipData::Permission(permission));
    m_clip = m_data;
}

// The base is initialised first and copies the pointer; only then is it moved into m_data, so both
// share one clip.
MediaClipData::MediaClipData(std::shared_ptr<DOD::DAL::MediaClipData> clip, PdfDocument* document, QObject* parent)
    : MediaClip(clip, document, parent), m_data(std::move(clip))
{
}

QString MediaClipData::GetFileName() const
{
    if (!m_data)
        return QString();
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QString(),
                             [&] { return Util::FromPDLU16(m_data->GetFileName()); });
}

QString MediaClipData::GetMimeData() const
{
    if (!m_data)
        return QString();
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QString(),
                             [&] { return Util::FromPDLU8(m_data->GetMimeData()); });
}

DODWrappers::TemporaryFile MediaClipData::GetMediaPermmission() const
{
    if (!m_data)
        return DODWrappers::TEMPNEVER;
    // The cast carries the number over unchanged, so both enumerations must number their values
    // alike.
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, DODWrappers::TEMPNEVER,
                             [&] { return DODWrappers::TemporaryFile(m_data->GetMediaPermission()); });
}

bool MediaClipData::ExportEmbedFile(const QString& path)
{
    if (!m_data || path.isEmpty())
        return false;
    const bool written = Wrappers::Guarded(m_document, KWB_SITE, nullptr, false, [&] {
        m_data->ExportEmbededFileStream(Util::ToPDLU8(path));
        return true;
    });
    // An export that did not throw counts only if a file is then found at the path; a directory
    // gives false.
    return written && QFileInfo(path).isFile();
}

MediaClipSection::MediaClipSection(std::shared_ptr<DOD::DAL::MediaClipSection> clip, PdfDocument* document,
                                   QObject* parent)
    : MediaClip(clip, document, parent), m_section(std::move(clip))
{
}

} // namespace KWB
} // namespace Corvanta
