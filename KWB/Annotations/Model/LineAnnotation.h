#pragma once
// The model of a line annotation: the two end points (/L), leader lines
// (/LL, /LLE, /LLO), the caption (/Cap, /CP, /CO), the line endings (/LE)
// with the fill colour of the closed ones (/IC), the line width and dash
// pattern (/BS). Points are in model space (PDF user space, y negated).
//
// Every getter reads the document and answers its neutral value after a
// failure, which it logs; every setter compares with its getter, writes a
// value that differs and announces it, and announces an equal value only
// when `force` is set (KWB/Annotations/Model/Annotation.h). Points compare within
// 1e-12 per coordinate, reals exactly. An unreadable current value (end
// points, fill colour) always counts as different, so that a valid one can
// replace it. The constructor touches nothing of the document.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"

#include "DOD/DAL/Line.h"

#include <QColor>
#include <QPointF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class LineAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    enum CAPTION_POSITIONING : qint32 { Inline = 0, Top = 1 };
    Q_ENUM(CAPTION_POSITIONING)

    LineAnnotation(std::shared_ptr<DOD::DAL::Line> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~LineAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_LINE; }
    std::shared_ptr<DOD::DAL::Line> GetDODLine() const { return Typed<DOD::DAL::Line>(); }

    // The first and the second end point; empty when /L is unreadable.
    QVector<QPointF> GetLineCoordinates() const;
    qreal GetLeaderLineLength() const;
    qreal GetLeaderLineExtensionLength() const;
    qreal GetLeaderLineOffsetLength() const;
    // 1 without /BS.
    qreal GetLineWidth() const;
    // {1, 0} for any border that is not dashed; empty without /BS.
    DashPattern GetLineDashPattern() const;
    bool GetDisplayCaption() const;
    CAPTION_POSITIONING GetCaptionPositioning() const;
    // The first number of /CO when `isHorizontal`, else the second.
    qreal GetCaptionOffset(bool isHorizontal) const;
    // None for both when unreadable.
    void GetLineEnding(Annotations::LINE_ENDING_STYLE& first, Annotations::LINE_ENDING_STYLE& second) const;
    // Qt::transparent without /IC.
    QColor GetEndingFillColor() const;

    void SetLineCoordinates(const QPointF& first, const QPointF& second, bool force);
    void SetLeaderLineLength(qreal length, bool force);
    void SetLeaderLineExtensionLength(qreal length, bool force);
    void SetLeaderLineOffsetLength(qreal length, bool force);
    void SetLineWidth(qreal width, bool force);
    // Written as its dash array with phase 0 (style and array in one step).
    void SetLineDashPattern(const KWB::DashPattern& pattern, bool force);
    void SetDisplayCaption(bool display, bool force);
    void SetCaptionPositioning(CAPTION_POSITIONING position, bool force);
    void SetCaptionOffset(qreal offset, bool isHorizontal, bool force);
    void SetLineEnding(Annotations::LINE_ENDING_STYLE first, Annotations::LINE_ENDING_STYLE second, bool force);
    // Qt::transparent removes /IC; the alpha is never stored.
    void SetEndingFillColor(const QColor& color, bool force);

    // Moves /Rect and both end points; a null offset (within 1e-12) only
    // announces the current rectangle and points. Without readable end
    // points only the rectangle moves.
    void MoveAnnotation(QPointF offset) override;

signals:
    void LineCoordinatesChanged(QPointF first, QPointF second);
    void LeaderLineLengthChanged(qreal length);
    void LeaderLineExtensionLengthChanged(qreal length);
    void LeaderLineOffsetLengthChanged(qreal length);
    void LineWidthChanged(qreal width);
    void LineDashPatternChanged(KWB::DashPattern dashPattern);
    void DisplayCaptionChanged(bool display);
    void CaptionPositioningChanged(CAPTION_POSITIONING position);
    void CaptionOffsetChanged(qreal offset, bool isHorizontal);
    void EndingStyleChanged(KWB::Annotations::LINE_ENDING_STYLE first, KWB::Annotations::LINE_ENDING_STYLE second);
    void EndingFillColorChanged(QColor color);

private:
    DOD::DAL::Line& Dal() const;
    // The real-valued setters' one rule.
    void SetReal(qreal value, bool force, qreal (LineAnnotation::*get)() const,
                 void (DOD::DAL::Line::*set)(double), void (LineAnnotation::*changed)(qreal));
};

} // namespace KWB
} // namespace Corvanta
