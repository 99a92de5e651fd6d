/*
 * Reads and replaces the icon and the file of a file-attachment annotation. The public methods
 * check the dictionary, pin the annotation and reach its entries through ReadPart or WritePart;
 * SetFile and SetFileStream both build a stream and leave it to Embed to wrap it in a new file
 * specification. Export writes what GetFileStreamContent returns.
 */
#include "DOD/DAL/FileAttachment.h"

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/IO/File.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringConv.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// An ASCII form of a file name for /F: other characters become "_".
Std::String AsciiName(const Util::U16String& name)
{
    // A character outside the basic plane takes two UTF-16 units: the high one becomes "_" and the
    // low one is skipped, so it counts once. Control characters become "_" as well.
    Std::String ascii;
    ascii.reserve(name.size());
    for (char16_t c : name) {
        // Low surrogates of a pair make no second replacement.
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue;
        ascii += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '_';
    }
    return ascii;
}

} // namespace

FileAttachment::FileAttachment(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

FileAttachment::~FileAttachment() = default;

const ADP::Dictionary_Annotation::FileAttachment& FileAttachment::ReadPart() const
{
    return PartOf(&ADP::Dictionary_Annotation::m_FileAttachment, ADP::Dictionary_Annotation::SUBTYPE_FILE_ATTACHMENT);
}

ADP::Dictionary_Annotation::FileAttachment& FileAttachment::WritePart()
{
    return EditPartOf(&ADP::Dictionary_Annotation::m_FileAttachment,
                      ADP::Dictionary_Annotation::SUBTYPE_FILE_ATTACHMENT);
}

Std::String FileAttachment::GetIcon() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::NamePtr name = ReadPart().m_Name;
    if (name.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const Std::String& value = name->Value;
    const char* blanks = " \t\n\v\f\r";
    const std::size_t first = value.find_first_not_of(blanks);
    if (first == Std::String::npos)
        return Std::String();
    // For "  Pin " the first kept character is at 2 and the last at 4, which gives a length of 4 -
    // 2 + 1 = 3.
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

void FileAttachment::SetIcon(const Std::String& name)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Called for its check alone: a dictionary of another subtype fails here, before the
    // appearance is dropped.
    WritePart();
    DropAppearance();
    MarkModified();
    WritePart().m_Name.Reset(new ADP::Name(name));
    SetModificationDate();
}

Util::U16String FileAttachment::GetFileName() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Dictionary_FileSpecificationPtr spec = ReadPart().m_FS;
    Util::U16String name;
    if (spec.IsEmpty() || !FileSpecificationName(spec, name))
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return name;
}

Std::String FileAttachment::GetFileStreamContent() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Dictionary_FileSpecificationPtr spec = ReadPart().m_FS;
    if (spec.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr specPin(spec);
    ADP::Dictionary_EmbeddedFileStreamsPtr ef = spec->m_EF;
    if (ef.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr efPin(ef);
    // The order of the list is the order of preference; the pins above keep both dictionaries in
    // place while the streams are read.
    return FirstNonEmptyData({ef->m_UF, ef->m_F, ef->m_Mac, ef->m_Unix});
}

void FileAttachment::Export(const Util::U8String& path)
{
    ExportEmbeddedData(GetFileStreamContent(), path);
}

// Expects the caller to have checked and pinned the annotation. The previous file specification is
// replaced as a whole, so none of its entries carry over to the new one.
void FileAttachment::Embed(const Util::U16String& name, ADP::Stream_FilePtr stream)
{
    ADP::Dictionary_FileSpecificationPtr spec(new ADP::Dictionary_FileSpecification());
    spec->m_F.Reset(new ADP::String(AsciiName(name)));
    spec->m_UF.Reset(new ADP::TextString(name));
    spec->m_EF.Reset(new ADP::Dictionary_EmbeddedFileStreams());
    // The stream becomes an object of the document before the file specification refers to it.
    m_Core->TypedDocument.AddNewObject(stream);
    spec->m_EF->m_F = stream;
    MarkModified();
    WritePart().m_FS = spec;
}

void FileAttachment::SetFile(Util::U16String path)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Fails on another subtype before the file is read.
    WritePart();
    if (m_Core->Catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const std::size_t slash = path.find_last_of(u'/');
    // "docs/a.txt" gives "a.txt", a path without a slash is the name itself, and a path that ends
    // in a slash leaves no name and is refused.
    const Util::U16String name = slash == Util::U16String::npos ? path : path.substr(slash + 1);
    if (name.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    // The whole file first: a file that cannot be read changes nothing.
    ADP::Stream_FilePtr stream(new ADP::Stream_File());
    ReadWholeFile(Util::ToU8(path), stream->Data);
    stream->params.Reset(new ADP::Dictionary_EmbeddedFileParameter());
    stream->params->m_Size.Reset(new ADP::Integer(static_cast<long long>(stream->Data.size())));
    // Done after the read has succeeded, since it may change the catalog.
    EnsureEmbeddedFilesTree(*m_Core);
    Embed(name, stream);
}

// Unlike SetFile, this takes the name as given, slashes included, records no size and leaves the
// catalog's tree alone.
void FileAttachment::SetFileStream(Util::U16String name, Std::String data)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WritePart();
    ADP::Stream_FilePtr stream(new ADP::Stream_File());
    stream->Data = std::move(data);
    Embed(name, stream);
    SetModificationDate();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
