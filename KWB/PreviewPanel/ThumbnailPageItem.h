#pragma once
// One page in the thumbnail area: a square cell of 150 × 150 interface
// units holding the page image fitted into it, the page number below, and
// the marks for selection, keyboard focus and custom-spreadsheet range
// colour. A left click selects the page through the area (a Control-click in
// the custom spreadsheet mode adds it to the range selection); the context
// menu offers the two size commands, or in the custom spreadsheet mode the
// range commands. The image turns inside the square by the rotation the view
// gives; the square never turns.
//
// A page whose crop box has no width, no height or a side that is not finite
// shows a white cell (and asks for a one-pixel render). GUI thread only.

#include "KWB/Actions/Action.h"
#include "KWB/ModeManager/ModeObjectItem.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Widgets/Menu.h"

#include <QColor>
#include <QPointer>
#include <QRectF>

#include <memory>

class QGraphicsSimpleTextItem;

namespace Corvanta {
namespace KWB {

class BasicDocView;
class ThumbnailViewArea;

class ThumbnailPageItem : public BasicPageItem, public ModeObjectItem {
    Q_OBJECT

public:
    ThumbnailPageItem(std::shared_ptr<IPage> page, BasicDocView* view, ModeManager* modeManager,
                      QGraphicsItem* parent = nullptr);
    ~ThumbnailPageItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QSize GetRenderSize() const override;
    void SetRotation(quint16 degrees) override;
    void UpdateRotation() override;
    quint16 GetImageRotation() const { return m_rotation; }

    void SetSelected(bool selected) { m_selected = selected; }
    void SetHasFocus(bool focus) { m_hasFocus = focus; }
    bool IsSelected() const { return m_selected; }
    bool HasFocus() const { return m_hasFocus; }
    QColor GetCECRangeBackgroundColor() const { return m_rangeColor; }
    // The page number the item was made for.
    quint32 GetThumbnailPageNo() const { return m_pageNo; }
    QGraphicsSimpleTextItem* GetLabel() const { return m_label; }
    // The menus and their actions are made the first time one is asked for
    // (a book has thousands of thumbnails and the user opens a few menus).
    Menu* GetThumbnailMenu() { return SetupContextMenu(), m_thumbnailMenu.get(); }
    Menu* GetCECMenu() { return SetupContextMenu(), m_cecMenu.get(); }
    Action* GetCopyStructureAction() { return SetupContextMenu(), m_copyStructure.get(); }
    Action* GetExcludeAction() { return SetupContextMenu(), m_exclude.get(); }

    void UpdateLayout();
    void SetupContextMenu();
    void CECContextMenu(QGraphicsSceneContextMenuEvent* event);
    void NonCECContextMenu(QGraphicsSceneContextMenuEvent* event);
    // The image's rectangle in item units (empty for a degenerate crop box).
    QRectF GetImageRect() const;

public slots:
    void SetCECRangeBackgroundColor(QColor color);
    void ShowExtendPageRangeDialog();
    void EmitCECExcludePageFromRange();

signals:
    void CECExcludePageFromRangeSignal();
    void CopyCECStructureOnPageRange(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo);
    void RequestThumbnailReduce();
    void RequestThumbnailEnlarge();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    bool HasUsableCropBox() const;
    // The page's crop box, read on first need.
    const QRectF& CropBox() const;
    ThumbnailViewArea* Area() const;
    bool InCustomSpreadsheetMode() const;

    mutable QRectF m_cropBox;
    QPointer<BasicDocView> m_view;
    QGraphicsSimpleTextItem* m_label;
    quint16 m_rotation = 0;
    quint32 m_pageNo = 0;
    bool m_selected = false;
    bool m_hasFocus = false;
    std::unique_ptr<Menu> m_cecMenu;
    std::unique_ptr<Menu> m_thumbnailMenu;
    QColor m_rangeColor{Qt::transparent};
    std::unique_ptr<Action> m_copyStructure;
    std::unique_ptr<Action> m_exclude;
    std::unique_ptr<Action> m_reduce;
    std::unique_ptr<Action> m_enlarge;
};

// Makes the thumbnail items of a thumbnail area.
class ThumbnailPageItemFactory : public AbstractPageItemFactory {
public:
    BasicPageItem* Get(std::shared_ptr<IPage> page, BasicDocView* view, ModeManager* modeManager,
                       QGraphicsItem* parent) override;
};

} // namespace KWB
} // namespace Corvanta
