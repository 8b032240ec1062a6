// The web game under /play: only the files of its directory, each with its type, gzipped when
// asked, revalidated by entity tag; nothing else on the machine is reachable through it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "server/backend_process.h"
#include "server/backend_server.h"
#include "server/http/raw_peer.h"
#include "server/web/web_game_files.h"
#include "server/web/web_game_location.h"
#include "server/web/web_game_policy.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string Inflated(const std::string& gzipped) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    std::string out;
    char chunk[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzipped.data()));
    stream.avail_in = static_cast<uInt>(gzipped.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    EXPECT_EQ(result, Z_STREAM_END) << "not one whole gzip stream";
    inflateEnd(&stream);
    return out;
}

// One answer as it came over the wire.
struct Reply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    std::string Header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
    bool Has(const std::string& name) const { return headers.contains(name); }
};

Reply Parsed(const std::string& answer) {
    Reply reply;
    const size_t headerEnd = answer.find("\r\n\r\n");
    if (answer.size() < 12 || headerEnd == std::string::npos) return reply;
    reply.status = std::atoi(answer.c_str() + 9);
    size_t line = answer.find("\r\n") + 2;
    while (line < headerEnd) {
        const size_t end = answer.find("\r\n", line);
        const std::string field = answer.substr(line, end - line);
        const size_t colon = field.find(':');
        std::string name = field.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reply.headers[name] = field.substr(field.find_first_not_of(' ', colon + 1));
        line = end + 2;
    }
    reply.body = answer.substr(headerEnd + 4);
    return reply;
}

// The game's files, with what no request may reach beside them.
class WebGame : public testing::Test {
  protected:
    static constexpr const char* kPage =
        "<!doctype html><html><head><script>var Module={};</script></head>"
        "<body><canvas></canvas><script async src=\"orbit-sweep.js\"></script></body></html>";

    void SetUp() override {
        ASSERT_TRUE(db.Ready()) << db.Failure();
        Write(game / "orbit-sweep.html", kPage);
        std::string script;
        for (int i = 0; i < 200; ++i) script += "Module.frame(" + std::to_string(i) + ");\n";
        Write(game / "orbit-sweep.js", script);
        wasm = std::string("\0asm\1\0\0\0", 8);
        for (int i = 0; i < 4096; ++i) wasm += static_cast<char>(i % 7 == 0 ? i & 255 : 0);
        Write(game / "orbit-sweep.wasm", wasm);
        Write(game / "orbit-sweep.data", std::string(3000, 'd'));
        Write(game / "style.css", "canvas { width: 100%; } canvas { height: 100%; }\n");
        Write(game / "icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(600, '\0'));
        Write(game / "notes.bin", std::string(500, 'n'));
        Write(game / ".secret", kSecret);
        Write(game / "sub" / "inner.js", kSecret);
        Write(dir.Path() / "outside.js", kSecret);
        fs::create_symlink(dir.Path() / "outside.js", game / "escape.js");
        fs::create_symlink("orbit-sweep.js", game / "alias.js");

        backend::ServerOptions options;
        options.dbPath = db.Location();
        options.webGameDir = game.string();
        options.log = [](const std::string&) {};
        server = std::make_unique<backend::BackendServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }

    // The answer to `method target` with `headers` (each "Name: value\r\n"), sent as is.
    Reply Ask(const std::string& target, const std::string& headers = {},
              const std::string& method = "GET") const {
        RawPeer peer(server->Port());
        EXPECT_TRUE(peer.Send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                              "\r\n"));
        EXPECT_TRUE(peer.ReadStatus().has_value()) << target;
        return Parsed(peer.LastAnswer());
    }

    static constexpr const char* kSecret = "the machine's own secret";
    TempDir dir;
    TestDatabase db{StoreKind::Sqlite, dir.Path()};
    fs::path game = dir.Path() / "game";
    std::string wasm;
    std::unique_ptr<backend::BackendServer> server;
};

TEST_F(WebGame, EachFileIsServedWithTheTypeOfItsNameAndItsExactBytes) {
    struct Case {
        const char* target;
        const char* file;
        const char* contentType;
    };
    const Case cases[] = {
        {"/play/", "orbit-sweep.html", "text/html; charset=utf-8"},
        {"/play/orbit-sweep.html", "orbit-sweep.html", "text/html; charset=utf-8"},
        {"/play/orbit-sweep.js", "orbit-sweep.js", "text/javascript; charset=utf-8"},
        {"/play/orbit-sweep.wasm", "orbit-sweep.wasm", "application/wasm"},
        {"/play/orbit-sweep.data", "orbit-sweep.data", "application/octet-stream"},
        {"/play/style.css", "style.css", "text/css; charset=utf-8"},
        {"/play/icon.png", "icon.png", "image/png"},
        {"/play/notes.bin", "notes.bin", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Reply reply = Ask(c.target);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.Header("content-type"), c.contentType);
        EXPECT_EQ(reply.Header("x-content-type-options"), "nosniff");
        EXPECT_EQ(reply.Header("cache-control"), "no-cache");
        EXPECT_FALSE(reply.Has("content-encoding"));
        std::ifstream file(game / c.file, std::ios::binary);
        EXPECT_EQ(reply.body, std::string(std::istreambuf_iterator<char>(file), {}));
    }
}

TEST_F(WebGame, GzipIsSentOnlyWhereTheRequestAcceptsItAndInflatesToTheFile) {
    struct Case {
        const char* acceptEncoding;  // null: no header
        bool gzip;
    };
    const Case cases[] = {
        {nullptr, false},    {"gzip", true},         {"deflate, gzip, br", true},
        {"GZIP", true},      {"x-gzip", true},       {"*", true},
        {"gzip;q=0", false}, {"gzip; q=0.5", true},  {"*;q=0.1, gzip;q=0", false},
        {"identity", false}, {"br, deflate", false}, {"gzip;q=zero", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceptEncoding ? c.acceptEncoding : "(none)");
        const Reply reply = Ask(
            "/play/orbit-sweep.wasm",
            c.acceptEncoding ? "Accept-Encoding: " + std::string(c.acceptEncoding) + "\r\n" : "");
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.Header("vary"), "Accept-Encoding");
        EXPECT_EQ(reply.Header("content-encoding"), c.gzip ? "gzip" : "");
        EXPECT_EQ(reply.Header("content-length"), std::to_string(reply.body.size()));
        if (c.gzip) {
            EXPECT_LT(reply.body.size(), wasm.size());
            EXPECT_EQ(Inflated(reply.body), wasm);
        } else {
            EXPECT_EQ(reply.body, wasm);
        }
    }
    // An image that is compressed already goes as it is, whatever the request takes.
    const Reply image = Ask("/play/icon.png", "Accept-Encoding: gzip\r\n");
    EXPECT_FALSE(image.Has("content-encoding"));
    EXPECT_FALSE(image.Has("vary"));
}

TEST_F(WebGame, AMatchingEntityTagOfTheSameEncodingAnswers304WithoutABody) {
    const std::string gzip = "Accept-Encoding: gzip\r\n";
    const std::string plainTag = Ask("/play/orbit-sweep.js").Header("etag");
    const std::string gzipTag = Ask("/play/orbit-sweep.js", gzip).Header("etag");
    ASSERT_EQ(plainTag.front(), '"');
    ASSERT_NE(plainTag, gzipTag) << "two encodings of one file need two strong tags";
    EXPECT_NE(plainTag, Ask("/play/orbit-sweep.wasm").Header("etag"));

    struct Case {
        std::string ifNoneMatch;
        std::string acceptEncoding;
        int status;
    };
    const Case cases[] = {
        {plainTag, "", 304}, {"W/" + plainTag, "", 304}, {"\"stale\", " + plainTag, "", 304},
        {"*", "", 304},      {gzipTag, gzip, 304},       {"\"stale\"", "", 200},
        {gzipTag, "", 200},  {plainTag, gzip, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ifNoneMatch + " " + c.acceptEncoding);
        const Reply reply = Ask("/play/orbit-sweep.js",
                                "If-None-Match: " + c.ifNoneMatch + "\r\n" + c.acceptEncoding);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.Header("etag"), c.acceptEncoding.empty() ? plainTag : gzipTag);
        EXPECT_EQ(reply.Header("cache-control"), "no-cache");
        EXPECT_EQ(reply.Header("vary"), "Accept-Encoding");
        if (c.status == 304) {
            EXPECT_TRUE(reply.body.empty());
            EXPECT_FALSE(reply.Has("content-length"));
            EXPECT_FALSE(reply.Has("content-encoding"));
        }
    }
}

TEST_F(WebGame, PlayWithoutItsSlashRedirectsToThePageKeepingTheQuery) {
    const Reply bare = Ask("/play");
    EXPECT_EQ(bare.status, 301);
    EXPECT_EQ(bare.Header("location"), "/play/");
    EXPECT_EQ(Ask("/play?quality=low").Header("location"), "/play/?quality=low");
    EXPECT_EQ(Ask("/play/?quality=low").status, 200);
}

TEST_F(WebGame, NoRequestReachesAnythingButTheFilesOfTheDirectory) {
    const char* targets[] = {
        "/play/../outside.js",
        "/play/%2e%2e/outside.js",
        "/play/%2E%2E%2Foutside.js",
        "/play/..%2foutside.js",
        "/play/.secret",
        "/play/%2esecret",
        "/play/sub/inner.js",
        "/play/sub%2finner.js",
        "/play/sub",
        "/play/escape.js",
        "/play/alias.js",
        "/play/./orbit-sweep.js",
        "/play//orbit-sweep.js",
        "/play/orbit-sweep.js/",
        "/play/orbit-sweep.js%00",
        "/play/ORBIT-SWEEP.JS",
        "/play/.",
        "/play/..",
        "/play/%2e",
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        const Reply reply = Ask(target);
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.body.find(kSecret), std::string::npos);
        EXPECT_EQ(reply.Header("content-type"), "text/plain; charset=utf-8");
    }
}

TEST_F(WebGame, HeadGivesTheHeadersOfGetAndNoBodyOnAKeptConnection) {
    httplib::Client client("127.0.0.1", server->Port());
    client.set_keep_alive(true);
    client.set_decompress(false);
    for (const char* encoding : {"identity", "gzip"}) {
        SCOPED_TRACE(encoding);
        const httplib::Headers headers = {{"Accept-Encoding", encoding}};
        const httplib::Result head = client.Head("/play/orbit-sweep.wasm", headers);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->status, 200);
        EXPECT_TRUE(head->body.empty());
        // A body sent after the HEAD's header would be read as the next answer's start.
        const httplib::Result get = client.Get("/play/orbit-sweep.wasm", headers);
        ASSERT_TRUE(get);
        EXPECT_EQ(get->status, 200);
        EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(get->body.size()));
        EXPECT_EQ(head->get_header_value("ETag"), get->get_header_value("ETag"));
    }
}

TEST_F(WebGame, EveryMethodButGetAndHeadIs405AndChangesNothing) {
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        SCOPED_TRACE(method);
        for (const char* target : {"/play", "/play/", "/play/orbit-sweep.js"}) {
            const Reply reply = Ask(target, "Content-Length: 0\r\n", method);
            EXPECT_EQ(reply.status, 405) << target;
            EXPECT_EQ(reply.Header("allow"), "GET, HEAD");
        }
    }
    EXPECT_EQ(Ask("/play/orbit-sweep.js").status, 200);
}

TEST_F(WebGame, ThePagePolicyAllowsWebAssemblyAndItsOwnInlineScriptOnly) {
    const Reply page = Ask("/play/");
    const std::string policy = page.Header("content-security-policy");
    EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval' "
                          "'sha256-UkOf9nLvdNI/iugXiBFyUqxa+ZwxPYcBpU2Mtl+QYdM='"),
              std::string::npos)
        << policy;
    EXPECT_NE(policy.find("connect-src 'self'"), std::string::npos);
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_EQ(policy.find("'unsafe-eval'"), std::string::npos);
    EXPECT_EQ(page.Header("referrer-policy"), "no-referrer");
}

// The script sources of the policy for a page, between "script-src " and the next ';'.
std::string ScriptSources(const std::string& html) {
    const std::string policy = backend::WebGamePagePolicy(html);
    const size_t start = policy.find("script-src ") + 11;
    return policy.substr(start, policy.find(';', start) - start);
}

TEST(WebGamePolicy, EachInlineScriptIsAllowedByItsHashAndNoOtherIs) {
    constexpr const char* kX = " 'sha256-LXEWQrcmsEQBYnyp+6wy9chTD7GQPMTbAiWHF5IaSIE='";
    constexpr const char* kY = " 'sha256-ofzkNjhU/4iM/0uOeHXWAMJoI5BBKoz3mzfQsRFIsPo='";
    const std::string base = "'self' 'wasm-unsafe-eval'";
    struct Case {
        const char* html;
        std::string sources;
    };
    const Case cases[] = {
        {"<p>no scripts</p>", base},
        {"<script src=\"game.js\"></script>", base},
        {"<script async src = 'game.js'></script><script>x</script>", base + kX},
        {"<SCRIPT type=\"text/javascript\">x</SCRIPT>", base + kX},
        {"<script data-src=\"a\">y</script>", base + kY},
        {"<scripts>x</scripts><script>y</script>", base + kY},
        {"<script>x</script><script>y</script>", base + kX + kY},
        {"<script>x", base},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptSources(c.html), c.sources) << c.html;
}

TEST(WebGameFiles, ThePageIsOrbitSweepHtmlElseTheOnlyPageElseLoadingFails) {
    struct Case {
        std::vector<const char*> files;
        const char* page;  // null: Load fails
    };
    const Case cases[] = {
        {{"orbit-sweep.html", "other.html", "orbit-sweep.js"}, "orbit-sweep.html"},
        {{"game.html", "game.js"}, "game.html"},
        {{"a.html", "b.html"}, nullptr},
        {{"game.js", "game.wasm"}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const char* name : c.files) Write(dir.Path() / name, name);
        std::string error;
        const std::optional<backend::WebGameFiles> files =
            backend::WebGameFiles::Load(dir.Path(), &error);
        EXPECT_EQ(backend::HoldsWebGamePage(dir.Path()), c.page != nullptr);
        if (!c.page) {
            EXPECT_FALSE(files);
            EXPECT_NE(error.find(dir.Path().string()), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(files) << error;
        EXPECT_EQ(*files->Page().body, c.page);
    }
    std::string error;
    EXPECT_FALSE(backend::WebGameFiles::Load("/nonexistent/web-game", &error));
    EXPECT_NE(error.find("/nonexistent/web-game"), std::string::npos) << error;
}

TEST(WebGameLocation, TheServerFindsTheGameBuiltBesideItOrInTheWebBuildOfItsTree) {
    struct Case {
        const char* name;
        std::vector<const char*> pages;  // under the build tree
        const char* gameDirLine;         // build/web/game-dir; null: none
        const char* found;               // under the build tree; null: nothing found
    };
    const Case cases[] = {
        {"beside",
         {"normal/server/web-game/orbit-sweep.html", "web/src/app/orbit-sweep.html"},
         nullptr,
         "normal/server/web-game"},
        {"named",
         {"web/src/app/web/orbit-sweep.html", "web/src/app/orbit-sweep.html"},
         "src/app/web\n",
         "web/src/app/web"},
        {"named but empty", {"web/src/app/orbit-sweep.html"}, "src/app/web\n", "web/src/app"},
        {"default place", {"web/src/app/orbit-sweep.html"}, nullptr, "web/src/app"},
        {"none", {"web/src/app/orbit-sweep.js"}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path build = dir.Path() / "build";
        for (const char* page : c.pages) Write(build / page, "<html></html>");
        if (c.gameDirLine) Write(build / "web" / "game-dir", c.gameDirLine);
        const fs::path found = backend::FindBuiltWebGame(build / "normal/server/orbit-backend");
        EXPECT_EQ(found, c.found ? (build / c.found).lexically_normal() : fs::path());
    }
    TempDir dir;
    Write(dir.Path() / "elsewhere" / "orbit-sweep.html", "<html></html>");
    Write(dir.Path() / "build/web/game-dir", (dir.Path() / "elsewhere").string() + "\n");
    EXPECT_EQ(backend::FindBuiltWebGame(dir.Path() / "build/normal/server/orbit-backend"),
              dir.Path() / "elsewhere");
}

TEST(WebGameAbsent, PlaySaysHowToBuildTheGameAndTheRestOfTheServerWorks) {
    TempDir dir;
    TestDatabase db{StoreKind::Sqlite, dir.Path()};
    ASSERT_TRUE(db.Ready()) << db.Failure();
    BackendProcess server(db, {"--web-game", ""});
    ASSERT_TRUE(server.Started()) << server.Log();
    for (const char* path : {"/play", "/play/", "/play/orbit-sweep.js"}) {
        const Fetched fetched = server.Get(path);
        EXPECT_EQ(fetched.status, 404) << path;
        EXPECT_EQ(fetched.contentType, "text/plain; charset=utf-8");
        EXPECT_NE(fetched.body.find("scripts/build-web"), std::string::npos) << fetched.body;
        EXPECT_NE(fetched.body.find("--web-game DIR"), std::string::npos) << fetched.body;
    }
    EXPECT_EQ(server.Get("/").status, 200);
}

TEST(WebGameAbsent, AGivenDirectoryWithoutAGameStopsTheStartWithItsName) {
    TempDir dir;
    const ProgramRun run = RunBackend({"--db", (dir.Path() / "b.db").string(), "--listen",
                                       "127.0.0.1:0", "--web-game", dir.Path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the web game in " + dir.Path().string()), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace servertest
