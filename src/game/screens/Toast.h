#pragma once
// A short message at the bottom of the screen for a few seconds of real time, over everything (a
// page that cannot be opened, say). One per scene, made on first use; a new message replaces the
// one showing. It also watches for browser launches that fail after the game let go of them.
#include <string>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Text.h"

namespace vorn {

class Toast final : public Behaviour {
public:
    static constexpr double kShowSeconds = 3;  // real time
    static constexpr const char* kNoBrowser = "Could not open the page: no web browser was found";

    Ref<GameObject> panel;
    Ref<Text> message;

    // The scene's toast, made when it has none.
    static Toast& Get();
    static void Show(const std::string& text);

    void Update() override;

private:
    void Display(const std::string& text);
    double hideAt_ = -1;
};

}  // namespace vorn
