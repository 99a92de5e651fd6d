#pragma once
// Media clips of the document access layer: the media a rendition plays.
// Clip data (/S /MCD) names a file spec holding the media, its content type
// and the permission to write it to a temporary file; a clip section
// (/S /MCS) carries alternate texts by language.
//
// A clip read from a document wraps its dictionary and the core; its name
// is the dictionary's /N and a section's alternate texts its /Alt pairs. A
// clip built from values carries the application's data and no dictionary;
// a media rendition turns it into a new clip dictionary. Clips never change
// after construction.
//
// Texts of the file are PDF text strings (UTF-16 with its byte-order mark,
// else PDFDocEncoding); they never pass through the process's locale.
// Exporting the embedded data writes a new file beside the target and puts
// it in place only when it is whole, so a failed export leaves the file
// that was there untouched.
//
// Callers hold the document's lock.

#include "DOD/ADP/Dictionary_MediaClip.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/EmbeddedFiles.h"
#include "DOD/Util/StringTypes.h"

#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// Runs `body`; an exhausted memory becomes ERR_NOT_ENOUGH_MEMORY and any
// other exception that is no DOD::Error ERR_UNKNOWN, both raised at
// `function`. For the operations that hold whole media files in memory.
template <typename Body> auto RunHoldingMedia(const char* function, unsigned line, Body&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, function, line);
    } catch (...) {
        throw Error(ERR_UNKNOWN, function, line);
    }
}

// A PDF text string's bytes as text: UTF-16BE with its byte-order mark,
// else PDFDocEncoding.
Util::U16String DecodeTextBytes(const Std::String& bytes);

// `text` without leading and trailing white space (the names of media
// entries are compared so).
Std::String TrimBlanks(const Std::String& text);

class MediaClip {
public:
    using Ptr = std::shared_ptr<MediaClip>;

    // The clip of the dictionary's /S: data or section. ERR_INCONSISTENCY
    // (the subtype as extra value) for another kind; an empty reference
    // fails in the reference.
    static Ptr Create(ADP::Dictionary_MediaClipPtr dictionary, Core::Ptr core);

    // From values.
    MediaClip(ADP::Dictionary_MediaClip::Subtype type, const Util::U16String& name);
    // Reading: ERR_WRONG_PARAM for an empty dictionary or core.
    MediaClip(ADP::Dictionary_MediaClip::Subtype type, ADP::Dictionary_MediaClipPtr dictionary, Core::Ptr core);
    virtual ~MediaClip();

    ADP::Dictionary_MediaClip::Subtype GetMediaType() const { return m_type; }
    // The name given, or /N of a clip read (empty without it).
    Util::U16String GetName() const { return m_name; }

protected:
    Core::Ptr m_core;
    ADP::Dictionary_MediaClipPtr m_dictionary;
    Util::U16String m_name;
    ADP::Dictionary_MediaClip::Subtype m_type;
};

class MediaClipData : public MediaClip {
public:
    using Ptr = std::shared_ptr<MediaClipData>;
    using Permission = ADP::Dictionary_Media_Permissions::TempFile;

    // From values: the embedded file's file spec is the clip's data.
    // ERR_WRONG_PARAM for an empty embedded file.
    MediaClipData(const Util::U16String& name, std::shared_ptr<EmbeddedFile> file, const Util::U8String& mimeType,
                  Permission permission);
    // Reading: /D as a file spec, /CT, /P /TF (TEMPNEVER without /P).
    MediaClipData(ADP::Dictionary_MediaClipPtr dictionary, Core::Ptr core);

    // /UF, else /F, else empty. ERR_OBJECT_NOT_FOUND without a file spec.
    Util::U16String GetFileName() const;
    // The data of /EF /F. ERR_OBJECT_NOT_FOUND without a file spec, /EF or
    // /EF /F.
    Std::String GetEmbededFileStream() const;
    Util::U8String GetMimeData() const { return m_mimeType; }
    Permission GetMediaPermission() const { return m_permission; }
    // Writes the data to the file at `path`, replacing a file there only
    // once the new one is whole. When the data cannot be had, no file is
    // touched.
    void ExportEmbededFileStream(const Util::U8String& path);

    // The file spec of the clip; empty when there is none.
    ADP::Dictionary_FileSpecificationPtr GetFileSpecification() const { return m_fileSpec; }

private:
    Util::U8String m_mimeType;
    Permission m_permission = ADP::Dictionary_Media_Permissions::TEMPNEVER;
    ADP::Dictionary_FileSpecificationPtr m_fileSpec;
};

class MediaClipSection : public MediaClip {
public:
    using Ptr = std::shared_ptr<MediaClipSection>;
    // A language (UTF-8) with its text (UTF-8); either may be absent.
    struct AlternateText {
        bool hasLanguage = false;
        Util::U8String language;
        bool hasText = false;
        Util::U8String text;
    };

    // From values: one pair per entry, in key order.
    MediaClipSection(const Util::U16String& name, const std::map<Util::U8String, Util::U8String>& texts);
    // Reading: the /Alt pairs of the section.
    MediaClipSection(ADP::Dictionary_MediaClipPtr dictionary, Core::Ptr core);

    // The text for the language (compared byte for byte), else the default
    // text (empty language, the last of them); ERR_OBJECT_NOT_FOUND when
    // there is neither. A pair without text answers the empty string.
    Util::U8String GetAlternateTextDesc(const Util::U8String& language) const;

    const std::vector<AlternateText>& GetAlternateTexts() const { return m_texts; }

private:
    std::vector<AlternateText> m_texts;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
