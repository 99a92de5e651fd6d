#pragma once
// The kit's group box: a grey rounded frame with the title on its top edge,
// scaled 10 pixels from the left.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QGroupBox>

namespace Corvanta {
namespace KWB {

class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit GroupBox(const QString& title, QWidget* parent = nullptr);
    ~GroupBox() override;
};

} // namespace KWB
} // namespace Corvanta
