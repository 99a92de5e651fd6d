#pragma once
// The kit's one-line entry: scaled 22 pixels high, white with a light grey
// border of scaled 1 pixel, light grey while disabled.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QLineEdit>

namespace Corvanta {
namespace KWB {

class LineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit LineEdit(QWidget* parent = nullptr);
    ~LineEdit() override;
};

} // namespace KWB
} // namespace Corvanta
