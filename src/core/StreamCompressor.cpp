#include "core/StreamCompressor.h"

#include <zlib.h>

#include <algorithm>

namespace orbedit::core {

int StreamCompressor::percent(std::size_t processed, std::size_t size) {
    if (size == 0) {
        return 100;
    }
    if (size <= 10000000) {
        return static_cast<int>(processed * 100 / size);
    }
    return static_cast<int>(processed / (size / 100));
}

int StreamCompressor::compressStream(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output, int level,
                                     const Progress& progress) {
    z_stream zs{};
    int rc = deflateInit(&zs, level);
    if (rc != Z_OK) {
        return rc;
    }
    output.clear();
    output.resize(deflateBound(&zs, static_cast<uLong>(input.size())));
    zs.next_out = output.data();
    zs.avail_out = static_cast<uInt>(output.size());
    std::size_t offset = 0;
    rc = Z_OK;
    // Feed the input chunk by chunk without flushing, then finish; the output buffer is sized by deflateBound,
    // so deflate never runs out of room.
    while (offset < input.size() && rc == Z_OK) {
        const std::size_t chunk = std::min(kChunk, input.size() - offset);
        zs.next_in = const_cast<Bytef*>(input.data() + offset);
        zs.avail_in = static_cast<uInt>(chunk);
        while (zs.avail_in > 0 && rc == Z_OK) {
            rc = deflate(&zs, Z_NO_FLUSH);
        }
        offset += chunk;
        if (progress && !progress(percent(offset, input.size()))) {
            deflateEnd(&zs);
            return kAborted;
        }
    }
    if (rc == Z_OK) {
        do {
            rc = deflate(&zs, Z_FINISH);
        } while (rc == Z_OK);
    }
    output.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? 0 : (rc == Z_OK ? Z_BUF_ERROR : rc);
}

int StreamCompressor::decompressStream(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                                       std::size_t expectedSize, const Progress& progress) {
    output.assign(expectedSize, 0);
    const int rc = decompressInto(input, output);
    if (progress && !progress(100)) {
        return kAborted;
    }
    return rc;
}

namespace {

// Inflates the whole stream set up in `zs` into `output`; Z_STREAM_END only when the stream ends exactly where the
// output does.
int inflateExactly(z_stream& zs, std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    zs.next_in = const_cast<Bytef*>(input.data());
    zs.avail_in = static_cast<uInt>(input.size());
    zs.next_out = output.data();
    zs.avail_out = static_cast<uInt>(output.size());
    int rc = inflate(&zs, Z_FINISH);
    std::uint8_t probe = 0;
    if (rc == Z_BUF_ERROR && zs.avail_out == 0 && zs.avail_in > 0) {
        // Output full but the stream goes on: more data than the header announced.
        zs.next_out = &probe;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        rc = rc == Z_STREAM_END && zs.avail_out == 1 ? Z_STREAM_END : Z_DATA_ERROR;
    }
    if (rc == Z_STREAM_END) {
        return zs.total_out == output.size() ? Z_STREAM_END : Z_DATA_ERROR;
    }
    return rc == Z_OK || rc == Z_BUF_ERROR ? Z_DATA_ERROR : rc;
}

} // namespace

int StreamCompressor::decompressInto(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    z_stream zs{};
    int rc = inflateInit(&zs);
    if (rc != Z_OK) {
        return rc;
    }
    rc = inflateExactly(zs, input, output);
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? 0 : rc;
}

int StreamCompressor::decompressCoveredInto(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    // The zlib header: deflate, a window of at most 32 KB, no preset dictionary, its check bits right.
    constexpr std::size_t kHeader = 2;
    constexpr std::size_t kTrailer = 4;
    if (input.size() < kHeader + kTrailer) {
        return Z_DATA_ERROR;
    }
    const unsigned cmf = input[0];
    const unsigned flg = input[1];
    if ((cmf & 0x0F) != Z_DEFLATED || (cmf >> 4) > 7 || (flg & 0x20) != 0 || (cmf * 256 + flg) % 31 != 0) {
        return Z_DATA_ERROR;
    }
    z_stream zs{};
    int rc = inflateInit2(&zs, -MAX_WBITS);
    if (rc != Z_OK) {
        return rc;
    }
    rc = inflateExactly(zs, input.subspan(kHeader), output);
    // The Adler-32 after the deflate data must be there, as for a checked stream; it is not compared.
    const bool trailer = zs.avail_in >= kTrailer;
    inflateEnd(&zs);
    if (rc == Z_STREAM_END) {
        return trailer ? 0 : Z_DATA_ERROR;
    }
    return rc;
}

} // namespace orbedit::core
