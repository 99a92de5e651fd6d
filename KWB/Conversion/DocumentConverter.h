#pragma once
// Runs one conversion job of a document by calling the document's matching
// conversion call.
//
// Placeholder: this first form only knows its document; the conversion
// control fills it in place.

#include <QObject>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;

class DocumentConverter : public QObject {
    Q_OBJECT
public:
    DocumentConverter(BasicConversionDocument* document, QObject* parent) : QObject(parent), m_document(document) {}
    ~DocumentConverter() override = default;

    BasicConversionDocument* GetDocument() const { return m_document; }

private:
    BasicConversionDocument* m_document;
};

} // namespace KWB
} // namespace Corvanta
