#pragma once
// One point of a path being edited: its position (in the page's user space,
// y negated, when a tool record hands it to the page).

#include <QPointF>

#include <memory>

namespace Corvanta {
namespace KWB {

class PointInfo {
public:
    explicit PointInfo(QPointF position) : m_position(position) {}
    virtual ~PointInfo() = default;

    QPointF GetPosition() const { return m_position; }
    void SetPosition(QPointF position) { m_position = position; }

private:
    QPointF m_position;
};

using PointInfoPtr = std::shared_ptr<PointInfo>;

} // namespace KWB
} // namespace Corvanta
