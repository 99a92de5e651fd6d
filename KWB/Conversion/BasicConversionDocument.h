#pragma once
// A document with its conversion side: the conversion selection and the
// conversion engine's document over the file, which the conversion
// operations run on.

#include "KWB/BasicDocument.h"
#include "KWB/Conversion/ConversionSelection.h"
#include "converter/Document.h"

#include <memory>

namespace Corvanta {
namespace KWB {

class ExcelPreviewModel;

class BasicConversionDocument : public BasicDocument {
    Q_OBJECT
public:
    BasicConversionDocument(const QString& filePath, QObject* parent);
    ~BasicConversionDocument() override;

    // Prepares the document for conversions; nothing is needed beyond what
    // the constructor of the conversion document did.
    void InitializeForConversion() override {}

    ConversionSelection* GetConversionSelection() const { return m_selection.get(); }
    std::shared_ptr<VUD::Document> GetVUDDocument() const { return m_vudDocument; }
    // The model of the custom spreadsheet preview, a child of the document;
    // null before the preview was first updated.
    ExcelPreviewModel* GetCustomExcelPreviewModel() const { return m_customExcelPreviewModel; }

protected:
    // Takes ownership of `document`.
    void SetVUDDocument(VUD::Document* document) { m_vudDocument.reset(document); }

private:
    std::unique_ptr<ConversionSelection> m_selection;
    std::shared_ptr<VUD::Document> m_vudDocument;
    ExcelPreviewModel* m_customExcelPreviewModel = nullptr;
};

} // namespace KWB
} // namespace Corvanta
