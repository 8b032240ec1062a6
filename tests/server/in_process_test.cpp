// The server as the game starts it, inside its own process.
#include <gtest/gtest.h>
#include <httplib.h>

#include "server/backend_process.h"
#include "server/backend_server.h"

namespace servertest {
namespace {

class InProcess : public StoreTest {
  protected:
    // The port is left at its default, which the first test expects to mean any free one, and log
    // lines are dropped.
    backend::ServerOptions Options() const {
        backend::ServerOptions options;
        options.dbPath = db.Location();
        options.log = [](const std::string&) {};
        return options;
    }
};

TEST_P(InProcess, StartServesOnAFreePortAndStopEndsIt) {
    backend::BackendServer server(Options());
    // Port() is 0 whenever the server is not running: before Start(), after Stop() and after a
    // failed Start().
    EXPECT_EQ(server.Port(), 0);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    ASSERT_GT(server.Port(), 0);
    httplib::Client client("127.0.0.1", server.Port());
    const httplib::Result answer =
        client.Post("/v1/login/custom-id",
                    R"({"titleId":"OrbitTitle","customId":"in-process","createAccount":true})",
                    "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // Kept now because Port() no longer tells it once the server has stopped.
    const int port = server.Port();
    server.Stop();
    // A second Stop() must do no harm.
    server.Stop();
    EXPECT_EQ(server.Port(), 0);
    // The result is false only when no answer came at all; an error status would still make it
    // true.
    EXPECT_FALSE(
        httplib::Client("127.0.0.1", port).Post("/v1/login/custom-id", "{}", "application/json"));
}

TEST_P(InProcess, StartFailsWithAReasonForABusyPortOrAnUnusableDatabase) {
    backend::BackendServer first(Options());
    // The reason is optional: a null pointer is accepted. `first` keeps running, so its port stays
    // taken for `second`.
    ASSERT_TRUE(first.Start(nullptr));

    backend::ServerOptions samePort = Options();
    samePort.port = first.Port();
    backend::BackendServer second(samePort);
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find(std::to_string(first.Port())), std::string::npos) << error;
    EXPECT_EQ(second.Port(), 0);

    // A file under a file; a database that does not exist, in a URL with a password.
    backend::ServerOptions unusable = Options();
    unusable.dbPath = db.Kind() == StoreKind::Sqlite
                          ? (dir.Path() / "backend.db" / "inside.db").string()
                          : db.Location() + "_missing";
    backend::BackendServer third(unusable);
    EXPECT_FALSE(third.Start(&error));
    EXPECT_NE(error.find(db.Kind() == StoreKind::Sqlite ? "inside.db" : "_missing"),
              std::string::npos)
        << error;
    // The check needs a password to look for: find() of an empty string returns 0, not npos, and
    // would fail without any leak.
    if (!db.Password().empty()) {
        EXPECT_EQ(error.find(db.Password()), std::string::npos) << error;
    }
}

INSTANTIATE_FOR_EVERY_STORE(InProcess);

}  // namespace
}  // namespace servertest
