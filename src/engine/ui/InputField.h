#pragma once
// A single-line text entry. characterLimit counts characters (UTF-8 code points), 0 for no limit;
// longer text is cut on SetText. onValueChanged reports each change of the text, onEndEdit the
// text when the player finishes typing.
#include <string>
#include <string_view>

#include "engine/objects/Event.h"
#include "engine/ui/Selectable.h"

namespace vorn {

class InputField final : public Selectable {
public:
    int characterLimit = 0;
    std::string placeholder;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit); raises onValueChanged when it changed.
    void SetText(std::string_view s);
    void SetTextWithoutNotify(std::string_view s);
    // The player typed s and finished: SetText, then onEndEdit with the resulting text. Refused
    // (false, nothing changes) when the field is not interactable.
    bool SubmitText(std::string_view s);

    // s cut to at most limit code points; limit <= 0 keeps it whole.
    static std::string Truncate(std::string_view s, int limit);
    static std::size_t CountCharacters(std::string_view s);

private:
    int Limit() const;
    std::string text_;
};

}  // namespace vorn
