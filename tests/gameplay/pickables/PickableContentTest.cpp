/*
 * Runs the real loaders over the item files on disk and compares what comes out with what the game
 * code expects. Two of the tests gather their files by walking folders, so a new file is covered
 * without a change here; the others ask for assets by type or path, or for types by name. Links
 * are followed both ways, from a kind to its pool, back to the kind, and on to an item taken from
 * that pool.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ModelRenderer.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/tweenfeedbacks/TweenFeedback.h"

namespace qv::test {
namespace {

// The town's item content as shipped: every file loads, every kind has a pool whose template is an item
// of that very kind, and the set of kinds covers what the game needs.
class PickableContentTest : public ::testing::Test {
  protected:
    // Returns paths relative to the content root, with forward slashes on every platform, which is
    // the form the asset loader takes as a key. Files directly in the folder and in its subfolders
    // are included, in no fixed order. A folder that does not exist makes the iterator throw,
    // which fails the test.
    static std::vector<std::string> FilesUnder(const std::string& folder, const std::string& suffix) {
        std::vector<std::string> keys;
        const std::filesystem::path root = Content::Root();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
            if (entry.is_regular_file() && rel.ends_with(suffix)) keys.push_back(rel);
        }
        return keys;
    }

    Engine engine;
};

TEST_F(PickableContentTest, EveryAssetFileLoads) {
    std::vector<std::string> files = FilesUnder("assets/pickables", ".asset.json");
    for (const std::string& f : FilesUnder("assets/pools", ".asset.json")) files.push_back(f);
    // Without this check an empty folder or a changed suffix would let the loop below pass without
    // loading anything.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_NO_THROW(Assets::Load(file));
    }
    EXPECT_FALSE(Assets::LoadAll<TweenFeedback>("assets/pickables").empty());
}

TEST_F(PickableContentTest, EveryItemTemplateInstantiatesAsAnItemWithAMesh) {
    const std::vector<std::string> files = FilesUnder("prefabs/items", ".prefab.json");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        GameObject* item = Assets::LoadPrefab(file)->Instantiate();
        ASSERT_NE(item, nullptr);
        Pickable* pickable = item->GetComponent<Pickable>();
        ASSERT_NE(pickable, nullptr);
        ASSERT_NE(pickable->Definition(), nullptr);
        EXPECT_TRUE(item->GetComponent<MeshRenderer>() || item->GetComponent<ModelRenderer>()) << "visible";
        // The scale an item remembers as its default has to match the one it stands at straight
        // after instantiation, before anything has scaled it.
        EXPECT_EQ(pickable->DefaultLocalScale(), item->transform()->LocalScale());
    }
}

TEST_F(PickableContentTest, EveryKindHasAPoolOfItsOwnKind) {
    const std::vector<PickableDefinition*> kinds = Assets::LoadAll<PickableDefinition>("assets/pickables");
    ASSERT_GE(kinds.size(), 3u);
    // These record which sides of each choice occur among the kinds. Each conditional at the end
    // of the loop picks one of two variables and sets it, so all four are true only if both sorts
    // of each pair were met.
    bool visible = false, invisible = false, sellable = false, unsellable = false;
    for (PickableDefinition* kind : kinds) {
        SCOPED_TRACE(kind->Path());
        ASSERT_NE(kind->Pool(), nullptr);
        EXPECT_EQ(kind->Pool()->PickableDefinition(), kind);
        Pickable* item = kind->Pool()->TakeFromPool();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Definition(), kind);
        item->ReleaseToPool();
        // The one item taken and given back must be the only idle one, so the pool starts empty
        // and the release really returns the item to it.
        EXPECT_EQ(kind->Pool()->IdleCount(), 1u);
        if (kind->Sellable()) {
            EXPECT_GT(kind->SellValue(), 0);
        }
        (kind->Visible() ? visible : invisible) = true;
        (kind->Sellable() ? sellable : unsellable) = true;
    }
    EXPECT_TRUE(visible && invisible && sellable && unsellable);
}

TEST_F(PickableContentTest, PoolsAndFeedbacksAreKnownToContentWithTheirFields) {
    // The strings are the names under which content files refer to these types and fields.
    // Renaming one in the code without changing the registration or the files breaks loading, and
    // this test shows it first.
    for (const char* name : {"PickablePool", "TextPool", "AnimatedResourceEntityPool"}) {
        SCOPED_TRACE(name);
        const TypeInfo* pool = TypeRegistry::Find(name);
        ASSERT_NE(pool, nullptr);
        EXPECT_NE(pool->createAsset, nullptr);
        EXPECT_NE(pool->FindField("MaxSize"), nullptr);
        EXPECT_NE(pool->FindField("Behaviour"), nullptr);
    }
    for (const char* name : {"PunchScaleFeedback", "ShakeScaleFeedback"}) {
        const TypeInfo* feedback = TypeRegistry::Find(name);
        ASSERT_NE(feedback, nullptr);
        EXPECT_NE(feedback->FindField("Duration"), nullptr);
        EXPECT_NE(feedback->FindField("_targetScale"), nullptr);
    }
    ASSERT_NE(TypeRegistry::Find("RowColumnHeight"), nullptr);
    EXPECT_NE(TypeRegistry::Find("RowColumnHeight")->FindField("RowColumnOffset"), nullptr);
    EXPECT_NE(TypeRegistry::Find("PoolInformer"), nullptr);
}

TEST_F(PickableContentTest, MoneyIsAnInvisibleKindCountedByAPersistentVariable) {
    auto* money = Assets::Load<PickableDefinition>("assets/pickables/Money");
    EXPECT_FALSE(money->Visible());
    EXPECT_FALSE(money->Sellable());
    ASSERT_NE(money->Variable(), nullptr);
    // The pointers are compared, not the contents: the kind's link and a load by path must lead to
    // the same object, or money counted through one would not show in the other.
    EXPECT_EQ(money->Variable(), Assets::Load<IntVariable>("assets/pickables/variables/Money"));
}

}  // namespace
}  // namespace qv::test
