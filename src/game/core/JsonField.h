#pragma once
// Typed reads of one field of a saved record from JSON, for the overwrite-style loads of the save
// file: a present key must hold exactly the field's type (an int within 32 bits, a bool, a string),
// an absent key leaves the field alone. Nothing throws; a mismatch names the key in *error.
#include <climits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorn::JsonField {

// Built a character at a time around the key: GCC 12 warns falsely (-Wrestrict) on short literals.
inline bool Mismatch(std::string* error, std::string_view key, std::string_view what) {
    if (error) {
        std::string text;
        text.push_back('"');
        text.append(key);
        text.push_back('"');
        text.push_back(' ');
        text.append(what);
        *error = std::move(text);
    }
    return false;
}

template <class Json>
bool Read(const Json& object, std::string_view key, int& field, std::string* error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    bool fits = (it->is_number_integer() && !it->is_number_unsigned() && it->template get<long long>() >= INT_MIN &&
                 it->template get<long long>() <= INT_MAX) ||
        (it->is_number_unsigned() && it->template get<unsigned long long>() <= INT_MAX);
    if (!fits) return Mismatch(error, key, "is not a whole number within 32 bits");
    field = static_cast<int>(it->template get<long long>());
    return true;
}

template <class Json>
bool Read(const Json& object, std::string_view key, bool& field, std::string* error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return Mismatch(error, key, "is not true or false");
    field = it->template get<bool>();
    return true;
}

template <class Json>
bool Read(const Json& object, std::string_view key, std::string& field, std::string* error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return Mismatch(error, key, "is not a text");
    field = it->template get<std::string>();
    return true;
}

}  // namespace vorn::JsonField
