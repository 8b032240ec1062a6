/*
 * Compresses a whole buffer to gzip in one zlib call, with the output sized beforehand so that no
 * loop is needed.
 */
#include "server/web/gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace backend {

std::string Gzipped(std::string_view data) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer rather than zlib's.
    constexpr int kGzipWindowBits = 15 + 16;
    // The highest level zlib takes: more memory for its state, in return for speed and
    // compression.
    constexpr int kMemoryLevel = 9;
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: zlib cannot start");
    // deflateBound covers the worst case, so a single Z_FINISH call can reach the end of the
    // stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const size_t written = stream.total_out;
    // Freed before the result is checked, so the throw below leaks nothing; total_out is read
    // before that.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("gzip: zlib failed");
    out.resize(written);
    return out;
}

}  // namespace backend
