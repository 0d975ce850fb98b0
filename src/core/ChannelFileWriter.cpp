/*
 * Turns a ChannelDatabase into the byte layout ChannelFileReader checks: header, sealed config
 * copy, transponder section and compressed service section. Each section CRC is first appended as
 * zero and patched once the section's bytes are in. The file header's length and CRC are patched
 * last, so the order of the steps matters. The database passed in is not changed.
 */
#include "core/ChannelFileWriter.h"

#include "core/ChannelFileFormat.h"
#include "core/Crc32.h"
#include "core/StreamCompressor.h"

#include <cstring>

namespace orbedit::core {

namespace {

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// These little-endian helpers write every field inside the blocks; only the file header's length
// and CRC are big-endian.
void appendLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    std::uint8_t b[2];
    writeLe16(b, v);
    append(out, b);
}

void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t b[4];
    writeLe32(b, v);
    append(out, b);
}

} // namespace

WriteResult ChannelFileWriter::build(const ChannelDatabase& db, const Compressor& compressor) {
    WriteResult result;
    const std::size_t tpCount = db.transponderCount();
    const std::size_t svCount = db.serviceCount();

    // Compress first: a failure must not produce any bytes.
    const auto services =
        std::span<const std::uint8_t>(db.serviceTable().front().bytes.data(), svCount * ServiceRecord::kSize);
    std::vector<std::uint8_t> compressed;
    const int rc =
        compressor ? compressor(services, compressed) : StreamCompressor::compressStream(services, compressed, 9);
    if (rc != 0) {
        result.zlibError = rc;
        return result;
    }

    std::vector<std::uint8_t>& out = result.bytes;
    out.reserve(64 + db.configOf().size() + 64 + 12 + 12 * tpCount + 64 + 16 + compressed.size());
    // The length 0 and the bytes at 60-63 are placeholders, both overwritten at the end.
    append(out, format::sectionHeader("SER", 0));

    // Sealing a copy writes the signature and a fresh CRC without touching the caller's database.
    ConfigBlock config = db.configOf();
    config.seal();
    append(out, config.bytes());

    // The section lengths count the uncompressed records, whatever the compressed size.
    append(out, format::sectionHeader("TSL", static_cast<std::uint32_t>(12 + 12 * tpCount)));
    const std::size_t tpBlock = out.size();
    append(out, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("-TSL"), 4));
    appendLe32(out, 0);
    appendLe16(out, format::kTransponderVersion);
    appendLe16(out, static_cast<std::uint16_t>(tpCount));
    if (tpCount > 0) {
        append(out, std::span<const std::uint8_t>(db.transponderTable().front().bytes.data(),
                                                  tpCount * TransponderRecord::kSize));
    }
    // The CRC runs from the version field to the end of the records, the same range the reader
    // checks.
    writeLe32(&out[tpBlock + 4], crc32(0, &out[tpBlock + 8], out.size() - tpBlock - 8));

    append(out, format::sectionHeader("SER", static_cast<std::uint32_t>(12 + 138 * svCount)));
    const std::size_t svBlock = out.size();
    append(out, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("-SER"), 4));
    appendLe32(out, 0);
    appendLe32(out, static_cast<std::uint32_t>(compressed.size()));
    appendLe16(out, format::kServiceVersion);
    appendLe16(out, static_cast<std::uint16_t>(svCount));
    append(out, compressed);
    // This CRC covers compressed length, version, count and the stream, matching the reader's 8 +
    // length bytes.
    writeLe32(&out[svBlock + 4], crc32(0, &out[svBlock + 8], out.size() - svBlock - 8));

    writeBigEndian32(&out[16], static_cast<std::uint32_t>(out.size() - 64));
    // Both section CRCs are already in place, so this CRC over everything after byte 64 includes
    // them. It replaces the 11 22 33 44 bytes from sectionHeader.
    writeBigEndian32(&out[60], crc32(0, out.data() + 64, out.size() - 64));
    result.ok = true;
    return result;
}

} // namespace orbedit::core
