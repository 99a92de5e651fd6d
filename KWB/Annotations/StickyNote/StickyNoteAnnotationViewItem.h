#pragma once
// The page item of a sticky note (annotation type 0): its icon, tinted in
// the note's colour, drawn into the note's rectangle at the note's opacity
// with a black 2-pixel frame; upright however the page is turned (turned
// about the rectangle's top-left corner). A left drag of the selected item
// in the edit state moves a preview frame, which never leaves the page; the
// release asks to move the note by the dragged offset in model space
// (ItemMoved). The contents show as a tool tip; a double click opens or
// closes the pop-up (through the annotation controller). The properties
// dialog previews colour, opacity and clicked icons on the page; an
// accepted dialog becomes InDialogPropertiesChanged. The item never writes
// to its model. GUI thread only.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/StickyNote/InDialogStickyNoteAnnotationProperties.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"

#include <QPixmap>
#include <QPointF>

namespace Corvanta {
namespace KWB {

class StickyNoteAnnotationPrediction;

class StickyNoteAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    StickyNoteAnnotationViewItem(std::shared_ptr<StickyNoteAnnotation> annotation, MainDocViewPageItem* pageItem,
                                 QGraphicsItem* parent);
    ~StickyNoteAnnotationViewItem() override;

    std::shared_ptr<StickyNoteAnnotation> GetStickyNoteAnnotation() const { return m_annotation; }
    Annotations::STICKY_NOTE_ICON_TYPE GetIconType() const { return m_iconType; }
    QPixmap GetIconPicture() const { return m_icon; }
    StickyNoteAnnotationPrediction* GetPreview() const { return m_preview; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void Resize(double width, double height) override;
    void ShowModelAppearance() override;

public slots:
    void ShowPropertiesDialog() override;
    void SetIcon(KWB::Annotations::STICKY_NOTE_ICON_TYPE iconType);
    void SetColor(QColor color) override;
    void SetBorderRect(QRectF rectInUserSpace) override;
    void UpdateTotalRotation() override;

signals:
    void InDialogPropertiesChanged(KWB::StickyNoteAnnotationViewItem* invoker,
                                   KWB::InDialogStickyNoteAnnotationProperties oldProperties,
                                   KWB::InDialogStickyNoteAnnotationProperties newProperties);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Turns the item by `degrees` about the border rectangle's top-left
    // corner, before its existing transform.
    void TurnAboutTopLeft(double degrees);
    void RegenerateIcon();

    QPointF m_pressPosition;
    Annotations::STICKY_NOTE_ICON_TYPE m_iconType = Annotations::Comment;
    QPixmap m_icon;
    std::shared_ptr<StickyNoteAnnotation> m_annotation;
    StickyNoteAnnotationPrediction* m_preview = nullptr;
};

} // namespace KWB
} // namespace Corvanta
