#pragma once
// A check box on its page: a click writes the opposite state into the PDF
// field and every check box of the same name renders its pictures anew.
#include "KWB/AcroForms/CheckBoxAcroForm.h"
#include "KWB/AcroForms/ToggleFormFieldItem.h"

namespace Corvanta {
namespace KWB {

class CheckBoxFormFieldItem : public ToggleFormFieldItem<CheckBoxFormFieldWidget, CheckBoxAcroForm> {
    Q_OBJECT
public:
    CheckBoxFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                          std::shared_ptr<CheckBoxAcroForm> model, QGraphicsItem* parent);
    ~CheckBoxFormFieldItem() override;

    std::shared_ptr<CheckBoxAcroForm> GetCheckBoxFormField() const { return m_model; }
    CheckBoxFormFieldWidget* GetToggleWidget() const { return m_widget; }
    using ProxyFormFieldItem::RenderNewPicture;
    void RenderNewPicture(bool show) { RenderAndKeepPictures(show); }
    void GetProperties(QMap<QString, QVariant>& properties) override;
    void SetProperties(bool& needsRender, QMap<QString, QVariant>& properties) override;

public slots:
    void EmitStateChanged() override;

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};

// The check boxes of one fully qualified name, on every page of a view.
// The list is the template's; the kind keeps its own names for adding and
// removing (a plain QObject: no signal or slot of its own).
class CheckBoxGroupControler : public ToggleFieldGroup<CheckBoxFormFieldItem> {
public:
    using ToggleFieldGroup::ToggleFieldGroup;

    void AddNewCheckBox(CheckBoxFormFieldItem* item) { m_items.append(item); }
    void DeleteCheckBox(CheckBoxFormFieldItem* item) { m_items.removeOne(item); }
};

} // namespace KWB
} // namespace Corvanta
