/*
 * Counts down in game time and, when the time is up, reports the waves outlived, spawns the next
 * wave and restarts the clock. spawn_count serves both as the wave's size and as its number, so
 * the report and Launch must read it before it is raised, and the reward test after. Without a
 * GameManager the waves still come, but nothing is reported or listed.
 */
#include "battle/waves/EnemyWave.h"

#include "battle/waves/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace qv {

void EnemyWave::Reflect(TypeBuilder<EnemyWave>& b) {
    b.Field("attack_time", &EnemyWave::attack_time);
    b.Field("enemy", &EnemyWave::enemy);
    b.Field("spawn_count", &EnemyWave::spawn_count);
    b.Field("wave_sound", &EnemyWave::wave_sound);
    b.Method<&EnemyWave::SpawnOne>("SpawnOne");
}

void EnemyWave::OnCreate() {
    // The first wave also waits the full attack_time.
    count_down = attack_time;
    if (enemy.empty()) Log::Error("EnemyWave has no enemy templates: its waves stay empty", this);
}

// The overshoot below 0 is dropped: each wave waits the full attack_time after the last.
void EnemyWave::OnUpdate() {
    count_down -= Time::DeltaTime();
    GameManager* manager = GameManager::Get();
    if (manager) manager->ReportCountDown(count_down);
    if (count_down > 0.f) return;
    // The wave about to start is not yet survived: counting from 1, the first launch reports 0 and
    // the third reports 2.
    if (manager) manager->ReportSurvival(spawn_count - 1);
    Launch();
    spawn_count += 1;
    count_down = attack_time;
    // Counting from 1, the ninth launch raises the count to 10 and pays the first points. They are
    // added to the stored total, which counts as 0 if the key is not there yet.
    if (spawn_count % kRewardEvery == 0)
        Preferences::SetInt(kRewardPointsKey, Preferences::GetInt(kRewardPointsKey, 0) + kRewardPoints);
}

void EnemyWave::Launch() {
    Audio::PlayEffect(wave_sound);
    for (int32_t i = 0; i < spawn_count; ++i) SpawnOne();
}

void EnemyWave::SpawnOne() {
    if (enemy.empty()) {
        // Launch calls this once per enemy in every wave, so the flag keeps the error to a single
        // entry.
        if (!_reportedEmpty) Log::Error("EnemyWave cannot spawn: its enemy list is empty", this);
        _reportedEmpty = true;
        return;
    }
    const PrefabRef<>& chosen = enemy[static_cast<size_t>(Random::Range(0, static_cast<int>(enemy.size())))];
    GameObject* spawned = chosen.Instantiate(transform());
    if (!spawned) {
        Log::Error("EnemyWave has an empty entry in its enemy list", this);
        return;
    }
    // Created as a child of this object, then detached so that it no longer hangs on the spawner's
    // transform.
    spawned->transform()->SetParent(nullptr, true);
    if (GameManager* manager = GameManager::Get()) manager->AddEnemy(spawned);
}

}  // namespace qv
