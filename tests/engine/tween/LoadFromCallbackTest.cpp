/*
 * Completes a sequence whose middle step loads another scene while its later steps still use an
 * object of the old one. Each case starts from a newly loaded menu, builds the sequence and
 * completes it outside a frame in a different way. The load has to wait until the remaining steps
 * have run, after which the old scene's card is gone and the new scene's object exists.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Scene.h"

using namespace qv;
using namespace qv::test;

namespace {

// A title card fading in; its sequence sends the game on half-way and fades on afterwards.
struct TitleCard : Component {
    float alpha = 0.f;
};

class LoadFromCallbackTest : public TweenTest {
  protected:
    LoadFromCallbackTest() {
        engine.Scenes().AddToBuildList(
            {"Menu", "", [](Scene& s) { GameObject::Create("Card", &s)->AddComponent<TitleCard>(); }});
        engine.Scenes().AddToBuildList({"Game", "", [](Scene& s) { GameObject::Create("Field", &s); }});
        engine.Scenes().LoadScene("Menu");
        card = GameObject::Find("Card")->GetComponent<TitleCard>();
    }
    Sequence CardSequence() {
        // A local copy lets the callbacks hold the pointer of this sequence's card, whatever the
        // member is set to later.
        TitleCard* c = card;
        Sequence seq = Tween::CreateSequence();
        seq.Append(Tween::Move(c->transform(), Vec3(0.f, 2.f, 0.f), 1.f))
            .AppendCallback([] { Engine::Instance().Scenes().LoadScene("Game"); })
            .Append(Tween::To(0.f, 1.f, 1.f, [c](float v) { c->alpha = v; }))
            .AppendCallback([this, c] {
                // Reads both the component and its transform, so the card must still exist after
                // the load was asked for. Full alpha and height 2 show that both tweens reached
                // their ends.
                Log("faded to " + std::to_string(c->alpha) + " at height " +
                    std::to_string(c->transform()->Position().y));
            });
        return seq;
    }

    TitleCard* card = nullptr;
};

TEST_F(LoadFromCallbackTest, CompletingASequenceOutsideAFrameRunsItToItsEndBeforeTheLoad) {
    struct Case {
        const char* name;
        void (*complete)(Sequence&, TitleCard*);
    };
    const Case cases[] = {
        {"by handle", [](Sequence& s, TitleCard*) { s.Complete(); }},
        {"by handle, killing", [](Sequence& s, TitleCard*) { s.Kill(true); }},
        {"by target",
         [](Sequence& s, TitleCard* c) {
             // The sequence needs a target before a call by target can find it; the count of 1 is
             // the sequence itself.
             s.SetTarget(c);
             EXPECT_EQ(Tween::CompleteAll(c, true), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended in the other scene and its card went with it, so the menu is
        // loaded again and the pointer renewed.
        engine.Scenes().LoadScene("Menu");
        card = GameObject::Find("Card")->GetComponent<TitleCard>();
        calls.clear();
        Sequence seq = CardSequence();
        c.complete(seq, card);
        EXPECT_EQ(calls, (std::vector<std::string>{"faded to 1.000000 at height 2.000000"}));
        EXPECT_EQ(GameObject::Find("Card"), nullptr);
        EXPECT_NE(GameObject::Find("Field"), nullptr);
        EXPECT_FALSE(seq.IsActive());
    }
}

}  // namespace
