#include "KWB/Wrappers/PdfPage.h"

#include "KWB/DebugLogger.h"
#include "KWB/Util/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"

#include <algorithm>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/pdfpage")

void PdfAbortEvent::Signal()
{
    if (m_event)
        m_event->Signal();
}

PdfPage::PdfPage(PdfDocument* doc, DOD::DAL::Page::Ptr page, quint32 pageNo, QObject* parent)
    : BasicConversionPage(doc, parent), m_page(std::move(page)), m_doc(doc)
{
    Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/pdfpage", __LINE__, __PRETTY_FUNCTION__))
        << Message("Start creating page no") << Message(pageNo);
}

PdfPage::~PdfPage() = default;

bool PdfPage::operator==(const IPage& other) const
{
    const auto* page = dynamic_cast<const PdfPage*>(&other);
    if (!page) {
        Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/pdfpage", __LINE__, __PRETTY_FUNCTION__))
            << Message("Bad cast exception raised");
        return false;
    }
    return Wrappers::Guarded(nullptr, KWB_SITE, nullptr, false, [&] { return *m_page == *page->m_page; });
}

bool PdfPage::operator!=(const IPage& other) const
{
    const auto* page = dynamic_cast<const PdfPage*>(&other);
    if (!page) {
        Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/pdfpage", __LINE__, __PRETTY_FUNCTION__))
            << Message("Bad cast exception raised");
        return true;
    }
    return Wrappers::Guarded(nullptr, KWB_SITE, nullptr, true, [&] { return *m_page != *page->m_page; });
}

IReadOnlyDoc* PdfPage::GetDoc() const
{
    return m_doc;
}

quint32 PdfPage::GetPageNo() const
{
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, quint32(0), [&] { return quint32(m_page->GetPageNo()); });
}

quint32 PdfPage::GetRotation() const
{
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, quint32(0), [&] { return quint32(m_page->GetRotation()); });
}

void PdfPage::SetRotation(quint16 rotation, KWB::Error* error)
{
    Wrappers::GuardedVoid(m_doc, KWB_SITE, error, [&] {
        const auto vud = std::dynamic_pointer_cast<VUD::PDF::Document>(m_doc->GetVUDDocument());
        std::shared_ptr<VUD::PDF::Page> vudPage;
        if (vud)
            vudPage = std::dynamic_pointer_cast<VUD::PDF::Page>(vud->GetPage(GetPageNo()));
        m_page->SetRotation(rotation);
        if (vudPage)
            vudPage->OnMetricsChanged();
    });
}

QRectF PdfPage::GetMediaBox() const
{
    return Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, true, [&] {
        DOD::DAL::RectangleDoubles box;
        m_page->GetMediaBox(box);
        return Util::FlipY(box);
    });
}

QRectF PdfPage::GetCropBox() const
{
    return Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, true, [&] {
        DOD::DAL::RectangleDoubles box;
        m_page->GetCropBox(box);
        return Util::FlipY(box);
    });
}

void PdfPage::SetMediaBox(const QRectF& box)
{
    Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, true,
                       [&] { m_page->SetMediaBox(Util::FlipY(box)); });
}

void PdfPage::SetCropBox(const QRectF& box)
{
    Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, true,
                       [&] { m_page->SetCropBox(Util::FlipY(box)); });
}

qreal PdfPage::GetInchesInUnit() const
{
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, qreal(1.0 / 72.0),
                             [&] { return qreal(m_page->GetUserUnit() / 72.0); });
}

qreal PdfPage::GetPointsInUnit() const
{
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, qreal(1.0), [&] { return qreal(m_page->GetUserUnit()); });
}

void PdfPage::SetPointsInUnit(qreal points)
{
    Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, true,
                       [&] { m_page->SetUserUnit(points); });
}

void PdfPage::Render(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>& renderBoxes, bool forPrinting)
{
    Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownExceptionRethrow, true, [&] {
        if (image.isNull() || image.format() != QImage::Format_RGB888)
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, image.isNull() ? 0 : int(image.format()));
        const auto* event = dynamic_cast<const PdfAbortEvent*>(abortEvent.get());
        const DOD::Event::Ptr libraryEvent = event ? event->GetAbortEvent() : DOD::Event::Ptr();
        const QList<QRectF> boxes = renderBoxes.isEmpty() ? QList<QRectF>{QRectF()} : renderBoxes;
        for (const QRectF& box : boxes)
            RenderBox(image, libraryEvent, box, forPrinting);
    });
}

void PdfPage::RenderBox(QImage& image, const DOD::Event::Ptr& event, const QRectF& box, bool forPrinting) const
{
    const auto width = std::uint32_t(image.width()), height = std::uint32_t(image.height());
    const std::shared_ptr<DOD::DAL::ContentEditor> editor = m_page->GetContentEditor();
    DOD::DAL::RectangleDoubles crop;
    m_page->GetCropBox(crop);
    if (crop.x1 > crop.x2)
        std::swap(crop.x1, crop.x2);
    if (crop.y1 > crop.y2)
        std::swap(crop.y1, crop.y2);
    const DOD::DAL::RectangleDoubles target = box.width() != 0 || box.height() != 0 ? Util::FlipY(box) : crop;
    DOD::DAL::Rendering::RenderingOptions options;
    options.Spare = forPrinting;
    DOD::DAL::Rendering::PixArray pixels(image.bits(), width, height, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, {},
                                         DOD::DAL::Rendering::PixArray::BPC_8,
                                         DOD::DAL::Rendering::PixArray::CCO_NATURAL, -image.bytesPerLine());
    editor->Render(pixels, crop.x1, crop.x2, crop.y1, crop.y2, target.x1, target.x2, target.y1, target.y2, 0,
                   DOD::DAL::BA_OUTWARD, event, 10, options);
}

} // namespace KWB
} // namespace Corvanta
