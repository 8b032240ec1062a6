/*
 * Turns a press on a social button into one opened URL. Facebook and Twitter share LikeUs, which
 * looks through the installed packages and picks the app's URL or the web link, while YouTube goes
 * straight to Open. Unset fields lead to fewer choices, not to errors.
 */
#include "frontend/CompanyInfo.h"

#include <vector>

#include "platform/device/device.h"

namespace game {

using namespace engine;

namespace {

void Open(const std::optional<std::string>& link) {
    if (link) Device::OpenURL(*link);
}

}  // namespace

bool CompanyInfo::checkPackageAppIsPresent(std::string_view package) const {
    const std::vector<std::string>& installed = Device::InstalledPackages();
    for (size_t i = 0; i < installed.size(); ++i)
        if (installed[i] == package) return true;
    return false;
}

// An installed app wins over the web link even when the link is the one field set; the app URL is
// then the scheme with nothing after it.
void CompanyInfo::LikeUs(const std::optional<std::string>& link,
                         const std::optional<std::string>& id, const char* package,
                         const char* scheme) const {
    // One field is enough to go on. With an id, no link and no app, Open gets an unset link and
    // does nothing.
    if (!link && !id) return;
    if (checkPackageAppIsPresent(package))
        Device::OpenURL(scheme + id.value_or(""));
    else
        Open(link);
}

void CompanyInfo::LikeUsFaceBook() {
    LikeUs(FacebookLink, FacebookPageNumber, kFacebookPackage, kFacebookScheme);
}

void CompanyInfo::LikeUsTwitter() {
    LikeUs(TwitterLink, TwitterPageId, kTwitterPackage, kTwitterScheme);
}

void CompanyInfo::LikeUsYoutube() {
    Open(YoutubeLink);
}

const CallTable* CompanyInfo::Calls() const {
    static const CallTable table = CallTable::Of<CompanyInfo>({
        {"LikeUsFaceBook", &CompanyInfo::LikeUsFaceBook},
        {"LikeUsTwitter", &CompanyInfo::LikeUsTwitter},
        {"LikeUsYoutube", &CompanyInfo::LikeUsYoutube},
    });
    return &table;
}

}  // namespace game
