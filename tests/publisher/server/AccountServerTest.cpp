// The account server over real HTTPS requests, on SQLite and on PostgreSQL: every endpoint's accepted
// and refused requests, the signature and time window, the real-name check and what it keeps, banners
// with their pictures, gift codes redeemed once per user (also when asked at once), and the request log.
#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <stb_image_write.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "publisher/client/WebTool.h"
#include "publisher/server/Admin.h"
#include "publisher/server/Crypto.h"
#include "publisher/wire/ActivityResponce.h"
#include "publisher/wire/GiftCodeResponce.h"
#include "publisher/wire/LoginResponce.h"
#include "publisher/wire/MD5Maker.h"
#include "publisher/wire/RealNameResponce.h"
#include "publisher/wire/TorvaneResponse.h"
#include "tests/publisher/server/ServerFixture.h"
#include "tests/support/TestPictures.h"

namespace qv::test {
namespace {

using Velmet::ApiUrl;
using Velmet::WebTool;
using Velmet::wire::ActivityResponce;
using Velmet::wire::GiftCodeResponce;
using Velmet::wire::LoginResponce;
using Velmet::wire::RealNameResponce;
using Velmet::wire::TorvaneResponse;

// Reads a reply's envelope. An empty body fails the test but still returns a default envelope, so
// callers can read on without a check. Malformed text gives a default record without failing here,
// which is why callers also look at the status or the data.
template <class T>
TorvaneResponse<T> Envelope(const std::string& body) {
    auto e = WebTool::JsonToObject<TorvaneResponse<T>>(body);
    EXPECT_TRUE(e) << body;
    return e.value_or(TorvaneResponse<T>{});
}

// Reads nothing from data, for error replies where only errno and msg matter.
struct NoEnvelopeData {
    void Visit(Velmet::wire::JsonVisitor&) {}
};

class AccountServer : public ServerTest {
  protected:
    // Returns the id the server answered with, which is a new one when user_id is empty or
    // unknown. Callers must go on with the returned id, not the one they passed.
    std::string LoginAs(const std::string& user_id = "") const {
        const Reply r = Get(Login(user_id));
        EXPECT_EQ(r.status, 200) << r.body;
        return Envelope<LoginResponce>(r.body).data.user_id;
    }
    // Hands back the raw reply, since a refusal may show in the status or only in the envelope.
    Reply SetIdCard(const std::string& user, const std::string& id, const std::string& name) const {
        return Get(ApiUrl::SetIdCard(Signer(), Now(), user, id, name));
    }
    Reply Gift(const std::string& user, const std::string& code) const {
        return Get(ApiUrl::GiftCode(Signer(), Now(), user, code));
    }
    // Expects status 200 even for a code that gives nothing: a used or unknown code is an empty
    // list, not an HTTP error.
    std::vector<GiftCodeResponce> Granted(const std::string& user, const std::string& code) const {
        const Reply r = Gift(user, code);
        EXPECT_EQ(r.status, 200) << r.body;
        return Envelope<std::vector<GiftCodeResponce>>(r.body).data;
    }
    // Every byte the SQLite store has written (the database and its write-ahead log).
    std::string SqliteBytes() const {
        // Recent commits may still be only in the write-ahead log, so the database file alone
        // could miss them. A file that does not exist adds nothing.
        std::string all;
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(settings.SqlitePath() + suffix, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            all += s.str();
        }
        return all;
    }
};

TEST_P(AccountServer, LoginMakesAUserForAnEmptyOrUnknownIdAndKeepsAKnownOne) {
    const Reply first = Get(Login(""));
    ASSERT_EQ(first.status, 200) << first.body;
    const auto e = Envelope<LoginResponce>(first.body);
    EXPECT_EQ(e.errno_, 0);
    EXPECT_TRUE(std::regex_match(e.data.user_id, std::regex("[0-9a-f]{32}"))) << e.data.user_id;
    EXPECT_EQ(e.data.need_real_name, 1);

    EXPECT_EQ(LoginAs(e.data.user_id), e.data.user_id);
    // An unknown id is not adopted: the server makes up its own, so a client cannot choose its id.
    const std::string other = LoginAs("someone-this-server-never-saw");
    EXPECT_NE(other, e.data.user_id);
    EXPECT_NE(other, "someone-this-server-never-saw");
    // A user belongs to the package that made it.
    const Reply eight =
        Get(ApiUrl::Login(Signer("8", "package-eight-signing-key"), Now(), e.data.user_id, "1.0"));
    EXPECT_NE(Envelope<LoginResponce>(eight.body).data.user_id, e.data.user_id);
    // The three are the first user, the one made for the unknown id and the one made for package
    // 8. Logging in again with the first id added none.
    EXPECT_EQ(storage->Counts().users, 3);
}

TEST_P(AccountServer, TheRealNameCheckTakesValidNumbersAndANameAndThenLoginStopsAskingForIt) {
    const std::string user = LoginAs();
    // The passing number stands last because a pass stays with the user, and each refused case
    // expects real_name_passed to be still false. Every refusal here is a 200 with a message. The
    // fifth case has month 13; the sixth has a valid date but ends in 1 where the check character
    // is X. The last shows that a small x is accepted.
    const struct {
        const char* id;
        const char* name;
        int can_entry_game;
        const char* msg;
    } cases[] = {
        {"11010519491231002X", "", 0, "请填写真实姓名"},
        {"11010519491231002X", "　 ", 0, "请填写真实姓名"},
        {"1101051949123100", "李华", 0, "身份证号码应为18位"},
        {"11010519491231002Y", "李华", 0, "身份证号码只能包含数字和末位的X"},
        {"110105194913310021", "李华", 0, "身份证号码中的出生日期有误"},
        {"110105194912310021", "李华", 0, "身份证号码校验位有误"},
        {"11010519491231002x", "李华", 1, "实名认证成功"},
    };
    for (const auto& c : cases) {
        const Reply r = SetIdCard(user, c.id, c.name);
        ASSERT_EQ(r.status, 200) << c.id << " " << r.body;
        const auto e = Envelope<RealNameResponce>(r.body);
        EXPECT_EQ(e.data.can_entry_game, c.can_entry_game) << c.id << " '" << c.name << "'";
        EXPECT_EQ(e.data.msg, c.msg) << c.id;
        EXPECT_EQ(storage->FindUser(user)->real_name_passed, c.can_entry_game == 1) << c.id;
    }
    // The pass belongs to one user: the same id is no longer asked, while a new user still is.
    EXPECT_EQ(Envelope<LoginResponce>(Get(Login(user)).body).data.need_real_name, 0);
    EXPECT_EQ(Envelope<LoginResponce>(Get(Login("")).body).data.need_real_name, 1);
    EXPECT_EQ(storage->Counts().real_name_passed, 1);

    // Only the outcome and a keyed hash are kept: neither the number nor the name is in the store or the
    // request log.
    server->Stop();  // every log line written
    // Only the SQLite files can be read back here, so on PostgreSQL just the log is searched.
    for (const std::string& text :
         {logText.str(), GetParam() == Store::Sqlite ? SqliteBytes() : std::string()}) {
        // The last character is left off so that the number would be found whether it was kept
        // with a small or a capital X.
        EXPECT_EQ(text.find("11010519491231002"), std::string::npos);
        EXPECT_EQ(text.find("李华"), std::string::npos);
        // This is the first character of the name as it stands in a URL, so a logged query string
        // would show up too.
        EXPECT_EQ(text.find("%E6%9D%8E"), std::string::npos);
    }
    if (GetParam() == Store::Sqlite) {
        // The request carried a small x, yet the stored hash is that of the number with a capital
        // X: the number is brought to one form before hashing, and both spellings give the same
        // hash.
        EXPECT_NE(SqliteBytes().find(
                      Velmet::server::Crypto::KeyedHash(settings.id_card_hash_key, "11010519491231002X")),
                  std::string::npos);
    }
}

TEST_P(AccountServer, UserRequestsNeedAUserOfThePackage) {
    const std::string user = LoginAs();
    // The first two name no existing user. The third is properly signed for package 8 but names a
    // user of package 7, and gets the same 404, so the answer does not tell that the id exists
    // elsewhere.
    for (const std::string& target :
         {ApiUrl::SetIdCard(Signer(), Now(), "", "11010519491231002X", "李华"),
          ApiUrl::SetIdCard(Signer(), Now(), "not-a-user", "11010519491231002X", "李华"),
          ApiUrl::GiftCode(Signer("8", "package-eight-signing-key"), Now(), user, "CODE")}) {
        const Reply r = Get(target);
        EXPECT_EQ(r.status, 404) << target;
        const auto e = Envelope<NoEnvelopeData>(r.body);
        EXPECT_EQ(e.errno_, 1007);
        EXPECT_FALSE(e.msg.empty());
    }
    EXPECT_FALSE(storage->FindUser(user)->real_name_passed);
}

// One good login request, changed in one way.
struct Refusal {
    const char* what;
    // Gets the good target and the time it was signed with, and returns the target to send. Cases
    // that need another time or package ignore the good one and build their own.
    std::function<std::string(const std::string& good, const std::string& time)> target;
    int status;
    int errno_;
};

// Changes the first match only. Without a match the text comes back unchanged, so a case whose
// pattern no longer fits sends the good request and fails on its 200.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST_P(AccountServer, EveryBadRequestGetsAnErrorThatSaysWhyAndChangesNothing) {
    const std::string user = LoginAs();
    // Taken after the login above, so that user is already in the count.
    const auto counts = storage->Counts();
    // The errno tells the kinds apart: 1001 for a query that cannot be taken as a whole, 1002 for
    // a missing parameter, 1003 for a badly formed one, 1004 for the package, 1005 for the
    // signature and 1006 for the time. An empty user_id is fine in the good request, but leaving
    // out the key is 1002. Both overlong targets must look the same to the client, whether or not
    // they pass the listener's limit.
    const Refusal cases[] = {
        {"wrong signature",
         [](const std::string& good, const std::string& time) {
             // Same package and time, signed with another key, so only the signature can be at
             // fault.
             return Replace(good, Velmet::wire::MD5Maker::GenerateSignature("7", time, kKey),
                            Velmet::wire::MD5Maker::GenerateSignature("7", time, "another-key-entirely"));
         },
         401, 1005},
        {"signature of another time",
         [](const std::string& good, const std::string& time) {
             // The time is part of what is signed, so moving it by one makes the old signature
             // wrong.
             return Replace(good, "&time=" + time, "&time=" + std::to_string(std::stoll(time) + 1));
         },
         401, 1005},
        {"eleven minutes behind the last time zone",
         [this](const std::string&, const std::string&) {
             // The sent time is a local clock reading without a zone, so the window reaches from
             // UTC-12 to UTC+14 with some minutes to spare. This is 12 * 60 + 11 = 731 minutes
             // behind UTC, just outside.
             return ApiUrl::Login(Signer(), UtcMinutesFromNow(-12 * 60 - 11), "", "1.0");
         },
         401, 1006},
        {"eleven minutes ahead of the first time zone",
         [this](const std::string&, const std::string&) {
             // The other edge: 14 * 60 + 11 = 851 minutes ahead of UTC.
             return ApiUrl::Login(Signer(), UtcMinutesFromNow(14 * 60 + 11), "", "1.0");
         },
         401, 1006},
        {"unknown package",
         [](const std::string&, const std::string& time) {
             // Signed with package 7's key, but the package is looked up first, so the answer is
             // 403 and not 401.
             return ApiUrl::Login({"", "9", kKey}, time, "", "1.0");
         },
         403, 1004},
        {"no sign",
         [](const std::string& good, const std::string& time) {
             return Replace(good, "&sign=" + Velmet::wire::MD5Maker::GenerateSignature("7", time, kKey), "");
         },
         400, 1002},
        {"no time",
         [](const std::string& good, const std::string& time) { return Replace(good, "&time=" + time, ""); },
         400, 1002},
        {"no user_id key",
         [](const std::string& good, const std::string&) { return Replace(good, "&user_id=", ""); }, 400,
         1002},
        {"no game_version",
         [](const std::string& good, const std::string&) { return Replace(good, "&game_version=1.0", ""); },
         400, 1002},
        {"time not digits",
         [](const std::string& good, const std::string& time) {
             // The added letter also breaks the signature, so the 400 shows that the form is
             // checked before the signature.
             return Replace(good, "&time=" + time, "&time=" + time + "a");
         },
         400, 1003},
        {"repeated user_id", [](const std::string& good, const std::string&) { return good + "&user_id=x"; },
         400, 1001},
        {"overlong user_id",
         [](const std::string& good, const std::string&) {
             return Replace(good, "&user_id=", "&user_id=" + std::string(65, 'u'));
         },
         400, 1003},
        {"not UTF-8",
         [](const std::string& good, const std::string&) { return Replace(good, "=1.0", "=1.%FF"); }, 400,
         1001},
        {"control character",
         [](const std::string& good, const std::string&) { return Replace(good, "=1.0", "=1.%01"); }, 400,
         1001},
        {"broken escape",
         [](const std::string& good, const std::string&) { return Replace(good, "=1.0", "=1.%G0"); }, 400,
         1001},
        {"huge query string",
         [](const std::string& good, const std::string&) { return good + "&pad=" + std::string(5000, 'p'); },
         414, 1001},
        {"target past the listener's limit",
         [](const std::string& good, const std::string&) { return good + "&pad=" + std::string(20000, 'p'); },
         414, 1001},
    };
    for (const Refusal& c : cases) {
        // Signed anew for each case, so a slow run cannot push a later request out of the time
        // window.
        const std::string time = Now();
        const std::string good = ApiUrl::Login(Signer(), time, "", "1.0");
        const Reply r = Get(c.target(good, time));
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        const auto e = Envelope<NoEnvelopeData>(r.body);
        EXPECT_EQ(e.errno_, c.errno_) << c.what;
        EXPECT_FALSE(e.msg.empty()) << c.what;
        EXPECT_EQ(r.body.find("user_id\":\""), std::string::npos)
            << c.what << ": no login record with an error";
    }
    // Signatures in capitals are the same signature; a time nine minutes off is within the window.
    const std::string time = Now();
    std::string sign = Velmet::wire::MD5Maker::GenerateSignature("7", time, kKey);
    const std::string lower = sign;
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& ch : sign) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Get(Replace(Login(user, time), lower, sign)).status, 200);
    EXPECT_EQ(Get(ApiUrl::Login(Signer(), MinutesFromNow(-9), user, "1.0")).status, 200);
    const auto after = storage->Counts();
    // The refused logins carried an empty or altered user_id and would each have made a user had
    // they got through. The two accepted ones name the existing user, so the count must not move.
    EXPECT_EQ(after.users, counts.users);
}

TEST_P(AccountServer, SqlLookingTextIsJustText) {
    const std::string sly = "x' OR '1'='1'; DROP TABLE users; --";
    const std::string user = LoginAs();
    Velmet::server::Admin(*storage).AddGiftCode(sly, {{"金币", 1}});
    // Only part of the stored code: it would match something only if its quotes were read as SQL.
    EXPECT_TRUE(Granted(user, "x' OR '1'='1").empty());
    EXPECT_EQ(Granted(user, sly).size(), 1u);
    const std::string other = LoginAs(sly);
    EXPECT_NE(other, sly);
    // Besides counting the two logins, this shows that the users table is still there.
    EXPECT_EQ(storage->Counts().users, 2);
    EXPECT_EQ(SetIdCard(user, sly, sly).status, 400);  // longer than an identity number may be
    // Short enough to pass the length limit on the parameter, so it reaches the real-name check
    // and is refused there with a 200.
    EXPECT_EQ(Envelope<RealNameResponce>(SetIdCard(user, "1' OR 1=1 --", sly).body).data.can_entry_game, 0);
}

TEST_P(AccountServer, BannersComeWithPicturesServedByTheSameServer) {
    // With no banners data is an empty array, not left out or null, so clients can always read a
    // list.
    EXPECT_EQ(Get(ApiUrl::Activity(Signer(), Now(), "")).body, R"({"errno":0,"data":[],"msg":""})");
    Velmet::server::Admin admin(*storage);
    dir.Write("b1.png", Png(64, 32));
    dir.Write("b2.jpg", Jpeg(48, 48));
    // Added out of order on purpose: the last argument decides the place, so banner 1 must come
    // back before banner 2.
    admin.AddActivityWithPicture(dir / "b2.jpg", "https://game.example/2", 2);
    admin.AddActivityWithPicture(dir / "b1.png", "https://game.example/1", 1);
    admin.AddActivityWithUrl("https://cdn.example/3.png", "", 3);

    const auto e = Envelope<std::vector<ActivityResponce>>(Get(ApiUrl::Activity(Signer(), Now(), "")).body);
    ASSERT_EQ(e.data.size(), 3u);
    const std::string origin = "https://127.0.0.1:" + std::to_string(server->Port());
    // A picture is named by the SHA-256 of its bytes, so the expected address can be worked out
    // from the picture alone.
    EXPECT_EQ(e.data[0].img_url,
              origin + "/pictures/" + Velmet::server::Crypto::Sha256(Png(64, 32)) + ".png");
    EXPECT_EQ(e.data[0].jump_url, "https://game.example/1");
    EXPECT_TRUE(e.data[1].img_url.ends_with(".jpg"));
    EXPECT_EQ(e.data[2].img_url, "https://cdn.example/3.png");
    EXPECT_EQ(e.data[2].jump_url, "");

    // Get takes a path on the test server, so the origin is cut off the full address.
    const std::string path = e.data[0].img_url.substr(origin.size());
    const Reply picture = Get(path);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body, Png(64, 32));
    const auto header = [](const Reply& r, const char* name) {
        const auto it = r.headers.find(name);
        return it == r.headers.end() ? std::string() : it->second;
    };
    EXPECT_EQ(header(picture, "Content-Type"), "image/png");
    EXPECT_EQ(header(picture, "Access-Control-Allow-Origin"), "*");
    // A name derived from the content cannot come to mean other bytes, which is what allows
    // clients to cache it for good.
    EXPECT_NE(header(picture, "Cache-Control").find("immutable"), std::string::npos);
    // Sending the ETag back must give a 304 without a body, so an unchanged picture is not
    // transferred again.
    auto again = Client()->Get(path.c_str(), {{"If-None-Match", header(picture, "ETag")}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    // A well-formed name with no picture behind it and a path that climbs out of the pictures get
    // the same 404.
    EXPECT_EQ(Get("/pictures/" + std::string(64, 'a') + ".png").status, 404);
    EXPECT_EQ(Get("/pictures/../publisher.db").status, 404);
}

TEST_P(AccountServer, APublicAddressNamesThePictures) {
    // The address is set between a stop and a new start, so the server that answers below has
    // started with it.
    server->Stop();
    settings.public_url = "https://api.example.com/";
    StartServer();
    dir.Write("b1.png", Png(8, 8));
    Velmet::server::Admin(*storage).AddActivityWithPicture(dir / "b1.png", "", 0);
    const auto e = Envelope<std::vector<ActivityResponce>>(Get(ApiUrl::Activity(Signer(), Now(), "")).body);
    ASSERT_EQ(e.data.size(), 1u);
    // The configured address ends in a slash and the picture path begins with one; the result must
    // have just one between them.
    EXPECT_TRUE(e.data[0].img_url.starts_with("https://api.example.com/pictures/")) << e.data[0].img_url;
}

TEST_P(AccountServer, AGiftCodeIsRedeemedOncePerUser) {
    // The & and the space have to be escaped in the query string; unescaped, the & would cut the
    // code off after NEW.
    Velmet::server::Admin(*storage).AddGiftCode("NEW&YEAR 2025", {{"金币", 100}, {"宝石", 5}});
    const std::string a = LoginAs();
    const std::string b = LoginAs();

    const auto first = Granted(a, "NEW&YEAR 2025");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].product, "金币");
    EXPECT_EQ(first[0].num, 100);
    EXPECT_EQ(first[1].product, "宝石");
    EXPECT_EQ(first[1].num, 5);
    // The second try is told apart from the first only by the empty list and the message, as the
    // status is 200 both times.
    const Reply used = Gift(a, "NEW&YEAR 2025");
    EXPECT_EQ(used.status, 200);
    EXPECT_EQ(Envelope<std::vector<GiftCodeResponce>>(used.body).data.size(), 0u);
    EXPECT_FALSE(Envelope<std::vector<GiftCodeResponce>>(used.body).msg.empty());
    EXPECT_EQ(Granted(b, "NEW&YEAR 2025").size(), 2u);
    // Codes are compared with case, and an empty code is answered like an unknown one.
    EXPECT_TRUE(Granted(b, "new&year 2025").empty());
    EXPECT_TRUE(Granted(b, "").empty());
    // One for each user; the repeated, misspelt and empty codes recorded nothing.
    EXPECT_EQ(storage->Counts().redemptions, 2);
}

TEST_P(AccountServer, RequestsForOneCodeAndUserAtOnceRedeemItOnce) {
    Velmet::server::Admin(*storage).AddGiftCode("RACE", {{"金币", 1}});
    const std::string user = LoginAs();
    constexpr int kClients = 24;
    std::atomic<int> granted = 0, answered = 0;
    std::atomic<bool> go = false;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        // Each thread makes its client and signs its target before waiting on go, so that the
        // requests leave as close together as possible and really compete.
        clients.emplace_back([&] {
            auto client = Client();
            const std::string target = ApiUrl::GiftCode(Signer(), Now(), user, "RACE");
            while (!go) std::this_thread::yield();
            auto res = client->Get(target.c_str());
            // Runs on a client thread, so a failed request is only left uncounted here and shows
            // up in the check on answered after the join.
            if (!res || res->status != 200) return;
            ++answered;
            if (!Envelope<std::vector<GiftCodeResponce>>(res->body).data.empty()) ++granted;
        });
    }
    go = true;
    for (auto& t : clients) t.join();
    // The 23 losers must get an ordinary 200 with an empty list, not an error from a conflict in
    // the store.
    EXPECT_EQ(answered, kClients);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(storage->Counts().redemptions, 1);
}

// On PostgreSQL a returning player's login is looked up on its loop's own connection, batched, and
// holds no pool thread; the server stops cleanly with such lookups out.
TEST_P(AccountServer, ReturningLoginsHoldNoPoolThreadOnPostgreSQLAndAStopWithLookupsOutEndsCleanly) {
    const std::string user = LoginAs();
    // The returned id, not "not-yet-known", goes into stranger, so both ids are known by the time
    // the threads start.
    const std::string stranger = LoginAs("not-yet-known");  // the ordinary way: a new user
    constexpr int kClients = 16, kEach = 10;
    std::atomic<int> same = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&] {
            auto client = Client();
            for (int n = 0; n < kEach; ++n) {
                // Odd rounds ask for user and even ones for stranger, so an answer mixed up
                // between lookups in the same batch would be noticed.
                auto res = client->Get(Login(n % 2 ? user : stranger).c_str());
                if (res && res->status == 200 &&
                    Envelope<LoginResponce>(res->body).data.user_id == (n % 2 ? user : stranger))
                    ++same;
            }
        });
    for (auto& t : clients) t.join();
    EXPECT_EQ(same, kClients * kEach);
    EXPECT_EQ(storage->Counts().users, 2);
    // Metrics are served over plain HTTP on a port of their own.
    httplib::Client metrics("127.0.0.1", server->MetricsPort());
    const auto m = metrics.Get("/metrics");
    ASSERT_TRUE(m);
    const bool postgres = GetParam() == Store::Postgres;
    // The expected total is 16 * 10 = 160 on PostgreSQL, so the two logins that made users do not
    // count, and 0 on SQLite, which does not look logins up this way.
    EXPECT_NE(
        m->body.find("publisher_storage_later_total " + std::to_string(postgres ? kClients * kEach : 0)),
        std::string::npos)
        << m->body;

    std::atomic<bool> stop = false;
    clients.clear();
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&] {
            auto client = Client();
            // Connections the stopped loops took in are closed only when the server goes.
            client->set_connection_timeout(1, 0);
            client->set_read_timeout(1, 0);
            while (!stop) client->Get(Login(user).c_str());
        });
    // Gives the threads time to have logins under way when Stop is called. The flag is set only
    // after Stop returns, so requests keep arriving while the server shuts down.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server->Stop();
    stop = true;
    // The one-second time-outs bound this wait, since a request may never be answered once the
    // server has stopped.
    for (auto& t : clients) t.join();
}

TEST_P(AccountServer, PreflightsHealthAndRefusedMethodsAnswerWithCrossOriginHeaders) {
    auto options = Client()->Options("/v1/user/login");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->status, 200);
    EXPECT_TRUE(options->body.empty());
    const std::pair<const char*, const char*> cors[] = {
        {"Access-Control-Allow-Origin", "*"},
        {"Access-Control-Allow-Methods", "GET,HEAD,OPTIONS,POST,PUT"},
        {"Access-Control-Allow-Headers", "Origin, X-Requested-With, Content-Type, Accept, Authorization"}};
    // Exactly one of each header is required, since browsers reject a reply that repeats
    // Access-Control-Allow-Origin. A failed ASSERT leaves only this lambda, not the test.
    const auto expectCors = [&](const httplib::Headers& headers, const char* what) {
        for (const auto& [name, value] : cors) {
            ASSERT_EQ(headers.count(name), 1u) << what << " " << name;
            EXPECT_EQ(headers.find(name)->second, value) << what;
        }
    };
    expectCors(options->headers, "OPTIONS");
    expectCors(Get(Login()).headers, "login");

    const Reply health = Get("/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, std::string(R"({"status":"ok","storage":")") +
                               (GetParam() == Store::Sqlite ? "sqlite" : "postgresql") + "\"}");

    // The target is a good, signed login, so only the method can be the reason for the 405.
    auto post = Client()->Post(Login().c_str(), "{}", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(Envelope<NoEnvelopeData>(post->body).errno_, 1405);
    expectCors(post->headers, "POST");
    const Reply missing = Get("/v1/user/nothing");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(Envelope<NoEnvelopeData>(missing.body).errno_, 1404);
    // The one user comes from the GET login in the header check; the preflight and the POST made
    // none.
    EXPECT_EQ(storage->Counts().users, 1);
}

TEST_P(AccountServer, SlowClientsDoNotHoldUpOthers) {
    // Connections that open and then send nothing, or half a request.
    std::vector<int> slow;
    // Even connections stay silent and odd ones stop within the TLS handshake, so both kinds of
    // waiting are covered.
    for (int i = 0; i < 6; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server->Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        if (i % 2) ::send(fd, "\x16\x03\x01", 3, 0);  // the start of a TLS hello, never finished
        slow.push_back(fd);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Get(Login()).status, 200);
    // Well before the slow clients' read time-out (5 s) would free their threads.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // Closed only after the measurement, so all six stay open while the logins run.
    for (const int fd : slow) ::close(fd);
}

// A picture of noise, which does not compress: megabytes.
std::string NoisePng(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // The fixed start value gives the same picture on every call, which lets a test make it again
    // to compare sizes.
    uint32_t x = 12345;
    // Takes the top byte of each step, because the low bits of such a generator repeat after a
    // short period and would compress.
    for (unsigned char& c : rgb) c = static_cast<unsigned char>((x = x * 1664525u + 1013904223u) >> 24);
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, width, height, 3, rgb.data(), width * 3);
    return out;
}

// Asks for `target` over TLS, reads the start of the reply and goes: closed, or reset.
void RequestAndVanish(int port, const std::string& target, bool reset) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    ASSERT_EQ(SSL_connect(ssl), 1);
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    SSL_write(ssl, request.data(), static_cast<int>(request.size()));
    char start[256];
    // Waits for the first bytes, up to 256, so the reply has begun before the connection goes.
    SSL_read(ssl, start, sizeof start);
    // Lingering for zero seconds makes close drop the connection with a reset instead of the
    // normal ending, so the server's next writes fail differently.
    const linger now{1, 0};
    if (reset) ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd);
    // The socket is closed first and without SSL_shutdown, so the server gets no TLS goodbye.
    // SSL_free does not close a descriptor set by SSL_set_fd, so it is not closed twice.
    SSL_free(ssl);
    SSL_CTX_free(ctx);
}

TEST_P(AccountServer, AClientThatGoesAwayMidReplyDoesNotEndTheServer) {
    // 1600 * 1200 * 3 is 5,760,000 bytes of noise, large enough that the server should still be
    // writing when the client leaves.
    dir.Write("big.png", NoisePng(1600, 1200));
    Velmet::server::Admin(*storage).AddActivityWithPicture(dir / "big.png", "", 0);
    const auto e = Envelope<std::vector<ActivityResponce>>(Get(ApiUrl::Activity(Signer(), Now(), "")).body);
    ASSERT_EQ(e.data.size(), 1u);
    const std::string path = e.data[0].img_url.substr(e.data[0].img_url.find("/pictures/"));
    // Two rounds of each: even ones close, odd ones reset.
    for (int i = 0; i < 4; ++i) RequestAndVanish(server->Port(), path, i % 2 == 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the server's writes meet the reset
    EXPECT_EQ(Get("/health").status, 200);
    // A full-length picture afterwards shows that the broken transfers left nothing cut short for
    // the next client.
    EXPECT_EQ(Get(path).body.size(), NoisePng(1600, 1200).size());
}

TEST_P(AccountServer, TheRequestLogHasOneLinePerRequestAndNoSecrets) {
    Velmet::server::Admin(*storage).AddGiftCode("SECRET-GIFT", {{"金币", 1}});
    const std::string user = LoginAs();
    SetIdCard(user, "11010519491231002X", "李华");
    Gift(user, "SECRET-GIFT");
    Get("/health");
    // The extra f makes the signature one character too long, so it is refused for its form, with
    // 400 and 1003, before it is compared.
    Get(Replace(Login(user), "&sign=", "&sign=f"));
    server->Stop();  // every line written

    std::vector<std::string> lines;
    std::istringstream in(logText.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The five are login, identity check, gift code, health and the refused login, in the order
    // they were sent; the indexes below rely on it.
    ASSERT_EQ(lines.size(), 5u) << logText.str();
    EXPECT_NE(lines[0].find(R"("method":"GET","path":"/v1/user/login","status":200,"errno":0)"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(R"("package_id":"7")"), std::string::npos);
    EXPECT_NE(lines[2].find(R"("user_id":")" + user + "\""), std::string::npos);
    EXPECT_NE(lines[4].find(R"("status":400,"errno":1003)"), std::string::npos) << lines[4];
    // The question mark stands for query strings as a whole: none may be logged, as they carry the
    // signature, names and codes. %E6 is how the escaped name begins.
    for (const char* secret : {kKey, "sign", "SECRET-GIFT", "11010519491231002X", "李华", "%E6", "?"})
        EXPECT_EQ(logText.str().find(secret), std::string::npos) << secret;
}

// Runs every AccountServer test once on each store, so a difference between the two shows up as a
// failure on one side only.
INSTANTIATE_TEST_SUITE_P(Stores, AccountServer, ::testing::Values(Store::Sqlite, Store::Postgres), StoreName);

}  // namespace
}  // namespace qv::test
