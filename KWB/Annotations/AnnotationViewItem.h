#pragma once
// The base of every annotation shown over its page in the document view.
//
// The item keeps the annotation's rectangle in its own coordinates (the
// border rectangle; a new item's origin lies on the annotation's top-left
// corner), draws a dashed blue selection frame around it while selected,
// maps between its coordinates and the annotation's model space (PDF user
// space with y pointing down) through its page item, turns clicks, keys and
// context-menu choices into signals for the annotation controller, follows
// its model's rectangle and review state, and shows a tool tip with the
// annotation's date and contents. It never writes to its model except for
// the status slots (SetStatusNone...). The concrete items draw the
// annotation and handle dragging, resizing and their properties dialogs.
//
// The margin around the rectangle that still belongs to the item (the
// sensitivity) is 5 divided by the page item's scale. A left press and
// release less than 1.0 scene units apart is a click. The context menu (and
// its status submenu) and the tool tip belong to the item and go with it.
// Without a page item every mapping returns its argument. GUI thread only.

#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Annotations/AnnotationTooltipDisplay.h"
#include "KWB/Annotations/Model/DashPattern.h"

#include <QColor>
#include <QGraphicsObject>
#include <QMap>
#include <QPainterPath>
#include <QPair>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QVector>

#include <memory>

class QAction;
class QActionGroup;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

namespace Corvanta {
namespace KWB {

class AnnotationViewPrediciton;
class MainDocViewPageItem;
class Menu;

class AnnotationViewItem : public QGraphicsObject {
    Q_OBJECT

public:
    AnnotationViewItem(AnnotationPtr annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent);
    ~AnnotationViewItem() override;

    MainDocViewPageItem* GetParentPageItem() const { return m_pageItem; }
    AnnotationPtr GetAnnotation() const { return m_annotation; }
    virtual AnnotationViewPrediciton* GetAnnotationPredictionItem() const { return m_prediction; }

    bool IsSelected() const { return m_selected; }
    // The item's own selection flag (not Qt's); repaints the whole item.
    virtual void SetSelected(bool selected);
    bool IsInEditState() const { return m_inEditState; }
    // EditStateChanged when the value changes.
    void SetEditable(bool editable);

    QRectF GetBorderRect() const { return m_borderRect; }
    QSizeF GetBorderRectSize() const { return m_borderRect.size(); }
    QRectF GetRectInParentsCoords() const { return mapRectToParent(m_borderRect); }
    QRectF GetSelectionRect() const { return m_selectionRect; }
    double GetSensitivity() const { return m_sensitivity; }
    double GetPageScale() const { return m_pageScale; }
    double GetPageRotation() const { return m_pageRotation; }
    QColor GetColor() const { return m_color; }
    DashPattern GetBorderDashPattern() const { return m_borderDashPattern; }
    double GetBorderLineWidth() const { return m_borderLineWidth; }

    // Width and height of the border rectangle; its top-left corner stays.
    virtual void Resize(double width, double height);
    // Moves the four edges of the border rectangle.
    void AdjustBorderRect(double dLeft, double dTop, double dRight, double dBottom);
    // The item moved by (dx, dy) of its own coordinates.
    virtual void TranslateLocaly(double dx, double dy);
    // The item moved by (dx, dy) of its parent's coordinates.
    virtual void Translate(double dx, double dy);

    QPointF MapFromUserSpace(const QPointF& point) const;
    QRectF MapFromUserSpace(const QRectF& rect) const;
    QVector<QPointF> MapFromUserSpace(const QVector<QPointF>& points) const;
    // The page item's mapping only (not into this item).
    QTransform MapFromUserSpace(const QTransform& transform) const;
    QPainterPath MapFromUserSpace(const QPainterPath& path) const;
    QPainterPath::Element MapFromUserSpace(const QPainterPath::Element& element) const;
    QPointF MapToUserSpace(const QPointF& point) const;
    QRectF MapToUserSpace(const QRectF& rect) const;
    QVector<QPointF> MapToUserSpace(const QVector<QPointF>& points) const;
    QTransform MapToUserSpace(const QTransform& transform) const;
    QPainterPath MapToUserSpace(const QPainterPath& path) const;
    QPainterPath::Element MapToUserSpace(const QPainterPath::Element& element) const;

    // Runs the context menu modally at the screen position.
    void ShowContextMenu(const QPoint& screenPos);
    // The menu, its status entries checked by the annotation's state. Menu
    // and state are made and read the first time the menu is asked for, not
    // when the item is made: a page of many annotations loads without a
    // menu and a state walk each.
    Menu* GetContextMenu() const;

    // True: a new tool tip (an existing one deleted at once) below and right
    // of the border rectangle's bottom-left corner. False: the tool tip is
    // deleted later; nothing without one.
    void SetTooltipVisible(bool visible);
    bool IsTooltipVisible() const;
    AnnotationTooltipDisplay* GetTooltip() const { return m_tooltip.data(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    // The bounding rectangle as a path.
    QPainterPath shape() const override;

public slots:
    virtual void Replay() {}
    virtual void Delete();
    virtual void ShowPropertiesDialog() {}
    virtual void OpenPopNote() {}
    void SetStatusNone();
    void SetStatusAccept();
    void SetStatusCancelled();
    void SetStatusCompleted();
    void SetStatusRejected();
    // From model space; nothing when the result is the current rectangle.
    virtual void SetBorderRect(QRectF rectInUserSpace);
    virtual void SetColor(QColor color);
    virtual void SetBorderDashPattern(KWB::DashPattern dashPattern);
    virtual void SetBorderLineWidth(double width);
    void EmitStateChanged(int state);
    // Checks the status entry of the state; 7 unchecks all; 1, 2 and other
    // values change nothing.
    void SetState(KWB::StickyNoteState state);
    void UpdateSensitivity();
    virtual void UpdateTotalRotation();

signals:
    void Clicked(KWB::AnnotationViewItem* invoker, QGraphicsSceneMouseEvent* event);
    void DoubleClicked(KWB::AnnotationViewItem* invoker, QGraphicsSceneMouseEvent* event);
    void KeyPresssed(KWB::AnnotationViewItem* invoker, QKeyEvent* event);
    void ItemMoved(KWB::AnnotationViewItem* invoker, QPointF);
    void BoundingRectChanged(KWB::AnnotationViewItem* invoker, QRectF oldRect, QRectF newRect);
    void ColorChanged(KWB::AnnotationViewItem* invker, QColor color);
    void BorderDashPatternChanged(KWB::AnnotationViewItem*, KWB::DashPattern dashPattern);
    void BorderLineWidthChanged(KWB::AnnotationViewItem*, double width);
    void ContentTextChanged(KWB::AnnotationViewItem*, QString oldText, QString newText);
    void SaveContent(KWB::AnnotationViewItem*, QMap<KWB::AnnotationInfo, QPair<QString, QString>> changedContentMap);
    void ShowPopUp(KWB::AnnotationViewItem*);
    void DeleteRequested(KWB::AnnotationViewItem*);
    void OpenAllPopup();
    void MinimizeAllPopup();
    void StateChanged(KWB::AnnotationViewItem*, KWB::StickyNoteState state);
    void EditStateChanged(bool editState);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent*) override {}
    void hoverMoveEvent(QGraphicsSceneHoverEvent*) override {}
    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override {}
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent*) override {}
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent*) override {}
    virtual void MouseClickEvent(QGraphicsSceneMouseEvent* event);
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    // Builds the common entries; called once, when the menu is first asked
    // for.
    virtual void CreateContextMenu();
    // The items that add to or hide entries of the common menu do it here,
    // right after CreateContextMenu.
    virtual void ExtendContextMenu(Menu& menu) { (void)menu; }
    // Hides "Open Pop-Up Note" and "Reply" (items without notes or replies).
    void HideNoteEntries();

    // The border rectangle grown by half the sensitivity.
    void UpdateSelectionRect();
    // Concrete items make their preview a child and hand it here.
    void SetPredictionItem(AnnotationViewPrediciton* prediction) { m_prediction = prediction; }
    // The item's preview made over `model` as its child, hidden and handed
    // to SetPredictionItem.
    template <typename Preview, typename Model> Preview* AddHiddenPreview(std::shared_ptr<Model> model)
    {
        auto* preview = new Preview(std::move(model), this);
        preview->SetVisible(false);
        SetPredictionItem(preview);
        return preview;
    }
    QPointF GetPressPosition() const { return m_pressPosition; }

private:
    void RequestState(StickyNoteState state);
    // Checks the state's entry (none for STATE_UNREADABLE) in the built menu.
    void ShowState(StickyNoteState state);

    double m_pageScale = 1.0;
    double m_pageRotation = 0.0;
    double m_sensitivity = 5.0;
    QRectF m_borderRect;
    QRectF m_selectionRect;
    double m_borderLineWidth = 0.0;
    DashPattern m_borderDashPattern;
    AnnotationPtr m_annotation;
    AnnotationViewPrediciton* m_prediction = nullptr;
    QAction* m_openPopUpAction = nullptr;
    QAction* m_replyAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_statusActions[5] = {};
    // Whether the status entries show the annotation's state yet; the state
    // announced before the menu was built, for the menu to show.
    mutable bool m_statusKnown = false;
    StickyNoteState m_announcedState = STATE_UNREADABLE;
    QAction* m_openAllAction = nullptr;
    QAction* m_minimizeAllAction = nullptr;
    QAction* m_propertiesAction = nullptr;
    QActionGroup* m_statusGroup = nullptr;
    // Destroyed in reverse order: the menu before its submenu.
    std::unique_ptr<Menu> m_statusMenu;
    std::unique_ptr<Menu> m_menu;
    QColor m_color;
    MainDocViewPageItem* m_pageItem;
    bool m_inEditState = false;
    bool m_selected = false;
    QPointF m_pressPosition;
    QPointer<AnnotationTooltipDisplay> m_tooltip;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::AnnotationViewItem*)
