#pragma once
// A list box on its page: a transparent list over the field's picture.
// Focus in takes the field's selection out of the PDF (the background
// shows the field without selection and the list its entries in the
// field's colour, the selected ones on cyan); focus out writes the list's
// selection back. A refused write puts the selection the field had back,
// and a read-only list box writes nothing.
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/Widgets/ListWidget.h"

#include <QColor>

namespace Corvanta {
namespace KWB {

class ListFormFieldWidget : public ListWidget {
    Q_OBJECT
public:
    explicit ListFormFieldWidget(QWidget* parent);

    void SetStyleSheet(bool editing);
    void SetItemHeight(int height);
    int GetItemHeight() const { return m_itemHeight; }
    void SetFontSize(double size);
    void SetTextColor(QColor color) { m_textColor = color; }
    void SetItems(const QStringList& items);
    QModelIndex indexFromItem(QListWidgetItem* item) const { return QListWidget::indexFromItem(item); }

protected:
    void mousePressEvent(QMouseEvent* event) override { QAbstractItemView::mousePressEvent(event); }
    void focusInEvent(QFocusEvent* event) override { QAbstractItemView::focusInEvent(event); }
    void focusOutEvent(QFocusEvent* event) override { QAbstractItemView::focusOutEvent(event); }

private:
    int m_itemHeight = 1;
    QColor m_textColor;
};

class ListFormFieldItem : public ProxyFormFieldItem {
    Q_OBJECT
public:
    ListFormFieldItem(bool newField, FormFieldsControler* controller, BackgroundWidgetItem* background,
                      std::shared_ptr<ListBoxAcroForm> model, QGraphicsItem* parent);
    ~ListFormFieldItem() override;

    void SetWidget(QWidget* widget) override;
    using ProxyFormFieldItem::RenderNewPicture;
    void RenderNewPicture(bool);
    void ShowFieldValue() override;
    void GetProperties(QMap<QString, QVariant>& properties) override;
    void SetProperties(bool& needsRender, QMap<QString, QVariant>& properties) override;

    void SetItems(QStringList items) { m_widget->SetItems(items); }
    void SetSelection(QStringList texts);
    void ChangeCurrentItem(QStringList texts) { Select(texts, m_multiSelection); }
    void SetAsMultiselected(bool multiple);
    void Sort() { m_widget->sortItems(Qt::AscendingOrder); }
    void SetTextColor(QColor color) { m_widget->SetTextColor(color); }
    void SetTextSize(double size);

    ListFormFieldWidget* GetList() const { return m_widget; }
    AcroFormField::PictureStates ShownPicture() const override
    {
        return m_editing ? AcroFormField::Down : AcroFormField::Normal;
    }
    bool IsEditing() const { return m_editing; }
    // The texts of the list's selected entries, in the list's order.
    QStringList SelectedTexts() const;

public slots:
    void SelectionChanged() {}

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void StartEditing();
    void Select(const QStringList& texts, bool multiple);
    int ItemHeightFor(double textSize) const;

    bool m_multiSelection = false;
    bool m_editing = false;
    // The selection the field held before editing took it out.
    QStringList m_heldSelection;
    ListFormFieldWidget* m_widget;
    std::shared_ptr<ListBoxAcroForm> m_listModel;
};

} // namespace KWB
} // namespace Corvanta
