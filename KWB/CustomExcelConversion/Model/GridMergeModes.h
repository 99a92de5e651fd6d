#pragma once
// How two preview table grids are merged, as the grids find it and the
// preview model moves their cells: a type of its own so that the model needs
// no grid item.

#include <QObject>

namespace Corvanta {
namespace KWB {

struct GridMergeModes {
    Q_GADGET

public:
    enum MERGE_MODE {
        MERGE_NONE = 0,
        MERGE_HORIZONTAL = 1, // side by side, joined along a vertical seam
        MERGE_VERTICAL = 2,   // one below the other, joined along a horizontal seam
    };
    Q_ENUM(MERGE_MODE)
};

} // namespace KWB
} // namespace Corvanta
