#pragma once
#include <string>
#include <vector>

namespace qv {

class GameObject;

// A loaded scene: the root objects that came with it or were created in it.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    bool IsLoaded() const { return _loaded; }
    // Bumped every time a scene is unloaded; pools use it to notice that their idle objects are gone.
    uint64_t Serial() const { return _serial; }

  private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    std::string _name;
    int _buildIndex;
    std::vector<GameObject*> _roots;
    bool _loaded = true;
    uint64_t _serial = 0;
};

}  // namespace qv
