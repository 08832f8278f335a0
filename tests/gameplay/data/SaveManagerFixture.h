/*
 * Gives each save test its own folder and three variables registered with whatever managers it
 * creates. The variables belong to the fixture and not to a manager, so a test can replace the
 * manager to act out a restart while the variables stay. They also keep their runtime values,
 * which is why tests overwrite a value before restoring it. SetUp sets the data path before any
 * manager exists.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/data/UniqueIntListVariable.h"

namespace qv::test {

namespace fs = std::filesystem;

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Three values (money, current level, owned tools) and save managers over them in a fresh data folder.
class SaveManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the counter keeps tests in one process
        // apart: process 4711 uses qv-save-4711-0, then qv-save-4711-1.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("qv-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so leftovers of an earlier run are cleared.
        fs::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
        money = Make<IntVariable>("money-guid", "Money");
        money->SetInitialValue(250);
        level = Make<IntVariable>("level-guid", "CurrentLevel");
        tools = Make<UniqueIntListVariable>("tools-guid", "OwnedTools");
        tools->SetInitialValue(std::make_shared<IntList>(IntList{0}));
    }
    void TearDown() override { fs::remove_all(dir); }

    // The fixture keeps ownership and the returned pointer is valid until it is destroyed. The raw
    // pointer is taken before the move, which leaves v null.
    template <class T>
    T* Make(const std::string& guid, const std::string& name) {
        auto v = std::make_unique<T>();
        v->SetGuid(guid);
        v->SetName(name);
        T* raw = v.get();
        owned.push_back(std::move(v));
        return raw;
    }

    // A fresh manager, as after a restart of the game.
    std::unique_ptr<SaveManager> Manager(std::vector<Saveable<>*> saveables) {
        auto m = std::make_unique<SaveManager>();
        m->SetSaveables(std::move(saveables));
        m->OnEnable();
        // All managers of a test add to the same counter, so a test that loops resets it.
        m->RestoreCompleted.Subscribe([this] { ++restoreCompleted; });
        return m;
    }
    std::unique_ptr<SaveManager> Manager() { return Manager({money, level, tools}); }

    std::string SavePath() const { return (dir / "gamedata.json").string(); }
    // A missing file gives a visible marker, so a comparison fails readably.
    std::string FileText() const { return file::ReadAll(SavePath()).value_or("<missing>"); }
    // A failed ASSERT leaves only this function; the calling test goes on.
    void WriteFile(const std::string& text) const { ASSERT_TRUE(file::WriteAtomic(SavePath(), text)); }

    fs::path dir;
    std::vector<std::unique_ptr<Saveable<>>> owned;
    IntVariable* money = nullptr;
    IntVariable* level = nullptr;
    UniqueIntListVariable* tools = nullptr;
    int restoreCompleted = 0;
};

}  // namespace qv::test
