#pragma once
// What the keys of a web page mean to the line editor: a DOM KeyboardEvent's
// `key` value and its modifiers become the key the terminal would report.

#include <optional>
#include <string_view>

#include "core/device/devices.h"

namespace consoles::web {

enum Modifier : unsigned {
  kCtrl = 1,
  kAlt = 2,
  kShift = 4,
};

// `key` is the event's key value in UTF-8 ("a", "Enter", "ArrowLeft", ...),
// `modifiers` a set of Modifier bits. Returns nullopt for what is no key of
// its own (a modifier pressed alone, a dead key of a composition).
std::optional<core::Key> page_key(std::string_view key, unsigned modifiers);

}  // namespace consoles::web
