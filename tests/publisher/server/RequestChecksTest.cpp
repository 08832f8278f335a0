// The checks before any handler runs: the strict query reader, the signature and time window, and the
// identity-card number's form and check digit.
#include <gtest/gtest.h>

#include "publisher/server/QueryString.h"
#include "publisher/server/RequestVerifier.h"
#include "publisher/server/Utf8.h"
#include "publisher/wire/IdCardNumber.h"
#include "publisher/wire/MD5Maker.h"

namespace {

using namespace Velmet::server;
using Velmet::wire::IdCardNumber;
using Fault = QueryString::Fault;

// Runs the checks a request meets before a handler sees it, with tables of inputs and the verdict
// each must get. A raw query becomes a QueryString, which holds either decoded pairs or one fault;
// RequestVerifier then judges the parsed query against its package keys and a time handed in by
// the test. UTF-8 validity and the identity-card number are tested by themselves. The current time
// and date are constants here, so results do not depend on the day the tests run.
TEST(QueryString, ReadsPairsStrictly) {
    const struct {
        const char* query;
        Fault fault;
    } cases[] = {
        {"a=1&b=2", Fault::None},
        {"a=1&&b=&c", Fault::None},
        {"", Fault::None},
        {"a=1&a=2", Fault::RepeatedKey},
        {"a=1&%61=2", Fault::RepeatedKey},  // the same key, escaped
        {"a=%4", Fault::BadEscape},
        {"a=%zz", Fault::BadEscape},
        {"%=1", Fault::BadEscape},
        {"=1", Fault::EmptyKey},
        {"a=%C3%28", Fault::NotUtf8},
        {"a=%ED%A0%80", Fault::NotUtf8},  // a surrogate
        {"a=%C0%AF", Fault::NotUtf8},     // an overlong '/'
        {"a=%00", Fault::ControlCharacter},
        {"a=x%0Ay", Fault::ControlCharacter},
        {"a=%7F", Fault::ControlCharacter},
    };
    for (const auto& c : cases) EXPECT_EQ(QueryString::Parse(c.query).fault(), c.fault) << c.query;

    // The query is split before it is unescaped, so the %26 inside code becomes a literal & and
    // does not start a new pair. Both %20 and + turn into a space, and a key without = reads as an
    // empty value.
    const QueryString q = QueryString::Parse("code=NEW%26YEAR%202025&name=%E6%9D%8E+%E5%8D%8E&empty=&bare");
    ASSERT_TRUE(q.ok());
    EXPECT_EQ(q.Get("code"), "NEW&YEAR 2025");
    EXPECT_EQ(q.Get("name"), "李 华");
    EXPECT_EQ(q.Get("empty"), "");
    EXPECT_EQ(q.Get("bare"), "");
    // An absent key is told apart from one that is present but empty: Get gives a false result
    // here, while "empty" and "bare" above give "".
    EXPECT_FALSE(q.Get("missing"));
    EXPECT_EQ(QueryString::Parse("a=1&a=2").faultKey(), "a");
    EXPECT_NE(QueryString::Parse("a=1&a=2").Describe().find("'a'"), std::string::npos);
}

TEST(QueryString, KeepsToItsLimits) {
    QueryString::Limits limits;
    limits.max_length = 64;
    limits.max_keys = 3;
    limits.max_key_bytes = 4;
    limits.max_value_bytes = 5;
    EXPECT_EQ(QueryString::Parse(std::string(65, 'a'), limits).fault(), Fault::TooLong);
    EXPECT_EQ(QueryString::Parse("a=1&b=2&c=3&d=4", limits).fault(), Fault::TooManyKeys);
    EXPECT_EQ(QueryString::Parse("abcde=1", limits).fault(), Fault::KeyTooLong);
    EXPECT_EQ(QueryString::Parse("a=123456", limits).fault(), Fault::ValueTooLong);
    EXPECT_EQ(QueryString::Parse("a=%31%32%33%34%35", limits).fault(), Fault::None);  // counted decoded
    EXPECT_EQ(QueryString::Of("/v1/activity?a=1#frag"), "a=1");
    EXPECT_EQ(QueryString::Of("/v1/activity"), "");
}

TEST(Utf8, TellsWellFormedText) {
    EXPECT_TRUE(Utf8::IsValid("plain"));
    EXPECT_TRUE(Utf8::IsValid("李华 \xF0\x9F\x8E\x81"));
    // The first two bytes of the three-byte character 李, E6 9D 8E.
    EXPECT_FALSE(Utf8::IsValid("\xE6\x9D"));  // cut short
    EXPECT_FALSE(Utf8::IsValid("\x80"));
    EXPECT_FALSE(Utf8::IsValid("\xF4\x90\x80\x80"));  // past U+10FFFF
    // Length counts code points, not bytes: two three-byte characters and one letter are 7 bytes
    // but 3 characters.
    EXPECT_EQ(Utf8::Length("李华a"), 3u);
}

class Verifier : public ::testing::Test {
  protected:
    // A fixed clock passed to Verify, so the window's edges can be tested to the millisecond.
    static constexpr int64_t kNow = 63900000000000;
    // Ten minutes in milliseconds, allowed on either side of kNow.
    static constexpr int64_t kWindow = 600000;
    RequestVerifier verifier{{{"7", "seven-key-0123456789"}}, kWindow};

    // A signed query for package 7, with its time `offset` milliseconds from now.
    static std::string Query(int64_t offset = 0, const std::string& package = "7",
                             const std::string& key = "seven-key-0123456789") {
        const std::string time = std::to_string(kNow + offset);
        return "package_id=" + package + "&time=" + time +
               "&user_id=u1&sign=" + Velmet::wire::MD5Maker::GenerateSignature(package, time, key);
    }
    ApiError Verify(const std::string& query) const {
        return verifier.Verify(QueryString::Parse(query), kNow);
    }
};

TEST_F(Verifier, AcceptsASignedRequestWithinTheWindow) {
    EXPECT_TRUE(Verify(Query()).ok());
    EXPECT_TRUE(Verify(Query(-kWindow)).ok());
    EXPECT_TRUE(Verify(Query(kWindow)).ok());
    EXPECT_TRUE(
        Verify("package_id=7&time=" + std::to_string(kNow) + "&user_id=&sign=" +
               Velmet::wire::MD5Maker::GenerateSignature("7", std::to_string(kNow), "seven-key-0123456789"))
            .ok());
}

TEST_F(Verifier, AGameInAnyTimeZoneIsWithinTheWindowAndNothingBeyondThem) {
    constexpr int64_t kHour = 3600000, kMinute = 60000;
    const struct {
        int64_t offset;  // the game's clock minus the server's UTC clock
        bool accepted;
    } cases[] = {
        {8 * kHour, true},                       // Asia/Shanghai
        {-8 * kHour, true},                      // America/Los_Angeles in winter
        {-7 * kHour + 9 * kMinute, true},        // in summer, a clock nine minutes fast
        {5 * kHour + 45 * kMinute, true},        // Asia/Kathmandu
        {-(9 * kHour + 30 * kMinute), true},     // Pacific/Marquesas
        {14 * kHour + 10 * kMinute, true},       // Pacific/Kiritimati, ten minutes fast
        {-12 * kHour - 10 * kMinute, true},      // the last zone, ten minutes slow
        {14 * kHour + 10 * kMinute + 1, false},  // past the last zone's window
        {-12 * kHour - 10 * kMinute - 1, false},
        {20 * kHour, false},
        {-2 * 24 * kHour, false},  // a request of two days ago
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Verify(Query(c.offset)).ok(), c.accepted) << c.offset / kMinute << " minutes";
        EXPECT_EQ(RequestVerifier::InSomeZone(kNow + c.offset, kNow, kWindow), c.accepted);
    }
}

TEST_F(Verifier, RefusesWithTheStatusAndErrnoOfTheFirstFault) {
    const struct {
        std::string query;
        int status;
        int errno_;
    } cases[] = {
        {Query(RequestVerifier::kEarliestOffset - kWindow - 1), 401, ApiError::kStaleTime},
        {Query(RequestVerifier::kLatestOffset + kWindow + 1), 401, ApiError::kStaleTime},
        {Query(0, "7", "another-key"), 401, ApiError::kBadSignature},
        {Query(0, "8"), 403, ApiError::kUnknownPackage},
        {Query(0, "7/../8"), 400, ApiError::kBadParameter},
        {"package_id=7&time=1&user_id=", 400, ApiError::kMissingParameter},
        {"package_id=7&user_id=&sign=" + std::string(32, 'a'), 400, ApiError::kMissingParameter},
        {"package_id=&time=1&user_id=&sign=" + std::string(32, 'a'), 400, ApiError::kMissingParameter},
        {"package_id=7&time=1&sign=" + std::string(32, 'a'), 400, ApiError::kMissingParameter},
        {"package_id=7&time=-1&user_id=&sign=" + std::string(32, 'a'), 400, ApiError::kBadParameter},
        {"package_id=7&time=1234567890123456789&user_id=&sign=" + std::string(32, 'a'), 400,
         ApiError::kBadParameter},
        {"package_id=7&time=1&user_id=&sign=abc", 400, ApiError::kBadParameter},
        {Query() + "0", 400, ApiError::kBadParameter},
    };
    for (const auto& c : cases) {
        const ApiError e = Verify(c.query);
        EXPECT_EQ(e.status, c.status) << c.query;
        EXPECT_EQ(e.errno_, c.errno_) << c.query << ": " << e.msg;
        EXPECT_FALSE(e.msg.empty());
    }
}

TEST_F(Verifier, SignaturesCompareWholeAndInEitherCase) {
    const std::string s = Velmet::wire::MD5Maker::CalculateMD5("x");
    std::string upper = s;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(RequestVerifier::SameSignature(s, s));
    EXPECT_TRUE(RequestVerifier::SameSignature(s, upper));
    EXPECT_FALSE(RequestVerifier::SameSignature(s, s.substr(0, 31) + (s[31] == '0' ? '1' : '0')));
    EXPECT_FALSE(RequestVerifier::SameSignature(s, s.substr(0, 31)));
    EXPECT_FALSE(RequestVerifier::SameSignature(s, ""));
}

TEST(IdCardNumber, ChecksLengthCharactersBirthDateAndTheMod112CheckDigit) {
    using V = IdCardNumber::Verdict;
    // Held constant so that the row born on 2027-01-01 stays in the future whenever the test runs.
    const std::chrono::year_month_day today{std::chrono::year(2026), std::chrono::month(6),
                                            std::chrono::day(1)};
    const struct {
        const char* number;
        V verdict;
    } cases[] = {
        {"11010519491231002X", V::Valid},
        {"11010519491231002x", V::Valid},
        {"110101199003070038", V::Valid},
        {"440308199901011234", V::Valid},  // check digit 4 by the weights 7 9 10 5 8 4 2 1 6 3 7 9 10 5 8 4 2
        {"110101200002290018", V::Valid},  // 29 February of a leap year
        {"110105194912310021", V::BadCheckDigit},
        {"110101199003070031", V::BadCheckDigit},
        {"440308199901011230", V::BadCheckDigit},
        {"110101190002290011", V::BadBirthDate},  // 1900 was not a leap year
        {"11010118991231001X", V::BadBirthDate},
        {"110101202701010010", V::BadBirthDate},  // after today (each of these has the right check digit)
        {"110101199013070031", V::BadBirthDate},
        {"1101011990030700X0", V::BadCharacters},
        {"11010119900307003 ", V::BadCharacters},
        {"1101011990030700", V::WrongLength},
        {"1101011990030700300", V::WrongLength},
        {"", V::WrongLength},
    };
    for (const auto& c : cases) EXPECT_EQ(IdCardNumber::Check(c.number, today), c.verdict) << c.number;
    // Weighted by the factors listed above, the 17 digits sum to 167; 167 mod 11 is 2, and (12 -
    // 2) mod 11 is 10, written X. For 44030819990101123 the sum is 239, the remainder 8 and the
    // check digit 4.
    EXPECT_EQ(IdCardNumber::CheckCharacter("11010519491231002"), 'X');
    EXPECT_EQ(IdCardNumber::Normalized("11010519491231002x"), "11010519491231002X");
}

}  // namespace
