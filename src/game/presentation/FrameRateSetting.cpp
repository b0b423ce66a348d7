/*
 * Keeps the stored "show the frame rate" choice, the counter's visible flag and the drawn label in
 * step. Changes come from two sides: Set stores the choice and pushes it to the counter, while
 * LateUpdate notices when the counter was toggled by its key and stores that. applied_ holds the
 * last state both sides agreed on. LateUpdate also copies the counter's tagged text into the drawn
 * label, turning the colour tag into a text colour and a mark.
 */
#include "game/presentation/FrameRateSetting.h"

#include "engine/Engine.h"
#include "engine/render/CuePalette.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/EasyFramerateCounter.h"
#include "game/scenes/SceneUi.h"

namespace vorn {

bool FrameRateSetting::Enabled() { return PlayerPrefs::GetInt(kKey, 0) != 0; }

void FrameRateSetting::Set(bool on) {
    PlayerPrefs::SetInt(kKey, on ? 1 : 0);
    PlayerPrefs::Save();
    // Saved before the lookup, so the choice is kept even when no instance exists yet; Create and
    // Start read it later.
    if (auto* s = Engine::Current().world.FindObjectOfType<FrameRateSetting>()) s->Apply(on);
}

void FrameRateSetting::Apply(bool on) {
    // Recorded together with the counter's flag, so LateUpdate sees no difference and does not
    // store the value a second time.
    applied_ = on;
    if (!counter) return;
    if (counter->visible != on) {
        counter->visible = on;
        if (counter->FramerateCounterText) counter->FramerateCounterText->text.clear();
    }
    // Cleared at once for the hidden case; when the counter is visible, LateUpdate fills it again.
    if (shown) shown->text.clear();
}

void FrameRateSetting::Start() { Apply(Enabled()); }

std::string FrameRateSetting::Plain(const std::string& tagged, glm::vec4* color) {
    if (color) *color = glm::vec4(1);
    std::string out;
    bool coloured = false;
    for (std::size_t i = 0; i < tagged.size();) {
        // An opening tag is 15 characters: 8 for "<color=#", 6 digits and the '>' at offset 14.
        // The length is tested before that offset is read, and a tag of another shape is copied as
        // ordinary text.
        if (tagged.compare(i, 8, "<color=#") == 0 && i + 15 <= tagged.size() && tagged[i + 14] == '>') {
            if (!coloured && color) {
                unsigned v = 0;
                for (std::size_t k = i + 8; k < i + 14; ++k) {
                    char c = tagged[k];
                    // For "e8" this gives 14 * 16 + 8 = 232, so "e80101" ends as red 232, green 1
                    // and blue 1, each then divided by 255.
                    v = v * 16 + static_cast<unsigned>(c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0');
                }
                *color = glm::vec4(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1);
                // Later opening tags are still stripped but no longer change the colour.
                coloured = true;
            }
            i += 15;
        } else if (tagged.compare(i, 8, "</color>") == 0) {
            i += 8;
        } else {
            out += tagged[i++];
        }
    }
    return out;
}

void FrameRateSetting::LateUpdate() {
    if (!counter) return;
    // F2 flips the counter itself: keep the setting with it.
    if (counter->visible != applied_) {
        applied_ = counter->visible;
        PlayerPrefs::SetInt(kKey, applied_ ? 1 : 0);
        PlayerPrefs::Save();
    }
    if (!shown) return;
    glm::vec4 color;
    shown->text = counter->visible && counter->FramerateCounterText ? Plain(counter->FramerateCounterText->text, &color)
                                                                    : std::string();
    // The counter's band by its tag's colour, in the player's palette and with its own mark:
    // a square below 25, a diamond to 44, a disc from 45 (a traffic light that reads without colour).
    struct Band {
        glm::vec4 tag;
        Cue cue;
        const char* mark;
    };
    // These three colours must match the tags written by EasyFramerateCounter::LabelText: e80101,
    // e8da01 and 37e801. If one changes there alone, its band loses its palette colour and mark.
    static const Band bands[] = {{{232 / 255.0f, 1 / 255.0f, 1 / 255.0f, 1}, Cue::FpsLow, " \u25A0"},
                                 {{232 / 255.0f, 218 / 255.0f, 1 / 255.0f, 1}, Cue::FpsMid, " \u25C6"},
                                 {{55 / 255.0f, 232 / 255.0f, 1 / 255.0f, 1}, Cue::FpsHigh, " \u25CF"}};
    for (const Band& b : bands)
        if (!shown->text.empty() && glm::all(glm::lessThan(glm::abs(b.tag - color), glm::vec4(0.01f)))) {
            color = CuePalette::Of(b.cue);
            shown->text += b.mark;
        }
    shown->color = color;
}

void FrameRateSetting::Create() {
    // A second call finds the existing instance and leaves it alone, so there are never two
    // counters from here.
    if (Engine::Current().world.FindObjectOfType<FrameRateSetting>()) return;
    using namespace SceneUi;
    GameObject& root = SceneUi::Rect("FrameRateCounter", nullptr);
    root.AddComponent<Canvas>()->sortingOrder = 900;
    // The root outlives scene changes, and the labels and both components go with it.
    DontDestroyOnLoad(root);
    // The counter's own tagged label, not drawn; the plain copy in the top left corner is.
    Text* tagged = Label("FramerateCounterText", &root.transform(), "", 16, {10, 10});
    tagged->SetEnabled(false);
    Text* plain = Anchor(Label("frameRateText", &root.transform(), "", 18, {200, 30}, {110, -150}), {0, 1});
    plain->alignment = TextAlignment::UpperLeft;
    plain->raycastTarget = false;
    plain->halo = CuePalette::kHalo;  // the band's colour reads over any scene
    auto* counter = root.AddComponent<EasyFramerateCounter>();
    counter->keyCode = kToggleKey;
    // A player's setting: the rate alone, not the device report.
    counter->PcSpecs = false;
    counter->QualitySpecs = false;
    counter->FramerateCounterText = tagged;
    // Set from the store here so that Start's Apply finds the counter already in the right state.
    counter->visible = Enabled();
    auto* setting = root.AddComponent<FrameRateSetting>();
    setting->counter = counter;
    setting->shown = plain;
}

}  // namespace vorn
