#pragma once
// The worker thread that runs one custom spreadsheet operation at a time.
//
// Placeholder: this first form only knows its converters; the custom
// spreadsheet conversion fills it in place.

#include <QObject>

namespace Corvanta {
namespace KWB {

class CECDocConverter;
class DocumentConverter;

class CustomExcelDocWorker : public QObject {
    Q_OBJECT
public:
    CustomExcelDocWorker(CECDocConverter* cecConverter, DocumentConverter* converter, QObject* parent)
        : QObject(parent), m_cecConverter(cecConverter), m_converter(converter)
    {
    }
    ~CustomExcelDocWorker() override = default;

private:
    CECDocConverter* m_cecConverter;
    DocumentConverter* m_converter;
};

} // namespace KWB
} // namespace Corvanta
