#pragma once
// The three-step hint tour of the main window: one bubble at a time
// (meaning 0 "open your file", 1 "select data", 2 "convert"), placed where
// the main window says, hidden after 20 seconds or on the user's next input
// (the main controller's event filter calls HideBubble). Hiding the third
// step ends the tour: the visibility switch goes off until the user switches
// the hints on again. The stored setting is not touched here.
//
// The main window is the controller's Qt parent; SetBubblesVisibility also
// writes the window's own hint flag. Bubbles are the window's children and
// are not owned here; the vector index is the bubble's meaning. GUI thread
// only.

#include "KWB/Dialogs/BubbleHintDialog.h"

#include <QObject>
#include <QPoint>
#include <QVector>

class QTimer;

namespace Corvanta {
namespace KWB {

class MainWindow;

class BubbleHintController : public QObject {
    Q_OBJECT

public:
    static constexpr int kNoBubble = 3;
    static constexpr int kHideAfterMs = 20000;

    explicit BubbleHintController(QObject* parent);
    ~BubbleHintController() override;

    void AddBubble(BubbleHintDialog* bubble);
    void ShowBubble(BubbleHintDialog::BubbleMeaning meaning);
    void SetBubblesVisibility(bool visible);
    bool GetBubblesVisibility() const { return m_visible; }
    bool IsSomeBubbleActive() const { return m_active != kNoBubble; }
    int GetActiveMeaning() const { return m_active; }
    QPoint CalculateBubblePosition(BubbleHintDialog::BubbleMeaning meaning) const;
    QTimer* GetHideTimer() const { return m_timer; }

public slots:
    void HideBubble();

signals:
    void BubblesEnabled(bool enable);

private:
    MainWindow* GetMainWindow() const;

    QVector<BubbleHintDialog*> m_bubbles;
    QTimer* m_timer;
    bool m_visible = false;
    int m_active = kNoBubble;
};

} // namespace KWB
} // namespace Corvanta
