#pragma once
// A check box on its page: a click writes the opposite state into the PDF
// field and every check box of the same name renders its pictures anew.
#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/ToggleFormFieldItem.h"

namespace Corvanta {
namespace KWB {

class CheckBoxFormFieldItem : public ToggleFormFieldItem<CheckBoxFormFieldWidget, CheckBoxAcroForm> {
    Q_OBJECT
public:
    CheckBoxFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                          std::shared_ptr<CheckBoxAcroForm> model, QGraphicsItem* parent);

    CheckBoxFormFieldWidget* GetToggleWidget() const { return m_widget; }
    std::shared_ptr<CheckBoxAcroForm> GetCheckBoxFormField() const { return m_model; }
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
class CheckBoxGroupControler : public ToggleFieldGroup<CheckBoxFormFieldItem> {
public:
    using ToggleFieldGroup::ToggleFieldGroup;
    void AddNewCheckBox(CheckBoxFormFieldItem* item) { Append(item); }
    void DeleteCheckBox(CheckBoxFormFieldItem* item) { RemoveFirst(item); }
};

} // namespace KWB
} // namespace Corvanta
