#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/Values.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_InteractiveForm_Field, DictionaryBase)

namespace {

struct TemplateName {
    const char* name;
    Dictionary_InteractiveForm_Field::CorvAPTemplate value;
};
constexpr TemplateName kTemplates[] = {
    {"Gray", Dictionary_InteractiveForm_Field::AP_TEMPLATE_GRAY},
    {"LightGray", Dictionary_InteractiveForm_Field::AP_TEMPLATE_LIGHT_GRAY},
    {"DarkGray", Dictionary_InteractiveForm_Field::AP_TEMPLATE_DARK_GRAY},
};

} // namespace

void Dictionary_InteractiveForm_Field::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;

    // A field type is one of four names; any other makes the field
    // unreadable rather than a field of no type.
    if (const COS::ConstObjectPtr ft = raw.Get("FT")) {
        Std::String name;
        if (!taken.Has("FT") && GetName(document, ft, name, false))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }

    // Read from a file, a field has no template unless it names one.
    m_CorvAPTemplate = AP_TEMPLATE_NOT_SET;
    if (!raw.Get("Subtype"))
        return;

    CheckDictionaryType(document, object, "Annot", true, true);
    m_IsWidget = 1;
    taken.Add("Type");
    taken.Add("Subtype");

    VisitWidgetFields([&](const char* key, auto member, const auto& rule) {
        const COS::ConstObjectPtr value = raw.Get(key);
        if (!value || ((rule.flags & Kit::IfUntaken) && taken.Has(key)))
            return;
        if (Kit::Detail::Read(document, value, this->*member, rule))
            taken.Add(key);
    });
    // A date string is also the text of "M"; one given by reference stays
    // bound to the date alone, so that no object is bound to two classes.
    if (!m_MDate.IsEmpty() && m_MDate.IsDirect())
        m_MText = Kit::UnlessDamaged([&] { return TextString::Create(document, raw.Get("M"), true); });

    if (const COS::ConstObjectPtr value = raw.Get("CorvAPTemplate")) {
        m_CorvAPTemplate = AP_TEMPLATE_GRAY;
        Std::String name;
        if (GetName(document, value, name, false))
            for (const TemplateName& t : kTemplates)
                if (name == t.name)
                    m_CorvAPTemplate = t.value;
        taken.Add("CorvAPTemplate");
    }

    // A widget key whose value no member took is kept as read and written
    // back while its member writes nothing (all of them write nothing after
    // such a load).
    VisitWidgetFields([&](const char* key, auto, const auto&) {
        if (!taken.Has(key) && raw.Get(key) && !Unmodelled.IsRefused(key))
            Unmodelled.NoteRefused(key, COS::ConstObjectPtr());
    });
}

void Dictionary_InteractiveForm_Field::OnSave(COS::Object& out) const
{
    if (m_IsWidget != 1)
        return;
    out.dictionary.Set("Type", MakeName("Annot"));
    out.dictionary.Set("Subtype", MakeName("Widget"));
    VisitWidgetFields(
        [&](const char* key, auto member, const auto& rule) { Kit::Detail::Write(out, key, this->*member, rule); });
    if (m_CorvAPTemplate == AP_TEMPLATE_NOT_SET)
        return;
    for (const TemplateName& t : kTemplates) {
        if (t.value == m_CorvAPTemplate) {
            out.dictionary.Set("CorvAPTemplate", MakeName(t.name));
            return;
        }
    }
    Kit::Detail::BadEnum(m_CorvAPTemplate);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
