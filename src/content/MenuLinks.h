#pragma once

// The outside links of the main menu and its information panel: the designer edits them here.
namespace content::links {

inline constexpr const char* kRateUs = "https://orbit-sweep.example/rate";
inline constexpr const char* kMoreGames = "https://orbit-sweep.example/games";
inline constexpr const char* kPrivacyPolicy = "https://orbit-sweep.example/privacy";
inline constexpr const char* kSite = "https://orbit-sweep.example";

// The social pages: web links, and the numeric ids that the networks' apps open.
inline constexpr const char* kFacebook = "https://orbit-sweep.example/social/facebook";
inline constexpr const char* kFacebookPageNumber = "104857600123456";
inline constexpr const char* kTwitter = "https://orbit-sweep.example/social/twitter";
inline constexpr const char* kTwitterPageId = "1577000000123456789";
inline constexpr const char* kYoutube = "https://orbit-sweep.example/social/youtube";

}  // namespace content::links
