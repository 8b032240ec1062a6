// The server as the game starts it, inside its own process.
#include <gtest/gtest.h>
#include <httplib.h>

#include "server/backend_process.h"
#include "server/backend_server.h"

namespace servertest {
namespace {

backend::ServerOptions Options(const TempDir& dir) {
    backend::ServerOptions options;
    options.dbPath = (dir.Path() / "backend.db").string();
    options.log = [](const std::string&) {};
    return options;
}

TEST(InProcess, StartServesOnAFreePortAndStopEndsIt) {
    TempDir dir;
    backend::BackendServer server(Options(dir));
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
    const int port = server.Port();
    server.Stop();
    server.Stop();
    EXPECT_EQ(server.Port(), 0);
    EXPECT_FALSE(
        httplib::Client("127.0.0.1", port).Post("/v1/login/custom-id", "{}", "application/json"));
}

TEST(InProcess, StartFailsWithAReasonForABusyPortOrAnUnusableFile) {
    TempDir dir;
    backend::BackendServer first(Options(dir));
    ASSERT_TRUE(first.Start(nullptr));

    backend::ServerOptions samePort = Options(dir);
    samePort.port = first.Port();
    backend::BackendServer second(samePort);
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find(std::to_string(first.Port())), std::string::npos) << error;
    EXPECT_EQ(second.Port(), 0);

    backend::ServerOptions underAFile = Options(dir);
    underAFile.dbPath = (dir.Path() / "backend.db" / "inside.db").string();
    backend::BackendServer third(underAFile);
    EXPECT_FALSE(third.Start(&error));
    EXPECT_NE(error.find("inside.db"), std::string::npos) << error;
}

}  // namespace
}  // namespace servertest
