#pragma once
// The installed faces that stand in for a document's fonts without a
// program of their own (the standard fonts of a fax, a form's Helvetica):
// each face of each installed file is read and opened once, on its first
// request, and shared by every font object it stands in for while the
// document lives, instead of once per font object. A shared face's charmap
// is the last one a font selected: a font that looks codes up through it
// after its construction selects its own first.
//
// Also the one way a font object opens a face over bytes in memory (its
// embedded program or an installed file read whole). Not locked: used by
// the document's font cache, one thread at a time.

#include "DOD/Util/FTFace.h"
#include "DOD/Util/Path.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class StandInFaces {
public:
    // A face and the bytes it reads, which live as long as the face.
    struct Opened {
        FreeType::Face::Ptr face;
        std::shared_ptr<const Std::String> bytes;
    };

    explicit StandInFaces(FreeType::Library::Ptr library);
    StandInFaces(const StandInFaces&) = delete;
    StandInFaces& operator=(const StandInFaces&) = delete;

    // Face `faceIndex` of the installed file `path`, read and opened on its
    // first request. ERR_FILE_OPEN (with the system's error) when the file
    // cannot be opened, ERR_FILE_IO when it cannot be read, FreeType's
    // errors on its bytes; a failed request is tried again next time.
    Opened Get(const Util::U8String& path, std::int32_t faceIndex);

    // The files read and opened so far.
    std::uint64_t Loads() const { return m_loads; }

    // Face `faceIndex` over `bytes` with `library`; FreeType's errors.
    static Opened Open(const FreeType::Library::Ptr& library, Std::String bytes, std::int32_t faceIndex);
    // The same over the whole file `path`: ERR_FILE_OPEN, ERR_FILE_IO as
    // above. The file's bytes are read once for all faces over it that live
    // at the same time, whatever their library or document (the bytes of a
    // face are only read); they are read again once none lives.
    static Opened OpenFile(const FreeType::Library::Ptr& library, const Util::U8String& path, std::int32_t faceIndex);

private:
    FreeType::Library::Ptr m_library;
    std::map<std::pair<Util::U8String, std::int32_t>, Opened> m_faces;
    std::uint64_t m_loads = 0;
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
