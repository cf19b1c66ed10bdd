#pragma once
// A keyboard that watches the keys read through it for an answer being typed:
// from the first key after an Enter until the next Enter. While an answer is
// being typed, what is before the cursor may still be edited.

#include <optional>

#include "console/devices.h"

namespace console {

class AnswerWatch : public Keyboard {
 public:
  explicit AnswerWatch(Keyboard& keys) : keys_(keys) {}

  std::optional<Key> read_key() override {
    const std::optional<Key> key = keys_.read_key();
    if (key) answer_begun_ = *key != Key::character(kEnter);
    return key;
  }
  bool answer_begun() const { return answer_begun_; }

 private:
  Keyboard& keys_;
  bool answer_begun_ = false;
};

}  // namespace console
