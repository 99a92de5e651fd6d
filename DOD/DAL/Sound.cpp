#include "DOD/DAL/Sound.h"

#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/DAL/Attachment.h"
#include "DOD/DAL/MediaClip.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringConv.h"

#include <algorithm>
#include <cmath>
#include <string>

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

std::uint32_t Le(const std::string& data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + std::size_t(i)]);
    return value;
}

// What a sound stream needs of a RIFF WAVE file: the samples of its data
// chunk and the entries its format chunk gives.
struct WaveSamples {
    std::uint32_t rate = 0;
    std::uint32_t channels = 0;
    std::uint32_t bits = 0;
    Sound::Encoding encoding = Sound::Raw;
    std::string samples;
};

// Reads PCM (8 to 32 bits), A-law and mu-law WAVE files; anything else is
// ERR_WRONG_FORMAT. Samples wider than a byte are stored most significant
// byte first, as ISO 32000-1 (13.3) has sound streams; WAVE stores them
// least significant first.
WaveSamples ParseWave(const std::string& file)
{
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0, "not a WAVE file");
    WaveSamples wave;
    bool haveFormat = false, haveData = false;
    std::uint32_t format = 0;
    std::size_t at = 12;
    while (at + 8 <= file.size() && !haveData) {
        const std::string id = file.substr(at, 4);
        const std::uint64_t size = Le(file, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t available = file.size() - body;
        if (id == "fmt ") {
            if (size < 16 || size > available)
                throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0, "damaged WAVE format chunk");
            format = Le(file, body, 2);
            wave.channels = Le(file, body + 2, 2);
            wave.rate = Le(file, body + 4, 4);
            wave.bits = Le(file, body + 14, 2);
            // WAVE_FORMAT_EXTENSIBLE names the format in its sub-format.
            if (format == 0xFFFE && size >= 26)
                format = Le(file, body + 24, 2);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0, "WAVE data before its format");
            // A writer that did not know the length leaves the rest of the
            // file as the chunk.
            wave.samples = file.substr(body, std::size_t(std::min<std::uint64_t>(size, available)));
            haveData = true;
        }
        at = body + std::size_t(std::min<std::uint64_t>(size + (size & 1), available));
    }
    if (!haveFormat || !haveData)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0, "WAVE file without format or data");
    if (wave.channels == 0 || wave.rate == 0)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0, "WAVE file without channels or rate");
    if (format == 1) {
        if (wave.bits < 8 || wave.bits > 32 || wave.bits % 8 != 0)
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0, "unsupported WAVE sample size");
        // 8-bit WAVE samples are unsigned, wider ones signed.
        wave.encoding = wave.bits == 8 ? Sound::Raw : Sound::Signed;
        const std::size_t width = wave.bits / 8;
        for (std::size_t i = 0; width > 1 && i + width <= wave.samples.size(); i += width)
            std::reverse(wave.samples.begin() + std::ptrdiff_t(i), wave.samples.begin() + std::ptrdiff_t(i + width));
    } else if (format == 6 || format == 7) {
        if (wave.bits != 8)
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0, "unsupported WAVE sample size");
        wave.encoding = format == 6 ? Sound::ALaw : Sound::muLaw;
    } else {
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, static_cast<std::int64_t>(format), "unsupported WAVE encoding");
    }
    return wave;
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
    RedrawOwnAppearanceAfter([&] {
        DropAppearance();
        SetModificationDate();
        MarkModified();
        WriteSoundPart().m_Name.Reset(new ADP::Name(name));
    });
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
        Std::String file;
        ReadWholeFile(Util::ToU8(path), file);
        WaveSamples wave = ParseWave(file);
        ADP::Stream_SoundPtr made(new ADP::Stream_Sound());
        made->Data = std::move(wave.samples);
        made->samplingRate.Reset(new ADP::Number(static_cast<long long>(wave.rate)));
        made->channels.Reset(new ADP::Integer(static_cast<long long>(wave.channels)));
        made->bitsPerSample.Reset(new ADP::Integer(static_cast<long long>(wave.bits)));
        made->encodingFormat.Reset(new ADP::Name(m_Names[kEncodingNames + wave.encoding]));
        m_Core->TypedDocument.AddNewObject(made);
        MarkModified();
        WriteSoundPart().m_SoundStream = made;
    });
}

void Sound::CheckWaveFile(const Util::U16String& path)
{
    Std::String file;
    ReadWholeFile(Util::ToU8(path), file);
    ParseWave(file);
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
