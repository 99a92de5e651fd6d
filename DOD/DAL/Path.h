#pragma once
// A standalone geometric path: move, line, cubic and close elements in
// drawing order, in user-space coordinates, tied to no document. Elements
// never change once made, so copying a path (which shares them) gives an
// independent value.
//
// The drawing calls keep two redundancies out: consecutive moves collapse
// into the last one, and a close replaces a trailing move and is never
// doubled. A segment drawn on an empty path starts with a move to (0, 0).

#include "DOD/DAL/Types.h"

#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

enum PathElementType : std::int32_t {
    MoveToElement = 0,
    LineToElement = 1,
    CubicToElement = 2,
    CloseSubPathElement = 3,
};

class PathElement {
public:
    using Ptr = std::shared_ptr<PathElement>;
    using ConstPtr = std::shared_ptr<const PathElement>;

    virtual ~PathElement() = default;
    virtual PathElementType GetElemntType() const = 0;
};

class ElementMoveTo : public PathElement {
public:
    const Point m_point;

    ElementMoveTo(double x, double y) : m_point{x, y} {}
    explicit ElementMoveTo(const Point& point) : m_point(point) {}
    PathElementType GetElemntType() const override { return MoveToElement; }
};

class ElementLineTo : public PathElement {
public:
    const Point m_point;

    ElementLineTo(double x, double y) : m_point{x, y} {}
    explicit ElementLineTo(const Point& point) : m_point(point) {}
    PathElementType GetElemntType() const override { return LineToElement; }
};

// The operands' order of the PDF "c" operator.
class ElementCubicTo : public PathElement {
public:
    const Point m_control1;
    const Point m_control2;
    const Point m_endPoint;

    ElementCubicTo(const Point& control1, const Point& control2, const Point& end)
        : m_control1(control1), m_control2(control2), m_endPoint(end)
    {
    }
    PathElementType GetElemntType() const override { return CubicToElement; }
};

class ElementCloseSubPath : public PathElement {
public:
    PathElementType GetElemntType() const override { return CloseSubPathElement; }
};

class Path {
public:
    Path() = default;
    virtual ~Path() = default;

    void MoveTo(double x, double y);
    void MoveTo(const Point& point) { MoveTo(point.x, point.y); }
    void LineTo(double x, double y);
    void LineTo(const Point& point) { LineTo(point.x, point.y); }
    void CubicTo(const Point& control1, const Point& control2, const Point& end);
    void CloseSubPath();

    unsigned ElementCount() const { return static_cast<unsigned>(m_elements.size()); }
    // std::out_of_range for an index not below ElementCount().
    std::shared_ptr<PathElement> ElementAt(const unsigned int& index) const { return m_elements.at(index); }
    void Clear() { m_elements.clear(); }

private:
    std::vector<std::shared_ptr<PathElement>> m_elements;

    bool LastIs(PathElementType type) const
    {
        return !m_elements.empty() && m_elements.back()->GetElemntType() == type;
    }
    void StartIfEmpty();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
