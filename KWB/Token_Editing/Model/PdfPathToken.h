#pragma once
// The content token of a path that paints with the graphics state: stroke
// and fill colours as QColor, line width, cap, join, miter limit and dash
// pattern. The base of the vector token; hit test and bounds are left to
// the subclasses.
//
// Colours are read in RGB (sRGB) from whatever space the page uses; a path
// without a stroke or a fill reads the transparent colour. A colour is
// written in the model of what was read (RGB for three components, CMYK for
// four), without its alpha; the layer converts it into the space the page
// uses. Setting the transparent colour on a path without that colour writes
// nothing. Failures are logged and change nothing.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Token_Editing/Model/PdfToken.h"

#include "DOD/DAL/PathToken.h"

#include <QColor>

namespace Corvanta {
namespace KWB {

// The PDF line cap (0 butt, 1 round, 2 projecting square) and line join
// (0 miter, 1 round, 2 bevel) numbers.
enum LineCapStyle : qint32 {
    ButtCap = 0,
    RoundCap = 1,
    ProjectingSquareCap = 2,
};
enum LineJoinStyle : qint32 {
    MiterJoin = 0,
    RoundJoin = 1,
    BevelJoin = 2,
};

class PdfPathToken : public PdfToken {
public:
    PdfPathToken(std::shared_ptr<DOD::DAL::PathToken> token, TokenType type, unsigned int index, PdfDocument* document);
    ~PdfPathToken() override;

    void ResetPropertiesToDefaults() override;

    QColor GetStrokeColor() const;
    void SetStrokeColor(const QColor& color);
    QColor GetFillColor() const;
    void SetFillColor(const QColor& color);
    qreal GetLineWidth() const;
    void SetLineWidth(const qreal width);
    LineCapStyle GetLineCapStyle() const;
    // Values above 2 are refused by the layer (logged).
    void SetLineCapStyle(const LineCapStyle style);
    LineJoinStyle GetLineJoinStyle() const;
    void SetLineJoinStyle(const LineJoinStyle style);
    qreal GetMiterLimit() const;
    void SetMiterLimit(const qreal limit);
    // An empty array has the phase 0.
    DashPattern GetLineDashPattern() const;
    void SetLineDashPattern(const DashPattern& pattern);

    const std::shared_ptr<DOD::DAL::PathToken>& GetDODPathToken() const { return m_path; }

private:
    QColor ReadColor(bool stroke) const;
    void WriteColor(bool stroke, const QColor& color);

    std::shared_ptr<DOD::DAL::PathToken> m_path;
};

} // namespace KWB
} // namespace Corvanta
