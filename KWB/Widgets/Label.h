#pragma once
// The kit's text label: black text of scaled 11 pixels, mid grey while
// disabled.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QLabel>

namespace Corvanta {
namespace KWB {

class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;
};

} // namespace KWB
} // namespace Corvanta
