#pragma once
// The CONTROLS page of the settings (ControlsPage): a row per action, driving on the left and the
// menus on the right, each a button "Rebind_<action>" showing the action, its keys and its
// controller inputs; RESET DEFAULTS ("ResetBindings") and DONE ("HideControlsPanel"); a status
// line ("controlsStatus") and which controller family is shown ("controlsFamily").
#include "engine/objects/GameObject.h"

namespace vorn::ControlsObjects {

// The page, hidden, as a dialog over `root`.
GameObject& Create(Transform* root);

}  // namespace vorn::ControlsObjects
