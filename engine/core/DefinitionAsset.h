#pragma once
#include <string>

#include "engine/core/Object.h"

namespace qv {

// Shared data loaded from content/<path>.asset.json the first time something references it. Lives for
// the run (Destroy does nothing), is shared by identity, and gets OnEnable once its configured fields
// are set. Fields that the game changes at run time start with their C++ defaults at each load.
class DefinitionAsset : public Object {
  public:
    ~DefinitionAsset() override = default;

    virtual void OnEnable() {}
    // After tools changed configured fields of the loaded asset (the tuning overlay, a reload of its
    // file): check them again and drop what was worked out from them.
    virtual void OnValidate() {}

    // Content path without the suffix ("data/Money"); empty for assets created in code.
    const std::string& Path() const { return _path; }
    // The registered type name ("IntVariable"); empty when the type is not registered.
    const std::string& TypeName() const { return _typeName; }

  protected:
    DefinitionAsset() = default;
    void MarkForDestroy() override {}
    void DestroyNow() override {}

  private:
    friend class AssetCache;
    std::string _path;
    std::string _typeName;
};

}  // namespace qv
