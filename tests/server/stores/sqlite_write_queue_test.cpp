#include "server/stores/sqlite_write_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/stores/sqlite_db.h"
#include "server/test_database.h"

namespace servertest {
namespace {

// Many writers at once, so that writes share commits and each commit is made on one of their
// threads: every write returns, a write that throws is undone alone and its caller hears of
// it, and every write reported done is in the file.
TEST(SqliteWriteQueue, WritesOfManyThreadsAllCommitAndAFailingOneIsUndoneAlone) {
    constexpr int kThreads = 16;
    constexpr int kWritesEach = 60;
    constexpr int kFailingEvery = 7;
    TempDir dir;
    const std::string path = (dir.Path() / "queue.db").string();
    auto writer = std::make_unique<backend::SqliteConnection>(path, true, 5000);
    writer->Exec("PRAGMA journal_mode=WAL");
    writer->Exec("CREATE TABLE rows(id TEXT PRIMARY KEY)");
    std::atomic<int> doneWrites{0};
    std::atomic<int> heardFailures{0};
    {
        backend::SqliteWriteQueue queue(std::move(writer));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kWritesEach; ++i) {
                    const std::string id = std::to_string(t) + "-" + std::to_string(i);
                    const bool fails = (t * kWritesEach + i) % kFailingEvery == 0;
                    try {
                        queue.Run([&](backend::SqliteConnection& db) {
                            db.Prepare("INSERT INTO rows(id) VALUES(?1)").Text(1, id).Run();
                            if (fails) throw std::runtime_error("refused after its insert");
                        });
                        ++doneWrites;
                    } catch (const std::runtime_error&) {
                        ++heardFailures;
                    }
                }
            });
        for (std::thread& thread : threads) thread.join();
    }
    const int failing = (kThreads * kWritesEach + kFailingEvery - 1) / kFailingEvery;
    EXPECT_EQ(heardFailures.load(), failing);
    EXPECT_EQ(doneWrites.load(), kThreads * kWritesEach - failing);

    backend::SqliteConnection reader(path, false, 5000);
    EXPECT_EQ(reader.QueryInt("SELECT count(*) FROM rows"), doneWrites.load());
    for (int n = 0; n < kThreads * kWritesEach; n += kFailingEvery) {
        const std::string id =
            std::to_string(n / kWritesEach) + "-" + std::to_string(n % kWritesEach);
        backend::Query refused = reader.Prepare("SELECT count(*) FROM rows WHERE id = ?1");
        refused.Text(1, id);
        ASSERT_TRUE(refused.Step());
        EXPECT_EQ(refused.ColumnInt(0), 0) << id << " was refused but is in the file";
    }
}

}  // namespace
}  // namespace servertest
