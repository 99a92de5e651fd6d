#pragma once
// The model of a free-text annotation. The constructor stores the library
// annotation and the document, touches nothing of the document and starts
// with an all-zero text-edit rectangle; Init caches the rectangle the text
// is edited in.

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/FreeText.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

class FreeTextAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    FreeTextAnnotation(std::shared_ptr<DOD::DAL::FreeText> annotation, PdfDocument* document,
                       QObject* parent = nullptr);
    ~FreeTextAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_FREE_TEXT; }
    std::shared_ptr<DOD::DAL::FreeText> GetDODFreeText() const { return Typed<DOD::DAL::FreeText>(); }

    // Stores GetTextEditRect() as the cached text-edit rectangle.
    void Init();
    // The annotation's rectangle (views' coordinates, y negated) shrunk by
    // its inner indents: left and top move in by the left and top indents,
    // width and height shrink by both indents of their direction. A failure
    // to read is logged and gives the rectangle unchanged (all zeros when
    // the rectangle itself cannot be read).
    QRectF GetTextEditRect() const;
    QRectF GetCachedTextEditRect() const { return m_textEditRect; }

private:
    QRectF m_textEditRect{0, 0, 0, 0};
};

} // namespace KWB
} // namespace Corvanta
