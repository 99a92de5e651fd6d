/*
 * Converts "TF" between its text and a code by hand, outside the empty field list, because it may
 * come as a string or a name. Loading and saving search the same table.
 */
#include "DOD/ADP/Dictionary_Media_Permissions.h"

#include "DOD/ADP/Values.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Media_Permissions, DictionaryBase)

void Dictionary_Media_Permissions::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::ConstObjectPtr value = object->dictionary.Get("TF");
    if (!value)
        return;
    Std::String text;
    if (!GetString(document, value, text, false) && !GetName(document, value, text, false))
        return;
    // Text that matches no entry exactly leaves "TF" unclaimed and m_TF unchanged.
    for (const auto& code : kTempFileNames) {
        if (text == code.name) {
            m_TF = code.value;
            taken.Add("TF");
            return;
        }
    }
}

void Dictionary_Media_Permissions::OnSave(COS::Object& out) const
{
    // A value kept as read stands while the code is still what loading left.
    const COS::ConstObjectPtr kept = Unmodelled.entries.Get("TF");
    // An unknown text loads as TEMPNEVER and is copied back here; once m_TF is set to TEMPALWAYS,
    // the table below supplies the value instead.
    if (kept && m_TF == TEMPNEVER) {
        out.dictionary.Set("TF", std::make_shared<COS::Object>(*kept));
        return;
    }
    for (const auto& code : kTempFileNames) {
        if (code.value == m_TF) {
            out.dictionary.Set("TF", MakeString(code.name));
            return;
        }
    }
    // Reached only by a code missing from the table, such as 7, which the error carries.
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(m_TF));
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
