// User lookups on an event loop's own PostgreSQL connection: many at once answered each with its own
// user whatever the ids hold, a connection that breaks or cannot be opened answering as failed (and
// opened again later), and lookups still out when the loop ends.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <list>
#include <thread>

#include "publisher/server/PgLoopLookups.h"
#include "publisher/server/PostgresStorage.h"
#include "publisher/server/SocketWatch.h"
#include "tests/support/PostgresCluster.h"

namespace qv::test {
namespace {

using namespace Velmet::server;
using namespace std::chrono_literals;

// A loop for the test's thread: the waits kept in a list and served by poll().
class PollLoop final : public SocketWatch {
  public:
    void Await(int socket, Ready what, std::function<void()> ready) override {
        _waits.push_back({socket, what, std::move(ready)});
    }
    void Forget(int socket) override {
        _waits.remove_if([socket](const Wait& w) { return w.socket == socket; });
    }
    size_t Waits() const { return _waits.size(); }

    // Serves the waits until `done`; false when nothing is left to wait on or the time is up first.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (_waits.empty() || std::chrono::steady_clock::now() > end) return false;
            std::vector<pollfd> fds;
            for (const Wait& w : _waits)
                fds.push_back({w.socket, static_cast<short>(w.what == Ready::Read ? POLLIN : POLLOUT), 0});
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            std::vector<std::function<void()>> ready;
            size_t i = 0;
            for (auto it = _waits.begin(); it != _waits.end(); ++i) {
                if (fds[i].revents == 0) {
                    ++it;
                    continue;
                }
                ready.push_back(std::move(it->ready));
                it = _waits.erase(it);
            }
            for (auto& r : ready) r();
        }
        return true;
    }

  private:
    struct Wait {
        int socket;
        Ready what;
        std::function<void()> ready;
    };
    std::list<Wait> _waits;
};

struct Answer {
    bool answered = false;
    std::optional<StoredUser> user;
    bool failed = false;
};

class LoopLookups : public ::testing::Test {
  protected:
    void SetUp() override {
        QV_REQUIRE_POSTGRES(cluster);
        database = cluster->NewDatabase();
        storage = std::make_unique<PostgresStorage>(database, 2);
        storage->Migrate();
    }
    // Asks for each id; the answers fill in as the loop runs.
    std::vector<Answer> Ask(PgLoopLookups& lookups, const std::vector<std::string>& ids) {
        std::vector<Answer> answers(ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            lookups.Find(ids[i], [&answers, i](std::optional<StoredUser> user, bool failed) {
                EXPECT_FALSE(answers[i].answered) << "answered twice: " << i;
                answers[i] = {true, std::move(user), failed};
            });
        return answers;
    }
    static bool AllAnswered(const std::vector<Answer>& answers) {
        for (const Answer& a : answers)
            if (!a.answered) return false;
        return true;
    }
    std::vector<Answer> AskAndWait(PgLoopLookups& lookups, const std::vector<std::string>& ids) {
        auto answers = Ask(lookups, ids);
        EXPECT_TRUE(loop.RunUntil([&] { return AllAnswered(answers); }));
        return answers;
    }

    std::string database;
    std::unique_ptr<PostgresStorage> storage;
    PollLoop loop;
};

TEST_F(LoopLookups, ManyAtOnceAreEachAnsweredWithTheirOwnUserWhateverTheIdsHold) {
    std::vector<std::string> known = {"a\"quote", "back\\slash", "{braces}",  "comma,id",
                                      "space id", "NULL",        "'single'",  "",
                                      "ünï码",    "x\\\"y",      "trailing\\"};
    for (int i = 0; i < 300; ++i) known.push_back("user-" + std::to_string(i));  // two batches' worth
    for (size_t i = 0; i < known.size(); ++i)
        storage->CreateUser({known[i], i % 2 ? "7" : "8", i % 3 == 0}, "1.0");
    std::vector<std::string> ids = known;
    const std::vector<std::string> unknown = {"nobody", "user-", "NULL ", "user-1\\",
                                              std::string("user-1\0x", 8)};
    ids.insert(ids.end(), unknown.begin(), unknown.end());
    ids.push_back("user-7");  // asked twice in one batch

    PgLoopLookups lookups(database, loop);
    const auto answers = AskAndWait(lookups, ids);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE("id '" + ids[i] + "'");
        EXPECT_FALSE(answers[i].failed);
        if (i >= known.size() && i + 1 < ids.size()) {
            EXPECT_FALSE(answers[i].user);
            continue;
        }
        const size_t k = i < known.size() ? i : 7 + 11;
        ASSERT_TRUE(answers[i].user);
        EXPECT_EQ(answers[i].user->user_id, known[k]);
        EXPECT_EQ(answers[i].user->package_id, k % 2 ? "7" : "8");
        EXPECT_EQ(answers[i].user->real_name_passed, k % 3 == 0);
    }
    // Idle between batches: nothing waited on but its own socket's answers.
    EXPECT_EQ(loop.Waits(), 0u);
    EXPECT_TRUE(AskAndWait(lookups, {"user-1"})[0].user);
}

TEST_F(LoopLookups, ABrokenConnectionAnswersAsFailedAndIsOpenedAgainAfterAPause) {
    storage->CreateUser({"u1", "7", false}, "1.0");
    PgLoopLookups lookups(database, loop);
    ASSERT_TRUE(AskAndWait(lookups, {"u1"})[0].user);

    PostgresCluster::Execute(database,
                             "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                             "current_database() AND pid <> pg_backend_pid()");
    // The next batch finds the connection gone.
    const auto broken = AskAndWait(lookups, {"u1", "u1"});
    EXPECT_TRUE(broken[0].failed);
    EXPECT_TRUE(broken[1].failed);
    EXPECT_FALSE(broken[0].user);
    // Within the pause the lookups fail at once, without trying the database.
    const auto paused = Ask(lookups, {"u1"});
    EXPECT_TRUE(paused[0].answered && paused[0].failed);

    std::this_thread::sleep_for(1100ms);
    const auto again = AskAndWait(lookups, {"u1"});
    EXPECT_FALSE(again[0].failed);
    EXPECT_TRUE(again[0].user);
}

TEST_F(LoopLookups, ADatabaseThatCannotBeReachedFailsTheLookups) {
    PgLoopLookups lookups("host=/nonexistent-folder port=1 dbname=none connect_timeout=2", loop);
    const auto answers = Ask(lookups, {"u1", "u2"});
    loop.RunUntil([&] { return AllAnswered(answers); });
    for (const Answer& a : answers) EXPECT_TRUE(a.answered && a.failed && !a.user);
    EXPECT_EQ(loop.Waits(), 0u);
}

TEST_F(LoopLookups, LookupsStillOutWhenTheLoopEndsAreAnsweredAsFailed) {
    storage->CreateUser({"u1", "7", false}, "1.0");
    std::vector<Answer> answers;
    storage->FindUserAsync(
        "u1",
        [&](std::optional<StoredUser> user, bool failed) {
            answers.push_back({true, user, failed});
        },
        loop);
    storage->FindUserAsync(
        "u1",
        [&](std::optional<StoredUser> user, bool failed) {
            answers.push_back({true, user, failed});
        },
        loop);
    EXPECT_TRUE(answers.empty());
    EXPECT_GT(loop.Waits(), 0u);
    storage->ForgetLoop(loop);
    ASSERT_EQ(answers.size(), 2u);
    for (const Answer& a : answers) EXPECT_TRUE(a.failed);
    EXPECT_EQ(loop.Waits(), 0u);
    storage->ForgetLoop(loop);  // a loop it never saw, or saw go: nothing
}

}  // namespace
}  // namespace qv::test
