/*
 * Cuts a descriptor's byte stream into line pieces without copying them. Next looks for a line
 * feed in the buffered bytes and calls Fill only when they hold no whole piece; m_begin and m_end
 * bound what has not been handed out yet. A piece is a view into the buffer, whose bytes a later
 * Fill moves.
 */
#include "cupsbackend/PieceReader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Corvanta {
namespace CupsBackend {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

PieceReader::PieceReader(int fd, const volatile std::sig_atomic_t* stop) : m_fd(fd), m_stop(stop), m_buffer(kBufferSize)
{
}

long PieceReader::Fill()
{
    // Next comes here with fewer than 4095 bytes left, so after this move the read has room and a
    // result of 0 can only mean the end of the stream.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got >= 0) {
            m_end += static_cast<std::size_t>(got);
            return static_cast<long>(got);
        }
        if (errno == EINTR && !(m_stop && *m_stop))
            continue;
        m_errno = errno;
        return -1;
    }
}

PieceReader::Result PieceReader::Next(std::string_view& piece)
{
    for (;;) {
        const std::size_t available = m_end - m_begin;
        // A line of 5000 bytes comes out as 4095 bytes and then the remaining 905.
        const std::size_t window = available < kMaxPiece ? available : kMaxPiece;
        const char* start = m_buffer.data() + m_begin;
        const void* lineFeed = std::memchr(start, '\n', window);
        std::size_t size = 0;
        if (lineFeed)
            size = static_cast<const char*>(lineFeed) - start + 1;
        else if (available >= kMaxPiece || (m_eof && available > 0))
            size = window;
        if (size > 0) {
            piece = std::string_view(start, size);
            m_begin += size;
            return Result::Piece;
        }
        if (m_eof)
            return Result::End;
        const long got = Fill();
        if (got < 0)
            return Result::Error;
        if (got == 0)
            m_eof = true;
    }
}

} // namespace CupsBackend
} // namespace Corvanta
