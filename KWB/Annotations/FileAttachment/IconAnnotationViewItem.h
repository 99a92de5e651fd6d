#pragma once
// What the page items of the annotations that carry a file and show an icon
// (file attachment and sound) share; they differ in the icon kind, the drag
// rules, the painting, the context menu and the double click. Here: the
// model, the icon and its picture (`Generator::GenerateIcon`, tinted in the
// item's colour), the upright turn on a turned page, the hidden preview kept
// on the border rectangle, the bounding rectangle, the slots that follow
// the model's colour, opacity and icon, and the properties dialog run.
//
// `Item` is the concrete item (its SetIcon slot and InDialogPropertiesChanged
// signal), `Preview` its preview (Annotations::IconAnnotationPreview). The
// item never writes to its model. GUI thread only.

#include "KWB/Annotations/FileAttachment/IconAnnotationItemSupport.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"

#include <QPainter>
#include <QPixmap>

#include <memory>
#include <utility>

namespace Corvanta {
namespace KWB {
namespace Annotations {

template <typename Item, typename Model, typename Preview, typename Generator>
class IconAnnotationViewItem : public MarkupAnnotationViewItem {
public:
    using Icon = decltype(std::declval<Model&>().GetIconType());

    Icon GetIconType() const { return m_icon; }
    QPixmap GetIconPicture() const { return m_pixmap; }
    Preview* GetPreview() const { return m_preview; }

    QRectF boundingRect() const override
    {
        const double m = GetSensitivity();
        return GetBorderRect().adjusted(-m, -m, m, m);
    }
    void ShowModelAppearance() override
    {
        if (m_annotation)
            m_icon = m_annotation->GetIconType();
        MarkupAnnotationViewItem::ShowModelAppearance();
        RegenerateIcon();
        update();
    }

    // The base's slots.
    void SetBorderRect(QRectF rectInUserSpace) override
    {
        MarkupAnnotationViewItem::SetBorderRect(rectInUserSpace);
        if (m_preview)
            m_preview->SetBoundingRect(mapRectToItem(m_preview, GetBorderRect()));
        update();
    }
    // The colour, and the picture tinted anew also when it is unchanged.
    void SetColor(QColor color) override
    {
        MarkupAnnotationViewItem::SetColor(color);
        RegenerateIcon();
        update();
    }
    void SetOpacity(double opacity) override { MarkupAnnotationViewItem::SetOpacity(opacity); }
    void UpdateTotalRotation() override { FollowPageRotation(*this); }

protected:
    // `noModel`: the icon shown without a model.
    IconAnnotationViewItem(std::shared_ptr<Model> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent,
                           Icon noModel)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
          m_annotation(std::move(annotation)), m_icon(noModel)
    {
        if (m_annotation)
            m_icon = m_annotation->GetIconType();
        RegenerateIcon();
        TurnAboutTopLeft(*this, -GetPageRotation());
        m_preview = AddHiddenPreview<Preview>(m_annotation);
    }
    // Called by the item's constructor: the model's colour and icon
    // followed.
    void FollowModel()
    {
        if (!m_annotation)
            return;
        connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this, &IconAnnotationViewItem::SetColor);
        connect(m_annotation.get(), &Model::IconTypeChanged, static_cast<Item*>(this), &Item::SetIcon);
    }
    ~IconAnnotationViewItem() override { m_annotation.reset(); }

    // What SetIcon shows.
    void ShowIcon(Icon icon)
    {
        m_icon = icon;
        RegenerateIcon();
        update();
    }
    // The picture drawn into the border rectangle at the item's opacity.
    void PaintIcon(QPainter& painter)
    {
        painter.setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
        painter.setOpacity(GetOpacity());
        if (!m_pixmap.isNull())
            painter.drawPixmap(IconTarget(GetBorderRect()), m_pixmap, m_pixmap.rect());
    }

    // The kind's properties dialog filled from the model (every icon in
    // value order, the item's current), a clicked icon shown at once; on OK
    // InDialogPropertiesChanged with the model's record and the accepted
    // one, also when they are equal; on Cancel a repaint.
    template <typename Dialog, typename Record> void RunIconPropertiesDialog()
    {
        if (!m_annotation)
            return;
        Item* item = static_cast<Item*>(this);
        Dialog dialog;
        connect(&dialog, &Dialog::IconChanged, item, &Item::SetIcon);
        typename Dialog::Values before, after;
        before.icon = m_annotation->GetIconType();
        const auto fill = [&](Dialog& d) {
            for (const Icon icon : Dialog::AllIcons())
                d.AddIconChoice(icon);
            d.SetCurrentIcon(m_icon);
        };
        if (!TextMarkupItems::RunDialog(*this, dialog, fill, before, after)) {
            update();
            return;
        }
        emit item->InDialogPropertiesChanged(
            item, Record(before.color, before.opacity, before.icon, before.title, before.subject),
            Record(after.color, after.opacity, after.icon, after.title, after.subject));
    }

    std::shared_ptr<Model> m_annotation;

private:
    void RegenerateIcon() { m_pixmap = Generator::GenerateIcon(m_icon, GetColor()); }

    Icon m_icon;
    QPixmap m_pixmap;
    Preview* m_preview = nullptr;
};

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
