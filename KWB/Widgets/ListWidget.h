#pragma once
// The kit's list widget, in the kit's font size (scaled 11 pixels).
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QListWidget>

namespace Corvanta {
namespace KWB {

class ListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit ListWidget(QWidget* parent = nullptr);
    ~ListWidget() override;
};

} // namespace KWB
} // namespace Corvanta
