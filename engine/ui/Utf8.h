// Utf8: character-wise helpers for UTF-8 text (lengths and limits of text fields count
// characters, not bytes). Invalid bytes count as one character each. Pure functions.
#pragma once

#include <cstddef>
#include <string>

namespace eng::ui::utf8 {

std::size_t length(const std::string& s);
// The first `n` characters.
std::string prefix(const std::string& s, std::size_t n);
// Drops the last character (nothing when empty).
void popBack(std::string& s);

} // namespace eng::ui::utf8
