#include "DOD/ADP/Dictionary_DocumentInformation.h"

#include "DOD/ADP/Kit/Damage.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_DocumentInformation, DictionaryBase)

void Dictionary_DocumentInformation::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    // The texts come before the dates on saving; they are read after them
    // here, which changes nothing since each key is read on its own.
    VisitTexts([&](const char* key, TextString Dictionary_DocumentInformation::*member) {
        const COS::ConstObjectPtr value = object->dictionary.Get(key);
        if (!value)
            return;
        TextString text;
        bool read = false;
        try {
            read = text.Fill(document, value, false);
        } catch (const Error& error) {
            // A reference that cannot be read is kept, not fatal to the
            // dictionary.
            if (!Kit::IsDamage(error.Code()) && error.Code() != ERR_OBJECT_NOT_FOUND)
                throw;
        }
        if (read && !text.Value.empty()) {
            (this->*member).Value = text.Value;
            taken.Add(key);
        }
    });
}

void Dictionary_DocumentInformation::OnSave(COS::Object& out) const
{
    // The texts first, in their order: move what the kit wrote behind them.
    COS::Dictionary written = out.dictionary;
    out.dictionary.Clear();
    VisitTexts([&](const char* key, TextString Dictionary_DocumentInformation::*member) {
        if (!(this->*member).Value.empty())
            out.dictionary.Set(key, (this->*member).SaveSerialize());
    });
    for (std::size_t i = 0; i < written.Size(); ++i)
        out.dictionary.Set(written[i].key, written[i].object);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
