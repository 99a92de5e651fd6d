#include "DOD/DAL/Helpers/StandInFaces.h"

#include "DOD/Util/Error.h"

#include <mutex>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

// The face and the bytes it reads, released face first.
struct FaceHolder {
    std::shared_ptr<const Std::String> bytes;
    std::unique_ptr<FreeType::Face> face;
};

// The installed files read whole, by path, while a face over them lives: the
// documents of one process (each page worker opens a document of its own)
// read the same few standard faces, whose bytes are only read once read, so
// they are in memory once, not once per document.
std::mutex l_FilesLock;
std::map<Util::U8String, std::weak_ptr<const Std::String>> l_Files;

std::shared_ptr<const Std::String> ReadInstalledFile(const Util::U8String& path)
{
    std::lock_guard<std::mutex> hold(l_FilesLock);
    for (auto it = l_Files.begin(); it != l_Files.end();)
        it = it->second.expired() ? l_Files.erase(it) : std::next(it);
    if (const auto found = l_Files.find(path); found != l_Files.end())
        if (std::shared_ptr<const Std::String> bytes = found->second.lock())
            return bytes;
    auto bytes = std::make_shared<Std::String>();
    int err = 0;
    switch (Util::ReadWholeFile(path, 0, *bytes, err)) {
    case Util::ReadStatus::Ok:
    case Util::ReadStatus::Empty:
        break;
    case Util::ReadStatus::OpenFailed:
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, err);
    default:
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err);
    }
    l_Files[path] = bytes;
    return bytes;
}

// Face `faceIndex` over `bytes`, which live as long as the face.
StandInFaces::Opened OpenOver(const FreeType::Library::Ptr& library, std::shared_ptr<const Std::String> bytes,
                              std::int32_t faceIndex)
{
    auto holder = std::make_shared<FaceHolder>();
    holder->bytes = std::move(bytes);
    holder->face = std::make_unique<FreeType::Face>(library, holder->bytes->data(), holder->bytes->size(),
                                                    static_cast<FT_Long>(faceIndex));
    return {FreeType::Face::Ptr(holder, holder->face.get()), holder->bytes};
}

} // namespace

StandInFaces::StandInFaces(FreeType::Library::Ptr library) : m_library(std::move(library))
{
    if (!m_library)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

StandInFaces::Opened StandInFaces::Open(const FreeType::Library::Ptr& library, Std::String bytes,
                                        std::int32_t faceIndex)
{
    return OpenOver(library, std::make_shared<const Std::String>(std::move(bytes)), faceIndex);
}

StandInFaces::Opened StandInFaces::OpenFile(const FreeType::Library::Ptr& library, const Util::U8String& path,
                                            std::int32_t faceIndex)
{
    return OpenOver(library, ReadInstalledFile(path), faceIndex);
}

StandInFaces::Opened StandInFaces::Get(const Util::U8String& path, std::int32_t faceIndex)
{
    const auto key = std::make_pair(path, faceIndex);
    const auto found = m_faces.find(key);
    if (found != m_faces.end())
        return found->second;
    Opened opened = OpenFile(m_library, path, faceIndex);
    ++m_loads;
    m_faces.emplace(key, opened);
    return opened;
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
