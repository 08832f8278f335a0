// Saving and restoring 1,000 saveable values: the whole SaveAll (capture, layout, write, flush, rename)
// and the whole RestoreAll (read, parse, restore), plus the text layer alone; and a frame of the running
// game with a save in it, written in the background as play does and at once as a pause does, beside the
// same frame without one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "gameplay/data/AutomaticSaveLoad.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveFileWriter.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/data/UniqueIntListVariable.h"

namespace {
namespace fs = std::filesystem;

// 900 counters and 100 lists of 10 elements, with GUID-like keys.
struct Fixture {
    // Builds `count` values and a manager over them, saving into a directory named after the
    // process id so that parallel runs don't share files. The directory is emptied first, so the
    // restore at the end finds nothing left by an earlier process with the same id.
    explicit Fixture(int count) {
        dir = fs::temp_directory_path() / ("qv-save-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        qv::Application::SetPersistentDataPath(dir.string());
        std::vector<qv::Saveable<>*> list;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<qv::Saveable<>> s;
            // Every tenth value is a list: for 1,000 that is i = 9, 19, ... 999, giving 100 lists.
            if (i % 10 == 9) {
                auto v = std::make_unique<qv::UniqueIntListVariable>();
                auto initial = std::make_shared<qv::IntList>();
                // Steps of 7 keep the elements distinct within a list: i = 9 gives 9, 16, ... 72.
                for (int k = 0; k < 10; ++k) initial->push_back(k * 7 + i);
                v->SetInitialValue(std::move(initial));
                s = std::move(v);
            } else {
                auto v = std::make_unique<qv::IntVariable>();
                // The product stays within a 32-bit int up to i = 271181; a larger count would
                // overflow.
                v->SetInitialValue(i * 7919);
                s = std::move(v);
            }
            char guid[40];
            // The unsigned product wraps modulo 2^32, which scatters the leading digits; i = 1
            // gives 9e3779b1-4c1d-8e2f-000000000001. The trailing index alone keeps keys unique,
            // and the 31 characters fit the buffer.
            std::snprintf(guid, sizeof guid, "%08x-4c1d-8e2f-%012d", i * 2654435761u, i);
            s->SetGuid(guid);
            // The manager gets raw pointers; moving the unique_ptr into `saveables` leaves the
            // object where it is, so they stay valid.
            list.push_back(s.get());
            saveables.push_back(std::move(s));
        }
        manager.SetSaveables(std::move(list));
        manager.OnEnable();
        manager.RestoreAll();  // no file yet: the initial values
    }
    ~Fixture() { fs::remove_all(dir); }

    fs::path dir;
    std::vector<std::unique_ptr<qv::Saveable<>>> saveables;
    // Declared after `saveables` so that it is destroyed first, while the values it was given
    // still exist.
    qv::SaveManager manager;
};

// `allocsBefore` must be read after the setup, or the fixture's own allocations would be spread
// over the iterations.
void Report(benchmark::State& state, uint64_t allocsBefore, size_t bytes) {
    const auto n = static_cast<double>(state.iterations());
    state.counters["bytes_written"] = static_cast<double>(bytes);
    state.counters["allocs_per_op"] = static_cast<double>(qv::bench::Allocations() - allocsBefore) / n;
}

void BM_SaveAll(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    f.manager.SaveAll();  // first save sizes the record and the buffer
    const uint64_t before = qv::bench::Allocations();
    for (auto _ : state) {
        if (!f.manager.SaveAll()) state.SkipWithError("save failed");
    }
    Report(state, before, f.manager.LastWritten().size());
}
BENCHMARK(BM_SaveAll)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RestoreAll(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    // Puts a file on disk; without it the loop would time a restore that finds none.
    f.manager.SaveAll();
    const uint64_t before = qv::bench::Allocations();
    for (auto _ : state) f.manager.RestoreAll();
    Report(state, before, f.manager.LastWritten().size());
}
BENCHMARK(BM_RestoreAll)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LayoutOnly(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    f.manager.SaveAll();
    const std::string text = f.manager.LastWritten();
    const qv::SaveData data = qv::SaveFileReader::Read(text);
    std::string out;
    for (auto _ : state) {
        // Clearing normally keeps the capacity, so later passes time the layout and not the
        // buffer's growth.
        out.clear();
        qv::SaveFileWriter::Write(data, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_LayoutOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParseOnly(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    f.manager.SaveAll();
    const std::string text = f.manager.LastWritten();
    // Each pass also destroys the parsed result, so that cost is part of the time.
    for (auto _ : state) benchmark::DoNotOptimize(qv::SaveFileReader::Read(text).Saves.Size());
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A running engine whose boot scene holds the AutomaticSaveLoad over the fixture's values. Each frame
// changes nothing (no save), or a value that is saved at once: in the background as play saves it, or
// in full before the frame goes on, as a pause saves.
enum FrameMode { kNoSave, kBackgroundSave, kSaveAtOnce };

void BM_FrameWithSave(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const auto mode = static_cast<FrameMode>(state.range(1));
    qv::Engine engine;
    engine.Scenes().AddToBuildList({"Boot", "", [&](qv::Scene& s) {
                                        qv::GameObject::Create("Save System", &s)
                                            ->AddComponent<qv::AutomaticSaveLoad>()
                                            ->SetSaveManager(&f.manager);
                                    }});
    engine.Scenes().LoadScene(0);
    engine.RunFrames(2, 1.f / 60.f);
    auto* changed = static_cast<qv::IntVariable*>(f.manager.Saveables()[0]);
    changed->SetSaveAtOnce(true);
    const uint64_t filesBefore = f.manager.FilesWritten();
    const uint64_t allocsBefore = qv::bench::Allocations();
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (mode != kNoSave) changed->SetRuntimeValue(changed->RuntimeValue() + 1);
        if (mode == kSaveAtOnce) engine.NotifyPause(true);
        engine.Frame(0.3f);  // frames a shortest gap apart: each one with a save in it
        slowest = std::max(slowest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        f.manager.WaitForBackgroundSaves();  // the disk keeps up: every frame's save is a real write
        state.ResumeTiming();
    }
    state.counters["files_written"] = static_cast<double>(f.manager.FilesWritten() - filesBefore);
    state.counters["slowest_frame_ms"] = slowest * 1e3;
    state.counters["allocs_per_frame"] = static_cast<double>(qv::bench::Allocations() - allocsBefore) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithSave)
    ->ArgNames({"values", "save"})
    ->ArgsProduct({{12, 1000}, {kNoSave, kBackgroundSave, kSaveAtOnce}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
