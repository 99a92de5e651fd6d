#pragma once
// The collapsible sections of the tool panels. A sub tool box is a header
// (SubToolBoxButton: an image button with an open/closed arrow at its right
// end, checked while the box is open) over a content widget that shows only
// while the box is open. A box without a content widget never opens:
// checking its header changes nothing but the header's own state.
//
// SetOpen(open) with a new state: shows or hides the content, sets the
// header's checked state, re-fits the box and its parent layout, emits
// OpenChanged(open) and then triggers the box's action, if it has one.
// Calling it with the current state emits nothing.
//
// A SubToolBoxGroup makes the boxes of one panel an accordion: when one
// opens, the group closes every other member. It records the open member;
// a box added while one is open is closed at once. A member closing that is
// not the recorded one (a box the group itself just closed) leaves the
// record alone, so the record always names the box that stands open. The
// group owns none of its boxes.

#include "KWB/Actions/Action.h"
#include "KWB/ModeManager/ModeObjectItem.h"
#include "KWB/Widgets/PixmapButton.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class SubToolBoxButton : public PixmapButton {
    Q_OBJECT

public:
    static constexpr const char* closedArrowImage = ":/Images/ToolBox/panel_header_closed.png";
    static constexpr const char* openArrowImage = ":/Images/ToolBox/panel_header_open.png";

    SubToolBoxButton(const QString& image, int width, int height, const QString& text, ModeManager* manager,
                     QWidget* parent = nullptr);
    ~SubToolBoxButton() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_closedArrow;
    QPixmap m_openArrow;
};

class SubToolBox : public QWidget, public ModeObjectItem {
    Q_OBJECT

public:
    SubToolBox(const QString& image, int width, int height, const QString& text, ModeManager* manager,
               QWidget* parent = nullptr, Action* action = nullptr);
    ~SubToolBox() override;

    bool IsOpen() const { return m_open; }
    void SetOpen(bool open);
    // Replaces the content (the previous one leaves the layout but is neither
    // hidden nor deleted); null is ignored.
    void SetWidget(QWidget* content);
    QWidget* GetWidget() const { return m_content; }
    SubToolBoxButton* GetButton() const { return m_button; }

    QSize minimumSizeHint() const override;

signals:
    void OpenChanged(bool open);

private slots:
    void OnButtonToggled(bool checked);

private:
    void Refit();

    QVBoxLayout* m_layout;
    SubToolBoxButton* m_button;
    bool m_open = false;
    QPointer<QWidget> m_content;
    QPointer<Action> m_action;
};

class SubToolBoxGroup : public QObject {
    Q_OBJECT

public:
    explicit SubToolBoxGroup(QObject* parent = nullptr);
    ~SubToolBoxGroup() override;

    void Add(SubToolBox* box);
    SubToolBox* GetOpenBox() const { return m_openBox; }
    QList<SubToolBox*> GetBoxes() const;

private slots:
    void OnSubToolBoxOpenChanged(bool open);

private:
    QList<QPointer<SubToolBox>> m_boxes;
    QPointer<SubToolBox> m_openBox;
};

} // namespace KWB
} // namespace Corvanta
