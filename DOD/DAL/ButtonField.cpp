#include "DOD/DAL/ButtonField.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"

#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/RadioButton.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

using Field = ADP::Dictionary_InteractiveForm_Field;

template <typename Kind>
FormField::FieldPtr ButtonField<Kind>::NewField(const Util::U16String& name, const RectangleDoubles& rect,
                                                const Std::String& on, std::uint32_t flags)
{
    FieldPtr widget = ButtonStates::NewWidget(*m_Core, m_Page, rect, on);
    FieldPtr field = NewFieldDictionary(Field::FT_BTN, flags, name);
    field->m_VName = ADP::NamePtr(new ADP::Name("Off"));
    field->m_DVName = ADP::NamePtr(new ADP::Name("Off"));
    field->m_Kids.push_back(widget);
    widget->m_Parent = field;
    m_Core->TypedDocument.AddNewObject(widget);
    m_Core->TypedDocument.AddNewObject(field);
    AdoptNewField(field, widget);
    return widget;
}

template <typename Kind>
std::vector<Util::U16String> ButtonField<Kind>::JoinFieldOf(const std::shared_ptr<Kind>& other, const char* function,
                                                            unsigned line)
{
    if (!other)
        throw Error(ERR_WRONG_PARAM, function, line);
    other->Validate();
    m_Field = other->m_Field;
    const bool merged = other->IsMerged();
    // The new widget must fit the export values before anything changes.
    FieldPtr optHolder = ButtonStates::OptHolder(m_Field);
    std::vector<Util::U16String> opt;
    if (!optHolder.IsEmpty()) {
        opt = ButtonStates::OptTexts(optHolder);
        if (opt.size() != (merged ? 1 : m_Field->m_Kids.size()))
            throw Error(ERR_PDF_STRUCTURE, function, line);
    }
    if (merged)
        other->m_Widget = ButtonStates::SplitMerged(*m_Core, m_Field, other->m_Page);
    return opt;
}

template <typename Kind>
FormField::FieldPtr ButtonField<Kind>::AddKid(const RectangleDoubles& rect, const Std::String& on,
                                              const std::vector<Util::U16String>& opt)
{
    FieldPtr widget = ButtonStates::NewWidget(*m_Core, m_Page, rect, on);
    widget->m_Parent = m_Field;
    m_Core->TypedDocument.AddNewObject(widget);
    m_Field.MarkModified();
    m_Field->m_Kids.push_back(widget);
    m_Widget = widget;
    if (!opt.empty())
        ButtonStates::WriteOpt(m_Field, opt);
    AddWidgetToAnnots(widget);
    InitNewField();
    return widget;
}

template <typename Kind> void ButtonField<Kind>::DrawNewWidget()
{
    SetDA();
    SetFontName("ZaDb");
    AllocateAP();
    RegenerateAP();
}

template <typename Kind> bool ButtonField<Kind>::HasOnAndOff(const Std::String& on) const
{
    const ADP::AppearanceStates::Ptr states = ButtonStates::NormalStates(m_Widget);
    if (states.IsEmpty())
        return false;
    ADP::Memory::AutoLockPtr pin(states);
    for (const Std::String& name : {on, Std::String("Off")}) {
        const auto at = states->Entries.find(name);
        if (at == states->Entries.end() || at->second.IsEmpty())
            return false;
    }
    return true;
}

template <typename Kind>
void ButtonField<Kind>::StoreLooks(const Std::String& on, const Std::String& onLook, const Std::String& offLook)
{
    const RectangleDoubles r = WidgetBox();
    const double w = static_cast<float>(r.x2 - r.x1), h = static_cast<float>(r.y2 - r.y1);
    StoreGeneratedAppearance(AppearanceNormal, on, onLook, w, h);
    StoreGeneratedAppearance(AppearanceNormal, "Off", offLook, w, h);
}

template <typename Kind>
void ButtonField<Kind>::ShowValue(const std::vector<FieldPtr>& widgets, const Std::String& value,
                                  const std::function<bool(const FieldPtr&)>& shows)
{
    for (FieldPtr widget : widgets) {
        const bool showing = shows(widget);
        if (showing)
            Kind(m_Core, m_Page, m_Field, widget).DrawMissingStates();
        ButtonStates::SetAS(widget, showing ? value : Std::String("Off"));
    }
    WriteValueForms(false, ADP::NamePtr(new ADP::Name(value)), ADP::TextStringPtr(), Field::A_V::Ptr());
}

template <typename Kind> void ButtonField<Kind>::SetExportedValue(const Util::U16String& value)
{
    Validate();
    if (value.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (value == GetExportedValue())
        return;
    static_cast<Kind&>(*this).ExportValue(value);
}

template <typename Kind> bool ButtonField<Kind>::GetFlag(Flag flag) const
{
    Validate();
    return GetFlagBit(Kind::FlagBitOf(flag));
}

template <typename Kind> void ButtonField<Kind>::SetFlag(Flag flag, bool on)
{
    if (GetFlag(flag) == on)
        return;
    SetFlagBit(Kind::FlagBitOf(flag), on);
    static_cast<Kind&>(*this).FlagSet(flag, on);
}

template <typename Kind> void ButtonField<Kind>::RegenerateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinWidget(m_Widget);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinAP(m_Widget->m_AP);
    static_cast<Kind&>(*this).RegenerateStates();
}

template class ButtonField<CheckBox>;
template class ButtonField<RadioButton>;

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
