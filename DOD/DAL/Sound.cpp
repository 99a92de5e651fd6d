#include "DOD/DAL/Sound.h"

#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/DAL/Attachment.h"
#include "DOD/DAL/MediaClip.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringConv.h"

#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

constexpr std::size_t kEncodingNames = 17;

std::int64_t IntegerOf(const ADP::NumberPtr& number)
{
    if (!number->IsReal)
        return number->Value.Int;
    const double value = std::trunc(number->Value.Real);
    if (!(value >= -9.2e18 && value <= 9.2e18))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return static_cast<std::int64_t>(value);
}

} // namespace

Sound::Sound(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

Sound::~Sound() = default;

const ADP::Dictionary_Annotation::Sound& Sound::ReadSoundPart() const
{
    if (m_Annotation->m_Subtype != ADP::Dictionary_Annotation::SUBTYPE_SOUND)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return m_Annotation->m_Sound;
}

ADP::Dictionary_Annotation::Sound& Sound::WriteSoundPart()
{
    if (m_Annotation->m_Subtype != ADP::Dictionary_Annotation::SUBTYPE_SOUND)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return m_Annotation->m_Sound;
}

const ADP::Stream_Sound& Sound::ReadSound(const char* function, unsigned line) const
{
    const ADP::Stream_SoundPtr& sound = ReadSoundPart().m_SoundStream;
    if (sound.IsEmpty())
        throw Error(ERR_INCONSISTENCY, function, line);
    return *sound.operator->();
}

ADP::Stream_Sound& Sound::EditSound()
{
    ADP::Stream_SoundPtr& sound = WriteSoundPart().m_SoundStream;
    if (sound.IsEmpty()) {
        ADP::Stream_SoundPtr made(new ADP::Stream_Sound());
        m_Core->TypedDocument.AddNewObject(made);
        MarkModified();
        sound = made;
    } else if (sound.IsIndirect()) {
        sound.MarkModified();
    } else {
        MarkModified();
    }
    SetModificationDate();
    return *sound.operator->();
}

Std::String Sound::GetSoundStreamContent() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadSound(CORVANTA_HERE).Data;
}

void Sound::ExportSound(const Util::U8String& path)
{
    RunHoldingMedia(CORVANTA_HERE, [&] { ExportEmbeddedData(GetSoundStreamContent(), path); });
}

Std::String Sound::GetIcon() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::NamePtr name = ReadSoundPart().m_Name;
    if (name.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return TrimBlanks(name->Value);
}

void Sound::SetIcon(const Std::String& name)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteSoundPart();
    DropAppearance();
    SetModificationDate();
    MarkModified();
    WriteSoundPart().m_Name.Reset(new ADP::Name(name));
}

std::int64_t Sound::GetSampleRate() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::NumberPtr rate = ReadSound(CORVANTA_HERE).samplingRate;
    if (rate.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return IntegerOf(rate);
}

void Sound::SetSampleRate(const std::int64_t rate)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditSound().samplingRate.Reset(new ADP::Number(static_cast<long long>(rate)));
}

void Sound::SetFile(const Util::U16String& path, const Util::U8String&)
{
    CheckDictionary(CORVANTA_HERE);
    RunHoldingMedia(CORVANTA_HERE, [&] {
        ADP::Memory::AutoLockPtr pin(m_Annotation);
        WriteSoundPart();
        ADP::Stream_SoundPtr made(new ADP::Stream_Sound());
        ReadWholeFile(Util::ToU8(path), made->Data);
        made->samplingRate.Reset(new ADP::Number(static_cast<long long>(kFileSampleRate)));
        m_Core->TypedDocument.AddNewObject(made);
        MarkModified();
        WriteSoundPart().m_SoundStream = made;
    });
}

std::int64_t Sound::GetNumberOfSoundChannels() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::IntegerPtr channels = ReadSound(CORVANTA_HERE).channels;
    if (channels.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return channels->Value;
}

void Sound::SetNumberOfSoundChannels(const std::int64_t channels)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditSound().channels.Reset(new ADP::Integer(static_cast<long long>(channels)));
}

std::int64_t Sound::GetBitRate() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::IntegerPtr bits = ReadSound(CORVANTA_HERE).bitsPerSample;
    if (bits.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return bits->Value;
}

void Sound::SetBitRate(const std::int64_t bits)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditSound().bitsPerSample.Reset(new ADP::Integer(static_cast<long long>(bits)));
}

Sound::Encoding Sound::GetEncodingFormat() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::NamePtr encoding = ReadSound(CORVANTA_HERE).encodingFormat;
    if (encoding.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const Std::String name = TrimBlanks(encoding->Value);
    for (std::int32_t i = Raw; i <= ALaw; ++i)
        if (name == m_Names[kEncodingNames + i])
            return static_cast<Encoding>(i);
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

void Sound::SetEncodingFormat(const Encoding encoding)
{
    CheckDictionary(CORVANTA_HERE);
    if (encoding < Raw || encoding > ALaw)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditSound().encodingFormat.Reset(new ADP::Name(m_Names[kEncodingNames + encoding]));
}

Util::U8String Sound::GetSoundCompressionFormat() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::NamePtr format = ReadSound(CORVANTA_HERE).compressionFormat;
    if (format.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    // Names are UTF-8 by convention; other bytes are taken as PDFDocEncoding.
    if (Util::IsLegalU8String(format->Value))
        return format->Value;
    return Util::ToU8(DecodeTextBytes(format->Value));
}

void Sound::SetSoundCompressionFormat(const Std::String& format)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditSound().compressionFormat.Reset(new ADP::Name(format));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
