#pragma once
// The application's handle on one open plain-text file: the text layer
// paginates it (10-point "Courier New", which the font aliases give as
// Liberation Mono, tabs of 4 spaces, margins of 36 points, pages 792 points
// high and 612 wide, or as wide as the widest line plus the margins, the
// same width for every page), and the conversion engine reads it through its
// text source. Read-only: no saving, no undo.
//
// It follows PdfDocument's design: one recursive lock around every engine
// call, the lock signals, the render thread, and failures reaching callers
// as KWB::Error only.

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/Renderer.h"

#include "textlayer/Document.h"

#include <QMutex>

#include <atomic>
#include <memory>

namespace Corvanta {
namespace KWB {

class TextPage;

class TextDocument : public BasicConversionDocument {
    Q_OBJECT
public:
    // The document on the heap, owned by the caller; a failing open throws
    // its KWB::Error.
    static TextDocument* CreateNew(const QString& filePath, ProgressMonitor* monitor);

    TextDocument(const QString& filePath, ProgressMonitor* monitor);
    ~TextDocument() override;

    quint32 GetPageCount() const override;
    // ERR_OUT_OF_RANGE for 0 or a page past the last.
    std::shared_ptr<IPage> GetPage(quint32 pageNo) const override;
    Renderer* GetRenderer() const override { return m_renderer; }
    int GetType() const override { return 1; }
    int GetViewMode() const { return 1; }
    TDL::Document::Ptr GetTDLDocument() const { return m_document; }

private:
    TDL::Document::Ptr m_document;
    Renderer* m_renderer = nullptr;
};

} // namespace KWB
} // namespace Corvanta
