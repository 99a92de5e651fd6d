/*
 * Fills a tree from the models a PdfDocument hands out and keeps the caption, enabled and checked
 * state of the shared actions in step with it. SetDoc leads to RefreshBookmarks, which empties the
 * tree and wraps each top-level model in a PdfBookmarkItemView. A click runs five slots in the
 * order the constructor connects them: icon, navigation, hiding, then the enabled state and
 * caption of the expand command. Edited text comes back through dataChanged to RenameBookmark,
 * expanding and collapsing through CollapseExpandSwitcher. Actions are looked up by id at each
 * use, and a null result is skipped.
 */
#include "KWB/PreviewPanel/BookmarksWidget.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/PreviewPanel/AddNewBookmarkDialog.h"
#include "KWB/PreviewPanel/BookmarkItem.h"
#include "KWB/PreviewPanel/Model/BookmarkItemModel.h"
#include "KWB/Util/Icons.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/BasicShowHidePanelWidget.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Wrappers/Actions/ActionExecuter.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// The path holds a %1 that takes the string from GetUIScaledResourceFormat. The loaded icon is
// copied out by value before the unique_ptr frees it, and a null result becomes an empty QIcon, so
// callers need no check.
QIcon LoadIcon(const char* path)
{
    const std::unique_ptr<QIcon> icon =
        GetIcon(QString::fromLatin1(path).arg(GetUIScaledResourceFormat()), GetUIScaledSize(16), GetUIScaledSize(16));
    return icon ? *icon : QIcon();
}

} // namespace

// ------------------------------------------------------------------- tree

BookmarkTreeWidget::BookmarkTreeWidget(QWidget* parent) : TreeWidget(parent)
{
    setIconSize(QSize(GetUIScaledSize(16), GetUIScaledSize(16)));
}

BookmarkTreeWidget::~BookmarkTreeWidget() = default;

// A right press bypasses the base handler and makes the item under the cursor current, so the
// context menu commands, which work on the current item, act on the one pointed at. On empty space
// the selection is cleared, which makes ItemSelectionChanged disable 185 and 192.
void BookmarkTreeWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        TreeWidget::mousePressEvent(event);
        return;
    }
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item)
        clearSelection();
    else
        setCurrentItem(item);
}

// ------------------------------------------------------------------ panel

BookmarksWidget::BookmarksWidget(ModeManager* modeManager, QWidget* parent)
    : QWidget(parent), ModeObjectItem(modeManager), m_tree(new BookmarkTreeWidget(this))
{
    setStyleSheet(QStringLiteral("QMenu{font-family: \"Tahoma\";font-size: %1px;}").arg(GetUIScaledSize(11)));
    setMinimumWidth(GetUIScaledSize(220));
    m_markingIcon = LoadIcon(":/Images/PreviewPanel/Bookmarks/bookmarks_16x16_off.%1");
    m_itemIcon = LoadIcon(":/Images/PreviewPanel/Bookmarks/bookmarks_16x16.%1");

    const struct {
        unsigned int id;
        const char* text;
        bool checkable;
    } commands[] = {{185, "Expand Current Bookmark", false},
                    {186, "Expand Top Level Bookmark", false},
                    {187, "Highlight Current Bookmark", true},
                    {188, "Hide After Use", true},
                    {189, "Small Fonts", true},
                    {190, "Medium Fonts", true},
                    {191, "Large Fonts", true},
                    {192, "Go to Bookmark", false}};
    // Checkable has to be set here, ahead of the setChecked below, because only a checkable
    // QAction can be checked.
    for (const auto& command : commands) {
        if (Action* action = Command(command.id)) {
            action->setText(tr(command.text));
            action->setCheckable(command.checkable);
        }
    }
    if (Action* medium = Command(MediumBookmarkFontsAction))
        medium->setChecked(true);
    if (Action* a = Command(ExpandCurrentBookmarkAction))
        connect(a, &QAction::triggered, this, &BookmarksWidget::ExpandCurrentBookmark);
    if (Action* a = Command(ExpandTopLevelBookmarksAction))
        connect(a, &QAction::triggered, this, &BookmarksWidget::ExpandCollapseTopLevelBookmarks);
    // This one listens to toggled, which also fires when code changes the check state. The size
    // commands use triggered, which setChecked does not emit, so ApplyTextSize can set their check
    // marks without running their slots again.
    if (Action* a = Command(HighlightCurrentBookmarkAction))
        connect(a, &QAction::toggled, this, &BookmarksWidget::HighlightCurrentBookmark);
    if (Action* a = Command(SmallBookmarkFontsAction))
        connect(a, &QAction::triggered, this, &BookmarksWidget::SetTextSmall);
    if (Action* a = Command(MediumBookmarkFontsAction))
        connect(a, &QAction::triggered, this, &BookmarksWidget::SetTextMedium);
    if (Action* a = Command(LargeBookmarkFontsAction))
        connect(a, &QAction::triggered, this, &BookmarksWidget::SetTextLarge);
    if (Action* a = Command(GoToBookmarkAction))
        connect(a, &QAction::triggered, this, &BookmarksWidget::GoToBookmark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(GetUIScaledSize(10));
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    auto* menuButton = new BasicShowHidePanelWidget::MenuButton(this);
    auto* menu = new Menu(this);
    auto addCommand = [this](Menu* target, unsigned int id) {
        if (Action* action = Command(id))
            target->addAction(action);
    };
    addCommand(menu, 185);
    addCommand(menu, 186);
    menu->addSeparator();
    addCommand(menu, 187);
    addCommand(menu, 188);
    menu->addSeparator();
    auto* sizes = new Menu(tr("Font Size"), menu);
    addCommand(sizes, 189);
    addCommand(sizes, 190);
    addCommand(sizes, 191);
    menu->addMenu(sizes);
    menu->addSeparator();
    addCommand(menu, 192);
    menuButton->setMenu(menu);
    row->addWidget(menuButton);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(m_tree);

    m_tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tree->header()->hide();
    connect(m_tree, &QTreeWidget::itemClicked, this, &BookmarksWidget::ChangeIconForCurrentItem);
    connect(m_tree, &QTreeWidget::itemClicked, this, &BookmarksWidget::GoToPage);
    connect(m_tree, &QTreeWidget::itemClicked, this, &BookmarksWidget::HideAfterUse);
    connect(m_tree, &QTreeWidget::itemClicked, this, &BookmarksWidget::SetExpandCurrentAct);
    connect(m_tree, &QTreeWidget::itemClicked, this, &BookmarksWidget::SetActNameCollapseExpand);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &BookmarksWidget::CollapseExpandSwitcher);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &BookmarksWidget::CollapseExpandSwitcher);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &BookmarksWidget::ItemSelectionChanged);
    // dataChanged fires for a change in any role, icons included, so RenameBookmark has to sort
    // out the real title edits. The lambda picks the overload that takes indexes.
    connect(
        m_tree->model(), &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) { RenameBookmark(topLeft, bottomRight); });
    for (unsigned int id : {192u, 185u, 186u})
        if (Action* action = Command(id))
            m_tree->addAction(action);
    // With this policy Qt builds the context menu from the actions added to the tree just above,
    // the same objects the menu button shows, so their captions and enabled states agree.
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Ignored makes the layout disregard this widget's width hint; the scaled minimum of 220 set
    // above is still the lower limit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
}

BookmarksWidget::~BookmarksWidget() = default;

// Gives null for id 0, without a registry for the mode manager, or when GetAction finds nothing.
// Callers must test the result.
Action* BookmarksWidget::Command(unsigned int id) const
{
    if (id == 0)
        return nullptr;
    ActionManager* registry = ActionManager::GetInstance(GetModeManager());
    return registry ? registry->GetAction(id) : nullptr;
}

void BookmarksWidget::SetCommandText(unsigned int id, const char* text) const
{
    if (Action* action = Command(id))
        action->setText(tr(text));
}

void BookmarksWidget::SetCommandEnabled(unsigned int id, bool enabled) const
{
    if (Action* action = Command(id))
        action->setEnabled(enabled);
}

void BookmarksWidget::SetDoc(IReadOnlyDoc* doc)
{
    // m_doc is a plain pointer, unlike the QPointer m_view, so it is not reset when the document
    // goes away: the caller must pass another document or null first.
    m_doc = doc;
    RefreshBookmarks();
}

void BookmarksWidget::SetCurrentMainDocView(MainDocView* view)
{
    m_view = view;
}

void BookmarksWidget::ClearAllBookmarks()
{
    m_tree->clear();
    // clear() has deleted the items, and m_markedItem pointed at one of them. Without this reset
    // the next click would set an icon on a deleted item.
    m_markedItem = nullptr;
}

void BookmarksWidget::RefreshBookmarks()
{
    ClearAllBookmarks();
    // Both the type and the cast must fit. No document or another kind of document leaves the tree
    // empty and returns with the commands as they were.
    auto* pdf = m_doc && m_doc->GetType() == 0 ? qobject_cast<PdfDocument*>(m_doc) : nullptr;
    if (!pdf)
        return;
    const QVector<BookmarkItemModel*> models = pdf->GetBookmarks(nullptr);
    if (models.isEmpty()) {
        // A PDF without bookmarks leaves nothing to act on. The three text size commands are left
        // out of the list and keep their state.
        for (unsigned int id : {185u, 186u, 187u, 188u, 192u})
            SetCommandEnabled(id, false);
        return;
    }
    for (BookmarkItemModel* model : models)
        if (model)
            AddTopLevelBookmarkItem(new PdfBookmarkItemView(model));
    // Decided after all items are in, from the whole tree, so it overrides what
    // AddTopLevelBookmarkItem set for 186 along the way.
    SetCommandEnabled(186, TopLevelBookmarksExpandable());
}

void BookmarksWidget::AddTopLevelBookmarkItem(BookmarkItem* item)
{
    if (!item)
        return;
    // The icons go on before the item joins the tree. An item without a view raises no
    // dataChanged, so RenameBookmark is not called for it. addTopLevelItem then gives the tree
    // ownership.
    item->setData(0, Qt::DecorationRole, m_itemIcon);
    item->SetIconForAllChildren(m_itemIcon);
    m_tree->addTopLevelItem(item);
    Action* expandCurrent = Command(ExpandCurrentBookmarkAction);
    Action* expandTop = Command(ExpandTopLevelBookmarksAction);
    // Undoes the disabling done for a document without bookmarks: when both expand commands are
    // off, the first item with children switches the five commands on again. Later items find them
    // enabled and skip this.
    if (qobject_cast<PdfDocument*>(m_doc) && item->childCount() > 0 && expandCurrent && expandTop &&
        !expandCurrent->isEnabled() && !expandTop->isEnabled()) {
        SetCommandEnabled(192, true);
        expandCurrent->SetEnabled(true);
        SetCommandEnabled(186, true);
        SetCommandEnabled(188, true);
        SetCommandEnabled(187, true);
    }
    // IsExpanded is the bookmark's own state, isExpanded the tree's. The tree can expand an item
    // only once it belongs to it, so this follows addTopLevelItem.
    if (item->IsExpanded())
        m_tree->expandItem(item);
    ExpandOpenedChildren(item);
    m_baseFont = m_tree->font();
}

void BookmarksWidget::ExpandOpenedChildren(BookmarkItem* item)
{
    if (!item)
        return;
    // Iterative, depth first; the tree is built acyclic and depth-limited.
    QVector<QTreeWidgetItem*> pending;
    // Children are pushed last to first because takeLast pops from the end: for A, B, C the list
    // holds C, B, A, so A and its descendants are handled before B. The item itself is left to the
    // caller.
    for (int i = item->childCount() - 1; i >= 0; --i)
        pending.append(item->child(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem* current = pending.takeLast();
        auto* bookmark = dynamic_cast<BookmarkItem*>(current);
        if (bookmark && bookmark->IsExpanded())
            m_tree->expandItem(current);
        // Children are queued even under a closed item, so a nested open state is in place when
        // the user opens the branch later.
        for (int i = current->childCount() - 1; i >= 0; --i)
            pending.append(current->child(i));
    }
}

bool BookmarksWidget::TopLevelBookmarksExpandable() const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->childCount() > 0)
            return true;
    return false;
}

void BookmarksWidget::ExpandCurrentBookmark()
{
    auto* item = dynamic_cast<BookmarkItem*>(m_tree->currentItem());
    if (!item)
        return;
    if (item->isExpanded()) {
        item->SetExpanded(false);
        SetCommandText(ExpandCurrentBookmarkAction, "Expand Current Bookmark");
    } else {
        item->SetExpanded(true);
        SetCommandText(ExpandCurrentBookmarkAction, "Collapse Current Bookmark");
    }
}

void BookmarksWidget::ExpandCollapseTopLevelBookmarks()
{
    // One open top-level item is enough to choose collapsing. With five items and one open, the
    // first run closes that one and the next run opens all five.
    bool anyExpanded = false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        anyExpanded = anyExpanded || m_tree->topLevelItem(i)->isExpanded();
    if (anyExpanded) {
        // No state is written here: each item that closes raises itemCollapsed, and
        // CollapseExpandSwitcher passes the closed state to the bookmark.
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            m_tree->collapseItem(m_tree->topLevelItem(i));
        SetCommandText(ExpandTopLevelBookmarksAction, "Expand Top Level Bookmark");
        SetCommandText(ExpandCurrentBookmarkAction, "Expand Current Bookmark");
        // The current item may sit inside a branch that has just closed. Moving to the first
        // top-level item puts it on a visible row.
        if (m_tree->topLevelItemCount() > 0)
            m_tree->setCurrentItem(m_tree->topLevelItem(0));
        return;
    }
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        m_tree->expandItem(top);
        // The state has to be passed on here, because CollapseExpandSwitcher returns early for an
        // expanded top-level item. It is read back from the tree instead of being taken as true.
        if (auto* bookmark = dynamic_cast<BookmarkItem*>(top))
            bookmark->SetExpanded(top->isExpanded());
    }
    SetCommandText(ExpandTopLevelBookmarksAction, "Collapse Top Level Bookmark");
    SetCommandText(ExpandCurrentBookmarkAction, "Collapse Current Bookmark");
}

void BookmarksWidget::CollapseExpandSwitcher(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const bool topLevel = !item->parent();
    if (topLevel && item->isExpanded()) {
        SetCommandText(ExpandTopLevelBookmarksAction, "Collapse Top Level Bookmark");
        return;
    }
    // Reached by nested items in both directions, but by top-level items only when they close.
    if (auto* bookmark = dynamic_cast<BookmarkItem*>(item))
        bookmark->SetExpanded(item->isExpanded());
    if (topLevel)
        SetCommandText(ExpandTopLevelBookmarksAction, "Expand Top Level Bookmark");
}

void BookmarksWidget::SetActNameCollapseExpand(QTreeWidgetItem* item)
{
    // Clicking an item that is already selected raises no selection change, so the caption is
    // refreshed on clicks as well as in ItemSelectionChanged.
    if (item)
        SetCommandText(ExpandCurrentBookmarkAction,
                       item->isExpanded() ? "Collapse Current Bookmark" : "Expand Current Bookmark");
}

void BookmarksWidget::SetExpandCurrentAct(QTreeWidgetItem* item)
{
    SetCommandEnabled(185, item && item->childCount() > 0);
}

void BookmarksWidget::ItemSelectionChanged()
{
    // The selection is tested before the current item because clearSelection leaves the current
    // item in place; after a right click on empty space there is still one, though nothing is
    // selected.
    if (m_tree->selectedItems().isEmpty()) {
        SetCommandEnabled(185, false);
        SetCommandEnabled(192, false);
        return;
    }
    QTreeWidgetItem* current = m_tree->currentItem();
    if (!current)
        return;
    SetCommandEnabled(185, current->childCount() > 0);
    SetCommandText(ExpandCurrentBookmarkAction,
                   current->isExpanded() ? "Collapse Current Bookmark" : "Expand Current Bookmark");
    SetCommandEnabled(192, true);
}

void BookmarksWidget::GoToPage(QTreeWidgetItem* treeItem) const
{
    auto* item = dynamic_cast<BookmarkItem*>(treeItem);
    if (!item)
        return;
    // Page numbers start at 1 and 0 means no page. In a document of 10 pages, 10 is emitted, while
    // 0 or 11 falls through to the bookmark's action.
    const quint32 pageNo = item->GetDestinationPageNo();
    if (pageNo != 0 && m_doc && m_doc->GetPageCount() >= pageNo) {
        emit BookmarkItemClicked(pageNo);
        return;
    }
    // The action runs after the click: one that opens or replaces a document
    // rebuilds this tree, and the click's other handlers still use the item.
    // GetAction makes the action for this run; the executer deletes it.
    if (ActionExecuter* executer = m_view ? m_view->GetActionExecuter() : nullptr)
        executer->ExecuteQueued(item->GetAction(), true);
}

void BookmarksWidget::GoToBookmark() const
{
    if (QTreeWidgetItem* current = m_tree->currentItem())
        GoToPage(current);
}

void BookmarksWidget::HideAfterUse()
{
    Action* hide = Command(HideBookmarksAfterUseAction);
    if (hide && hide->isChecked())
        emit HideAfterItemClick();
}

void BookmarksWidget::ChangeIconForCurrentItem(QTreeWidgetItem* item)
{
    Action* highlight = Command(HighlightCurrentBookmarkAction);
    if (!highlight || !highlight->isChecked()) {
        // The clicked item is remembered even with highlighting off, so that switching it on later
        // can mark the last clicked bookmark at once.
        m_markedItem = item;
        return;
    }
    // The old item gets its plain icon back before the new one is marked. In this order a second
    // click on the same item still ends with the marking icon.
    if (m_markedItem)
        m_markedItem->setData(0, Qt::DecorationRole, m_itemIcon);
    m_markedItem = item;
    if (m_markedItem)
        m_markedItem->setData(0, Qt::DecorationRole, m_markingIcon);
}

void BookmarksWidget::HighlightCurrentBookmark(bool toggled)
{
    if (!m_markedItem)
        return;
    m_markedItem->setData(0, Qt::DecorationRole, toggled ? m_markingIcon : m_itemIcon);
}

void BookmarksWidget::ApplyTextSize(double factor, unsigned int checkedId)
{
    QFont font = m_baseFont;
    // A font sized in pixels reports a point size of -1 and is left unscaled. Rounding is
    // downwards: from 9 points, 0.9 gives 8.1 and so 8, and 1.5 gives 13.5 and so 13. Factor 1.0
    // keeps the base font exactly.
    if (factor != 1.0 && font.pointSizeF() > 0)
        font.setPointSize(int(std::floor(font.pointSizeF() * factor)));
    m_tree->setFont(font);
    m_tree->update();
    // Makes the three sizes behave as one exclusive choice. Triggering the size already checked
    // would uncheck it, and this sets it again.
    for (unsigned int id : {189u, 190u, 191u})
        if (Action* action = Command(id))
            action->setChecked(id == checkedId);
}

void BookmarksWidget::SetTextSmall()
{
    ApplyTextSize(0.9, 189);
}

void BookmarksWidget::SetTextMedium()
{
    ApplyTextSize(1.0, 190);
}

void BookmarksWidget::SetTextLarge()
{
    ApplyTextSize(1.5, 191);
}

void BookmarksWidget::AddNewBookmark()
{
    auto* dialog = new AddNewBookmarkDialog(this);
    if (dialog->exec() == QDialog::Accepted) {
        const QString name = dialog->BookmarkName();
        const quint32 pageNo = dialog->PageNumber();
        auto* pdf = qobject_cast<PdfDocument*>(m_doc);
        // With nothing selected the new bookmark goes to the top level; otherwise it becomes a
        // child of the current item. A missing document also ends in the first branch, since
        // qobject_cast gives null for null.
        if (!pdf) {
            KWB_LOG << Message("No bookmark added: the document is not a PDF document");
        } else if (m_tree->selectedItems().isEmpty()) {
            if (BookmarkItemModel* model = pdf->AddBookmark(name, pageNo, nullptr)) {
                auto* item = new PdfBookmarkItemView(model);
                item->setData(0, Qt::DecorationRole, m_itemIcon);
                m_tree->addTopLevelItem(item);
                SetCommandEnabled(188, true);
                SetCommandEnabled(187, true);
                m_tree->update();
            } else {
                KWB_LOG << Message("No bookmark added for page") << Message(pageNo);
            }
        } else if (auto* current = dynamic_cast<BookmarkItem*>(m_tree->currentItem())) {
            if (BookmarkItem* child = current->AddChild(name, pageNo)) {
                if (Action* expandCurrent = Command(ExpandCurrentBookmarkAction))
                    expandCurrent->SetEnabled(true);
                child->setData(0, Qt::DecorationRole, m_itemIcon);
                SetCommandEnabled(188, true);
                SetCommandEnabled(187, true);
                SetCommandEnabled(192, true);
            } else {
                KWB_LOG << Message("No bookmark added for page") << Message(pageNo);
            }
        }
    }
    // Recounted from the tree even after a cancelled dialog. A first child under a childless
    // top-level item is what can turn this command on.
    SetCommandEnabled(186, TopLevelBookmarksExpandable());
}

void BookmarksWidget::RenameBookmark()
{
    // Only opens the editor in the row. The typed text arrives later through dataChanged in the
    // other overload, which stores it.
    m_tree->edit(m_tree->currentIndex());
}

void BookmarksWidget::RenameBookmark(QModelIndex topLeft, QModelIndex)
{
    auto* item = dynamic_cast<BookmarkItem*>(m_tree->ItemFromIndex(topLeft));
    if (!item)
        return;
    // QTreeWidgetItem keeps edit and display text as one value, so the display role already holds
    // what was typed.
    const QString text = m_tree->model()->data(topLeft, Qt::DisplayRole).toString();
    // Icons and other display changes arrive here too: they write nothing.
    if (text != item->GetName())
        item->SetName(text);
}

void BookmarksWidget::SetDestination()
{
    auto* item = dynamic_cast<BookmarkItem*>(m_tree->currentItem());
    // The bookmark takes the page the view shows now. m_view becomes null by itself when the view
    // is deleted, and then nothing is written.
    if (item && m_view)
        item->SetDestinationPageNo(m_view->GetCurrentPageNo());
}

} // namespace KWB
} // namespace Corvanta
