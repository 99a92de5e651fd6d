// Attachments and embedded files of the document handle.

#include "DOD/ADP/Dictionary_EmbeddedFileParameter.h"
#include "DOD/ADP/Dictionary_EmbeddedFileStreams.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/ADP/String.h"
#include "DOD/DAL/Document.h"
#include "DOD/IO/File.h"
#include "DOD/Util/StringConv.h"

#include <new>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The name of a file: its path after the last "/".
Std::String FileName(const Util::U8String& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == Util::U8String::npos ? path : path.substr(slash + 1);
}

Std::String ReadWhole(const Util::U8String& path)
{
    const IO::File file(path, false, true);
    Std::String data;
    file.GetChars(0, static_cast<std::size_t>(file.GetLength()), data);
    return data;
}

// A file spec named `name` holding `content` in a new embedded-file stream.
ADP::Dictionary_FileSpecificationPtr NewFileSpec(ADP::Document& document, const Std::String& name,
                                                 const Std::String& content)
{
    ADP::Stream_FilePtr stream(new ADP::Stream_File());
    stream->Data = content;
    ADP::Dictionary_EmbeddedFileParameterPtr params(new ADP::Dictionary_EmbeddedFileParameter());
    params->m_Size = ADP::IntegerPtr(new ADP::Integer(static_cast<long long>(content.size())));
    stream->params = params;
    ADP::Dictionary_EmbeddedFileStreamsPtr streams(new ADP::Dictionary_EmbeddedFileStreams());
    streams->m_F = stream;
    ADP::Dictionary_FileSpecificationPtr spec(new ADP::Dictionary_FileSpecification());
    spec->m_F = ADP::StringPtr(new ADP::String(name));
    spec->m_EF = streams;
    document.AddNewObject(stream);
    return spec;
}

} // namespace

void Document::GetAttachments(Attachments& attachments) const
{
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    if (catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const ADP::Dictionary_NamePtr names = catalog->m_Names;
    if (names.IsEmpty() || names->m_EmbeddedFiles.IsEmpty())
        return;
    std::vector<Std::String> keys;
    std::vector<ADP::Dictionary_FileSpecificationPtr> values;
    TreeGatherEmbeddedFiles(keys, values, m_core->TypedDocument);
    Attachments result;
    result.reserve(keys.size());
    for (const Std::String& key : keys)
        result.push_back(std::make_shared<Attachment>(key, m_core));
    attachments.swap(result);
}

void Document::AddAttachment(const Util::U8String& path)
{
    try {
        AddAttachment(FileName(path), ReadWhole(path));
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (...) {
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    }
}

void Document::AddAttachment(const Std::String& name, const Std::String& content)
{
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    if (catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Document& document = m_core->TypedDocument;
    // A name attached already is refused before anything is made.
    ADP::Dictionary_NamePtr names = catalog->m_Names;
    if (!names.IsEmpty() && !names->m_EmbeddedFiles.IsEmpty()) {
        std::vector<Std::String> keys;
        std::vector<ADP::Dictionary_FileSpecificationPtr> values;
        TreeGatherEmbeddedFiles(keys, values, document);
        if (std::find(keys.begin(), keys.end(), name) != keys.end())
            throw Error(ERR_OBJECT_ALREADY_EXISTS, CORVANTA_HERE);
    }
    if (names.IsEmpty()) {
        catalog.MarkModified();
        names = ADP::Dictionary_NamePtr(new ADP::Dictionary_Name());
        catalog->m_Names = names;
    }
    if (names->m_EmbeddedFiles.IsEmpty()) {
        if (names.IsIndirect())
            names.MarkModified();
        else
            catalog.MarkModified();
        names->m_EmbeddedFiles = EmbeddedFilesNode::Ptr(new EmbeddedFilesNode());
    }
    TreeAddEmbeddedFile(name, document, NewFileSpec(document, name, content));
}

bool Document::RemoveAttachment(const Util::U8String& name)
{
    ADP::Document& document = m_core->TypedDocument;
    std::vector<Std::String> keys;
    std::vector<ADP::Dictionary_FileSpecificationPtr> values;
    TreeGatherEmbeddedFiles(keys, values, document);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ADP::StringPtr f = values[i]->m_F;
        if (!f.IsEmpty() && f->Value == name)
            return TreeRemoveEmbeddedFile(keys[i], document);
    }
    return false;
}

EmbeddedFile::Ptr Document::AddEmbeddedFile(const Util::U8String& path)
{
    const Std::String name = FileName(path);
    const Std::String content = ReadWhole(path);
    ADP::Dictionary_FileSpecificationPtr spec = NewFileSpec(m_core->TypedDocument, name, content);
    spec->m_UF = ADP::TextStringPtr(new ADP::TextString(Util::ToU16(name)));
    ADP::Stream_FilePtr stream = spec->m_EF->m_F;
    stream->subtype = ADP::NamePtr(new ADP::Name(""));
    return std::make_shared<EmbeddedFile>(spec, m_core);
}

void Document::RemoveEmbeddedFile(EmbeddedFile::Ptr file)
{
    if (!file)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::Dictionary_FileSpecificationPtr spec = file->GetFileSpec();
    if (spec.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    m_core->TypedDocument.DeleteObject(spec);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
