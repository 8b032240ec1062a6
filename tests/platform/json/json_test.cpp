/*
 * Checks the conversion of records to JSON text and back, together with the token writer and the
 * node reader beneath the record level. A record lists its members once, in a Members template
 * that serves both directions, so that list fixes the names, the order of output and which of
 * several faults is reported. Reading fills in an existing record: absent members keep their
 * values, and a failed read throws a JsonError and leaves the record as it was. The error carries
 * the path of the member at fault, or an empty one when the text as a whole is no JSON object.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::json::FromJson;
using engine::json::JsonError;
using engine::json::ToJson;
using engine::json::Writer;

// The shape of the saved progress record, with the owning object's name written last.
struct Progress {
    int32_t LevelCompleted = 0;
    int32_t LevelMode2 = 0;
    int32_t TotalScores = 0;
    int32_t Coins = 0;
    int32_t Cash = 0;
    // Empty is written as null, which is not the same as an empty string.
    std::optional<std::string> PlayerName;
    bool SetPlayerName = false;
    std::string objectName = "GameData";

    // Called with a visitor for writing as well as for reading. The order of the calls is the
    // order of the members in the text, so moving a line changes the output.
    template <class Visitor>
    void Members(Visitor& v) {
        v("LevelCompleted", LevelCompleted);
        v("LevelMode2", LevelMode2);
        v("TotalScores", TotalScores);
        v("Coins", Coins);
        v("Cash", Cash);
        v("PlayerName", PlayerName);
        v("SetPlayerName", SetPlayerName);
        // Written to the text but not taken from it: a "name" in the input leaves objectName
        // alone.
        v.WriteOnly("name", objectName);
    }
    bool operator==(const Progress&) const = default;
};

// The values that can be read back all differ from the defaults, so a member that is lost or reset
// shows up in a comparison.
Progress SampleProgress() {
    Progress p;
    p.LevelCompleted = 3;
    p.LevelMode2 = 1;
    p.TotalScores = 1200;
    p.Coins = 5;
    p.Cash = -7;
    p.PlayerName = "Ann";
    p.SetPlayerName = true;
    return p;
}

// A nested record, used below as a plain member, as an optional one and as an element of a vector.
struct Item {
    int32_t value = 0;
    float f = 0.0f;
    std::string label;

    template <class Visitor>
    void Members(Visitor& v) {
        v("value", value);
        v("f", f);
        v("label", label);
    }
    bool operator==(const Item&) const = default;
};

// Has a member for each kind of value the tests cover, including optional strings within a vector,
// where null and "" must both survive.
struct Everything {
    int32_t i = 0;
    bool b = false;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    std::optional<std::string> maybe;
    Item inner;
    std::optional<Item> maybeInner;
    std::vector<int32_t> scores;
    std::vector<Item> items;
    std::vector<std::optional<std::string>> names;

    template <class Visitor>
    void Members(Visitor& v) {
        v("i", i);
        v("b", b);
        v("f", f);
        v("d", d);
        v("s", s);
        v("maybe", maybe);
        v("inner", inner);
        v("maybeInner", maybeInner);
        v("scores", scores);
        v("items", items);
        v("names", names);
    }
    bool operator==(const Everything&) const = default;
};

// Comparing through the text keeps -0.0 apart from 0.0, which == would not.
void ExpectSameRecord(const Everything& expected, const Everything& actual) {
    // Both comparisons are needed: the text tells the zeros apart, and == compares the members
    // themselves without relying on the writer.
    EXPECT_EQ(ToJson(expected), ToJson(actual));
    EXPECT_EQ(expected, actual);
}

TEST(JsonWrite, CompactObjectWithMembersInDeclarationOrderAndNameLast) {
    EXPECT_EQ(ToJson(SampleProgress()),
              R"({"LevelCompleted":3,"LevelMode2":1,"TotalScores":1200,"Coins":5,"Cash":-7,)"
              R"("PlayerName":"Ann","SetPlayerName":true,"name":"GameData"})");
    // A default record still writes all its members; the empty optional appears as null and is not
    // left out.
    EXPECT_EQ(ToJson(Progress{}),
              R"({"LevelCompleted":0,"LevelMode2":0,"TotalScores":0,"Coins":0,"Cash":0,)"
              R"("PlayerName":null,"SetPlayerName":false,"name":"GameData"})");

    // Whole floating-point values come out without a decimal point, so 0.0f is "0" while 0.5f is
    // "0.5". In names, the missing string and the empty one become null and "".
    Everything nested;
    nested.scores = {1, -2};
    nested.items = {Item{1, 0.5f, "a"}, Item{}};
    nested.names = {std::nullopt, ""};
    EXPECT_EQ(ToJson(nested),
              R"({"i":0,"b":false,"f":0,"d":0,"s":"","maybe":null,)"
              R"("inner":{"value":0,"f":0,"label":""},"maybeInner":null,"scores":[1,-2],)"
              R"("items":[{"value":1,"f":0.5,"label":"a"},{"value":0,"f":0,"label":""}],)"
              R"("names":[null,""]})");
}

TEST(JsonRoundTrip, EveryMemberTypeKeepsItsValue) {
    Everything original;
    original.i = std::numeric_limits<int32_t>::min();
    original.b = true;
    original.f = 0.1f;
    original.d = 0.1;
    // The nul is added as a separate one-character string, because inside the literal it would end
    // the text when the literal is converted to a string.
    original.s = std::string("quote\" backslash\\ slash/ \b\f\n\r\t \x01\x1f\x7f nul:") +
                 std::string(1, '\0') + " é 漢字 😀";
    // An optional that holds an empty string must not come back as an empty optional.
    original.maybe = "";
    original.inner = Item{std::numeric_limits<int32_t>::max(), -1.5e-30f, "\"inner\""};
    original.maybeInner = Item{7, 3.0f, "x"};
    original.scores = {0, -1, 2147483647};
    original.items = {Item{1, 1.0f, ""}, Item{2, -0.0f, "two"}};
    original.names = {std::nullopt, "", "n"};

    const std::string text = ToJson(original);
    Everything loaded;
    FromJson(text, loaded);
    ExpectSameRecord(original, loaded);

    // These are the values most easily damaged by a trip through decimal text: the largest and
    // smallest, negative zero, and thirds with no finite expansion. 16777217 is 2^24 + 1, which a
    // float cannot hold, so the value really stored and compared is 16777216.
    const std::vector<float> floats = {std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::lowest(),
                                       -0.0f,
                                       16777217.0f,
                                       1.0f / 3.0f};
    const std::vector<double> doubles = {std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::denorm_min(), -0.0, 1e300,
                                         1.0 / 3.0};
    // The lists have six and five entries. The loop runs to the end of the longer one and the
    // remainder wraps the shorter one, so at k = 5 the last float is paired with the first double
    // again.
    for (std::size_t k = 0; k < floats.size() || k < doubles.size(); ++k) {
        Everything numbers;
        numbers.f = floats[k % floats.size()];
        numbers.d = doubles[k % doubles.size()];
        Everything back;
        FromJson(ToJson(numbers), back);
        ExpectSameRecord(numbers, back);
    }

    Everything big;
    // About a million characters, with a single quote mark at index 1000, so an escape has to be
    // handled in the middle of a long plain run.
    big.s.assign(1 << 20, 'x');
    big.s[1000] = '"';
    Everything bigBack;
    FromJson(ToJson(big), bigBack);
    EXPECT_EQ(big.s, bigBack.s);
}

TEST(JsonRead, EscapesDecodeToTheirCharacters) {
    struct Case {
        std::string_view json;
        std::string expected;
    };
    const Case cases[] = {
        {R"("\u00e9")", "é"},
        {R"("\u6f22")", "漢"},
        {R"("\ud83d\ude00")", "😀"},
        {R"("\/\\\"")", "/\\\""},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"é漢😀\"", "é漢😀"},
    };
    for (const Case& c : cases) {
        Everything record;
        // The string is wrapped as member "s", because the top level of the text has to be an
        // object.
        FromJson("{\"s\":" + std::string(c.json) + "}", record);
        EXPECT_EQ(record.s, c.expected) << c.json;
    }
}

TEST(JsonRead, MatchesByNameInAnyOrderAndIgnoresUnknownMembers) {
    Progress loaded;
    // The members come in reverse order, mixed with unknown ones that hold nested objects and
    // arrays. Those must be skipped whole for the rest to be found.
    FromJson(
        R"({"name":"Other","SetPlayerName":true,"PlayerName":"Bo","extra":{"a":[1,{"b":null}]},)"
        R"("Cash":4,"Coins":3,"TotalScores":2,"LevelMode2":1,"LevelCompleted":9,"more":[]})",
        loaded);
    Progress expected;
    expected.LevelCompleted = 9;
    expected.LevelMode2 = 1;
    expected.TotalScores = 2;
    expected.Coins = 3;
    expected.Cash = 4;
    expected.PlayerName = "Bo";
    expected.SetPlayerName = true;
    EXPECT_EQ(loaded, expected);  // "name" is written only; the record keeps its own

    Progress repeated;
    // The last of a repeated key wins. The earlier "Coins" is not even checked for its type, so
    // its string causes no error.
    FromJson(R"({"Coins":"not yet","Coins":2,"Cash":1,"Cash":5})", repeated);
    EXPECT_EQ(repeated.Coins, 2);
    EXPECT_EQ(repeated.Cash, 5);
}

TEST(JsonRead, MissingMembersKeepTheRecordsCurrentValues) {
    Progress record = SampleProgress();
    FromJson("{}", record);
    EXPECT_EQ(record, SampleProgress());

    FromJson(R"({"Coins":99})", record);
    Progress expected = SampleProgress();
    expected.Coins = 99;
    EXPECT_EQ(record, expected);

    Everything nested;
    nested.inner = Item{4, 2.0f, "keep"};
    nested.scores = {1, 2, 3};
    // A nested object is merged like the outer one: only label is given, so value stays 4 and f
    // stays 2. An array is not merged element by element.
    FromJson(R"({"inner":{"label":"new"},"scores":[7]})", nested);
    EXPECT_EQ(nested.inner, (Item{4, 2.0f, "new"}));
    EXPECT_EQ(nested.scores, std::vector<int32_t>{7});  // an array replaces the whole vector
}

TEST(JsonNull, IsDistinctFromTheEmptyString) {
    // The record starts out with a name, so null has to clear it and not merely leave it alone.
    Progress record = SampleProgress();
    FromJson(R"({"PlayerName":null})", record);
    EXPECT_FALSE(record.PlayerName.has_value());
    EXPECT_NE(ToJson(record).find(R"("PlayerName":null)"), std::string::npos);

    FromJson(R"({"PlayerName":""})", record);
    ASSERT_TRUE(record.PlayerName.has_value());
    EXPECT_EQ(*record.PlayerName, "");
    EXPECT_NE(ToJson(record).find(R"("PlayerName":"")"), std::string::npos);

    Everything plain;
    EXPECT_THROW(FromJson(R"({"s":null})", plain), JsonError);  // a plain string has no "none"
}

TEST(JsonRead, WrongTypedMemberThrowsNamingTheMember) {
    struct Case {
        std::string_view json;
        std::string_view member;
        std::string_view reason;
    };
    // An integer member goes by how the number is written: 1.0 and 1e2 are whole in value but are
    // refused. 1e39 is a valid double but lies above the largest float, about 3.4e38. The expected
    // member is a path, with dots into nested records and zero-based indexes into arrays, so a bad
    // second item is "items[1].value".
    const Case cases[] = {
        {R"({"i":"3"})", "i", "expected a 32-bit integer, found a string"},
        {R"({"i":1.5})", "i", "found 1.5"},
        {R"({"i":1.0})", "i", "expected a 32-bit integer"},
        {R"({"i":1e2})", "i", "expected a 32-bit integer"},
        {R"({"i":null})", "i", "found null"},
        {R"({"i":true})", "i", "found true"},
        {R"({"b":1})", "b", "expected true or false"},
        {R"({"b":"true"})", "b", "expected true or false"},
        {R"({"f":"1"})", "f", "expected a number"},
        {R"({"f":1e39})", "f", "outside the float range"},
        {R"({"f":-3.4028236e38})", "f", "outside the float range"},  // past rounding to max
        {R"({"d":[]})", "d", "found an array"},
        {R"({"s":5})", "s", "expected a string"},
        {R"({"maybe":false})", "maybe", "expected a string"},
        {R"({"inner":[]})", "inner", "expected an object"},
        {R"({"inner":{"value":"x"}})", "inner.value", "expected a 32-bit integer"},
        {R"({"maybeInner":{"label":7}})", "maybeInner.label", "expected a string"},
        {R"({"scores":{}})", "scores", "expected an array"},
        {R"({"scores":[1,"2"]})", "scores[1]", "found a string"},
        {R"({"scores":[1,null]})", "scores[1]", "found null"},
        {R"({"items":[{"value":1},{"value":{}}]})", "items[1].value", "found an object"},
        {R"({"names":[null,3]})", "names[1]", "expected a string"},
    };
    for (const Case& c : cases) {
        Everything record;
        try {
            FromJson(c.json, record);
            // Reached only if the read did not throw. It records a failure without ending the
            // test, so the remaining rows still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.Member(), c.member) << c.json;
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos)
                << c.json << ": " << error.what();
            // The message also quotes the full path, so the text alone is enough to find the
            // member.
            EXPECT_NE(std::string_view(error.what()).find("\"" + std::string(c.member) + "\""),
                      std::string_view::npos)
                << error.what();
        }
    }
}

TEST(JsonRead, IntegerOutsideThe32BitRangeIsAnErrorNotAWrap) {
    struct Case {
        std::string_view number;
        std::optional<int32_t> expected;  // none: JsonError
    };
    // The first rows are the two ends of the range and the next lie one step outside it. The later
    // ones pass the limits of signed and unsigned 64-bit integers, where a reader that went
    // through a wider integer first could go wrong too.
    const Case cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-0", 0},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},  // would wrap to 0
        {"4294967295", std::nullopt},  // would wrap to -1
        {"9223372036854775807", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"100000000000000000000000", std::nullopt},
    };
    for (const Case& c : cases) {
        Progress record;
        // 11 is neither the default nor a value from the table, so a reset to 0 or a wrapped
        // number would be noticed after a failed read.
        record.Coins = 11;
        const std::string text = R"({"Coins":)" + std::string(c.number) + "}";
        if (c.expected) {
            FromJson(text, record);
            EXPECT_EQ(record.Coins, *c.expected) << c.number;
        } else {
            try {
                FromJson(text, record);
                ADD_FAILURE() << "accepted " << c.number << " as " << record.Coins;
            } catch (const JsonError& error) {
                EXPECT_EQ(error.Member(), "Coins") << c.number;
            }
            EXPECT_EQ(record.Coins, 11) << c.number;
        }
    }
}

TEST(JsonRead, TextThatIsNotOneJsonObjectIsRejected) {
    // Covers a wrong top-level type, broken structure, text after the object, number forms JSON
    // does not have, raw control characters, malformed UTF-8 and unpaired surrogate escapes. Rows
    // with a nul state their length, since a view made from the literal alone would end at the
    // nul: {"Coins":1} is 11 characters, so 12 takes in the nul behind it.
    const std::string_view bad[] = {
        "",
        "   ",
        "null",
        "42",
        "true",
        R"("{}")",
        "[]",
        R"([{"Coins":1}])",
        "{",
        "}",
        R"({"Coins":1)",
        R"({"Coins":1}})",
        "{}{}",
        "{} x",
        R"({"Coins":1,})",
        R"({,"Coins":1})",
        R"({'Coins':1})",
        R"({Coins:1})",
        R"({"Coins" 1})",
        R"({"Coins":01})",
        R"({"Coins":+1})",
        R"({"Coins":0x10})",
        R"({"Coins":NaN})",
        R"({"Coins":Infinity})",
        R"({"Coins":1e400})",
        R"({"Coins":1 /* comment */})",
        "{\"PlayerName\":\"tab\there\"}",
        "{\"PlayerName\":\"\xff\"}",
        "{\"PlayerName\":\"\xc0\xaf\"}",
        "{\"PlayerName\":\"\xe6\xbc\"}",
        "{\"PlayerName\":\"\xed\xa0\x80\"}",
        R"({"PlayerName":"\ud800"})",
        R"({"PlayerName":"\udc00\ud800"})",
        R"({"PlayerName":"\x41"})",
        R"({"PlayerName":"\u12"})",
        std::string_view("{\"Coins\":1}\0", 12),
        std::string_view("{\"Coins\":1}\0}", 13),
        std::string_view("{\"PlayerName\":\"a\0b\"}", 20),
        "\xef\xbb\xbf\xef\xbb\xbf{}",
        "GameData",
    };
    for (const std::string_view text : bad) {
        Progress record = SampleProgress();
        try {
            FromJson(text, record);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const JsonError& error) {
            // The fault belongs to the text as a whole, so no member is named. The number 17 below
            // is the length of "not a JSON object".
            EXPECT_EQ(error.Member(), "") << text;
            EXPECT_EQ(std::string_view(error.what()).substr(0, 17), "not a JSON object") << text;
        }
        EXPECT_EQ(record, SampleProgress()) << text;
    }

    Progress spaced;
    // Blanks, tabs and line ends are accepted between tokens and around the object.
    FromJson(" \t\r\n{ \"Coins\" : 1 ,\n\"Cash\":\t2 }\n", spaced);
    EXPECT_EQ(spaced.Coins, 1);
    EXPECT_EQ(spaced.Cash, 2);
}

TEST(JsonRead, FailedReadChangesNoMemberWhereverTheFaultStands) {
    // Good members before and after the fault, in the text and in the record.
    const std::string_view texts[] = {
        R"({"LevelCompleted":9,"PlayerName":"Zed","Cash":"x","SetPlayerName":false,"Coins":99})",
        R"({"Cash":"x","LevelCompleted":9,"Coins":99,"PlayerName":null})",
        R"({"Coins":99,"PlayerName":"Zed","Cash":5000000000})",
    };
    // The fault in "Cash" comes after, before and between good members. A reader that stored
    // values as it went would leave some of them changed, for example LevelCompleted at 9 in place
    // of 3.
    for (const std::string_view text : texts) {
        Progress record = SampleProgress();
        try {
            FromJson(text, record);
            ADD_FAILURE() << "accepted " << text;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.Member(), "Cash");
        }
        EXPECT_EQ(record, SampleProgress()) << text;
    }

    Everything nested;
    nested.inner = Item{4, 2.0f, "keep"};
    nested.scores = {1, 2};
    const Everything before = nested;
    // The fault sits deep in the second item, behind good values for i, inner, scores and the
    // first item. None of them may reach the record, nested ones included.
    EXPECT_THROW(FromJson(R"({"i":5,"inner":{"value":8,"label":"new"},"scores":[3],)"
                          R"("items":[{"value":1},{"f":"bad"}]})",
                          nested),
                 JsonError);
    ExpectSameRecord(before, nested);

    // Of two faults, the one the record declares first is reported.
    Progress record;
    try {
        // "Cash" comes first in the text, but LevelCompleted comes first in Members, so the error
        // names LevelCompleted.
        FromJson(R"({"Cash":"x","LevelCompleted":"y"})", record);
        ADD_FAILURE();
    } catch (const JsonError& error) {
        EXPECT_EQ(error.Member(), "LevelCompleted");
        EXPECT_STREQ(error.what(),
                     R"(member "LevelCompleted": expected a 32-bit integer, found a string)");
    }
}

TEST(JsonWrite, InvalidUtf8IsWrittenAsReplacementCharacter) {
    Progress record;
    // The literals are split before each "b" because b is a hexadecimal digit and would otherwise
    // become part of the escape in front of it.
    record.PlayerName = std::string(
        "a\xff"
        "b\xc3");
    const std::string text = ToJson(record);
    // Each bad byte, the lone \xff and the unfinished \xc3, becomes one U+FFFD, which is ef bf bd
    // in UTF-8, so the output is valid text that can be read again.
    EXPECT_NE(text.find("\"PlayerName\":\"a\xef\xbf\xbd"
                        "b\xef\xbf\xbd\""),
              std::string::npos)
        << text;
    Progress loaded;
    FromJson(text, loaded);
    // The trip is not lossless for such a string: the record gets the replacement characters, not
    // the bytes it started with.
    EXPECT_EQ(loaded.PlayerName, std::string("a\xef\xbf\xbd"
                                             "b\xef\xbf\xbd"));
}

TEST(JsonWrite, NonFiniteNumberThrowsNamingTheMember) {
    struct Case {
        Everything record;
        std::string_view member;
    };
    // JSON has no form for NaN or infinity, so writing one throws. The path is built as it is for
    // reading, and the bad float in the second item is reported as "items[1].f".
    Everything nan;
    nan.f = std::numeric_limits<float>::quiet_NaN();
    Everything inf;
    inf.d = -std::numeric_limits<double>::infinity();
    Everything deep;
    deep.items = {Item{}, Item{}};
    deep.items[1].f = std::numeric_limits<float>::infinity();
    const Case cases[] = {{nan, "f"}, {inf, "d"}, {deep, "items[1].f"}};
    for (const Case& c : cases) {
        try {
            (void)ToJson(c.record);
            ADD_FAILURE() << c.member;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.Member(), c.member);
        }
    }
}

TEST(JsonWriter, DocumentBuiltTokenByTokenGetsItsCommasWhereTheyBelong) {
    std::string out;
    // The writer appends to the caller's string, so out has to stay alive while tokens are
    // written.
    Writer w(out);
    w.BeginObject();
    w.Key("frame");
    // 2^40 does not fit in 32 bits, which shows that Int takes wider values than the int32_t
    // members of the records.
    w.Int(int64_t{1} << 40);
    w.Key("list");
    w.BeginArray();
    for (int i = 0; i < 3; ++i) {
        // The caller announces each array item with Element and each member with Key; the writer
        // derives the commas from that. The loop gives [], [1] and [2], so a nested array must not
        // upset the commas of the outer one.
        w.Element();
        w.BeginArray();
        // The comma operator puts both calls under the if, so the first inner array stays empty.
        if (i > 0) w.Element(), w.Int(i);
        w.EndArray();
    }
    w.Element();
    w.BeginObject();
    w.EndObject();
    w.Element();
    w.Null();
    w.EndArray();
    w.Key("name");
    w.String("a\"b");
    w.EndObject();
    EXPECT_EQ(out, R"({"frame":1099511627776,"list":[[],[1],[2],{},null],"name":"a\"b"})");
}

TEST(JsonWriter, NumbersArePlainDigitsWhereAPersonReadsThemBest) {
    struct Case {
        double value;
        const char* text;
    };
    // Small and large values switch to an exponent: 0.0001 keeps its digits but 0.00001 becomes
    // "1e-05", and 10000 keeps its digits but 1e15 becomes "1e+15".
    const Case cases[] = {
        {3, "3"},     {-2.5, "-2.5"},  {10000, "10000"},   {0.0001, "0.0001"}, {1234.25, "1234.25"},
        {0.1, "0.1"}, {1e15, "1e+15"}, {0.00001, "1e-05"},
    };
    for (const Case& c : cases) {
        std::string doubleText, floatText;
        Writer(doubleText).Double(c.value);
        // The float needs a path of its own: 0.1f widened to double would need the digits
        // 0.10000000149011612 in place of "0.1".
        Writer(floatText).Float(float(c.value));
        EXPECT_EQ(doubleText, c.text) << c.value;
        EXPECT_EQ(floatText, c.text) << c.value;
    }
}

TEST(JsonRead, DeeplyNestedUnknownMemberIsSkippedWithoutRecursing) {
    // With one call per level, 200000 levels could exhaust the stack, so an unknown value has to
    // be skipped by other means.
    constexpr int kDepth = 200000;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    Progress record;
    FromJson(R"({"junk":)" + deep + R"(,"Coins":3})", record);
    // Coins stands behind the nested value, so finding it shows that the skipping stopped at the
    // right bracket.
    EXPECT_EQ(record.Coins, 3);
    // The same depth with no closing brackets must end in an ordinary error.
    EXPECT_THROW(FromJson(R"({"junk":)" + std::string(kDepth, '['), record), JsonError);
}

TEST(JsonNode, MemberNamesListEachKeyOnceAndRefuseWhatIsNoObject) {
    const engine::json::Document document(R"({"b": 1, "a": {"x": true}, "b": 2})");
    const engine::json::Node root = document.Root();
    // "b" stands twice in the text but is listed once.
    EXPECT_EQ(root.MemberNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root.Find("b").Int(), 2) << "the last of a repeated key";
    EXPECT_TRUE(root.Find("a").Find("x").IsBool());
    EXPECT_FALSE(root.Find("b").IsBool());
    EXPECT_TRUE(root.Find("b").IsNumber());
    // "b" holds a number, and asking it for member names throws instead of giving an empty list.
    EXPECT_THROW(root.Find("b").MemberNames(), JsonError);
}

}  // namespace
