// A server killed (SIGKILL) in the middle of a stream of writes from several clients keeps,
// after a restart, every write it acknowledged.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/backend_process.h"

namespace servertest {
namespace {

// What one client had acknowledged when the server died: the last value of its user data and
// of its statistic (0 before the first). Each client sends one request at a time, so at most
// the next value can be stored without having been acknowledged.
struct Acknowledged {
    std::atomic<int> data{0};
    std::atomic<int> statistic{0};
};

std::string DataValue(int value) {
    return Json{{"Coins", value}, {"name", "GameData"}}.dump();
}

// Writes value after value, the user data then the statistic, until an answer fails.
void WriteUntilRefused(const BackendProcess& server, const std::string& ticket, int from,
                       Acknowledged& acknowledged) {
    for (int value = from;; ++value) {
        Answer data =
            server.Post("/v1/player/data/update",
                        {{"titleId", kTitle}, {"data", {{"GameData", DataValue(value)}}}}, ticket);
        if (data.status != 200) return;
        acknowledged.data = value;
        Answer statistic = server.Post(
            "/v1/player/statistics/update",
            {{"titleId", kTitle}, {"statistics", {{{"name", "TotalScore"}, {"value", value}}}}},
            ticket);
        if (statistic.status != 200) return;
        acknowledged.statistic = value;
    }
}

class KilledServer : public StoreTest {};

TEST_P(KilledServer, EveryAcknowledgedWriteOfSeveralClientsOutlivesAKill) {
    constexpr int kClients = 6;
    constexpr int kKills = 5;
    std::vector<Acknowledged> acknowledged(kClients);
    std::mt19937 rng(20261224u);

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        BackendProcess server(db, {"--workers", std::to_string(kClients)});
        ASSERT_TRUE(server.Started());
        std::vector<std::string> tickets;
        for (int i = 0; i < kClients; ++i)
            tickets.push_back(LogIn(server, "client-" + std::to_string(i)).ticket);

        std::vector<int> startedFrom;
        for (const Acknowledged& client : acknowledged) startedFrom.push_back(client.statistic);
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back([&, i] {
                WriteUntilRefused(server, tickets[i], acknowledged[i].data + 1, acknowledged[i]);
            });
        // Every client a few writes in, then a seeded moment more.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const auto writing = [&] {
            for (int i = 0; i < kClients; ++i)
                if (acknowledged[i].statistic < startedFrom[i] + 3) return false;
            return true;
        };
        while (!writing() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        EXPECT_TRUE(writing()) << "the clients did not get going";
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        server.Kill();
        for (std::thread& client : clients) client.join();

        BackendProcess restarted(db);
        ASSERT_TRUE(restarted.Started());
        for (int i = 0; i < kClients; ++i) {
            SCOPED_TRACE("client " + std::to_string(i));
            const Player player = LogIn(restarted, "client-" + std::to_string(i));
            EXPECT_FALSE(player.newlyCreated);
            const Answer data =
                restarted.Post("/v1/player/data/get", {{"titleId", kTitle}}, player.ticket);
            ASSERT_EQ(data.status, 200);
            ASSERT_EQ(data.body["data"].size(), 1u);
            const std::string stored = data.body["data"][0]["value"];
            const int acked = acknowledged[i].data;
            EXPECT_TRUE(stored == DataValue(acked) || stored == DataValue(acked + 1))
                << "acknowledged " << acked << ", stored " << stored;
            // The next round goes on from what is stored.
            acknowledged[i].data = Json::parse(stored)["Coins"].get<int>();

            const Answer board = restarted.Post("/v1/leaderboard/get",
                                                {{"titleId", kTitle},
                                                 {"statistic", "TotalScore"},
                                                 {"startPosition", 0},
                                                 {"maxResults", 100}},
                                                player.ticket);
            ASSERT_EQ(board.status, 200);
            int value = -1;
            for (const Json& entry : board.body["entries"])
                if (entry["playerId"] == player.playerId) value = entry["value"];
            const int ackedStatistic = acknowledged[i].statistic;
            EXPECT_TRUE(value == ackedStatistic || value == ackedStatistic + 1)
                << "acknowledged " << ackedStatistic << ", stored " << value;
            acknowledged[i].statistic = std::max(value, 0);
        }
    }
}

INSTANTIATE_FOR_EVERY_STORE(KilledServer);

}  // namespace
}  // namespace servertest
