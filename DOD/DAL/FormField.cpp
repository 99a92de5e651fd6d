#include "DOD/DAL/FormField.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using FieldPtr = FormField::FieldPtr;

bool Same(const ADP::Memory::RefPtr& a, const ADP::Memory::RefPtr& b)
{
    return !a.IsEmpty() && a.GetRef() == b.GetRef();
}

Util::U16String TextOf(const ADP::TextStringPtr& text)
{
    return text.IsEmpty() ? Util::U16String() : text->Value;
}

ADP::TextStringPtr NewText(const Util::U16String& text)
{
    return ADP::TextStringPtr(new ADP::TextString(text));
}

// The first dictionary from `field` up its parents that `has` accepts;
// empty when none does.
template <typename Has> FieldPtr FirstUp(const FieldPtr& field, Has&& has)
{
    FieldPtr found;
    Field::WalkParents(field, [&](const FieldPtr& f) {
        ADP::Memory::AutoLockPtr pin(f);
        if (has(*f.operator->())) {
            found = f;
            return false;
        }
        return true;
    });
    return found;
}

bool IsFieldFlag(std::uint32_t bit)
{
    if (bit == 1 || bit == 2 || bit == 4)
        return true;
    return bit >= 0x1000 && bit <= 0x4000000 && (bit & (bit - 1)) == 0;
}

bool IsWidgetFlag(std::uint32_t bit)
{
    switch (bit) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 128:
    case 256:
    case 512:
        return true;
    default:
        return false;
    }
}

// Which forms of /V a field type keeps its value in.
struct ValueForms {
    bool name = false;
    bool text = false;
    bool array = false;
};

ValueForms FormsOf(FormField::Type type)
{
    switch (type) {
    case FormField::TypeCheckBox:
    case FormField::TypeRadioButton:
        return {true, true, true};
    case FormField::TypeText:
    case FormField::TypeComboBox:
        return {false, true, true};
    case FormField::TypeListBox:
        return {false, false, true};
    default:
        return {};
    }
}

} // namespace

FormField::FormField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page)
    : m_Type(type), m_Core(std::move(core)), m_Page(std::move(page))
{
    if (!m_Core || m_Page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

FormField::FormField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : m_Type(type), m_Core(std::move(core)), m_Page(std::move(page)), m_Field(std::move(field)),
      m_Widget(std::move(widget))
{
    if (!m_Core || m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!m_Field.IsIndirect() || !m_Widget.IsIndirect())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

FormField::~FormField() = default;

void FormField::Validate() const
{
    if (m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    if (Same(m_Field, m_Widget)) {
        ADP::Memory::AutoLockPtr pin(m_Field);
        for (const auto& kid : m_Field->m_Kids)
            if (!kid.IsEmpty()) {
                m_Widget = kid;
                break;
            }
    }
    if (Same(m_Field, m_Widget)) {
        if (!m_Field->m_IsWidget)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        return;
    }
    if (m_Field->m_IsWidget || !m_Widget->m_IsWidget)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

// --- Over field dictionaries ---------------------------------------------------------

FormField::Type FormField::GetFieldType(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Field::FT type = GetInheritedType(field);
    const std::uint32_t flags = GetInheritedFlags(field);
    switch (type) {
    case Field::FT_BTN:
        if (flags & Field::FF_PUSHBUTTON)
            return TypePushButton;
        return (flags & Field::FF_RADIO) ? TypeRadioButton : TypeCheckBox;
    case Field::FT_TX:
        return TypeText;
    case Field::FT_CH:
        return (flags & Field::FF_COMBO) ? TypeComboBox : TypeListBox;
    case Field::FT_SIG:
        throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE);
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(type));
    }
}

ADP::Dictionary_InteractiveForm_Field::FT FormField::GetInheritedType(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return GetContainerForType(field)->m_FT;
}

ADP::Dictionary_InteractiveForm_Field::Ff FormField::GetInheritedFlags(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FieldPtr container = GetContainerForFlags(field);
    if (container.IsEmpty())
        return static_cast<Field::Ff>(0);
    return static_cast<Field::Ff>(static_cast<std::uint32_t>(container->m_Ff->Value));
}

FormField::FieldPtr FormField::GetContainerForType(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FieldPtr found = FirstUp(field, [](const Field& f) { return f.m_FT != Field::FT_NOT_SET; });
    if (found.IsEmpty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    return found;
}

FormField::FieldPtr FormField::GetContainerForFlags(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return FirstUp(field, [](const Field& f) { return !f.m_Ff.IsEmpty(); });
}

FormField::FieldPtr FormField::GetContainerForValue(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ValueForms forms = FormsOf(GetFieldType(field));
    return FirstUp(field, [&](const Field& f) {
        return (forms.name && !f.m_VName.IsEmpty()) || (forms.text && !f.m_VText.IsEmpty()) ||
               (forms.array && !f.m_VArray.IsEmpty());
    });
}

FormField::FieldPtr FormField::GetContainerForDefValue(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ValueForms forms = FormsOf(GetFieldType(field));
    return FirstUp(field, [&](const Field& f) {
        return (forms.name && !f.m_DVName.IsEmpty()) || (forms.text && !f.m_DVText.IsEmpty()) ||
               (forms.array && !f.m_DVArray.IsEmpty());
    });
}

void FormField::ConvertToStdVector(Field::Opt::Ptr opt, std::vector<Util::U16String>& exports,
                                   std::vector<Util::U16String>& displays)
{
    exports.clear();
    displays.clear();
    if (opt.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(opt);
    for (const Field::Opt::Item& item : *opt.operator->()) {
        if (!item.Value1.IsEmpty()) {
            exports.push_back(item.Value1->Value);
            displays.push_back(item.Value1->Value);
            continue;
        }
        if (item.Value2.IsEmpty())
            continue;
        const auto& pair = *item.Value2.operator->();
        if (pair.size() != 2 || pair[0].IsEmpty() || pair[1].IsEmpty())
            continue;
        exports.push_back(pair[0]->Value);
        displays.push_back(pair[1]->Value);
    }
}

ADP::Dictionary_InteractiveForm_Field::Opt::Ptr
FormField::ConvertToOptVector(const std::vector<Util::U16String>& exports, const std::vector<Util::U16String>& displays)
{
    if (!displays.empty() && displays.size() != exports.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t i = 0; i < exports.size(); ++i) {
        if (exports[i].empty() || std::find(exports.begin(), exports.begin() + i, exports[i]) != exports.begin() + i)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
    if (exports.empty())
        return Field::Opt::Ptr();
    Field::Opt::Ptr opt(new Field::Opt());
    for (std::size_t i = 0; i < exports.size(); ++i) {
        if (!displays.empty() && !displays[i].empty() && displays[i] != exports[i]) {
            ADP::Array<ADP::TextStringPtr>::Ptr pair(new ADP::Array<ADP::TextStringPtr>());
            pair->push_back(NewText(exports[i]));
            pair->push_back(NewText(displays[i]));
            opt->push_back(Field::Opt::Item(ADP::TextStringPtr(), pair));
        } else {
            opt->push_back(Field::Opt::Item(NewText(exports[i]), ADP::Array<ADP::TextStringPtr>::Ptr()));
        }
    }
    return opt;
}

void FormField::NormalizeOptions(std::vector<Util::U16String>& exports, std::vector<Util::U16String>& displays)
{
    if (exports.empty()) {
        if (!displays.empty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        return;
    }
    if (displays.empty()) {
        displays = exports;
        return;
    }
    if (displays.size() != exports.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t i = 0; i < exports.size(); ++i) {
        if (exports[i].empty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        if (displays[i].empty())
            displays[i] = exports[i];
    }
}

// --- Of this field ---------------------------------------------------------------------

Util::U16String FormField::GetPartialNameInternal() const
{
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return TextOf(m_Field->m_T);
}

void FormField::SetPartialNameInternal(const Util::U16String& name)
{
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    if (name.empty() || name.find(u'.') != Util::U16String::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Field.MarkModified();
    m_Field->m_T = NewText(name);
}

Util::U16String FormField::GetNameInternal() const
{
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Util::U16String name;
    bool first = true;
    Field::WalkParents(m_Field, [&](const FieldPtr& f) {
        const Util::U16String part = TextOf(f->m_T);
        if (first) {
            name = part;
            first = false;
        } else if (!part.empty()) {
            name = name.empty() ? part : part + u"." + name;
        }
        return true;
    });
    return name;
}

bool FormField::GetFieldFlagInternal(Field::Ff bit) const
{
    if (!IsFieldFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return (GetInheritedFlags(m_Field) & bit) != 0;
}

void FormField::SetFieldFlagInternal(Field::Ff bit, bool on)
{
    if (!IsFieldFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::uint32_t flags = GetInheritedFlags(m_Field);
    if (((flags & bit) != 0) == on)
        return;
    m_Field.MarkModified();
    m_Field->m_Ff = ADP::IntegerPtr(new ADP::Integer(on ? (flags | bit) : (flags & ~static_cast<std::uint32_t>(bit))));
}

bool FormField::GetWidgetFlagInternal(Field::F bit) const
{
    Validate();
    if (!IsWidgetFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return (m_Widget->m_F & bit) != 0;
}

void FormField::SetWidgetFlagInternal(Field::F bit, bool on)
{
    Validate();
    if (!IsWidgetFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (((m_Widget->m_F & bit) != 0) == on)
        return;
    m_Widget.MarkModified();
    m_Widget->m_F = on ? (m_Widget->m_F | bit) : (m_Widget->m_F & ~static_cast<std::uint32_t>(bit));
}

Util::U16String FormField::GetCaption() const
{
    Validate();
    return TextOf(m_Field->m_TU);
}

void FormField::SetCaption(const Util::U16String& caption)
{
    Validate();
    m_Field.MarkModified();
    m_Field->m_TU = NewText(caption);
}

Util::U16String FormField::GetMappingName() const
{
    Validate();
    return TextOf(m_Field->m_TM);
}

void FormField::SetMappingName(const Util::U16String& name)
{
    Validate();
    m_Field.MarkModified();
    m_Field->m_TM = NewText(name);
}

RectangleDoubles FormField::GetCoordinates() const
{
    Validate();
    const ADP::RectanglePtr rect = m_Widget->m_Rect;
    if (rect.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return RectangleDoubles{rect->LowerLeftX.GetAsDouble(), rect->LowerLeftY.GetAsDouble(),
                            rect->UpperRightX.GetAsDouble(), rect->UpperRightY.GetAsDouble()};
}

void FormField::SetCoordinates(const RectangleDoubles& rect)
{
    Validate();
    if (!(rect.x2 > rect.x1) || !(rect.y2 > rect.y1))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Widget.MarkModified();
    m_Widget->m_Rect = ADP::RectanglePtr(new ADP::Rectangle(rect.x1, rect.y1, rect.x2, rect.y2));
    if (IsMadeWithDOD()) {
        m_Widget->m_AP = ADP::Dictionary_AppearancePtr();
        AllocateAP();
        RegenerateAP();
    }
}

bool FormField::IsMadeWithDOD() const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return m_Widget->m_CorvAPTemplate != Field::AP_TEMPLATE_NOT_SET;
}

FormField::TextQuadding FormField::GetTextQuadding() const
{
    Validate();
    const FieldPtr found = FirstUp(m_Field, [](const Field& f) { return !f.m_Q.IsEmpty(); });
    if (found.IsEmpty())
        return QuaddingLeft;
    const long long q = found->m_Q->Value;
    if (q < 0 || q > 2)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, q);
    return static_cast<TextQuadding>(q);
}

void FormField::SetTextQuadding(TextQuadding quadding)
{
    Validate();
    if (quadding == GetTextQuadding())
        return;
    const long long value = quadding == QuaddingCentered ? 1 : quadding == QuaddingLeft ? 0 : 2;
    m_Field.MarkModified();
    m_Field->m_Q = ADP::IntegerPtr(new ADP::Integer(value));
}

ADP::Dictionary_InteractiveForm_Field::CorvAPTemplate FormField::GetTemplate() const
{
    Validate();
    return m_Widget->m_CorvAPTemplate;
}

FormField::AppearanceTemplate FormField::GetAppearanceTemplate() const
{
    const Field::CorvAPTemplate t = GetTemplate();
    return t >= 1 && t <= 3 ? static_cast<AppearanceTemplate>(t) : TemplateCustom;
}

bool FormField::operator==(const FormField& other) const
{
    if (m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty() || other.m_Page.IsEmpty() ||
        other.m_Field.IsEmpty() || other.m_Widget.IsEmpty())
        return false;
    if (!Same(m_Widget, other.m_Widget))
        return false;
    if (Same(m_Page, other.m_Page) && Same(m_Field, other.m_Field))
        return true;
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

void FormField::AddWidgetToAnnots(FieldPtr widget)
{
    ADP::Memory::AutoLockPtr pin(m_Page);
    if (m_Page->m_Annots.IsEmpty()) {
        m_Page.MarkModified();
        m_Page->m_Annots = ADP::Dictionary_Page::Annotations::Ptr(new ADP::Dictionary_Page::Annotations());
    } else if (m_Page->m_Annots.IsIndirect()) {
        m_Page->m_Annots.MarkModified();
    } else {
        m_Page.MarkModified();
    }
    m_Page->m_Annots->push_back(ADP::Dictionary_Page::Annotations::Item(widget, ADP::Dictionary_AnnotationPtr()));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
