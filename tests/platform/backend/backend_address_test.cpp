/*
 * Runs a table of URLs through the backend address parser and checks either the host and port it
 * reads or the reason it gives for refusing.
 */
#include "platform/backend/backend_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(BackendAddress, ReadsHttpHostAndPortAndRefusesEverythingElseWithAReason) {
    struct Row {
        const char* url;
        const char* host;  // nullptr: refused
        int port;
        const char* reason;
    };
    // A missing port means 80, but a colon with no digits after it is refused. What follows the
    // colon must be a plain number, apart from one closing slash, so "+80" and "80/v1" fail as
    // ports.
    const std::vector<Row> table = {
        {"http://127.0.0.1:8080", "127.0.0.1", 8080, ""},
        {"http://backend.example.org:443/", "backend.example.org", 443, ""},
        {"http://localhost", "localhost", 80, ""},
        {"https://backend.example.org", nullptr, 0, "plain http:// only"},
        {"backend.example.org:80", nullptr, 0, "http://host:port"},
        {"http://:80", nullptr, 0, "host name"},
        {"http://host:0", nullptr, 0, "from 1 to 65535"},
        {"http://host:65536", nullptr, 0, "from 1 to 65535"},
        {"http://host:", nullptr, 0, "from 1 to 65535"},
        {"http://host:+80", nullptr, 0, "from 1 to 65535"},
        {"http://host:80/v1", nullptr, 0, "from 1 to 65535"},
        {"http://user@host:80", nullptr, 0, "host name"},
        {"http://host name:80", nullptr, 0, "host name"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.url);
        std::string error;
        std::optional<BackendAddress> address = ParseBackendUrl(row.url, error);
        if (!row.host) {
            EXPECT_FALSE(address);
            // Only a fragment of the message is compared, so its wording can change around that.
            EXPECT_NE(error.find(row.reason), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(address) << error;
        EXPECT_EQ(address->host, row.host);
        EXPECT_EQ(address->port, row.port);
        EXPECT_EQ(ParseBackendUrl(address->Url(), error)->port, row.port) << "Url() reads back";
    }
}
