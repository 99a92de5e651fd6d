#pragma once
// One-click creation of the header line (AddCECHeaderTool) or the footer
// line (AddCECFooterTool): the proposed band follows the hover position; the
// first left press proposes its line's coordinate across the text lines in
// the page's user space and ends the tool's hovering.

#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"

#include <QColor>

namespace Corvanta {
namespace KWB {

class CECBandCreationTool : public BaseCECTool {
    Q_OBJECT
public:
    QRectF GetBoundingRect() const { return m_boundingRect; }
    void SetBoundingRect(const QRectF& rect);

    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    CECBandCreationTool(CEC::Tool type, MainDocViewPageItem* item, QGraphicsItem* parent);
    QRectF BandRect() const { return m_bandRect; }
    void SetBandRect(const QRectF& rect);
    // The proposed line's coordinate has been chosen.
    virtual void Propose(double pos) = 0;

private:
    bool IsHeader() const { return GetToolType() == CEC::ToolEditHeader; }

    QRectF m_boundingRect;
    QRectF m_bandRect;
    QColor m_fillColor{118, 142, 154, 100};
};

class AddCECHeaderTool : public CECBandCreationTool {
    Q_OBJECT
public:
    AddCECHeaderTool(MainDocViewPageItem* item, QGraphicsItem* parent)
        : CECBandCreationTool(CEC::ToolEditHeader, item, parent)
    {
    }
    QRectF GetHeaderRect() const { return BandRect(); }
    void SetHeaderRect(const QRectF& rect) { SetBandRect(rect); }

signals:
    void AddNewHeader(double yPos);

private:
    void Propose(double pos) override { emit AddNewHeader(pos); }
};

class AddCECFooterTool : public CECBandCreationTool {
    Q_OBJECT
public:
    AddCECFooterTool(MainDocViewPageItem* item, QGraphicsItem* parent)
        : CECBandCreationTool(CEC::ToolEditFooter, item, parent)
    {
    }
    QRectF GetFooterRect() const { return BandRect(); }
    void SetFooterRect(const QRectF& rect) { SetBandRect(rect); }

signals:
    void AddNewFooter(double ypos);

private:
    void Propose(double pos) override;
};

} // namespace KWB
} // namespace Corvanta
