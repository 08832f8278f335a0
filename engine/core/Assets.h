#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/DefinitionAsset.h"

namespace qv {

class Prefab;

// Definition assets and prefabs of the running engine, loaded from the content root on first reference
// and shared by identity until the engine goes (or UnloadAll). Paths are relative to the content root,
// with or without the ".asset.json" / ".prefab.json" suffix and an "asset:" / "prefab:" prefix.
// Bad content throws ContentError.
class Assets {
  public:
    static DefinitionAsset* Load(std::string_view path);
    template <class T>
    static T* Load(std::string_view path) {
        DefinitionAsset* a = Load(path);
        T* t = dynamic_cast<T*>(a);
        if (!t) ThrowWrongType(*a, typeid(T));
        return t;
    }

    // Every asset of type T (or a subclass) in folder and its sub-folders, ordered by path.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (DefinitionAsset* a :
             LoadAll(folder, typeid(T), [](DefinitionAsset* d) { return dynamic_cast<T*>(d) != nullptr; }))
            out.push_back(static_cast<T*>(dynamic_cast<T*>(a)));
        return out;
    }
    static std::vector<DefinitionAsset*> LoadAll(std::string_view folder, const std::type_info& type,
                                                 bool (*accepts)(DefinitionAsset*));

    // An asset made in code (no file); owned by the cache like a loaded one. OnEnable runs at once.
    template <class T, class... A>
    static T* Create(A&&... args) {
        auto asset = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = asset.get();
        Adopt(std::move(asset));
        return raw;
    }

    static Prefab* LoadPrefab(std::string_view path);

    static bool IsLoaded(std::string_view path);
    // Forgets every asset and prefab; the next reference loads afresh. Anything still pointing at the old
    // ones dangles, so only tools and tests call this.
    static void UnloadAll();

  private:
    static void Adopt(std::unique_ptr<DefinitionAsset> asset);
    [[noreturn]] static void ThrowWrongType(const DefinitionAsset& asset, const std::type_info& wanted);
};

}  // namespace qv
