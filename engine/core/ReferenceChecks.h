#pragma once
// Internal to the content loader.
#include <set>
#include <string>
#include <typeinfo>

namespace qv {

struct DecodeContext;

// The dry run's checks of the asset and prefab files that a tree's values name, made without loading
// anything (a loader thread checks a scene this way before it replaces the current one). Each asset file
// is checked once per tree: its type, its fields and the files they name in turn.
class ReferenceChecks {
  public:
    void CheckAsset(const std::string& key, const std::type_info& wanted, const DecodeContext& ctx,
                    const std::string& path);
    // That the prefab's root has a component of the wanted registered type.
    static void CheckPrefabRoot(const std::string& key, const std::type_info& wanted,
                                const DecodeContext& ctx, const std::string& path);

  private:
    std::set<std::string> _checkedAssets;
};

}  // namespace qv
