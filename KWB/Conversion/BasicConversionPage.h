#pragma once
// A page with its conversion side: the owning document and the conversion
// engine's page of the same number, which the custom spreadsheet operations
// act on.

#include "KWB/Conversion/IPage.h"
#include "converter/Page.h"

#include <memory>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;

class BasicConversionPage : public IPage {
    Q_OBJECT
public:
    BasicConversionPage(BasicConversionDocument* doc, QObject* parent) : IPage(parent), m_conversionDoc(doc) {}
    ~BasicConversionPage() override = default;

    virtual void SetVUDPage(std::shared_ptr<VUD::Page> page) { m_vudPage = std::move(page); }
    std::shared_ptr<VUD::Page> GetVUDPage() const { return m_vudPage; }
    BasicConversionDocument* GetConversionDocument() const { return m_conversionDoc; }

private:
    BasicConversionDocument* m_conversionDoc;
    std::shared_ptr<VUD::Page> m_vudPage;
};

} // namespace KWB
} // namespace Corvanta
