/*
 * Finds the font file by testing fixed folders and asking fontconfig when none of them has it. A
 * path is returned only after IsFile has confirmed it, whichever way it was found.
 */
#include "platform/desktop/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace engine {

namespace {

bool IsFile(const std::string& path) {
    // With an error code the check returns false for an unreadable or missing path instead of
    // throwing.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

std::string AskFontconfig(bool bold) {
    if (!FcInit()) return {};
    std::string found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions, configuration then defaults, before FcFontMatch; they
    // fill in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch returns the nearest font it has, not just an exact one, so a match alone proves
    // nothing about the family.
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        // Only the font the UI was made with: another family would change every layout.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(family)) == "DejaVu Sans" &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found = reinterpret_cast<char*>(file);
        // `family` and `file` point into the match, so `found` had to copy the path before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Covers an empty result as well as a listed file that is no longer on disk.
    return IsFile(found) ? found : std::string();
}

}  // namespace

std::string FindUiFont(bool bold, std::string* searched) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const char* folders[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                             "/usr/share/fonts/dejavu/", "/usr/local/share/fonts/"};
    std::string looked;
    for (const char* folder : folders) {
        std::string path = std::string(folder) + file;
        if (IsFile(path)) return path;
        looked += (looked.empty() ? "" : ", ") + path;
    }
    if (std::string viaFontconfig = AskFontconfig(bold); !viaFontconfig.empty())
        return viaFontconfig;
    // Written on failure alone; after a success the caller's string is unchanged.
    if (searched) *searched = looked + " and fontconfig's 'DejaVu Sans'";
    return {};
}

}  // namespace engine
