#pragma once
// What the two file streams (File, TempFile) share: the open descriptor, the
// length the stream keeps, and a read window that serves byte-by-byte reads
// from memory.
//
// Writes go straight to the descriptor (no user-space write buffer), so a
// failed or short write is reported by the call that made it, and closing
// loses nothing. Reads of single bytes go through a 262,144-byte window.
// Block reads of up to kLargestBlockRead bytes are served from that window
// when it holds them, else from a few smaller blocks kept in memory (the
// least recently used one is reloaded), so that a reader moving between
// places of the file does not reload one window back and forth; larger
// block reads go straight to the descriptor. Writes keep what is held in
// memory current.

#include "DOD/IO/Stream.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace IO {
class FileStream : public Stream {
public:
    using Ptr = std::shared_ptr<FileStream>;
    using ConstPtr = std::shared_ptr<const FileStream>;

    static constexpr int64 kWindowSize = 262144;
    static constexpr std::size_t kLargestBlockRead = 65536;
    static constexpr std::size_t kBlockSize = 32768;
    static constexpr std::size_t kBlocks = 8;

    // Closes the descriptor. Every write already reached it, so closing has
    // nothing left to deliver.
    ~FileStream() override;

    char GetChar(int64 pos) const override;
    void GetChars(int64 pos, std::size_t n, Std::String& out) const override;
    void GetChars(int64 pos, std::size_t n, void* buffer) const override;
    int64 GetLength() const override;
    int64 FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const override;

    // Writes grow the file; bytes skipped by a write past the end read as
    // zero bytes. ERR_FILE_READ_ONLY on a read-only stream (writing zero
    // bytes included), ERR_FILE_IO when the system fails; both name the file.
    void PutChar(int64 pos, char c) override;
    void PutChars(int64 pos, const Std::String& data) override;
    void PutChars(int64 pos, const void* data, std::size_t n) override;
    bool IsReadOnly() const override;
    bool Resize(int64 length, char fill) override;

protected:
    // `errnoInErrors`: whether input/output failures carry the error number
    // as secondary code. The file comes with Attach.
    FileStream(bool readOnly, bool errnoInErrors);

    // Takes ownership of `fd`, a file `length` bytes long.
    void Attach(int fd, int64 length);

    // Closes the descriptor now (the destructor then has nothing to do).
    void Close();

    // The open descriptor (-1 when closed); it stays this stream's.
    int Descriptor() const { return m_fd; }

private:
    [[noreturn]] void FailIO(const char* function, unsigned line, int err) const;
    void CheckWritable() const;
    void ReadAt(int64 pos, std::size_t n, char* buffer) const;
    // Fills the window with the aligned part of the file holding `pos`.
    void LoadWindow(int64 pos) const;
    // Reads up to `n` bytes from `first` (fewer at the end of the file);
    // the count read.
    std::size_t Fill(int64 first, char* buffer, std::size_t n) const;

    struct Block {
        std::unique_ptr<char[]> data; // kBlockSize bytes, allocated at first use
        int64 first = -1;
        int64 end = -1;
        std::uint64_t used = 0; // when last read, for choosing what to reload
    };
    // The block holding `pos`, loaded when no block holds it.
    const Block& BlockAt(int64 pos) const;
    // Drops whatever memory holds of the bytes `first` to `last`.
    void Forget(int64 first, int64 last) const;
    void WriteAt(int64 pos, const char* data, std::size_t n);
    void EmptyWindow() const { m_first = m_end = -1; }

    int m_fd;
    int64 m_length;
    bool m_readOnly;
    bool m_errnoInErrors;
    // The read window; moved by reads, so it changes under const members.
    mutable std::unique_ptr<char[]> m_window; // allocated at the first GetChar
    mutable int64 m_first = -1;
    mutable int64 m_end = -1;
    mutable std::array<Block, kBlocks> m_blocks;
    mutable std::uint64_t m_useCount = 0;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
