#include "KWB/Wrappers/EmbedFile.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

void EmbedFile::SetMimeData(const QString& mimeType)
{
    if (!m_file || !m_doc) {
        KWB_LOG << Message("The handle has no embedded file; MIME type not set:") << Message(mimeType);
        return;
    }
    const QByteArray utf8 = mimeType.toUtf8();
    Wrappers::GuardedVoid(m_doc, KWB_CALL_SITE("KWB/Wrappers/embedfile"), nullptr,
                          [&] { m_file->SetEmbedMimeData(std::string(utf8.constData(), std::size_t(utf8.size()))); });
}

} // namespace KWB
} // namespace Corvanta
