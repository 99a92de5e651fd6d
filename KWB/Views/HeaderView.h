#pragma once
// A table header with a font of the user-interface scale and no sort arrows.

#include <QHeaderView>

namespace Corvanta {
namespace KWB {

class HeaderView : public QHeaderView {
    Q_OBJECT

public:
    HeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);
};

} // namespace KWB
} // namespace Corvanta
