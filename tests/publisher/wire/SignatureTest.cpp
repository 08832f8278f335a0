/*
 * Checks the digests, time stamps and addresses that make up a signed request against fixed
 * strings. One worked example links the tests: package 7, time 63839664000000 and the key
 * k3y-secret give the signature that the digest test pins and the URL test expects again. The
 * diagnostic and the current time change from run to run, so their tests look at length and
 * characters instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "publisher/client/ApiUrl.h"
#include "publisher/wire/MD5Maker.h"
#include "publisher/wire/RequestTime.h"

using namespace Velmet;
using namespace Velmet::wire;

namespace {

// The signature diagnostic of the account API's documentation: prints "Signature: " and the signature of
// a test package id, the running time in seconds and a test key (not the game's credentials).
void PrintTestSignature() {
    // Set on the first call, so the first signature covers a time close to zero.
    static const auto start = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char running[32];
    std::snprintf(running, sizeof running, "%g", seconds);
    std::printf("Signature: %s\n",
                MD5Maker::GenerateSignature("1", running, "0123456789abcdef0123456789abcdef").c_str());
}

TEST(MD5MakerTest, DigestsMatchTheReferenceSuite) {
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : suite) EXPECT_EQ(MD5Maker::CalculateMD5(input), digest) << input;
    EXPECT_EQ(MD5Maker::GenerateSignature("7", "63839664000000", "k3y-secret"),
              "0a1c30853cbeeb5cf5449bf90a7e0913");  // md5sum of "763839664000000k3y-secret"
}

TEST(MD5MakerTest, TheDiagnosticPrintsOneSignature) {
    testing::internal::CaptureStdout();
    PrintTestSignature();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(out.size(), std::string("Signature: ").size() + 32 + 1) << out;
    EXPECT_EQ(out.rfind("Signature: ", 0), 0u);
    // The prefix takes 11 characters and the digest 32, so the first character that is not a
    // lowercase hex digit is the newline at 11 + 32 = 43.
    EXPECT_EQ(out.find_first_not_of("0123456789abcdef", 11), 43u);
}

TEST(RequestTimeTest, LocalMillisecondsSinceTheYearOne) {
    // 1 January 2024, 00:00 local time at UTC+8, is 2023-12-31 16:00 UTC.
    EXPECT_EQ(RequestTime::FromUnix(1704038400000, 8 * 3600), "63839664000000");
    // Zero shows the bare offset to the Unix epoch; the case above is 1704038400000 + 28800000 for
    // the eight hours + 62135596800000 = 63839664000000.
    EXPECT_EQ(RequestTime::FromUnix(0, 0), "62135596800000");
    const std::string now = RequestTime::Now();
    EXPECT_EQ(now.size(), 14u);
    EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos);
    RequestTime::SetFixedForTests("63839664000000");
    EXPECT_EQ(RequestTime::Now(), "63839664000000");
    // The fixed time is static and would outlive this test, so it is lifted again here.
    RequestTime::SetFixedForTests("");
    EXPECT_NE(RequestTime::Now(), "63839664000000");
}

TEST(ApiUrlTest, EveryRequestListsItsKeysInOrderWithEscapedValues) {
    const ApiUrl::Credentials c{"https://api.example", "7", "k3y-secret"};
    const std::string t = "63839664000000";
    // The signature covers package id, time and key but not the user id or the later parameters,
    // so one value serves every request below.
    const std::string common =
        "?package_id=7&time=63839664000000&user_id=42&sign=0a1c30853cbeeb5cf5449bf90a7e0913";
    EXPECT_EQ(ApiUrl::Login(c, t, "42", "1.0"),
              "https://api.example/v1/user/login" + common + "&game_version=1.0");
    EXPECT_EQ(ApiUrl::Activity(c, t, "42"), "https://api.example/v1/activity" + common);
    EXPECT_EQ(ApiUrl::SetIdCard(c, t, "42", "11010519491231002X", "张 三"),
              "https://api.example/v1/user/setidcard" + common +
                  "&id_card=11010519491231002X&true_name=%E5%BC%A0%20%E4%B8%89");
    EXPECT_EQ(ApiUrl::GiftCode(c, t, "42", "A&B=C"),
              "https://api.example/v1/user/giftcode" + common + "&code=A%26B%3DC");
    EXPECT_NE(ApiUrl::Login(c, t, "", "1.0").find("&user_id=&sign="), std::string::npos);
}

}  // namespace
