// A window's texts as one table, applied by one loop: a new text is one more row.
#pragma once
#include "forms/form.h"
#include "language/language.h"
#include <cstddef>
#include <span>
#include <string_view>

namespace vk::language {

struct Text {
    std::string_view control; // empty: the window's caption
    const char* german;
    const char* english;
};

void apply(forms::Form& form, std::span<const Text> texts, Language language);

// A window's texts beyond its controls' (messages, lines), a row for each value of the enumeration `Key`, in its
// order, so that a text is found by its number.
template <class Key> struct KeyedText {
    Key key;
    const char* german;
    const char* english;
};

// The rows (each with its `key`) stand in the order of their keys, from the first to `last`.
template <class Row, std::size_t N, class Key> constexpr bool in_key_order(const Row (&rows)[N], Key last) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].key) != i)
            return false;
    return N == static_cast<std::size_t>(last) + 1;
}

template <class Key, std::size_t N>
const char* keyed_text(const KeyedText<Key> (&rows)[N], Key key, Language language) {
    const KeyedText<Key>& row = rows[static_cast<std::size_t>(key)];
    return language == Language::English ? row.english : row.german;
}

} // namespace vk::language
