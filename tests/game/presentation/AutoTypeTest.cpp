// Typing a text out on the manual clock: the letter pace on each clock, the typing sound, an empty
// text, restarts on enabling, and a missing label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "game/presentation/AutoType.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

class AutoTypeTest : public test::SceneFixture {
protected:
    AutoType* Make(std::string info, bool onEnable = false, bool withText = true) {
        AutoType* made = nullptr;
        Build("Menu", [&] {
            GameObject& go = GameObject::Create("instructionText");
            if (withText) {
                label = go.AddComponent<Text>();
                label->text = "old";
            }
            sound = go.AddComponent<AudioSource>();
            sound->playOnAwake = false;
            sound->loop = true;
            sound->clip = std::make_shared<AudioClip>(AudioClip{"typing", "content/sounds/typing.wav", 0.2});
            made = go.AddComponent<AutoType>();
            made->instructionText = label;
            made->typingSound = sound;
            made->typingInfo = std::move(info);
            made->typingSpeed = 0.25f;  // four characters a second, on whole frames
            made->isOnEnable = onEnable;
        });
        return made;
    }
    std::size_t SoundEvents(AudioEventKind kind) const { return engine.audio.recorder()->Count(kind, "typing"); }

    Text* label = nullptr;
    AudioSource* sound = nullptr;
};

TEST_F(AutoTypeTest, TypesOneCharacterPerStepThenStopsTheSound) {
    Make("Go!");
    EXPECT_EQ(label->text, "old");  // starts on the first frame
    Frame();
    EXPECT_EQ(label->text, "G");
    EXPECT_TRUE(sound->isPlaying());
    Frames(14);
    EXPECT_EQ(label->text, "G");
    Frame();  // 0.25 s later
    EXPECT_EQ(label->text, "Go");
    Frames(15);
    EXPECT_EQ(label->text, "Go!");
    Frames(14);
    EXPECT_TRUE(sound->isPlaying());  // still in the wait after the last character
    Frame();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(SoundEvents(AudioEventKind::Play), 1u);
    EXPECT_EQ(SoundEvents(AudioEventKind::Stop), 1u);
}

TEST_F(AutoTypeTest, ScaledOrRealTimeUnderAPause) {
    for (bool unscaled : {true, false}) {
        SCOPED_TRACE(unscaled);
        AutoType* t = Make("abc");
        t->unscaleTime = unscaled;
        Time::SetTimeScale(0);
        Frames(1 + 30);
        EXPECT_EQ(label->text, unscaled ? "abc" : "a");
        Time::SetTimeScale(1);
    }
}

TEST_F(AutoTypeTest, AnEmptyTextIsClearedAndTheSoundStartsAndStopsAtOnce) {
    Make("");
    Frame();
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(SoundEvents(AudioEventKind::Play), 1u);
    EXPECT_EQ(SoundEvents(AudioEventKind::Stop), 1u);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(AutoTypeTest, WholeCharactersOfAnAccentedText) {
    Make("añ€");
    Frame();
    EXPECT_EQ(label->text, "a");
    Frames(15);
    EXPECT_EQ(label->text, "añ");
    Frames(15);
    EXPECT_EQ(label->text, "añ€");
}

TEST_F(AutoTypeTest, OnEnableRestartsTheTypingEachTime) {
    AutoType* t = Make("abcd", true);
    EXPECT_EQ(label->text, "a");  // enabled on creation
    Frames(30);
    EXPECT_EQ(label->text, "abc");
    t->SetEnabled(false);  // the routine goes on while only the behaviour is off
    t->SetEnabled(true);
    EXPECT_EQ(label->text, "a");  // one typing, from the start
    Frames(15);
    EXPECT_EQ(label->text, "ab");
}

TEST_F(AutoTypeTest, WithoutALabelNothingHappens) {
    Make("abc", false, false);
    Frames(60);
    EXPECT_EQ(SoundEvents(AudioEventKind::Play), 0u);
}

}  // namespace
