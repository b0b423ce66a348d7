#pragma once
// The CONTROLS page of the main menu's settings: every driving and menu action with its keys and
// its controller inputs for the family of the controller in use, drawn with that family's glyphs.
//
//   Rebind(action)  waits for the next key, controller button or axis (moved past half travel
//                   from rest) and binds it to the action: a key replaces the action's keys, a
//                   controller input its inputs for the family. An input another action of the
//                   same group held moves here; that action may be left unbound, and the status
//                   line says what moved. Escape cancels, so does a wait of kWaitSeconds of real
//                   time with nothing pressed (a controller alone has no Escape). Keys the window
//                   keeps for itself (Bindings::IsReservedKey) are refused and the wait goes on.
//   ResetBindings() the defaults, for every family.
// While it waits, no action reads as pressed anywhere (Input::BeginCapture): the arrows that
// would move the focus, or Escape that would close the settings, only bind or cancel.
// Every change goes into the engine's bindings at once and is written to bindings.json.
//
// The rows and labels are designer-set; each may be absent.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {

class ControlsPage final : public Behaviour {
public:
    static constexpr const char* kPressText = "PRESS A KEY\u2026";
    static constexpr double kWaitSeconds = 6;  // real seconds

    struct Row {
        std::string action;
        Ref<Text> keys;  // "UP / W", kPressText while waiting, "UNBOUND"
        Ref<Text> pad;  // the glyphs of the controller inputs
        Ref<Image> padBadge;  // the shape behind them (a circle for face buttons)
    };
    std::vector<Row> rows;
    Ref<Text> status;  // what the last change did; "PRESS A KEY…" while waiting
    Ref<Text> familyText;  // which controller's inputs the page shows

    void Rebind(const std::string& action);
    void ResetBindings();
    void Cancel();
    bool waiting() const { return !waitingFor_.empty(); }
    const std::string& waitingFor() const { return waitingFor_; }

    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void Update() override;
    void Refresh();

private:
    void Bound(int moved, const std::string& label, bool pad);
    void StopWaiting();
    Routine GiveUp(std::uint64_t wait);

    std::string waitingFor_;
    std::uint64_t since_ = 0;  // the frame the wait began: that frame's presses chose the row
    std::uint64_t wait_ = 0;  // counts waits, so an old time-out leaves a new wait alone
    std::vector<float> axesAtStart_;
    unsigned shownRevision_ = ~0u;
    PadFamily shownFamily_ = PadFamily::Generic;
};

}  // namespace vorn
