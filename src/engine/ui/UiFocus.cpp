// Sections: the frame · candidates · moving and pressing.
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ModalFocusOnly.h"
#include "engine/ui/PageKeys.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/UiScroll.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UiInput.h"

namespace vorn {

namespace {

struct Box {
    glm::vec2 min, max;
    glm::vec2 centre() const { return (min + max) * 0.5f; }
};

Box BoxOf(const UiElement& e) {
    Box b{e.corners[0], e.corners[0]};
    for (const glm::vec2& c : e.corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

// The control a pointer pressing there would reach (as UiInput finds it), once a scroll view
// that hides it has scrolled it into view.
Selectable* ControlAt(const UiLayout& layout, const glm::vec2& pixel) {
    const UiElement* hit = layout.HitTest(pixel, true);
    if (!hit || !hit->object) return nullptr;
    for (Transform* t = &hit->object->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

bool IsDrivingControl(const Selectable* s) {
    return dynamic_cast<const TouchArea*>(s) || dynamic_cast<const TouchButton*>(s) ||
        dynamic_cast<const SteeringWheelControl*>(s);
}

}  // namespace

UiFocus::UiFocus(Engine& engine) : engine_(engine) { engine_.AddSystem(this); }

UiFocus::~UiFocus() { engine_.RemoveSystem(this); }

std::string UiFocus::focusName() const { return focused_ ? focused_->gameObject().name : std::string(); }

// ---- the frame ----------------------------------------------------------------------------------

void UiFocus::AfterUpdate(double) {
    const Input& in = engine_.input;
    // Typing owns the keys until the field lets go.
    if (blocked || (text_ && text_->editing())) return;
    // The menu actions, through the player's bindings (the stick's halves hold them from half
    // travel, once per push).
    glm::vec2 dir(0);
    if (in.ActionDown("menu_up"))
        dir = {0, -1};
    else if (in.ActionDown("menu_down"))
        dir = {0, 1};
    else if (in.ActionDown("menu_left"))
        dir = {-1, 0};
    else if (in.ActionDown("menu_right"))
        dir = {1, 0};
    bool press = in.ActionDown("confirm");
    int page = in.ActionDown("tab_left") ? -1 : in.ActionDown("tab_right") ? 1 : 0;
    // Nothing to do on most frames: lay out only when the focus is kept or asked for.
    if (dir == glm::vec2(0) && !press && page == 0 && !ringShown_ && !focused_ && !before_) return;

    const UiLayout* layout = shared_;
    if (!layout) {
        own_.Build(engine_.world,
                   glm::vec2(static_cast<float>(engine_.device.screenWidth()),
                             static_cast<float>(engine_.device.screenHeight())));
        layout = &own_;
    }
    if (Driving(*layout)) {
        focused_ = nullptr;
        before_ = nullptr;
        return;
    }
    Refresh(*layout);
    if (page != 0) {
        for (PageKeys* keys : engine_.world.FindObjectsOfType<PageKeys>()) {
            if (!keys->isActiveAndEnabled()) continue;
            const auto& run = page < 0 ? keys->previous : keys->next;
            if (!run) continue;
            try {
                run();
            } catch (const std::exception& e) {
                engine_.log.Error(std::string("page key failed: ") + e.what());
            }
            break;
        }
        ringShown_ = true;
    }
    if (dir != glm::vec2(0)) Move(*layout, dir);
    if (press) Press(*layout);
    // A control the focus lands on in a scrolled layout comes into view.
    if (focused_ && focused_.get() != revealed_) UiScroll::Reveal(focused_->gameObject(), *layout);
    revealed_ = focused_.get();
}

// ---- candidates ---------------------------------------------------------------------------------

std::vector<UiFocus::Candidate> UiFocus::Candidates(const UiLayout& layout, const ModalFocusOnly* only) {
    std::vector<Candidate> out;
    glm::vec2 window = layout.windowSize();
    // Confined to panels: only what lies in the last drawn of them that shows.
    std::size_t from = 0;
    const GameObject* within = nullptr;
    if (only) {
        from = layout.elements().size();
        for (std::size_t i = 0; i < layout.elements().size(); ++i) {
            const UiElement& e = layout.elements()[i];
            if (!e.object) continue;
            for (const Ref<GameObject>& p : only->panels)
                if (p && p.get() == e.object.get()) {
                    from = i;
                    within = p.get();
                }
        }
    }
    for (std::size_t i = from; i < layout.elements().size(); ++i) {
        const UiElement& e = layout.elements()[i];
        if (!e.object || e.alpha <= 0.001f) continue;
        Selectable* s = nullptr;
        for (Selectable* c : e.object->GetComponents<Selectable>())
            if (c->enabled()) {
                s = c;
                break;
            }
        if (!s || IsDrivingControl(s) || !s->IsInteractable()) continue;
        if (within && !e.object->transform().IsChildOf(within->transform())) continue;
        Box b = BoxOf(e);
        glm::vec2 c = b.centre();
        if (!e.clipped && (c.x < 0 || c.y < 0 || c.x > window.x || c.y > window.y)) continue;
        // Reachable as a pointer would reach it: not under a pop-up or another control.
        if (ControlAt(layout, c) != s) continue;
        out.push_back({s, &e});
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        Box x = BoxOf(*a.element), y = BoxOf(*b.element);
        // Rows first: controls whose middles sit within a few pixels are one row.
        if (std::abs(x.centre().y - y.centre().y) > 8) return x.centre().y < y.centre().y;
        return x.centre().x < y.centre().x;
    });
    return out;
}

bool UiFocus::Driving(const UiLayout& layout) {
    for (const UiElement& e : layout.elements()) {
        if (!e.object || e.alpha <= 0.001f) continue;
        for (Selectable* s : e.object->GetComponents<Selectable>()) {
            if (!IsDrivingControl(s) || !s->IsInteractable()) continue;
            if (ControlAt(layout, BoxOf(e).centre()) == s) return true;
        }
    }
    return false;
}

int UiFocus::Nearest(const std::vector<Candidate>& all, const UiElement& from, const glm::vec2& dir) {
    Box a = BoxOf(from);
    glm::vec2 side(-dir.y, dir.x);
    int best = -1;
    float bestScore = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].element == &from) continue;
        Box b = BoxOf(*all[i].element);
        glm::vec2 d = b.centre() - a.centre();
        float along = glm::dot(d, dir);
        if (along <= 1) continue;
        // Beside: how far the other lies off the line of travel, nothing when the two overlap
        // across it (a control straight below a wider one is straight below).
        float lo = glm::dot(a.min, glm::abs(side)), hi = glm::dot(a.max, glm::abs(side));
        float olo = glm::dot(b.min, glm::abs(side)), ohi = glm::dot(b.max, glm::abs(side));
        float gap = std::max(0.0f, std::max(olo - hi, lo - ohi));
        float across = std::abs(glm::dot(d, side));
        // Among those in line, the one nearest the middle of the line of travel.
        float off = gap > 0 ? gap + across * 0.5f : across * 0.1f;
        float score = along + off * 3;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

// ---- moving and pressing ------------------------------------------------------------------------

namespace {
// Where the focus starts on a screen: the control its builder marked, else the first in order.
Selectable* FirstOf(const std::vector<UiFocus::Candidate>& all) {
    for (const auto& c : all)
        if (c.control->focusFirst) return c.control;
    return all.empty() ? nullptr : all.front().control;
}
}  // namespace

const ModalFocusOnly* UiFocus::ModalOnly() const {
    for (ModalFocusOnly* m : engine_.world.FindObjectsOfType<ModalFocusOnly>())
        if (m->isActiveAndEnabled()) return m;
    return nullptr;
}

void UiFocus::Refresh(const UiLayout& layout) {
    if (!focused_ && !before_ && !ringShown_) return;
    auto all = Candidates(layout, ModalOnly());
    auto has = [&](const Ref<Selectable>& s) {
        return s && std::any_of(all.begin(), all.end(), [&](const Candidate& c) { return c.control == s.get(); });
    };
    Selectable* first = FirstOf(all);
    if (has(focused_)) {
        // A screen still setting itself up may show its starting control a frame late.
        if (placed_ && first && first->focusFirst) focused_ = Ref<Selectable>(first);
        return;
    }
    if (has(before_)) {
        focused_ = before_;
        before_ = nullptr;
        placed_ = false;
        return;
    }
    // A pop-up covered the focus: remember it for when the pop-up closes.
    if (focused_ && focused_->IsInteractable()) before_ = focused_;
    focused_ = first ? Ref<Selectable>(first) : Ref<Selectable>();
    placed_ = true;
}

void UiFocus::Move(const UiLayout& layout, const glm::vec2& dir) {
    ringShown_ = true;
    auto all = Candidates(layout, ModalOnly());
    if (all.empty()) {
        focused_ = nullptr;
        return;
    }
    const UiElement* from = focused_ ? layout.Find(focused_->gameObject()) : nullptr;
    if (!from) {
        // The first key only shows where the focus starts.
        focused_ = Ref<Selectable>(FirstOf(all));
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(focused_.get()); slider && dir.y == 0) {
        slider->Drag(slider->value() + (slider->maxValue - slider->minValue) * 0.1f * dir.x);
        return;
    }
    int next = Nearest(all, *from, dir);
    if (next >= 0) focused_ = Ref<Selectable>(all[static_cast<std::size_t>(next)].control);
    placed_ = false;
}

void UiFocus::Press(const UiLayout& layout) {
    bool wasShown = ringShown_;
    ringShown_ = true;
    if (!focused_ || !wasShown) {
        // A press while the ring was hidden shows it first, so nothing is pressed unseen.
        if (!focused_) Move(layout, glm::vec2(0, 1));
        return;
    }
    Selectable* s = focused_.get();
    if (auto* b = dynamic_cast<Button*>(s))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(s))
        t->Click();
    else if (auto* f = dynamic_cast<InputField*>(s); f && text_)
        text_->BeginEdit(*f);
}

}  // namespace vorn
