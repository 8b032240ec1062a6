/*
 * Checks how a page address's query becomes command line arguments. PageArguments splits it into
 * names and values, returns them as "--name", "value", and puts what a page may not set into a
 * second list. The second test passes the result on to ParseCommandLine, so both sides must agree
 * on the option names.
 */
#include "app/web/page_options.h"

#include <gtest/gtest.h>

#include "app/runner/command_line.h"

namespace app {
namespace {

using Args = std::vector<std::string>;

TEST(PageOptions, TheAddressOptionsReadAsTheRunnersCommandLine) {
    struct Row {
        const char* query;
        Args args;
        // A bare "quality" with no "=" counts here too, rather than reaching the arguments with an
        // empty value.
        size_t ignored;
    } rows[] = {
        {"", {}, 0},
        {"?", {}, 0},
        {"?quality=low", {"--quality", "low"}, 0},
        {"?mode=1&level=3", {"--mode", "1", "--level", "3"}, 0},
        {"scene=Main%4Denu", {"--scene", "MainMenu"}, 0},
        {"?scene=Game+Play&&quality=high&", {"--scene", "Game Play", "--quality", "high"}, 0},
        {"?ads-fill=no&ads-seed=7", {"--ads-fill", "no", "--ads-seed", "7"}, 0},
        // A broken percent form stays as it came, for the option's own error line.
        {"?level=%4", {"--level", "%4"}, 0},
        // Options that mean files, windows or other processes are no page options.
        {"?script=-&data-dir=/tmp&headless=1&quality=low", {"--quality", "low"}, 3},
        {"?quality&level=2", {"--level", "2"}, 1},
        {"?fbclid=abc", {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.query);
        Args ignored;
        EXPECT_EQ(PageArguments(row.query, ignored), row.args);
        EXPECT_EQ(ignored.size(), row.ignored);
    }
}

TEST(PageOptions, EveryPageOptionIsOneTheCommandLineKnows) {
    Args ignored;
    Args args = PageArguments(
        "?quality=low&scene=MainMenu&mode=2&level=1&ads-fill=yes&ads-latency=0"
        "&ads-outcome=finished&ads-seed=3&ads-interstitial-cap=0",
        ignored);
    // Checked first because an option dropped by the page would also leave the parser with no
    // error.
    ASSERT_TRUE(ignored.empty());
    CommandLine command = ParseCommandLine(args);
    EXPECT_EQ(command.error, "");
    EXPECT_EQ(command.options.quality, engine::QualityChoice::Low);
    EXPECT_EQ(command.options.scene, "MainMenu");
    EXPECT_EQ(command.options.mode, 2);
    EXPECT_EQ(command.options.level, 1);
}

}  // namespace
}  // namespace app
