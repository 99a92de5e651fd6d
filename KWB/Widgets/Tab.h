#pragma once
// A page of a TabWidget. Its sheet selects every QWidget, so everything on
// the page takes the kit's font size (scaled 11 pixels).
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QWidget>

namespace Corvanta {
namespace KWB {

class Tab : public QWidget {
    Q_OBJECT

public:
    explicit Tab(QWidget* parent = nullptr);
    ~Tab() override;
};

} // namespace KWB
} // namespace Corvanta
