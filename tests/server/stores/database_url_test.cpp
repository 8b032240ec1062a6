// What the server may show of a database's location: never its password.
#include "server/stores/database_url.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

TEST(DatabaseUrl, ThePasswordIsHiddenWhereverTheUrlCarriesIt) {
    struct Case {
        const char* location;
        const char* shown;
    };
    const Case cases[] = {
        {"backend.db", "backend.db"},
        {"data/postgres.db", "data/postgres.db"},
        {"postgres://orbit@db.local:5432/orbit", "postgres://orbit@db.local:5432/orbit"},
        {"postgresql://orbit:s3cret@db.local/orbit", "postgresql://orbit:***@db.local/orbit"},
        {"postgres://orbit:a:b%40c@db.local/orbit", "postgres://orbit:***@db.local/orbit"},
        {"postgresql://orbit:@db.local/orbit", "postgresql://orbit:***@db.local/orbit"},
        {"postgresql://db.local/orbit?user=orbit&password=s3cret&sslmode=require",
         "postgresql://db.local/orbit?user=orbit&password=***&sslmode=require"},
        {"postgresql://orbit:one@db.local/orbit?password=two",
         "postgresql://orbit:***@db.local/orbit?password=***"},
        // A ':' after the host is a port, not a password.
        {"postgresql://db.local:5432/orbit", "postgresql://db.local:5432/orbit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backend::ShownLocation(c.location), c.shown) << c.location;
}

TEST(DatabaseUrl, ALibraryLineQuotingThePasswordLosesIt) {
    const std::string url = "postgresql://orbit:pa%24%24word@db.local/orbit";
    EXPECT_EQ(backend::WithoutPassword("bad token \"pa%24%24word\" and pa$$word", url),
              "bad token \"***\" and ***");
}

}  // namespace
}  // namespace servertest
