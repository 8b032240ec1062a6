#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The page's address options as the runner's command line: "?quality=low&level=3" gives
// "--quality low --level 3". Only the options that make sense on a page are taken (quality,
// scene, mode, level and the test ads' overrides); values are decoded from the URL's
// percent and plus forms. Every other key, and a key without a value, adds one line to
// `ignored` instead.
std::vector<std::string> PageArguments(std::string_view query, std::vector<std::string>& ignored);

}  // namespace app
