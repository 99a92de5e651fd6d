#include "DOD/DAL/AppearanceText.h"

#include "DOD/ADP/Content/TextOperators.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Helpers/FallbackFonts.h"
#include "DOD/DAL/NormalAppearance.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"
#include "DOD/Util/StringConv.h"

#include <set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace C = ADP::Content;

struct AppearanceText::Fallback {
    // Null when no font is installed.
    std::unique_ptr<Helpers::FallbackFonts> fonts;
    bool tried = false;
    // The characters of each face, in the order first met, and the faces
    // in that order.
    std::map<int, std::u32string> characters;
    std::vector<int> order;
    std::map<int, std::string> names;
    std::map<int, Helpers::FallbackFonts::Codes> codes;
    // The composite fonts made here of the previous appearance, and those
    // taken again.
    std::vector<ADP::Dictionary_FontPtr> previous;
    std::vector<ADP::Dictionary_FontPtr> kept;
};

namespace {

const char kFallbackPrefix[] = "Uni";

// The fonts of a form's resources; none for an empty form.
std::vector<std::pair<std::string, ADP::Dictionary_FontPtr>> FontsOf(ADP::Stream_XObject_FormPtr form)
{
    std::vector<std::pair<std::string, ADP::Dictionary_FontPtr>> fonts;
    if (form.IsEmpty())
        return fonts;
    try {
        ADP::Memory::AutoLockPtr pin(form);
        ADP::Dictionary_ResourcePtr resources = form->resources;
        if (resources.IsEmpty())
            return fonts;
        ADP::Memory::AutoLockPtr pinResources(resources);
        for (const auto& entry : resources->m_Font.Entries)
            if (!entry.second.IsEmpty())
                fonts.emplace_back(entry.first, entry.second);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // A form that cannot be read lists no fonts.
    }
    return fonts;
}

bool Lists(ADP::Stream_XObject_FormPtr form, const ADP::Dictionary_FontPtr& font)
{
    for (const auto& entry : FontsOf(form))
        if (SameObject(entry.second, font))
            return true;
    return false;
}

// Whether an appearance form of an annotation, or a form of a page's
// resources, lists `font`.
bool FontListed(Core& core, const ADP::Dictionary_FontPtr& font)
{
    bool listed = false;
    const FormTest lists = [&](const ADP::Stream_XObject_FormPtr& form) { return Lists(form, font); };
    ForEachPageAnnotation(core, [&](ADP::Dictionary_PagePtr& page, ADP::Dictionary_AnnotationPtr annotation) {
        if (annotation.IsEmpty()) {
            ADP::Dictionary_ResourcePtr resources = page->m_Resources;
            if (!resources.IsEmpty()) {
                ADP::Memory::AutoLockPtr pin(resources);
                for (const auto& entry : resources->m_Font.Entries)
                    listed = listed || SameObject(entry.second, font);
            }
            listed = listed || AnyPageForm(page, lists);
        } else {
            listed = AnyAppearanceForm(annotation->m_AP, lists);
        }
        return !listed;
    });
    return listed;
}

} // namespace

AppearanceText::AppearanceText(Core& core, std::string standardFont, Encoder encode)
    : m_Core(core), m_StandardFont(std::move(standardFont)), m_Encode(std::move(encode)),
      m_Fallback(std::make_unique<Fallback>())
{
}

AppearanceText::~AppearanceText() = default;

void AppearanceText::SetLines(const std::vector<Util::U8String>& lines)
{
    m_Lines.clear();
    *m_Fallback = Fallback();
    for (const Util::U8String& line : lines) {
        std::u32string characters;
        try {
            characters = Util::ToU32(line);
        } catch (const Error&) {
            // Text that is no UTF-8 is the caller's fault, whatever the
            // converter calls it.
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        }
        std::vector<Run> runs;
        for (char32_t c : characters) {
            if (c == U'\t')
                c = U' ';
            int face = -1;
            unsigned char code = 0;
            if (!m_Encode(c, code)) {
                if (!m_Fallback->tried) {
                    m_Fallback->tried = true;
                    try {
                        m_Fallback->fonts = std::make_unique<Helpers::FallbackFonts>();
                    } catch (const Error&) {
                        // No installed font: the standard font's "?".
                    }
                }
                if (m_Fallback->fonts) {
                    face = m_Fallback->fonts->FaceOf(c);
                    if (face < 0)
                        face = m_Fallback->fonts->AnyFace();
                }
                if (face < 0)
                    code = '?';
            }
            if (runs.empty() || runs.back().face != face)
                runs.push_back(Run{face, {}, {}});
            runs.back().characters += c;
            if (face < 0) {
                runs.back().codes += static_cast<char>(code);
            } else {
                if (!m_Fallback->characters.count(face))
                    m_Fallback->order.push_back(face);
                std::u32string& used = m_Fallback->characters[face];
                if (used.find(c) == std::u32string::npos)
                    used += c;
            }
        }
        m_Lines.push_back(std::move(runs));
    }
}

bool AppearanceText::NeedsFallbackFonts() const
{
    return !m_Fallback->characters.empty();
}

void AppearanceText::AddFonts(ADP::Dictionary_ResourcePtr resources, ADP::Stream_XObject_FormPtr previous)
{
    struct Known {
        ADP::Dictionary_FontPtr font;
        Std::String face;
        Helpers::FallbackFonts::Codes codes;
    };
    std::vector<Known> known;
    m_Fallback->previous.clear();
    for (const auto& entry : FontsOf(previous)) {
        Known k;
        if (entry.second.IsIndirect() && Helpers::FallbackFonts::ReadFont(entry.second, k.face, k.codes)) {
            k.font = entry.second;
            m_Fallback->previous.push_back(k.font);
            known.push_back(std::move(k));
        }
    }
    if (!NeedsFallbackFonts())
        return;
    int number = 0;
    for (const int face : m_Fallback->order) {
        const std::pair<const int, std::u32string>& used = *m_Fallback->characters.find(face);
        const Std::String faceName = m_Fallback->fonts->FaceName(face);
        const std::string name = kFallbackPrefix + std::to_string(number++);
        ADP::Dictionary_FontPtr font;
        Helpers::FallbackFonts::Codes codes;
        for (const Known& k : known) {
            bool holds = k.face == faceName;
            for (std::size_t i = 0; holds && i < used.second.size(); ++i)
                holds = k.codes.count(used.second[i]) != 0;
            if (holds) {
                font = k.font;
                codes = k.codes;
                m_Fallback->kept.push_back(font);
                break;
            }
        }
        if (font.IsEmpty())
            font = m_Fallback->fonts->MakeFont(m_Core.TypedDocument, face, used.second, codes);
        resources->m_Font.Entries[name] = font;
        m_Fallback->names[face] = name;
        m_Fallback->codes[face] = std::move(codes);
    }
    for (auto& line : m_Lines)
        for (Run& run : line)
            if (run.face >= 0) {
                const auto& codes = m_Fallback->codes.at(run.face);
                run.codes.clear();
                for (char32_t c : run.characters)
                    run.codes += codes.at(c);
            }
}

void AppearanceText::AppendLines(ADP::Content::Operators::OperatorList& list,
                                 const std::vector<std::pair<double, double>>& moves, double size) const
{
    auto fontOf = [&](const Run& run) { return run.face < 0 ? m_StandardFont : m_Fallback->names.at(run.face); };
    std::string current = m_StandardFont;
    for (std::size_t i = 0; i < m_Lines.size() && i < moves.size(); ++i) {
        const std::vector<Run>& runs = m_Lines[i];
        if (!runs.empty() && fontOf(runs[0]) != current) {
            current = fontOf(runs[0]);
            list.push_back(new C::Operator_Tf(current, size));
        }
        list.push_back(new C::Operator_Td(moves[i].first, moves[i].second));
        if (runs.empty()) {
            list.push_back(new C::Operator_Tj(std::string()));
            continue;
        }
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (r != 0) {
                current = fontOf(runs[r]);
                list.push_back(new C::Operator_Tf(current, size));
            }
            list.push_back(new C::Operator_Tj(runs[r].codes));
        }
    }
}

std::string AppearanceText::FirstFont() const
{
    for (const auto& line : m_Lines)
        if (!line.empty())
            return line[0].face < 0 ? m_StandardFont : m_Fallback->names.at(line[0].face);
    return m_StandardFont;
}

void AppearanceText::DropUnused()
{
    std::vector<ADP::Dictionary_FontPtr> unused;
    for (ADP::Dictionary_FontPtr font : m_Fallback->previous) {
        bool kept = false;
        for (const auto& k : m_Fallback->kept)
            kept = kept || SameObject(k, font);
        if (!kept)
            unused.push_back(font);
    }
    DropUnlisted(m_Core, unused);
}

void AppearanceText::DropUnlisted(Core& core, const std::vector<ADP::Dictionary_FontPtr>& fonts)
{
    for (ADP::Dictionary_FontPtr font : fonts) {
        if (FontListed(core, font))
            continue;
        // The font made here and its parts, each its own object.
        ADP::Document& document = core.TypedDocument;
        ADP::Memory::AutoLockPtr pin(font);
        ADP::Dictionary_CID_FontPtr descendant = font->descendantFonts[0];
        {
            ADP::Memory::AutoLockPtr pinDescendant(descendant);
            ADP::Dictionary_FontDescriptorPtr descriptor = descendant->fontDescriptor;
            if (!descriptor.IsEmpty() && descriptor.IsIndirect()) {
                ADP::Memory::AutoLockPtr pinDescriptor(descriptor);
                ADP::Stream_FontFilePtr program = descriptor->fontFile2;
                if (!program.IsEmpty() && program.IsIndirect())
                    document.DeleteObject(program);
                document.DeleteObject(descriptor);
            }
        }
        if (descendant.IsIndirect())
            document.DeleteObject(descendant);
        ADP::Stream_Font_ToUnicodePtr toUnicode = font->toUnicode;
        if (toUnicode.IsIndirect())
            document.DeleteObject(toUnicode);
        document.DeleteObject(font);
    }
}

std::u32string AppearanceText::Decode(ADP::Dictionary_ResourcePtr resources, const std::string& fontName,
                                      const Std::String& codes, const Decoder& decode)
{
    std::u32string text;
    Helpers::FallbackFonts::Codes map;
    Std::String face;
    bool composite = false;
    if (!resources.IsEmpty() && fontName != std::string()) {
        ADP::Memory::AutoLockPtr pin(resources);
        const auto found = resources->m_Font.Entries.find(fontName);
        composite =
            found != resources->m_Font.Entries.end() && Helpers::FallbackFonts::ReadFont(found->second, face, map);
    }
    if (!composite) {
        for (unsigned char code : codes)
            text += decode(code);
        return text;
    }
    std::map<Std::String, char32_t> characters;
    for (const auto& entry : map)
        characters.emplace(entry.second, entry.first);
    for (std::size_t i = 0; i + 1 < codes.size(); i += 2) {
        const auto found = characters.find(codes.substr(i, 2));
        text += found == characters.end() ? char32_t(0xFFFD) : found->second;
    }
    return text;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
