#pragma once
// The application's handle on one page of a TextDocument. Text pages have no
// rotation and no user unit; both boxes are the whole page. Render always
// draws the whole page onto the whole image, upright, whatever boxes are
// given; the caller holds the document lock and gives a 24-bit RGB image
// (any other is refused with ERR_WRONG_PARAM). An abort event that is not a
// TextAbortEvent (or none) renders without abort.

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Util/Model/AbortEvent.h"

#include "textlayer/Page.h"
#include "textlayer/RenderingOptions.h"

namespace Corvanta {
namespace KWB {

class TextDocument;

class TextAbortEvent : public IAbortEvent {
public:
    TextAbortEvent() : m_event(std::make_shared<TDL::Event>()) {}
    ~TextAbortEvent() override = default;

    TDL::Event::Ptr GetAbortEvent() const { return m_event; }
    void Signal() override;

private:
    TDL::Event::Ptr m_event;
};

class TextPage : public BasicConversionPage {
    Q_OBJECT
public:
    TextPage(TextDocument* doc, TDL::Page::Ptr page);
    ~TextPage() override;

    // Equal to a text page of the same number; a page of another kind is
    // not equal.
    bool operator==(const IPage& other) const override;
    bool operator!=(const IPage& other) const override { return !(*this == other); }
    IReadOnlyDoc* GetDoc() const override;
    int GetPageType() const override { return 1; }
    // ERR_... thrown on failure.
    quint32 GetPageNo() const override;
    quint32 GetRotation() const override { return 0; }
    // Text pages do not turn: nothing changes, `error` is left as it is.
    void SetRotation(quint16, KWB::Error*) override {}
    // The whole page (the zero rectangle on failure).
    QRectF GetMediaBox() const override;
    QRectF GetCropBox() const override;
    qreal GetInchesInUnit() const override { return 1.0 / 72.0; }
    qreal GetPointsInUnit() const override { return 1.0; }
    void Render(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>& renderBoxes,
                bool forPrinting) override;

private:
    QRectF PageRect() const;

    TextDocument* m_doc;
    TDL::Page::Ptr m_page;
};

} // namespace KWB
} // namespace Corvanta
