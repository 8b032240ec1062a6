/*
 * Loads a built web game from one directory into memory, after which Find answers from a map
 * without touching the disk. Load opens the directory once, lists its regular files, picks the
 * page, then reads each file relative to that same descriptor and turns it into a body, an
 * optional gzip copy and their tags. The page's policy is made last, from the body already loaded.
 * One file that cannot be read fails the whole load, so a game that is returned is complete.
 */
#include "server/web/web_game_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "server/secrets.h"
#include "server/web/content_types.h"
#include "server/web/gzip.h"
#include "server/web/web_game_policy.h"

namespace backend {

namespace {

constexpr std::string_view kPreferredPage = "orbit-sweep.html";
// Far above a built game; a file beyond it is not one of the game's.
constexpr off_t kMostFileBytes = off_t{512} << 20;

// Owns a file descriptor and closes it on every way out of a scope. A negative one, from a failed
// open, is held but never closed; copying is barred because two owners would close the same number
// twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

std::string Reason() {
    return std::strerror(errno);
}

// The names of the regular files directly in the directory `dirFd`, dotfiles and symbolic
// links left out, in name order.
std::optional<std::vector<std::string>> RegularFileNames(int dirFd, std::string* error) {
    // closedir also closes the descriptor its stream was built on. The copy takes that close, so
    // the caller's `dirFd` stays open for fstatat here and openat later.
    const int listed = dup(dirFd);
    DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!dir) {
        // fdopendir takes the descriptor over only when it succeeds.
        if (listed >= 0) close(listed);
        *error = Reason();
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat status {};
        // AT_SYMLINK_NOFOLLOW examines the link itself, so a link to a regular file does not pass
        // S_ISREG.
        if (fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes the load order, and so which bad file is
    // reported first, repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// The content of the regular file `name` in `dirFd`; never through a symbolic link.
std::optional<std::string> ReadRegularFile(int dirFd, const std::string& name, std::string* error) {
    // O_NONBLOCK keeps the open from hanging if the name has become a FIFO since it was listed;
    // O_NOFOLLOW likewise refuses a symbolic link put in its place.
    const Descriptor file(
        openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0) {
        *error = name + ": " + Reason();
        return std::nullopt;
    }
    // Checked on the open descriptor, so the answer is about the very file that is read below.
    if (!S_ISREG(status.st_mode) || status.st_size > kMostFileBytes) {
        *error = name + ": not a regular file of at most 512 MiB";
        return std::nullopt;
    }
    std::string content(static_cast<size_t>(status.st_size), '\0');
    size_t have = 0;
    while (true) {
        // Keeps the read length above zero, since a zero-length read would look like the end of
        // the file. For 100000 bytes the buffer grows to 165536 once full, the next read returns
        // 0, and the resize after the loop cuts it back to 100000.
        if (have == content.size()) content.resize(content.size() + 65536);
        const ssize_t got = read(file.Get(), content.data() + have, content.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = name + ": " + Reason();
            return std::nullopt;
        }
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    content.resize(have);
    return content;
}

// The first 16 digest bytes become 32 hex digits, with `variant` placed inside the closing quote.
std::string QuotedTag(std::string_view content, std::string_view variant) {
    constexpr char kHex[] = "0123456789abcdef";
    constexpr size_t kTagBytes = 16;
    std::string tag = "\"";
    const std::string digest = Sha256(content);
    for (size_t i = 0; i < kTagBytes; ++i) {
        const auto byte = static_cast<unsigned char>(digest[i]);
        tag += kHex[byte >> 4];
        tag += kHex[byte & 15];
    }
    tag.append(variant);
    return tag + "\"";
}

// Tags and compression both need `content`, so it is moved into the body last.
WebGameFile Served(const std::string& name, std::string content) {
    const FileType type = TypeOfFile(name);
    WebGameFile file;
    file.contentType = std::string(type.contentType);
    file.etag = QuotedTag(content, "");
    if (type.compressible) {
        std::string gzipped = Gzipped(content);
        if (gzipped.size() < content.size()) {
            // Hashed from the plain content as well; the "-gzip" suffix alone keeps the two tags
            // apart, as strong tags of different bytes must be.
            file.gzippedEtag = QuotedTag(content, "-gzip");
            file.gzipped = std::make_shared<const std::string>(std::move(gzipped));
        }
    }
    file.body = std::make_shared<const std::string>(std::move(content));
    return file;
}

// The page among `names`, empty when none is.
std::string PageName(const std::vector<std::string>& names) {
    std::string only;
    int pages = 0;
    for (const std::string& name : names) {
        // The preferred name wins however many other pages there are. Without it, two pages are
        // ambiguous and give an empty name, just as no page does.
        if (name == kPreferredPage) return name;
        if (name.size() > 5 && name.ends_with(".html")) {
            only = name;
            ++pages;
        }
    }
    return pages == 1 ? only : std::string();
}

}  // namespace

// Looks at names only and reads no file, so Load can still fail on a directory that passes here.
bool HoldsWebGamePage(const std::filesystem::path& dir) {
    const Descriptor dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string why;
    const std::optional<std::vector<std::string>> names =
        dirFd.Get() < 0 ? std::nullopt : RegularFileNames(dirFd.Get(), &why);
    return names && !PageName(*names).empty();
}

std::optional<WebGameFiles> WebGameFiles::Load(const std::filesystem::path& dir,
                                               std::string* error) {
    std::string why;
    auto fail = [&](const std::string& reason) -> std::optional<WebGameFiles> {
        // `error` may be null; the reason is then dropped.
        if (error) *error = "the web game in " + dir.string() + " cannot be served: " + reason;
        return std::nullopt;
    };
    const Descriptor dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() < 0) return fail(Reason());
    const std::optional<std::vector<std::string>> names = RegularFileNames(dirFd.Get(), &why);
    if (!names) return fail(why);
    WebGameFiles game;
    game.dir_ = dir;
    game.pageName_ = PageName(*names);
    if (game.pageName_.empty())
        return fail("it holds no orbit-sweep.html, nor a single other .html page");
    // Gzipped reports zlib's failures by throwing; they are turned into the same kind of error as
    // an unreadable file.
    try {
        for (const std::string& name : *names) {
            std::optional<std::string> content = ReadRegularFile(dirFd.Get(), name, &why);
            if (!content) return fail(why);
            game.files_.emplace(name, Served(name, std::move(*content)));
        }
    } catch (const std::exception& failure) {
        return fail(failure.what());
    }
    // Page() dereferences what Find returns. That holds because pageName_ is one of `names`, and
    // the loop above has stored them all.
    game.pagePolicy_ = WebGamePagePolicy(*game.Page().body);
    return game;
}

const WebGameFile* WebGameFiles::Find(std::string_view name) const {
    const auto found = files_.find(name);
    return found == files_.end() ? nullptr : &found->second;
}

}  // namespace backend
