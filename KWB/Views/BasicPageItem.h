#pragma once
// The graphics item that shows one page in a document view.
//
// The item sizes itself from the page's crop box (page units scaled to view
// pixels at zoom 1; the view's zoom is the item's scale), paints the last
// image it accepted stretched to its current size (white when it has none)
// and remembers the render job it waits for. The view writes the render
// state and the job when it posts, withdraws or invalidates jobs; the item
// itself only moves to "rendered" in SetImage or SettleFailedJob and to
// "needs rendering" in ClearRenderCache. A crop box with a zero, negative or
// non-finite side still gives an item of at least one pixel each way.
// GUI thread only.

#include "KWB/Model/RenderJob.h"

#include <QGraphicsObject>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <memory>

namespace Corvanta {
namespace KWB {

class BasicDocView;
class IPage;

// View pixels per inch at zoom 1: content scale x physical resolution.
double PixelsPerInch();

class BasicPageItem : public QGraphicsObject {
public:
    enum RenderState : unsigned int {
        Rendered = 0,
        NeedsRendering = 1,
        RenderPending = 2,
    };

    BasicPageItem(std::shared_ptr<IPage> page, BasicDocView* view, QGraphicsItem* parent = nullptr);
    ~BasicPageItem() override;

    quint32 GetPageNo() const;
    std::shared_ptr<IPage> GetPage() const { return m_page; }
    double GetPixelsPerUnitX() const { return PixelsPerUnit(); }
    double GetPixelsPerUnitY() const { return PixelsPerUnit(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QSize GetScaledBoundingSize() const;
    QSizeF GetScaledBoundingSizeF() const;
    virtual QSize GetRenderSize() const;

    quint16 GetRotation() const { return m_rotation; }
    QImage GetImage() const { return m_image; }
    // True when the item shows a page of its own: an image, or the white
    // page of a job that failed (so that nothing waits for it for good).
    bool HoldsImage() const { return !m_image.isNull() || m_settled; }

    virtual void SetImage(QImage image, std::shared_ptr<IPage> page, RenderJob job);
    // A job of the item that failed for another reason than an abort: the
    // item leaves "render pending" and keeps the image it had (or white).
    void SettleFailedJob(const RenderJob& job);
    virtual void ClearRenderCache();
    // Whether a job should also draw the page's form fields (main page
    // items of PDF pages whose fields were not drawn at this size).
    virtual bool DoFormFieldsdHaveToBeRendered() const { return false; }
    void UpdateOnNewSize();

    void SetSceneBoundingRectTopLeft(QPointF p);
    void SetSceneBoundingRectTopLeft(double x, double y) { SetSceneBoundingRectTopLeft(QPointF(x, y)); }
    void SetSceneBoundingRectCenter(QPointF p);
    void SetSceneBoundingRectCenter(double x, double y) { SetSceneBoundingRectCenter(QPointF(x, y)); }

    virtual void UpdateRotation();
    virtual void SetRotation(quint16 rotation);

    void SetInchesInUnit(double inches)
    {
        Measure();
        m_inchesInUnit = inches;
    }
    void SetPointsInUnit(double points)
    {
        Measure();
        m_pointsInUnit = points;
    }
    void SetSearchRect(QRectF& rect) { m_searchRect = rect; }
    void ClearSearchRect() { m_searchRect = QRectF(0, 0, 0, 0); }
    QRectF GetSearchRect() const { return m_searchRect; }

    // Written by the view.
    unsigned int renderState = NeedsRendering;
    RenderJob currentJob;

protected:
    // For an item whose size does not come from its page: the page is
    // measured when the item's measures are first needed (a box that
    // cannot be read then leaves the defaults: one point a unit, no box).
    struct MeasuredOnFirstNeed {};
    BasicPageItem(std::shared_ptr<IPage> page, BasicDocView* view, QGraphicsItem* parent, MeasuredOnFirstNeed);
    // The sides of the page's crop box in page units, measured on first need
    // (empty while unmeasured or unreadable).
    QSizeF MeasuredCropBoxSize() const;

private:
    double PixelsPerUnit() const;
    void ReadPageBox() const;
    void Measure() const;
    void ApplyRotation(quint16 rotation);

    std::shared_ptr<IPage> m_page;
    QImage m_image;
    BasicDocView* m_view;
    quint16 m_rotation = 0;
    QRectF m_searchRect{0, 0, 0, 0};
    mutable QRectF m_cropBox;
    mutable double m_inchesInUnit = 1.0 / 72.0;
    mutable double m_pointsInUnit = 1.0;
    mutable bool m_measured = false;
    mutable bool m_measurePending = false;
    bool m_settled = false;
};

// Makes the page items of a view.
class AbstractPageItemFactory {
public:
    virtual ~AbstractPageItemFactory() = default;
    virtual BasicPageItem* Get(std::shared_ptr<IPage> page, BasicDocView* view, class ModeManager* modeManager,
                               QGraphicsItem* parent) = 0;
};

// Plain page items.
class BasicPageItemFactory : public AbstractPageItemFactory {
public:
    BasicPageItem* Get(std::shared_ptr<IPage> page, BasicDocView* view, ModeManager* modeManager,
                       QGraphicsItem* parent) override;
};

} // namespace KWB
} // namespace Corvanta
