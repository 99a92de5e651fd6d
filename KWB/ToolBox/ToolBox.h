#pragma once
// An accordion of pages: a column of headers (ToolBoxButton), each followed
// by its page's widget in a scroll area of the kit's own (ToolBoxScrollArea),
// of which at most one is open.
//
// With the active item policy on (the default) adding pages opens none, a
// click on a closed page's header opens it (CurrentChanged(index)) and a
// click on the open page's header closes it, leaving no page open
// (ToolBoxPanelCollapsed(index), CurrentIndex() -1). With the policy off the
// first page added opens at once and the open page stays open when its
// header is clicked. Inserting a page at or before the open page keeps that
// page open and current at its new index (CurrentChanged(new index)) under
// either policy. Removing the open page opens page 0; removing the last page
// emits CurrentChanged(-1); a page whose widget is destroyed is removed the
// same way. Disabling the open page moves to the nearest enabled page (below
// first), or, when none is enabled, with the policy on closes it.
//
// The tool box is mode-aware: a mode change writes the table's row for the
// new pair onto it as properties and then emits InteractionModeChanged.
//
// Each page record belongs to the tool box; headers and scroll areas are its
// children, page widgets children of their scroll area's viewport.

#include "KWB/ModeManager/ModeObjectItem.h"

#include <QAbstractButton>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPixmap>

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class ToolBoxScrollArea;

class ToolBoxButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr const char* leftImage = ":/Images/ToolBox/panel_header_left.png";
    static constexpr const char* stretchImage = ":/Images/ToolBox/panel_header_stretch.png";
    static constexpr const char* rightImage = ":/Images/ToolBox/panel_header_right.png";
    static constexpr const char* openArrowImage = ":/Images/ToolBox/panel_header_open.png";
    static constexpr const char* closedArrowImage = ":/Images/ToolBox/panel_header_closed.png";

    explicit ToolBoxButton(QWidget* parent = nullptr);
    ~ToolBoxButton() override;

    bool IsSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    QPixmap m_left;
    QPixmap m_stretch;
    QPixmap m_right;
    QPixmap m_openArrow;
    QPixmap m_closedArrow;
};

class ToolBox : public QFrame, public ModeObjectItem {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ CurrentIndex WRITE SetCurrentIndex NOTIFY CurrentChanged)
    Q_PROPERTY(int count READ Count)

public:
    struct Page {
        ToolBoxButton* button = nullptr;
        ToolBoxScrollArea* scrollArea = nullptr;
        QWidget* widget = nullptr;

        bool operator==(const Page& other) const { return widget == other.widget; }
    };

    explicit ToolBox(ModeManager* manager, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ToolBox() override;

    int AddItem(QWidget* widget, const QString& text) { return InsertItem(-1, widget, QIcon(), text); }
    int AddItem(QWidget* widget, const QIcon& icon, const QString& text) { return InsertItem(-1, widget, icon, text); }
    int InsertItem(int index, QWidget* widget, const QString& text) { return InsertItem(index, widget, QIcon(), text); }
    int InsertItem(int index, QWidget* widget, const QIcon& icon, const QString& text);
    void RemoveItem(int index);

    int Count() const { return m_pages.size(); }
    int IndexOf(QWidget* widget) const;
    QWidget* Widget(int index) const;
    int CurrentIndex() const;
    QWidget* CurrentWidget() const;

    void SetItemEnabled(int index, bool enabled);
    bool IsItemEnabled(int index) const;
    void SetItemText(int index, const QString& text);
    void SetItemIcon(int index, const QIcon& icon);
    void SetItemToolTip(int index, const QString& toolTip);
    QString ItemText(int index) const;
    QIcon ItemIcon(int index) const;
    QString ItemToolTip(int index) const;

    bool GetActiveItemPolicy() const { return m_activeItemPolicy; }
    void SetActiveItemPolicy(bool on) { m_activeItemPolicy = on; }

    Page* GetPage(QWidget* widget) const;
    Page* GetPage(int index);
    const Page* GetPage(int index) const;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

public slots:
    void SetCurrentIndex(int index);
    void SetCurrentWidget(QWidget* widget) { SetCurrentIndex(IndexOf(widget)); }

signals:
    void CurrentChanged(int panelId);
    void ToolBoxPanelCollapsed(int panelId);
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void itemInserted(int index);
    virtual void itemRemoved(int index);

private slots:
    void ButtonClicked();
    void WidgetDestroyed(QObject* object);

private:
    void Relayout();
    void UpdateTabs();
    int IndexOfPage(const Page* page) const;

    bool m_activeItemPolicy = true;
    QWidget* m_spacer;
    QVBoxLayout* m_layout;
    QList<Page*> m_pages;
    Page* m_current = nullptr;
};

} // namespace KWB
} // namespace Corvanta
