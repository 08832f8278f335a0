#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace qv::test {

enum class Mood { Calm, Angry };

// A value struct with its own fields, like a pile layout.
struct Layout {
    int32_t rows = 1;
    int32_t columns = 1;
    float height = 0.5f;
    static void Reflect(TypeBuilder<Layout>& b);
};

class Gauge : public DefinitionAsset {
  public:
    static void Reflect(TypeBuilder<Gauge>& b);
    // A file that starts it below zero fails its load, as an asset that checks its configuration does.
    void OnEnable() override;

    int enableCount = 0;
    bool nextConfiguredAtEnable = false;
    int32_t runtime = 0;  // run-time state: never in files
    int32_t _initial = 0;
    std::string _guid;
    Gauge* _next = nullptr;
};

// Inherits Gauge's fields.
class FancyGauge : public Gauge {
  public:
    static void Reflect(TypeBuilder<FancyGauge>& b);
    float _shine = 0;
};

class Palette : public DefinitionAsset {
  public:
    static void Reflect(TypeBuilder<Palette>& b);
    std::vector<Vec4> _colors;
};

// An interface of some components: whether an object has one can only be judged on real objects.
class IPressable {
  public:
    virtual ~IPressable() = default;
    virtual void Press() = 0;
};

class Switch : public Component, public IPressable {
  public:
    void Press() override { ++presses; }
    int presses = 0;
};

class Probe : public Component {
  public:
    static void Reflect(TypeBuilder<Probe>& b);

    void Poke() { ++pokes; }
    void AddAmount(int32_t n) { amount += n; }
    void SetLabel(const std::string& s) { label = s; }
    void Aim(GameObject* o) { aimed = o; }
    void UseGauge(Gauge* g) { gauge = g; }
    void OnCreate() override;
    void OnEnable() override { ++enables; }

    int pokes = 0;
    int amount = 0;
    std::string label;
    GameObject* aimed = nullptr;
    Gauge* gauge = nullptr;
    int enables = 0;
    bool sawPartnerAtCreate = false;

    bool _flag = false;
    int32_t _count = 0;
    int64_t _big = 0;
    float _speed = 0;
    double _precise = 0;
    std::string _title;
    Vec2 _size{0};
    Vec3 _offset{0};
    Vec4 _tint{0};
    Quat _turn{1, 0, 0, 0};
    Mood _mood = Mood::Calm;
    Gauge* _gauge = nullptr;
    FancyGauge* _fancy = nullptr;
    std::vector<Gauge*> _gauges;
    GameObject* _other = nullptr;
    Ref<GameObject> _otherRef;
    Probe* _partner = nullptr;
    Ref<Probe> _partnerRef;
    Transform* _anchor = nullptr;
    IPressable* _pressable = nullptr;
    PrefabRef<> _prefab;
    PrefabRef<Probe> _probePrefab;
    Layout _layout;
    std::vector<Layout> _layouts;
    std::vector<int32_t> _numbers;
    BoundEvent _onDone;
};

// The test types above and the core module's, for the content tests' main.
void RegisterContentFixtures();

}  // namespace qv::test
