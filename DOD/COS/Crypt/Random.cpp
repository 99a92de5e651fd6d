#include "DOD/Util/Error.h"

#include "DOD/COS/Crypt/Random.h"

#include <cerrno>
#include <sys/random.h>

namespace Corvanta {
namespace DOD {
namespace COS {

void GetRandomBytes(std::uint8_t* bytes, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        // Reads of up to 256 bytes from the urandom source are never short
        // once it is initialised; larger ones may be, hence the loop.
        const ssize_t got = getrandom(bytes + done, length - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Error(ERR_UNKNOWN, CORVANTA_HERE, errno);
        }
        done += std::size_t(got);
    }
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
