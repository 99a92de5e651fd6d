#pragma once
// A check box on its page: a click writes the opposite state into the PDF
// field and every check box of the same name renders its pictures anew.
#include "KWB/AcroForms/CheckBoxAcroForm.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/ToggleFormFieldWidget.h"

#include <QList>

namespace Corvanta {
namespace KWB {

class CheckBoxFormFieldItem : public ProxyFormFieldItem {
    Q_OBJECT
public:
    CheckBoxFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                          std::shared_ptr<CheckBoxAcroForm> model, QGraphicsItem* parent);
    ~CheckBoxFormFieldItem() override;

    void SetWidget(QWidget* widget) override;
    void SetChecked(bool checked);
    std::shared_ptr<CheckBoxAcroForm> GetCheckBoxFormField() const { return m_checkModel; }
    QString GetGroupName() const { return m_groupName; }
    void SetGroupName(QString name) { m_groupName = name; }
    CheckBoxFormFieldWidget* GetToggleWidget() const { return m_widget; }
    using ProxyFormFieldItem::RenderNewPicture;
    void RenderNewPicture(bool show);
    void UpdateNewPicture();
    const QVector<QImage>& GetPictures() const { return m_pictures; }
    void GetProperties(QMap<QString, QVariant>& properties) override;
    void SetProperties(bool& needsRender, QMap<QString, QVariant>& properties) override;

public slots:
    void EmitStateChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QString m_groupName;
    CheckBoxFormFieldWidget* m_widget;
    QVector<QImage> m_pictures;
    std::shared_ptr<CheckBoxAcroForm> m_checkModel;
};

// The check boxes of one fully qualified name, on every page of a view.
class CheckBoxGroupControler : public QObject {
    Q_OBJECT
public:
    explicit CheckBoxGroupControler(QObject* parent) : QObject(parent) {}

    void SetGroupName(QString name) { m_groupName = name; }
    QString GetGroupName() const { return m_groupName; }
    void AddNewCheckBox(CheckBoxFormFieldItem* item) { m_items.append(item); }
    void DeleteCheckBox(CheckBoxFormFieldItem* item) { m_items.removeOne(item); }
    void GetNewStatePictures();
    QList<CheckBoxFormFieldItem*> GetItems() const { return m_items; }
    bool IsEmpty() const { return m_items.isEmpty(); }

private:
    QString m_groupName;
    QList<CheckBoxFormFieldItem*> m_items;
};

} // namespace KWB
} // namespace Corvanta
