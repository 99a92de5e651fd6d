// What several field kinds do alike: reading and writing their values,
// pending or direct (text, combo box, list box, and the /V of the buttons),
// and building, storing and drawing the generated box appearances of the
// kinds that show a text (text, combo box, list box, push button).

#include "DOD/DAL/FormField.h"

#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/DAL/AppearanceText.h"
#include "DOD/DAL/Helpers/FallbackFonts.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/DAL/ValueLooks.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/Libfreetype.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {

using Field = ADP::Dictionary_InteractiveForm_Field;
using FieldPtr = FormField::FieldPtr;

Util::U16String FormField::InheritedText(const FieldPtr& field, ADP::TextStringPtr Field::*entry)
{
    Util::U16String value;
    Field::WalkParents(field, [&](const FieldPtr& f) {
        const ADP::TextStringPtr text = (*f.operator->()).*entry;
        if (text.IsEmpty())
            return true;
        value = text->Value;
        return false;
    });
    return value;
}

const Core::FormFieldValue* FormField::PendingValue() const
{
    return m_Core->Options.DirectFieldValues ? nullptr : m_Core->FindFormFieldValue(m_Field);
}

Util::U16String FormField::FirstValue(const Core::FormFieldValue& pending)
{
    return pending.Values.empty() ? Util::U16String() : pending.Values.front();
}

Core::FormFieldValue& FormField::NewPendingValue()
{
    Core::FormFieldValue& pending = m_Core->GetFormFieldValue(m_Field);
    pending.State.clear();
    return pending;
}

void FormField::WriteValueForms(bool defaults, const ADP::NamePtr& name, const ADP::TextStringPtr& text,
                                const Field::A_V::Ptr& array)
{
    m_Field.MarkModified();
    Field& f = *m_Field.operator->();
    (defaults ? f.m_DVName : f.m_VName) = name;
    (defaults ? f.m_DVText : f.m_VText) = text;
    (defaults ? f.m_DVArray : f.m_VArray) = array;
}

void FormField::AllocateNormalStream()
{
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_AP.IsEmpty()) {
        m_Widget.MarkModified();
        m_Widget->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    }
    ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
    if (!ap->m_N.IsEmpty())
        return;
    if (ap.IsIndirect())
        ap.MarkModified();
    else
        m_Widget.MarkModified();
    ADP::Stream_XObject_FormPtr normal(new ADP::Stream_XObject_Form());
    m_Core->TypedDocument.AddNewObject(normal);
    ap->m_N = normal;
    ap->m_NStates = ADP::AppearanceStates::Ptr();
}

void FormField::RegenerateNormalAppearance(const char* function, unsigned line, const ContentBuild& build)
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
    ADP::Memory::AutoLockPtr pinField(m_Field);
    ADP::Memory::AutoLockPtr pinWidget(m_Widget);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_AP->m_N.IsEmpty() || m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
    const bool own = IsMadeWithDOD();
    const FallbackScope scope(*this, true);
    const Std::String content = TurnedContent([&](double w, double h) { return build(own, w, h); });
    const RectangleDoubles r = WidgetBox();
    StoreGeneratedAppearance(AppearanceNormal, Std::String(), content, static_cast<float>(r.x2 - r.x1),
                             static_cast<float>(r.y2 - r.y1));
}

bool FormField::GenerateFromBuild(const char* function, unsigned line, Std::String& content,
                                  ADP::Dictionary_ResourcePtr& resources, const ContentBuild& build) const
{
    Validate();
    ADP::Memory::AutoLockPtr pinField(m_Field);
    ADP::Memory::AutoLockPtr pinWidget(m_Widget);
    if (m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
    const bool own = IsMadeWithDOD();
    const FallbackScope scope(*this, false);
    content = TurnedContent([&](double w, double h) { return build(own, w, h); });
    resources = WithFallbackFonts(WithAppearanceFont(FormResources()));
    return true;
}

Std::String FormField::TurnedContent(const std::function<Std::String(double, double)>& build) const
{
    const RectangleDoubles r = WidgetBox();
    const double W = static_cast<float>(r.x2 - r.x1), H = static_cast<float>(r.y2 - r.y1);
    using MK = ADP::Dictionary_AppearanceCharacteristics;
    const MK::R turn = m_Widget->m_MK.IsEmpty() ? MK::R_0 : m_Widget->m_MK->m_R;
    // Each turn maps the box it is built for onto the widget's box: a
    // quarter turn takes (x, y) to (W - y, x), a half turn to (W - x, H - y),
    // three quarters to (y, H - x).
    switch (turn) {
    case MK::R_90:
        return "q\n0 1 -1 0 " + Fixed3(W) + " 0 cm\n" + build(H, W) + "Q\n";
    case MK::R_180:
        return "q\n-1 0 0 -1 " + Fixed3(W) + " " + Fixed3(H) + " cm\n" + build(W, H) + "Q\n";
    case MK::R_270:
        return "q\n0 -1 1 0 0 " + Fixed3(H) + " cm\n" + build(H, W) + "Q\n";
    default:
        return build(W, H);
    }
}

Std::String FormField::BoxLook(const Std::String& box, double W, double H, bool ownLook, double gray,
                               const char* black) const
{
    if (m_ValueOnly)
        return Std::String();
    if (ownLook)
        return Fixed3(gray) + " g \n" + box + "f \n" + black + box + "1 w \nS \n";
    Std::String out;
    Std::String bg, bc;
    if (!m_Widget->m_MK.IsEmpty()) {
        bg = MKColorOperator(m_Widget->m_MK->m_BG, false);
        bc = MKColorOperator(m_Widget->m_MK->m_BC, true);
    }
    // A widget without /MK keeps the background its old appearance filled
    // the box with (its producer said nothing of colours in /MK).
    if (m_Widget->m_MK.IsEmpty())
        bg = StoredBackground(W, H);
    if (!bg.empty())
        out += bg + box + "f \n";
    // The frame at the file's width, inside the box as readers draw it.
    const double width = BorderWidth();
    if (!bc.empty() && width > 0)
        out += bc + Fixed3(width / 2) + " " + Fixed3(width / 2) + " " + Fixed3(W - width) + " " + Fixed3(H - width) +
               " re \n" + Fixed3(width) + " w \nS \n";
    return out;
}

ADP::Dictionary_FontPtr FormField::ZapfDingbatsFont(ADP::Dictionary_ResourcePtr& resources) const
{
    resources = FormResources();
    ADP::Dictionary_FontPtr font;
    if (!resources.IsEmpty()) {
        const auto at = resources->m_Font.Entries.find("ZaDb");
        if (at != resources->m_Font.Entries.end() && !at->second.IsEmpty())
            font = at->second;
    }
    if (font.IsEmpty()) {
        font = ADP::Dictionary_FontPtr(new ADP::Dictionary_Font());
        font->subtype = ADP::Dictionary_Font::Type1;
        font->baseFont = "ZapfDingbats";
        resources =
            ADP::Dictionary_ResourcePtr(resources.IsEmpty() ? new ADP::Dictionary_Resource()
                                                            : new ADP::Dictionary_Resource(*resources.operator->()));
        resources->m_Font.Entries["ZaDb"] = font;
    }
    return font;
}

Std::String FormField::ZapfDingbatsMark(const Std::String& standard, double w, double h,
                                        ADP::Dictionary_ResourcePtr& resources) const
{
    const ADP::Dictionary_FontPtr font = ZapfDingbatsFont(resources);
    const float textSize = GetTextSize();
    const float size = textSize != 0 ? textSize : static_cast<float>(std::min(w, h) * 0.9 * 0.9);
    Helpers::TypeSetterOptions options;
    options.m_width = w;
    options.m_height = h;
    options.m_marginTop = options.m_marginBottom = options.m_marginLeft = options.m_marginRight = 2;
    options.m_font = m_Core->Fonts.CacheFont(font);
    options.m_fontName = "ZaDb";
    options.m_fontSize = size;
    options.m_leading = size * 1.2;
    const Color color = GetTextColor();
    options.m_textColor[0] = color.red;
    options.m_textColor[1] = color.green;
    options.m_textColor[2] = color.blue;
    options.m_text = standard;
    if (!m_Widget->m_MK.IsEmpty() && !m_Widget->m_MK->m_CA.IsEmpty()) {
        const Util::U16String& ca = m_Widget->m_MK->m_CA->Value;
        if (!ca.empty() && ca[0] > 0x20 && ca[0] < 0x7F)
            options.m_text = Std::String(1, static_cast<char>(ca[0]));
    }
    options.SetTextLineWrapping(false);
    options.SetTextHorizontalAlignment(Helpers::TypeSetterOptions::HorzCenter);
    options.SetTextVerticalAlignment(Helpers::TypeSetterOptions::VertCenter);
    Helpers::TypeSetter setter(options);
    return "/Tx BMC \n" + setter.Generate_FormXObjectString() + " EMC \n";
}

double FormField::BorderWidth() const
{
    if (!m_Widget->m_BS.IsEmpty())
        return std::max(0.0, static_cast<double>(m_Widget->m_BS->m_W));
    // /Border, or its width, may be given by reference.
    ADP::Document& document = m_Core->TypedDocument;
    const COS::ConstObjectPtr border =
        ADP::ReadObject(document, COS::ConstObjectPtr(m_Widget->Unmodelled.entries.Get("Border")), false);
    if (border && border->type == COS::OBJ_ARRAY && border->array.Size() >= 3) {
        const COS::ConstObjectPtr width = ADP::ReadObject(document, COS::ConstObjectPtr(border->array[2]), false);
        if (width && width->type == COS::OBJ_NUMERIC && std::isfinite(width->ToDouble()))
            return std::max(0.0, width->ToDouble());
    }
    return 1;
}

double FormField::AppearanceGray() const
{
    return GrayOfTemplate(static_cast<Field::CorvAPTemplate>(GetAppearanceTemplate()), 0);
}

Helpers::TypeSetterOptions FormField::TextSetterOptions(double width, double height, double leading) const
{
    const Helpers::BasicFont::Ptr font = GetBasicFont();
    Helpers::TypeSetterOptions options;
    options.m_width = width;
    options.m_height = height;
    options.m_marginTop = options.m_marginBottom = options.m_marginLeft = options.m_marginRight = 2;
    options.m_font = font;
    options.m_fontName = AppearanceFontName();
    const float size = GetTextSize();
    options.m_fontSize = size > 0 ? size : 8;
    options.m_leading = options.m_fontSize * leading;
    const Color color = GetTextColor();
    options.m_textColor[0] = color.red;
    options.m_textColor[1] = color.green;
    options.m_textColor[2] = color.blue;
    return options;
}

// --- Fallback fonts of generated appearances -----------------------------------------

struct FormField::AppearanceFonts {
    struct Entry {
        Std::String name;
        ADP::Dictionary_FontPtr font;
        Helpers::BasicFont::Ptr basic;
        Helpers::FallbackFonts::Codes codes;
        bool used = false;
        // Of the appearance being replaced.
        bool previous = false;
        // The standard font that sets the text in place of a /DA font
        // lacking glyphs for it (no codes of its own to hold).
        bool standard = false;
    };
    bool store = false;
    // The entry of that standard font once a build of the scope needed it:
    // every later build of the scope sets its text in it too.
    int standard = -1;
    std::vector<Entry> entries;
    // Made on first need; null when no font is installed.
    std::unique_ptr<Helpers::FallbackFonts> fonts;
    bool tried = false;
};

namespace {

const char kFallbackPrefix[] = "Uni";

bool IsHighUnit(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowUnit(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

// Whether one of the scope's fonts, or a font of the form's resources, has
// the resource name.
template <typename Entries>
bool NameTaken(const Entries& entries, const ADP::Dictionary_ResourcePtr& form, const Std::String& name)
{
    for (const auto& e : entries)
        if (e.name == name)
            return true;
    return !form.IsEmpty() && form->m_Font.Entries.count(name) != 0;
}

// Blanks, which have no outline in any font.
bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x3000;
}

// Whether an embedded font (a subset, often) lacks a glyph for a character
// of `text`: a code without glyph, a Type 1 glyph name the program lacks,
// an empty outline where a subset left the glyph out but kept its place,
// or (for a subset) no code at all. A full font's missing codes are left
// to the fallback fonts; fonts without a face of their own (Type 3) are
// taken as they are.
bool LacksGlyphs(const Helpers::BasicFont& font, const Util::U16String& text)
{
    if (!font.IsEmbedded())
        return false;
    const Std::String name = font.GetBaseFontName();
    const bool subset = name.size() > 7 && name[6] == '+' &&
                        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
    FreeType::Face::Ptr face;
    try {
        face = font.GetFace();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
    if (!face || !face->GetHandle())
        return false;
    const FT_Face handle = face->GetHandle();
    for (std::size_t at = 0; at < text.size();) {
        const char16_t unit = text[at];
        const std::size_t units = IsHighUnit(unit) && at + 1 < text.size() && IsLowUnit(text[at + 1]) ? 2 : 1;
        const Util::U16String piece = text.substr(at, units);
        at += units;
        if (unit == u'\r' || unit == u'\n' || IsBlank(unit))
            continue;
        Std::String code;
        FreeType::GID gid = 0;
        try {
            if (font.GetCharCode(piece, code) == 0 || code.empty()) {
                if (subset)
                    return true;
                continue;
            }
            gid = font.GetGID(code);
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            if (subset)
                return true;
            continue;
        }
        if (gid == 0 || static_cast<FT_Long>(gid) >= handle->num_glyphs)
            return true;
        try {
            const Std::String name = font.GetCharName(code);
            if (name.empty() || face->GetGID(name) != gid)
                return true;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // Only Type 1 fonts name their glyphs.
        }
        if (Util::GetLibfreetype().Load_Glyph(handle, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
            return true;
        if (handle->glyph->format == FT_GLYPH_FORMAT_OUTLINE && handle->glyph->outline.n_points == 0)
            return true;
    }
    return false;
}

// The fonts of `resources` made for characters a /DA font lacked.
void ReadFallbackFonts(const ADP::Dictionary_ResourcePtr& resources,
                       std::vector<std::pair<Std::String, ADP::Dictionary_FontPtr>>& out)
{
    if (resources.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(resources);
    for (const auto& entry : resources->m_Font.Entries)
        if (entry.first.compare(0, sizeof kFallbackPrefix - 1, kFallbackPrefix) == 0 && !entry.second.IsEmpty() &&
            entry.second.IsIndirect())
            out.emplace_back(entry.first, entry.second);
}

} // namespace

FormField::FallbackScope::FallbackScope(const FormField& field, bool store)
    : m_field(field), m_outer(!field.m_AppearanceFonts)
{
    if (!m_outer)
        return;
    auto fonts = std::make_shared<AppearanceFonts>();
    fonts->store = store;
    if (store) {
        // The fonts the widget's own appearances were given before are
        // taken again for the characters they hold.
        const ADP::Dictionary_ResourcePtr form = field.FormResources();
        std::vector<std::pair<Std::String, ADP::Dictionary_FontPtr>> previous;
        for (const Appearance a : {AppearanceNormal, AppearanceDown}) {
            ADP::Stream_XObject_FormPtr stream;
            try {
                stream = field.StoredAppearance(a, Std::String());
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                // An appearance that does not read gives no fonts to take
                // again: new ones are made for the characters that need them.
            }
            if (stream.IsEmpty())
                continue;
            ADP::Memory::AutoLockPtr pin(stream);
            const ADP::Dictionary_ResourcePtr resources = stream->resources;
            if (!resources.IsEmpty() && !SameObject(resources, form))
                ReadFallbackFonts(resources, previous);
        }
        // And those the field's other widgets show now: the widgets of one
        // field show one value, and share the fonts that set it.
        const std::size_t own = previous.size();
        if (!field.m_Field.IsEmpty() && !field.m_Widget.IsEmpty() && !SameObject(field.m_Field, field.m_Widget)) {
            ADP::Memory::AutoLockPtr fieldPin(field.m_Field);
            for (const auto& kid : field.m_Field->m_Kids) {
                if (kid.IsEmpty() || SameObject(kid, field.m_Widget))
                    continue;
                try {
                    ADP::Memory::AutoLockPtr kidPin(kid);
                    if (kid->m_AP.IsEmpty())
                        continue;
                    ADP::Memory::AutoLockPtr apPin(kid->m_AP);
                    const ADP::Stream_XObject_FormPtr stream = kid->m_AP->m_N;
                    if (stream.IsEmpty())
                        continue;
                    ADP::Memory::AutoLockPtr streamPin(stream);
                    const ADP::Dictionary_ResourcePtr resources = stream->resources;
                    if (!resources.IsEmpty() && !SameObject(resources, form))
                        ReadFallbackFonts(resources, previous);
                } catch (const Error& caught) {
                    RethrowMachineFailure(caught);
                    // A widget that cannot be read shares nothing.
                }
            }
        }
        const auto named = [&](const Std::String& name) {
            for (const auto& e : fonts->entries)
                if (e.name == name)
                    return true;
            return !form.IsEmpty() && form->m_Font.Entries.count(name) != 0;
        };
        for (std::size_t i = 0; i < previous.size(); ++i) {
            const auto& p = previous[i];
            AppearanceFonts::Entry entry;
            Std::String face;
            bool known = false;
            for (const auto& e : fonts->entries)
                known = known || SameObject(e.font, p.second);
            if (known || !Helpers::FallbackFonts::ReadFont(p.second, face, entry.codes))
                continue;
            try {
                entry.basic = field.m_Core->Fonts.CacheFont(p.second);
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                continue;
            }
            entry.name = p.first;
            // Another widget's font may go by a name this one gives
            // another font.
            for (int number = 0; named(entry.name); ++number)
                entry.name = kFallbackPrefix + std::to_string(number);
            entry.font = p.second;
            entry.previous = i < own;
            fonts->entries.push_back(std::move(entry));
        }
    } else if (field.m_DrawnFonts) {
        // A widget drawn again and again (on screen, while its value is
        // being edited) takes the fonts of its last drawing again for the
        // characters they hold: only characters new to it make a font.
        AppearanceFonts& drawn = *field.m_DrawnFonts;
        fonts->entries = drawn.entries;
        for (auto& entry : fonts->entries)
            entry.used = false;
        fonts->fonts = std::move(drawn.fonts);
        fonts->tried = drawn.tried;
    }
    field.m_AppearanceFonts = std::move(fonts);
}

FormField::FallbackScope::~FallbackScope()
{
    if (!m_outer)
        return;
    const std::shared_ptr<AppearanceFonts> fonts = std::move(m_field.m_AppearanceFonts);
    m_field.m_AppearanceFonts.reset();
    if (!fonts->store) {
        // The fonts this drawing used are kept for the next one, with the
        // installed faces found.
        auto drawn = std::make_shared<AppearanceFonts>();
        for (const auto& entry : fonts->entries)
            if (entry.used)
                drawn->entries.push_back(entry);
        drawn->fonts = std::move(fonts->fonts);
        drawn->tried = fonts->tried;
        m_field.m_DrawnFonts = std::move(drawn);
        return;
    }
    // The fonts of the replaced appearance that the new one does not use
    // leave the document, unless another appearance lists them (they stay
    // too while the old appearance is still in place).
    std::vector<ADP::Dictionary_FontPtr> unused;
    for (const auto& entry : fonts->entries)
        if (entry.previous && !entry.used)
            unused.push_back(entry.font);
    if (unused.empty())
        return;
    try {
        AppearanceText::DropUnlisted(*m_field.m_Core, unused);
    } catch (...) {
        // Left in the document, unreferenced.
    }
}

void FormField::UseFallbackFonts(Helpers::TypeSetterOptions& options) const
{
    AppearanceFonts* fonts = m_AppearanceFonts.get();
    if (!fonts || !options.m_font)
        return;
    const Util::U16String& text = options.GetText();
    // New text is set in an embedded font (a subset, often of another face
    // than the /DA names) only where it has a glyph for every character;
    // else in the standard font of its name, which has them (and the
    // fallback fonts below for what that one cannot encode).
    if (fonts->standard < 0 && LacksGlyphs(*options.m_font, text)) {
        const StandardFontEntry& standard = StandardFont(options.m_font->GetBaseFontName());
        // The one an earlier drawing of the widget took, when kept.
        for (std::size_t i = 0; i < fonts->entries.size() && fonts->standard < 0; ++i)
            if (fonts->entries[i].standard && SameObject(fonts->entries[i].font, standard.font))
                fonts->standard = static_cast<int>(i);
        if (fonts->standard < 0) {
            const ADP::Dictionary_ResourcePtr form = FormResources();
            const auto taken = [&](const Std::String& name) { return NameTaken(fonts->entries, form, name); };
            AppearanceFonts::Entry entry;
            for (int number = 0; entry.name.empty() || taken(entry.name); ++number)
                entry.name = "Std" + std::to_string(number);
            entry.font = standard.font;
            entry.basic = standard.basic;
            entry.standard = true;
            fonts->entries.push_back(std::move(entry));
            fonts->standard = static_cast<int>(fonts->entries.size() - 1);
        }
    }
    if (fonts->standard >= 0) {
        AppearanceFonts::Entry& standard = fonts->entries[static_cast<std::size_t>(fonts->standard)];
        standard.used = true;
        options.m_font = standard.basic;
        options.m_fontName = standard.name;
    }
    // The characters the font has no code for, each once, in order; and
    // the fonts already made that hold the others.
    std::u32string missing;
    std::vector<bool> wanted(fonts->entries.size(), false);
    for (std::size_t at = 0; at < text.size();) {
        const char16_t unit = text[at];
        std::size_t units = 1;
        char32_t c = unit;
        if (IsHighUnit(unit) && at + 1 < text.size() && IsLowUnit(text[at + 1])) {
            c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[at + 1]) - 0xDC00);
            units = 2;
        }
        const Util::U16String piece = text.substr(at, units);
        at += units;
        // Line breaks are no codes; a lone surrogate is left to the type
        // setter.
        if (c == U'\r' || c == U'\n' || IsHighUnit(static_cast<char16_t>(c)) || IsLowUnit(static_cast<char16_t>(c)))
            continue;
        bool encoded = false;
        try {
            Std::String code;
            encoded = options.m_font->GetCharCode(piece, code) != 0 && !code.empty();
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // A code the font cannot give counts as none: a fallback font sets
            // the character.
        }
        if (encoded)
            continue;
        bool held = false;
        for (std::size_t i = 0; i < fonts->entries.size() && !held; ++i)
            if (fonts->entries[i].codes.count(c)) {
                held = true;
                wanted[i] = true;
            }
        if (!held && missing.find(c) == std::u32string::npos)
            missing += c;
    }
    if (!missing.empty() && !fonts->tried) {
        fonts->tried = true;
        try {
            fonts->fonts = std::make_unique<Helpers::FallbackFonts>();
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // No installed font: the /DA font's "?".
        }
    }
    if (!missing.empty() && fonts->fonts) {
        // One font per face, its characters in the order first met.
        std::vector<int> order;
        std::map<int, std::u32string> byFace;
        for (char32_t c : missing) {
            int face = fonts->fonts->FaceOf(c);
            if (face < 0)
                face = fonts->fonts->AnyFace();
            if (face < 0)
                continue;
            if (!byFace.count(face))
                order.push_back(face);
            byFace[face] += c;
        }
        const ADP::Dictionary_ResourcePtr form = FormResources();
        const auto taken = [&](const Std::String& name) { return NameTaken(fonts->entries, form, name); };
        int number = 0;
        for (const int face : order) {
            AppearanceFonts::Entry entry;
            while (taken(kFallbackPrefix + std::to_string(number)))
                ++number;
            entry.name = kFallbackPrefix + std::to_string(number);
            entry.font = fonts->store ? fonts->fonts->MakeFont(m_Core->TypedDocument, face, byFace[face], entry.codes)
                                      : fonts->fonts->MakeDirectFont(face, byFace[face], entry.codes);
            entry.basic = m_Core->Fonts.CacheFont(entry.font);
            fonts->entries.push_back(std::move(entry));
            wanted.push_back(true);
        }
    }
    options.m_fallbackFonts.clear();
    for (std::size_t i = 0; i < fonts->entries.size(); ++i) {
        AppearanceFonts::Entry& entry = fonts->entries[i];
        if (wanted[i])
            entry.used = true;
        options.m_fallbackFonts.push_back({entry.name, entry.basic, entry.codes});
    }
}

ADP::Dictionary_ResourcePtr FormField::WithFallbackFonts(ADP::Dictionary_ResourcePtr resources) const
{
    const AppearanceFonts* fonts = m_AppearanceFonts.get();
    bool any = false;
    if (fonts)
        for (const auto& entry : fonts->entries)
            any = any || entry.used;
    if (!any)
        return resources;
    ADP::Dictionary_ResourcePtr copy(resources.IsEmpty() ? new ADP::Dictionary_Resource()
                                                         : new ADP::Dictionary_Resource(*resources.operator->()));
    for (const auto& entry : fonts->entries)
        if (entry.used)
            copy->m_Font.Entries[entry.name] = entry.font;
    return copy;
}

bool FormField::ListsFallbackFonts(const ADP::Dictionary_ResourcePtr& resources) const
{
    if (resources.IsEmpty())
        return false;
    const ADP::Dictionary_ResourcePtr form = FormResources();
    ADP::Memory::AutoLockPtr pin(resources);
    for (const auto& entry : resources->m_Font.Entries) {
        if (entry.first.compare(0, sizeof kFallbackPrefix - 1, kFallbackPrefix) != 0 ||
            (!form.IsEmpty() && form->m_Font.Entries.count(entry.first)))
            continue;
        Std::String face;
        Helpers::FallbackFonts::Codes codes;
        if (Helpers::FallbackFonts::ReadFont(entry.second, face, codes))
            return true;
    }
    return false;
}

ADP::Dictionary_ResourcePtr FormField::ResourcesOf(const ADP::Stream_XObject_FormPtr& stream) const
{
    if (!stream.IsEmpty()) {
        ADP::Memory::AutoLockPtr pin(stream);
        const ADP::Dictionary_ResourcePtr own = stream->resources;
        if (!own.IsEmpty())
            return own;
    }
    return FormResources();
}

ADP::Stream_XObject_FormPtr FormField::StoredStateAppearance(Appearance appearance, const Std::String& state,
                                                             bool single) const
{
    ADP::Stream_XObject_FormPtr stream;
    if (appearance == AppearanceDown || appearance == AppearanceRollover)
        stream = StoredAppearance(appearance, state);
    if (stream.IsEmpty())
        stream = StoredAppearance(AppearanceNormal, state);
    if (stream.IsEmpty() && single)
        stream = StoredAppearance(AppearanceNormal, Std::String());
    return stream;
}

bool ValueLookAsked(const Core& core, const ADP::Stream_XObject_FormPtr& stored)
{
    if (core.Catalog.IsEmpty())
        return false;
    const ADP::Dictionary_InteractiveFormPtr form = core.Catalog->m_AcroForm;
    if (form.IsEmpty())
        return false;
    {
        ADP::Memory::AutoLockPtr pin(form);
        if (!form->m_NeedAppearances)
            return false;
    }
    if (stored.IsEmpty())
        return true;
    ADP::Memory::AutoLockPtr pin(stored);
    // Names and marked-content brackets draw nothing; any other word does.
    for (const Std::String& word : ContentWords(stored->Data))
        if (word[0] != '/' && word != "BMC" && word != "EMC")
            return false;
    return true;
}

namespace {

// The operators a value block may hold and still show nothing: graphics
// and text state, clips, marked content.
bool PaintsNothing(const Std::String& op)
{
    static const char* const kQuiet[] = {
        "q",  "Q",  "BT", "ET", "Tf", "Td", "TD", "Tm", "T*",  "TL",  "Tc", "Tw", "Tz",  "Ts",  "Tr",  "g",  "G",
        "rg", "RG", "k",  "K",  "cs", "CS", "sc", "SC", "scn", "SCN", "w",  "J",  "j",   "M",   "d",   "ri", "i",
        "gs", "cm", "re", "m",  "l",  "c",  "v",  "y",  "h",   "W",   "W*", "n",  "BMC", "BDC", "EMC", "MP", "DP"};
    for (const char* quiet : kQuiet)
        if (op == quiet)
            return true;
    return false;
}

bool IsOperand(const Std::String& word)
{
    if (word[0] == '/' || word == "[" || word == "]" || word == "true" || word == "false" || word == "null")
        return true;
    return word.find_first_not_of("0123456789.+-") == Std::String::npos;
}

} // namespace

bool EmptyValueBlock(const Std::String& data, std::size_t& at)
{
    // Words with their offsets; a string, a hex string or a dictionary
    // (properties of BDC) is one word that shows something but for a
    // dictionary.
    struct Word {
        Std::String text;
        std::size_t end;
    };
    std::vector<Word> words;
    for (std::size_t i = 0; i < data.size();) {
        const char c = data[i];
        if (COS::IsWhiteSpace(c)) {
            ++i;
            continue;
        }
        if (c == '%') {
            while (i < data.size() && data[i] != '\n' && data[i] != '\r')
                ++i;
            continue;
        }
        std::size_t end = i + 1;
        Std::String text;
        if (c == '(') {
            for (int depth = 1; end < data.size() && depth > 0; ++end)
                if (data[end] == '\\')
                    ++end;
                else if (data[end] == '(')
                    ++depth;
                else if (data[end] == ')')
                    --depth;
            text = "(";
        } else if (c == '<' && i + 1 < data.size() && data[i + 1] == '<') {
            end = data.find(">>", i + 2);
            end = end == Std::String::npos ? data.size() : end + 2;
            text = "/";
        } else if (c == '<') {
            end = data.find('>', i + 1);
            end = end == Std::String::npos ? data.size() : end + 1;
            text = "(";
        } else if (c == '[' || c == ']') {
            text = Std::String(1, c);
        } else {
            while (end < data.size() && !COS::IsWhiteSpace(data[end]) && !std::strchr("/()<>[]%", data[end]))
                ++end;
            text = data.substr(i, end - i);
        }
        words.push_back({text, std::min(end, data.size())});
        i = end;
    }
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i].text != "/Tx" || words[i + 1].text != "BMC")
            continue;
        int depth = 1;
        bool quiet = true;
        std::size_t k = i + 2;
        for (; k < words.size() && quiet; ++k) {
            const Std::String& w = words[k].text;
            if (w == "BMC" || w == "BDC")
                ++depth;
            else if (w == "EMC" && --depth == 0)
                break;
            quiet = IsOperand(w) || PaintsNothing(w);
        }
        if (quiet && k < words.size()) {
            at = words[i + 1].end;
            return true;
        }
    }
    return false;
}

bool ValueBlockAsked(const Core& core, const ADP::Stream_XObject_FormPtr& stored, bool holdsValue)
{
    if (stored.IsEmpty())
        return false;
    bool asked = holdsValue;
    if (!asked && !core.Catalog.IsEmpty()) {
        const ADP::Dictionary_InteractiveFormPtr form = core.Catalog->m_AcroForm;
        if (!form.IsEmpty()) {
            ADP::Memory::AutoLockPtr pin(form);
            asked = form->m_NeedAppearances;
        }
    }
    if (!asked)
        return false;
    ADP::Memory::AutoLockPtr pin(stored);
    std::size_t at = 0;
    return EmptyValueBlock(stored->Data, at);
}

namespace {

bool HoldsText(const FieldPtr& field)
{
    bool holds = false;
    Field::WalkParents(field, [&](const FieldPtr& f) {
        ADP::Memory::AutoLockPtr pin(f);
        if (!f->m_VText.IsEmpty()) {
            holds = !f->m_VText->Value.empty();
            return false;
        }
        if (!f->m_VArray.IsEmpty()) {
            holds = !f->m_VArray->empty();
            return false;
        }
        return f->m_VName.IsEmpty();
    });
    return holds;
}

} // namespace

// Whether a stored look writes its mark in a font that its resources do not
// give as one that can draw (missing, unreadable, without /BaseFont, or
// named by the empty name "/"): such a look shows no mark.
bool MarkFontMissing(const ADP::Stream_XObject_FormPtr& stream, const ADP::Dictionary_ResourcePtr& resources)
{
    ADP::Memory::AutoLockPtr pin(stream);
    const std::vector<Std::String> words = ContentWords(stream->Data);
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (words[i] != "Tf" || words[i - 2].empty() || words[i - 2][0] != '/')
            continue;
        if (resources.IsEmpty())
            return true;
        const auto found = resources->m_Font.Entries.find(words[i - 2].substr(1));
        if (found == resources->m_Font.Entries.end() || found->second.IsEmpty())
            return true;
        try {
            ADP::Memory::AutoLockPtr fontPin(found->second);
            if (found->second->subtype != ADP::Dictionary_Font::Type3 && found->second->baseFont.empty())
                return true;
        } catch (const Error&) {
            return true;
        }
    }
    return false;
}

namespace {

bool IsButton(const FieldPtr& field)
{
    Field::FT type = Field::FT_NOT_SET;
    Field::WalkParents(field, [&](const FieldPtr& f) {
        ADP::Memory::AutoLockPtr pin(f);
        type = f->m_FT;
        return type == Field::FT_NOT_SET;
    });
    return type == Field::FT_BTN;
}

} // namespace

bool ValueLeftToReader(const Core& core, const FieldPtr& field, const ADP::Stream_XObject_FormPtr& stored)
{
    if (ValueLookAsked(core, stored))
        return true;
    if (field.IsEmpty() || stored.IsEmpty())
        return false;
    // A button's look whose mark cannot draw shows the mark its kind draws.
    if (IsButton(field)) {
        ADP::Dictionary_ResourcePtr resources;
        {
            ADP::Memory::AutoLockPtr pin(stored);
            resources = stored->resources;
        }
        if (resources.IsEmpty() && !core.Catalog.IsEmpty()) {
            const ADP::Dictionary_InteractiveFormPtr form = core.Catalog->m_AcroForm;
            if (!form.IsEmpty()) {
                ADP::Memory::AutoLockPtr pin(form);
                resources = form->m_DR;
            }
        }
        return MarkFontMissing(stored, resources);
    }
    return ValueBlockAsked(core, stored, HoldsText(field));
}

bool FormField::HoldsTextValue() const
{
    return HoldsText(m_Field);
}

void FormField::RenderValueInStoredBlock(const ADP::Stream_XObject_FormPtr& stored, Rendering::PixArray pixels,
                                         double x1, double x2, double y1, double y2, std::int32_t rotation,
                                         Rendering::RenderingOptions& options,
                                         const std::function<Std::String(double, double)>& build) const
{
    ADP::Memory::AutoLockPtr pin(stored);
    std::size_t at = 0;
    if (!EmptyValueBlock(stored->Data, at)) {
        RenderCommon(stored, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // The value set for the stream's own box, in its own space.
    const RectangleDoubles r = WidgetBox();
    double bx = 0, by = 0, bw = r.x2 - r.x1, bh = r.y2 - r.y1;
    if (!stored->bBox.IsEmpty()) {
        const double xa = stored->bBox->LowerLeftX.GetAsDouble(), xb = stored->bBox->UpperRightX.GetAsDouble();
        const double ya = stored->bBox->LowerLeftY.GetAsDouble(), yb = stored->bBox->UpperRightY.GetAsDouble();
        if (std::isfinite(xa) && std::isfinite(xb) && std::isfinite(ya) && std::isfinite(yb) && xa != xb && ya != yb) {
            bx = std::min(xa, xb), by = std::min(ya, yb);
            bw = std::fabs(xb - xa), bh = std::fabs(yb - ya);
        }
    }
    const FallbackScope scope(*this, false);
    Std::String value;
    m_ValueOnly = true;
    try {
        value = build(static_cast<float>(bw), static_cast<float>(bh));
    } catch (...) {
        m_ValueOnly = false;
        throw;
    }
    m_ValueOnly = false;
    ADP::Stream_XObject_FormPtr look(new ADP::Stream_XObject_Form());
    look->bBox = stored->bBox;
    look->matrix = stored->matrix;
    look->Data = stored->Data.substr(0, at) + "\nq 1 0 0 1 " + Fixed3(bx) + " " + Fixed3(by) + " cm\n" + value + "Q\n" +
                 stored->Data.substr(at);
    // The stream's own resources, with the fonts the value is set in.
    const ADP::Dictionary_ResourcePtr own = ResourcesOf(stored);
    ADP::Dictionary_ResourcePtr resources(own.IsEmpty() ? new ADP::Dictionary_Resource()
                                                        : new ADP::Dictionary_Resource(*own.operator->()));
    const ADP::Dictionary_ResourcePtr fonts = WithFallbackFonts(WithAppearanceFont(FormResources()));
    if (!fonts.IsEmpty())
        for (const auto& entry : fonts->m_Font.Entries)
            resources->m_Font.Entries[entry.first] = entry.second;
    look->resources = resources;
    RenderCommon(look, pixels, x1, x2, y1, y2, rotation, options);
}

std::vector<Std::String> ContentWords(const Std::String& data)
{
    std::vector<Std::String> words;
    for (std::size_t at = 0; at < data.size();) {
        if (COS::IsWhiteSpace(data[at])) {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        while (end < data.size() && !COS::IsWhiteSpace(data[end]) && data[end] != '/')
            ++end;
        words.push_back(data.substr(at, end - at));
        at = end;
    }
    return words;
}

void FormField::RenderOthersWidget(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1,
                                   double y2, std::int32_t rotation, Rendering::RenderingOptions& options,
                                   const std::function<Std::String(double, double)>& build) const
{
    // A form that asks readers to draw the values has the value drawn where
    // the stored look shows nothing.
    // A stored look with an empty value block keeps its box and shows the
    // value in the block.
    const bool looked = UsesDefaultAppearance() && !m_Widget->m_Rect.IsEmpty();
    const ADP::Stream_XObject_FormPtr stored =
        looked ? StoredAppearance(AppearanceNormal, Std::String()) : ADP::Stream_XObject_FormPtr();
    const bool asked = looked && ValueLookAsked(*m_Core, stored);
    if (!PendingValue() && !asked && ValueBlockAsked(*m_Core, stored, HoldsTextValue())) {
        RenderValueInStoredBlock(stored, pixels, x1, x2, y1, y2, rotation, options, build);
        return;
    }
    if (!PendingValue() && !asked && (UsesDefaultAppearance() || m_Widget->m_Rect.IsEmpty())) {
        FormField::Render(appearance, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    const FallbackScope scope(*this, false);
    Std::String content = TurnedContent(build);
    RenderCommon(content, WithFallbackFonts(FormResources()), pixels, x1, x2, y1, y2, rotation, options);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
