#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// One file of the web game as it is served.
struct WebGameFile {
    std::string contentType;
    std::shared_ptr<const std::string> body;
    // The body gzipped, when its type compresses and gzip made it smaller; null otherwise.
    std::shared_ptr<const std::string> gzipped;
    // Strong entity tags of the two bodies (quoted), from a hash of the content.
    std::string etag;
    std::string gzippedEtag;
};

// The built web game: every regular file directly in one directory (an .html page with its
// .js, .wasm and .data), read and compressed once. A later change on disk is not seen.
// Symbolic links, subdirectories and names that start with a dot are left out, so a request
// can reach nothing but these files. Read-only after Load: any thread.
class WebGameFiles {
  public:
    // The files of `dir`; nullopt with the reason in `error` when the directory cannot be read,
    // a file cannot be read, or it holds no page (see HoldsWebGamePage).
    static std::optional<WebGameFiles> Load(const std::filesystem::path& dir, std::string* error);

    // The file called `name` exactly; null for any other name.
    const WebGameFile* Find(std::string_view name) const;
    // The page `/play/` shows, with the policy its inline scripts need.
    const WebGameFile& Page() const { return *Find(pageName_); }
    const std::string& PagePolicy() const { return pagePolicy_; }
    const std::filesystem::path& Directory() const { return dir_; }

  private:
    std::filesystem::path dir_;
    std::map<std::string, WebGameFile, std::less<>> files_;
    std::string pageName_;
    std::string pagePolicy_;
};

// Whether `dir` is a directory in which WebGameFiles::Load finds a page: "orbit-sweep.html",
// else the only .html file.
bool HoldsWebGamePage(const std::filesystem::path& dir);

}  // namespace backend
