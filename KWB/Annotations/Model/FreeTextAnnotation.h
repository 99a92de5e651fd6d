#pragma once
// The model of a free-text annotation: a text box inside /Rect (the box is
// /Rect less the inner indents of /RD), an optional callout line of one to
// three points ending in a line-ending symbol at its first point, the
// line, interior and text colours, the border's dash pattern and width, and
// the normal appearance, which this model regenerates from what it is
// given (SaveAppearanceStream).
//
// Geometry is in model space (PDF user space, y pointing down). Text lines
// are (text, point) pairs: the first point is the first line's baseline
// start, every later one the offset from the line before (the operands of
// the appearance's Td).
//
// Setters take the value and `force`: force only announces the given value
// and writes nothing; otherwise a changed value is written and announced,
// an unchanged one is neither (SetTextEditRect always writes, SetLineWidth
// writes a changed width even when forced). The three colours live in the
// appearance; the controllers pass them through SaveAppearanceStream.
// Failures are logged and give the getters' neutral values; a failed
// setter announces nothing. GUI thread only.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"

#include "DOD/DAL/FreeText.h"

#include <QColor>
#include <QPainterPath>
#include <QPair>
#include <QRectF>
#include <QVector>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// /IT: the library's values.
enum FREE_TEXT_INTENT : qint32 {
    FreeTextCallout = 0,
    FreeTextTypeWriter = 1,
};

} // namespace Annotations

using FreeTextLines = QVector<QPair<QString, QPointF>>;

// The line, interior and text colours of a free text.
struct FreeTextColors {
    QColor line;
    QColor interior;
    QColor text;
};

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
    // The annotation's rectangle shrunk by its inner indents; a missing /RD
    // is no indent. A failure to read (an /RD that does not fit) is logged
    // and gives the rectangle unchanged (all zeros when the rectangle itself
    // cannot be read).
    QRectF GetTextEditRect() const;
    QRectF GetCachedTextEditRect() const { return m_textEditRect; }
    // 1 (type writer) when /IT is missing or unreadable.
    Annotations::FREE_TEXT_INTENT GetIntent() const;
    // Zero to three points; a point with a coordinate of -1 ends the list.
    QVector<QPointF> GetCalloutCoordinates() const;
    // Qt::transparent without an interior colour.
    QColor GetInteriorColor() const;
    // Invalid when unreadable (no appearance).
    QColor GetTextColor() const;
    QColor GetLineColor() const;
    // The three colours, each as its getter gives it, from one reading of
    // the appearance.
    FreeTextColors GetColors() const;
    // {1, 0} (solid) without a dash array.
    DashPattern GetDashPattern() const;
    double GetLineWidth() const;
    Annotations::LINE_ENDING_STYLE GetCalloutEndingStyle();
    // The ending drawn in the appearance, in model space.
    QPainterPath GetCalloutEndingPath() const;
    // The ending the annotation shows: the appearance's, or, without one (an
    // appearance of another producer, or none), the ending of /LE drawn on
    // the callout's first segment.
    QPainterPath GetVisibleCalloutEndingPath();
    // The lines of the appearance's text.
    FreeTextLines GetTextFromAppStream() const;
    // The lines the annotation is to show, its text always taken from the
    // contents when it has any: the appearance's lines with the contents'
    // lines as their text when there are as many; otherwise the contents
    // laid out as an edited text is, the first line where the appearance's
    // first line starts, or at the text box's top-left without one. Without
    // contents, the appearance's lines.
    FreeTextLines GetVisibleTextLines() const;
    // The contents laid out in 12-unit Helvetica at the box's top-left.
    static FreeTextLines LayoutText(const QString& text, const QPointF& topLeft);

    void SetTextEditRect(const QRectF& rect, bool force);
    void SetCalloutCoordinates(const QVector<QPointF>& points, bool force);
    void SetInteriorColor(const QColor& color, bool force);
    void SetTextColor(const QColor& color, bool force);
    void SetLineColor(const QColor& color, bool force);
    void SetDashPattern(KWB::DashPattern pattern, bool force);
    void SetLineWidth(double width, bool force);
    void SetCalloutEndingStyle(Annotations::LINE_ENDING_STYLE style, bool force);

    // Regenerates the normal appearance; Qt::transparent stands for no
    // colour, an invalid colour is written black.
    void SaveAppearanceStream(const QColor& lineColor, const QColor& interiorColor, const QColor& textColor,
                              const QPainterPath& calloutEndingPath, FreeTextLines lines);

    // Moves /Rect, the callout, the ending and the first text line, and
    // regenerates the appearance; a delta within 1e-12 of zero only
    // announces the geometry.
    void MoveAnnotation(QPointF delta) override;

signals:
    void TextEditRectChanged(QRectF rect);
    void CalloutCoordinatesChanged(QVector<QPointF> points);
    void InteriorColorChanged(QColor color);
    void TextColorChanged(QColor color);
    void LineColorChanged(QColor color);
    void LineWidthChanged(double width);
    void DashPatternChanged(KWB::DashPattern pattern);
    void CalloutEndingStyleChanged(KWB::Annotations::LINE_ENDING_STYLE style);
    void AppearanceStreamChanged();

private:
    DOD::DAL::FreeText& FreeText() const;
    template <typename Read> QColor ReadColor(Read&& read, const QColor& none, const QColor& failure) const;

    QRectF m_textEditRect{0, 0, 0, 0};
};

} // namespace KWB
} // namespace Corvanta
