// SPDX-License-Identifier: GPL-3.0-or-later
// IMPORTA ESTRAZIONI on a large draw file: 5,000 dated lines, newest first,
// into a full archive of 999 coupons that the file repeats up to its eleven
// newest draws. Reading the lines, ordering them, finding the overlap and
// making the new archive's text must stay under 50 ms; so must the whole
// import with the archive written (temporary file, flush, backup, rename).
//
// And a draw file of 16 MB (the largest the window and the batch tool read)
// of lines that are no draws: reading it, as the preview does, must stay
// under a second and its peak memory (the counter peakMB, the process's
// largest resident size so far) under 200 MB. Three shapes: short lines of
// words and numbers, one line of 16 MB, and 16 MB of undated draws (some
// 770,000 of them), every line read.

#include "archive/drawfile.h"
#include "archive/lines.h"
#include "archive/snapshot.h"
#include "archive/writer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace trelivo;

constexpr int kDraws = 5000;

std::vector<Column> someDraws()
{
    std::mt19937 rng(5000);
    std::vector<Column> draws;
    while (draws.size() < std::size_t(kDraws)) {
        std::uint32_t m = 0;
        while (std::popcount(m) < kColumnSize)
            m |= numberBit(int(rng() % kNumbers) + 1);
        draws.push_back(columnFromMask(m));
    }
    return draws;
}

// One draw a line, "dd/mm/yyyy;n1;…;n8", the newest first, under a heading;
// a draw every few days from 1990 on.
std::string drawFile(const std::vector<Column>& draws)
{
    std::string text = "Data;N1;N2;N3;N4;N5;N6;N7;N8\r\n";
    for (int k = kDraws - 1; k >= 0; --k) {
        const int day = k * 3;
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", day % 28 + 1, day / 28 % 12 + 1, 1990 + day / 336);
        text += date;
        for (int n : draws[std::size_t(k)])
            text += ';' + std::to_string(n);
        text += "\r\n";
    }
    return text;
}

struct Fixture {
    std::vector<Column> draws = someDraws();
    std::string file = drawFile(draws);
    // The archive holds the file's draws up to the eleven newest.
    std::vector<Column> archive{draws.end() - 11 - kMaxCoupons, draws.end() - 11};
};

std::string importedText(const Fixture& f)
{
    const DrawFile file = parseDrawFile(f.file);
    const OrderedDraws ordered = inArchiveOrder(file, FileOrder::OldestFirst);
    const ImportPlan plan = planImport(f.archive, columnsOf(ordered.draws), ImportMode::Append);
    std::vector<std::string> lines;
    lines.reserve(plan.result.size());
    for (const Column& c : plan.result)
        lines.push_back(couponLine(c));
    return archiveText(lines);
}

void BM_ImportaEstrazioni(benchmark::State& state)
{
    const Fixture f;
    // What is measured is the import the player makes: every line a draw,
    // the overlap found, eleven draws added and the eleven oldest dropped.
    const DrawFile file = parseDrawFile(f.file);
    const ImportPlan plan = planImport(f.archive, columnsOf(inArchiveOrder(file, FileOrder::OldestFirst).draws),
                                       ImportMode::Append);
    if (file.draws.size() != std::size_t(kDraws) || plan.added != 11 || plan.dropped != 11) {
        state.SkipWithError("the draw file is not imported as expected");
        return;
    }
    for (auto _ : state) {
        std::string text = importedText(f);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ImportaEstrazioni)->Unit(benchmark::kMillisecond);

void BM_ImportaEstrazioniConScrittura(benchmark::State& state)
{
    const Fixture f;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "trelivo-bench-import";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "ARCHIVIO").string();
    std::vector<std::string> lines;
    for (const Column& c : f.archive)
        lines.push_back(couponLine(c));
    // The full archive on disk first; each round then replaces what the
    // round before it wrote.
    ArchiveSnapshot onDisk;
    takeArchiveSnapshot(path, onDisk);
    const std::string full = archiveText(lines);
    if (!replaceArchiveFile(path, full, onDisk).ok) {
        state.SkipWithError("the archive could not be written");
        return;
    }
    onDisk = ArchiveSnapshot::of(full);
    for (auto _ : state) {
        const std::string text = importedText(f);
        const ArchiveWriteResult w = replaceArchiveFile(path, text, onDisk);
        if (!w.ok) {
            state.SkipWithError(w.message.c_str());
            break;
        }
        onDisk = ArchiveSnapshot::of(text);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportaEstrazioniConScrittura)->Unit(benchmark::kMillisecond);

// 16 MB of junk: lines of words and numbers (state.range(0) == 0), or one
// line of numbers without an end (1); or of undated draws (2).
std::string junkFile(int shape)
{
    const bool oneLine = shape == 1;
    constexpr std::size_t kSize = std::size_t{16} << 20;
    std::mt19937 rng(16);
    static const char* const kWords[] = {"estrazione", "del", "12.5", "jolly", "x", "33", "7", "€", "---", "2024"};
    std::string text;
    text.reserve(kSize + 64);
    while (text.size() < kSize) {
        if (oneLine) {
            text += std::to_string(rng() % 40) + ' ';
            continue;
        }
        if (shape == 2) {
            std::uint32_t m = 0;
            while (std::popcount(m) < kColumnSize)
                m |= numberBit(int(rng() % kNumbers) + 1);
            for (int n : columnFromMask(m))
                text += std::to_string(n) + ' ';
            text += "\r\n";
            continue;
        }
        for (int k = 0, n = int(rng() % 12); k <= n; ++k)
            text += std::string(kWords[rng() % 10]) + ' ';
        text += "\r\n";
    }
    text.resize(kSize);
    return text;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_ImportaFileDiScarti(benchmark::State& state)
{
    const std::string file = junkFile(int(state.range(0)));
    const std::vector<Column> archive = someDraws();
    for (auto _ : state) {
        const DrawFile f = parseDrawFile(file);
        const ImportPlan plan = planImport(archive, columnsOf(inArchiveOrder(f, FileOrder::OldestFirst).draws),
                                           ImportMode::Append);
        benchmark::DoNotOptimize(plan);
        if (f.refused.size() > std::size_t(kRefusedKept)) {
            state.SkipWithError("every refused line was kept");
            break;
        }
    }
    state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_ImportaFileDiScarti)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
