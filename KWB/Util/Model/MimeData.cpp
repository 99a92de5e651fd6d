/*
 * Looks up, for a media type, a file extension and the subtype name used when embedding the file.
 * One constant table of rows feeds two maps, built during static initialization and read-only
 * afterwards, so a new type needs just one new row.
 */
#include "KWB/Util/Model/MimeData.h"

namespace Corvanta {
namespace KWB {
namespace {

// The subtype is already in the written form of a PDF name, where "#2f" stands for the slash.
// Extensions and subtypes may repeat across rows, so neither leads back to a single media type.
struct MediaRow {
    const char* mediaType;
    const char* extension;
    const char* embeddedSubtype;
};

// "audio/mpeg3" and "audio/mp4" both embed as MPEG audio.
const MediaRow kMediaRows[] = {
    {"video/avi", "avi", "video#2favi"},
    {"video/mpeg", "mpeg", "video#2fmpeg"},
    {"video/x-ms-asf", "asf", "video#2fx-ms-asf"},
    {"video/x-ms-wmv", "wmv", "video#2fx-ms-wmv"},
    {"video/mp4", "mp4", "video#2fmp4"},
    {"video/ogg", "ogg", "video#2fogg"},
    {"video/x-matroska", "mkv", "video#2fx-matroska"},
    {"video/x-flv", "flv", "video#2fx-flv"},
    {"video/quicktime", "mov", "video#2fquicktime"},
    {"audio/x-aiff", "aiff", "audio#2fx-aiff"},
    {"audio/aiff", "aiff", "audio#2faiff"},
    {"audio/wav", "wav", "audio#2fwav"},
    {"audio/mpeg3", "mp3", "audio#2fmpeg"},
    {"audio/midi", "midi", "audio#2fmidi"},
    {"audio/mp4", "mp4a", "audio#2fmpeg"},
};

} // namespace

// The rows are constant data, ready before these initializers run. Static initializers in other
// source files must not rely on the maps being filled.
const QMap<QString, QString> MimeData::m_mimeData = MimeData::InitializeMimeExtension();
const QMap<QString, QString> MimeData::m_fileEmbedMimeData = MimeData::InitializeEmbedFileMimeType();

QMap<QString, QString> MimeData::InitializeMimeExtension()
{
    QMap<QString, QString> table;
    // A repeated media type would replace the earlier row's value.
    for (const MediaRow& row : kMediaRows)
        table.insert(QString::fromLatin1(row.mediaType), QString::fromLatin1(row.extension));
    return table;
}

QMap<QString, QString> MimeData::InitializeEmbedFileMimeType()
{
    QMap<QString, QString> table;
    for (const MediaRow& row : kMediaRows)
        table.insert(QString::fromLatin1(row.mediaType), QString::fromLatin1(row.embeddedSubtype));
    return table;
}

QString MimeData::GetExtension(const QString& mediaType)
{
    // The match is exact and case-sensitive; an unlisted type gives an empty string.
    return m_mimeData.value(mediaType);
}

QString MimeData::GetFileEmbedTypeMime(const QString& mediaType)
{
    return m_fileEmbedMimeData.value(mediaType);
}

} // namespace KWB
} // namespace Corvanta
