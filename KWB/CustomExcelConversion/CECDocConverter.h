#pragma once
// The document level of the custom spreadsheet conversion, one page
// converter per page.
//
// Placeholder: this first form knows its document and keeps each page's
// count of row dividers (a page converter made on first use); the custom
// spreadsheet conversion fills it in place.

#include "KWB/CustomExcelConversion/CECPageConverter.h"

#include <QObject>

#include <map>
#include <memory>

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

    // Never null for a page number from 1.
    CECPageConverter* GetCECPageConverter(quint32 pageNo)
    {
        std::unique_ptr<CECPageConverter>& converter = m_pages[pageNo];
        if (!converter)
            converter = std::make_unique<CECPageConverter>(pageNo);
        return converter.get();
    }
    void IncreaseNumberOfHorizontalLinesOnPageByOne(quint32 pageNo)
    {
        CECPageConverter* page = GetCECPageConverter(pageNo);
        page->SetNumberOfHorizontalLines(page->GetNumberOfHorizontalLines() + 1);
    }
    // Never below zero.
    void ReduceNumberOfHorizontalLinesOnPageByOne(quint32 pageNo)
    {
        CECPageConverter* page = GetCECPageConverter(pageNo);
        if (page->GetNumberOfHorizontalLines() > 0)
            page->SetNumberOfHorizontalLines(page->GetNumberOfHorizontalLines() - 1);
    }

private:
    BasicConversionDocument* m_document;
    std::map<quint32, std::unique_ptr<CECPageConverter>> m_pages;
};

} // namespace KWB
} // namespace Corvanta
