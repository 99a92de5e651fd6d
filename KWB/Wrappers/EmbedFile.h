#pragma once
// A file embedded into a PDF document for an annotation that carries it: the
// library's embedded file (empty when embedding failed) and its document,
// whose lock guards every access to the embedded file. The document makes
// the handle as its own child, so it lives as long as the document.
#include "DOD/DAL/EmbeddedFiles.h"

#include <QObject>
#include <QString>

namespace Corvanta {
namespace KWB {

class PdfDocument;

class EmbedFile : public QObject {
public:
    EmbedFile(DOD::DAL::EmbeddedFile::Ptr file, PdfDocument* doc, QObject* parent)
        : QObject(parent), m_file(std::move(file)), m_doc(doc)
    {
    }

    DOD::DAL::EmbeddedFile::Ptr GetFile() const { return m_file; }
    PdfDocument* GetDoc() const { return m_doc; }

    // Records the MIME type as the embedded file's subtype, under the
    // document lock. Failures, and a handle without embedded file, only
    // reach the log.
    void SetMimeData(const QString& mimeType);

private:
    DOD::DAL::EmbeddedFile::Ptr m_file;
    PdfDocument* m_doc;
};

} // namespace KWB
} // namespace Corvanta
