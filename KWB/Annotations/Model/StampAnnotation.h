#pragma once
// The model of a stamp annotation: its kind (/Name), the default box of each
// kind, and the bounding box and matrix of its normal appearance form.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).
//
// The matrix is handed out in the scene's y-down convention: the two
// off-diagonal terms change sign and the translation is left out, on reading
// and on writing.

#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Annotations/Model/StampType.h"

#include "DOD/DAL/Stamp.h"

#include <QTransform>

namespace Corvanta {
namespace KWB {

class StampAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    StampAnnotation(std::shared_ptr<DOD::DAL::Stamp> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~StampAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_STAMP; }
    std::shared_ptr<DOD::DAL::Stamp> GetDODStamp() const { return Typed<DOD::DAL::Stamp>(); }

    // 99 when the name is of no kind or cannot be read.
    STAMP_TYPE GetStampType() const;
    // The stored name decoded as UTF-8 (ill-formed bytes become U+FFFD);
    // empty on failure.
    QString GetStampName() const;
    // Stores the kind's name and writes the kind's appearance (its word in
    // its colour, framed, filling the rectangle). 99 and values outside the
    // table change nothing.
    void SetStampType(STAMP_TYPE type);

    // The /BBox of the normal appearance, normalised; the annotation
    // rectangle when the stamp has none (or it cannot be read).
    QRectF GetAPBoundingBox() const;
    void SetAPBoundingBox(const QRectF& box);
    // Identity when the stamp has no appearance or it cannot be read.
    QTransform GetTransformationMatrix() const;
    // notifyOnly: only announce. Otherwise a matrix different from the
    // stored one (translation included) is written without translation and
    // announced with it; an equal one changes nothing.
    void SetTransformationMatrix(const QTransform& matrix, bool notifyOnly);

    void MoveAnnotation(QPointF offset) override;

    // The default appearance box of the kind in PDF units; (0, 0, 0, 0) for
    // the kinds without one (0 to 13, 21, 99 and values outside the table).
    static QRectF GetDefaultAP_BBox(STAMP_TYPE type);

signals:
    void RotationChanged(QTransform matrix);
};

using StampAnnotationPtr = std::shared_ptr<StampAnnotation>;

} // namespace KWB
} // namespace Corvanta
