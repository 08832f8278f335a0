// The real executable, started on its own data folder and ended from outside: terminate, hang-up and
// interrupt signals at spread-out moments of the start-up and of play, a second signal, a second game on
// the same folder, and the log file. No run may lose or corrupt a saved value.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileUtil.h"
#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveFileWriter.h"
#include "gameplay/data/SaveFormatError.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace qv::test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int32_t kMoney = 12345;
constexpr int32_t kOtherVersionValue = 77;
const char* const kOtherVersionGuid = "a-value-of-another-version";

std::string ReadText(const fs::path& path) {
    return file::ReadAll(path.string()).value_or("");
}

// The GUID of one of the game's saveable values, from its asset file.
std::string GuidOf(const std::string& asset) {
    const std::string text = ReadText(fs::path(QV_SOURCE_CONTENT_DIR) / (asset + ".asset.json"));
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex("\"_guid\"\\s*:\\s*\"([^\"]+)\""))) << asset;
    return m.size() > 1 ? m[1].str() : std::string();
}

enum class Mode { Headless, Window };

// One run of the game, its output going to a file.
class GameProcess {
  public:
    GameProcess(Mode mode, const std::string& dataDir, const fs::path& output,
                std::vector<std::string> extra = {}) {
        std::vector<std::string> args{QV_GAME_EXE, "--data-dir", dataDir};
        const bool framesGiven = std::find(extra.begin(), extra.end(), "--frames") != extra.end();
        if (mode == Mode::Headless) {
            args.push_back("--headless");
            if (!framesGiven) args.insert(args.end(), {"--seconds", "100000"});  // far longer than any test
        } else {
            args.insert(args.end(), {"--width", "320", "--height", "240"});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<std::string> env{"QV_CONTENT_DIR=" QV_SOURCE_CONTENT_DIR, "SDL_VIDEODRIVER=offscreen",
                                     "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e) {
            const std::string_view v(*e);
            if (!v.starts_with("QV_CONTENT_DIR=") && !v.starts_with("SDL_VIDEODRIVER=")) env.emplace_back(v);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const int failed = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(failed, 0) << "cannot start " << QV_GAME_EXE;
        if (failed) _pid = -1;
    }
    ~GameProcess() {
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            Wait(10s);
        }
    }

    void Signal(int sig) const { ::kill(_pid, sig); }
    // The wait status, or nothing if it still runs after timeout.
    std::optional<int> Wait(std::chrono::seconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!_status && _pid > 0) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _status = status;
                break;
            }
            if (std::chrono::steady_clock::now() > until) break;
            std::this_thread::sleep_for(5ms);
        }
        return _status;
    }

  private:
    pid_t _pid = -1;
    std::optional<int> _status;
};

class GameProcessTest : public ::testing::Test {
  protected:
    GameProcessTest()
        : moneyGuid(GuidOf("assets/pickables/variables/Money")),
          levelGuid(GuidOf("assets/data/CurrentLevel")) {}

    std::string Data() const { return dir / "data"; }
    fs::path SavePath() const { return fs::path(Data()) / "gamedata.json"; }
    fs::path Output() const { return dir.Path() / "output.txt"; }

    // A save of a player who has money, no level chosen yet (a start that restores turns it into 1), and
    // a value of another version of the game.
    void WriteSave() const {
        fs::remove_all(Data());
        fs::create_directories(Data());
        SaveData data;
        data.Saves.Set(moneyGuid, kMoney);
        data.Saves.Set(levelGuid, 0);
        data.Saves.Set(kOtherVersionGuid, kOtherVersionValue);
        ASSERT_TRUE(file::WriteAtomic(SavePath().string(), SaveFileWriter::Write(data)));
    }

    // Whatever moment the run ended at, the file reads strictly and holds every value; returns the level.
    int32_t ExpectNothingLost(const std::string& when) const {
        SCOPED_TRACE(when);
        SaveData data;
        try {
            data = SaveFileReader::Read(ReadText(SavePath()));
        } catch (const SaveFormatError& e) {
            ADD_FAILURE() << e.what() << "\n" << ReadText(Output());
            return -1;
        }
        const auto value = [&](const std::string& guid) {
            const SaveState* s = data.Saves.Find(guid);
            return s && s->AsInt() ? *s->AsInt() : -1;
        };
        EXPECT_EQ(value(moneyGuid), kMoney) << ReadText(Output());
        EXPECT_EQ(value(kOtherVersionGuid), kOtherVersionValue);
        EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp"));
        EXPECT_FALSE(fs::exists(SavePath().string() + ".corrupt-1"));
        return value(levelGuid);
    }

    TempDir dir{"qv_game_process"};
    std::string moneyGuid;
    std::string levelGuid;
};

bool EndedBy(const std::optional<int>& status, int sig) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == sig;
}

// From the first milliseconds of the start-up (before and while the save is restored) into play: the
// file keeps every value, whether the run ended before the restore (nothing written) or after it (the
// save written on the way out).
TEST_F(GameProcessTest, ATerminateSignalAtAnyEarlyMomentLosesNoValue) {
    const int delaysMs[] = {0, 5, 10, 20, 30, 40, 50, 60, 80, 100, 130, 170, 220, 300, 400, 600};
    for (Mode mode : {Mode::Headless, Mode::Window}) {
        for (int delay : delaysMs) {
            const std::string when = std::string(mode == Mode::Headless ? "headless" : "window") +
                                     ", after " + std::to_string(delay) + " ms";
            WriteSave();
            GameProcess game(mode, Data(), Output());
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            game.Signal(SIGTERM);
            const std::optional<int> status = game.Wait(60s);
            ASSERT_TRUE(status) << when << ": still running";
            EXPECT_TRUE(EndedBy(status, SIGTERM) || (WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
                << when << ": " << ReadText(Output());
            const int32_t level = ExpectNothingLost(when);
            EXPECT_TRUE(level == 0 || level == 1) << when;
        }
    }
}

// Once the game plays, each of the three signals quits the way closing the window does: the save is
// written (the level chosen at the start is in it), then the process ends by that signal.
TEST_F(GameProcessTest, EachQuitSignalDuringPlayWritesTheSaveThenEnds) {
    for (Mode mode : {Mode::Headless, Mode::Window}) {
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
            const std::string when = std::string(mode == Mode::Headless ? "headless" : "window") +
                                     ", signal " + std::to_string(sig);
            WriteSave();
            GameProcess game(mode, Data(), Output());
            std::this_thread::sleep_for(3s);
            game.Signal(sig);
            const std::optional<int> status = game.Wait(60s);
            EXPECT_TRUE(EndedBy(status, sig)) << when << ": " << ReadText(Output());
            EXPECT_EQ(ExpectNothingLost(when), 1) << ReadText(Output());
            EXPECT_NE(ReadText(Output()).find("quorvia: quit on"), std::string::npos) << when;
        }
    }
}

// A second signal right behind the first does not wait for the quit: the process ends at once, by the
// signal handled second, and the file is still whole. (Two of the same signal sent together arrive as
// one, so the second is another one; signals pending together are handled lowest number first.)
TEST_F(GameProcessTest, ASecondSignalEndsTheProcessAtOnce) {
    WriteSave();
    GameProcess game(Mode::Headless, Data(), Output());
    std::this_thread::sleep_for(2s);
    game.Signal(SIGTERM);
    game.Signal(SIGINT);
    const std::optional<int> status = game.Wait(60s);
    EXPECT_TRUE(EndedBy(status, SIGINT) || EndedBy(status, SIGTERM));
    const std::string output = ReadText(Output());
    EXPECT_EQ(output.find("quit on"), std::string::npos) << output;
    EXPECT_EQ(output.find(" frames, "), std::string::npos) << output;
    ExpectNothingLost("after two signals");
}

// Two games on one data folder would race on one save; the second one is refused until the first ends.
TEST_F(GameProcessTest, ASecondGameOnTheSameFolderIsRefused) {
    WriteSave();
    GameProcess first(Mode::Headless, Data(), Output());
    std::this_thread::sleep_for(1s);
    const fs::path secondOutput = dir.Path() / "second.txt";
    {
        GameProcess second(Mode::Headless, Data(), secondOutput, {"--frames", "1"});
        const std::optional<int> status = second.Wait(60s);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
        EXPECT_TRUE(
            std::regex_search(ReadText(secondOutput),
                              std::regex("quorvia: the data folder .* is in use by another running game "
                                         "\\(process [0-9]+\\)")))
            << ReadText(secondOutput);
    }
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait(60s));
    GameProcess again(Mode::Headless, Data(), secondOutput, {"--frames", "1"});
    const std::optional<int> status = again.Wait(60s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ReadText(secondOutput);
    ExpectNothingLost("after both");
}

// Returns once the output holds text, or false after timeout.
bool WaitForOutput(const fs::path& output, const std::string& text, std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (ReadText(output).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Progress is saved while the game plays: a kill one second after a purchase, or after a sale, leaves a
// file that holds it (and everything else). The game runs in real time in a window, as a player's does.
TEST_F(GameProcessTest, AKillOneSecondAfterAPurchaseOrASaleKeepsIt) {
    const std::string unlockGuid = GuidOf("assets/economy/unlocks/SecondWheatField");
    const struct {
        const char* script;
        const char* moment;  // in the output when the change has happened
        int32_t unlocks;
        bool moneyRose;
    } cases[] = {
        {"buy_second_field.json", "Bought 'SecondWheatField' (1 of 1).", 1, false},
        {"gather_and_sell.json", "The input script has played its last entry", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        WriteSave();
        GameProcess game(Mode::Window, Data(), Output(),
                         {"--input-script", std::string(QV_SOURCE_CONTENT_DIR "/scripts/") + c.script});
        ASSERT_TRUE(WaitForOutput(Output(), c.moment, 60s)) << ReadText(Output());
        std::this_thread::sleep_for(1s);
        game.Signal(SIGKILL);
        ASSERT_TRUE(EndedBy(game.Wait(10s), SIGKILL));
        const SaveData data = SaveFileReader::Read(ReadText(SavePath()));
        const auto value = [&](const std::string& guid) {
            const SaveState* s = data.Saves.Find(guid);
            return s && s->AsInt() ? *s->AsInt() : -1;
        };
        EXPECT_EQ(value(unlockGuid), c.unlocks);
        if (c.moneyRose) {
            EXPECT_GT(value(moneyGuid), kMoney) << "the money of the sale";
        } else {
            EXPECT_EQ(value(moneyGuid), kMoney - 30) << "the price of the second field";
        }
        EXPECT_EQ(value(levelGuid), 1);
        EXPECT_EQ(value(kOtherVersionGuid), kOtherVersionValue);
    }
}

// A save whose list of owned tools holds 100,000 indices no tool has: the start logs a few lines and a
// count (the log keeps its history: no rotation), the list is repaired and saved so (the file as read kept
// aside), and the next start has nothing to say about it.
TEST_F(GameProcessTest, ABadSavedListCostsAFewLogLinesOnceAndIsSavedRepaired) {
    const std::string toolsGuid = GuidOf("assets/data/OwnedTools");
    WriteSave();
    {
        SaveData data = SaveFileReader::Read(ReadText(SavePath()));
        auto tools = std::make_shared<IntList>(IntList{0});
        for (int32_t i = 1000; i < 101000; ++i) tools->push_back(i);
        data.Saves.Set(toolsGuid, tools);
        ASSERT_TRUE(file::WriteAtomic(SavePath().string(), SaveFileWriter::Write(data)));
    }
    const std::string asWritten = ReadText(SavePath());
    const fs::path log = fs::path(Data()) / "quorvia.log";
    const auto errorLines = [&] {
        const std::string text = ReadText(log);
        int n = 0;
        for (size_t at = text.find("[error]"); at != std::string::npos; at = text.find("[error]", at + 1))
            ++n;
        return n;
    };
    {
        GameProcess game(Mode::Headless, Data(), Output(), {"--frames", "60"});
        ASSERT_TRUE(game.Wait(60s));
    }
    const std::string first = ReadText(log);
    EXPECT_LE(errorLines(), 6) << first;
    EXPECT_NE(first.find("... and 99997 more: saved indices skipped, in 'OwnedTools'"), std::string::npos)
        << first;
    EXPECT_FALSE(fs::exists(fs::path(Data()) / "quorvia.1.log"));
    const SaveData repaired = SaveFileReader::Read(ReadText(SavePath()));
    ASSERT_NE(repaired.Saves.Find(toolsGuid), nullptr);
    EXPECT_EQ(**repaired.Saves.Find(toolsGuid)->AsIntList(), IntList{0});
    EXPECT_EQ(*repaired.Saves.Find(moneyGuid)->AsInt(), kMoney);
    EXPECT_EQ(*repaired.Saves.Find(kOtherVersionGuid)->AsInt(), kOtherVersionValue);
    EXPECT_EQ(ReadText(SavePath().string() + ".corrupt-1"), asWritten) << "the file as read is kept aside";

    const int before = errorLines();
    {
        GameProcess game(Mode::Headless, Data(), Output(), {"--frames", "60"});
        ASSERT_TRUE(game.Wait(60s));
    }
    EXPECT_EQ(errorLines(), before) << ReadText(log).substr(first.size());
}

// The log goes to quorvia.log in the data folder as well as the console, at the level asked for.
TEST_F(GameProcessTest, TheLogIsWrittenToTheDataFolderAtTheLevelAskedFor) {
    WriteSave();
    const fs::path log = fs::path(Data()) / "quorvia.log";
    std::string save = ReadText(SavePath());
    save.replace(save.find(std::to_string(kOtherVersionValue)), 2, "99999999999");  // one bad entry
    ASSERT_TRUE(file::WriteAtomic(SavePath().string(), save));
    {
        GameProcess game(Mode::Headless, Data(), Output(), {"--frames", "3", "--log-level", "error"});
        ASSERT_TRUE(game.Wait(60s));
    }
    const std::string text = ReadText(log);
    EXPECT_TRUE(
        std::regex_search(text, std::regex("\\[[-0-9]+ [0-9:.]+\\] \\[[0-9]+\\] \\[error\\] The save file "
                                           "[^\n]*: the entry \"a-value-of-another-version\" was left out")))
        << text;
    EXPECT_EQ(text.find("[info]"), std::string::npos) << text;
    EXPECT_EQ(ReadText(Output()).find("[info]"), std::string::npos);
    {
        GameProcess game(Mode::Headless, Data(), Output(), {"--frames", "3"});
        ASSERT_TRUE(game.Wait(60s));
    }
    EXPECT_NE(ReadText(log).find("[info] quorvia started; data folder " + Data()), std::string::npos);
    EXPECT_NE(ReadText(log).find("was left out"), std::string::npos) << "the file is added to, not replaced";
}

}  // namespace
}  // namespace qv::test
