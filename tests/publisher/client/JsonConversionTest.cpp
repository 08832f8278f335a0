/*
 * Checks how records turn into JSON text and back, how plain text replies read as numbers and
 * booleans, and how response headers become dates and sizes. The local records name their members
 * in Visit, which serves reading and writing alike. Reading is forgiving: a value that does not
 * fit leaves the member's default in place. One test holds the direct writer against the one that
 * goes through the JSON library, byte for byte.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "publisher/client/ApiTool.h"
#include "publisher/client/HeadResponse.h"
#include "publisher/client/WebResponse.h"
#include "publisher/client/WebTool.h"
#include "publisher/wire/ActivityResponce.h"
#include "publisher/wire/ErrorResponse.h"
#include "publisher/wire/LoginResponce.h"
#include "publisher/wire/TorvaneResponse.h"

using namespace Velmet;

namespace {

struct Inner {
    int32_t n = 7;
    std::vector<std::string> tags;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "n", n);
        JsonMember(v, "tags", tags);
    }
};

// Defaults such as -1, "none" and Inner's 7 differ from zero and empty, so a kept default can be
// told from a cleared member.
struct Sample {
    bool flag = false;
    int32_t count = -1;
    int64_t big = 0;
    uint64_t id = 0;
    double ratio = 0.5;
    std::string name = "none";
    Inner inner;
    std::vector<Inner> list;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "flag", flag);
        JsonMember(v, "count", count);
        JsonMember(v, "big", big);
        JsonMember(v, "id", id);
        JsonMember(v, "ratio", ratio);
        JsonMember(v, "name", name);
        JsonMember(v, "inner", inner);
        JsonMember(v, "list", list);
    }
};

TEST(JsonConversion, MembersMapByExactNameAndAbsentOrMismatchedOnesKeepTheirDefaults) {
    const auto s = WebTool::JsonToObject<Sample>(R"({
        "flag": true, "Count": 3, "big": -9000000000, "id": 18446744073709551615, "ratio": 2,
        "inner": {"tags": ["a", 5, "b"]}, "list": [{"n": 1}, {"n": "x"}], "extra": [1, 2]
    })");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, -1);  // "Count" is another member
    EXPECT_EQ(s->big, -9000000000);
    EXPECT_EQ(s->id, 18446744073709551615ull);
    EXPECT_EQ(s->ratio, 2.0);
    EXPECT_EQ(s->name, "none");
    EXPECT_EQ(s->inner.n, 7);
    // The 5 is not text but still takes its place: the list keeps three entries, the middle one
    // empty.
    EXPECT_EQ(s->inner.tags, (std::vector<std::string>{"a", "", "b"}));
    ASSERT_EQ(s->list.size(), 2u);
    EXPECT_EQ(s->list[0].n, 1);
    EXPECT_EQ(s->list[1].n, 7);

    // 2147483648 is one more than INT32_MAX and is refused, not wrapped, while -2147483648 just
    // fits. A fraction, a quoted number, null and true are other kinds of value, so -1 stays.
    struct Case {
        const char* json;
        int32_t count;
    } kinds[] = {{R"({"count": 2147483648})", -1}, {R"({"count": -2147483648})", INT32_MIN},
                 {R"({"count": 1.5})", -1},        {R"({"count": "3"})", -1},
                 {R"({"count": null})", -1},       {R"({"count": true})", -1}};
    for (const Case& c : kinds) EXPECT_EQ(WebTool::JsonToObject<Sample>(c.json)->count, c.count) << c.json;
}

TEST(JsonConversion, EmptyTextGivesNoRecordAndMalformedTextADefaultOne) {
    for (const char* empty : {"", "  \n\t"}) EXPECT_FALSE(WebTool::JsonToObject<Sample>(empty)) << empty;
    // With trailing text the valid object before it is dropped too, so count is -1 and not 1.
    for (const char* bad : {"{", "not json", "[1, 2]", "42", "\"text\"", "{\"count\": 1} trailing", "null",
                            "{\"count\": 1e400}"}) {
        const auto s = WebTool::JsonToObject<Sample>(bad);
        ASSERT_TRUE(s) << bad;
        EXPECT_EQ(s->count, -1) << bad;
        EXPECT_EQ(s->name, "none") << bad;
    }
    EXPECT_FALSE(ApiTool::JsonToObject<ErrorResponse>(""));
    EXPECT_EQ(ApiTool::JsonToObject<ErrorResponse>("oops")->error, "");
}

TEST(JsonConversion, TopLevelArraysAreReadThroughTheListWrapper) {
    const auto ints = WebTool::JsonToArray<int32_t>("[1, 2]");
    EXPECT_EQ(ints.list, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ints.error, "");
    EXPECT_TRUE(WebTool::JsonToArray<int32_t>("not json").list.empty());
    EXPECT_TRUE(WebTool::JsonToArray<int32_t>("").list.empty());
    // ApiTool hands back the vector itself, without a wrapper, and the empty object still makes a
    // record with empty texts.
    const auto records = ApiTool::JsonToArray<ActivityResponce>(R"([{"img_url": "a", "jump_url": "b"}, {}])");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].jump_url, "b");
    EXPECT_EQ(records[1].img_url, "");
}

TEST(JsonConversion, RecordsWriteCompactlyInDeclarationOrder) {
    Sample s;
    s.name = "李\"x";
    s.inner.tags = {"t"};
    s.list.resize(1);
    EXPECT_EQ(
        WebTool::ToJson(s),
        R"({"flag":false,"count":-1,"big":0,"id":0,"ratio":0.5,"name":"李\"x","inner":{"n":7,"tags":["t"]},)"
        R"("list":[{"n":7,"tags":[]}]})");
    ErrorResponse bad;
    bad.error = "\xff\xfe";  // not UTF-8: written, not thrown
    // Each of the two bad bytes becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(ApiTool::ToJson(bad), "{\"error\":\"\xef\xbf\xbd\xef\xbf\xbd\"}");
    TorvaneResponse<LoginResponce> envelope;
    envelope.errno_ = 3;
    const std::string text = ApiTool::ToJson(envelope);
    // Searching backwards from position 0 can match only at the start, so this pins the prefix and
    // leaves the remaining login members open.
    EXPECT_EQ(text.rfind(R"({"errno":3,"data":{"need_real_name":0,"user_id":"",)", 0), 0u) << text;
    EXPECT_EQ(ApiTool::JsonToObject<TorvaneResponse<LoginResponce>>(text)->errno_, 3);
}

// Has no floating-point member, unlike Sample, so the direct writer itself is compared, on nested
// lists and lists of records too.
struct Texts {
    std::string a, b;
    int32_t small = 0;
    int64_t wide = 0;
    uint64_t huge = 0;
    std::vector<std::vector<std::string>> nested;
    std::vector<Inner> inners;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "a", a);
        JsonMember(v, "b", b);
        JsonMember(v, "small", small);
        JsonMember(v, "wide", wide);
        JsonMember(v, "huge", huge);
        JsonMember(v, "nested", nested);
        JsonMember(v, "inners", inners);
    }
};

TEST(JsonConversion, TheDirectWriterWritesWhatTheJsonLibraryWrites) {
    // The explicit length of 5 keeps the zero byte and the x after it, which a plain literal would
    // lose.
    const std::string texts[] = {
        "", "plain", "李华 礼包码", "\xF0\x9F\x8E\x81 gift", "https://a.example/p?x=1&y=2", "\x7F",
        // Not plain: escaped, or not UTF-8 (overlong, surrogate, past U+10FFFF, cut short).
        "tab\there", "quote\"", "back\\slash", std::string("nul\0x", 5), "\xC0\x80", "\xED\xA0\x80",
        "\xF4\x90\x80\x80", "\xE6\x9D", "\xFF"};
    // Each text is tried as a member, in a list of lists and in a record's own list, while the
    // integers sit at the ends of their ranges.
    for (const std::string& a : texts) {
        Texts t;
        t.a = a;
        t.b = std::string(1, 'b');
        t.small = INT32_MIN;
        t.wide = INT64_MIN;
        t.huge = UINT64_MAX;
        t.nested = {{}, {a, "x"}};
        t.inners = {Inner{}, Inner{-3, {a}}};
        const wire::JsonSlot slot = wire::SlotOf(t);
        EXPECT_EQ(wire::WriteJson(slot), wire::WriteJsonThroughTree(slot)) << a;
        TorvaneResponse<std::vector<ActivityResponce>> reply;
        reply.data = {ActivityResponce{a, "https://x"}, ActivityResponce{}};
        EXPECT_EQ(wire::WriteJson(wire::SlotOf(reply)), wire::WriteJsonThroughTree(wire::SlotOf(reply))) << a;
    }
    Sample withDouble;  // floating-point numbers take the library's way
    EXPECT_EQ(WebTool::ToJson(withDouble), wire::WriteJsonThroughTree(wire::SlotOf(withDouble)));
}

TEST(TextReadings, IntegersAndBooleansReadLikeTheServerWritesThem) {
    // The whole text has to be one integer with at most one sign; blanks around it are allowed.
    // Otherwise the given fallback comes back.
    EXPECT_EQ(WebTool::Parse("12a", 5), 5);
    EXPECT_EQ(ApiTool::ParseInt(" -12 ", 5), -12);
    EXPECT_EQ(WebTool::Parse("+7", 5), 7);
    for (const char* bad : {"", "+-7", "--7", "2147483648", "1.0", "0x10", "1 2"})
        EXPECT_EQ(WebTool::Parse(bad, 5), 5) << bad;

    WebResponse r;
    // Numbers fall back to 0 and booleans to false. -3 has no unsigned reading,
    // 18446744073709551615 fits only the 64-bit one, and 1 is not true, while capitals and a
    // trailing blank do not matter.
    struct Case {
        const char* data;
        int asInt;
        uint64_t asInt64;
        bool asBool;
    } cases[] = {{"abc", 0, 0, false},
                 {"true", 0, 0, true},
                 {"TRUE ", 0, 0, true},
                 {"1", 1, 1, false},
                 {"False", 0, 0, false},
                 {"-3", -3, 0, false},
                 {"18446744073709551615", 0, UINT64_MAX, false}};
    for (const Case& c : cases) {
        r.data = c.data;
        EXPECT_EQ(r.GetInt(), c.asInt) << c.data;
        EXPECT_EQ(r.GetInt64(), c.asInt64) << c.data;
        EXPECT_EQ(r.GetBool(), c.asBool) << c.data;
    }
    r.data = R"({"item": 3})";
    EXPECT_EQ(r.GetData<ErrorResponse>()->error, "");
}

TEST(HeadReadings, DatesAndSizesFallBackWhenTheyDoNotParse) {
    using namespace std::chrono;
    const auto h = HeadResponse::From(200, "Sun, 06 Nov 1994 08:49:37 GMT", "1234", "image/png");
    EXPECT_TRUE(h.success);
    EXPECT_EQ(h.last_edit, sys_seconds(sys_days(1994y / November / 6) + 8h + 49min + 37s));
    EXPECT_EQ(h.size, 1234);
    EXPECT_EQ(h.content_type, "image/png");
    // The older RFC 850 and asctime forms must give the same instant as the usual one; the
    // two-digit 94 means 1994.
    EXPECT_EQ(HeadResponse::ParseDate("Sunday, 06-Nov-94 08:49:37 GMT"), h.last_edit);
    EXPECT_EQ(HeadResponse::ParseDate("Sun Nov  6 08:49:37 1994"), h.last_edit);
    // An unreadable date or size does not fail the call: each gets its own fallback.
    const auto bad = HeadResponse::From(404, "yesterday", "big", "");
    EXPECT_FALSE(bad.success);
    EXPECT_EQ(bad.last_edit, HeadResponse::MinDate());
    EXPECT_EQ(bad.size, 0);
}

}  // namespace
