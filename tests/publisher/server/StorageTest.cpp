// The store behind one interface, on SQLite and PostgreSQL alike: the schema made and brought up to
// date at start, what it keeps, and redemptions that hold once per user whatever runs at once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "publisher/server/PostgresStorage.h"
#include "publisher/server/Schema.h"
#include "publisher/server/SqliteStorage.h"
#include "tests/publisher/server/ServerFixture.h"

namespace qv::test {
namespace {

using namespace Velmet::server;

// Appended rather than "u" + ..., which GCC 12 at -O3 takes for an overlapping copy (-Wrestrict) when it
// inlines the concatenation into the threads' lambda.
std::string RaceUser(int u) {
    // Appending in steps gives the names the race test uses: RaceUser(3) is "u3".
    std::string name = "u";
    name += std::to_string(u);
    return name;
}

// Runs against both stores through the Storage interface. Open constructs a store directly,
// leaving out the migration that OpenStorage performs, so a test can hold a database at an older
// schema version first.
class StorageTest : public qv::test::StoreTest {
  protected:
    std::unique_ptr<Storage> Open() const {
        // An empty database setting selects the SQLite file; a setting with text is passed to
        // PostgreSQL.
        if (settings.database.empty()) return std::make_unique<SqliteStorage>(settings.SqlitePath(), 4);
        return std::make_unique<PostgresStorage>(settings.database, 4);
    }
    // MigrateTo is called on the concrete stores, not on Storage. A dynamic_cast of a pointer
    // gives null for the wrong type, so only the branch that matches the open store runs.
    void MigrateTo(Storage& s, int version) const {
        if (auto* sqlite = dynamic_cast<SqliteStorage*>(&s)) sqlite->MigrateTo(version);
        if (auto* postgres = dynamic_cast<PostgresStorage*>(&s)) postgres->MigrateTo(version);
    }
};

TEST_P(StorageTest, TheSchemaIsMadeAtStartBroughtUpToDateAndANewerOneIsRefused) {
    {
        // The inner block destroys this store before OpenStorage opens the same database again.
        auto s = Open();
        MigrateTo(*s, 1);
        EXPECT_EQ(s->SchemaVersion(), 1);
        // Written under version 1, so that finding u1 after the upgrade shows that migrating keeps
        // existing rows.
        s->CreateUser({"u1", "7", false}, "1.0");
    }
    auto s = OpenStorage(StorageOf());  // migrates
    EXPECT_EQ(s->SchemaVersion(), Schema::Latest());
    // With a latest version of 1 the upgrade above would have no step to run and would prove
    // nothing.
    EXPECT_GE(Schema::Latest(), 2);
    EXPECT_TRUE(s->FindUser("u1"));
    s->Migrate();  // again: nothing to do
    EXPECT_EQ(s->SchemaVersion(), Schema::Latest());
    EXPECT_TRUE(s->Healthy());
    EXPECT_EQ(s->Kind(), GetParam() == Store::Sqlite ? "sqlite" : "postgresql");

    // A database a later server has moved on: this one must not touch it.
    s.reset();
    // One past the newest version this build knows: if Latest() were 2, the table would now say 3.
    const std::string bump = "UPDATE schema_version SET version = " + std::to_string(Schema::Latest() + 1);
    // The version is changed with plain SQL, behind the Storage interface, after the store was
    // closed.
    if (GetParam() == Store::Sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(settings.SqlitePath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, bump.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    } else {
        PostgresCluster::Execute(settings.database, bump);
    }
    // Caught by hand instead of with EXPECT_THROW, because the wording of the error is checked as
    // well as its type.
    try {
        OpenStorage(StorageOf());
        ADD_FAILURE() << "a newer schema was taken";
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("newer than this server's"), std::string::npos) << e.what();
    }
}

TEST_P(StorageTest, UsersActivitiesAndPicturesAreKeptAsGiven) {
    auto s = OpenStorage(StorageOf());
    EXPECT_FALSE(s->FindUser("nobody"));
    // Spliced into a statement as text, the quote would end the literal and the rest would run as
    // SQL. Bound as a value it is just an odd id, and the users table is still there for the
    // lookups below.
    const std::string sly = "Robert'); DROP TABLE users;--";
    s->CreateUser({sly, "7", false}, "1.0 ' OR 1=1");
    ASSERT_TRUE(s->FindUser(sly));
    EXPECT_EQ(s->FindUser(sly)->package_id, "7");
    EXPECT_FALSE(s->FindUser(sly)->real_name_passed);
    s->RecordRealName(sly, "hash");
    EXPECT_TRUE(s->FindUser(sly)->real_name_passed);
    EXPECT_THROW(s->CreateUser({sly, "7", false}, ""), StorageError);  // ids are unique

    // The length is given because the bytes contain zeros: built from the pointer alone, the
    // string would stop after the first 4 of its 13 bytes.
    const std::string bytes("\x89PNG\0\xff\0binary", 13);
    s->PutPicture("p.png", {"image/png", bytes});
    s->PutPicture("p.png", {"image/jpeg", "other"});  // a name keeps its first picture
    ASSERT_TRUE(s->GetPicture("p.png"));
    EXPECT_EQ(s->GetPicture("p.png")->bytes, bytes);
    EXPECT_EQ(s->GetPicture("p.png")->content_type, "image/png");
    EXPECT_FALSE(s->GetPicture("q.png"));

    // Added out of order on purpose, with second fields 5, 1 and 5. The list must come back as
    // first, late, tie: ascending by that field, and equal values in the order they were added.
    const int64_t late = s->AddActivity({0, 5, "p.png", "", "https://a.example/late"});
    const int64_t first = s->AddActivity({0, 1, "", "https://cdn.example/1.png", ""});
    const int64_t tie = s->AddActivity({0, 5, "", "https://cdn.example/tie.png", "https://a.example/tie"});
    const auto list = s->Activities();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, first);
    EXPECT_EQ(list[1].id, late);
    EXPECT_EQ(list[1].picture, "p.png");
    EXPECT_EQ(list[2].id, tie);
    EXPECT_EQ(list[2].jump_url, "https://a.example/tie");
    EXPECT_TRUE(s->RemoveActivity(late));
    // The second removal finds no such row and reports false instead of throwing.
    EXPECT_FALSE(s->RemoveActivity(late));
    EXPECT_EQ(s->Activities().size(), 2u);
    EXPECT_THROW(s->AddActivity({0, 0, "missing.png", "", ""}), StorageError);  // pictures must exist
}

TEST_P(StorageTest, GiftCodesGrantTheirProductsOncePerUser) {
    auto s = OpenStorage(StorageOf());
    s->CreateUser({"a", "7", false}, "");
    s->CreateUser({"b", "7", false}, "");
    ASSERT_TRUE(s->AddGiftCode({"SPRING", {{"金币", 100}, {"宝石", 5}}, 0}));
    // A repeated code is refused and leaves the stored one alone: the redemption below still
    // yields two products, not the single one offered here.
    EXPECT_FALSE(s->AddGiftCode({"SPRING", {{"金币", 1}}, 0}));

    const auto granted = s->Redeem("SPRING", "a");
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted[0].product, "金币");
    EXPECT_EQ(granted[1].num, 5);
    // An empty list is the answer for a code already used by this user, and also for an unknown
    // code.
    EXPECT_TRUE(s->Redeem("SPRING", "a").empty());
    EXPECT_EQ(s->Redeem("SPRING", "b").size(), 2u);
    // Codes are compared with case, so the lower-case spelling is unknown.
    EXPECT_TRUE(s->Redeem("spring", "b").empty());
    EXPECT_TRUE(s->Redeem("' OR ''='", "b").empty());
    // An unknown user is an error, unlike an unknown code, which only grants nothing.
    EXPECT_THROW(s->Redeem("SPRING", "not-a-user"), StorageError);  // redemptions belong to users

    const auto codes = s->GiftCodes();
    ASSERT_EQ(codes.size(), 1u);
    // Six attempts were made and two granted something, one for each user; the others add nothing
    // to the count.
    EXPECT_EQ(codes[0].redemptions, 2);
    ASSERT_EQ(codes[0].products.size(), 2u);
    EXPECT_EQ(codes[0].products[0].product, "金币");
    const StoredCounts n = s->Counts();
    EXPECT_EQ(n.users, 2);
    EXPECT_EQ(n.gift_codes, 1);
    EXPECT_EQ(n.redemptions, 2);
}

TEST_P(StorageTest, ConcurrentRedemptionsOfOneCodeByOneUserGrantItOnce) {
    auto s = OpenStorage(StorageOf());
    // Each of the 16 threads tries all 4 users, so every user sees 16 attempts, of which one may
    // grant.
    constexpr int kUsers = 4, kThreads = 16;
    for (int u = 0; u < kUsers; ++u) s->CreateUser({RaceUser(u), "7", false}, "");
    ASSERT_TRUE(s->AddGiftCode({"RACE", {{"金币", 1}}, 0}));
    std::atomic<int> granted[kUsers] = {};
    // Holds the threads back until all are started, so that their calls overlap instead of running
    // one after another.
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The loop variable t is captured by value because it changes while threads start. The
        // rest is captured by reference, which holds because the threads are joined before those
        // locals go away.
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int round = 0; round < kUsers; ++round) {
                // Shifts the starting user per thread: thread 5 goes through 1, 2, 3, 0. Threads
                // 0, 4, 8 and 12 all begin with user 0, so four compete for the same user from the
                // start.
                const int u = (t + round) % kUsers;
                if (!s->Redeem("RACE", RaceUser(u)).empty()) ++granted[u];
            }
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    for (int u = 0; u < kUsers; ++u) EXPECT_EQ(granted[u], 1) << "user " << u;
    // The stored rows must agree with what callers were told: 4 grants, 4 redemptions.
    EXPECT_EQ(s->Counts().redemptions, kUsers);
}

TEST_P(StorageTest, UsersMadeAtOnceAreAllKeptAndATakenIdFailsAlone) {
    auto s = OpenStorage(StorageOf());
    s->CreateUser({"taken", "7", false}, "");
    constexpr int kThreads = 16, kEach = 20;
    std::atomic<int> failed = 0;
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                // One thread asks once for the id that exists, among its own new ones.
                std::string id(1, 'u');
                id += std::to_string(t);
                id += '-';
                id += std::to_string(i);
                if (t == 3 && i == 7) id = "taken";
                try {
                    s->CreateUser({id, "7", i % 2 == 0}, "1.0");
                } catch (const StorageError&) {
                    ++failed;
                }
            }
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(s->Counts().users, 1 + kThreads * kEach - 1);
    const auto user = s->FindUser("u5-4");
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->real_name_passed);
    EXPECT_EQ(user->package_id, "7");
}

// Runs every test above once per store, with StoreName supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Stores, StorageTest, ::testing::Values(Store::Sqlite, Store::Postgres), StoreName);

}  // namespace
}  // namespace qv::test
