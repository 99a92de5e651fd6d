/*
 * Adapts a text layer page to the page interface shared with other document kinds. Reading the
 * number or the size passes the owning document to the call wrapper, whereas Render passes none
 * and relies on its caller's lock. Size failures give an empty rectangle; number and render
 * failures are thrown.
 */
#include "KWB/Wrappers/TextPage.h"

#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/TextDocument.h"

#include "textlayer/PixArray.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/textpage")

void TextAbortEvent::Signal()
{
    // Render hands this same shared event to the library, so setting it reaches a drawing already
    // under way.
    if (m_event)
        m_event->Set();
}

TextPage::TextPage(TextDocument* doc, TDL::Page::Ptr page)
    : BasicConversionPage(doc, nullptr), m_doc(doc), m_page(std::move(page))
{
}

TextPage::~TextPage() = default;

bool TextPage::operator==(const IPage& other) const
{
    const auto* page = dynamic_cast<const TextPage*>(&other);
    if (!page)
        return false;
    // GetPageNo throws on failure; Guarded turns that into false, so a page whose number cannot be
    // read equals nothing, itself included.
    return Wrappers::Guarded(nullptr, KWB_SITE, nullptr, false, [&] { return GetPageNo() == page->GetPageNo(); });
}

IReadOnlyDoc* TextPage::GetDoc() const
{
    return m_doc;
}

quint32 TextPage::GetPageNo() const
{
    return Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownExceptionRethrow, false,
                              [&] { return quint32(m_page->GetPageNo()); });
}

QRectF TextPage::PageRect() const
{
    return Wrappers::Guarded(m_doc, KWB_CALL_SITE("KWB/Wrappers/textpage"), nullptr, QRectF(),
                             [&] { return Util::FlipY(double(m_page->GetWidth()), double(m_page->GetHeight())); });
}

QRectF TextPage::GetMediaBox() const
{
    return PageRect();
}

QRectF TextPage::GetCropBox() const
{
    return PageRect();
}

void TextPage::Render(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>&, bool)
{
    Wrappers::Throwing(nullptr, KWB_SITE, "Some unknown exception is caught, retrow", true, [&] {
        // The error carries the refused format's number, or 0 for a null image.
        if (image.isNull() || image.format() != QImage::Format_RGB888)
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, image.isNull() ? 0 : int(image.format()));
        const auto* event = dynamic_cast<const TextAbortEvent*>(abortEvent.get());
        const TDL::Event::Ptr libraryEvent = event ? event->GetAbortEvent() : TDL::Event::Ptr();
        const double w = m_page->GetWidth(), h = m_page->GetHeight();
        // QImage stores the top row first, hence the negative row length. It must be bytesPerLine,
        // not width times 3, because rows are padded to 4 bytes: 101 pixels take 303 bytes but a
        // row is 304.
        TDL::PixArray pixels(image.bits(), TDL::uint32(image.width()), TDL::uint32(image.height()), TDL::ColorModelRGB,
                             {}, TDL::PixArray::BitsPerComponent8, TDL::PixArray::ColorComponentOrderDefault,
                             -image.bytesPerLine());
        m_page->Render(pixels, 0, w, 0, h, 0, w, 0, h, 0, TDL::BoxAdjustmentOutward, libraryEvent, 10,
                       TDL::RenderingOptions(2.0));
    });
}

} // namespace KWB
} // namespace Corvanta
