#pragma once
// The on-page selection box of page-content tokens: the owner (BoundingBox),
// the frame drawn over the page (BoundingBoxRect) and the pivot of rotation,
// skew and Shift-scaling (PivotItem). Both graphics items are children of the
// page item's token-editing layer, which shares the page item's coordinates.
//
// The frame previews a gesture by changing its own item transformation
// (translate ∘ rotate ∘ scale ∘ shear of its border rectangle) and, when the
// gesture ends, emits one request (translate, rotate, scale or skew, in user
// space: page-item coordinates divided by the pixels per unit) with the
// user-space bounds of the frame at the press and after the gesture as the
// areas to redraw. It never writes to the document; the page editing
// controller executes the request and calls Update.
//
// A click (press and release within 1.0 scene units) moves the box on from
// move-and-scale to rotate, to skew and back; a click is told from a drag by
// a single-shot timer of the double-click interval + 5 ms started at the
// press. While the frame or the pivot is pressed the view does not scroll.
//
// The frame owns the tokens it holds (AddToken takes the token in every
// case; RemoveToken hands it back). A token whose bounds cannot be read makes the
// constructor throw KWB::Error; a refresh that cannot read them logs and
// keeps the last frame. GUI thread.

#include "KWB/Token_Editing/Model/PdfToken.h"
#include "KWB/Token_Editing/Model/TokenInfo.h"

#include <QGraphicsObject>
#include <QLineF>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVector>

#include <memory>

class QTimer;

namespace Corvanta {
namespace KWB {

class BoundingBox;
class MainDocViewPageItem;
class PivotItem;

class BoundingBoxRect : public QGraphicsObject {
    Q_OBJECT

public:
    BoundingBoxRect(PdfToken* token, BoundingBox* box, QGraphicsItem* parent, int mode, MainDocViewPageItem* item);
    ~BoundingBoxRect() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QTransform CalcTransform() const;
    QRectF RectInParentsCoords() const;
    void SetOperatingMode(TokenEditTool tool) { m_mode = tool; }
    TokenEditTool GetOperatingMode() const { return m_mode; }
    void SetTokenEditTool(TokenEditTool tool);
    void CalculateBorderArea();
    void CalculateBorderRect();
    void AddToken(PdfToken* token);
    void RemoveToken(PdfToken* token);
    // Holds `tokens` (new objects of the same page items) instead of the
    // present ones, which it deletes; the frame is not recomputed.
    void ReplaceTokens(const QVector<PdfToken*>& tokens);
    QVector<PdfToken*> GetTokens() const { return m_tokens; }
    MainDocViewPageItem* GetMainDocViewPageItem() const { return m_pageItem; }
    bool IsMoveToolActive() const { return m_moveToolActive; }
    bool IsScaleToolActive() const { return m_scaleToolActive; }
    bool IsRotated() const { return m_rotation != 0; }
    double GetRotation() const { return m_rotation; }
    QRectF GetBorderRect() const { return m_borderRect; }

    void Translate(double dx, double dy);
    void Rotate(double angle, const QPointF& pivot);
    void Scale(double fx, double fy, const QPointF& pivot);
    void Skew(double kx, double ky, const QPointF& pivot);

    QPointF GetPivotInItem() const;
    QPointF GetPivotInPage() const;
    void SetPivot(PivotItem* pivot) { m_pivot = pivot; }

    void AdjustBorderRect(double dx1, double dy1, double dx2, double dy2);
    void SetBorderRect(QRectF rect);
    int AreaUnderCursor(double x, double y) const;

    void Update();
    void UpdateAfterUndoRedo();
    void UpdatePivotAfterUndoRedo();
    void SetPivotFree();
    void SetPivotToCenter();
    void CenterPivot();
    bool IsPivotCentered() const { return m_pivotPlacement == PivotCentered; }
    void OnMouseSingleClick();

signals:
    void TranslateRequest(QVector<QRectF> rectsToUpdate, double tx, double ty);
    void RotateRequest(QVector<QRectF> rectsToUpdate, QPointF pivot, double rotation);
    void ScaleRequest(QVector<QRectF> rectsToUpdate, QPointF pivot, double scaleX, double scaleY);
    void SkewRequest(QVector<QRectF> rectsToUpdate, QPointF pivot, double skewX, double skewY);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private slots:
    void OnMouseClickTimerTimeout();

private:
    enum PivotPlacement : quint8 { PivotCentered, PivotFree };

    void ResetGesture();
    void ApplyTransform();
    // Keeps the page point fixed across `change` of the gesture values.
    template <typename Change> void KeepFixed(const QPointF& pagePoint, Change change);
    // The frame's bounds in user space.
    QRectF UserSpaceBounds() const;
    void SetScrolling(bool enabled) const;
    // Reads the frame of the one token; false (logged, frame kept) when its
    // bounds cannot be read.
    bool RefreshFromToken();

    QRectF m_borderRect;
    double m_parentScale = 1.0;
    int m_penWidth = 1;
    QPen m_pen;
    QColor m_fillColor;
    int m_pressZone = 0;
    QLineF m_rotationLine;
    PivotPlacement m_pivotPlacement = PivotCentered;
    PivotItem* m_pivot = nullptr;
    QPointF m_scaleAnchor;
    TokenEditTool m_mode = TokenEditMoveScale;
    double m_handleReach = 5.0;
    QVector<PdfToken*> m_tokens;
    MainDocViewPageItem* m_pageItem;
    BoundingBox* m_box;
    QTimer* m_clickTimer;
    bool m_released = true;
    int m_clickState = 0;
    QPointF m_pressPos;
    QPointF m_releasePos;
    QRectF m_pressBounds;
    bool m_moveToolActive = false;
    bool m_scaleToolActive = false;

    double m_translateX = 0, m_translateY = 0;
    double m_translateDeltaX = 0, m_translateDeltaY = 0;
    double m_rotation = 0, m_rotationDelta = 0;
    double m_scaleX = 1, m_scaleY = 1;
    double m_scaleFactorX = 1, m_scaleFactorY = 1;
    double m_skewX = 0, m_skewY = 0;
    double m_skewDeltaX = 0, m_skewDeltaY = 0;
};

class PivotItem : public QGraphicsObject {
    Q_OBJECT

public:
    PivotItem(QGraphicsItem* parent, QGraphicsItem* pageItem, BoundingBoxRect* frame);
    ~PivotItem() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QPainterPath shape() const override;
    QRectF boundingRect() const override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private slots:
    void OnMouseClickTimerTimeout();

private:
    double PageScale() const;
    void SetScrolling(bool enabled) const;

    BoundingBoxRect* m_frame;
    QGraphicsItem* m_pageItem;
    QPointF m_center;
    double m_radiusX = 5.0;
    double m_radiusY = 5.0;
    QTimer* m_clickTimer;
    bool m_released = true;
    int m_clickState = 0;
    QPointF m_pressPos;
};

class BoundingBox : public QObject {
    Q_OBJECT

public:
    // Throws KWB::Error when the token's bounds cannot be read.
    BoundingBox(PdfToken* token, MainDocViewPageItem* item, QGraphicsItem* parent, int mode);
    ~BoundingBox() override;

    virtual void AddToken(PdfToken* token);
    virtual void RemoveToken(PdfToken* token);
    virtual void OnMouseDoubleClick() {}
    virtual void mousePressEvent(QGraphicsSceneMouseEvent*) {}
    virtual void mouseMoveEvent(QGraphicsSceneMouseEvent*) {}
    virtual void mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
    virtual void mouseDoubleClickEvent(QGraphicsSceneMouseEvent*) {}

    BoundingBoxRect* GetBoundingBoxRect() const { return m_frame; }
    PivotItem* GetPivotItem() const { return m_pivot; }
    QVector<PdfToken*> GetTokens() const { return m_frame->GetTokens(); }
    MainDocViewPageItem* GetMainDocViewPageItem() const { return m_frame->GetMainDocViewPageItem(); }
    void SetOperatingMode(TokenEditTool tool) { m_frame->SetOperatingMode(tool); }
    void SetTokenEditTool(TokenEditTool tool) { m_frame->SetTokenEditTool(tool); }
    void CalculateBorderRect() { m_frame->CalculateBorderRect(); }
    void Update() { m_frame->Update(); }
    void UpdateAfterUndoRedo() { m_frame->UpdateAfterUndoRedo(); }
    double GetRotation() const { return m_frame->GetRotation(); }
    bool IsRotated() const { return m_frame->IsRotated(); }
    QPointF GetPivotInPage() const { return m_frame->GetPivotInPage(); }
    QRectF BoundingRect() const { return m_frame->boundingRect(); }
    double GetViewWidth() const { return m_frame->GetBorderRect().width(); }
    double GetViewHeight() const { return m_frame->GetBorderRect().height(); }
    bool IsMoveToolActive() const { return m_frame->IsMoveToolActive(); }
    bool IsScaleToolActive() const { return m_frame->IsScaleToolActive(); }
    bool GetShouldFlattenTokens() const { return m_shouldFlattenTokens; }
    void ResetShouldFlattenTokens() { m_shouldFlattenTokens = false; }
    void SetSelectionPoint(QPointF point) { m_selectionPoint = point; }
    void SetSelectionArea(QRectF area) { m_selectionArea = area; }

protected:
    MainDocViewPageItem* m_pageItem;
    // Graphics children of the layer: the page item may delete them first.
    QPointer<BoundingBoxRect> m_frame;
    QPointer<PivotItem> m_pivot;
    std::shared_ptr<QObject> m_textEditState;
    bool m_shouldFlattenTokens = false;
    QPointF m_selectionPoint;
    QRectF m_selectionArea;
};

class ImageBoundingBox : public BoundingBox {
    Q_OBJECT

public:
    using BoundingBox::BoundingBox;
};

} // namespace KWB
} // namespace Corvanta
