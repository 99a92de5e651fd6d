/*
 * Looks up a field type in a constant table and hands back a function pointer; nothing is
 * constructed until the caller invokes it with the core, page, field and widget.
 */
#include "DOD/DAL/FormFieldFactory.h"

#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/PushButton.h"
#include "DOD/DAL/RadioButton.h"
#include "DOD/DAL/Text.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

struct Entry {
    FormField::Type type;
    // Ignores its own type argument: the class built is fixed by the template instance stored
    // here.
    FormFieldMaker make;
};

// One line per type, in value order.
const Entry kMakers[] = {
    {FormField::TypePushButton, &MakeFormField<PushButton>}, {FormField::TypeRadioButton, &MakeFormField<RadioButton>},
    {FormField::TypeCheckBox, &MakeFormField<CheckBox>},     {FormField::TypeText, &MakeFormField<Text>},
    {FormField::TypeComboBox, &MakeFormField<ComboBox>},     {FormField::TypeListBox, &MakeFormField<ListBox>},
};

} // namespace

FormFieldMaker GetFormFieldMaker(FormField::Type type)
{
    // Matches the stored type, not the position, so reordering the table cannot change the result.
    for (const Entry& entry : kMakers)
        if (entry.type == type)
            return entry.make;
    return nullptr;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
