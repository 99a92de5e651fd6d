#pragma once
// The page item of an open pop-up note: a white rectangle framed in the
// annotation's colour holding the content editor of the note's parent
// annotation (with its reply widgets). Dragging inside it moves it, dragging
// its edges and corners (a band of 5 units divided by the page's scale)
// resizes it; the blue preview shows the result and the release announces
// it (ItemMoved, BoundingRectChanged) for the controller to make the undo
// step. The editor's accept saves every changed text at once (SaveContent),
// its cancel closes the note.
//
// A note whose parent annotation the controller does not know (a pop-up of
// a widget, or of nothing) has no editor, proxy or preview: it shows its
// framed rectangle and ignores presses, drags and releases. GUI thread only.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Model/PopUpAnnotation.h"

#include <QMap>
#include <QPair>

class QGraphicsProxyWidget;

namespace Corvanta {
namespace KWB {

class AnnotationContentEditorWidget;
class AnnotationReplayWidget;
class PopUpAnnotationViewItemPrediction;

class PopUpAnnotationViewItem : public AnnotationViewItem {
    Q_OBJECT
public:
    enum Area { AreaNone = 0, AreaLeft = 1, AreaRight = 2, AreaTop = 4, AreaBottom = 8 };

    PopUpAnnotationViewItem(PopUpAnnotationPtr annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent);
    ~PopUpAnnotationViewItem() override;

    AnnotationContentEditorWidget* GetContentEditor() const { return m_contentEditor; }
    QGraphicsProxyWidget* GetProxy() const { return m_proxy; }
    PopUpAnnotationPtr GetPopUpAnnotation() const { return m_popUp; }
    double GetMargin() const { return m_margin; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QSizeF Size() const { return GetBorderRect().size(); }
    QRectF Rect() const { return GetBorderRect(); }
    QRectF RectInParentsCoords() const { return GetRectInParentsCoords(); }

    void Resize(double width, double height) override;
    void TranslateLocaly(double dx, double dy) override;
    void Translate(double dx, double dy) override;
    // The area flags of an item position (sums of Area).
    int AreaUnderCursor(double x, double y) const;

    void GetChangedContent(AnnotationReplayWidget* widget, QMap<AnnotationInfo, QPair<QString, QString>>& map) const;
    void ResetReplayAccoringToModel(AnnotationReplayWidget* widget);

signals:
    void RequestAddReplay(KWB::PopUpAnnotationViewItem* parent, KWB::AnnotationPtr invoker);
    void ClosePopUp(KWB::AnnotationViewItem* item);
    void DeleteReplay(KWB::AnnotationViewItem* parentPopUp, KWB::AnnotationReplayWidget* replay);
    void DeleteReplay(KWB::AnnotationViewItem* parentPopUp, KWB::AnnotationReplayWidget* parentReplay,
                      KWB::AnnotationReplayWidget* replay);

public slots:
    void Hide();
    void Show();
    void Update(QRectF rect = QRectF());
    void EmitClosePopUp();
    void EmitAddReplay(KWB::AnnotationPtr annotation);
    void EmitDeleteReplay(KWB::AnnotationReplayWidget* replay);
    void EmitDeleteReplay(KWB::AnnotationReplayWidget* parentReplay, KWB::AnnotationReplayWidget* replay);
    void SaveContentData();
    void SetBorderRect(QRectF rectInUserSpace) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Scale, whole-degree rotation and margin from the page item.
    void ReadPageGeometry();
    PopUpAnnotationViewItemPrediction* Preview() const;

    double m_scale = 1.0;
    int m_pressedArea = 0;
    QPointF m_pressPosition;
    int m_rotation = 0;
    double m_margin = 5.0;
    QGraphicsProxyWidget* m_proxy = nullptr;
    AnnotationContentEditorWidget* m_contentEditor = nullptr;
    PopUpAnnotationPtr m_popUp;
};

} // namespace KWB
} // namespace Corvanta
