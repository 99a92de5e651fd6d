#pragma once
// The document's embedded files: one entry of the catalog's /EmbeddedFiles
// name tree, found again by its key on every call, and the look-up of a key
// in that tree.
//
// Names read from a file spec are text: /UF as UTF-16, /F and the
// platform names as PDF text strings (PDFDocEncoding unless marked UTF-16),
// so what is shown never depends on the locale the program runs in.
//
// Exporting never destroys the file at the target: the data go into a new
// file made exclusively beside it, every write and the flush are checked,
// and only a complete file is renamed over the target.
//
// Callers hold the document's lock.

#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Date.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

// The file spec stored under `key` in the /EmbeddedFiles tree; an
// empty reference when there is none. ERR_WRONG_PARAM when the document has
// no such tree.
ADP::Dictionary_FileSpecificationPtr TreeGetEmbeddedFile(const Std::String& key, ADP::Document& doc);

// Writes `data` as the file at `path`, replacing what is there only once
// every byte is written. The file errors of IO::ReplacementFile pass through.
void ExportEmbeddedData(const Std::String& data, const Util::U8String& path);

// Reads the whole file at `path` (UTF-8) into `data`. The file errors of
// IO::File pass through.
void ReadWholeFile(const Util::U8String& path, Std::String& data);

// The data of the first of `streams` that holds any; empty when none does.
Std::String FirstNonEmptyData(std::initializer_list<ADP::Stream_FilePtr> streams);

// Gives the catalog /Names /EmbeddedFiles, creating an empty name
// dictionary or tree where missing. ERR_INCONSISTENCY without a catalog.
void EnsureEmbeddedFilesTree(Core& core);

// The name a file spec gives its file: /UF, /F, /Mac, /Unix, the
// first present; false when none is.
bool FileSpecificationName(const ADP::Dictionary_FileSpecificationPtr& spec, Util::U16String& name);

class Attachment {
public:
    using Ptr = std::shared_ptr<Attachment>;
    using ConstPtr = std::shared_ptr<const Attachment>;

    // ERR_WRONG_PARAM for an empty core.
    Attachment(const Std::String& key, Core::Ptr core);
    virtual ~Attachment();

    const Std::String& GetKey() const { return m_key; }

    // The embedded-file stream: /UF, /F, /Mac or /Unix of /EF, the first
    // present. ERR_INCONSISTENCY when the key is gone or its file
    // spec has no /EF; ERR_OBJECT_NOT_FOUND when /EF holds none of
    // them; ERR_WRONG_PARAM without an /EmbeddedFiles tree.
    ADP::Stream_FilePtr GetStream() const;
    void GetStream(Std::String& data) const;
    // The length of the data (not /Params /Size).
    std::uint64_t GetStreamSize() const;
    // The file's name as UTF-8 (empty when the file spec names none).
    Util::U8String GetName() const;
    // /Desc; empty when absent.
    Util::U16String GetDescription() const;
    // /Params /ModDate; the unset date without it.
    Date GetModDate() const;
    // Writes the data as the file at `path`.
    void Export(const Util::U8String& path) const;
    // Replaces the data, and sets /Params /Size and /ModDate.
    void SetStream(const Std::String& data);
    void SetStream(const unsigned char* data, unsigned long long size);

private:
    Core::Ptr m_core;
    Std::String m_key;

    // ERR_INCONSISTENCY when the key is gone.
    ADP::Dictionary_FileSpecificationPtr Specification() const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
