#include "game/presentation/AutoType.h"

#include <algorithm>
#include <cstddef>

namespace vorn {

namespace {

// Bytes in the UTF-8 character that starts with `lead`; a stray byte counts as one.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void AutoType::OnEnable() {
    if (isOnEnable) Begin();
}

void AutoType::Start() {
    if (!isOnEnable) Begin();
}

void AutoType::Begin() {
    StopRoutine(typing_);
    typing_ = StartRoutine(StartTyping(), "StartTyping");
}

Routine AutoType::StartTyping() {
    if (!instructionText) co_return;
    if (typingSound) typingSound->Play();
    instructionText->text.clear();
    // Whole UTF-8 characters, so a half-typed text never shows a broken glyph.
    const std::string info = typingInfo;
    for (std::size_t at = 0; at < info.size();) {
        std::size_t n = std::min(CharacterLength(static_cast<unsigned char>(info[at])), info.size() - at);
        if (!instructionText) break;  // the label went away mid-typing
        instructionText->text.append(info, at, n);
        at += n;
        if (unscaleTime)
            co_await WaitRealSeconds(typingSpeed);
        else
            co_await WaitSeconds(typingSpeed);
    }
    if (typingSound) typingSound->Stop();
}

}  // namespace vorn
