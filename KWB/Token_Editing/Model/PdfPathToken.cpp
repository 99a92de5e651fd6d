/*
 * Reads and writes the painting properties of a path through its layer token. Every layer call
 * runs inside Guarded or GuardedVoid, so a getter that fails returns the fallback named in its
 * call and a setter that fails returns normally. Both colour pairs share ReadColor and WriteColor,
 * with a flag choosing stroke or fill; a write first reads the present colour to choose its model.
 */
#include "KWB/Token_Editing/Model/PdfPathToken.h"

#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define PATH_SITE KWB_CALL_SITE("KWB/Token_Editing/pdfpathtoken")

using Wrappers::Guarded;
using Wrappers::GuardedVoid;

PdfPathToken::PdfPathToken(std::shared_ptr<DOD::DAL::PathToken> token, TokenType type, unsigned int index,
                           PdfDocument* document)
    : PdfToken(token, type, index, document), m_path(std::move(token))
{
}

PdfPathToken::~PdfPathToken() = default;

void PdfPathToken::ResetPropertiesToDefaults()
{
    GuardedVoid(m_document, PATH_SITE, nullptr, [&] { m_path->ResetPropertiesToDefaults(); });
}

QColor PdfPathToken::ReadColor(bool stroke) const
{
    return Guarded(m_document, PATH_SITE, nullptr, QColor(Qt::transparent), [&] {
        std::vector<double> c;
        if (stroke)
            m_path->GetStrokeColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, c);
        else
            m_path->GetFillColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, c);
        // A path without this colour gives no components. Anything but three falls back to
        // transparent too, which also keeps the indexing below in range.
        if (c.size() != 3)
            return QColor(Qt::transparent);
        return QColor::fromRgbF(c[0], c[1], c[2], 1.0);
    });
}

void PdfPathToken::WriteColor(bool stroke, const QColor& color)
{
    std::vector<double> current;
    // The lambda returns true only once the read has finished. This tells a failed read, after
    // which nothing is written, from a path that has no colour and leaves the vector empty.
    const bool read = Guarded(m_document, PATH_SITE, nullptr, false, [&] {
        if (stroke)
            m_path->GetStrokeColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, current);
        else
            m_path->GetFillColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, current);
        return true;
    });
    if (!read)
        return;
    std::vector<double> components;
    DOD::DAL::ColorModel model = DOD::DAL::CM_RGB;
    switch (current.size()) {
    case 0:
        // QColor compares alpha as well, so opaque black does not match here and is written as a
        // new colour.
        if (color == QColor(Qt::transparent))
            return;
        components = {color.redF(), color.greenF(), color.blueF()};
        break;
    case 3:
        // Alpha has no component here: half-transparent red is written as 1, 0, 0.
        components = {color.redF(), color.greenF(), color.blueF()};
        break;
    case 4:
        model = DOD::DAL::CM_CMYK;
        // QColor converts an RGB colour by itself: pure red becomes 0, 1, 1, 0.
        components = {color.cyanF(), color.magentaF(), color.yellowF(), color.blackF()};
        break;
    default:
        // Any other number of components has no model to write in, so the path keeps its colour.
        return;
    }
    GuardedVoid(m_document, PATH_SITE, nullptr, [&] {
        if (stroke)
            m_path->SetStrokeColor(model, DOD::DAL::CS_SRGB, components);
        else
            m_path->SetFillColor(model, DOD::DAL::CS_SRGB, components);
    });
}

QColor PdfPathToken::GetStrokeColor() const
{
    return ReadColor(true);
}

void PdfPathToken::SetStrokeColor(const QColor& color)
{
    WriteColor(true, color);
}

QColor PdfPathToken::GetFillColor() const
{
    return ReadColor(false);
}

void PdfPathToken::SetFillColor(const QColor& color)
{
    WriteColor(false, color);
}

qreal PdfPathToken::GetLineWidth() const
{
    // A failed read gives 0, which a caller cannot tell from a stored width of 0.
    return Guarded(m_document, PATH_SITE, nullptr, qreal(0), [&] { return m_path->GetLineWidth(); });
}

void PdfPathToken::SetLineWidth(const qreal width)
{
    GuardedVoid(m_document, PATH_SITE, nullptr, [&] { m_path->SetLineWidth(width); });
}

LineCapStyle PdfPathToken::GetLineCapStyle() const
{
    // The casts here and in the setter carry the bare number across, so the two enumerations must
    // keep the same values. The join style works the same way.
    return Guarded(m_document, PATH_SITE, nullptr, ButtCap, [&] { return LineCapStyle(m_path->GetLineCap()); });
}

void PdfPathToken::SetLineCapStyle(const LineCapStyle style)
{
    GuardedVoid(m_document, PATH_SITE, nullptr,
                [&] { m_path->SetLineCap(static_cast<DOD::DAL::LineCapStyle>(style)); });
}

LineJoinStyle PdfPathToken::GetLineJoinStyle() const
{
    return Guarded(m_document, PATH_SITE, nullptr, MiterJoin, [&] { return LineJoinStyle(m_path->GetLineJoin()); });
}

void PdfPathToken::SetLineJoinStyle(const LineJoinStyle style)
{
    GuardedVoid(m_document, PATH_SITE, nullptr,
                [&] { m_path->SetLineJoin(static_cast<DOD::DAL::LineJoinStyle>(style)); });
}

qreal PdfPathToken::GetMiterLimit() const
{
    return Guarded(m_document, PATH_SITE, nullptr, qreal(0), [&] { return m_path->GetMiterLimit(); });
}

void PdfPathToken::SetMiterLimit(const qreal limit)
{
    GuardedVoid(m_document, PATH_SITE, nullptr, [&] { m_path->SetMiterLimit(limit); });
}

DashPattern PdfPathToken::GetLineDashPattern() const
{
    return Guarded(m_document, PATH_SITE, nullptr, DashPattern(), [&] {
        const DOD::DAL::LineDashPattern layer = m_path->GetLineDashPattern();
        DashPattern pattern;
        // The phase is copied inside the loop, so a pattern without dashes keeps the phase of a
        // default DashPattern, whatever the layer reports.
        for (double d : layer.dashArray) {
            pattern.dashes.append(d);
            pattern.phase = layer.phase;
        }
        return pattern;
    });
}

void PdfPathToken::SetLineDashPattern(const DashPattern& pattern)
{
    DOD::DAL::LineDashPattern layer;
    // The layer's pattern is built before the guarded call, which then covers nothing but the
    // write itself.
    layer.dashArray.assign(pattern.dashes.begin(), pattern.dashes.end());
    layer.phase = pattern.phase;
    GuardedVoid(m_document, PATH_SITE, nullptr, [&] { m_path->SetLineDashPattern(layer); });
}

} // namespace KWB
} // namespace Corvanta
