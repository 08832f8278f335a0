/*
 * Finds where in the content files a live component or a definition asset is written. OfComponent
 * lists the objects from the scene root down to the component's own, and Search follows that chain
 * through the JSON entries, matching by name and by order among equal names. At handles one entry
 * and goes on into its children or, through AtPrefabRoot, into the prefab's file. At the last
 * object it fills in the file, the path and the scope. Documents are cached for one search only,
 * so the next search reads the files again.
 */
#include "engine/tuning/ContentLocation.h"

#include <map>
#include <vector>

#include "engine/core/AssetCache.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tuning/ContentDocument.h"

namespace qv {
namespace {

using Node = ContentDocument::Node;

// The files a search reads, each once.
class Documents {
  public:
    // Elements of a std::map stay where they are while others are added, so the returned pointers
    // hold for the whole search. A failed load is not stored and is tried again on the next
    // request.
    const ContentDocument* Get(const std::string& file, std::string* why) {
        auto it = _docs.find(file);
        if (it != _docs.end()) return &it->second;
        ContentDocument doc;
        if (!doc.Load(Content::PathOf(file), why)) return nullptr;
        return &_docs.emplace(file, std::move(doc)).first->second;
    }

  private:
    std::map<std::string, ContentDocument> _docs;
};

// An unregistered type gives an empty string, which OfComponent turns into a failure.
std::string TypeNameOf(const Component& c) {
    const TypeInfo* t = TypeRegistry::Find(typeid(c));
    return t ? t->name : std::string();
}

// Live siblings with the same name before this one: the file's entries are told apart the same way.
int Ordinal(const GameObject& object) {
    const Transform* parent = object.transform()->Parent();
    int n = 0;
    // Returns false at the object itself to end the walk, so only siblings ahead of it are
    // counted. Among Lamp, Box, Lamp the last one gets 1.
    auto count = [&](const GameObject* sibling) {
        if (sibling == &object) return false;
        if (sibling->Name() == object.Name()) ++n;
        return true;
    };
    if (parent) {
        for (const Transform* t : parent->Children())
            if (!count(t->gameObject())) break;
    } else if (const Scene* scene = object.GetScene()) {
        for (const GameObject* root : scene->RootObjects())
            if (!count(root)) break;
    }
    return n;
}

struct Search {
    Documents docs;
    std::vector<const GameObject*> chain;  // from the scene root down to the component's object
    const Component* component = nullptr;
    std::string typeName;
    std::string* why = nullptr;
    ContentLocation* out = nullptr;

    // Returns false so that a search step can give its reason and leave in one statement.
    bool Fail(const std::string& reason) {
        if (why) *why = reason;
        return false;
    }

    // The name an entry gives its object: its own, else its prefab's root's.
    std::string NameOf(const Node& entry) {
        if (const Node* name = entry.Find("name"); name && name->kind == Node::Kind::String)
            return name->text;
        if (const Node* prefab = entry.Find("prefab"); prefab && prefab->kind == Node::Kind::String) {
            const std::string file = AssetCache::PrefabFile(AssetCache::PrefabKey(prefab->text));
            // No reason is asked for: a prefab that cannot be read only makes the name fall back
            // to "GameObject".
            if (const ContentDocument* doc = docs.Get(file, nullptr))
                if (const Node* root = doc->Root().Find("root")) return NameOf(*root);
        }
        return "GameObject";
    }

    // The k-th entry of the list at path named like the object.
    bool Match(const ContentDocument& doc, const FieldPath& list, const GameObject& object,
               FieldPath& entry) {
        const Node* items = doc.Find(list);
        if (!items || items->kind != Node::Kind::Array) return false;
        int wanted = Ordinal(object);
        for (size_t i = 0; i < items->items.size(); ++i) {
            // The count drops only on equal names, because the second test is skipped when the
            // first holds. For entries Lamp, Box, Lamp and an ordinal of 1, the first Lamp lowers
            // it to 0, Box is passed over, and index 2 is the match.
            if (NameOf(items->items[i]) != object.Name() || wanted-- > 0) continue;
            entry = list;
            // Index extends the path it is called on, so the entry starts as a copy of the list's
            // path.
            entry.Index(static_cast<int>(i));
            return true;
        }
        return false;
    }

    // The component among the components listed at path, by type (the k-th of that type on the object).
    bool FindComponent(const ContentDocument& doc, const FieldPath& list, FieldPath& found) {
        const Node* items = doc.Find(list);
        if (!items || items->kind != Node::Kind::Array) return false;
        int wanted = 0;
        // Counts the components of this type ahead of the wanted one; the loop below skips as many
        // entries.
        for (const auto& c : component->gameObject()->Components()) {
            if (c.get() == component) break;
            if (TypeNameOf(*c) == typeName) ++wanted;
        }
        for (size_t i = 0; i < items->items.size(); ++i) {
            const Node* type = items->items[i].Find("type");
            // A type that is not a string never matches: its text stays empty, and OfComponent has
            // already refused an empty typeName.
            if (!type || type->text != typeName || wanted-- > 0) continue;
            found = list;
            found.Index(static_cast<int>(i));
            return true;
        }
        return false;
    }

    // The entry at path in file stands for chain[depth].
    bool At(const std::string& file, const FieldPath& entryPath, size_t depth) {
        const ContentDocument* doc = docs.Get(file, why);
        if (!doc) return false;
        const Node* entry = doc->Find(entryPath);
        // Match made the path from the same cached document, so the lookup is expected to succeed.
        if (!entry) return Fail(file + " changed under the search");
        const Node* prefab = entry->Find("prefab");
        const bool last = depth + 1 == chain.size();
        if (prefab && prefab->kind == Node::Kind::String) {
            const std::string prefabFile = AssetCache::PrefabFile(AssetCache::PrefabKey(prefab->text));
            if (last) {
                // The instance's own changes are the scene's: write them there, for this instance only.
                out->file = file;
                out->scope = "this instance of " + AssetCache::PrefabKey(prefab->text);
                FieldPath found;
                if (FindComponent(*doc, FieldPath(entryPath).Key("components"), found)) {
                    out->object = found;
                } else {
                    // Still a success: the instance lists no such component, so exists is false
                    // and instance gives the path of its entry instead of a component's.
                    out->exists = false;
                    out->instance = entryPath;
                }
                return true;
            }
            // Children added by the instance are the scene's; the rest are the prefab's.
            FieldPath child;
            if (Match(*doc, FieldPath(entryPath).Key("children"), *chain[depth + 1], child))
                return At(file, child, depth + 1);
            // Loaded here first so that a file that cannot be read ends the search with its own
            // reason in why.
            const ContentDocument* inner = docs.Get(prefabFile, why);
            if (!inner) return false;
            FieldPath root;
            root.Key("root");
            // The depth stays the same, as the instance entry and the prefab's root describe one
            // object. With the chain Car, Wheel and Car an instance, the root stands for Car at
            // depth 0 and Wheel is looked up among its children.
            return AtPrefabRoot(prefabFile, root, depth);
        }
        if (last) {
            FieldPath found;
            if (!FindComponent(*doc, FieldPath(entryPath).Key("components"), found))
                return Fail("its " + typeName + " is not in " + file + " (added while the game runs)");
            out->file = file;
            out->object = found;
            // An entry inside a prefab file is shared, so the scope names every instance; in a
            // scene file it is just the file.
            out->scope = file.ends_with(".prefab.json") ? "every instance of " + file : file;
            return true;
        }
        FieldPath child;
        if (!Match(*doc, FieldPath(entryPath).Key("children"), *chain[depth + 1], child))
            return Fail("'" + chain[depth + 1]->Name() + "' is not in " + file +
                        " (made while the game runs)");
        return At(file, child, depth + 1);
    }

    // A prefab's root stands for the instance root chain[depth]; the search goes on below it.
    bool AtPrefabRoot(const std::string& file, const FieldPath& root, size_t depth) {
        // Reached only when the chain goes on below the instance, since At settles the last object
        // itself. That is why chain[depth + 1] can be read here without a test.
        const ContentDocument* doc = docs.Get(file, why);
        const Node* entry = doc ? doc->Find(root) : nullptr;
        if (!entry) return Fail(file + " has no root");
        // The root may itself be an instance of another prefab. Children listed here are tried
        // first, then the search moves to that prefab's root, again at the same depth.
        if (const Node* nested = entry->Find("prefab"); nested && nested->kind == Node::Kind::String) {
            FieldPath child;
            if (Match(*doc, FieldPath(root).Key("children"), *chain[depth + 1], child))
                return At(file, child, depth + 1);
            const std::string inner = AssetCache::PrefabFile(AssetCache::PrefabKey(nested->text));
            FieldPath innerRoot;
            innerRoot.Key("root");
            return AtPrefabRoot(inner, innerRoot, depth);
        }
        FieldPath child;
        if (!Match(*doc, FieldPath(root).Key("children"), *chain[depth + 1], child))
            return Fail("'" + chain[depth + 1]->Name() + "' is not in " + file +
                        " (made while the game runs)");
        return At(file, child, depth + 1);
    }
};

}  // namespace

ContentLocation ContentLocation::OfAsset(const DefinitionAsset& asset) {
    // An asset needs no search: its path leads straight to its file, which is also the scope.
    ContentLocation l;
    l.file = AssetCache::AssetFile(asset.Path());
    l.typeName = asset.TypeName();
    l.scope = l.file;
    return l;
}

bool ContentLocation::OfComponent(const Component& component, ContentLocation& out, std::string* why) {
    Search s;
    s.component = &component;
    s.typeName = TypeNameOf(component);
    s.why = why;
    s.out = &out;
    // Cleared before the first possible failure, so after a failed search out holds nothing but
    // the type name.
    out = {};
    out.typeName = s.typeName;
    if (s.typeName.empty()) return s.Fail("its type is not registered");
    // Walks up through the parents and inserts at the front, which puts the scene root first. The
    // component must sit on an object, as the chain needs at least one entry.
    for (const GameObject* o = component.gameObject(); o;
         o = o->transform()->Parent() ? o->transform()->Parent()->gameObject() : nullptr)
        s.chain.insert(s.chain.begin(), o);
    const Scene* scene = s.chain.front()->GetScene();
    // The running engine maps the scene's build index to its file; without an engine, a scene or a
    // path there is nothing to search.
    const SceneEntry* entry =
        scene && Engine::HasInstance() ? Engine::Instance().Scenes().Entry(scene->BuildIndex()) : nullptr;
    if (!entry || entry->path.empty())
        return s.Fail("its scene comes from no file (kept from an earlier scene)");
    const ContentDocument* doc = s.docs.Get(entry->path, why);
    if (!doc) return false;
    FieldPath root;
    FieldPath objects;
    objects.Key("objects");
    // The root object is matched in the scene's "objects" list; below it, At uses each entry's
    // "children".
    if (!s.Match(*doc, objects, *s.chain.front(), root))
        return s.Fail("'" + s.chain.front()->Name() + "' is not in " + entry->path +
                      " (made while the game runs)");
    return s.At(entry->path, root, 0);
}

}  // namespace qv
