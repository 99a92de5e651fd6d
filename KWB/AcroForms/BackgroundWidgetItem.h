#pragma once
// The rendered appearance picture of a form field, under the field's live
// widget on the page item's field layer: switches between the field's
// three pictures (KWB::AcroFormField::PictureStates) as the field is used.
// Switching swaps an implicitly shared image and repaints; nothing is
// rendered again. Handles no input.

#include "KWB/AcroForms/Model/AcroFormField.h"

#include <QGraphicsItem>
#include <QImage>
#include <QRectF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class BackgroundWidgetItem : public QGraphicsItem {
public:
    explicit BackgroundWidgetItem(QGraphicsItem* parent);

    void SetGeometry(const QRectF& rect);
    // Keeps the pictures and shows the first.
    void SetImages(const QVector<QImage>& images);
    // Shows `image`; the pictures kept stay as they are.
    void SetImage(const QImage& image);
    // Shows the picture of `state`; nothing before the first SetImages, and
    // a state without a picture keeps the one shown.
    void Repaint(AcroFormField::PictureStates state);

    bool HasImages() const { return m_hasImages; }
    // The picture kept for `state` (null when there is none) and its
    // replacement; the picture shown stays as it is.
    QImage Picture(AcroFormField::PictureStates state) const;
    void SetPicture(AcroFormField::PictureStates state, const QImage& image);
    const QImage& CurrentImage() const { return m_current; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool m_hasImages = false;
    QRectF m_geometry;
    QImage m_current;
    QVector<QImage> m_images;
};

} // namespace KWB
} // namespace Corvanta
