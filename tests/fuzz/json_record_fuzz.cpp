// Fuzz target: the JSON record reader and writer.
//
// Beyond "no crash, no hang, no leak" it checks two properties on every input:
// - a failed read leaves the record exactly as it was;
// - a successful read writes text that reads back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

namespace {

struct Leaf {
    int32_t n = 0;
    float f = 0.0f;
    std::optional<std::string> s;

    template <class Visitor>
    void Members(Visitor& v) {
        v("n", n);
        v("f", f);
        v("s", s);
    }
};

struct Record {
    int32_t LevelCompleted = 1;
    int32_t Coins = -2;
    bool SetPlayerName = true;
    double d = 0.25;
    std::string text = "start";
    std::optional<std::string> PlayerName = "before";
    Leaf leaf;
    std::optional<Leaf> maybeLeaf;
    std::vector<int32_t> ints = {1, 2};
    std::vector<Leaf> leaves;
    std::vector<std::vector<std::optional<std::string>>> grid;

    template <class Visitor>
    void Members(Visitor& v) {
        v("LevelCompleted", LevelCompleted);
        v("Coins", Coins);
        v("SetPlayerName", SetPlayerName);
        v("d", d);
        v("text", text);
        v("PlayerName", PlayerName);
        v("leaf", leaf);
        v("maybeLeaf", maybeLeaf);
        v("ints", ints);
        v("leaves", leaves);
        v("grid", grid);
        v.WriteOnly("name", std::string_view("fuzz"));
    }
};

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Record record;
    const std::string before = engine::json::ToJson(record);
    try {
        engine::json::FromJson(input, record);
    } catch (const engine::json::JsonError&) {
        Check(engine::json::ToJson(record) == before);
        return 0;
    }
    const std::string written = engine::json::ToJson(record);
    Record again;
    engine::json::FromJson(written, again);
    Check(engine::json::ToJson(again) == written);
    return 0;
}
