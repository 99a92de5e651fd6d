#pragma once
// One subpath being edited: its segments in drawing order (each beginning
// where the previous one ends) and whether its last segment runs back to
// the begin point of its first. A subpath the path editor builds point by
// point starts without a point; its first point becomes its start point,
// every later one adds a straight segment.

#include "KWB/Token_Editing/Model/LineInfo.h"

#include <QColor>
#include <QList>
#include <QPainterPath>

#include <memory>

namespace Corvanta {
namespace KWB {

class SubpathInfo {
public:
    // Empty when there are no segments; otherwise from the first segment's
    // begin point through every segment in order. A closed subpath is not
    // closed with closeSubpath: its closing segment draws the way back.
    QPainterPath GetPainterPath() const;

    QList<LineInfoPtr> segments;
    PointInfoPtr startPoint;
    bool closed = false;
    bool noStartPoint = true;
    double width = 1;
    QColor color;
    int joinStyle = Qt::MiterJoin;
};

} // namespace KWB
} // namespace Corvanta
