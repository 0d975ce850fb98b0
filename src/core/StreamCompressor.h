#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orbedit::core {

// zlib stream wrapper working in memory: deflate (or inflate) without flushing, then with finish, in 2 MB
// chunks. Produces the same bytes as feeding the data through temporary files would.
class StreamCompressor {
public:
    static constexpr int kAborted = -7;
    static constexpr std::size_t kChunk = 0x200000;

    // Called between chunks with a percentage; returning false aborts.
    using Progress = std::function<bool(int percent)>;

    // 0 on success, kAborted when aborted, otherwise the zlib error code.
    static int compressStream(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output, int level,
                              const Progress& progress = {});
    // Inflates into output; when expectedSize is given, a stream that inflates to more bytes fails with
    // Z_DATA_ERROR before anything past that size is stored.
    static int decompressStream(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                                std::size_t expectedSize, const Progress& progress = {});
    // Inflates into a caller buffer of exactly the expected size; succeeds only when the stream ends exactly there.
    static int decompressInto(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);
    // The same for a zlib stream whose bytes a checksum of their own has proved already (a package member under the
    // package's CRC-32): the header and the stream are checked as above, the Adler-32 of the output, a second
    // pass over every inflated byte, is required but not compared.
    static int decompressCoveredInto(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

    static int percent(std::size_t processed, std::size_t size);
};

} // namespace orbedit::core
