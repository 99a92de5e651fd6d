/*
 * Wraps one page of the PDF library: its number, rotation, boxes and unit, and the drawing of the
 * page into a QImage. Property calls are guarded with the owning document, while Render,
 * RenderAnnotations and RenderForView pass no document to their guard. Render and RenderForView
 * send each render box through RenderBox; for printing and for views, DrawEntryAnnotations then
 * draws over the result. Images have to be RGB888, as the library writes straight into their
 * memory. Boxes are handed out and taken in the views' coordinates and flipped from and to the
 * library's.
 */
#include "KWB/Wrappers/PdfPage.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Model/PageLogBatch.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/EntryDrawnAnnotations.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/DAL/Content.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Rendering/AnnotationAppearances.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"
#include "KWB/Wrappers/PageRenderingOptions.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/pdfpage")

void PdfAbortEvent::Signal()
{
    if (m_event)
        m_event->Signal();
}

// pageNo serves the log line only; GetPageNo asks the library each time. The document is held as a
// plain pointer and has to outlive the page, whose destructor still locks it.
PdfPage::PdfPage(PdfDocument* doc, DOD::DAL::Page::Ptr page, quint32 pageNo, QObject* parent)
    : BasicConversionPage(doc, parent), m_page(std::move(page)), m_doc(doc)
{
    if (!PageLogBatch::Active())
        LogLine("KWB/Wrappers/pdfpage", __LINE__, __PRETTY_FUNCTION__)
            << Message("Start creating page no") << Message(pageNo);
}

PdfPage::~PdfPage()
{
    // The library counts its references without atomics: the page's share
    // goes under the document lock, whichever thread drops the page.
    try {
        // The conversion page is released under the same lock. An exception must not leave the
        // destructor, as that would end the program.
        ScopedLock lock(m_doc);
        m_page.reset();
        SetVUDPage(nullptr);
    } catch (...) {
        // Should the document lock fail, the page's share goes with the member;
        // a destructor reports nothing.
    }
}

bool PdfPage::operator==(const IPage& other) const
{
    const auto* page = dynamic_cast<const PdfPage*>(&other);
    if (!page) {
        Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/pdfpage", __LINE__, __PRETTY_FUNCTION__))
            << Message("Bad cast exception raised");
        return false;
    }
    // A comparison that fails counts as not equal; operator!= gives true in the same case, so the
    // two stay opposites.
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
    // Page numbers start at 1, so 0 tells that the number could not be read.
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, quint32(0), [&] { return quint32(m_page->GetPageNo()); });
}

quint32 PdfPage::GetRotation() const
{
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, quint32(0), [&] { return quint32(m_page->GetRotation()); });
}

void PdfPage::SetRotation(quint16 rotation, KWB::Error* error)
{
    Wrappers::GuardedVoid(m_doc, KWB_SITE, error, [&] {
        // The conversion page is looked up before the rotation changes, so a lookup that throws
        // leaves the page as it was; it is told of the change only after the library has accepted
        // it. RotatePages relies on this and refreshes nothing itself.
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
    // Throws instead of giving a fallback: an empty box taken for a real one would make Resize
    // compute its new boxes from wrong numbers.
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
    // Has to throw on failure, as Resize puts the media box back only when it catches an
    // exception.
    Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, true,
                       [&] { m_page->SetCropBox(Util::FlipY(box)); });
}

qreal PdfPage::GetInchesInUnit() const
{
    // A unit is 1/72 inch times the page's user unit: a user unit of 2 gives 2/72, about 0.028
    // inch. A failed read counts as a user unit of 1.
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, qreal(1.0 / 72.0),
                             [&] { return qreal(m_page->GetUserUnit() / 72.0); });
}

qreal PdfPage::GetPointsInUnit() const
{
    // A unit that is no finite positive number (a hostile /UserUnit 0) counts as 1.
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, qreal(1.0), [&] {
        const qreal unit = qreal(m_page->GetUserUnit());
        // Scale multiplies this value by its factor. A unit of 0 or NaN would stay the same under
        // any factor; with the fallback such a page can be scaled.
        return std::isfinite(unit) && unit > 0 ? unit : qreal(1.0);
    });
}

void PdfPage::SetPointsInUnit(qreal points)
{
    Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, true, [&] { m_page->SetUserUnit(points); });
}

void PdfPage::Render(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>& renderBoxes, bool forPrinting)
{
    Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownExceptionRethrow, true, [&] {
        // The drawing code writes 3 bytes per pixel through image.bits(), so the format has to
        // match. The extra is 0 for a null image, else the format found.
        if (image.isNull() || image.format() != QImage::Format_RGB888)
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, image.isNull() ? 0 : int(image.format()));
        const auto* event = dynamic_cast<const PdfAbortEvent*>(abortEvent.get());
        const DOD::Event::Ptr libraryEvent = event ? event->GetAbortEvent() : DOD::Event::Ptr();
        // An empty list becomes one null rectangle, which RenderBox takes as the whole page.
        const QList<QRectF> boxes = renderBoxes.isEmpty() ? QList<QRectF>{QRectF()} : renderBoxes;
        for (const QRectF& box : boxes)
            RenderBox(image, libraryEvent, box, forPrinting);
        // Comes after all boxes, so that these annotations lie over the page content. The list
        // goes in as given, since DrawEntryAnnotations has its own reading of an empty one.
        if (forPrinting)
            DrawEntryAnnotations(image, renderBoxes, DOD::DAL::Rendering::OptionalContent::Usage::Print);
    });
}

namespace {

// The page's crop box with its corners in order, left before right and
// bottom before top.
DOD::DAL::RectangleDoubles OrderedCropBox(DOD::DAL::Page& page)
{
    DOD::DAL::RectangleDoubles crop;
    page.GetCropBox(crop);
    // A PDF rectangle may name any two opposite corners. The callers work out scales from the
    // width and height, which must not come out negative.
    if (crop.x1 > crop.x2)
        std::swap(crop.x1, crop.x2);
    if (crop.y1 > crop.y2)
        std::swap(crop.y1, crop.y2);
    return crop;
}

} // namespace

void PdfPage::RenderAnnotations(QImage& image, IAbortEvent::Ptr abortEvent)
{
    Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownExceptionRethrow, true, [&] {
        if (image.isNull() || image.format() != QImage::Format_RGB888)
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, image.isNull() ? 0 : int(image.format()));
        const auto* event = dynamic_cast<const PdfAbortEvent*>(abortEvent.get());
        const DOD::DAL::RectangleDoubles crop = OrderedCropBox(*m_page);
        // The negated test also catches NaN. A page without area leaves the image as it was.
        if (!(crop.x2 - crop.x1 > 0 && crop.y2 - crop.y1 > 0))
            return;
        // The stride is the image's own and not width * 3, as QImage pads each row to 4 bytes: 10
        // pixels take 32 bytes, not 30.
        DOD::DAL::Rendering::PixArray pixels(image.bits(), std::uint32_t(image.width()), std::uint32_t(image.height()),
                                             DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, {},
                                             DOD::DAL::Rendering::PixArray::BPC_8,
                                             DOD::DAL::Rendering::PixArray::CCO_NATURAL, -image.bytesPerLine());
        DOD::DAL::Rendering::DrawAnnotationAppearances(
            m_page->GetCore(), m_page->GetPageDictionary(), pixels, crop.x1, crop.x2, crop.y1, crop.y2, crop.x1,
            crop.x2, crop.y1, crop.y2, 0, DOD::DAL::BA_OUTWARD, event ? event->GetAbortEvent() : DOD::Event::Ptr(),
            PageRenderingOptions(), DOD::DAL::Rendering::OptionalContent::Usage::View);
        DrawEntryAnnotations(image, {}, DOD::DAL::Rendering::OptionalContent::Usage::View);
    });
}

void PdfPage::RenderForView(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>& renderBoxes,
                            bool annotationItems)
{
    Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownExceptionRethrow, true, [&] {
        if (image.isNull() || image.format() != QImage::Format_RGB888)
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, image.isNull() ? 0 : int(image.format()));
        const auto* event = dynamic_cast<const PdfAbortEvent*>(abortEvent.get());
        const DOD::Event::Ptr libraryEvent = event ? event->GetAbortEvent() : DOD::Event::Ptr();
        // The widgets of the page's field items are theirs to draw; a widget
        // that no field of the form reaches (or whose field has no item) is
        // drawn here from its appearance.
        std::vector<bool> ofItems;
        try {
            // Marks the annotation positions that belong to field items: positions 4 and 1 make a
            // list of five with entries 1 and 4 set. A position of -1 is a field with no widget on
            // this page.
            for (const int at : GetWidgetPositions(GetFormFields()))
                if (at >= 0) {
                    if (std::size_t(at) >= ofItems.size())
                        ofItems.resize(std::size_t(at) + 1, false);
                    ofItems[std::size_t(at)] = true;
                }
        } catch (const Error&) {
            // Any failure (a form that cannot be walked, memory): the view
            // has no field items, so every widget is drawn here; drawing
            // only.
            ofItems.clear();
        }
        // True means that the annotation is drawn here. A widget is drawn unless a field item has
        // its position; other annotations are drawn unless the view shows items and the subtype
        // has a model. `ofItems` is held by reference, so the choice must not outlive this call.
        const DOD::DAL::Rendering::AnnotationChoice choice =
            [annotationItems, &ofItems](std::size_t index, bool widget,
                                        DOD::ADP::Dictionary_Annotation::Subtype subtype) {
                if (widget)
                    return !(index < ofItems.size() && ofItems[index]);
                return !(annotationItems && Annotations::HasAnnotationModel(subtype));
            };
        const QList<QRectF> boxes = renderBoxes.isEmpty() ? QList<QRectF>{QRectF()} : renderBoxes;
        // Both drawing steps get the same choice, so that an annotation left to a view item is
        // left out by both.
        for (const QRectF& box : boxes)
            RenderBox(image, libraryEvent, box, false, &choice);
        DrawEntryAnnotations(image, renderBoxes, DOD::DAL::Rendering::OptionalContent::Usage::View, choice);
    });
}

void PdfPage::DrawEntryAnnotations(QImage& image, const QList<QRectF>& renderBoxes,
                                   DOD::DAL::Rendering::OptionalContent::Usage usage,
                                   const DOD::DAL::Rendering::AnnotationChoice& choice) const
{
    const DOD::DAL::RectangleDoubles crop = OrderedCropBox(*m_page);
    const double cw = crop.x2 - crop.x1, ch = crop.y2 - crop.y1;
    if (!(cw > 0 && ch > 0))
        return;
    // The render boxes (the views' coordinates: y down from the page's
    // top) in whole pixels around them.
    QRegion clip;
    // An empty clip stands for the whole page: an empty list leaves it empty, and a null box drops
    // the boxes gathered so far and ends the loop.
    for (const QRectF& box : renderBoxes) {
        if (box.width() == 0 && box.height() == 0) {
            clip = QRegion();
            break;
        }
        const DOD::DAL::RectangleDoubles target = Util::FlipY(box);
        const double sx = image.width() / cw, sy = image.height() / ch;
        // QRect counts its second corner as inside, hence the - 1. With 0.5 pixels per unit and a
        // crop box starting at 0, a box from 101 to 203 covers columns floor(50.5) = 50 to
        // ceil(101.5) - 1 = 101. RenderBox rounds the same way, so content and annotations cover
        // the same pixels of the image.
        clip += QRect(
            QPoint(int(std::floor((target.x1 - crop.x1) * sx)), int(std::floor((crop.y2 - target.y2) * sy))),
            QPoint(int(std::ceil((target.x2 - crop.x1) * sx)) - 1, int(std::ceil((crop.y2 - target.y1) * sy)) - 1));
    }
    DrawAnnotationsFromEntries(image, *m_page, crop.x1, crop.x2, crop.y1, crop.y2, usage, clip, choice);
}

QString PdfPage::GetTabOrder() const
{
    return Wrappers::Guarded(m_doc, KWB_SITE, nullptr, QString(), [&] {
        const DOD::ADP::Dictionary_PagePtr page = m_page->GetPageDictionary();
        if (page.IsEmpty())
            return QString();
        // The dictionary, and below it the name, is pinned while its members are read; the text is
        // copied into a QString before the pins go. An empty string stands for a missing entry and
        // for a failure alike.
        DOD::ADP::Memory::AutoLockPtr pin(page);
        const DOD::ADP::NamePtr tabs = page->m_Tabs;
        if (tabs.IsEmpty())
            return QString();
        DOD::ADP::Memory::AutoLockPtr namePin(tabs);
        return QString::fromStdString(tabs->Value);
    });
}

// The result runs parallel to `fields`: entry n is the place of field n's widget in the page's
// annotation array, or -1 for a null field or a widget that is not found there. RenderForView
// compares these places with the index its choice is given, so they have to count array entries.
QVector<int> PdfPage::GetWidgetPositions(const QVector<AcroFormPtr>& fields) const
{
    QVector<int> positions(fields.size(), -1);
    Wrappers::GuardedVoid(m_doc, KWB_SITE, nullptr, [&] {
        const DOD::ADP::Dictionary_PagePtr page = m_page->GetPageDictionary();
        if (page.IsEmpty())
            return;
        DOD::ADP::Dictionary_Page::Annotations::Ptr annots;
        {
            DOD::ADP::Memory::AutoLockPtr pin(page);
            annots = page->m_Annots;
        }
        if (annots.IsEmpty())
            return;
        std::unordered_map<const void*, int> at;
        {
            DOD::ADP::Memory::AutoLockPtr pin(annots);
            const std::size_t count = annots->size();
            for (std::size_t i = 0; i < count; ++i) {
                // An entry whose Value1 is empty is left out of the map, but i still counts it: if
                // entry 0 is left out, the next one is still 1. emplace keeps the first place when
                // the same object is listed twice.
                const auto& entry = (*annots.operator->())[i];
                if (!entry.Value1.IsEmpty())
                    at.emplace(entry.Value1.GetRef(), int(i));
            }
        }
        for (int n = 0; n < fields.size(); ++n) {
            const std::shared_ptr<DOD::DAL::FormField> field = fields[n] ? fields[n]->GetDODFormField() : nullptr;
            if (!field)
                continue;
            // Matched by the identity of the dictionary object, not by its content.
            const auto found = at.find(field->GetWidgetDictionary().GetRef());
            if (found != at.end())
                positions[n] = found->second;
        }
    });
    return positions;
}

void PdfPage::RenderBox(QImage& image, const DOD::Event::Ptr& event, const QRectF& box, bool forPrinting,
                        const DOD::DAL::Rendering::AnnotationChoice* viewChoice) const
{
    const auto width = std::uint32_t(image.width()), height = std::uint32_t(image.height());
    // A page whose content cannot be read at all (data that does not decode,
    // a filter this library lacks, a damaged or missing stream) is drawn
    // empty, as other readers show it; the damage is logged, not raised.
    std::shared_ptr<DOD::DAL::ContentEditor> editor;
    try {
        editor = m_page->GetContentEditor();
    } catch (const DOD::Error& error) {
        // Only errors that IsUnreadableContentPart accepts lead to an empty page, with `editor`
        // left null; others go on to the caller.
        if (!DOD::DAL::IsUnreadableContentPart(error))
            throw;
        KWB_LOG << Message(QStringLiteral("The content of page %1 cannot be read; it is drawn empty:").arg(GetPageNo()))
                << Message(error);
    }
    const DOD::DAL::RectangleDoubles crop = OrderedCropBox(*m_page);
    DOD::DAL::Rendering::RenderingOptions options = PageRenderingOptions();
    options.Spare = forPrinting;
    // Paper shows what the document has printed: its layers as used for
    // print, and the annotations meant for print drawn as they appear.
    options.PrintUsage = forPrinting;
    // Draws the range `target` into an array that shows the range `page`. Both are the crop box
    // for a whole page; for a render box they differ, as the array is rounded out to whole pixels.
    auto render = [&](std::uint8_t* bits, std::uint32_t w, std::uint32_t h, int bytesPerLine,
                      const DOD::DAL::RectangleDoubles& page, const DOD::DAL::RectangleDoubles& target) {
        DOD::DAL::Rendering::PixArray pixels(bits, w, h, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, {},
                                             DOD::DAL::Rendering::PixArray::BPC_8,
                                             DOD::DAL::Rendering::PixArray::CCO_NATURAL, -bytesPerLine);
        // Without content the rows are set to white by hand, because a newly made QImage has
        // undefined pixels. Each row gets w * 3 bytes, which leaves its padding alone.
        if (editor)
            editor->Render(pixels, page.x1, page.x2, page.y1, page.y2, target.x1, target.x2, target.y1, target.y2, 0,
                           DOD::DAL::BA_OUTWARD, event, 10, options);
        else
            for (std::uint32_t y = 0; y < h; ++y)
                std::memset(bits + std::ptrdiff_t(y) * bytesPerLine, 0xFF, std::size_t(w) * 3);
        // Appearances go over the content: with print usage when printing, else those that the
        // view's choice admits. With neither, none are drawn here.
        if (forPrinting)
            DOD::DAL::Rendering::DrawAnnotationAppearances(m_page->GetCore(), m_page->GetPageDictionary(), pixels,
                                                           page.x1, page.x2, page.y1, page.y2, target.x1, target.x2,
                                                           target.y1, target.y2, 0, DOD::DAL::BA_OUTWARD, event,
                                                           options, DOD::DAL::Rendering::OptionalContent::Usage::Print);
        else if (viewChoice)
            DOD::DAL::Rendering::DrawAnnotationAppearances(
                m_page->GetCore(), m_page->GetPageDictionary(), pixels, page.x1, page.x2, page.y1, page.y2, target.x1,
                target.x2, target.y1, target.y2, 0, DOD::DAL::BA_OUTWARD, event, options,
                DOD::DAL::Rendering::OptionalContent::Usage::View, *viewChoice);
    };
    if (box.width() == 0 && box.height() == 0) {
        render(image.bits(), width, height, image.bytesPerLine(), crop, crop);
        return;
    }
    // The renderer blanks the whole array it is given, so a render box is
    // drawn into an array of the pixels it covers (whole pixels around it)
    // and copied into place: the rest of the image stays as it was.
    const DOD::DAL::RectangleDoubles target = Util::FlipY(box);
    const double cw = crop.x2 - crop.x1, ch = crop.y2 - crop.y1;
    if (!(cw > 0 && ch > 0))
        return;
    const double sx = width / cw, sy = height / ch;
    // Clamped while still a double, since converting a value outside the range of int is
    // undefined. With 0.0 as its first argument, std::max turns NaN into 0.
    auto clampX = [&](double v) { return int(std::min<double>(width, std::max(0.0, v))); };
    auto clampY = [&](double v) { return int(std::min<double>(height, std::max(0.0, v))); };
    const int left = clampX(std::floor((target.x1 - crop.x1) * sx)),
              right = clampX(std::ceil((target.x2 - crop.x1) * sx));
    const int top = clampY(std::floor((crop.y2 - target.y2) * sy)),
              bottom = clampY(std::ceil((crop.y2 - target.y1) * sy));
    // A box beside the page has both edges clamped to the same side and draws nothing.
    if (left >= right || top >= bottom)
        return;
    QImage part(right - left, bottom - top, QImage::Format_RGB888);
    if (part.isNull())
        throw Error(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__);
    // The part's range is worked back from its whole-pixel edges, so that it keeps the scale of
    // the full page. With 0.5 pixels per unit and a crop box starting at 0, pixel edges 50 and 102
    // stand for 100 and 204, while the target stays 101 to 203. Rows count from the top, so y2
    // comes from `top`.
    DOD::DAL::RectangleDoubles page;
    page.x1 = crop.x1 + left / sx;
    page.x2 = crop.x1 + right / sx;
    page.y2 = crop.y2 - top / sy;
    page.y1 = crop.y2 - bottom / sy;
    render(part.bits(), std::uint32_t(part.width()), std::uint32_t(part.height()), part.bytesPerLine(), page, target);
    // Copied row by row, as the two images can have different strides. A pixel takes 3 bytes, so a
    // `left` of 50 begins at byte 150.
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(image.scanLine(top + y) + std::size_t(left) * 3, part.constScanLine(y),
                    std::size_t(part.width()) * 3);
}

} // namespace KWB
} // namespace Corvanta
