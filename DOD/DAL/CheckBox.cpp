#include "DOD/DAL/CheckBox.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/ButtonStates.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/Helpers/TypeSetter.h"
#include "DOD/DAL/PageAnnotationFamily.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/Util/StringConv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using namespace ButtonStates;

} // namespace

CheckBox::CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                   const RectangleDoubles& rect)
    : FormField(TypeCheckBox, std::move(core), std::move(page))
{
    if (name.find(u'.') != Util::U16String::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    FieldPtr widget = NewWidget(*m_Core, m_Page, rect, "Yes");
    FieldPtr field(new Field());
    field->m_FT = Field::FT_BTN;
    field->m_Ff = ADP::IntegerPtr(new ADP::Integer(0));
    field->m_T = ADP::TextStringPtr(new ADP::TextString(name));
    field->m_VName = ADP::NamePtr(new ADP::Name("Off"));
    field->m_DVName = ADP::NamePtr(new ADP::Name("Off"));
    field->m_Kids.push_back(widget);
    widget->m_Parent = field;
    m_Core->TypedDocument.AddNewObject(widget);
    m_Core->TypedDocument.AddNewObject(field);
    m_Field = field;
    m_Widget = widget;
    m_Core->AddFieldToAcroForm(field);
    AddWidgetToAnnots(widget);
    InitNewField();
    SetDA();
    SetAS(widget, "Off");
    SetFontName("ZaDb");
    widget.MarkModified();
    widget->m_H = ADP::NamePtr(new ADP::Name("N"));
    AllocateAP();
    RegenerateAP();
}

CheckBox::CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, Ptr other, const RectangleDoubles& rect)
    : FormField(TypeCheckBox, std::move(core), std::move(page))
{
    if (!other)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    other->Validate();
    m_Field = other->m_Field;
    const bool merged = other->IsMerged();
    // The new widget must fit the export values before anything changes.
    FieldPtr optHolder = OptHolder(m_Field);
    std::vector<Util::U16String> opt;
    if (!optHolder.IsEmpty()) {
        opt = OptTexts(optHolder);
        const std::size_t widgets = merged ? 1 : m_Field->m_Kids.size();
        if (opt.size() != widgets)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    }
    if (merged)
        other->m_Widget = SplitMerged(*m_Core, m_Field, other->m_Page);
    FieldPtr widget = NewWidget(*m_Core, m_Page, rect, GetOnStateName(other->m_Widget));
    widget->m_Parent = m_Field;
    m_Core->TypedDocument.AddNewObject(widget);
    m_Field.MarkModified();
    m_Field->m_Kids.push_back(widget);
    m_Widget = widget;
    if (!opt.empty() && !opt.front().empty())
        WriteOpt(m_Field, std::vector<Util::U16String>(m_Field->m_Kids.size(), opt.front()));
    AddWidgetToAnnots(widget);
    InitNewField();
    SetDA();
    SetAS(widget, "Off");
    SetFontName("ZaDb");
    AllocateAP();
    RegenerateAP();
}

CheckBox::CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : FormField(TypeCheckBox, std::move(core), std::move(page), std::move(field), std::move(widget))
{
}

CheckBox::~CheckBox() = default;

Std::String CheckBox::GetOnStateName(FieldPtr widget)
{
    if (widget.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Std::String on = FirstOnName(widget);
    return on.empty() ? Std::String("Yes") : on;
}

void CheckBox::GetAllWidgets(FieldPtr field, std::vector<FieldPtr>& out)
{
    Widgets(field, out);
}

void CheckBox::SetState(State state)
{
    Validate();
    if (state != StateChecked && state != StateUnchecked)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(state));
    if (state == GetState())
        return;
    const Std::String value = state == StateChecked ? GetOnStateName(m_Widget) : Std::String("Off");
    if (!m_Core->Options.DirectFieldValues) {
        m_Core->GetFormFieldValue(m_Field).State = value;
        return;
    }
    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    // A widget shows its own on state only when that is the value.
    for (FieldPtr widget : widgets)
        SetAS(widget, GetOnStateName(widget) == value ? value : Std::String("Off"));
    m_Field.MarkModified();
    m_Field->m_VName = ADP::NamePtr(new ADP::Name(value));
    m_Field->m_VText = ADP::TextStringPtr();
    m_Field->m_VArray = Field::A_V::Ptr();
}

void CheckBox::SetExportedValue(const Util::U16String& value)
{
    Validate();
    if (value.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (value == GetExportedValue())
        return;
    WriteOpt(m_Field, std::vector<Util::U16String>(GetNumberOfWidgets(), value));
    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    // (A widget without /AP keeps "Yes" as its on state.)
    RenameOnStates(*m_Core, m_Field, widgets, std::vector<Std::String>(widgets.size(), "0"));
}

bool CheckBox::GetFlag(Flag flag) const
{
    Validate();
    return GetFlagBit(FindFieldFlag(flag));
}

void CheckBox::SetFlag(Flag flag, bool on)
{
    if (GetFlag(flag) == on)
        return;
    SetFlagBit(FindFieldFlag(flag), on);
}

void CheckBox::AllocateAP()
{
    // Another producer's widget gets streams of its own when it is drawn
    // anew; its dictionaries, which other widgets may share, stay as they are.
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core || !IsMadeWithDOD())
        return;
    AllocateStates(*m_Core, m_Widget, {GetOnStateName(m_Widget), "Off"});
}

ADP::Dictionary_FontPtr CheckBox::CheckFont(ADP::Dictionary_ResourcePtr& resources) const
{
    resources = FormResources();
    if (!resources.IsEmpty()) {
        const auto at = resources->m_Font.Entries.find("ZaDb");
        if (at != resources->m_Font.Entries.end() && !at->second.IsEmpty())
            return at->second;
    }
    // A form without "ZaDb": the check is drawn through resources made for
    // the call.
    ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
    font->subtype = ADP::Dictionary_Font::Type1;
    font->baseFont = "ZapfDingbats";
    resources = ADP::Dictionary_ResourcePtr(
        resources.IsEmpty() ? new ADP::Dictionary_Resource() : new ADP::Dictionary_Resource(*resources.operator->()));
    resources->m_Font.Entries["ZaDb"] = font;
    return font;
}

void CheckBox::BuildContents(Std::String& checked, Std::String& unchecked, ADP::Dictionary_ResourcePtr& resources) const
{
    const RectangleDoubles r = WidgetBox();
    const float w = static_cast<float>(r.x2 - r.x1);
    const float h = static_cast<float>(r.y2 - r.y1);
    const Std::String box = "0 0 " + Fixed3(w) + " " + Fixed3(h) + " re \n";
    const float textSize = GetTextSize();
    const float size = textSize != 0 ? textSize : (std::min(w, h) * 0.9f) * 0.9f;

    Helpers::TypeSetterOptions options;
    options.m_width = w;
    options.m_height = h;
    options.m_marginTop = options.m_marginBottom = options.m_marginLeft = options.m_marginRight = 2;
    options.m_font = m_Core->Fonts.CacheFont(CheckFont(resources));
    options.m_fontName = "ZaDb";
    options.m_fontSize = size;
    options.m_leading = size * 1.2;
    const Color color = GetTextColor();
    options.m_textColor[0] = color.red;
    options.m_textColor[1] = color.green;
    options.m_textColor[2] = color.blue;
    options.m_text = "3";
    options.SetTextLineWrapping(false);
    options.SetTextHorizontalAlignment(Helpers::TypeSetterOptions::HorzCenter);
    options.SetTextVerticalAlignment(Helpers::TypeSetterOptions::VertCenter);
    Helpers::TypeSetter setter(options);
    const Std::String check = "/Tx BMC \n" + setter.Generate_FormXObjectString() + " EMC \n";

    if (IsMadeWithDOD()) {
        const Std::String gray = Fixed3(GrayOfTemplate(m_Widget->m_CorvAPTemplate, 0));
        checked = box + "W n \n" + gray + " g \n" + box + "f 0 G \n" + box + "1 w \nS \n" + check;
        unchecked = "0 G \n" + box + "W n \n" + gray + " g \n" + box + "f \n0 G \n0 0 \n" + Fixed3(w) + " " +
                    Fixed3(h) + " re \n1 w \nS \n";
        return;
    }
    // Another producer's widget: background and border as its /MK gives
    // them, nothing where it gives none.
    Std::String frame = box + "W n \n";
    if (!m_Widget->m_MK.IsEmpty()) {
        const Std::String bg = MKColorOperator(m_Widget->m_MK->m_BG, false);
        const Std::String bc = MKColorOperator(m_Widget->m_MK->m_BC, true);
        if (!bg.empty())
            frame += bg + box + "f \n";
        if (!bc.empty())
            frame += bc + box + "1 w \nS \n";
    }
    checked = frame + check;
    unchecked = frame;
}

void CheckBox::RegenerateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinWidget(m_Widget);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinAP(m_Widget->m_AP);
    ADP::AppearanceStates::Ptr states = NormalStates(m_Widget);
    if (states.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const Std::String on = GetOnStateName(m_Widget);
    if (IsMadeWithDOD()) {
        ADP::Memory::AutoLockPtr pinStates(states);
        const auto onAt = states->Entries.find(on), offAt = states->Entries.find("Off");
        if (onAt == states->Entries.end() || onAt->second.IsEmpty() || offAt == states->Entries.end() ||
            offAt->second.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    }
    Std::String checked, unchecked;
    ADP::Dictionary_ResourcePtr resources;
    BuildContents(checked, unchecked, resources);
    const RectangleDoubles r = WidgetBox();
    const double w = static_cast<float>(r.x2 - r.x1), h = static_cast<float>(r.y2 - r.y1);
    StoreGeneratedAppearance(AppearanceNormal, on, checked, w, h);
    StoreGeneratedAppearance(AppearanceNormal, "Off", unchecked, w, h);
}

void CheckBox::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                      std::int32_t rotation, Rendering::RenderingOptions options) const
{
    Validate();
    ADP::Memory::AutoLockPtr pin(m_Widget);
    const bool checked = GetState() == StateChecked;
    const Std::String state = checked ? GetOnStateName(m_Widget) : Std::String("Off");
    if (IsMadeWithDOD()) {
        ADP::Stream_XObject_FormPtr stream = StoredAppearance(AppearanceNormal, state);
        if (stream.IsEmpty())
            stream = StoredAppearance(AppearanceNormal, Std::String());
        if (stream.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        Std::String content = stream->Data;
        if (content.empty())
            throw Error(ERR_UNKNOWN, CORVANTA_HERE);
        RenderCommon(content, FormResources(), pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // Another producer's box shows the look its producer stored for the
    // state: its cross, star or square, not this library's check mark.
    ADP::Stream_XObject_FormPtr stream;
    if (appearance == AppearanceDown || appearance == AppearanceRollover)
        stream = StoredAppearance(appearance, state);
    if (stream.IsEmpty())
        stream = StoredAppearance(AppearanceNormal, state);
    if (stream.IsEmpty() && ButtonStates::NormalStates(m_Widget).IsEmpty())
        stream = StoredAppearance(AppearanceNormal, Std::String());
    if (!stream.IsEmpty() || m_Widget->m_MK.IsEmpty()) {
        RenderCommon(stream, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    Std::String on, off;
    ADP::Dictionary_ResourcePtr resources;
    BuildContents(on, off, resources);
    Std::String& content = checked ? on : off;
    RenderCommon(content, resources, pixels, x1, x2, y1, y2, rotation, options);
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(CheckBox)
CORVANTA_PAGE_FORM_FIELD_GROUP_DEFINE(CheckBox)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
