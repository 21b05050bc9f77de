// SPDX-License-Identifier: GPL-3.0-or-later
// A system run on several threads. The run order is cut into consecutive
// pieces, grouped into chunks of about the same number of combinations;
// each thread takes the next chunk not yet taken and judges it on its own,
// as far as its own 501st accepted column. The chunks' results are then
// joined in run order: counts and accepted columns add up, until the chunk
// in which the 501st accepted column of the whole run falls (the cut). That
// chunk is judged once more as far as that column, so that every count
// stands where the one-thread run stops; the chunks past the cut are
// dropped, and no thread starts or goes on with one once the cut is known.
//
// Where the time of a run on 8 threads of 32 variable signs went, measured
// with a timeline of every thread's chunks: the helpers' start, placement
// and end (crew.cpp), the cut of the run order (cutFor) and the join's
// frees (judgePieces) took a quarter to a third of the run (every shape:
// 17 to 19 ms, 12 ms without them) and are gone; the threads now start
// within 15 us of one another and end within a last chunk (70 us). What
// remains is the processors' own: the chunks took a quarter to a third
// longer on 8 threads than on one, and 8 one-thread runs in 8 processes at
// once took as long (on the shared virtual machine, half the processors ran
// 40% slower while the others were busy).

#include "system/run.h"

#include "system/crew.h"
#include "system/processors.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace trelivo {

namespace {

// A thread pays for itself from about this many combinations on: starting
// one costs some tens of microseconds, judging these some hundreds.
constexpr long long kCombinationsPerThread = 1 << 15;

// How the run order is cut when the size is chosen automatically. The
// chunks shrink towards the end of the run: each is a share of what is left
// (1 / (kGuidedShare * threads)), between the smallest and the largest
// size. A chunk in hand cannot pass to another thread, so what decides when
// the last thread ends is how much it still has in hand when the others run
// out of chunks: on a loaded machine a thread can be kept waiting for a
// processor for milliseconds with a chunk half done, and equal chunks of an
// eighth of a thread's share left up to an eighth of the run's time stuck
// behind it. Shrinking chunks end with pieces of some thousand
// combinations, a fraction of a millisecond each, with about as many chunks
// in all as before (some 12 per thread).
constexpr long long kGuidedShare = 4;
// Pieces (and so the last chunks) of about a 64th of a thread's share, at
// least kSmallestChunk: the walk's table per piece costs some hundred
// operations.
constexpr long long kPiecesPerThread = 64;
constexpr long long kSmallestChunk = 1 << 11;
constexpr long long kLargestChunk = 1 << 17;

struct Chunk {
    std::size_t first = 0; // pieces first..last - 1
    std::size_t last = 0;
};

// Consecutive pieces into chunks of `largest` combinations at first, then
// of a kGuidedShare-th of what is left per thread, down to `smallest`.
std::vector<Chunk> groupPieces(const std::vector<EnumerationPiece>& pieces, long long largest, long long smallest,
                               int threads)
{
    long long remaining = 0;
    for (const EnumerationPiece& p : pieces)
        remaining += p.size();
    std::vector<Chunk> chunks;
    long long size = 0;
    long long want = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const long long s = pieces[i].size();
        if (chunks.empty() || size + s > want) {
            want = std::clamp(remaining / (kGuidedShare * threads), smallest, largest);
            chunks.push_back({i, i + 1});
            size = s;
        } else {
            chunks.back().last = i + 1;
            size += s;
        }
        remaining -= s;
    }
    return chunks;
}

// The run order cut into pieces and the pieces grouped into chunks, for a
// system size and a number of threads.
struct Cut {
    int nsv = 0;
    int k = 0;
    long long largest = 0;
    long long smallest = 0;
    int threads = 0;
    std::vector<EnumerationPiece> pieces;
    std::vector<Chunk> chunks;
};

// The cut for a run, kept from the last one: a back-test or a loop of runs
// cuts the same run order every time, and cutting it (824 pieces for 32
// variable signs on 8 threads) took 20 us of a 3 ms run before any helper
// could start.
std::shared_ptr<const Cut> cutFor(int nsv, int k, long long largest, long long smallest, int threads)
{
    static std::mutex mutex;
    static std::shared_ptr<const Cut> last;
    const auto same = [&](const Cut& c) {
        return c.nsv == nsv && c.k == k && c.largest == largest && c.smallest == smallest && c.threads == threads;
    };
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (last && same(*last))
            return last;
    }
    auto cut = std::make_shared<Cut>();
    *cut = Cut{nsv, k, largest, smallest, threads, splitEnumeration(nsv, k, smallest), {}};
    cut->chunks = groupPieces(cut->pieces, largest, smallest, threads);
    const std::lock_guard<std::mutex> lock(mutex);
    last = cut;
    return cut;
}

// What the threads share while they work.
class Workshop {
public:
    Workshop(const FilterChain& chain, const ColumnAssembler& assembler, const std::vector<EnumerationPiece>& pieces,
             const std::vector<Chunk>& chunks, const RunOptions& options)
        : chain_(chain), assembler_(assembler), pieces_(pieces), chunks_(chunks), options_(options),
          results_(chunks_.size()), done_(chunks_.size(), false), cut_(chunks_.size())
    {
    }

    std::size_t chunkCount() const { return chunks_.size(); }

    // Judges chunks until none is left; the calling thread also reports
    // progress between its chunks.
    void work(const ProgressFn* progress)
    {
        std::int64_t nextProgress = kProgressInterval;
        for (;;) {
            const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= chunks_.size() || i > cut_.load(std::memory_order_acquire) || cancelled())
                return;
            detail::PieceLimits limits;
            if (options_.everyColumn)
                limits.stopAt = options_.keepEvery ? detail::kNeverStop : 0;
            limits.cancelled = [this, i] { return i > cut_.load(std::memory_order_relaxed) || cancelled(); };
            RunResult r = detail::judgePieces(chain_, assembler_, span(chunks_[i]), limits, {});
            finish(i, std::move(r));
            if (progress && *progress) {
                std::int64_t taken = 0;
                int accepted = 0;
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    taken = frontTaken_;
                    accepted = static_cast<int>(frontAccepted_);
                }
                if (taken >= nextProgress) {
                    nextProgress = taken + kProgressInterval;
                    (*progress)(taken, accepted);
                }
            }
        }
    }

    // The chunks joined in run order, once every thread has ended.
    RunResult join()
    {
        RunResult r;
        if (cancelled())
            return r;
        const std::size_t end = std::min(cut_.load() + 1, chunks_.size());
        for (std::size_t i = 0; i < end; ++i) {
            RunResult part = std::move(results_[i]);
            if (i == cut_.load() && r.colfin > 0) {
                // The whole run's 501st accepted column falls inside this
                // chunk: judged again as far as that column.
                detail::PieceLimits limits;
                limits.stopAt = kAcceptedLimit + 1 - r.colfin;
                part = detail::judgePieces(chain_, assembler_, span(chunks_[i]), limits, {});
            }
            for (int c = 0; c < kCategories; ++c)
                r.elim[c] += part.elim[c];
            r.taken += part.taken;
            r.colfin += part.colfin;
            r.colris.insert(r.colris.end(), part.colris.begin(), part.colris.end());
            r.stopped = part.stopped;
        }
        return r;
    }

private:
    std::span<const EnumerationPiece> span(const Chunk& c) const
    {
        return std::span<const EnumerationPiece>(pieces_).subspan(c.first, c.last - c.first);
    }

    bool cancelled() const { return options_.cancel && options_.cancel->load(std::memory_order_relaxed); }

    // Keeps a chunk's result and moves the joined front on past every chunk
    // done, stopping at the one where the 501st accepted column falls.
    // The front's counts stay those of whole chunks before the cut, so that
    // progress only rises and never passes where the run ends.
    void finish(std::size_t i, RunResult&& r)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        results_[i] = std::move(r);
        done_[i] = true;
        while (front_ < chunks_.size() && done_[front_] && front_ < cut_.load(std::memory_order_relaxed)) {
            const RunResult& f = results_[front_];
            if (!options_.everyColumn && frontAccepted_ + f.colfin > kAcceptedLimit) {
                cut_.store(front_, std::memory_order_release);
                break;
            }
            frontAccepted_ += f.colfin;
            frontTaken_ += f.taken;
            ++front_;
        }
    }

    const FilterChain& chain_;
    const ColumnAssembler& assembler_;
    const std::vector<EnumerationPiece>& pieces_;
    const std::vector<Chunk>& chunks_;
    const RunOptions& options_;

    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::vector<RunResult> results_;
    std::vector<bool> done_;
    std::size_t front_ = 0;
    long long frontAccepted_ = 0;
    std::int64_t frontTaken_ = 0;
    // The chunk of the cut; chunkCount() while there is none.
    std::atomic<std::size_t> cut_;
};

int threadsFor(const RunOptions& options, long long total)
{
    if (options.threads > 0)
        return options.threads;
    const long long paying = std::max(1LL, total / kCombinationsPerThread);
    return static_cast<int>(std::min<long long>(availableThreads(), paying));
}

} // namespace

// The processors this process may run on: those of its affinity mask where
// the system has one (Linux: taskset, a container's cpuset), which the
// machine's count ignores.
int availableThreads()
{
    const std::size_t allowed = detail::allowedProcessors().size();
    if (allowed > 0)
        return static_cast<int>(allowed);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive, const FilterSettings& settings,
                    const RunOptions& options, const ProgressFn& progress)
{
    const ColumnAssembler assembler(signs);
    const FilterChain chain(settings, archive, options.widest);
    const int nsv = static_cast<int>(signs.variable.size());
    const int k = kColumnSize - static_cast<int>(signs.fixed.size());

    detail::PieceLimits alone;
    if (options.everyColumn)
        alone.stopAt = options.keepEvery ? detail::kNeverStop : 0;
    if (k < 1 || k > nsv || nsv > kNumbers) {
        // No combination to enumerate; eight fixed signs are one column,
        // judged as every other.
        RunResult r;
        if (k == 0 && nsv <= kNumbers)
            r = detail::judgeOneColumn(chain, assembler.mask(0), alone.stopAt);
        if (progress)
            progress(r.taken, r.colfin);
        return r;
    }

    const long long total = coltot(nsv, k);
    const int threads = threadsFor(options, total);
    if (options.cancel)
        alone.cancelled = [cancel = options.cancel] { return cancel->load(std::memory_order_relaxed); };
    if (threads <= 1) {
        const std::vector<EnumerationPiece> leads = splitEnumeration(nsv, k, total);
        return detail::judgePieces(chain, assembler, leads, alone, progress);
    }

    // A fixed piece size (the tests') gives chunks of that size.
    const long long largest = options.pieceSize > 0 ? options.pieceSize : kLargestChunk;
    const long long smallest = options.pieceSize > 0
                                   ? options.pieceSize
                                   : std::clamp(total / (threads * kPiecesPerThread), kSmallestChunk, largest);
    const std::shared_ptr<const Cut> cut = cutFor(nsv, k, largest, smallest, threads);
    Workshop workshop(chain, assembler, cut->pieces, cut->chunks, options);
    // The threads there are, the calling one at least, take every chunk
    // whatever the system gives.
    const int helpers = static_cast<int>(std::min<std::size_t>(threads, workshop.chunkCount())) - 1;
    detail::runWithHelpers(
        helpers, [&workshop] { workshop.work(nullptr); }, [&] { workshop.work(&progress); });
    RunResult r = workshop.join();
    if (progress)
        progress(r.taken, r.colfin);
    return r;
}

} // namespace trelivo
