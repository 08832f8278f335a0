#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/tuning/FieldPath.h"
#include "engine/tuning/TuningSession.h"

namespace qv {
class Component;
class DefinitionAsset;
class Engine;
class GameObject;
class Object;
class Scene;
struct FieldType;
struct TypeInfo;
}  // namespace qv

namespace qv::render {

// The tuning overlay (F1, off by default), drawn with Dear ImGui over the game: the object tree of the
// running scenes and the loaded definition assets; the selected one's configured fields, edited live
// through the reflection registry; and a button that writes the edits back to the content file they
// came from, in its own layout. Changing an asset re-checks it (OnValidate), so sounds, thresholds and
// the like follow at once.
class TuningOverlay {
  public:
    bool Open() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    // Inside an ImGui frame. F1 in the frame's input opens and closes it.
    void Draw(Engine& engine);
    // Whether a point (window points from the top-left) is on the overlay as it was last drawn, or the
    // overlay has a popup open (a list being chosen from): the pointer there is the overlay's.
    bool Covers(float x, float y) const;

  private:
    void SceneTab(Engine& engine);
    void AssetsTab(Engine& engine);
    void Tree(GameObject& object);
    void Inspect(GameObject& object);
    void Inspect(DefinitionAsset& asset);
    bool Fields(const TypeInfo& type, void* object, Object& owner, const FieldPath& at);
    bool Field(const char* label, const FieldType& type, void* address, Object& owner, const FieldPath& path);
    void WriteButton(Object& owner, bool asset);

    bool _open = false;
    float _min[2] = {0.f, 0.f}, _max[2] = {0.f, 0.f};
    bool _popup = false;
    TuningSession _session;
    Ref<GameObject> _selected;
    DefinitionAsset* _asset = nullptr;
    std::string _filter;
    std::string _status;
};

}  // namespace qv::render
