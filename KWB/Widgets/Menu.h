#pragma once
// The kit's menu: Tahoma in scaled 11 pixels. The menu bar and the context
// menus of the application use it.
//
// SetStyleSheet() builds the class's own sheet with the scale in force and
// sets it, replacing any sheet set before. setStyleSheet(text) hides
// QWidget's function of that name and does exactly what it does: it replaces
// the whole sheet, the class's own included.

#include <QMenu>

namespace Corvanta {
namespace KWB {

class Menu : public QMenu {
    Q_OBJECT

public:
    explicit Menu(QWidget* parent = nullptr);
    explicit Menu(const QString& title, QWidget* parent = nullptr);
    ~Menu() override;

    void SetStyleSheet();
    void setStyleSheet(const QString& styleSheet);
};

} // namespace KWB
} // namespace Corvanta
