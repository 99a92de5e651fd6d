#pragma once
// The model of a combo box (KWB/AcroForms/Model/AcroFormField.h): names, options
// as item texts and exported values (KWB/AcroForms/Model/ChoiceTexts.h), current
// and default selection, the combo-box flags, its pictures (appearance i in
// picture i, Down without its text) and the keys "Name", "ComboBoxItems",
// "ComboBoxExportedValues", "ComboBoxSelection", "SortComboBox",
// "EditComboBox", "ComboBoxSpellChecking" (the do-not-spell-check flag as
// it is) and "CommitOnCombotBoxSelectionChange" of the property map.

#include "KWB/AcroForms/Model/ChoiceAcroForm.h"

#include "DOD/DAL/ComboBox.h"

#include <QStringList>

namespace Corvanta {
namespace KWB {

class ComboBoxAcroForm : public ChoiceAcroForm<DOD::DAL::ComboBox, FF_COMBO_BOX> {
    Q_OBJECT
public:
    enum Flags : quint32 { Edit = 0, Sort = 1, DoNotSpellCheck = 2, CommitOnSelChange = 3 };

    using ChoiceAcroForm::ChoiceAcroForm;

    void SetProperties(QMap<QString, QVariant>& properties) override;

    double GetTextFontSize() const { return GetTextSize(); }
    void SetTextFontSize(double size) { SetTextSize(size); }
    void SetTextColor(const QColor& color) { SetColor(color); }
    QString GetSelection() const;
    void SetSelection(const QString& item);
    QString GetDefaultSelection() const;
    void SetDefaultSelection(const QString& item);
    bool GetComboSpecificFlag(Flags flag) const;
    void SetComboSpecificFlag(Flags flag, bool on);

    std::shared_ptr<DOD::DAL::ComboBox> GetDODComboBox() const { return Typed<DOD::DAL::ComboBox>(); }
};

} // namespace KWB
} // namespace Corvanta
