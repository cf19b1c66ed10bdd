#pragma once
// A keyboard that watches the keys read through it for an answer being typed:
// from the first key after an Enter until the next Enter. While an answer is
// being typed, what is before the cursor may still be edited.

#include <optional>

#include "core/device/devices.h"

namespace consoles::plain {

class AnswerWatch : public core::Keyboard {
 public:
  explicit AnswerWatch(core::Keyboard& keys) : keys_(keys) {}

  std::optional<core::Key> read_key() override {
    const std::optional<core::Key> key = keys_.read_key();
    if (key) answer_begun_ = *key != core::Key::character(core::kEnter);
    return key;
  }
  bool answer_begun() const { return answer_begun_; }

 private:
  core::Keyboard& keys_;
  bool answer_begun_ = false;
};

}  // namespace consoles::plain
