#pragma once
// The keyboard of plain mode: the bytes of standard input, read in large
// blocks and decoded into keys; CR LF and LF each end an answer. The end of
// input reads as Ctrl-C.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/device/devices.h"
#include "core/device/interruption.h"
#include "core/keys/key_decoder.h"

namespace consoles::plain {

class PlainKeyboard : public core::Keyboard {
 public:
  // A break or a termination posted to `interruption` cuts a wait short.
  // `before_blocking` runs when a key must be waited for because none is
  // readable yet: what a waiting person must see goes out then.
  // `typed_after_wait` is given the bytes of each read that followed such a
  // wait: at a terminal that echoes, what it showed after the output so far.
  explicit PlainKeyboard(core::Interruption& interruption,
                         std::function<void()> before_blocking = {},
                         std::function<void(std::string_view)> typed_after_wait = {});

  // Returns nullopt when a break is pending or a signal cut the wait short.
  std::optional<core::Key> read_key() override;

 private:
#ifdef _WIN32
  // Standard input is read in a thread of its own, so that a break or an
  // end wakes the wait wherever the read blocks: Wine cannot cancel a read
  // of a Unix pipe.
  struct Reader;
  bool readable_now() const;
  std::shared_ptr<Reader> reader_;
  bool reading_ = false;  // a read was asked for and its bytes not yet taken
#else
  bool wait_for_input();
  std::array<char, 65536> buffer_;
#endif

  core::Interruption& interruption_;
  std::function<void()> before_blocking_;
  std::function<void(std::string_view)> typed_after_wait_;
  bool waited_ = false;
  core::KeyDecoder decoder_;
  bool at_end_ = false;
};

}  // namespace consoles::plain
