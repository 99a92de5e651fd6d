#pragma once
// The thread that runs a document's converter in the background.
//
// Placeholder: this first form only knows its converter; the conversion
// control fills it in place.

#include <QObject>

namespace Corvanta {
namespace KWB {

class DocumentConverter;

class AsyncDocumentConverter : public QObject {
    Q_OBJECT
public:
    AsyncDocumentConverter(DocumentConverter* converter, QObject* parent) : QObject(parent), m_converter(converter) {}
    ~AsyncDocumentConverter() override = default;

    DocumentConverter* GetConverter() const { return m_converter; }

private:
    DocumentConverter* m_converter;
};

} // namespace KWB
} // namespace Corvanta
