// Saving and reading a full model-1 file through AtomicFile against the plain system calls any durable write or
// read costs: the checks, the temporary and the rename of a save, and the in-place route for hard-linked files.
#include "Ratios.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "support/SampleDatabase.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using namespace orbedit;
namespace fs = std::filesystem;

namespace {

const std::vector<std::uint8_t>& fullFile() {
    static const std::vector<std::uint8_t> file =
        core::ChannelFileWriter::build(testsupport::makeFullModel1Database()).bytes;
    return file;
}

fs::path benchFolder() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "orbedit-file-bench";
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void BM_RawWriteFsync(benchmark::State& state) {
    const fs::path target = benchFolder() / "raw.zcn";
    for (auto _ : state) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, fullFile().data(), fullFile().size()));
        ::fsync(fd);
        ::close(fd);
    }
}

void BM_AtomicSave(benchmark::State& state) {
    const fs::path target = benchFolder() / "atomic.zcn";
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::AtomicFile::write(target, fullFile()));
    }
}

void BM_AtomicSaveHardLinked(benchmark::State& state) {
    const fs::path target = benchFolder() / "linked.zcn";
    core::AtomicFile::write(target, fullFile());
    fs::remove(benchFolder() / "linked-twin.zcn");
    fs::create_hard_link(target, benchFolder() / "linked-twin.zcn");
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::AtomicFile::write(target, fullFile()));
    }
}

// Reading a file whole at the least: open, size, a buffer of that size, one read.
void BM_RawRead(benchmark::State& state) {
    const fs::path target = benchFolder() / "read.zcn";
    core::AtomicFile::write(target, fullFile());
    for (auto _ : state) {
        const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(st.st_size));
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
}

void BM_CheckedRead(benchmark::State& state) {
    const fs::path target = benchFolder() / "read.zcn";
    core::AtomicFile::write(target, fullFile());
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::AtomicFile::readChecked(target));
    }
}

} // namespace

BENCHMARK(BM_RawWriteFsync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicSaveHardLinked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckedRead)->Unit(benchmark::kMicrosecond);

// A save flushes its temporary and then the folder it renamed it in: two flushes where the anchor has one. The
// in-place route also writes and flushes the copy of the old content first.
const bench::RatioLine kAtomicSave{"BM_AtomicSave", "BM_RawWriteFsync", 2.0};
const bench::RatioLine kAtomicSaveHardLinked{"BM_AtomicSaveHardLinked", "BM_RawWriteFsync", 3.0};
// A checked read makes two more system calls (a stat before opening, a read that sees the end) on a read of
// some 10 us: a few us, nothing beside the millisecond the load then takes.
const bench::RatioLine kCheckedRead{"BM_CheckedRead", "BM_RawRead", 1.5};
const bench::AnchorLine kRawWriteFsyncAnchor{"BM_RawWriteFsync",
                                             "a full model-1 file (compressible) written with open, write, fsync"};
const bench::AnchorLine kRawReadAnchor{"BM_RawRead", "the file of BM_RawWriteFsync read with open, fstat and one read"};
