#pragma once
// One segment of a subpath being edited: a straight line from its begin
// point to its end point, or a cubic curve with two control points between.
// Segments may share point objects.

#include "KWB/Token_Editing/PointInfo.h"

#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class LineInfo : public std::enable_shared_from_this<LineInfo> {
public:
    LineInfo(PointInfoPtr begin, PointInfoPtr end, bool cubic)
        : m_begin(std::move(begin)), m_end(std::move(end)), m_cubic(cubic)
    {
    }
    virtual ~LineInfo() = default;

    virtual PointInfoPtr GetBeginPoint() const { return m_begin; }
    virtual PointInfoPtr GetEndPoint() const { return m_end; }
    // The first and the second control point of a curve; none for a line.
    virtual QVector<PointInfoPtr> GetControlPoints() const { return {}; }
    bool IsCubic() const { return m_cubic; }

private:
    PointInfoPtr m_begin;
    PointInfoPtr m_end;
    bool m_cubic;
};

using LineInfoPtr = std::shared_ptr<LineInfo>;

} // namespace KWB
} // namespace Corvanta
