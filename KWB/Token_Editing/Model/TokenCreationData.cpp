#include "KWB/Token_Editing/Model/TokenCreationData.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

bool Finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool Finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// A subpath through the nodes, each segment sharing its nodes with its
// neighbours; closed back to the first node when asked.
SubpathInfoPtr Polyline(const QVector<QPointF>& points, bool closed)
{
    auto subpath = std::make_shared<SubpathInfo>();
    QVector<PointInfoPtr> nodes;
    nodes.reserve(points.size());
    for (const QPointF& p : points)
        nodes.append(MakeNode(p));
    subpath->segments.reserve(nodes.size());
    for (int i = 0; i + 1 < nodes.size(); ++i)
        subpath->segments.append(std::make_shared<StraightLine>(nodes[i], nodes[i + 1]));
    if (closed)
        subpath->segments.append(std::make_shared<StraightLine>(nodes.last(), nodes.first()));
    subpath->startPoint = nodes.first();
    subpath->noStartPoint = false;
    subpath->closed = closed;
    return subpath;
}

VectorTokenToolInfoPtr Record(VectorTokenToolInfo::VectorTokenTemplate kind, SubpathInfoPtr subpath)
{
    auto info = std::make_shared<VectorTokenToolInfo>();
    info->templateKind = kind;
    info->subpaths.append(std::move(subpath));
    return info;
}

// The ellipse's curves, closed on the start of the first; null unless the
// path is one move followed by curves only.
SubpathInfoPtr Curves(const QPainterPath& path)
{
    const int n = path.elementCount();
    if (n < 4 || (n - 1) % 3 != 0 || !path.elementAt(0).isMoveTo())
        return nullptr;
    auto subpath = std::make_shared<SubpathInfo>();
    const PointInfoPtr start = MakeNode(QPointF(path.elementAt(0)));
    if (!Finite(start->GetPosition()))
        return nullptr;
    PointInfoPtr previous = start;
    for (int i = 1; i + 2 < n; i += 3) {
        const QPainterPath::Element c1 = path.elementAt(i), c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
        if (c1.type != QPainterPath::CurveToElement || !Finite(c1) || !Finite(c2) || !Finite(end))
            return nullptr;
        const bool last = i + 3 >= n;
        // The last curve ends where the first began: on the same node.
        const PointInfoPtr node = last ? start : MakeNode(QPointF(end));
        subpath->segments.append(
            std::make_shared<CubicBezierCurve>(previous, MakeControl(QPointF(c1)), MakeControl(QPointF(c2)), node));
        previous = node;
    }
    subpath->startPoint = start;
    subpath->noStartPoint = false;
    subpath->closed = true;
    return subpath;
}

} // namespace

VectorTokenToolInfoPtr MakeVectorTokenToolInfo(const TokenCreationData& record)
{
    if (record.type != TokenTypeVector)
        return nullptr;
    if (const auto* line = dynamic_cast<const LineTokenCreationData*>(&record)) {
        if (!Finite(line->line.p1()) || !Finite(line->line.p2()) || line->line.p1() == line->line.p2())
            return nullptr;
        return Record(VectorTokenToolInfo::LineTemplate, Polyline({line->line.p1(), line->line.p2()}, false));
    }
    if (const auto* circle = dynamic_cast<const CircleTokenCreationData*>(&record)) {
        const QRectF bounds = circle->path.boundingRect();
        if (!Finite(bounds) || bounds.width() <= 0 || bounds.height() <= 0)
            return nullptr;
        SubpathInfoPtr subpath = Curves(circle->path);
        return subpath ? Record(VectorTokenToolInfo::CircleTemplate, subpath) : nullptr;
    }
    if (const auto* path = dynamic_cast<const VectorTokenCreationData*>(&record)) {
        QVector<QPointF> points;
        points.reserve(path->points.size());
        for (const QPointF& p : path->points)
            if (Finite(p) && (points.isEmpty() || points.last() != p))
                points.append(p);
        if (points.size() < 2)
            return nullptr;
        return Record(VectorTokenToolInfo::FreePathTemplate, Polyline(points, false));
    }
    const QRectF r = record.rect.normalized();
    if (!Finite(r) || r.width() <= 0 || r.height() <= 0)
        return nullptr;
    return Record(VectorTokenToolInfo::RectangleTemplate,
                  Polyline({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, true));
}

} // namespace KWB
} // namespace Corvanta
