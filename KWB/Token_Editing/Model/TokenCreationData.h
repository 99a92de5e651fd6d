#pragma once
// What a creation tool hands over for a finished gesture: the geometry of a
// new path token in the page's user space (y pointing down). A record is made
// with new and owned by whoever receives it from CreateToken, who deletes it
// through the virtual destructor.

#include "KWB/Token_Editing/Model/TokenInfo.h"
#include "KWB/Token_Editing/Model/VectorTokenToolInfo.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

namespace Corvanta {
namespace KWB {

// The rectangle tool's record: the rectangle itself.
class TokenCreationData {
public:
    TokenCreationData(TokenType type, const QRectF& rect) : rect(rect), type(type) {}
    virtual ~TokenCreationData() = default;

    QRectF rect;
    TokenType type;
};

class LineTokenCreationData : public TokenCreationData {
public:
    LineTokenCreationData(const QLineF& line, const QRectF& rect) : TokenCreationData(TokenTypeVector, rect), line(line)
    {
    }

    QLineF line;
};

// An ellipse as cubic curves.
class CircleTokenCreationData : public TokenCreationData {
public:
    CircleTokenCreationData(const QPainterPath& path, const QRectF& rect)
        : TokenCreationData(TokenTypeVector, rect), path(path)
    {
    }

    QPainterPath path;
};

// A free polyline; its rectangle is the points' bounding rectangle.
class VectorTokenCreationData : public TokenCreationData {
public:
    explicit VectorTokenCreationData(const QPolygonF& points)
        : TokenCreationData(TokenTypeVector, points.boundingRect()), points(points)
    {
    }

    QPolygonF points;
};

// The path a record describes, as the page's vector-token record: a line is
// one open segment, a rectangle a closed subpath of four lines, an ellipse
// its curves closed on their start, a free path an open polyline through its
// points. Points with a non-finite coordinate are left out and repeated
// points of a polyline are drawn once. Null for a record that draws nothing:
// an empty or non-finite rectangle, a line of zero length, an ellipse of no
// area, fewer than two distinct points.
VectorTokenToolInfoPtr MakeVectorTokenToolInfo(const TokenCreationData& record);

} // namespace KWB
} // namespace Corvanta
