#pragma once
// The tab bar of the document tabs. Each tab shows its document's name in a
// label of its own on the left (the tab text stays empty; the name is kept
// in the tab data) and a small close button on the right; the current tab
// is dark with white text, the others light grey with grey text. Tabs move
// by dragging, scroll buttons appear when they do not fit, and a tab asks
// to close (tabCloseRequested) through its close button or a middle click.
// The bar never closes anything itself.
//
// SetClean(i, false) shows the name with one star in front ("*Name"; a name
// that already begins with a star keeps the single star), SetClean(i, true)
// the plain name. SetTabText renames a tab without the star until the next
// SetClean. After every insertion, removal and move each close button
// reports the index of its own tab. GUI thread only.

#include "KWB/Widgets/ImageButton.h"

#include <QLabel>
#include <QTabBar>

class QSignalMapper;

namespace Corvanta {
namespace KWB {

class MainTabBar : public QTabBar {
    Q_OBJECT

public:
    class Label;
    class CloseButton;

    explicit MainTabBar(QWidget* parent = nullptr);
    ~MainTabBar() override;

    // Called right after a tab was inserted at `index`.
    void TabInserted(bool current, int index);
    void SetClean(int index, bool clean);
    void SetTabText(int index, const QString& text);

    void SetStyleSheet();
    void setStyleSheet(const QString& styleSheet) { QWidget::setStyleSheet(styleSheet); }

    Label* GetLabel(int index) const;
    CloseButton* GetCloseButton(int index) const;

protected:
    void tabRemoved(int index) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnButtonClicked(int index);
    void OnTabMoved(int from, int to);

private:
    void Remap(int first, int last);

    QSignalMapper* m_signalMapper;
};

// A tab's name.
class MainTabBar::Label : public QLabel {
    Q_OBJECT
public:
    Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;
    // White for the current tab, grey for the others.
    void SetColor(bool current);
};

// A tab's close button.
class MainTabBar::CloseButton : public ImageButton {
    Q_OBJECT
public:
    explicit CloseButton(QWidget* parent = nullptr);
    ~CloseButton() override;
};

} // namespace KWB
} // namespace Corvanta
