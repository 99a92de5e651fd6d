#pragma once
// The kit's tree widget, in the kit's font size (scaled 11 pixels).
//
// SetStyleSheet() builds the class's own sheet with the scale in force and
// sets it, replacing any sheet set before. setStyleSheet(text) hides
// QWidget's function of that name and does exactly what it does: it replaces
// the whole sheet, the class's own included.

#include <QTreeWidget>

namespace Corvanta {
namespace KWB {

class TreeWidget : public QTreeWidget {
    Q_OBJECT

public:
    explicit TreeWidget(QWidget* parent = nullptr);
    ~TreeWidget() override;

    void SetStyleSheet();
    void setStyleSheet(const QString& styleSheet);
};

} // namespace KWB
} // namespace Corvanta
