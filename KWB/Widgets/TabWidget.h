#pragma once
// The kit's tab widget: a light grey pane with a grey border, and on its tab
// bar rounded tabs, the selected one light grey, the others darker; inside
// a dialog an unselected tab turns light blue under the pointer. The two
// style sheets are built once, at construction.

#include <QTabWidget>

namespace Corvanta {
namespace KWB {

class TabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit TabWidget(QWidget* parent = nullptr);
    ~TabWidget() override;
};

} // namespace KWB
} // namespace Corvanta
