#include "KWB/Annotations/Model/FreeTextAnnotation.h"

#include "KWB/Util/Model/Geometry.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QFont>

#include <cmath>
#include <exception>
#include <memory>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/FreeText/freetextannotation")

namespace {

std::vector<double> Components(const QColor& color)
{
    if (color == QColor(Qt::transparent))
        return {};
    if (!color.isValid())
        return {0.0, 0.0, 0.0};
    return {color.redF(), color.greenF(), color.blueF()};
}

bool Near(double a, double b)
{
    return std::abs(a - b) <= 1e-12;
}

bool SamePoints(const QVector<QPointF>& a, const QVector<QPointF>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!Near(a[i].x(), b[i].x()) || !Near(a[i].y(), b[i].y()))
            return false;
    return true;
}

void CheckFinite(std::initializer_list<double> values)
{
    for (const double value : values)
        if (!std::isfinite(value))
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
}

} // namespace

FreeTextAnnotation::FreeTextAnnotation(std::shared_ptr<DOD::DAL::FreeText> annotation, PdfDocument* document,
                                       QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
    static const bool registered = [] {
        qRegisterMetaType<Annotations::LINE_ENDING_STYLE>("KWB::Annotations::LINE_ENDING_STYLE");
        qRegisterMetaType<QVector<QPointF>>("QVector<QPointF>");
        return true;
    }();
    (void)registered;
}

DOD::DAL::FreeText& FreeTextAnnotation::FreeText() const
{
    Handle(); // unbound models fail here
    return *Typed<DOD::DAL::FreeText>();
}

void FreeTextAnnotation::Init()
{
    m_textEditRect = GetTextEditRect();
}

QRectF FreeTextAnnotation::GetTextEditRect() const
{
    const QRectF bounds = GetBoundingRect();
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, bounds, [&] {
        const DOD::DAL::InnerIndent indent = FreeText().GetInnerIndent();
        // All four -1: the annotation has no indents.
        auto value = [](double v) { return v < 0 ? 0.0 : v; };
        const double left = value(indent.left), top = value(indent.top);
        return QRectF(bounds.x() + left, bounds.y() + top, bounds.width() - left - value(indent.right),
                      bounds.height() - top - value(indent.bottom));
    });
}

Annotations::FREE_TEXT_INTENT FreeTextAnnotation::GetIntent() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, Annotations::FreeTextTypeWriter, [&] {
        return Annotations::FREE_TEXT_INTENT(FreeText().GetIntent());
    });
}

QVector<QPointF> FreeTextAnnotation::GetCalloutCoordinates() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QVector<QPointF>(), [&] {
        const DOD::DAL::CalloutCoordinates c = FreeText().GetCalloutCoordinates();
        QVector<QPointF> points;
        const double xs[3] = {c.x1, c.x2, c.x3};
        const double ys[3] = {c.y1, c.y2, c.y3};
        for (int i = 0; i < 3; ++i) {
            if (xs[i] == -1.0 || ys[i] == -1.0)
                break;
            points.append(QPointF(xs[i], -ys[i]));
        }
        return points;
    });
}

template <typename Read> QColor FreeTextAnnotation::ReadColor(Read&& read, const QColor& none, const QColor& failure) const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, failure, [&] {
        // The colours live in the appearance: without one (another
        // producer's free text before its first edit) they are unknown,
        // which is no failure to log for every item loaded.
        if (!FreeText().HasNormalForm())
            return failure;
        const std::vector<double> rgb = read(FreeText());
        if (rgb.empty())
            return none;
        if (rgb.size() != 3)
            return failure;
        QColor color;
        color.setRgbF(rgb[0], rgb[1], rgb[2], 1.0);
        return color;
    });
}

QColor FreeTextAnnotation::GetInteriorColor() const
{
    return ReadColor([](DOD::DAL::FreeText& f) { return f.GetInteriorColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB); },
                     QColor(Qt::transparent), QColor(Qt::transparent));
}

QColor FreeTextAnnotation::GetTextColor() const
{
    return ReadColor([](DOD::DAL::FreeText& f) { return f.GetTextColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB); },
                     QColor(Qt::transparent), QColor());
}

QColor FreeTextAnnotation::GetLineColor() const
{
    return ReadColor([](DOD::DAL::FreeText& f) { return f.GetLineColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB); },
                     QColor(Qt::transparent), QColor());
}

FreeTextColors FreeTextAnnotation::GetColors() const
{
    using Colors = DOD::DAL::FreeText::AppearanceColors;
    // Read at the first colour that needs the appearance; every colour is
    // then answered from that reading, its failure logged as its getter's.
    std::unique_ptr<Colors> colors;
    auto from = [&colors](std::vector<double> Colors::*value, std::exception_ptr Colors::*failure) {
        return [&colors, value, failure](DOD::DAL::FreeText& f) {
            if (!colors)
                colors = std::make_unique<Colors>(f.GetAppearanceColors(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB));
            if ((*colors).*failure)
                std::rethrow_exception((*colors).*failure);
            return (*colors).*value;
        };
    };
    FreeTextColors result;
    result.line = ReadColor(from(&Colors::line, &Colors::lineFailure), QColor(Qt::transparent), QColor());
    result.interior = ReadColor(from(&Colors::interior, &Colors::interiorFailure), QColor(Qt::transparent),
                                QColor(Qt::transparent));
    result.text = ReadColor(from(&Colors::text, &Colors::textFailure), QColor(Qt::transparent), QColor());
    return result;
}

DashPattern FreeTextAnnotation::GetDashPattern() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, DashPattern{{}, 0.0}, [&] {
        const DOD::DAL::LineDashPattern read = FreeText().GetLineDashPattern();
        DashPattern pattern;
        pattern.dashes = read.dashArray.empty() ? QVector<double>{1.0, 0.0}
                                                : QVector<double>(read.dashArray.begin(), read.dashArray.end());
        pattern.phase = read.phase;
        return pattern;
    });
}

double FreeTextAnnotation::GetLineWidth() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, 1.0, [&] { return FreeText().GetLineWidth(); });
}

Annotations::LINE_ENDING_STYLE FreeTextAnnotation::GetCalloutEndingStyle()
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, Annotations::None, [&] {
        return Annotations::LINE_ENDING_STYLE(FreeText().GetLineEndingStyle());
    });
}

QPainterPath FreeTextAnnotation::GetCalloutEndingPath() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QPainterPath(),
                             [&] { return Util::FromDODPath(FreeText().GetLineEnding()); });
}

QPainterPath FreeTextAnnotation::GetVisibleCalloutEndingPath()
{
    QPainterPath path = GetCalloutEndingPath();
    if (!path.isEmpty())
        return path;
    const QVector<QPointF> callout = GetCalloutCoordinates();
    if (callout.size() < 2)
        return path;
    return Annotation_Utils::CalculateLineEndingPath(QLineF(callout[0], callout[1]), GetCalloutEndingStyle(),
                                                     GetLineWidth(), 9.0);
}

FreeTextLines FreeTextAnnotation::GetTextFromAppStream() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, FreeTextLines(), [&] {
        FreeTextLines lines;
        // Without an appearance there are no lines to read, which is no
        // failure to log (another producer's free text before its first
        // edit).
        if (!FreeText().HasNormalForm())
            return lines;
        for (const DOD::DAL::FreeText::TextLine& line : FreeText().GetTextFromApStream())
            lines.append(qMakePair(Util::FromPDLU8(line.first), QPointF(line.second.x, -line.second.y)));
        return lines;
    });
}

FreeTextLines FreeTextAnnotation::LayoutText(const QString& text, const QPointF& topLeft)
{
    // The appearance writes Helvetica of 12 units; its metric twin measured
    // at 12 pixels gives the lines in units.
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(12);
    // Other producers end lines with CR or CR LF as well.
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FreeTextLines lines = Annotation_Utils::BrakeText(normal, font);
    if (!lines.isEmpty())
        lines[0].second += topLeft;
    return lines;
}

FreeTextLines FreeTextAnnotation::GetVisibleTextLines() const
{
    FreeTextLines lines = GetTextFromAppStream();
    const QString content = GetAnnotationContent();
    if (content.isEmpty())
        return lines;
    // The text is the contents, never what an appearance shows of it: an
    // appearance may hold less than was typed (another writer's font), and
    // drawing again from it would make the loss stick. The appearance gives
    // where its lines stand when they are the contents' lines.
    QString normal = content;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList parts = normal.split(QLatin1Char('\n'));
    if (lines.size() == parts.size()) {
        for (int i = 0; i < lines.size(); ++i)
            lines[i].first = parts[i];
        return lines;
    }
    FreeTextLines laid = LayoutText(content, GetTextEditRect().topLeft());
    if (!lines.isEmpty() && !laid.isEmpty())
        laid[0].second = lines[0].second;
    return laid;
}

void FreeTextAnnotation::SetTextEditRect(const QRectF& rect, bool force)
{
    if (!force) {
        const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
            CheckFinite({rect.x(), rect.y(), rect.width(), rect.height()});
            const DOD::DAL::RectangleDoubles r = Util::FlipY(rect);
            const DOD::DAL::RectangleDoubles a = FreeText().GetCoordinates();
            DOD::DAL::InnerIndent indent;
            indent.top = a.y2 - r.y2;
            indent.bottom = r.y1 - a.y1;
            indent.left = r.x1 - a.x1;
            indent.right = a.x2 - r.x2;
            FreeText().SetInnerIndent(indent);
            return true;
        });
        if (!written)
            return;
        m_textEditRect = rect;
    }
    emit TextEditRectChanged(rect);
}

void FreeTextAnnotation::SetCalloutCoordinates(const QVector<QPointF>& points, bool force)
{
    if (!force) {
        if (SamePoints(points, GetCalloutCoordinates()))
            return;
        const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
            DOD::DAL::CalloutCoordinates c;
            if (points.size() >= 1 && points.size() <= 3) {
                for (const QPointF& p : points)
                    CheckFinite({p.x(), p.y()});
                c.x1 = points[0].x();
                c.y1 = -points[0].y();
                if (points.size() >= 2) {
                    c.x2 = points[1].x();
                    c.y2 = -points[1].y();
                }
                if (points.size() == 3) {
                    c.x3 = points[2].x();
                    c.y3 = -points[2].y();
                }
            }
            FreeText().SetCalloutCoordinates(c);
            return true;
        });
        if (!written)
            return;
    }
    emit CalloutCoordinatesChanged(points);
}

void FreeTextAnnotation::SetInteriorColor(const QColor& color, bool force)
{
    if (!force) {
        if (GetInteriorColor() == color)
            return;
        std::vector<double> rgb = Components(color);
        if (!Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
                FreeText().SetInteriorColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, rgb);
                return true;
            }))
            return;
    }
    emit InteriorColorChanged(color);
}

void FreeTextAnnotation::SetTextColor(const QColor& color, bool force)
{
    if (!force) {
        if (GetTextColor() == color)
            return;
        std::vector<double> rgb = {color.redF(), color.greenF(), color.blueF()};
        auto write = [&] {
            FreeText().SetTextColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, rgb);
            return true;
        };
        Error error;
        if (!Wrappers::Guarded(GetDocument(), KWB_SITE, &error, false, write)) {
            // A missing appearance is made by the first write; the second
            // one then finds it. A failing retry is logged like the first.
            if (error.GetErrorCode(error.GetCount() - 1) != ERR_NOT_INITIALIZED &&
                error.GetErrorCode(0) != ERR_NOT_INITIALIZED)
                return;
            if (!Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, write))
                return;
        }
    }
    emit TextColorChanged(color);
}

void FreeTextAnnotation::SetLineColor(const QColor& color, bool force)
{
    if (!force) {
        if (GetLineColor() == color)
            return;
        std::vector<double> rgb = {color.redF(), color.greenF(), color.blueF()};
        if (!Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
                FreeText().SetLineColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, rgb);
                return true;
            }))
            return;
    }
    emit LineColorChanged(color);
}

void FreeTextAnnotation::SetDashPattern(KWB::DashPattern pattern, bool force)
{
    if (!force) {
        if (GetDashPattern() == pattern)
            return;
        const bool solid = pattern.dashes == QVector<double>{1.0, 0.0};
        if (!Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
                for (const double d : pattern.dashes)
                    CheckFinite({d});
                CheckFinite({pattern.phase});
                FreeText().SetBorderStyle(solid ? DOD::ADP::Dictionary_BorderStyle::S(0)
                                                : DOD::ADP::Dictionary_BorderStyle::S(1));
                DOD::DAL::LineDashPattern write;
                write.dashArray.assign(pattern.dashes.begin(), pattern.dashes.end());
                // The border keeps no phase (/BS /D is an array only).
                write.phase = 0.0;
                FreeText().SetLineDashPattern(write);
                return true;
            }))
            return;
    }
    emit DashPatternChanged(pattern);
}

void FreeTextAnnotation::SetLineWidth(double width, bool force)
{
    if (width != GetLineWidth()) {
        if (!Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
                CheckFinite({width});
                FreeText().SetLineWidth(width);
                return true;
            }))
            return;
    } else if (!force) {
        return;
    }
    emit LineWidthChanged(width);
}

void FreeTextAnnotation::SetCalloutEndingStyle(Annotations::LINE_ENDING_STYLE style, bool force)
{
    if (!force) {
        if (GetCalloutEndingStyle() == style)
            return;
        if (!Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
                FreeText().SetLineEndingStyle(DOD::DAL::FreeText::LineEndingStyle(style));
                return true;
            }))
            return;
    }
    emit CalloutEndingStyleChanged(style);
}

void FreeTextAnnotation::SaveAppearanceStream(const QColor& lineColor, const QColor& interiorColor,
                                              const QColor& textColor, const QPainterPath& calloutEndingPath,
                                              FreeTextLines lines)
{
    std::vector<double> line = Components(lineColor);
    std::vector<double> interior = Components(interiorColor);
    std::vector<double> text = Components(textColor);
    // No line colour is written black, as an invalid one.
    if (line.empty())
        line = {0.0, 0.0, 0.0};
    if (text.empty())
        text = {0.0, 0.0, 0.0};
    const DOD::DAL::Path path = Util::ToDODPath(calloutEndingPath);
    DOD::DAL::FreeText::TextLines written;
    written.reserve(size_t(lines.size()));
    for (const auto& entry : lines)
        written.emplace_back(Util::ToPDLU8(entry.first), DOD::DAL::Point{entry.second.x(), -entry.second.y()});
    if (!Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
            FreeText().SaveAppearanceStream(line, interior, text, path, written);
            return true;
        }))
        return;
    emit AppearanceStreamChanged();
}

void FreeTextAnnotation::MoveAnnotation(QPointF delta)
{
    if (Near(delta.x(), 0.0) && Near(delta.y(), 0.0)) {
        emit AnnotationCoordinatesChanged(GetBoundingRect());
        emit TextEditRectChanged(GetTextEditRect());
        emit CalloutCoordinatesChanged(GetCalloutCoordinates());
        return;
    }
    const FreeTextColors colors = GetColors();
    const QPainterPath ending = GetVisibleCalloutEndingPath().translated(delta);
    FreeTextLines lines = GetVisibleTextLines();
    QVector<QPointF> callout = GetCalloutCoordinates();

    SetBoundingRect(GetBoundingRect().translated(delta), false);
    for (QPointF& point : callout)
        point += delta;
    if (!lines.isEmpty())
        lines[0].second += delta;
    SetCalloutCoordinates(callout, false);
    SaveAppearanceStream(colors.line, colors.interior, colors.text, ending, lines);
    emit TextEditRectChanged(GetTextEditRect());
}

} // namespace KWB
} // namespace Corvanta
