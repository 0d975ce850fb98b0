// Fuzzes the U2C package reader: container, members, tables, cleaning, then the conversion of whatever was read.
// Nothing a package declares may crash, leak or allocate beyond the reader's bounds, and every conversion must give
// a sound database.
#include "U2cCheck.h"
#include "core/ByteOrder.h"
#include "core/Crc32.h"
#include "update/U2cImport.h"
#include "update/U2cPackage.h"

#include <vector>

using namespace orbedit;

namespace {

void check(std::span<const std::uint8_t> file) {
    const update::U2cImportResult imported = update::U2cImport::FillAllList(file, "fuzz.u2c");
    if (imported.tables) {
        fuzz::convertAndCheck(*imported.tables, file.empty() ? 0 : file[0]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    check(in);
    // The trailer's CRC stops random bytes at the door; re-sealing it lets the fuzzer reach the directory, the
    // members and the tables.
    if (size >= update::U2cPackage::kTrailerSize) {
        std::vector<std::uint8_t> f(in.begin(), in.end());
        const std::size_t end = size - update::U2cPackage::kTrailerSize;
        core::writeLe32(&f[end], core::crc32(0, f.data(), end));
        check(f);
    }
    return 0;
}
