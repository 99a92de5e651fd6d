#pragma once
// The table from form-field type to the class the document access layer
// makes for it (FormFieldFactory.cpp, one line per type).

#include "DOD/DAL/FormField.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

using FormFieldMaker = FormField::Ptr (*)(FormField::Type, const Core::Ptr&, const ADP::Dictionary_PagePtr&,
                                          const FormField::FieldPtr&, const FormField::FieldPtr&);

// A class's constructor over an existing field and widget.
template <typename T>
FormField::Ptr MakeFormField(FormField::Type, const Core::Ptr& core, const ADP::Dictionary_PagePtr& page,
                             const FormField::FieldPtr& field, const FormField::FieldPtr& widget)
{
    return std::make_shared<T>(core, page, field, widget);
}
// Null for a value outside the six types.
FormFieldMaker GetFormFieldMaker(FormField::Type type);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
