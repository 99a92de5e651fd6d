#pragma once
// The kit's text editor, styled as LineEdit, without a fixed height.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QTextEdit>

namespace Corvanta {
namespace KWB {

class TextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit TextEdit(QWidget* parent = nullptr);
    ~TextEdit() override;
};

} // namespace KWB
} // namespace Corvanta
