/*
 * Reads the device and system out of a browser's user agent by plain text search.
 * DescribeUserAgent takes the first parenthesised part and tests it for known words in a fixed
 * order, After cuts out the version or model, and Dotted turns the underscores of iOS and Mac
 * versions into dots. A missing version leaves the bare system name.
 */
#include "platform/web/user_agent.h"

#include <algorithm>

namespace engine {

namespace {

// The text after `marker` up to the first of `ends`, trimmed; "" when `marker` is absent.
std::string After(std::string_view text, std::string_view marker, std::string_view ends) {
    const size_t at = text.find(marker);
    if (at == std::string_view::npos) return {};
    std::string_view rest = text.substr(at + marker.size());
    // find_first_of gives npos when no end character follows; min then keeps the whole rest.
    rest = rest.substr(0, std::min(rest.find_first_of(ends), rest.size()));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    return std::string(rest);
}

// "17_1_2" as "17.1.2".
std::string Dotted(std::string version) {
    std::replace(version.begin(), version.end(), '_', '.');
    return version;
}

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

UserAgentDevice DescribeUserAgent(std::string_view agent) {
    // The platform part: "(iPhone; CPU iPhone OS 17_1 like Mac OS X)".
    const std::string platform = After(agent, "(", ")");
    if (Has(platform, "iPhone") || Has(platform, "iPad") || Has(platform, "iPod")) {
        const std::string name = Has(platform, "iPad")   ? "iPad"
                                 : Has(platform, "iPod") ? "iPod"
                                                         : "iPhone";
        // The space among the ends stops the cut after the number: "CPU iPhone OS 17_1 like Mac OS
        // X" gives "17_1", then "17.1".
        const std::string version = Dotted(After(platform, " OS ", " ;"));
        return {name, version.empty() ? "iOS" : "iOS " + version};
    }
    // Tested before Linux, because Android agents name both: "Linux; Android 13; Pixel 7" would
    // otherwise come out as a Linux PC.
    if (Has(platform, "Android")) {
        const std::string version = After(platform, "Android", ";");
        // The model is the part after the version; browsers that hide it give "K".
        std::string model = After(platform.substr(platform.find("Android")), ";", ";");
        // Drops the build tag that may follow the model: "Pixel 7 Build/X" becomes "Pixel 7".
        if (const size_t build = model.find(" Build/"); build != std::string::npos)
            model.resize(build);
        if (model.empty() || model == "K" || model == "wv") model = "Android device";
        return {model, version.empty() ? "Android" : "Android " + version};
    }
    if (Has(platform, "Macintosh")) {
        const std::string version = Dotted(After(platform, "Mac OS X", ";"));
        return {"Mac", version.empty() ? "macOS" : "macOS " + version};
    }
    if (Has(platform, "Windows")) {
        const std::string version = After(platform, "Windows NT", ";");
        return {"Windows PC", version.empty() ? "Windows" : "Windows NT " + version};
    }
    if (Has(platform, "CrOS")) return {"Chromebook", "ChromeOS"};
    if (Has(platform, "Linux")) return {"Linux PC", "Linux"};
    return {"Browser", "Unknown operating system"};
}

}  // namespace engine
