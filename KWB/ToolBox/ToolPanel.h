#pragma once
// A narrow column of tools for a side panel: image buttons (plain, or bound
// to a command), separators, any widget and sub tool boxes, top to bottom in
// the order they were added. The sub tool boxes of one panel form an
// accordion (SubToolBoxGroup). Concrete panels derive from this class and
// fill it in their constructors.
//
// Geometry, in unscaled pixels as the column is laid out: the tools sit in a
// column with margins 10, 5, 10, 18 (left, top, right, bottom) and no
// spacing of their own; every tool but a separator is preceded by 12 pixels,
// so the first tool stands 17 pixels below the top. A separator is a 1-pixel
// line of #b9b9b9, 3 pixels in from either side, with 19 pixels above it and
// 1 below. A stretch under the column takes the rest of the height.
//
// When a tool changes its height (a sub tool box opening or closing) the
// panel re-fits itself to its contents and tells its parent's layout; the
// width stays the parent's business. The panel keeps the mode item's empty
// reaction to mode changes; the buttons and boxes it makes get its mode
// manager.

#include "KWB/ModeManager/ModeObjectItem.h"

#include <QWidget>

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class Action;
class ActionPixmapButton;
class PixmapButton;
class SubToolBox;
class SubToolBoxGroup;

class ToolPanel : public QWidget, public ModeObjectItem {
    Q_OBJECT

public:
    explicit ToolPanel(ModeManager* manager, QWidget* parent = nullptr);
    ~ToolPanel() override;

    PixmapButton* AddPixmapButton(const QString& image, int width, int height, const QString& text);
    ActionPixmapButton* AddActionPixmapButton(Action* action, const QString& image, int width, int height,
                                              const QString& text);
    SubToolBox* AddSubToolBox(const QString& image, int width, int height, const QString& text, QWidget* content);
    // A null widget is ignored.
    void AddWidget(QWidget* widget);
    void AddSeparator();

    SubToolBoxGroup* GetGroup() const { return m_group; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddTool(QWidget* tool);

    QVBoxLayout* m_itemsLayout;
    SubToolBoxGroup* m_group;
};

} // namespace KWB
} // namespace Corvanta
