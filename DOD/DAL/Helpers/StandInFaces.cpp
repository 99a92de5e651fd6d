#include "DOD/DAL/Helpers/StandInFaces.h"

#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

// The face and the bytes it reads, released face first.
struct FaceHolder {
    Std::String bytes;
    std::unique_ptr<FreeType::Face> face;
};

} // namespace

StandInFaces::StandInFaces(FreeType::Library::Ptr library) : m_library(std::move(library))
{
    if (!m_library)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

StandInFaces::Opened StandInFaces::Open(const FreeType::Library::Ptr& library, Std::String bytes,
                                        std::int32_t faceIndex)
{
    auto holder = std::make_shared<FaceHolder>();
    holder->bytes = std::move(bytes);
    holder->face = std::make_unique<FreeType::Face>(library, holder->bytes.data(), holder->bytes.size(),
                                                    static_cast<FT_Long>(faceIndex));
    return {FreeType::Face::Ptr(holder, holder->face.get()),
            std::shared_ptr<const Std::String>(holder, &holder->bytes)};
}

StandInFaces::Opened StandInFaces::OpenFile(const FreeType::Library::Ptr& library, const Util::U8String& path,
                                            std::int32_t faceIndex)
{
    Std::String bytes;
    int err = 0;
    switch (Util::ReadWholeFile(path, 0, bytes, err)) {
    case Util::ReadStatus::Ok:
    case Util::ReadStatus::Empty:
        break;
    case Util::ReadStatus::OpenFailed:
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, err);
    default:
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err);
    }
    return Open(library, std::move(bytes), faceIndex);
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
