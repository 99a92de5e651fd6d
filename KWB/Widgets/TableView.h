#pragma once
// A table view whose two headers use the kit's font size (scaled 11
// pixels); everything else is the plain table view. The main window shows
// the custom spreadsheet preview in one.

#include <QTableView>

namespace Corvanta {
namespace KWB {

class TableView : public QTableView {
    Q_OBJECT

public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;
};

} // namespace KWB
} // namespace Corvanta
