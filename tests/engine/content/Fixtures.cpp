/*
 * Tells the reflection registry which fields and methods of the test types content files may use,
 * and under which names. The Reflect functions bind names to members, and RegisterContentFixtures
 * enters the types; it has to run before content that uses them is loaded. Gauge::OnEnable and
 * Probe::OnCreate record what they find when called, so tests can check the loading order.
 */
#include "tests/engine/content/Fixtures.h"

#include "engine/core/ContentError.h"
#include "engine/core/RegisterCoreTypes.h"

namespace qv::test {

void Layout::Reflect(TypeBuilder<Layout>& b) {
    b.Field("rows", &Layout::rows);
    b.Field("columns", &Layout::columns);
    b.Field("height", &Layout::height);
}

void Gauge::Reflect(TypeBuilder<Gauge>& b) {
    // enableCount, nextConfiguredAtEnable and runtime are left out, so a file cannot set them.
    b.Field("_initial", &Gauge::_initial);
    b.Field("_guid", &Gauge::_guid).Required();
    b.Field("_next", &Gauge::_next);
}

void Gauge::OnEnable() {
    ++enableCount;
    // _guid is required in files, so an empty one in a loaded neighbour means its fields are not
    // read yet.
    nextConfiguredAtEnable = _next && !_next->_guid.empty();
    // The fields are already read here, so the error is built by hand; Path() has no extension,
    // and data/Below becomes data/Below.asset.json.
    if (_initial < 0) throw ContentError(Path() + ".asset.json", Name(), "_initial", "must not be below 0");
}

void FancyGauge::Reflect(TypeBuilder<FancyGauge>& b) {
    // Without the base a FancyGauge file could not set _guid or _next.
    b.Base<Gauge>();
    b.Field("_shine", &FancyGauge::_shine);
}

void Palette::Reflect(TypeBuilder<Palette>& b) {
    b.Field("_colors", &Palette::_colors);
}

void Probe::Reflect(TypeBuilder<Probe>& b) {
    b.Field("_flag", &Probe::_flag);
    b.Field("_count", &Probe::_count);
    b.Field("_big", &Probe::_big);
    b.Field("_speed", &Probe::_speed);
    b.Field("_precise", &Probe::_precise);
    b.Field("_title", &Probe::_title);
    b.Field("_size", &Probe::_size);
    b.Field("_offset", &Probe::_offset);
    b.Field("_tint", &Probe::_tint);
    b.Field("_turn", &Probe::_turn);
    b.Field("_mood", &Probe::_mood);
    b.Field("_gauge", &Probe::_gauge);
    b.Field("_fancy", &Probe::_fancy);
    b.Field("_gauges", &Probe::_gauges);
    b.Field("_other", &Probe::_other);
    b.Field("_otherRef", &Probe::_otherRef);
    b.Field("_partner", &Probe::_partner);
    b.Field("_partnerRef", &Probe::_partnerRef);
    b.Field("_anchor", &Probe::_anchor);
    b.Field("_pressable", &Probe::_pressable);
    b.Field("_prefab", &Probe::_prefab);
    b.Field("_probePrefab", &Probe::_probePrefab);
    b.Field("_layout", &Probe::_layout);
    b.Field("_layouts", &Probe::_layouts);
    b.Field("_numbers", &Probe::_numbers);
    b.Field("_onDone", &Probe::_onDone);
    b.Method<&Probe::Poke>("Poke");
    b.Method<&Probe::AddAmount>("AddAmount");
    b.Method<&Probe::SetLabel>("SetLabel");
    b.Method<&Probe::Aim>("Aim");
    b.Method<&Probe::UseGauge>("UseGauge");
}

void Probe::OnCreate() {
    sawPartnerAtCreate = _partner != nullptr && _partner->gameObject() != nullptr;
}

void RegisterContentFixtures() {
    RegisterCoreTypes();
    // An unknown name is reported with this list, in this order.
    RegisterEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    RegisterStruct<Layout>();
    RegisterAsset<Gauge>();
    RegisterAsset<FancyGauge>();
    RegisterAsset<Palette>();
    RegisterComponent<Probe>();
    RegisterComponent<Switch>();
}

}  // namespace qv::test
