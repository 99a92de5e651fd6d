// The document's interactive form and the two parts of field dictionaries.

#include "DOD/DAL/AcroForm.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/SameObject.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

// The field entries other than "FT", "Parent" and "Kids", as written; a
// value of one of them that the class refused is kept among the unmodelled
// entries and still counts.
const char* const kFieldKeys[] = {"T",  "TU", "TM",  "Ff",     "V",  "DV", "DA",   "Q",
                                  "DS", "RV", "Opt", "MaxLen", "TI", "I",  "Lock", "SV"};

bool HasFieldEntry(const ADP::Dictionary_InteractiveForm_Field& f)
{
    if (!f.m_T.IsEmpty() || !f.m_TU.IsEmpty() || !f.m_TM.IsEmpty() || !f.m_Ff.IsEmpty() || !f.m_VName.IsEmpty() ||
        !f.m_VText.IsEmpty() || !f.m_VArray.IsEmpty() || !f.m_VSignature.IsEmpty() || !f.m_DVName.IsEmpty() ||
        !f.m_DVText.IsEmpty() || !f.m_DVArray.IsEmpty() || !f.m_DVSignature.IsEmpty() || !f.m_DA.IsEmpty() ||
        !f.m_Q.IsEmpty() || !f.m_DS.IsEmpty() || !f.m_RVString.IsEmpty() || !f.m_RVStream.IsEmpty() ||
        !f.m_Opt.IsEmpty() || !f.m_MaxLen.IsEmpty() || !f.m_TI.IsEmpty() || !f.m_I.IsEmpty() || !f.m_Lock.IsEmpty() ||
        !f.m_SV.IsEmpty())
        return true;
    for (const char* key : kFieldKeys)
        if (f.Unmodelled.entries.Get(key))
            return true;
    return false;
}

bool HasKids(const ADP::Dictionary_InteractiveForm_Field& f)
{
    return std::any_of(f.m_Kids.begin(), f.m_Kids.end(),
                       [](const ADP::Dictionary_InteractiveForm_Field::Kids::Slot& kid) { return !kid.IsEmpty(); });
}

// The nearest /FT above `f`; FT_NOT_SET when no parent has one.
ADP::Dictionary_InteractiveForm_Field::FT ParentType(const ADP::Dictionary_InteractiveForm_Field& f)
{
    auto type = ADP::Dictionary_InteractiveForm_Field::FT_NOT_SET;
    ADP::Dictionary_InteractiveForm_Field::WalkParents(f.m_Parent, [&](const FieldPtr& up) {
        if (up->m_FT == ADP::Dictionary_InteractiveForm_Field::FT_NOT_SET)
            return true;
        type = up->m_FT;
        return false;
    });
    return type;
}

// A kid without a partial name or kids of its own has its parent's full
// name, and so is one of the parent's widgets, whatever inheritable entries
// it repeats (a /DA, /Q or /MaxLen of the widget's own, or the parent's own
// /FT, which LibreOffice writes into every button of a radio group).
bool IsUnnamedWidgetKid(const ADP::Dictionary_InteractiveForm_Field& f)
{
    if (f.m_Parent.IsEmpty() || !f.m_T.IsEmpty() || f.Unmodelled.entries.Get("T") || HasKids(f))
        return false;
    return f.m_FT == ADP::Dictionary_InteractiveForm_Field::FT_NOT_SET || f.m_FT == ParentType(f);
}

void EnumChildren(const FieldPtr& field, TerminalFormFields& list, std::vector<const void*>& inside)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (std::find(inside.begin(), inside.end(), field.GetRef()) != inside.end() ||
        inside.size() >= ADP::Dictionary_InteractiveForm_Field::kMaxDepth)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const FormFieldDicType kind = GetFormFieldDicType(field);
    if (kind == FFDT_MERGED) {
        list.emplace_back(field, FFDT_MERGED);
        return;
    }
    if (kind == FFDT_WIDGET)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(field);
    std::vector<FieldPtr> kids;
    for (const auto& kid : field->m_Kids)
        if (!kid.IsEmpty() && IsReadableField(kid))
            kids.push_back(kid);
    if (kids.empty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    // A field's own reference in its kids is a loop, not a widget.
    for (const FieldPtr& kid : kids)
        if (SameObject(kid, field))
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    if (GetFormFieldDicType(kids.front()) == FFDT_WIDGET) {
        for (const FieldPtr& kid : kids)
            if (GetFormFieldDicType(kid) != FFDT_WIDGET)
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        list.emplace_back(field, FFDT_FIELD);
        return;
    }
    inside.push_back(field.GetRef());
    for (const FieldPtr& kid : kids)
        EnumChildren(kid, list, inside);
    inside.pop_back();
}

} // namespace

bool IsReadableField(const ADP::Dictionary_InteractiveForm_FieldPtr& field)
{
    if (field.IsEmpty())
        return true;
    try {
        (void)field.operator->();
    } catch (const Error& error) {
        if (error.Code() != ERR_PDF_SYNTAX)
            throw;
        return false;
    }
    return true;
}

bool FormFieldEntriesMissing(ADP::Dictionary_InteractiveForm_FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(field);
    const ADP::Dictionary_InteractiveForm_Field& f = *field.operator->();
    if (f.m_FT != ADP::Dictionary_InteractiveForm_Field::FT_NOT_SET)
        return false;
    if (f.m_Parent.IsEmpty())
        return true;
    return !HasKids(f) && !HasFieldEntry(f);
}

FormFieldDicType GetFormFieldDicType(ADP::Dictionary_InteractiveForm_FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!field->m_IsWidget)
        return FFDT_FIELD;
    if (FormFieldEntriesMissing(field))
        return FFDT_WIDGET;
    {
        ADP::Memory::AutoLockPtr pin(field);
        if (IsUnnamedWidgetKid(*field.operator->()))
            return FFDT_WIDGET;
    }
    const FieldPtr parent = field->m_Parent;
    if (parent.IsEmpty())
        return FFDT_MERGED;
    ADP::Memory::AutoLockPtr pin(parent);
    for (const auto& kid : parent->m_Kids) {
        if (kid.IsEmpty() || SameObject(kid, field) || SameObject(kid, parent) || !IsReadableField(kid))
            continue;
        if (FormFieldEntriesMissing(kid))
            return FFDT_WIDGET;
    }
    return FFDT_MERGED;
}

void EnumTerminalFormChildFields(ADP::Dictionary_InteractiveForm_FieldPtr field, TerminalFormFields& list)
{
    std::vector<const void*> inside;
    EnumChildren(field, list, inside);
}

void EraseFieldEntries(ADP::Dictionary_InteractiveForm_FieldPtr field)
{
    field.MarkModified();
    ADP::Dictionary_InteractiveForm_Field& f = *field.operator->();
    f.m_FT = ADP::Dictionary_InteractiveForm_Field::FT_NOT_SET;
    f.m_Kids.clear();
    f.m_T = ADP::TextStringPtr();
    f.m_TU = ADP::TextStringPtr();
    f.m_TM = ADP::TextStringPtr();
    f.m_Ff = ADP::IntegerPtr();
    f.m_VName = ADP::NamePtr();
    f.m_VText = ADP::TextStringPtr();
    f.m_VArray = ADP::Dictionary_InteractiveForm_Field::A_V::Ptr();
    f.m_VSignature = ADP::Dictionary_SignaturePtr();
    f.m_DVName = ADP::NamePtr();
    f.m_DVText = ADP::TextStringPtr();
    f.m_DVArray = ADP::Dictionary_InteractiveForm_Field::A_V::Ptr();
    f.m_DVSignature = ADP::Dictionary_SignaturePtr();
    f.m_DA = ADP::StringPtr();
    f.m_Q = ADP::IntegerPtr();
    f.m_DS = ADP::TextStringPtr();
    f.m_RVString = ADP::TextStringPtr();
    f.m_RVStream = ADP::TextStreamPtr();
    f.m_Opt = ADP::Dictionary_InteractiveForm_Field::Opt::Ptr();
    f.m_MaxLen = ADP::IntegerPtr();
    f.m_TI = ADP::IntegerPtr();
    f.m_I = ADP::Array<ADP::IntegerPtr>::Ptr();
    f.m_Lock = ADP::Dictionary_SignatureFieldLockPtr();
    f.m_SV = ADP::Dictionary_SignatureFieldSeedValuePtr();
    for (const char* key : {"FT", "Kids", "T", "TU", "TM", "Ff", "V", "DV", "DA", "Q", "DS", "RV", "Opt", "MaxLen",
                            "TI", "I", "Lock", "SV"})
        f.Unmodelled.entries.Erase(key);
}

void CopyWidgetEntries(ADP::Dictionary_InteractiveForm_FieldPtr source, ADP::Dictionary_InteractiveForm_FieldPtr target)
{
    ADP::Memory::AutoLockPtr pin(source);
    const ADP::Dictionary_InteractiveForm_Field& s = *source.operator->();
    target.MarkModified();
    ADP::Dictionary_InteractiveForm_Field& t = *target.operator->();
    t.m_IsWidget = s.m_IsWidget;
    t.m_Rect = s.m_Rect;
    t.m_Contents = s.m_Contents;
    t.m_P = s.m_P;
    t.m_NM = s.m_NM;
    t.m_MDate = s.m_MDate;
    t.m_MText = s.m_MText;
    t.m_F = s.m_F;
    t.m_AP = s.m_AP;
    t.m_AS = s.m_AS;
    t.m_StructParent = s.m_StructParent;
    t.m_OCGroup = s.m_OCGroup;
    t.m_OCMembership = s.m_OCMembership;
    t.m_H = s.m_H;
    t.m_MK = s.m_MK;
    t.m_A = s.m_A;
    t.m_BS = s.m_BS;
    t.m_CorvAPTemplate = s.m_CorvAPTemplate;
}

void EraseWidgetEntries(ADP::Dictionary_InteractiveForm_FieldPtr field)
{
    field.MarkModified();
    ADP::Dictionary_InteractiveForm_Field& f = *field.operator->();
    f.m_IsWidget = 0;
    f.m_Rect = ADP::RectanglePtr();
    f.m_Contents = ADP::TextStringPtr();
    f.m_P = ADP::Memory::SwapablePtr<ADP::Dictionary_Page>();
    f.m_NM = ADP::TextStringPtr();
    f.m_MDate = ADP::DatePtr();
    f.m_MText = ADP::TextStringPtr();
    f.m_F = 0;
    f.m_AP = ADP::Dictionary_AppearancePtr();
    f.m_AS = ADP::NamePtr();
    f.m_StructParent = ADP::IntegerPtr();
    f.m_OCGroup = ADP::Dictionary_OC_GroupPtr();
    f.m_OCMembership = ADP::Dictionary_OC_MembershipPtr();
    f.m_H = ADP::NamePtr();
    f.m_MK = ADP::Dictionary_AppearanceCharacteristicsPtr();
    f.m_A = ADP::Dictionary_ActionPtr();
    f.m_BS = ADP::Dictionary_BorderStylePtr();
    f.m_CorvAPTemplate = ADP::Dictionary_InteractiveForm_Field::AP_TEMPLATE_NOT_SET;
    for (const char* key : {"Rect", "Contents", "P", "NM", "M", "F", "AP", "AS", "StructParent", "OC", "H", "MK", "A",
                            "BS", "CorvAPTemplate"})
        f.Unmodelled.entries.Erase(key);
}

// --- The document's form -------------------------------------------------------------

namespace {

// The catalog's form, made (indirect) when missing; an indirect form is
// opened for writing, a direct one through the catalog.
ADP::Dictionary_InteractiveFormPtr EnsureForm(Core& core)
{
    if (core.Catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Dictionary_InteractiveFormPtr form = core.Catalog->m_AcroForm;
    if (form.IsEmpty()) {
        form = ADP::Dictionary_InteractiveFormPtr(new ADP::Dictionary_InteractiveForm());
        core.TypedDocument.AddNewObject(form);
        core.Catalog.MarkModified();
        core.Catalog->m_AcroForm = form;
        return form;
    }
    if (form.IsIndirect())
        form.MarkModified();
    else
        core.Catalog.MarkModified();
    return form;
}

} // namespace

void Core::AddFieldToAcroForm(ADP::Dictionary_InteractiveForm_FieldPtr field)
{
    ADP::Dictionary_InteractiveFormPtr form = EnsureForm(*this);
    form->m_Fields.push_back(field);
}

void Core::InitAcroForm()
{
    ADP::Dictionary_InteractiveFormPtr form = EnsureForm(*this);
    form->m_NeedAppearances = true;
    if (form->m_DR.IsEmpty())
        form->m_DR = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
    ADP::Dictionary_ResourcePtr resources = form->m_DR;
    const struct {
        const char* name;
        const char* baseFont;
        const char* encoding;
    } fonts[] = {{"ZaDb", "ZapfDingbats", ""}, {"F1", "Helvetica", "WinAnsiEncoding"}};
    for (const auto& wanted : fonts) {
        auto& entries = resources->m_Font.Entries;
        const auto found = entries.find(wanted.name);
        // A font the document already has under that name stays as it is:
        // rewriting its type or base font would damage an embedded program
        // and change every field that uses it.
        if (found != entries.end() && !found->second.IsEmpty())
            continue;
        if (resources.IsIndirect())
            resources.MarkModified();
        ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
        font->subtype = ADP::Dictionary_Font::Type1;
        font->baseFont = wanted.baseFont;
        font->fontName = wanted.name;
        if (*wanted.encoding)
            font->encodingName = wanted.encoding;
        entries[wanted.name] = font;
        resources->m_Font.Unmodelled.entries.Erase(wanted.name);
    }
}

namespace {

// Whether `kid` is among the kids of `field`.
bool ListsKid(const FieldPtr& field, const FieldPtr& kid)
{
    ADP::Memory::AutoLockPtr pin(field);
    return std::any_of(field->m_Kids.begin(), field->m_Kids.end(),
                       [&](const ADP::Dictionary_InteractiveForm_Field::Kids::Slot& k) { return SameObject(k, kid); });
}

// The terminal fields one entry of /Fields stands for, as other readers
// take it: a widget listed there besides its field is that field's widget;
// a widget whose parent does not list it (a parent without /Kids, as some
// producers write a field whose widgets they list in /Fields) is a terminal
// field of its own that takes its type, flags and value from the parent.
void EnumEntry(const FieldPtr& entry, TerminalFormFields& list)
{
    if (GetFormFieldDicType(entry) != FFDT_WIDGET) {
        EnumTerminalFormChildFields(entry, list);
        return;
    }
    const FieldPtr parent = entry->m_Parent;
    if (parent.IsEmpty() || !IsReadableField(parent))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (ListsKid(parent, entry)) {
        EnumTerminalFormChildFields(parent, list);
        return;
    }
    ADP::Memory::AutoLockPtr pin(entry);
    if (ParentType(*entry.operator->()) == ADP::Dictionary_InteractiveForm_Field::FT_NOT_SET &&
        entry->m_FT == ADP::Dictionary_InteractiveForm_Field::FT_NOT_SET)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    list.emplace_back(entry, FFDT_MERGED);
}

} // namespace

std::size_t Core::EnumTerminalFormFields(TerminalFormFields& list) const
{
    list.clear();
    if (Catalog.IsEmpty())
        return 0;
    const ADP::Dictionary_InteractiveFormPtr form = Catalog->m_AcroForm;
    if (form.IsEmpty())
        return 0;
    ADP::Memory::AutoLockPtr pin(form);
    const std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> roots(form->m_Fields.begin(), form->m_Fields.end());
    std::size_t skipped = 0;
    std::vector<const void*> listed;
    for (const auto& root : roots) {
        if (root.IsEmpty() || !IsReadableField(root))
            continue;
        TerminalFormFields found;
        try {
            EnumEntry(root, found);
        } catch (const Error& error) {
            // Damage of this entry's tree (a loop, a field without kids or
            // widget, kids mixed behind a widget) leaves out this entry
            // alone; failures that are not the file's pass.
            if (error.Code() != ERR_PDF_STRUCTURE && error.Code() != ERR_WRONG_PARAM)
                throw;
            ++skipped;
            continue;
        }
        // A field reached through two entries (its own and one of its
        // widgets) is listed once.
        for (auto& entry : found) {
            if (std::find(listed.begin(), listed.end(), entry.first.GetRef()) != listed.end())
                continue;
            listed.push_back(entry.first.GetRef());
            list.push_back(std::move(entry));
        }
    }
    return skipped;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
