#pragma once
// The typed sound annotation: its icon (/Name) and its sound stream
// (/Sound): the sample bytes, filled from a disk file and exported to one,
// and the parameters /R, /C, /B, /E and /CO.
//
// No PDF defaults are supplied: without /Sound a getter fails with
// ERR_INCONSISTENCY, without its entry with ERR_NOT_INITIALIZED. A setter
// of a stream parameter makes an empty indirect sound stream when there is
// none. Exporting writes a new file beside the target and puts it in place
// only when it is whole. Every operation checks first that the object still
// has its dictionary (ERR_OBJECT_NOT_FOUND).

#include "DOD/DAL/MarkupAnnotation.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Sound : public MarkupAnnotation {
public:
    using Ptr = std::shared_ptr<Sound>;
    // /E.
    enum Encoding : std::int32_t { Raw = 0, Signed = 1, muLaw = 2, ALaw = 3 };

    // The rate of a stream made from a file, whose header is not read.
    static constexpr std::int64_t kFileSampleRate = 44100;

    Sound(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Sound() override;

    // The sample bytes (decoded).
    Std::String GetSoundStreamContent() const;
    // Writes the bytes unchanged to the file at `path`; a failure leaves a
    // file there as it was.
    void ExportSound(const Util::U8String& path);
    // /Name without surrounding white space. The setter drops /AP (the
    // library's own look, when it had one, is drawn again with the new icon).
    Std::String GetIcon() const;
    void SetIcon(const Std::String& name);
    // /R as an integer (a real is cut toward zero).
    std::int64_t GetSampleRate() const;
    void SetSampleRate(const std::int64_t rate);
    // A new indirect sound stream replaces /Sound: the samples of the WAVE
    // file's data chunk (wider samples most significant byte first) with
    // /R, /C, /B and /E from its format chunk (PCM: /Raw for 8 bits,
    // /Signed above; A-law, mu-law). ERR_WRONG_FORMAT for a file that is no
    // such WAVE file; nothing changes before the file has been read. The
    // second argument is not used.
    void SetFile(const Util::U16String& path, const Util::U8String& unused = Util::U8String());
    // Whether SetFile takes the file: ERR_WRONG_FORMAT (with the reason as
    // the message) when it would refuse it, the read errors of the file.
    static void CheckWaveFile(const Util::U16String& path);
    std::int64_t GetNumberOfSoundChannels() const;
    void SetNumberOfSoundChannels(const std::int64_t channels);
    // Bits per sample (/B).
    std::int64_t GetBitRate() const;
    void SetBitRate(const std::int64_t bits);
    // ERR_PDF_SYNTAX for another name; the setter refuses a value above
    // ALaw (ERR_WRONG_PARAM) before anything changes.
    Encoding GetEncodingFormat() const;
    void SetEncodingFormat(const Encoding encoding);
    Util::U8String GetSoundCompressionFormat() const;
    void SetSoundCompressionFormat(const Std::String& format);

private:
    const ADP::Stream_Sound& ReadSound(const char* function, unsigned line) const;
    // The stream for writing, made when missing; stamps /M.
    ADP::Stream_Sound& EditSound();
    const ADP::Dictionary_Annotation::Sound& ReadSoundPart() const;
    ADP::Dictionary_Annotation::Sound& WriteSoundPart();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
