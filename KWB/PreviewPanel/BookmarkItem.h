#pragma once
// The items of the bookmarks tree. BookmarkItem is the abstract item the
// panel works with; PdfBookmarkItemView is one item over one bookmark model
// of a PDF document, built with all its descendants at once, depth first.
//
// The outline comes from the file, so the build is guarded: an item whose
// outline item is one of its own ancestors (a /First leading back up) or
// that lies deeper than MaxDepth is not made; the branch ends there with a
// log line and the rest of the tree shows. Item texts are plain text and
// never change after construction. GUI thread only.

#include <QIcon>
#include <QString>
#include <QTreeWidgetItem>
#include <QVector>

namespace Corvanta {
namespace KWB {

class BookmarkItemModel;
class PDFAction;

class BookmarkItem : public QTreeWidgetItem {
public:
    BookmarkItem() : QTreeWidgetItem(0) {}
    ~BookmarkItem() override = default;

    virtual PDFAction* GetAction() const = 0;
    virtual QString GetName() const = 0;
    virtual quint32 GetDestinationPageNo() = 0;
    virtual bool IsExpanded() const = 0;
    virtual void SetName(QString name) = 0;
    virtual void SetDestinationPageNo(unsigned int pageNo) = 0;
    virtual void SetExpanded(bool expanded) = 0;
    virtual void SetIconForAllChildren(const QIcon& icon) = 0;
    virtual BookmarkItem* AddChild(QString name, unsigned int pageNo) = 0;
    virtual void LoadChildren() = 0;
};

class PdfBookmarkItemView : public BookmarkItem {
public:
    // Deeper nesting than any real outline; a deeper branch is damage.
    static constexpr int MaxDepth = 256;

    explicit PdfBookmarkItemView(BookmarkItemModel* model);
    ~PdfBookmarkItemView() override;

    PDFAction* GetAction() const override;
    QString GetName() const override;
    quint32 GetDestinationPageNo() override;
    bool IsExpanded() const override;
    void SetName(QString name) override;
    void SetDestinationPageNo(unsigned int pageNo) override;
    void SetExpanded(bool expanded) override;
    void SetIconForAllChildren(const QIcon& icon) override;
    BookmarkItem* AddChild(QString name, unsigned int pageNo) override;
    void LoadChildren() override;

    BookmarkItemModel* GetModel() const { return m_model; }

private:
    // A child: its ancestors' outline keys (this item's included).
    PdfBookmarkItemView(BookmarkItemModel* model, QVector<quint64> ancestors);

    BookmarkItemModel* m_model;
    quint32 m_pageNo = 0;
    QVector<quint64> m_ancestors;
};

} // namespace KWB
} // namespace Corvanta
