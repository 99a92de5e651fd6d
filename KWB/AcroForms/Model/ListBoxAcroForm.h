#pragma once
// The model of a list box (KWB/AcroForms/Model/AcroFormField.h): names, options
// as item texts and exported values (KWB/AcroForms/Model/ChoiceTexts.h), current
// and default selection as lists of item texts, the list-box flags, its
// pictures (appearance i in picture i, Down without its texts) and the keys
// "Name", "ListBoxItems", "ListBoxExportedValues", "ListBoxSelection" (the
// default selection), "SortListBox", "Multiselection",
// "ListBoxSpellChecking" (the do-not-spell-check flag as it is) and
// "CommitOnListBoxSelectionChange" of the property map. A map that turns
// multiple selection on applies it before the selection it brings.

#include "KWB/AcroForms/Model/ChoiceAcroForm.h"

#include "DOD/DAL/ListBox.h"

#include <QStringList>

namespace Corvanta {
namespace KWB {

class ListBoxAcroForm : public ChoiceAcroForm<DOD::DAL::ListBox, FF_LIST_BOX> {
    Q_OBJECT
public:
    enum Flags : quint32 { Sort = 0, MultiSelect = 1, DoNotSpellCheck = 2, CommitOnSelChange = 3 };

    using ChoiceAcroForm::ChoiceAcroForm;

    void SetProperties(QMap<QString, QVariant>& properties) override;

    // Appended to the list.
    void GetSelection(QStringList& items) const;
    void SetSelection(const QStringList& items);
    void GetDefaultSelection(QStringList& items) const;
    void SetDefaultSelection(const QStringList& items);
    bool GetListBoxSpecificFlag(Flags flag) const;
    void SetListBoxSpecificFlag(Flags flag, bool on);

    std::shared_ptr<DOD::DAL::ListBox> GetDODListBox() const { return Typed<DOD::DAL::ListBox>(); }
};

} // namespace KWB
} // namespace Corvanta
