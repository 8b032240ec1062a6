/*
 * Checks how a browser's user agent string is turned into a device name and an operating system
 * with its version. A table pairs each string with the two expected texts, and one loop passes
 * every row to DescribeUserAgent. Strings that match no known system, the empty one included, must
 * still give fallback texts.
 */
#include "platform/web/user_agent.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UserAgent, PhonesTabletsAndDesktopsAreNamedWithTheirSystemsVersion) {
    struct Case {
        const char* agent;
        const char* name;
        const char* system;
    };
    // Some rows guard the order of matching: the iPhone string also contains "Mac OS X" and the
    // Android ones contain "Linux". Underscores in a version become dots, so 17_1_2 gives 17.1.2,
    // and "SM-G960F Build/..." keeps only the model.
    const Case cases[] = {
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_1_2 like Mac OS X) AppleWebKit/605.1.15 "
         "(KHTML, like Gecko) Version/17.1 Mobile/15E148 Safari/604.1",
         "iPhone", "iOS 17.1.2"},
        {"Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X) AppleWebKit/605.1.15", "iPad", "iOS 16.6"},
        {"Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/116.0.0.0 Mobile Safari/537.36",
         "Pixel 7", "Android 13"},
        {"Mozilla/5.0 (Linux; Android 9; SM-G960F Build/PPR1.180610.011) AppleWebKit/537.36",
         "SM-G960F", "Android 9"},
        // Browsers that hide the model say "K".
        {"Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36", "Android device", "Android 10"},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", "Mac",
         "macOS 10.15.7"},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36", "Windows PC",
         "Windows NT 10.0"},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "HeadlessChrome/120.0.0.0 Safari/537.36",
         "Linux PC", "Linux"},
        {"", "Browser", "Unknown operating system"},
        {"curl/8.0", "Browser", "Unknown operating system"},
    };
    for (const Case& row : cases) {
        const UserAgentDevice device = DescribeUserAgent(row.agent);
        EXPECT_EQ(device.name, row.name) << row.agent;
        EXPECT_EQ(device.operatingSystem, row.system) << row.agent;
    }
}
