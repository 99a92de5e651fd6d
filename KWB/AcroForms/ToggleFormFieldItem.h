#pragma once
// What the check-box and radio-button page items share: the model of the
// kind (`Model`), the live toggle widget (`Widget`, its state-change signal
// answered by the item's EmitStateChanged), the group name (the field's fully qualified name),
// the pictures last rendered and handed to the background, and the pressed
// look while the mouse is down. They differ in what a click writes, which
// properties they show and what they announce. Also the group of the items
// of one field on every page of a view (ToggleFieldGroup). GUI thread only.
#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/ToggleFormFieldWidget.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>
#include <utility>

class QGraphicsSceneMouseEvent;

namespace Corvanta {
namespace KWB {

template <typename Item> class ToggleFieldGroup;

template <typename Widget, typename Model> class ToggleFormFieldItem : public ProxyFormFieldItem {
public:
    void SetWidget(QWidget* widget) override
    {
        m_widget = qobject_cast<Widget*>(widget);
        if (m_widget)
            connect(m_widget, &ToggleFormFieldWidget::EmitStateChanged, this, &ToggleFormFieldItem::EmitStateChanged);
        setWidget(widget);
    }
    void SetChecked(bool checked)
    {
        if (m_widget)
            m_widget->SetChecked(checked);
    }
    QString GetGroupName() const { return m_groupName; }
    void SetGroupName(QString name) { m_groupName = name; }
    void UpdateNewPicture()
    {
        if (GetBackground())
            GetBackground()->update();
    }
    const QVector<QImage>& GetPictures() const { return m_pictures; }

    // The widget's state change: the kind's announcement.
    virtual void EmitStateChanged() = 0;

protected:
    ToggleFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                        std::shared_ptr<Model> model, QGraphicsItem* parent)
        : ProxyFormFieldItem(controller, background, model, parent), m_widget(new Widget(nullptr)),
          m_model(std::move(model))
    {
        setWidget(m_widget);
    }

    // The model's pictures rendered anew and kept; shown (`show`) on the
    // background. Where the library refuses, the pictures shown stay as
    // they were.
    void RenderAndKeepPictures(bool show)
    {
        QVector<QImage> pictures;
        if (!RenderPictures(pictures))
            return;
        m_pictures = pictures;
        if (show && GetBackground())
            GetBackground()->SetImages(m_pictures);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        if (GetBackground())
            GetBackground()->Repaint(AcroFormField::Down);
        ProxyFormFieldItem::mousePressEvent(event);
    }

    Widget* m_widget;
    QString m_groupName;
    std::shared_ptr<Model> m_model;

private:
    template <typename Item> friend class ToggleFieldGroup;

    QVector<QImage> m_pictures;
};

// The items of one field, on every page of a view. Each kind derives its
// group from it under its own adding and removing names; a plain QObject,
// with no signal or slot of its own.
template <typename Item> class ToggleFieldGroup : public QObject {
public:
    explicit ToggleFieldGroup(QObject* parent) : QObject(parent) {}

    void SetGroupName(QString name) { m_groupName = name; }
    QString GetGroupName() const { return m_groupName; }
    QList<Item*> GetItems() const { return m_items; }
    bool IsEmpty() const { return m_items.isEmpty(); }
    // Every item renders its pictures anew and shows them.
    void GetNewStatePictures()
    {
        for (Item* item : m_items)
            item->RenderAndKeepPictures(true);
    }

protected:
    // What the kinds' own adding and removing names do (AddNewCheckBox,
    // DeleteRadioButton, ...): an item added twice is listed twice; removing
    // takes its first occurrence, and an item not listed changes nothing.
    void Append(Item* item) { m_items.append(item); }
    void RemoveFirst(Item* item) { m_items.removeOne(item); }

    QString m_groupName;
    QList<Item*> m_items;
};

} // namespace KWB
} // namespace Corvanta
