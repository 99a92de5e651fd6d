#pragma once
// The application's handle on one page of a PdfDocument: its identity and
// number, rotation, boxes and user unit, and rendering into Qt images.
//
// Pages are made by PdfDocument::GetPage, a new object on every call; two
// objects of the same page compare equal. The owning document must outlive
// its pages; a page may be dropped on any thread (it releases the library
// page under the document lock).
//
// Boxes are in the views' coordinates: the library's box (l, b, r, t) is the
// rectangle x l, y -t, width r - l, height t - b (KWB::Util::FlipY). No
// rotation, box offset or zoom is part of them.
//
// Render draws the crop box onto the whole image as it is sized, without the
// page's rotation, upright (the page's top in the image's first row). The
// caller holds the document lock and gives a 24-bit RGB image; any other
// image is refused with ERR_WRONG_PARAM. With render boxes, only their areas
// are drawn (one whose width or height is not 0 counts); without, the whole
// crop box. An abort event that is not a PdfAbortEvent (or none) renders
// without abort; a signalled one ends the render with ERR_ABORTED.

#include "KWB/Conversion/BasicConversionPage.h"
#include "KWB/Util/AbortEvent.h"

#include "DOD/DAL/Page.h"
#include "DOD/Util/Event.h"

namespace Corvanta {
namespace KWB {

class PdfDocument;

class PdfAbortEvent : public IAbortEvent {
public:
    PdfAbortEvent() : m_event(std::make_shared<DOD::Event>()) {}
    ~PdfAbortEvent() override = default;

    DOD::Event::Ptr GetAbortEvent() const { return m_event; }
    void Signal() override;

private:
    DOD::Event::Ptr m_event;
};

class PdfPage : public BasicConversionPage {
    Q_OBJECT
public:
    PdfPage(PdfDocument* doc, DOD::DAL::Page::Ptr page, quint32 pageNo, QObject* parent);
    ~PdfPage() override;

    bool operator==(const IPage& other) const override;
    bool operator!=(const IPage& other) const override;
    IReadOnlyDoc* GetDoc() const override;
    PdfDocument* GetPdfDoc() const { return m_doc; }
    int GetPageType() const override { return 0; }
    // 0 on failure.
    quint32 GetPageNo() const override;
    // 0, 90, 180 or 270; 0 on failure (also for a rotation that is no
    // multiple of 90).
    quint32 GetRotation() const override;
    // Sets the rotation as given and tells the conversion page its metrics
    // changed; on failure `error` is filled when given.
    void SetRotation(quint16 rotation, KWB::Error* error) override;
    // Failures are thrown.
    QRectF GetMediaBox() const override;
    QRectF GetCropBox() const override;
    void SetMediaBox(const QRectF& box);
    void SetCropBox(const QRectF& box);
    // The user unit / 72 (1/72 on failure) and the user unit (1 on failure).
    qreal GetInchesInUnit() const override;
    qreal GetPointsInUnit() const override;
    void SetPointsInUnit(qreal points);
    void Render(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>& renderBoxes,
                bool forPrinting) override;

    DOD::DAL::Page::Ptr GetDODPage() const { return m_page; }

    // One-page edits (KWB/Wrappers/PdfDocumentEdits.cpp); failures fill
    // `error` when given and are thrown. Resize: a crop box of `size`'s
    // width and height around the old crop box's centre, the media box grown
    // (by 30 units around both) when it does not hold it. Scale: the user
    // unit times `factor`. Rotate: the rotation plus `delta`, within 0..359.
    void Resize(QRectF& size, Error* error);
    void Scale(double factor, Error* error);
    virtual void Rotate(int delta, Error* error);

private:
    void RenderBox(QImage& image, const DOD::Event::Ptr& event, const QRectF& box, bool forPrinting) const;

    DOD::DAL::Page::Ptr m_page;
    PdfDocument* m_doc;
};

} // namespace KWB
} // namespace Corvanta
