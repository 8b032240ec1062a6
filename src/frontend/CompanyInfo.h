#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace game {

// Opens the game's pages on three social networks: Facebook and Twitter through their own
// apps when installed (asked afresh on every press), else on the web; YouTube always as a
// plain link.
class CompanyInfo : public engine::Component {
  public:
    static constexpr const char* kFacebookPackage = "com.facebook.katana";
    static constexpr const char* kTwitterPackage = "com.twitter.android";
    static constexpr const char* kFacebookScheme = "fb://page/";
    static constexpr const char* kTwitterScheme = "twitter://user?user_id=";

    // Unset fields are none; an unset id counts as empty text in an app URL.
    std::optional<std::string> FacebookLink;
    std::optional<std::string> TwitterLink;
    std::optional<std::string> YoutubeLink;
    std::optional<std::string> FacebookPageNumber;
    std::optional<std::string> TwitterPageId;

    // Nothing when both of the network's fields are unset; an unset web link is not opened.
    void LikeUsFaceBook();
    void LikeUsTwitter();
    // Nothing when the link is unset.
    void LikeUsYoutube();

    const engine::CallTable* Calls() const override;

  private:
    // Whether an app with this package name is installed: a walk of the phone's list.
    bool checkPackageAppIsPresent(std::string_view package) const;
    void LikeUs(const std::optional<std::string>& link, const std::optional<std::string>& id,
                const char* package, const char* scheme) const;
};

}  // namespace game
