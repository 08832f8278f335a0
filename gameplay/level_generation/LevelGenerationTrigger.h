#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class LevelGenerator;

// A level entrance, on an object with a trigger volume: the player stepping in builds a level of kind
// _level with its generator, the first tile at _levelStartingPoint and the back portal at
// _backPortalSpawnPoint from there. The entrance's object is inactive while its level stands.
class LevelGenerationTrigger : public Component {
  public:
    const char* TypeName() const override { return "LevelGenerationTrigger"; }

    // Builds the level now; also a bindable method. False when nothing was built (the log says why).
    bool SpawnLevel();

    LevelGenerator* GetLevelGenerator() const { return _levelGenerator; }
    void SetLevelGenerator(LevelGenerator* generator) { _levelGenerator = generator; }
    void SetLevelStartingPoint(Transform* point) { _levelStartingPoint.Reset(point); }
    Transform* LevelStartingPoint() const { return _levelStartingPoint.get(); }
    Vec3 BackPortalSpawnPoint() const { return _backPortalSpawnPoint; }
    void SetBackPortalSpawnPoint(const Vec3& relative) { _backPortalSpawnPoint = relative; }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    int Difficulty() const { return _difficulty; }
    void SetDifficulty(int difficulty) { _difficulty = difficulty; }
    int TileLength() const { return _tileLength; }
    void SetTileLength(int tileLength) { _tileLength = tileLength; }

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<LevelGenerationTrigger>& b);

    LevelGenerator* _levelGenerator = nullptr;
    Ref<Transform> _levelStartingPoint;
    Vec3 _backPortalSpawnPoint{0.f};
    int _level = 0;
    int _difficulty = 0;
    int _tileLength = 0;
};

}  // namespace qv
