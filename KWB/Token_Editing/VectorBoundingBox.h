#pragma once
// The selection box of a vector token. A double click on it starts nothing
// yet.

#include "KWB/Token_Editing/BoundingBox.h"

namespace Corvanta {
namespace KWB {

class VectorBoundingBox : public BoundingBox {
    Q_OBJECT

public:
    using BoundingBox::BoundingBox;
    void OnMouseDoubleClick() override {}
};

} // namespace KWB
} // namespace Corvanta
