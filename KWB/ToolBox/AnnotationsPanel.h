#pragma once
// The tool panel of the annotation tools: one image button per tool, bound
// to that tool's command in the action registry, and a stamp button that
// pops up a menu of the stamp commands in three submenus ("Dynamic",
// "Bussines", "Sign here"). The stamp button has no command of its own; it
// shows as checked while a stamp command is checked. Which tools are enabled
// in each interaction mode is the registry's per-mode table's business: the
// buttons follow their commands.
//
// The buttons show a 16 × 16 (scaled) image beside their text, from
// ":/Images/ToolBox/Annotations/". The stamp menus are children of the panel
// and go with it.

#include "KWB/ToolBox/ToolPanel.h"

#include <QVector>

namespace Corvanta {
namespace KWB {

class Menu;

class AnnotationsPanel : public ToolPanel {
    Q_OBJECT

public:
    AnnotationsPanel(ModeManager* manager, QWidget* parent = nullptr);
    ~AnnotationsPanel() override;

    // The seventeen buttons, top to bottom; the stamp button is the third.
    const QVector<PixmapButton*>& GetButtons() const { return m_buttons; }
    PixmapButton* GetStampButton() const { return m_stampButton; }
    Menu* GetStampMenu() const { return m_stampMenu; }

private:
    void SetupMenu();

    QVector<PixmapButton*> m_buttons;
    PixmapButton* m_stampButton = nullptr;
    Menu* m_stampMenu = nullptr;
};

} // namespace KWB
} // namespace Corvanta
