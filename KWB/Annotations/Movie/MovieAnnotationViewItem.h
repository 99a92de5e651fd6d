#pragma once
// The page item of a movie annotation (annotation type 18): a translucent
// magenta frame over the rectangle, upright however the page is turned. A
// left drag of the selected item in the edit state moves a preview outline
// within the page (ItemMoved on release). A double click plays the movie
// in the desktop's player (exported into the private temporary folder).
// The item never writes to its model. GUI thread only.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/FileAttachment/IconAnnotationItemSupport.h"
#include "KWB/Annotations/Model/MovieAnnotation.h"

#include <QPointF>

namespace Corvanta {
namespace KWB {

class MovieAnnotationViewItem;

class MovieAnnotationPrediciton
    : public Annotations::IconAnnotationPreview<MovieAnnotation, MovieAnnotationViewItem> {
public:
    using IconAnnotationPreview::IconAnnotationPreview;
};

class MovieAnnotationViewItem : public AnnotationViewItem {
    Q_OBJECT
public:
    MovieAnnotationViewItem(std::shared_ptr<MovieAnnotation> annotation, MainDocViewPageItem* pageItem,
                            QGraphicsItem* parent);
    ~MovieAnnotationViewItem() override;

    std::shared_ptr<MovieAnnotation> GetMovieAnnotation() const { return m_annotation; }
    MovieAnnotationPrediciton* GetPreview() const { return m_preview; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    // Exports the movie and asks the desktop to play it; false when nothing
    // was handed over.
    bool PlayMovie();

public slots:
    void ShowPropertiesDialog() override;
    void SetBorderRect(QRectF rectInUserSpace) override;
    void UpdateTotalRotation() override;

protected:
    // Without notes and replies.
    void ExtendContextMenu(Menu& menu) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF m_pressPosition;
    std::shared_ptr<MovieAnnotation> m_annotation;
    MovieAnnotationPrediciton* m_preview = nullptr;
};

} // namespace KWB
} // namespace Corvanta
