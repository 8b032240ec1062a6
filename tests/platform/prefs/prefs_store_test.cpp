/*
 * Runs the same tests over four preference stores, so that code can change one for another without
 * noticing. Each maker struct owns a store and offers Reopen, and the typed fixture
 * PrefsStoreContract holds one maker per test. A test writes through Store() and then reads
 * through Reopen(), which stands for a later run of the program. Except for the memory store,
 * Reopen destroys the old store, so a reference taken before it must not be used afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/background_prefs_store.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/web/web_prefs_store.h"
#include "temp_dir.h"

using namespace engine;

namespace {

// Both stores must keep the same contract; Reopen shows what a later run would read.
struct MemoryStoreMaker {
    std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    // Memory has no later run to read in, so the same store answers again.
    PrefsStore& Reopen() { return *store; }
};

struct SqliteStoreMaker {
    // Declared before `store`, whose initialiser needs its path; members are destroyed in reverse,
    // so the store closes before the directory object goes.
    prefs_test::TempDir dir;
    std::unique_ptr<PrefsStore> store = std::make_unique<SqlitePrefsStore>(dir.Path());
    PrefsStore& Reopen() {
        // The old store goes first: assigning alone would open the new one on the file while the
        // old one still had it open.
        store.reset();
        store = std::make_unique<SqlitePrefsStore>(dir.Path());
        return *store;
    }
};

// Reads answer from what was written before the file has it; a reopen reads the file.
struct BackgroundStoreMaker {
    prefs_test::TempDir dir;
    std::unique_ptr<PrefsStore> store = Open();
    std::unique_ptr<PrefsStore> Open() {
        return std::make_unique<BackgroundPrefsStore>(
            std::make_unique<SqlitePrefsStore>(dir.Path()));
    }
    PrefsStore& Reopen() {
        // The tests call no Finish, so what they wrote has to be in the file by the time the old
        // store is destroyed.
        store.reset();
        store = Open();
        return *store;
    }
};

// The page's store, with every copy to IndexedDB ending at once.
struct WebStoreMaker {
    prefs_test::TempDir dir;
    // Must stand before `store`: the initialiser of `store` calls Open, which sets this pointer,
    // and a later declaration would set it back to null.
    WebPrefsStore* web = nullptr;
    std::unique_ptr<PrefsStore> store = Open();
    std::unique_ptr<PrefsStore> Open() {
        // The callback looks `web` up when it runs, not when it is made, so after a reopen it
        // reaches the new store. It relies on no copy being started inside the constructor, before
        // `web` is set below.
        auto opened = std::make_unique<WebPrefsStore>(
            std::make_unique<SqlitePrefsStore>(dir.Path()), [this] { web->SyncEnded(""); });
        web = opened.get();
        return opened;
    }
    PrefsStore& Reopen() {
        store.reset();
        store = Open();
        return *store;
    }
};

// The maker is a member, so each test starts with a new, empty store.
template <class Maker>
class PrefsStoreContract : public testing::Test {
  protected:
    Maker maker;
    PrefsStore& Store() { return *maker.store; }
};

using StoreMakers =
    testing::Types<MemoryStoreMaker, SqliteStoreMaker, BackgroundStoreMaker, WebStoreMaker>;
class StoreNames {
  public:
    // GoogleTest adds this name to the suite's. "Sqlite" is what is left over, so a new maker
    // without its own line here would be listed under that name.
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, BackgroundStoreMaker>) return "Background";
        if (std::is_same_v<T, WebStoreMaker>) return "Web";
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PrefsStoreContract, StoreMakers, StoreNames);

std::string Megabyte() {
    std::string text(1 << 20, ' ');
    // Fills the text with printable ASCII, codes 32 to 126: i = 1 gives 7919 % 95 = 34, so code
    // 66, 'B'. The steps keep neighbours different, so a piece lost or moved would show.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(' ' + (i * 7919) % 95);
    return text;
}

struct TextCase {
    std::string key;
    std::string value;
};

std::vector<TextCase> TextCases() {
    // The strings with a NUL inside give their length, as a plain literal would end at the first
    // one. The length counts the literal's own terminator too, so "a\0b\0" with 5 ends in two
    // NULs.
    return {
        {"GameData", R"({"LevelCompleted":3,"PlayerName":"Ann"})"},
        {"it's", "say \"hi\", it's 'quoted'"},
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
        {"' OR '1'='1", "\" OR \"\"=\""},
        {"?1 ?2 :name @p $v %s", "?; :x; @y"},
        {"名前", "Zoë — ñandú 🚀 ✓"},
        {"line\nbreak\ttab", "\r\n\t end"},
        {"empty", ""},
        {"", "under the empty key"},
        {std::string(4096, 'k'), "long key"},
        {"megabyte", Megabyte()},
        {std::string("nul\0inside", 11), std::string("a\0b\0", 5)},
        {std::string("nul\0other", 10), "keys differing after a NUL stay apart"},
    };
}

}  // namespace

TYPED_TEST(PrefsStoreContract, TextsRoundTripByteForByte) {
    // All keys are written before the first is read, so two keys taken for one would show as a
    // wrong value.
    for (const TextCase& c : TextCases()) ASSERT_TRUE(this->Store().SetString(c.key, c.value));

    PrefsStore& store = this->maker.Reopen();
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.key.substr(0, 40));
        EXPECT_TRUE(store.HasKey(c.key));
        // The default tells a lost key from the stored empty text.
        const std::string read = store.GetString(c.key, "<missing>");
        EXPECT_EQ(read.size(), c.value.size());
        // Compared inside EXPECT_TRUE so that a failure does not print a megabyte; the size check
        // above gives the first hint.
        EXPECT_TRUE(read == c.value);
    }
}

TYPED_TEST(PrefsStoreContract, IntegersRoundTripAcrossTheWholeRange) {
    const std::int32_t values[] = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};
    for (std::int32_t v : values)
        ASSERT_TRUE(this->Store().SetInt(prefs_test::Numbered("n", v), v));

    PrefsStore& store = this->maker.Reopen();
    // 42 is none of the stored values, so a lost key cannot pass by its default.
    for (std::int32_t v : values) EXPECT_EQ(store.GetInt(prefs_test::Numbered("n", v), 42), v);
}

TYPED_TEST(PrefsStoreContract, MissingKeysGiveTheDefaults) {
    PrefsStore& store = this->Store();
    EXPECT_FALSE(store.HasKey("SetPlayerName"));
    EXPECT_EQ(store.GetInt("SetPlayerName"), 0);
    EXPECT_EQ(store.GetInt("SetPlayerName", -7), -7);
    EXPECT_EQ(store.GetString("sounds_settings_key"), "");
    EXPECT_EQ(store.GetString("sounds_settings_key", "True"), "True");
}

TYPED_TEST(PrefsStoreContract, AKeyHoldsOneTypedValueAndTheOtherTypeReadsAsDefault) {
    PrefsStore& store = this->Store();
    ASSERT_TRUE(store.SetString("k", "12"));
    // No conversion between the types: the text "12" asked for as an integer gives the default 7,
    // not 12.
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_EQ(store.GetString("k"), "12");

    ASSERT_TRUE(store.SetInt("k", 5));
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.GetInt("k", 7), 5);

    ASSERT_TRUE(store.SetString("k", "back to text"));
    PrefsStore& reopened = this->maker.Reopen();
    EXPECT_EQ(reopened.GetInt("k", 7), 7);
    EXPECT_EQ(reopened.GetString("k"), "back to text");
}

TYPED_TEST(PrefsStoreContract, SetReplacesTheValue) {
    PrefsStore& store = this->Store();
    ASSERT_TRUE(store.SetString("name", "first"));
    ASSERT_TRUE(store.SetString("name", "second"));
    ASSERT_TRUE(store.SetInt("SetPlayerName", 0));
    ASSERT_TRUE(store.SetInt("SetPlayerName", 1));
    PrefsStore& reopened = this->maker.Reopen();
    EXPECT_EQ(reopened.GetString("name"), "second");
    EXPECT_EQ(reopened.GetInt("SetPlayerName"), 1);
}

TYPED_TEST(PrefsStoreContract, DeleteKeyRemovesOnlyThatKey) {
    PrefsStore& store = this->Store();
    ASSERT_TRUE(store.SetString("a", "1"));
    ASSERT_TRUE(store.SetInt("b", 2));
    ASSERT_TRUE(store.DeleteKey("a"));
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(store.DeleteKey("never there"));

    PrefsStore& reopened = this->maker.Reopen();
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetString("a", "gone"), "gone");
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

TYPED_TEST(PrefsStoreContract, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    PrefsStore& store = this->Store();
    ASSERT_TRUE(store.SetString("a", "1"));
    ASSERT_TRUE(store.SetInt("b", 2));
    ASSERT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    // Written after the clearing and looked for after the reopen, so the clearing must neither
    // block later writes nor take them along.
    ASSERT_TRUE(store.SetInt("c", 3));
    EXPECT_TRUE(store.Flush());

    PrefsStore& reopened = this->maker.Reopen();
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetInt("c"), 3);
}

// A replay starts from this list: a key left out, a type lost or an order that differs between
// the stores would start it from other preferences.
TYPED_TEST(PrefsStoreContract, EntriesListEveryKeyWithItsTypedValueInByteOrder) {
    PrefsStore& store = this->Store();
    EXPECT_TRUE(store.Entries().empty());
    std::vector<PrefsEntry> expected;
    for (const TextCase& c : TextCases()) {
        ASSERT_TRUE(store.SetString(c.key, c.value));
        expected.push_back({c.key, c.value});
    }
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    ASSERT_TRUE(store.SetInt("SetPlayerName", lowest));
    ASSERT_TRUE(store.SetInt("empty", 7));  // now an integer, no longer a text
    ASSERT_TRUE(store.DeleteKey("it's"));
    // `expected` follows the same three changes by hand: a deletion, a change of type and a new
    // key.
    std::erase_if(expected, [](const PrefsEntry& e) { return e.key == "it's"; });
    for (PrefsEntry& e : expected)
        if (e.key == "empty") e.value = int32_t{7};
    expected.push_back({"SetPlayerName", lowest});
    // std::string compares bytes as unsigned, so the empty key comes first and the key in Japanese
    // after all the ASCII ones.
    std::sort(expected.begin(), expected.end(),
              [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });

    EXPECT_EQ(this->maker.Reopen().Entries(), expected);
}

// The update sees what the key holds, of either type; the value it replaces goes aside as it
// was, an earlier one kept aside moves on to a numbered key, and a later run reads them all.
TYPED_TEST(PrefsStoreContract, UpdateTextSeesTheStoredValueAndKeepsItAsideUnchanged) {
    PrefsStore& store = this->Store();
    ASSERT_TRUE(store.SetInt("n", -7));
    ASSERT_TRUE(store.SetString("t", std::string("a\0b", 3)));
    // A store may apply the update again where it writes (the background store does, on its
    // writer thread): only what this thread's calls saw is recorded.
    std::vector<StoredValue> seen;
    const std::thread::id caller = std::this_thread::get_id();
    auto replace = [&seen, caller](const StoredValue& found) {
        if (std::this_thread::get_id() == caller) seen.push_back(found);
        // The second member names the key under which the old value is kept; it is empty for a
        // missing key, which leaves nothing to keep.
        return TextUpdate{"new", found.type == StoredValue::Type::Missing ? "" : "aside"};
    };
    ASSERT_TRUE(store.UpdateText("n", replace));
    EXPECT_EQ(store.GetInt("aside"), -7);
    // "aside" already holds -7 from the first update, so that moves on to "aside.1" and the text
    // of "t" takes its place.
    ASSERT_TRUE(store.UpdateText("t", replace));
    ASSERT_TRUE(store.UpdateText("none", replace));

    const std::vector<StoredValue> expected = {
        {StoredValue::Type::Integer, "-7"}, {StoredValue::Type::Text, std::string("a\0b", 3)}, {}};
    // The integer reaches the update as the text "-7" with its type beside it, and the missing key
    // as a default StoredValue.
    EXPECT_EQ(seen, expected);
    // The same value again is already kept: nothing moves.
    ASSERT_TRUE(store.SetString("t", std::string("a\0b", 3)));
    // "t" holds the same bytes as "aside" again, so there must be no "aside.2" below.
    ASSERT_TRUE(store.UpdateText("t", replace));
    PrefsStore& later = this->maker.Reopen();
    EXPECT_EQ(later.GetStored("aside"), expected[1]);
    // Still typed as an integer after its move to the numbered key.
    EXPECT_EQ(later.GetStored("aside.1"), expected[0]);
    EXPECT_FALSE(later.HasKey("aside.2"));
    for (const char* key : {"n", "t", "none"}) EXPECT_EQ(later.GetString(key), "new") << key;
}
