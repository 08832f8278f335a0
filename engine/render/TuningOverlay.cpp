/*
 * Draws an ImGui window that picks a scene object or a loaded asset and edits its fields in place.
 * Draw runs one tab, the tab calls Inspect for the selection, and Inspect hands the object's
 * address to Fields, which calls Field for each entry; the two call each other for nested structs
 * and vectors. Field writes directly into the live object and records the path of each edited
 * value in _session, which WriteButton asks whether there is something to write. Draw also stores
 * the window's rectangle and popup state, from which Covers answers until the next draw.
 */
#include "engine/render/TuningOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/AssetCache.h"
#include "engine/core/Component.h"
#include "engine/core/DefinitionAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/tuning/ContentLocation.h"

namespace qv::render {
namespace {

constexpr float kWidth = 460.f;

std::string TypeNameOf(const Object& o) {
    // typeid on a reference gives the object's dynamic type, so a derived component or asset is
    // looked up as itself and not as Object.
    const TypeInfo* t = TypeRegistry::Find(typeid(o));
    return t ? t->name : std::string("(unregistered)");
}

bool LooksLikeColour(const char* label) {
    // Leaving out the first letter matches both "color" and "Color", and the second test adds the
    // spelling with "u". It only chooses between a colour picker and plain drag fields.
    return std::strstr(label, "olor") || std::strstr(label, "olour");
}

// A text field over a std::string, without ImGui's optional string helpers.
bool EditString(const char* label, std::string& value) {
    // InputText needs a fixed buffer, so at most 511 bytes and the terminator fit. The value is
    // assigned only after an edit, so a longer string that is merely shown stays whole.
    char buffer[512];
    const size_t n = std::min(value.size(), sizeof buffer - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    if (!ImGui::InputText(label, buffer, sizeof buffer)) return false;
    value = buffer;
    return true;
}

std::string Describe(const Object* o) {
    if (!o) return "none";
    // The specific kinds are tried before the plain name: an asset is best known by its path, and
    // a component by the object it sits on.
    if (const auto* a = dynamic_cast<const DefinitionAsset*>(o))
        return a->Path().empty() ? a->Name() : a->Path();
    if (const auto* c = dynamic_cast<const Component*>(o))
        return c->gameObject()->Name() + " (" + TypeNameOf(*c) + ")";
    return o->Name();
}

// Placed live; where it stands in a file is the scene's "transform", which this overlay does not write.
void TransformFields(Transform& t) {
    // ImGui edits these local copies, and a setter runs only when its row changed, so looking at a
    // transform leaves it untouched. Nothing is recorded in _session, so moving an object never
    // makes a write button appear.
    Vec3 position = t.LocalPosition(), euler = t.LocalEulerAngles(), scale = t.LocalScale();
    if (ImGui::DragFloat3("position", &position.x, 0.05f)) t.SetLocalPosition(position);
    if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) t.SetLocalEulerAngles(euler);
    if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) t.SetLocalScale(scale);
    ImGui::TextDisabled("(placed live only: not written to the file)");
}

}  // namespace

void TuningOverlay::Draw(Engine& engine) {
    // The key is read before the open check, as it must also work while the overlay is closed.
    if (Input::GetKeyDown(Key::F1)) _open = !_open;
    if (!_open) return;
    const ImGuiIO& io = ImGui::GetIO();
    // FirstUseEver applies the place and size only when ImGui has none remembered for this window,
    // so the user's own layout wins.
    ImGui::SetNextWindowPos(ImVec2(10.f, 10.f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(kWidth, io.DisplaySize.y - 20.f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.92f);
    const bool shown = ImGui::Begin("Tuning (F1)", &_open);
    // Taken before the early return below, so that Covers also follows a collapsed window.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    _min[0] = pos.x;
    _min[1] = pos.y;
    _max[0] = pos.x + size.x;
    _max[1] = pos.y + size.y;
    // A popup such as a combo list can reach beyond the window's rectangle, so Covers claims every
    // point while one is open.
    _popup = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    if (!shown) {
        // ImGui wants End for every Begin, even when Begin returns false.
        ImGui::End();
        return;
    }
    if (ImGui::BeginTabBar("tabs")) {
        if (ImGui::BeginTabItem("Scene")) {
            SceneTab(engine);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Assets")) {
            AssetsTab(engine);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    if (!_status.empty()) {
        ImGui::Separator();
        // The text goes through "%s", so a percent sign in a path or report is not taken as a
        // format.
        ImGui::TextWrapped("%s", _status.c_str());
    }
    ImGui::End();
}

bool TuningOverlay::Covers(float x, float y) const {
    // The left and top edges count and the right and bottom ones do not: at x = 10 with a width of
    // 460, points from 10 up to but not including 470 are covered.
    return _open && (_popup || (x >= _min[0] && x < _max[0] && y >= _min[1] && y < _max[1]));
}

void TuningOverlay::SceneTab(Engine& engine) {
    // The list takes 42 percent of the height left, and the inspector below gets the rest.
    ImGui::BeginChild("tree", ImVec2(0.f, ImGui::GetContentRegionAvail().y * 0.42f), true);
    auto scene = [&](Scene* s, const char* label) {
        if (!s || s->RootObjects().empty()) return;
        ImGui::SetNextItemOpen(true, ImGuiCond_Once);
        // The pointer serves as the ImGui id, so two scenes with the same name open and close
        // apart. TreePop below is reached only when the node is open, as ImGui requires.
        if (!ImGui::TreeNode(s, "%s", label)) return;
        // A copy: selecting can change nothing, but scripts may create objects while the list is drawn.
        const std::vector<GameObject*> roots = s->RootObjects();
        for (GameObject* root : roots) Tree(*root);
        ImGui::TreePop();
    };
    for (const auto& s : engine.Scenes().LoadedScenes()) scene(s.get(), s->Name().c_str());
    scene(engine.Scenes().DontDestroyScene(), "(kept across scenes)");
    ImGui::EndChild();
    if (GameObject* selected = _selected.get()) Inspect(*selected);
}

void TuningOverlay::Tree(GameObject& object) {
    const auto& children = object.transform()->Children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing onto ImGui's tree stack, which is why the return below skips TreePop
    // for an object without children even if it counts as open.
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (_selected.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.f));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds the node; a click elsewhere on the row selects the object.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) _selected.Reset(&object);
    if (!open || children.empty()) return;
    const std::vector<Transform*> copy = children;
    for (Transform* child : copy) Tree(*child->gameObject());
    ImGui::TreePop();
}

void TuningOverlay::Inspect(GameObject& object) {
    ImGui::BeginChild("inspector");
    ImGui::Text("%s", object.Name().c_str());
    bool active = object.ActiveSelf();
    if (ImGui::Checkbox("active", &active)) object.SetActive(active);
    for (const auto& c : object.Components()) {
        Component& component = *c;
        // Two components of one type have the same field labels; the pointer keeps their widget
        // ids apart.
        ImGui::PushID(&component);
        if (auto* t = dynamic_cast<Transform*>(&component)) {
            if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) TransformFields(*t);
            ImGui::PopID();
            continue;
        }
        const TypeInfo* type = TypeRegistry::Find(typeid(component));
        const std::string title = TypeNameOf(component) + (_session.HasEdits(component) ? "  (edited)" : "");
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type) {
            // fromObject turns the Component pointer into the address that the type's fields are
            // resolved from. The empty path is the root to which Fields adds names. An
            // unregistered type has no field list, so just its header shows.
            Fields(*type, type->fromObject(&component), component, {});
            WriteButton(component, false);
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void TuningOverlay::AssetsTab(Engine&) {
    EditString("filter", _filter);
    // Sorted in a local vector, which leaves the cache's own order alone.
    std::vector<DefinitionAsset*> assets = AssetCache::Current().Loaded();
    std::sort(assets.begin(), assets.end(),
              [](const DefinitionAsset* a, const DefinitionAsset* b) { return a->Path() < b->Path(); });
    ImGui::BeginChild("assets", ImVec2(0.f, ImGui::GetContentRegionAvail().y * 0.42f), true);
    for (DefinitionAsset* a : assets) {
        // An empty filter shows everything; otherwise the text must occur, with matching case, in
        // the path or the type name. The filter affects just the list: an asset already picked
        // stays in the inspector.
        if (!_filter.empty() && a->Path().find(_filter) == std::string::npos &&
            a->TypeName().find(_filter) == std::string::npos)
            continue;
        const std::string label = a->Path() + "  [" + a->TypeName() + "]";
        if (ImGui::Selectable(label.c_str(), a == _asset)) _asset = a;
    }
    ImGui::EndChild();
    if (_asset) Inspect(*_asset);
}

void TuningOverlay::Inspect(DefinitionAsset& asset) {
    ImGui::BeginChild("asset");
    ImGui::Text("%s (%s)%s", asset.Path().c_str(), asset.TypeName().c_str(),
                _session.HasEdits(asset) ? "  (edited)" : "");
    if (const TypeInfo* type = TypeRegistry::Find(typeid(asset))) {
        // OnValidate runs once after all fields are drawn, and only if one changed, so it sees the
        // finished values of this frame.
        if (Fields(*type, type->fromObject(&asset), asset, {})) asset.OnValidate();
        WriteButton(asset, true);
    }
    ImGui::EndChild();
}

void TuningOverlay::WriteButton(Object& owner, bool asset) {
    // The asset flag must match the owner's real type, because the static_casts below rely on it
    // unchecked. An asset is always given a location, while a component may have none, and then
    // the reason is shown in place of the button.
    if (!_session.HasEdits(owner)) return;
    ContentLocation where;
    std::string why;
    const bool located =
        asset ? true : ContentLocation::OfComponent(*static_cast<Component*>(&owner), where, &why);
    if (asset) where = ContentLocation::OfAsset(*static_cast<DefinitionAsset*>(&owner));
    if (!located) {
        ImGui::TextWrapped("Not written: %s", why.c_str());
        return;
    }
    const std::string label = "Write to " + where.file;
    if (ImGui::Button(label.c_str())) {
        std::string report;
        const bool ok = asset ? _session.Write(*static_cast<DefinitionAsset*>(&owner), &report)
                              : _session.Write(*static_cast<Component*>(&owner), &report);
        // Kept in _status because the button is pressed for a single frame; Draw shows the text
        // until the next write replaces it.
        _status = (ok ? "" : "Not written: ") + report;
    }
    ImGui::SameLine();
    ImGui::TextDisabled("(%s)", where.scope.c_str());
}

// Every field of a type, bases first; true when one changed. Read-only fields are shown greyed out.
bool TuningOverlay::Fields(const TypeInfo& type, void* object, Object& owner, const FieldPath& at) {
    bool changed = false;
    type.ForEachField([&](const FieldInfo& f) {
        // Each field extends its own copy of the path, so names of siblings do not pile up.
        FieldPath path = at;
        path.Key(f.name);
        ImGui::BeginDisabled(f.readOnly);
        // The |= always calls Field. A short-circuiting || would stop drawing the remaining fields
        // in the frame where one changes.
        changed |= Field(f.name.c_str(), *f.type, type.FieldAddress(f, object), owner, path);
        ImGui::EndDisabled();
    });
    return changed;
}

bool TuningOverlay::Field(const char* label, const FieldType& type, void* address, Object& owner,
                          const FieldPath& path) {
    // Every case leaves by break, not return, so that the PopID at the end is always reached.
    ImGui::PushID(label);
    bool changed = false;
    bool nested = false;  // a vector or a struct: its parts record their own edits
    switch (type.kind) {
        case FieldKind::Bool:
            changed = ImGui::Checkbox(label, static_cast<bool*>(address));
            break;
        case FieldKind::Int:
            changed = ImGui::DragInt(label, static_cast<int*>(address), 0.2f);
            break;
        case FieldKind::Int64:
            changed = ImGui::DragScalar(label, ImGuiDataType_S64, address, 0.2f);
            break;
        case FieldKind::Float: {
            float* v = static_cast<float*>(address);
            // The drag speed grows with the value: 0.01 per pixel at 0, but 1 per pixel at 99.
            // Equal limits of 0 and 0 mean no clamping.
            changed = ImGui::DragFloat(label, v, 0.01f * (std::abs(*v) + 1.f), 0.f, 0.f, "%.4g");
            break;
        }
        case FieldKind::Double:
            changed = ImGui::DragScalar(label, ImGuiDataType_Double, address, 0.01f);
            break;
        case FieldKind::String:
            changed = EditString(label, *static_cast<std::string*>(address));
            break;
        case FieldKind::Vec2:
            changed = ImGui::DragFloat2(label, &static_cast<Vec2*>(address)->x, 0.01f);
            break;
        case FieldKind::Vec3:
            changed = LooksLikeColour(label)
                          ? ImGui::ColorEdit3(label, &static_cast<Vec3*>(address)->x)
                          : ImGui::DragFloat3(label, &static_cast<Vec3*>(address)->x, 0.01f);
            break;
        case FieldKind::Vec4:
            changed = LooksLikeColour(label)
                          ? ImGui::ColorEdit4(label, &static_cast<Vec4*>(address)->x)
                          : ImGui::DragFloat4(label, &static_cast<Vec4*>(address)->x, 0.01f);
            break;
        case FieldKind::Quat: {
            Quat* q = static_cast<Quat*>(address);
            // Converted afresh each frame but written back only after a drag, so that showing a
            // rotation does not alter it through rounding.
            Vec3 euler = math::ToEuler(*q);
            if ((changed = ImGui::DragFloat3(label, &euler.x, 0.5f))) *q = math::FromEuler(euler);
            break;
        }
        case FieldKind::Enum: {
            const EnumInfo* e = TypeRegistry::FindEnum(*type.targetType);
            const int64_t now = type.getEnum(address);
            // A value without a registered name shows as "?" and can still be replaced from the
            // list. An enum type that is not registered draws no widget.
            const std::string* name = e ? e->NameOf(now) : nullptr;
            if (e && ImGui::BeginCombo(label, name ? name->c_str() : "?")) {
                for (const auto& [valueName, value] : e->values) {
                    // Choosing the current value again is no change, so it records no edit.
                    if (ImGui::Selectable(valueName.c_str(), value == now) && value != now) {
                        type.setEnum(address, value);
                        changed = true;
                    }
                }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Asset: {
            auto* asset = dynamic_cast<DefinitionAsset*>(type.getObject(address));
            ImGui::Text("%s: %s", label, Describe(asset).c_str());
            if (asset) {
                ImGui::SameLine();
                // The inspector being drawn keeps its own reference, so the new choice takes
                // effect when the Assets tab next reads _asset.
                if (ImGui::SmallButton("open")) _asset = asset;
            }
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            ImGui::Text("%s: %s", label, Describe(type.getObject(address)).c_str());
            break;
        case FieldKind::Prefab: {
            const Prefab* p = type.getPrefab(address);
            ImGui::Text("%s: %s", label, p ? p->Path().c_str() : "none");
            break;
        }
        case FieldKind::Vector: {
            nested = true;
            // Elements can be edited but not added or removed here, so the count read once holds
            // for the loop.
            const size_t n = type.size(address);
            if (ImGui::TreeNode(label, "%s [%zu]", label, n)) {
                for (size_t i = 0; i < n; ++i) {
                    // Large enough for a 64-bit index: 20 digits, two brackets and the terminator
                    // make 23.
                    char item[24];
                    std::snprintf(item, sizeof item, "[%zu]", i);
                    FieldPath p = path;
                    p.Index(static_cast<int>(i));
                    changed |= Field(item, *type.element, type.at(address, i), owner, p);
                }
                ImGui::TreePop();
            }
            break;
        }
        case FieldKind::Struct:
            nested = true;
            if (ImGui::TreeNode(label)) {
                // A folded struct is not visited at all, so it reports no change.
                changed = Fields(type.structType(), address, owner, path);
                ImGui::TreePop();
            }
            break;
        case FieldKind::Event:
            ImGui::TextDisabled("%s: (bound event)", label);
            break;
    }
    // Only the innermost value is recorded: an edit to x in element 2 of a vector v is stored
    // once, under v, 2, x. The containers still return true, so that an asset's Inspect knows to
    // validate.
    if (changed && !nested) _session.Edited(owner, path);
    ImGui::PopID();
    return changed;
}

}  // namespace qv::render
