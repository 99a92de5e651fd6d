/*
 * Builds media clips from clip dictionaries or from application values, and answers questions
 * about them. Create chooses the class by /S; the constructors then pin the dictionary and take
 * over the name, MIME type, permission and alternate texts, so those getters need no dictionary
 * later. The file name and media bytes are not taken over: they are read through the kept file
 * spec at each call. The two text helpers at the top are shared by the code that reads PDF strings
 * and names.
 */
#include "DOD/DAL/MediaClip.h"

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Helpers.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/DAL/Attachment.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringConv.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Util::U16String DecodeTextBytes(const Std::String& bytes)
{
    Util::U16String text;
    if (ADP::TextString::Decode(bytes, text))
        return text;
    // An odd-length UTF-16 string: each byte as PDFDocEncoding.
    text.clear();
    // Every byte is decoded here, those of a byte-order mark included, so the result has one unit
    // per input byte; a byte without a code becomes U+FFFD instead of being dropped.
    for (unsigned char byte : bytes) {
        unsigned short unit = 0;
        if (!ADP::Helpers::PDFDocEncodingDecode(byte, unit))
            unit = 0xFFFD;
        text += static_cast<char16_t>(unit);
    }
    return text;
}

Std::String TrimBlanks(const Std::String& text)
{
    const char* blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone must leave here, since substr throws when its start is npos. Otherwise,
    // for two blanks, "Once" and a line feed, first is 2, the last non-blank is 5 and the count is
    // 5 - 2 + 1 = 4.
    if (first == Std::String::npos)
        return Std::String();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// --- MediaClip ----------------------------------------------------------------------------------------

MediaClip::Ptr MediaClip::Create(ADP::Dictionary_MediaClipPtr dictionary, Core::Ptr core)
{
    ADP::Dictionary_MediaClip::Subtype kind;
    {
        // This pin covers only the reading of /S; the constructor called below pins the dictionary
        // again for itself.
        ADP::Memory::AutoLockPtr pin(dictionary);
        kind = dictionary->m_S;
    }
    switch (kind) {
    case ADP::Dictionary_MediaClip::SECTION:
        return std::make_shared<MediaClipSection>(dictionary, core);
    case ADP::Dictionary_MediaClip::DATA:
        return std::make_shared<MediaClipData>(dictionary, core);
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(kind));
}

// Leaves m_core and m_dictionary empty, so methods of the derived classes must work from their own
// members and not reach for the dictionary.
MediaClip::MediaClip(ADP::Dictionary_MediaClip::Subtype type, const Util::U16String& name) : m_name(name), m_type(type)
{
}

MediaClip::MediaClip(ADP::Dictionary_MediaClip::Subtype type, ADP::Dictionary_MediaClipPtr dictionary, Core::Ptr core)
    : m_core(std::move(core)), m_dictionary(std::move(dictionary)), m_type(type)
{
    // The members are tested, not the parameters, which have been moved from by now.
    if (m_dictionary.IsEmpty() || !m_core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_dictionary);
    if (!m_dictionary->m_N.IsEmpty())
        m_name = m_dictionary->m_N->Value;
}

MediaClip::~MediaClip() = default;

// --- MediaClipData ------------------------------------------------------------------------------------

MediaClipData::MediaClipData(const Util::U16String& name, std::shared_ptr<EmbeddedFile> file,
                             const Util::U8String& mimeType, Permission permission)
    : MediaClip(ADP::Dictionary_MediaClip::DATA, name), m_mimeType(mimeType), m_permission(permission)
{
    if (!file || file->GetFileSpec().IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The range test relies on TEMPNEVER and TEMPALWAYS being the lowest and highest permission
    // values.
    if (permission < ADP::Dictionary_Media_Permissions::TEMPNEVER ||
        permission > ADP::Dictionary_Media_Permissions::TEMPALWAYS)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_fileSpec = file->GetFileSpec();
}

MediaClipData::MediaClipData(ADP::Dictionary_MediaClipPtr dictionary, Core::Ptr core)
    : MediaClip(ADP::Dictionary_MediaClip::DATA, std::move(dictionary), std::move(core))
{
    ADP::Memory::AutoLockPtr pin(m_dictionary);
    const ADP::Dictionary_MediaClip::SMCD& data = m_dictionary->m_MCD;
    // A clip without /D is still constructed; only the methods that need the file spec fail later.
    m_fileSpec = data.m_D;
    if (!data.m_P.IsEmpty()) {
        ADP::Memory::AutoLockPtr permissions(data.m_P);
        m_permission = data.m_P->m_TF;
    }
    // A content type is a MIME type: ASCII, kept as its bytes.
    if (!data.m_CT.IsEmpty())
        m_mimeType = data.m_CT->Value;
}

Util::U16String MediaClipData::GetFileName() const
{
    if (m_fileSpec.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_fileSpec);
    // A /UF that is present wins even when its text is empty. /F holds raw bytes and so has to be
    // decoded first.
    if (!m_fileSpec->m_UF.IsEmpty())
        return m_fileSpec->m_UF->Value;
    if (!m_fileSpec->m_F.IsEmpty())
        return DecodeTextBytes(m_fileSpec->m_F->Value);
    return Util::U16String();
}

Std::String MediaClipData::GetEmbededFileStream() const
{
    if (m_fileSpec.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_fileSpec);
    const ADP::Dictionary_EmbeddedFileStreamsPtr ef = m_fileSpec->m_EF;
    if (ef.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr efPin(ef);
    // Only the /F entry of /EF is looked at, unlike Movie::GetMovieStreamContent, which also tries
    // the other platform entries.
    const ADP::Stream_FilePtr stream = ef->m_F;
    if (stream.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr streamPin(stream);
    return stream->Data;
}

void MediaClipData::ExportEmbededFileStream(const Util::U8String& path)
{
    // The data is fetched as an argument, so a missing file spec or stream throws before
    // ExportEmbeddedData is entered.
    RunHoldingMedia(CORVANTA_HERE, [&] { ExportEmbeddedData(GetEmbededFileStream(), path); });
}

// --- MediaClipSection ---------------------------------------------------------------------------------

MediaClipSection::MediaClipSection(const Util::U16String& name, const std::map<Util::U8String, Util::U8String>& texts)
    : MediaClip(ADP::Dictionary_MediaClip::SECTION, name)
{
    for (const auto& entry : texts) {
        AlternateText text;
        // Both flags are set even for empty strings, so an entry with an empty key becomes the
        // default text.
        text.hasLanguage = true;
        text.language = entry.first;
        text.hasText = true;
        text.text = entry.second;
        m_texts.push_back(std::move(text));
    }
}

MediaClipSection::MediaClipSection(ADP::Dictionary_MediaClipPtr dictionary, Core::Ptr core)
    : MediaClip(ADP::Dictionary_MediaClip::SECTION, std::move(dictionary), std::move(core))
{
    ADP::Memory::AutoLockPtr pin(m_dictionary);
    const ADP::MediaClipAlternateTexts::Ptr alt = m_dictionary->m_Alt;
    if (alt.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr altPin(alt);
    // A pair lacking its language or its text is still kept, with the flag cleared, so m_texts
    // matches /Alt in number and order.
    for (const auto& item : *alt.operator->()) {
        AlternateText text;
        if (!item.Value1.IsEmpty()) {
            text.hasLanguage = true;
            // Language identifiers (RFC 3066) are ASCII.
            text.language = item.Value1->Value;
        }
        if (!item.Value2.IsEmpty()) {
            text.hasText = true;
            text.text = Util::ToU8(DecodeTextBytes(item.Value2->Get()));
        }
        m_texts.push_back(std::move(text));
    }
}

// An exact match ends the search at once, while the default keeps being replaced by later ones.
// With the pairs en/A, empty/B and empty/C, asking for "fr" gives C, but asking for the empty
// language gives B, the first exact match.
Util::U8String MediaClipSection::GetAlternateTextDesc(const Util::U8String& language) const
{
    const AlternateText* answer = nullptr;
    const AlternateText* fallback = nullptr;
    for (const AlternateText& text : m_texts) {
        // A pair without a language is neither a match nor the default; only a language that is
        // present and empty makes a default.
        if (!text.hasLanguage)
            continue;
        if (text.language == language) {
            answer = &text;
            break;
        }
        if (text.language.empty())
            fallback = &text;
    }
    if (!answer)
        answer = fallback;
    if (!answer)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return answer->hasText ? answer->text : Util::U8String();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
