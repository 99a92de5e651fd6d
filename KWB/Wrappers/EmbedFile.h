#pragma once
// A file embedded into a PDF document for an annotation that carries it: the
// library's embedded file (empty when embedding failed) and its document.
#include "DOD/DAL/EmbeddedFiles.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class PdfDocument;

class EmbedFile : public QObject {
    Q_OBJECT
public:
    EmbedFile(DOD::DAL::EmbeddedFile::Ptr file, PdfDocument* doc, QObject* parent)
        : QObject(parent), m_file(std::move(file)), m_doc(doc)
    {
    }

    DOD::DAL::EmbeddedFile::Ptr GetFile() const { return m_file; }
    PdfDocument* GetDoc() const { return m_doc; }

private:
    DOD::DAL::EmbeddedFile::Ptr m_file;
    PdfDocument* m_doc;
};

} // namespace KWB
} // namespace Corvanta
