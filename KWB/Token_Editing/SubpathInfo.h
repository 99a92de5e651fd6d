#pragma once
// One subpath being edited: its segments in drawing order (each beginning
// where the previous one ends) and whether its last segment runs back to
// the begin point of its first.

#include "KWB/Token_Editing/LineInfo.h"

#include <QList>

#include <memory>

namespace Corvanta {
namespace KWB {

class SubpathInfo {
public:
    QList<LineInfoPtr> segments;
    bool closed = false;
};

using SubpathInfoPtr = std::shared_ptr<SubpathInfo>;

} // namespace KWB
} // namespace Corvanta
