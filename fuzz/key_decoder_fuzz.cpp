// The byte decoder on arbitrary bytes, as plain mode reads its standard input.
// The bytes give the same keys whether fed whole or in pieces of any size;
// there are never more keys than bytes; every key is one the line editor can
// be given (no NUL, LF or DEL as a character); the end of input leaves no
// byte behind. The escape grammar, which the terminal uses too, decides once
// and for good: a key it found stays the same as bytes are added, at the end
// it always finds one, and it never waits for more than a few bytes.
//
// Input: the first byte seeds the sizes of the pieces, the rest are the bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "core/keys/key_decoder.h"
#include "fuzz/require.h"

namespace {

using core::ExtendedKey;
using core::Key;
using core::KeyDecoder;
using core::KeyMatch;
using fuzzing::require;

// The longest unfinished escape sequence the grammar may wait on.
constexpr std::size_t kMostBytesWaitedOn = 32;

void take_keys(KeyDecoder& decoder, std::vector<Key>& keys) {
  while (const std::optional<Key> key = decoder.next()) keys.push_back(*key);
}

std::vector<Key> decode_whole(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  decoder.finish();
  std::vector<Key> keys;
  take_keys(decoder, keys);
  // Nothing was left over: a byte fed after the end is a key of its own.
  decoder.feed("a");
  decoder.finish();
  const std::optional<Key> probe = decoder.next();
  require(probe == Key::character('a') && !decoder.next(), "bytes left over after the end");
  return keys;
}

std::vector<Key> decode_in_pieces(std::string_view bytes, uint8_t seed) {
  std::minstd_rand sizes(seed + 1u);
  KeyDecoder decoder;
  std::vector<Key> keys;
  while (!bytes.empty()) {
    const std::size_t size = std::min<std::size_t>(bytes.size(), 1 + sizes() % 8);
    decoder.feed(bytes.substr(0, size));
    bytes.remove_prefix(size);
    take_keys(decoder, keys);
  }
  decoder.finish();
  take_keys(decoder, keys);
  return keys;
}

FUZZ_NO_COVERAGE void check_key(const Key& key) {
  if (key.extended) {
    require(key.code == 0, "an extended key with a character code");
    return;
  }
  require(key.extended_code == ExtendedKey::kOther, "a character with an extended key");
  require(key.code != 0 && key.code != '\n' && key.code != core::kDelete,
          "NUL, LF or DEL as a character");
}

FUZZ_NO_COVERAGE bool same(const KeyMatch& a, const KeyMatch& b) {
  return a.length == b.length && a.key == b.key;
}

// The escape grammar on every prefix of the bytes from an Esc on.
void check_escape(std::string_view from_esc) {
  std::optional<KeyMatch> found;
  for (std::size_t size = 1; size <= from_esc.size(); ++size) {
    const std::string_view bytes = from_esc.substr(0, size);
    const KeyMatch ended = core::match_escape(bytes, true);
    require(ended.length >= 1 && ended.length <= size, "no key at the end of the bytes");
    const KeyMatch open = core::match_escape(bytes, false);
    require(open.length <= size, "a key longer than the bytes");
    if (found) {
      require(same(open, *found) && same(ended, *found), "a key changed as bytes came in");
      continue;
    }
    if (open.length == 0) {
      require(size <= kMostBytesWaitedOn, "waits on too many bytes");
      continue;
    }
    require(same(open, ended), "the end changed a key already found");
    found = open;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<Key> keys = decode_whole(bytes);
  require(keys.size() <= bytes.size(), "more keys than bytes");
  for (const Key& key : keys) check_key(key);
  require(decode_in_pieces(bytes, data[0]) == keys, "pieces decode otherwise than the whole");

  int escapes = 0;
  for (std::size_t at = bytes.find('\x1b'); at != std::string_view::npos && escapes < 64;
       at = bytes.find('\x1b', at + 1), ++escapes)
    check_escape(bytes.substr(at, kMostBytesWaitedOn + 2));
  return 0;
}
