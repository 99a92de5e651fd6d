#pragma once
// zlib data made by the tests and benchmarks: whole streams, and streams
// damaged part-way at a known place. Needs no test framework.

#include <zlib.h>

#include <cstddef>
#include <string>

namespace CorvantaTest {

// `in` as one zlib stream at the best compression.
inline std::string DeflateBytes(const std::string& in)
{
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(in.data()),
                  static_cast<uLong>(in.size()), 9) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

// A zlib stream that holds `decodable` and then breaks: after a full flush
// comes a block of the reserved type 3, which every inflater refuses, and
// some bytes after it.
inline std::string FlateBrokenAfter(const std::string& decodable)
{
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        return std::string();
    std::string out(deflateBound(&z, static_cast<uLong>(decodable.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(decodable.data()));
    z.avail_in = static_cast<uInt>(decodable.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    if (rc != Z_OK)
        return std::string();
    // Not the last block (bit 0), type 3 (bits 1 and 2).
    return out + "\x06" + std::string(32, '\x5A');
}

// One zlib stream of `in` flushed after its first `cut` bytes: the stream's
// first bytes, up to the returned count, inflate to exactly in[0, cut). A
// file cut off there holds what a writer had written of that data. 0 on
// failure.
inline std::size_t DeflateFlushedAt(const std::string& in, std::size_t cut, std::string& out)
{
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        return 0;
    out.assign(deflateBound(&z, static_cast<uLong>(in.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    z.avail_in = static_cast<uInt>(cut);
    const bool flushed = deflate(&z, Z_FULL_FLUSH) == Z_OK && z.avail_in == 0;
    const std::size_t at = out.size() - z.avail_out;
    z.avail_in = static_cast<uInt>(in.size() - cut);
    const bool finished = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return flushed && finished ? at : 0;
}

} // namespace CorvantaTest
