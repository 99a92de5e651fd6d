#pragma once
// The band of large buttons at the top of the main window: Open, Create and
// Save; the "Select" group (All, Area); the "Convert to File Type" group
// (Excel, Word, PowerPoint, OpenOffice, HTML, AutoCAD, Image); Batch, Tell a
// Friend and Search, each behind an image divider. Every button is a
// picture with a caption under it, both bound to the registry's action, so
// the button follows its command's enabled state and the caption greys out
// while the command is disabled.
//
// Mode changes: the no-document, conversion and read-only modes show the
// groups, the PDF-edit mode hides everything but Open, Create, Save and the
// first two dividers; the busy mode (and any other) changes nothing.
//
// GetXPositionForBubbleStep_3 answers the x, in tool-bar coordinates,
// halfway across the gap between the PowerPoint and OpenOffice buttons,
// where the third hint bubble points. GUI thread only.

#include "KWB/ModeManager/ModeObjectItem.h"
#include "KWB/Widgets/ActionLabel.h"
#include "KWB/Widgets/ImageLabel.h"

#include <QLabel>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;

namespace Corvanta {
namespace KWB {

class Action;
class ActionPixmapButton;

class MainToolBar : public QWidget, public ModeObjectItem {
    Q_OBJECT

public:
    class HeaderLabel;
    class Label;
    class Separator;

    // The fifteen commands, in column order.
    enum Command {
        Open,
        Create,
        Save,
        All,
        Area,
        Excel,
        Word,
        PowerPoint,
        OpenOffice,
        HTML,
        AutoCAD,
        Image,
        Batch,
        TellAFriend,
        Search,
        CommandCount
    };

    MainToolBar(ModeManager* modeManager, QWidget* parent = nullptr);
    ~MainToolBar() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

    int GetXPositionForBubbleStep_3() const;

    ActionPixmapButton* GetButton(Command command) const { return m_buttons[command]; }
    Label* GetLabel(Command command) const { return m_labels[command]; }
    HeaderLabel* GetSelectHeader() const { return m_selectHeader; }
    HeaderLabel* GetConvertHeader() const { return m_convertHeader; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetupElements();
    void SetGroupsVisible(bool visible);

    QHBoxLayout* m_layout = nullptr;
    QGridLayout* m_grid = nullptr;
    HeaderLabel* m_selectHeader = nullptr;
    HeaderLabel* m_convertHeader = nullptr;
    Label* m_labels[CommandCount] = {};
    Separator* m_batchSeparator = nullptr;
    Separator* m_tellAFriendSeparator = nullptr;
    Separator* m_searchSeparator = nullptr;
    ActionPixmapButton* m_buttons[CommandCount] = {};
};

// A group's caption above its buttons: bold light grey.
class MainToolBar::HeaderLabel : public QLabel {
    Q_OBJECT
public:
    HeaderLabel(const QString& text, QWidget* parent = nullptr);
    ~HeaderLabel() override;
};

// A button's caption: black, grey while its action is disabled.
class MainToolBar::Label : public ActionLabel {
    Q_OBJECT
public:
    Label(const QString& text, Action* action, QWidget* parent = nullptr);
    ~Label() override;
};

// The image divider between groups.
class MainToolBar::Separator : public ImageLabel {
    Q_OBJECT
public:
    explicit Separator(QWidget* parent = nullptr);
    ~Separator() override;
};

} // namespace KWB
} // namespace Corvanta
