#pragma once
// The text state of one run of page text (one text-showing operator) and
// its geometry on the layer's own skew axes, shared by the text content
// token and the text token wrapper, each logging under its own name.
//
// Every operation is one call on the layer's text token under the
// document's lock; a failure is logged and answered with 0 (1 for the
// scales), false, an empty string or the outputs as they were passed.
// Text metrics (sizes, spacings, widths, displacements, rise) are the
// layer's, neither scaled nor flipped; points and angles are in page
// coordinates (y negated, angles with their sign changed).
//
// Skews: the x skew is the layer's x skew, the y skew the layer's y skew.
// Fonts: GetFont gives a QFont of the layer font's family, weight and style
// (from its base font name: a subset tag dropped, "Bold", "Italic" and
// "Oblique" read from the style part), the default QFont for a Type 3 font; SetFont hands the layer the
// document's font of that family (one of GetDocumentFonts), preferring the
// one whose weight and style match (never a Type 3 font, which has no
// family), and refuses (logged, nothing changed) a family the document
// lacks.

#include "KWB/Token_Editing/Model/TokenCall.h"
#include "KWB/Token_Editing/Model/TokenInfo.h"

#include "DOD/DAL/TextToken.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>

namespace Corvanta {
namespace KWB {

class PdfDocument;

class TextTokenProperties {
public:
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

    const std::shared_ptr<DOD::DAL::TextToken>& GetDODTextToken() const { return m_text; }

    // The family, weight and style a base font name stands for.
    static QFont FontFromBaseName(const QString& baseFontName);

protected:
    TextTokenProperties(std::shared_ptr<DOD::DAL::TextToken> token, PdfDocument* document, const TokenLog& log);
    ~TextTokenProperties();

    // The geometry the two text classes share.
    qreal TextGetSkewX() const;
    void TextSkewX(const QPointF& pivot, qreal angle);
    qreal TextGetSkewY() const;
    void TextSkewY(const QPointF& pivot, qreal angle);
    void TextGetSkew(qreal& x, qreal& y) const;
    void TextSkew(const QPointF& pivot, qreal x, qreal y);
    bool TextIsInside(qreal x, qreal y) const;
    QRectF TextBoundingRectangle() const;
    // False (and nothing written) when the layer fails.
    bool TextBoundingArea(QRectF& rect, QTransform& transform) const;
    QPointF TextTranslate() const;

    std::shared_ptr<DOD::DAL::TextToken> m_text;

private:
    PdfDocument* m_textDocument;
    TokenLog m_textLog;
};

} // namespace KWB
} // namespace Corvanta
