/*
 * Mirrors a document's outline as tree items. The constructor records the item's own key and then
 * calls LoadChildren, which constructs a child for each kid and passes the keys down, so one
 * construction builds the whole branch. Later reads and edits go to the model, with only the page
 * number cached here. The models are not deleted by the items.
 */
#include "KWB/PreviewPanel/BookmarkItem.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/PreviewPanel/Model/BookmarkItemModel.h"

#include <QTreeWidget>

namespace Corvanta {
namespace KWB {

PdfBookmarkItemView::PdfBookmarkItemView(BookmarkItemModel* model) : PdfBookmarkItemView(model, QVector<quint64>()) {}

PdfBookmarkItemView::PdfBookmarkItemView(BookmarkItemModel* model, QVector<quint64> ancestors)
    : m_model(model), m_ancestors(std::move(ancestors))
{
    setText(0, m_model ? m_model->GetTitle() : QString());
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (m_model) {
        // Appended before LoadChildren runs, since the children receive this list. A key of 0 is
        // added too, which keeps the list's size equal to the item's depth.
        const quint64 key = m_model->GetKey();
        m_ancestors.append(key);
    }
    LoadChildren();
}

PdfBookmarkItemView::~PdfBookmarkItemView() = default;

void PdfBookmarkItemView::LoadChildren()
{
    if (!m_model)
        return;
    const QVector<BookmarkItemModel*> kids = m_model->GetKids();
    if (kids.isEmpty())
        return;
    // A top item has size 1, so an item at level 256 is still shown but gets no children.
    if (m_ancestors.size() >= MaxDepth) {
        KWB_LOG << Message("Damaged outline: bookmarks nested deeper than") << Message(unsigned(MaxDepth))
                << Message("are not shown");
        return;
    }
    for (BookmarkItemModel* kid : kids) {
        if (!kid)
            continue;
        const quint64 key = kid->GetKey();
        // Key 0 never counts as a repeat, so only MaxDepth ends a chain of such items. Siblings
        // are not compared, only ancestors.
        if (key != 0 && m_ancestors.contains(key)) {
            KWB_LOG << Message("Damaged outline: a bookmark leads back to one of its ancestors; that branch ends here");
            continue;
        }
        addChild(new PdfBookmarkItemView(kid, m_ancestors));
    }
}

PDFAction* PdfBookmarkItemView::GetAction() const
{
    return m_model ? m_model->GetAction() : nullptr;
}

QString PdfBookmarkItemView::GetName() const
{
    return m_model ? m_model->GetTitle() : QString();
}

quint32 PdfBookmarkItemView::GetDestinationPageNo()
{
    // Zero means not yet known, so a model that answers 0 is asked again on the next call.
    if (m_pageNo == 0 && m_model)
        m_pageNo = m_model->GetDestinationPageNo(nullptr);
    return m_pageNo;
}

bool PdfBookmarkItemView::IsExpanded() const
{
    return m_model && m_model->IsOpen(nullptr);
}

void PdfBookmarkItemView::SetName(QString name)
{
    if (m_model)
        m_model->SetTitle(name, nullptr);
}

void PdfBookmarkItemView::SetDestinationPageNo(unsigned int pageNo)
{
    if (!m_model)
        return;
    m_model->SetDestinationPageNo(pageNo, nullptr);
    // Read back so that the cache holds what the model now reports, not the number passed in.
    m_pageNo = m_model->GetDestinationPageNo(nullptr);
}

void PdfBookmarkItemView::SetExpanded(bool expanded)
{
    if (m_model)
        m_model->Open(expanded, nullptr);
    // An item not yet in a tree has no view to change; only the model takes the state.
    if (QTreeWidget* tree = treeWidget()) {
        if (expanded)
            tree->expandItem(this);
        else
            tree->collapseItem(this);
    }
}

void PdfBookmarkItemView::SetIconForAllChildren(const QIcon& icon)
{
    // Iterative: the tree is finite and acyclic, but may be deep.
    QVector<QTreeWidgetItem*> pending;
    // Starts from the children, so this item's own icon is left unchanged.
    for (int i = 0; i < childCount(); ++i)
        pending.append(child(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        item->setData(0, Qt::DecorationRole, icon);
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
}

BookmarkItem* PdfBookmarkItemView::AddChild(QString name, unsigned int pageNo)
{
    if (!m_model)
        return nullptr;
    BookmarkItemModel* added = m_model->AddKid(pageNo, name, nullptr);
    if (!added)
        return nullptr;
    auto* item = new PdfBookmarkItemView(added, m_ancestors);
    // The new item goes in front of the existing children.
    insertChild(0, item);
    return item;
}

} // namespace KWB
} // namespace Corvanta
