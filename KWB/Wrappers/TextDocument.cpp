/*
 * Opens a text file once in the text layer and shares that paginated document with the conversion
 * engine. GetPage joins the two again, pairing the text layer's page with the engine's page of the
 * same number. Failures of a page count read as 0, while those of opening or fetching a page are
 * thrown.
 */
#include "KWB/Wrappers/TextDocument.h"

#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/TextPage.h"

#include "converter/input/Text/Document.h"

#include <QThread>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/textdocument")

TextDocument* TextDocument::CreateNew(const QString& filePath, ProgressMonitor* monitor)
{
    try {
        return new TextDocument(filePath, monitor);
    } catch (...) {
        throw Wrappers::CaughtError(KWB_SITE, Wrappers::kUnknownExceptionRethrow);
    }
}

TextDocument::TextDocument(const QString& filePath, ProgressMonitor* monitor)
    : BasicConversionDocument(filePath, nullptr)
{
    m_renderer = new Renderer(this);
    using Layout = VUD::Text::Document;
    // The layout values come from the engine's own text document class, so the pages shown and the
    // pages converted break at the same places.
    m_document = std::make_shared<TDL::Document>(filePath.toStdWString(), Layout::kFontName, Layout::kTabSize,
                                                 Layout::kPageWidth, Layout::kPageHeight, true, true, Layout::kMargin,
                                                 Layout::kMargin, Layout::kMargin, Layout::kMargin,
                                                 Layout::kLineSpacing, Layout::kFontSize);
    SetVUDDocument(new VUD::Text::Document(VUDOptions::GetInstance()->CopyOptions(), m_document, monitor));
}

TextDocument::~TextDocument()
{
    // The members are released right after this body, so the render thread must have ended by
    // then; wait() blocks until it has.
    if (m_renderer) {
        m_renderer->Stop();
        m_renderer->wait();
    }
}

quint32 TextDocument::GetPageCount() const
{
    return Wrappers::Guarded(const_cast<TextDocument*>(this), KWB_SITE, nullptr, quint32(0),
                             [&] { return quint32(m_document->GetPageCount()); });
}

std::shared_ptr<IPage> TextDocument::GetPage(quint32 pageNo) const
{
    return Wrappers::Throwing(
        const_cast<TextDocument*>(this), KWB_SITE, Wrappers::kUnknownExceptionRethrow, false, [&] {
            auto page = std::make_shared<TextPage>(const_cast<TextDocument*>(this), m_document->GetPage(pageNo));
            // Without an engine document the page is still returned, just with no engine page
            // attached.
            if (const std::shared_ptr<VUD::Document> vud = GetVUDDocument())
                page->SetVUDPage(vud->GetPage(pageNo));
            return std::shared_ptr<IPage>(page);
        });
}

} // namespace KWB
} // namespace Corvanta
