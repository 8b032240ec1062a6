#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testkit/temp_dir.h"

namespace servertest {

// A fresh directory under the test's temp dir, removed with everything in it.
class TempDir : public testkit::TempDir {
  public:
    TempDir() : testkit::TempDir("backend") {}
};

enum class StoreKind { Sqlite, Postgres };

// A database of one test's own, gone with it: a SQLite file in `dir`, or a fresh database in
// the test run's PostgreSQL cluster. Logs of the servers over it go to `dir`.
class TestDatabase {
  public:
    TestDatabase(StoreKind kind, const std::filesystem::path& dir);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // False when it could not be made; Failure() says why.
    bool Ready() const { return !location_.empty(); }
    const std::string& Failure() const { return failure_; }
    StoreKind Kind() const { return kind_; }
    // What the server's --db takes.
    const std::string& Location() const { return location_; }
    const std::filesystem::path& Dir() const { return dir_; }
    // The PostgreSQL database's password, which no log may show; empty for SQLite.
    const std::string& Password() const { return password_; }
    // Runs SQL in the PostgreSQL database with psql; true when it went through.
    bool Sql(const std::string& sql) const;

  private:
    StoreKind kind_;
    std::filesystem::path dir_;
    std::string name_;
    std::string location_;
    std::string password_;
    std::string failure_;
};

// Runs every test of a suite once on each store (see INSTANTIATE_FOR_EVERY_STORE).
class StoreTest : public testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { ASSERT_TRUE(db.Ready()) << db.Failure(); }

    TempDir dir;
    TestDatabase db{GetParam(), dir.Path()};
};

std::string StoreName(const testing::TestParamInfo<StoreKind>& store);
// For gtest's lines about a test: the store's name rather than its bytes.
void PrintTo(StoreKind kind, std::ostream* out);

}  // namespace servertest

#define INSTANTIATE_FOR_EVERY_STORE(suite)                                               \
    INSTANTIATE_TEST_SUITE_P(                                                            \
        Store, suite,                                                                    \
        testing::Values(servertest::StoreKind::Sqlite, servertest::StoreKind::Postgres), \
        servertest::StoreName)
