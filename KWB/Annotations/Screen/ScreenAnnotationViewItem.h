#pragma once
// The page item of a screen annotation, the link item's twin (the same area
// codes, cursors, preview drags and move or resize on release,
// KWB/Annotations/Link/FrameItemKit.h). It draws its frame with a pen of its
// own, shows eight square handles when selected, is hit only on a band
// along the frame in edit state (a click inside reaches the page), keeps the
// action it read at construction and runs it on a click outside edit state.
// Media plays in the desktop's player: PlayMedia and the video items are
// shells.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Link/FrameItemKit.h"
#include "KWB/Annotations/Screen/InDialogScreenAnnotationProperties.h"
#include "KWB/Annotations/Model/ScreenAnnotation.h"

#include <QGraphicsProxyWidget>
#include <QPainterPath>
#include <QPen>
#include <QPointer>

namespace Corvanta {
namespace KWB {

class PDFAction;

class ScreenAnnotationPrediction : public FramePrediction {
    Q_OBJECT
public:
    ScreenAnnotationPrediction(std::shared_ptr<ScreenAnnotation> screen, QGraphicsItem* parent);

private:
    std::shared_ptr<ScreenAnnotation> m_screen;
};

class ScreenAnnotationViewItem : public AnnotationViewItem {
    Q_OBJECT
public:
    ScreenAnnotationViewItem(std::shared_ptr<ScreenAnnotation> annotation, MainDocViewPageItem* pageItem,
                             QGraphicsItem* parent);
    ~ScreenAnnotationViewItem() override;

    QRectF boundingRect() const override { return AnnotationViewItem::boundingRect(); }
    QPainterPath shape() const override { return m_shape; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int AreaUnderCursor(double x, double y) const;
    void ExecuteAction();
    QPen GetPen() const { return m_pen; }
    int GetPenThickness() const { return m_penThickness; }

public slots:
    void ShowPropertiesDialog() override;
    void SetColor(QColor color) override;
    void SetPenThickness(qreal width);
    void SetLineDashPattern(KWB::DashPattern pattern);
    void SetBorderRect(QRectF rect) override;
    void SetBorderStyle(KWB::BORDER_LINE_STYLE style) { m_borderStyle = style; }
    void PlayMedia(QString) {}
    void UpdateShape();

signals:
    void InDialogPropertiesChanged(KWB::ScreenAnnotationViewItem* item, KWB::InDialogScreenAnnotationProperties before,
                                   KWB::InDialogScreenAnnotationProperties after);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void MouseClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void UpdatePen();

    std::shared_ptr<ScreenAnnotation> m_screen;
    int m_penThickness = 0;
    DashPattern m_dashPattern;
    BORDER_LINE_STYLE m_borderStyle = BORDER_LINE_SOLID;
    int m_grabbedArea = 0;
    QPointF m_pressPosition;
    QPen m_pen;
    QPainterPath m_shape;
    QPointer<PDFAction> m_action;
    ScreenAnnotationPrediction* m_preview = nullptr;
};

// Shells: nothing plays inside the page.
class VideoWidgetItem : public QGraphicsProxyWidget {
public:
    VideoWidgetItem(const QSizeF& size, QGraphicsItem* parent) : QGraphicsProxyWidget(parent), m_size(size) {}
    void SetSource(const QString&) {}
    void Play() {}
    void Stop() {}
    bool IsPlaying() const { return m_playing; }
    void SetSize(const QSizeF& size) { m_size = size; }

protected:
    QSizeF sizeHint(Qt::SizeHint, const QSizeF& = QSizeF()) const override { return m_size; }

private:
    bool m_playing = false;
    QSizeF m_size;
};

class VideoItem : public VideoWidgetItem {
public:
    VideoItem(const QSizeF& size, QGraphicsItem* parent) : VideoWidgetItem(size, parent)
    {
        setAcceptedMouseButtons(Qt::NoButton);
    }
};

} // namespace KWB
} // namespace Corvanta
