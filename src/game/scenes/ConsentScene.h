#pragma once
namespace vorn {
// The consent scene: the dialog (hidden until the script shows it) with its four buttons, and the
// start-up objects. Links and texts come from content/consent.json.
void BuildConsentScene();
}  // namespace vorn
