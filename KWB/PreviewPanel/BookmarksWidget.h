#pragma once
// The Bookmarks page of the preview dock: a menu button above the tree of
// the current PDF document's bookmarks. A click goes to the bookmark's page
// (BookmarkItemClicked) or, without a usable page, runs its action through
// the view's action executer; expanding and collapsing writes the open state
// back into the document; the last clicked bookmark can carry a second icon;
// "Hide After Use" folds the dock after each click; the tree shows in three
// text sizes. The commands are actions 185 to 192 of the registry. A display
// change never writes a title: a title is written only when an item's text
// differs from the title its bookmark holds. GUI thread only.

#include "KWB/ModeManager/ModeObjectItem.h"
#include "KWB/Widgets/TreeWidget.h"

#include <QFont>
#include <QIcon>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

namespace Corvanta {
namespace KWB {

class Action;
class BookmarkItem;
class IReadOnlyDoc;
class MainDocView;
class ModeManager;

class BookmarkTreeWidget : public TreeWidget {
    Q_OBJECT

public:
    explicit BookmarkTreeWidget(QWidget* parent = nullptr);
    ~BookmarkTreeWidget() override;

    QTreeWidgetItem* ItemFromIndex(const QModelIndex& index) const { return itemFromIndex(index); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class BookmarksWidget : public QWidget, public ModeObjectItem {
    Q_OBJECT

public:
    BookmarksWidget(ModeManager* modeManager, QWidget* parent = nullptr);
    ~BookmarksWidget() override;

    void SetDoc(IReadOnlyDoc* doc);
    void SetCurrentMainDocView(MainDocView* view);
    void RefreshBookmarks();
    void AddTopLevelBookmarkItem(BookmarkItem* item);
    void ExpandOpenedChildren(BookmarkItem* item);
    bool TopLevelBookmarksExpandable() const;
    void ShowEditOptions(bool) {}

    BookmarkTreeWidget* GetTree() const { return m_tree; }
    QTreeWidgetItem* GetMarkedItem() const { return m_markedItem; }
    QIcon GetItemIcon() const { return m_itemIcon; }
    QIcon GetMarkingIcon() const { return m_markingIcon; }
    QFont GetBaseFont() const { return m_baseFont; }

public slots:
    void ClearAllBookmarks();
    void ExpandCurrentBookmark();
    void ExpandCollapseTopLevelBookmarks();
    void HighlightCurrentBookmark(bool toggled);
    void HideAfterUse();
    void GoToBookmark() const;
    void SetTextSmall();
    void SetTextMedium();
    void SetTextLarge();
    void CollapseExpandSwitcher(QTreeWidgetItem* item);
    void SetActNameCollapseExpand(QTreeWidgetItem* item);
    void SetExpandCurrentAct(QTreeWidgetItem* item);
    void ChangeIconForCurrentItem(QTreeWidgetItem* item);
    void GoToPage(QTreeWidgetItem* item) const;
    void AddBookmarkForNewPage(quint32) {}
    void AddNewBookmark();
    void RenameBookmark();
    void RenameBookmark(QModelIndex topLeft, QModelIndex bottomRight);
    void SetDestination();
    void ItemSelectionChanged();

signals:
    void BookmarkItemClicked(quint32 PageNo) const;
    void HideAfterItemClick();

private:
    Action* Command(unsigned int id) const;
    void SetCommandText(unsigned int id, const char* text) const;
    void SetCommandEnabled(unsigned int id, bool enabled) const;
    void ApplyTextSize(double factor, unsigned int checkedId);

    BookmarkTreeWidget* m_tree;
    QTreeWidgetItem* m_markedItem = nullptr;
    QFont m_baseFont;
    QIcon m_markingIcon;
    QIcon m_itemIcon;
    IReadOnlyDoc* m_doc = nullptr;
    QPointer<MainDocView> m_view;
};

} // namespace KWB
} // namespace Corvanta
