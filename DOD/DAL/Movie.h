#pragma once
// The typed movie annotation: its title (/T), its movie file (/Movie /F,
// embedded into the document and exported from it) and how it is activated
// (/A as a boolean, or a movie activation dictionary with rate, volume,
// controller bar, play mode and synchronous play).
//
// No PDF defaults are supplied: a missing entry is ERR_INCONSISTENCY.
// Exporting writes a new file beside the target and puts it in place only
// when it is whole. Every operation checks first that the object still has
// its dictionary (ERR_OBJECT_NOT_FOUND).

#include "DOD/DAL/Annotation.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Movie : public Annotation {
public:
    using Ptr = std::shared_ptr<Movie>;
    // /Mode.
    enum PlayMode : std::int32_t { Once = 0, Open = 1, Repeat = 2, Palindrome = 3 };

    Movie(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Movie() override;

    Util::U16String GetMovieTitle() const;
    void SetMovieTitle(const Util::U16String& title);
    // The boolean /A; an activation dictionary, when there is one, is what
    // the document writes under /A.
    bool IsBooleanActivated() const;
    void SetBooleanActivation(const bool value);
    bool IsActivationDictionaryPresent() const;

    // Embeds the file at `path` as the movie: /F names it (PDFDocEncoding,
    // or UTF-16 when it does not fit), /UF names it as text, /EF /F holds
    // its bytes with /Params /Size. The catalog gains /Names /EmbeddedFiles
    // when it has none. ERR_INCONSISTENCY without a catalog; the file errors
    // pass through; nothing changes before the file has been read.
    void SetFile(const Util::U16String& path);
    // The data of /EF /F, /UF, /Mac or /Unix, the first non-empty; empty
    // when none. ERR_INCONSISTENCY without /Movie, its /F or /EF.
    Std::String GetMovieStreamContent() const;
    // Writes the data to the file at `path`; a failure leaves a file there
    // as it was.
    void ExportMovie(const Util::U8String& path);

    // The activation entries. Getters: ERR_INCONSISTENCY without the
    // dictionary or the entry. Setters create the dictionary when missing.
    double GetRate() const;
    void SetRate(const double rate);
    // ERR_PDF_SYNTAX for a stored value outside -1 to 1; the setter refuses
    // one (or a value that is no number) with ERR_WRONG_PARAM.
    double GetVolume() const;
    void SetVolume(const double volume);
    bool GetShowControls() const;
    void SetShowControls(const bool show);
    // ERR_PDF_SYNTAX for another name; the setter refuses a value above
    // Palindrome (ERR_WRONG_PARAM).
    PlayMode GetPlayMode() const;
    void SetPlayMode(const PlayMode mode);
    bool IsSynchronous() const;
    void SetSynchronous(const bool synchronous);

    // Writes the normal appearance: the rectangle filled with translucent
    // magenta in a black frame, /BBox [0 0 width height]. A moved or
    // resized movie that has an appearance is drawn again
    // (Annotation::SetCoordinates). ERR_WRONG_PARAM for an empty /Rect.
    void SaveAppearanceStream();

private:
    const ADP::Dictionary_MovieActivation& ReadActivation(const char* function, unsigned line) const;
    ADP::Dictionary_MovieActivation& EditActivation();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
