#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"

namespace Corvanta {
namespace KWB {

namespace {

using Dod = DOD::DAL::ComboBox;

constexpr DOD::DAL::FormField::Flag kFlagOf[] = {DOD::DAL::FormField::Edit, DOD::DAL::FormField::Sort,
                                                 DOD::DAL::FormField::DoNotSpellCheck,
                                                 DOD::DAL::FormField::CommitOnSelChange};

} // namespace

QString ComboBoxAcroForm::GetSelection() const
{
    return UnderLock([&] { return OptionsOf<Dod>().ItemOf(GetDODComboBox()->GetSelection()); });
}

void ComboBoxAcroForm::SetSelection(const QString& item)
{
    UnderLock([&] { GetDODComboBox()->SetSelection(OptionsOf<Dod>().ValueOf(item)); });
    MarkFilled();
}

QString ComboBoxAcroForm::GetDefaultSelection() const
{
    return UnderLock([&] { return OptionsOf<Dod>().ItemOf(GetDODComboBox()->GetDefaultSelection()); });
}

void ComboBoxAcroForm::SetDefaultSelection(const QString& item)
{
    UnderLock([&] { GetDODComboBox()->SetDefaultSelection(OptionsOf<Dod>().ValueOf(item)); });
}

bool ComboBoxAcroForm::GetComboSpecificFlag(Flags flag) const
{
    return quint32(flag) <= CommitOnSelChange && GetLibraryFlag(kFlagOf[flag]);
}

void ComboBoxAcroForm::SetComboSpecificFlag(Flags flag, bool on)
{
    if (quint32(flag) <= CommitOnSelChange)
        SetLibraryFlag(kFlagOf[flag], on);
}

void ComboBoxAcroForm::SetProperties(QMap<QString, QVariant>& properties)
{
    const auto flag = [this](Flags f) { return [this, f](const QVariant& v) { SetComboSpecificFlag(f, v.toBool()); }; };
    std::vector<PropertyAction> actions = OptionActions<Dod>(properties, "ComboBoxItems", "ComboBoxExportedValues");
    actions.push_back({"ComboBoxSelection", [this](const QVariant& v) { SetSelection(v.toString()); }});
    actions.push_back({"ComboBoxSpellChecking", flag(DoNotSpellCheck)});
    actions.push_back({"CommitOnCombotBoxSelectionChange", flag(CommitOnSelChange)});
    actions.push_back({"EditComboBox", flag(Edit)});
    actions.push_back({"Name", [this](const QVariant& v) { SetPartialName(v.toString()); }});
    actions.push_back({"SortComboBox", flag(Sort)});
    ApplyProperties(properties, actions);
}

} // namespace KWB
} // namespace Corvanta
