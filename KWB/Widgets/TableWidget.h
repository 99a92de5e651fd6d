#pragma once
// A table widget of the kit: cells and both headers in the kit's font size
// (scaled 11 pixels).
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QTableWidget>

namespace Corvanta {
namespace KWB {

class TableWidget : public QTableWidget {
    Q_OBJECT

public:
    explicit TableWidget(QWidget* parent = nullptr);
    ~TableWidget() override;
};

} // namespace KWB
} // namespace Corvanta
