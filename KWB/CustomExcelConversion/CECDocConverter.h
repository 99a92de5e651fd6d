#pragma once
// The document level of the custom spreadsheet conversion, one page
// converter per page.
//
// Placeholder: this first form only knows its document and holds no page
// converters yet; the custom spreadsheet conversion fills it in place.

#include <QObject>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;

class CECDocConverter : public QObject {
    Q_OBJECT
public:
    CECDocConverter(BasicConversionDocument* document, QObject* parent) : QObject(parent), m_document(document) {}
    ~CECDocConverter() override = default;

    void InitializePageConversionCollection() {}
    BasicConversionDocument* GetDocument() const { return m_document; }

private:
    BasicConversionDocument* m_document;
};

} // namespace KWB
} // namespace Corvanta
