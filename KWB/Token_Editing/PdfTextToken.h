#pragma once
// The content token of one run of page text (one text-showing operator):
// the base's transformations with the layer's own skew axes, its hit test
// and bounds, and the run's text state.
//
// Skews: the x skew is the layer's x skew, the y skew the layer's y skew,
// each with the sign changed (the base token swaps the two).
//
// Text state values are in the layer's units, neither scaled nor flipped.
// Fonts: GetFont gives a QFont of the layer font's family, weight and style
// (from its base font name: a subset tag dropped, "Bold", "Italic" and
// "Oblique" read from the style part); SetFont hands the layer the
// document's font of that family (one of GetDocumentFonts), preferring the
// one whose weight and style match, and refuses (logged, nothing changed) a
// family the document lacks.

#include "KWB/Token_Editing/PdfToken.h"

#include "DOD/DAL/TextToken.h"

#include <QFont>
#include <QString>

namespace Corvanta {
namespace KWB {

// The text rendering mode, the layer's number.
using RenderingMode = qint32;

class PdfTextToken : public PdfToken {
public:
    PdfTextToken(std::shared_ptr<DOD::DAL::TextToken> token, unsigned int index, PdfDocument* document);
    ~PdfTextToken() override;

    qreal GetCharDisplacement(quint32 index) const;
    void SetCharDisplacement(quint32 index, qreal displacement);
    QFont GetFont() const;
    void SetFont(const QFont& font);
    qreal GetFontSize() const;
    void SetFontSize(qreal size);
    quint32 GetNumberOfChars() const;
    quint16 GetCharUCS2Code(quint32 index) const;
    // The characters up to the first zero.
    QString GetText() const;
    void SetText(const QString& text);
    qreal GetTextWidth() const;
    qreal GetTextHeight() const;
    qreal GetCharWidth(quint32 index) const;
    qreal GetCharSpacing() const;
    void SetCharSpacing(qreal spacing);
    qreal GetWordSpacing() const;
    void SetWordSpacing(qreal spacing);
    qreal GetHorizontalScaling() const;
    void SetHorScaling(qreal scaling);
    RenderingMode GetRenderingMode() const;
    void SetRenderingMode(RenderingMode mode);
    qreal GetTextRise() const;
    void SetTextRise(qreal rise);
    bool HasBlankText() const;

    qreal GetSkewX() const override;
    void SkewX(const QPointF& pivot, qreal angle) override;
    qreal GetSkewY() const override;
    void SkewY(const QPointF& pivot, qreal angle) override;
    // On failure both are left as the caller set them.
    void GetSkew(qreal& x, qreal& y) const override;
    void Skew(const QPointF& pivot, qreal x, qreal y) override;
    bool IsInside(qreal x, qreal y) const override;
    QRectF GetBoundingRectangle() const override;
    // On failure the rectangle (0, 0, 0, 0) and the identity.
    void GetBoundingArea(QRectF& rect, QTransform& transform) const override;
    using PdfToken::GetBoundingArea;
    using PdfToken::GetTranslate;
    virtual QPointF GetTranslate() const;

    const std::shared_ptr<DOD::DAL::TextToken>& GetDODTextToken() const { return m_text; }

    // The family, weight and style a base font name stands for.
    static QFont FontFromBaseName(const QString& baseFontName);

protected:
    void SkewFromLayer(double layerX, double layerY, qreal& skewX, qreal& skewY) const override;

private:
    std::shared_ptr<DOD::DAL::TextToken> m_text;
};

} // namespace KWB
} // namespace Corvanta
