// The fonts of the document handle: listing the document's fonts and the
// installed ones, and adding standard and installed fonts.

#include "DOD/ADP/Array_CorvSysFonts.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Dictionary_CorvStdFonts.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream_FontFile.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Helpers/FallbackFonts.h"
#include "DOD/DAL/Helpers/FontProgram.h"
#include "DOD/DAL/Helpers/TextEnc.h"
#include "DOD/IO/File.h"

#include "DOD/Util/Libfreetype.h"
#include "DOD/Util/MachineFailure.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_CID_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// Forms nested deeper than this are not followed (no real file nests so).
constexpr std::size_t kMaxFormNesting = 64;

// The whole font file.
Std::String ReadFontFile(const Util::U8String& path)
{
    const IO::File file(path, false, true);
    Std::String data;
    file.GetChars(0, static_cast<std::size_t>(file.GetLength()), data);
    return data;
}

} // namespace

// --- Listing --------------------------------------------------------------------------------

void Document::InsertFont(FontList& list, ADP::Dictionary_FontPtr font) const
{
    if (font.IsEmpty() || !list.Listed.insert(font.GetRef()).second)
        return;
    list.Fonts.push_back(font);
}

void Document::GetResourceFonts(ADP::Dictionary_ResourcePtr resources, FontList& list) const
{
    if (resources.IsEmpty())
        return;
    // Each form is walked once: a form that leads back to itself, or that
    // many resources share, adds its fonts the first time only.
    std::unordered_set<const void*> walked;
    std::vector<std::pair<ADP::Dictionary_ResourcePtr, std::size_t>> pending{{resources, 0}};
    while (!pending.empty()) {
        ADP::Dictionary_ResourcePtr current = pending.back().first;
        const std::size_t depth = pending.back().second;
        pending.pop_back();
        ADP::Memory::AutoLockPtr pin(current);
        const ADP::Dictionary_Resource& r = *current.operator->();
        for (const auto& entry : r.m_Font.Entries)
            if (!entry.second.IsEmpty() && entry.second.IsIndirect())
                InsertFont(list, entry.second);
        std::vector<ADP::Dictionary_ResourcePtr> forms;
        for (const auto& entry : r.m_XObject.Entries3) {
            ADP::Stream_XObject_FormPtr form = entry.second;
            if (form.IsEmpty() || depth >= kMaxFormNesting || !walked.insert(form.GetRef()).second)
                continue;
            try {
                ADP::Memory::AutoLockPtr formPin(form);
                ADP::Dictionary_ResourcePtr own = form->resources;
                if (!own.IsEmpty())
                    forms.push_back(own);
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                // A form that cannot be read lists no fonts.
            }
        }
        // Key order: the first form is walked first.
        for (auto it = forms.rbegin(); it != forms.rend(); ++it)
            pending.emplace_back(*it, depth + 1);
    }
}

void Document::GetPageFonts(ADP::Dictionary_PageTreeNodePtr node, FontList& list)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    PageIndex scratch;
    const PageIndex* index = &scratch;
    if (!m_core->Catalog.IsEmpty() && m_core->Catalog->m_Pages.GetRef() == node.GetRef())
        index = &m_core->GetPageIndex();
    else
        scratch.Build(node);
    for (const PageIndex::PageEntry& entry : index->Pages) {
        ADP::Dictionary_PagePtr page = entry.Page;
        ADP::Memory::AutoLockPtr pin(page);
        ADP::Dictionary_ResourcePtr resources = page->m_Resources;
        for (std::size_t n = entry.Node; resources.IsEmpty() && n != PageIndex::kNone; n = index->Nodes[n].Parent) {
            ADP::Dictionary_PageTreeNodePtr holder = index->Nodes[n].Node;
            resources = holder->m_Resources;
        }
        GetResourceFonts(resources, list);
    }
}

void Document::GetDocumentFonts(std::vector<Font::Ptr>& fonts)
{
    if (m_core->Catalog.IsEmpty() || m_core->Catalog->m_Pages.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    FontList list;
    GetPageFonts(m_core->Catalog->m_Pages, list);
    ADP::Dictionary_CorvStdFontsPtr standard = m_core->Catalog->m_CorvStdFonts;
    if (!standard.IsEmpty())
        for (std::size_t i = 0; i < ADP::Dictionary_CorvStdFonts::kCount; ++i)
            InsertFont(list, standard->Slot(i));
    ADP::Array_CorvSysFontsPtr system = m_core->Catalog->m_CorvSysFonts;
    if (!system.IsEmpty())
        for (const ADP::Array_CorvSysFonts::Item& item : system->Items)
            InsertFont(list, item.Font);
    std::vector<Font::Ptr> result;
    result.reserve(list.Fonts.size());
    for (const ADP::Dictionary_FontPtr& font : list.Fonts)
        result.push_back(std::make_shared<Font>(m_core, font));
    fonts.swap(result);
}

void Document::GetSystemFonts(Helpers::Fonts::SystemFontList& fonts) const
{
    fonts.clear();
    m_core->Fonts.GetSystemFonts(fonts);
}

// --- Adding ---------------------------------------------------------------------------------------

ADP::Dictionary_FontPtr Document::AddStandardFontResource(StandardFont value)
{
    if (static_cast<std::uint32_t>(value) > 13)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, value);
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    if (catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Dictionary_CorvStdFontsPtr record = catalog->m_CorvStdFonts;
    if (!record.IsEmpty()) {
        const ADP::Dictionary_FontPtr recorded = record->Slot(static_cast<std::size_t>(value));
        if (!recorded.IsEmpty())
            return recorded;
    }
    const ADP::Dictionary_CorvStdFonts::StandardFont& standard =
        ADP::Dictionary_CorvStdFonts::Standard(static_cast<std::size_t>(value));
    ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
    font->subtype = ADP::Dictionary_Font::Type1;
    font->baseFont = standard.baseFont;
    if (standard.encoding)
        font->encodingName = standard.encoding;
    m_core->TypedDocument.AddNewObject(font);

    if (record.IsEmpty()) {
        catalog.MarkModified();
        record = ADP::Dictionary_CorvStdFontsPtr(new ADP::Dictionary_CorvStdFonts());
        catalog->m_CorvStdFonts = record;
    } else if (record.IsIndirect()) {
        record.MarkModified();
    } else {
        catalog.MarkModified();
    }
    record->Slot(static_cast<std::size_t>(value)) = font;
    return font;
}

ADP::Dictionary_FontPtr Document::AddSystemFontResource(const Std::String& name, bool embed)
{
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    if (catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Array_CorvSysFontsPtr record = catalog->m_CorvSysFonts;
    if (!record.IsEmpty())
        for (const ADP::Array_CorvSysFonts::Item& item : record->Items)
            if (item.FontName == name && item.Embedded == embed && !item.Font.IsEmpty())
                return item.Font;

    // The first installed face of that name.
    const Helpers::Fonts::FontCollector::Ptr collector = Helpers::Fonts::FontCollector::Instance();
    const Helpers::Fonts::FontRecord* found = nullptr;
    for (const Helpers::Fonts::FontRecord& r : collector->GetRecords())
        if (r.m_Name == name) {
            found = &r;
            break;
        }
    if (!found)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const auto library = std::make_shared<FreeType::Library>();
    const FreeType::Face face(library, found->m_Path, found->m_FaceIndex);
    const FT_Face handle = face.GetHandle();
    const char* format = DOD::Util::GetLibfreetype().Get_Font_Format(handle);
    const std::string kind = format ? format : "";
    const bool trueType = kind == "TrueType";
    const bool cff = kind == "CFF" && FT_IS_SFNT(handle);
    const bool type1 = kind == "Type 1";
    if (!trueType && !cff && !type1)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const std::string psName = face.GetPostScriptName();
    if (psName.empty())
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    const double em = handle->units_per_EM ? handle->units_per_EM : 1000.0;

    // The program, made before anything is added to the document.
    ADP::Stream_FontFilePtr program;
    if (embed) {
        program = ADP::Stream_FontFilePtr(new ADP::Stream_FontFile());
        if (trueType) {
            // A face of a collection becomes a font file of its own.
            const bool alone = handle->num_faces == 1 && found->m_FaceIndex == 0;
            program->Data = alone ? ReadFontFile(found->m_Path) : Helpers::ExtractSfntFace(face);
            program->length1 = ADP::IntegerPtr(new ADP::Integer(static_cast<long long>(program->Data.size())));
        } else if (cff) {
            FT_Bool cid = 0;
            if (DOD::Util::GetLibfreetype().Get_CID_Is_Internally_CID_Keyed(handle, &cid) == 0 && cid)
                throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
            program->Data = Helpers::LoadCFFTable(face);
            if (program->Data.empty())
                throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
            program->subtype = ADP::NamePtr(new ADP::Name("Type1C"));
        } else {
            const Helpers::Type1Parts parts = Helpers::SplitType1Program(ReadFontFile(found->m_Path));
            program->Data = parts.Program;
            program->length1 = ADP::IntegerPtr(new ADP::Integer(static_cast<long long>(parts.Length1)));
            program->length2 = ADP::IntegerPtr(new ADP::Integer(static_cast<long long>(parts.Length2)));
            program->length3 = ADP::IntegerPtr(new ADP::Integer(static_cast<long long>(parts.Length3)));
        }
    }

    ADP::Dictionary_FontDescriptorPtr descriptor = Helpers::DescribeFace(face, psName);

    ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
    font->subtype = trueType ? ADP::Dictionary_Font::TrueType : ADP::Dictionary_Font::Type1;
    font->baseFont = psName;
    font->encodingName = "WinAnsiEncoding";
    font->firstChar = 0;
    font->lastChar = 255;
    font->widths.assign(256, 0.0);
    for (unsigned code = 0; code < 256; ++code) {
        Std::String glyph;
        if (!Helpers::g_IntEncWinAnsi.GetName(static_cast<std::uint16_t>(code), glyph))
            continue;
        std::uint16_t unicode = 0;
        Helpers::g_UniEncAdobe.GetCode(glyph, unicode);
        const FT_UInt gid = Helpers::GlyphOfCharacter(handle, unicode, glyph);
        if (gid != 0)
            font->widths[code] =
                static_cast<double>(Helpers::ThousandthsOfEm(Helpers::UnscaledMetrics(handle, gid).horiAdvance, em));
    }

    ADP::Document& document = m_core->TypedDocument;
    if (!program.IsEmpty()) {
        document.AddNewObject(program);
        if (trueType)
            descriptor->fontFile2 = program;
        else if (cff)
            descriptor->fontFile3 = program;
        else
            descriptor->fontFile = program;
    }
    font->fontDescriptor = descriptor;
    document.AddNewObject(descriptor);
    document.AddNewObject(font);

    if (record.IsEmpty()) {
        catalog.MarkModified();
        record = ADP::Array_CorvSysFontsPtr(new ADP::Array_CorvSysFonts());
        catalog->m_CorvSysFonts = record;
    } else if (record.IsIndirect()) {
        record.MarkModified();
    } else {
        catalog.MarkModified();
    }
    ADP::Array_CorvSysFonts::Item item;
    item.FontName = name;
    item.Embedded = embed;
    item.Font = font;
    record->Items.push_back(item);
    return font;
}

Font::Ptr Document::AddStandardFont(StandardFont font)
{
    return std::make_shared<Font>(m_core, AddStandardFontResource(font));
}

Font::Ptr Document::AddSystemFont(const Std::String& name, bool embed)
{
    return std::make_shared<Font>(m_core, AddSystemFontResource(name, embed));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
