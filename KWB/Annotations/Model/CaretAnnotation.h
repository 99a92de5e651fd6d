#pragma once
// The model of a caret annotation: on top of the text markup's properties
// the inner rectangle (the insets /RD between /Rect and the drawn caret)
// and the paragraph symbol (/Sy /P). A caret keeps its place: a move writes
// nothing. The constructor stores the library annotation and the document
// and touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/TextMarkupAnnotation.h"

#include "DOD/DAL/Caret.h"

namespace Corvanta {
namespace KWB {

class CaretAnnotation : public TextMarkupAnnotation {
    Q_OBJECT
public:
    CaretAnnotation(std::shared_ptr<DOD::DAL::Caret> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~CaretAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_CARET; }
    std::shared_ptr<DOD::DAL::Caret> GetDODCaret() const { return Typed<DOD::DAL::Caret>(); }

    // The bounding rectangle less the insets, in model space. A caret
    // without /RD has no insets; insets wider or taller than the rectangle
    // (logged) give the empty rectangle.
    QRectF GetInnerRect() const;
    // Stores the insets between the bounding rectangle and `rect`; insets
    // the library refuses (negative, or larger than the rectangle) are
    // logged and nothing is announced.
    void SetInnerRect(const QRectF& rect, bool announce);
    // False on failure (logged).
    bool IsParagraphSymbol() const;
    void SetParagraphSymbol(bool on, bool announce);

signals:
    void ParagraphSymbolChanged(bool on);
    void InnerRectChanged(QRectF rect);
};

} // namespace KWB
} // namespace Corvanta
