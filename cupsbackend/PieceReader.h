#pragma once
// Reads a job's data stream in the pieces the spool file is built from.

#include <csignal>
#include <cstddef>
#include <string_view>
#include <vector>

namespace Corvanta {
namespace CupsBackend {

/// Splits the bytes read from a descriptor into pieces: a piece is one line up
/// to and including its line feed, a line longer than kMaxPiece bytes is taken
/// as pieces of kMaxPiece bytes, and the last piece of the stream may lack the
/// line feed. Lengths are explicit throughout, so NUL bytes are data.
class PieceReader {
public:
    static constexpr std::size_t kMaxPiece = 4095;

    enum class Result { Piece, End, Error };

    /// `stop`, when given, ends a read that a signal interrupted while it is set.
    explicit PieceReader(int fd, const volatile std::sig_atomic_t* stop = nullptr);

    /// The next piece, valid until the next call. At the end of the stream
    /// returns End; on a read error returns Error with the error number in
    /// `Errno()`.
    Result Next(std::string_view& piece);
    int Errno() const { return m_errno; }

private:
    /// Reads more into the buffer; returns the number of bytes read, 0 at the
    /// end of the stream, -1 on error.
    long Fill();

    int m_fd;
    const volatile std::sig_atomic_t* m_stop;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    int m_errno = 0;
};

} // namespace CupsBackend
} // namespace Corvanta
