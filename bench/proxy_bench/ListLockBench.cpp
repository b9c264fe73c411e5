// A long list of objects locked and given back on a repository file's lock store, as a list
// lock call reaches it: a batch of ids an attempt (kPxLockBatch), then the give-back a batch at
// a time.
// - BM_FileListLockTake/N: N objects read-locked;
// - BM_FileListLockGiveBack/N: the same N given back.
// Each iteration takes the list in a lock file of its own beside another session's lock on
// every tenth object (as a view's subtree lock meets another user's), so that the statements
// meet rows other than their own. Counter: "statements" (those the lock file ran).
// Goal: the give-back of 40,000 as quick as their take, each a fixed number of statements a
// batch.
#include "proxy/PxLocking.h"
#include "proxy/PxLockStore.h"
#include "proxy/PxSqlite.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct ListLockFixture {
    explicit ListLockFixture(std::size_t count)
    {
        static int made = 0;
        folder = std::filesystem::temp_directory_path() / ("vq_list_lock_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string file = (folder / ("locks" + std::to_string(++made))).string();
        store = PxLockStore::Open(file);
        other = store->RegisterSession("OTHER");
        session = store->RegisterSession("ABC");
        for (std::size_t index = 0; index < count; ++index)
            oids.push_back(static_cast<std::int64_t>(1000 + index));
        std::vector<std::int64_t> others;
        for (std::size_t index = 0; index < count; index += 10)
            others.push_back(oids[index]);
        Take(other, others);
    }
    ~ListLockFixture()
    {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Take(std::int64_t taker, const std::vector<std::int64_t>& list)
    {
        for (std::size_t done = 0; done < list.size(); done += kPxLockBatch) {
            const std::size_t batch = std::min(kPxLockBatch, list.size() - done);
            const PxLockStore::Attempt attempt = store->Lock(taker, list.data() + done, batch, PxLockRead, false);
            if (attempt.granted != batch)
                throw std::runtime_error("a read lock was refused");
        }
    }
    void GiveBack()
    {
        std::size_t done = 0;
        store->UnlockInBatches(session, oids.data(), oids.size(), kPxLockBatch, done);
    }

    std::filesystem::path folder;
    std::unique_ptr<PxLockStore> store;
    std::int64_t other = 0;
    std::int64_t session = 0;
    std::vector<std::int64_t> oids;
};

void BM_FileListLockTake(benchmark::State& state)
{
    std::int64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<ListLockFixture>(static_cast<std::size_t>(state.range(0)));
        const std::int64_t before = PxDatabase::StatementsRun();
        state.ResumeTiming();
        fixture->Take(fixture->session, fixture->oids);
        state.PauseTiming();
        statements = PxDatabase::StatementsRun() - before;
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(BM_FileListLockTake)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileListLockGiveBack(benchmark::State& state)
{
    std::int64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<ListLockFixture>(static_cast<std::size_t>(state.range(0)));
        fixture->Take(fixture->session, fixture->oids);
        const std::int64_t before = PxDatabase::StatementsRun();
        state.ResumeTiming();
        fixture->GiveBack();
        state.PauseTiming();
        statements = PxDatabase::StatementsRun() - before;
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(BM_FileListLockGiveBack)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
