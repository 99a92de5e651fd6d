#pragma once
// The media types of media and attachment annotations: the file extension of
// each, and the subtype name of an embedded file of that type (the slash
// written as the PDF name escape "#2f").

#include <QMap>
#include <QString>

namespace Corvanta {
namespace KWB {

class MimeData {
public:
    // The table value for the media type, compared exactly (case matters);
    // empty for a type not in the table.
    static QString GetExtension(const QString& mediaType);
    static QString GetFileEmbedTypeMime(const QString& mediaType);

    // The two tables, as built when the program loads.
    static QMap<QString, QString> InitializeMimeExtension();
    static QMap<QString, QString> InitializeEmbedFileMimeType();

private:
    static const QMap<QString, QString> m_mimeData;
    static const QMap<QString, QString> m_fileEmbedMimeData;
};

} // namespace KWB
} // namespace Corvanta
