#include "DOD/DAL/Attachment.h"

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/DAL/NameTree.h"
#include "DOD/IO/File.h"
#include "DOD/IO/ReplacementFile.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringConv.h"

#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {

ADP::Dictionary_FileSpecificationPtr TreeGetEmbeddedFile(const Std::String& key, ADP::Document& doc)
{
    ADP::Dictionary_CatalogPtr catalog = doc.catalog;
    if (catalog.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr catalogPin(catalog);
    ADP::Dictionary_NamePtr names = catalog->m_Names;
    if (names.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(names);
    ADP::FileSpecificationNameTree::Ptr tree = names->m_EmbeddedFiles;
    if (tree.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return TreeGetRecursive<std::string, ADP::FileSpecificationNameTree>(key, tree);
}

void ExportEmbeddedData(const Std::String& data, const Util::U8String& path)
{
    IO::ReplacementFile file(path);
    if (!data.empty())
        file.PutChars(0, data);
    file.Commit();
}

void ReadWholeFile(const Util::U8String& path, Std::String& data)
{
    data.clear();
    IO::File file(path, false, true);
    const auto length = file.GetLength();
    if (length > 0)
        file.GetChars(0, static_cast<std::size_t>(length), data);
}

Std::String FirstNonEmptyData(std::initializer_list<ADP::Stream_FilePtr> streams)
{
    for (const ADP::Stream_FilePtr& stream : streams) {
        if (stream.IsEmpty())
            continue;
        ADP::Memory::AutoLockPtr pin(stream);
        if (!stream->Data.empty())
            return stream->Data;
    }
    return Std::String();
}

void EnsureEmbeddedFilesTree(Core& core)
{
    ADP::Dictionary_CatalogPtr catalog = core.Catalog;
    if (catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr catalogPin(catalog);
    if (catalog->m_Names.IsEmpty()) {
        catalog.MarkModified();
        catalog->m_Names.Reset(new ADP::Dictionary_Name());
    }
    ADP::Dictionary_NamePtr names = catalog->m_Names;
    ADP::Memory::AutoLockPtr namesPin(names);
    if (names->m_EmbeddedFiles.IsEmpty()) {
        if (names.IsIndirect())
            names.MarkModified();
        else
            catalog.MarkModified();
        names->m_EmbeddedFiles.Reset(new ADP::FileSpecificationNameTree());
    }
}

namespace {

// A byte-string name of a file spec as text. ERR_WRONG_PARAM for
// bytes that are no text string.
bool DecodeName(const Std::String& bytes, Util::U16String& name)
{
    name.clear();
    if (!ADP::TextString::Decode(bytes, name))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return true;
}

} // namespace

bool FileSpecificationName(const ADP::Dictionary_FileSpecificationPtr& spec, Util::U16String& name)
{
    ADP::Memory::AutoLockPtr pin(spec);
    if (!spec->m_UF.IsEmpty()) {
        name = spec->m_UF->Value;
        return true;
    }
    if (!spec->m_F.IsEmpty())
        return DecodeName(spec->m_F->Value, name);
    if (!spec->m_Mac.IsEmpty())
        return DecodeName(spec->m_Mac->Get(), name);
    if (!spec->m_Unix.IsEmpty())
        return DecodeName(spec->m_Unix->Get(), name);
    return false;
}

Attachment::Attachment(const Std::String& key, Core::Ptr core) : m_core(std::move(core)), m_key(key)
{
    if (!m_core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Attachment::~Attachment() = default;

ADP::Dictionary_FileSpecificationPtr Attachment::Specification() const
{
    ADP::Dictionary_FileSpecificationPtr spec = TreeGetEmbeddedFile(m_key, m_core->TypedDocument);
    if (spec.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return spec;
}

ADP::Stream_FilePtr Attachment::GetStream() const
{
    ADP::Dictionary_FileSpecificationPtr spec = Specification();
    ADP::Memory::AutoLockPtr pin(spec);
    ADP::Dictionary_EmbeddedFileStreamsPtr ef = spec->m_EF;
    if (ef.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr efPin(ef);
    for (const ADP::Stream_FilePtr& stream : {ef->m_UF, ef->m_F, ef->m_Mac, ef->m_Unix})
        if (!stream.IsEmpty())
            return stream;
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

void Attachment::GetStream(Std::String& data) const
{
    ADP::Stream_FilePtr stream = GetStream();
    ADP::Memory::AutoLockPtr pin(stream);
    data = stream->Data;
}

std::uint64_t Attachment::GetStreamSize() const
{
    ADP::Stream_FilePtr stream = GetStream();
    ADP::Memory::AutoLockPtr pin(stream);
    return stream->Data.size();
}

Util::U8String Attachment::GetName() const
{
    Util::U16String name;
    if (!FileSpecificationName(Specification(), name))
        return Util::U8String();
    return Util::ToU8(name);
}

Util::U16String Attachment::GetDescription() const
{
    ADP::Dictionary_FileSpecificationPtr spec = Specification();
    ADP::Memory::AutoLockPtr pin(spec);
    return spec->m_Desc.IsEmpty() ? Util::U16String() : spec->m_Desc->Value;
}

Date Attachment::GetModDate() const
{
    ADP::Stream_FilePtr stream = GetStream();
    ADP::Memory::AutoLockPtr pin(stream);
    ADP::Dictionary_EmbeddedFileParameterPtr params = stream->params;
    if (params.IsEmpty() || params->m_ModDate.IsEmpty())
        return Date();
    return Date(params->m_ModDate);
}

void Attachment::Export(const Util::U8String& path) const
{
    Std::String data;
    GetStream(data);
    ExportEmbeddedData(data, path);
}

void Attachment::SetStream(const Std::String& data)
{
    ADP::Stream_FilePtr stream = GetStream();
    ADP::Memory::AutoLockPtr pin(stream);
    stream.MarkModified();
    stream->Data = data;
    ADP::Dictionary_EmbeddedFileParameterPtr params = stream->params;
    if (params.IsEmpty()) {
        stream->params.Reset(new ADP::Dictionary_EmbeddedFileParameter());
        params = stream->params;
    } else {
        params.MarkModified();
    }
    params->m_Size.Reset(new ADP::Integer(static_cast<long long>(data.size())));
    const ADP::DatePtr now = Date::GetCurrent();
    params->m_ModDate = now;
}

void Attachment::SetStream(const unsigned char* data, unsigned long long size)
{
    if (!data && size != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    SetStream(size ? Std::String(reinterpret_cast<const char*>(data), size) : Std::String());
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
