#include "KWB/AcroForms/Model/ListBoxAcroForm.h"

namespace Corvanta {
namespace KWB {

namespace {

using Dod = DOD::DAL::ListBox;

constexpr DOD::DAL::FormField::Flag kFlagOf[] = {DOD::DAL::FormField::Sort, DOD::DAL::FormField::MultiSelect,
                                                 DOD::DAL::FormField::DoNotSpellCheck,
                                                 DOD::DAL::FormField::CommitOnSelChange};

} // namespace

void ListBoxAcroForm::GetSelection(QStringList& items) const
{
    UnderLock([&] {
        const ChoiceTexts options = OptionsOf<Dod>();
        Dod::Values values;
        GetDODListBox()->GetSelection(values);
        for (const DOD::Util::U16String& value : values)
            items << options.ItemOf(value);
    });
}

void ListBoxAcroForm::SetSelection(const QStringList& items)
{
    UnderLock([&] { GetDODListBox()->SetSelection(OptionsOf<Dod>().ValuesOf(items)); });
    MarkFilled();
}

void ListBoxAcroForm::GetDefaultSelection(QStringList& items) const
{
    UnderLock([&] {
        const ChoiceTexts options = OptionsOf<Dod>();
        Dod::Values values;
        GetDODListBox()->GetDefaultSelection(values);
        for (const DOD::Util::U16String& value : values)
            items << options.ItemOf(value);
    });
}

void ListBoxAcroForm::SetDefaultSelection(const QStringList& items)
{
    UnderLock([&] { GetDODListBox()->SetDefaultSelection(OptionsOf<Dod>().ValuesOf(items)); });
}

bool ListBoxAcroForm::GetListBoxSpecificFlag(Flags flag) const
{
    return quint32(flag) <= CommitOnSelChange && GetLibraryFlag(kFlagOf[flag]);
}

void ListBoxAcroForm::SetListBoxSpecificFlag(Flags flag, bool on)
{
    if (quint32(flag) <= CommitOnSelChange)
        SetLibraryFlag(kFlagOf[flag], on);
}

void ListBoxAcroForm::SetProperties(QMap<QString, QVariant>& properties)
{
    const auto flag = [this](Flags f) {
        return [this, f](const QVariant& v) { SetListBoxSpecificFlag(f, v.toBool()); };
    };
    std::vector<PropertyAction> actions = OptionActions<Dod>(properties, "ListBoxItems", "ListBoxExportedValues");
    actions.push_back({"CommitOnListBoxSelectionChange", flag(CommitOnSelChange)});
    actions.push_back({"ListBoxSelection", [this](const QVariant& v) { SetDefaultSelection(v.toStringList()); }});
    actions.push_back({"ListBoxSpellChecking", flag(DoNotSpellCheck)});
    actions.push_back({"Multiselection", flag(MultiSelect)});
    actions.push_back({"Name", [this](const QVariant& v) { SetPartialName(v.toString()); }});
    actions.push_back({"SortListBox", flag(Sort)});
    // Multiple selection switched on goes before the default selection it
    // may bring, which the field would refuse while it allows one text.
    std::vector<PropertyAction> first;
    if (properties.value(QStringLiteral("Multiselection")).toBool())
        first.push_back({"Multiselection", flag(MultiSelect)});
    ApplyProperties(properties, actions, first);
}

} // namespace KWB
} // namespace Corvanta
