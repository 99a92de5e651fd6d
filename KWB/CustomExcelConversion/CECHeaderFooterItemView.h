#pragma once
// The header band (from the top of the page, in the reading direction of its
// text, down to the header line) or the footer band (from the footer line
// down to the bottom) of a page in the custom spreadsheet mode. The band's
// own y axis runs across the text lines in every rotation, so the header
// line is its rectangle's bottom edge and the footer line its top edge. A
// left drag on the line moves a dashed preview; the release asks for the
// new position in the page's user space. A right click offers "Disable
// Header" or "Disable Footer".

#include <QColor>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QRectF>

#include <memory>

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;
class Menu;

namespace CEC {
enum CECHeaderFooterIntent : int {
    Header = 0,
    Footer = 1,
};
}

class CECHeaderFooterItemViewPrediction : public QGraphicsItem {
public:
    CECHeaderFooterItemViewPrediction(const QRectF& rect, CEC::CECHeaderFooterIntent intent,
                                      MainDocViewPageItem* pageItem, QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetBoundingRectTop(double y);
    void SetBoundingRectBottom(double y);
    void SetBoundingRect(const QRectF& rect);

private:
    MainDocViewPageItem* m_pageItem;
    QRectF m_rect;
    CEC::CECHeaderFooterIntent m_intent;
};

class CECHeaderFooterItemView : public QGraphicsObject {
    Q_OBJECT
public:
    CECHeaderFooterItemView(quint32 vudRotation, CEC::CECHeaderFooterIntent intent, MainDocViewPageItem* pageItem,
                            QGraphicsItem* parent);
    ~CECHeaderFooterItemView() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetupContextMenu();
    void SetBoundingRect(const QRectF& rect);
    QRectF GetBandRect() const { return m_rect; }
    // Move the footer line (top) or the header line (bottom) to a user-space
    // position.
    void SetTop(double pos);
    void SetBottom(double pos);
    quint32 InitialVUDRotation() const { return m_initialRotation; }
    CEC::CECHeaderFooterIntent GetIntent() const { return m_intent; }
    void SetIntent(CEC::CECHeaderFooterIntent intent) { m_intent = intent; }
    CECHeaderFooterItemViewPrediction* GetPrediction() const { return m_prediction; }
    Menu* GetContextMenu() const { return m_contextMenu.get(); }
    bool IsDragging() const { return m_dragging; }

signals:
    void HeaderPositionChangeRequest(double yPos);
    void FooterPositionChangeRequest(double yPos);
    void DisableHeaderRequest();
    void DisableFooterRequest();

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    bool IsHeader() const { return m_intent == CEC::Header; }
    double LineY() const { return IsHeader() ? m_rect.bottom() : m_rect.top(); }
    double Zoom() const;
    bool Turned() const;

    quint32 m_initialRotation;
    QRectF m_rect;
    QColor m_fillColor{118, 142, 154, 100};
    CEC::CECHeaderFooterIntent m_intent;
    bool m_dragging = false;
    MainDocViewPageItem* m_pageItem;
    CECHeaderFooterItemViewPrediction* m_prediction;
    std::unique_ptr<Menu> m_contextMenu;
};

} // namespace KWB
} // namespace Corvanta
