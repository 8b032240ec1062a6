#pragma once

#include <string>
#include <string_view>

namespace engine {

// The device and system a browser's user agent names, as the game reports them on login.
struct UserAgentDevice {
    // "iPhone", "iPad", the Android model ("Pixel 7"), "Mac", "Windows PC", "Linux PC";
    // "Browser" when the text names none.
    std::string name;
    // "iOS 17.1", "Android 13", "macOS 10.15.7", "Windows NT 10.0", "Linux";
    // "Unknown operating system" when the text names none.
    std::string operatingSystem;
};

UserAgentDevice DescribeUserAgent(std::string_view userAgent);

}  // namespace engine
