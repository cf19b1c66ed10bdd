#include "core/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/keys/key_sequences.h"
#include "support/console_support.h"

namespace core {
namespace {

using E = ExtendedKey;
// What a character the screen cannot show is read as.
const Key kS = character(kStandIn);

std::vector<Key> keys_of(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (const std::optional<Key> key = decoder.next()) keys.push_back(*key);
  return keys;
}

std::vector<Key> decode_all(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  decoder.finish();
  return keys_of(decoder);
}

// The same bytes fed one at a time, the keys taken as they come out.
std::vector<Key> decode_byte_by_byte(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const char byte : bytes) {
    decoder.feed(std::string_view(&byte, 1));
    for (const Key& key : keys_of(decoder)) keys.push_back(key);
  }
  decoder.finish();
  for (const Key& key : keys_of(decoder)) keys.push_back(key);
  return keys;
}

struct DecodeCase {
  std::string bytes;
  std::vector<Key> keys;
};

void PrintTo(const DecodeCase& d, std::ostream* os) {
  *os << ::testing::PrintToString(d.bytes);
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesTheWholeStreamAndTheSameBytesOneByOne) {
  EXPECT_EQ(decode_all(GetParam().bytes), GetParam().keys);
  EXPECT_EQ(decode_byte_by_byte(GetParam().bytes), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeTest,
    ::testing::Values(
        // Text and control bytes.
        DecodeCase{
            "aZ9 ~",
            {character('a'), character('Z'), character('9'), character(' '), character('~')}},
        DecodeCase{
            "\x01\x03\x05\x07\x09\x12\x1a\x1c\x1d\x1e\x1f",
            {character(1), character(3), character(5), character(7), character(9), character(18),
             character(26), character(28), character(29), character(30), character(31)}},
        DecodeCase{"\x08\x7f", {character(8), character(8)}},
        DecodeCase{std::string("\0a", 2), {extended(E::kOther), character('a')}},
        // Line ends: LF, CR and CR LF are one Enter each; only CR LF pairs.
        DecodeCase{"1\n2\r3\r\n4",
                   {character('1'), character(13), character('2'), character(13), character('3'),
                    character(13), character('4')}},
        DecodeCase{"\n\r\r\n\n", {character(13), character(13), character(13), character(13)}},
        DecodeCase{"\r\r\n", {character(13), character(13)}},
        // Cursor and editing keys, CSI and SS3 forms.
        DecodeCase{"\x1b[A\x1b[B\x1b[C\x1b[D",
                   {extended(E::kUp), extended(E::kDown), extended(E::kRight), extended(E::kLeft)}},
        DecodeCase{"\x1bOA\x1bOB\x1bOC\x1bOD",
                   {extended(E::kUp), extended(E::kDown), extended(E::kRight), extended(E::kLeft)}},
        DecodeCase{"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1bOF\x1b[7~\x1b[8~",
                   {extended(E::kHome), extended(E::kEnd), extended(E::kHome), extended(E::kEnd),
                    extended(E::kHome), extended(E::kEnd), extended(E::kHome), extended(E::kEnd)}},
        DecodeCase{"\x1b[2~\x1b[3~", {extended(E::kIns), extended(E::kDel)}},
        DecodeCase{"\x1b[5~\x1b[6~", {extended(E::kOther), extended(E::kOther)}},
        // Ctrl forms.
        DecodeCase{"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[6;5~",
                   {extended(E::kCtrlLeft), extended(E::kCtrlRight), extended(E::kCtrlHome),
                    extended(E::kCtrlEnd), extended(E::kCtrlPgDn)}},
        DecodeCase{"\x1b[1;5~\x1b[4;5~\x1bO5D\x1b[6^\x1b[8^",
                   {extended(E::kCtrlHome), extended(E::kCtrlEnd), extended(E::kCtrlLeft),
                    extended(E::kCtrlPgDn), extended(E::kCtrlEnd)}},
        // Keys the editor has no use for: Ctrl-Up, Ctrl-PgUp, Ctrl-Del,
        // Alt-Left, Shift-Tab, F1 to F12, an unknown number.
        DecodeCase{"\x1b[1;5A\x1b[5;5~\x1b[3;5~\x1b[1;3D\x1b[Z",
                   {extended(E::kOther), extended(E::kOther), extended(E::kOther),
                    extended(E::kOther), extended(E::kOther)}},
        // Shift changes nothing: Shift-Left, Shift-Del, Ctrl-Shift-Left.
        DecodeCase{"\x1b[1;2D\x1b[3;2~\x1b[1;6D",
                   {extended(E::kLeft), extended(E::kDel), extended(E::kCtrlLeft)}},
        // The application keypad: Enter, 0, 9, the point, =.
        DecodeCase{"\x1bOM\x1bOp\x1bOy\x1bOn\x1bOX",
                   {character(13), character('0'), character('9'), character('.'), character('=')}},
        DecodeCase{
            "\x1bOP\x1bOS\x1b[15~\x1b[24~\x1b[[A\x1b[99~\x1b[?1~",
            {extended(E::kOther), extended(E::kOther), extended(E::kOther), extended(E::kOther),
             extended(E::kOther), extended(E::kOther), extended(E::kOther)}},
        // A private parameter makes no key, also before a modifier that would
        // make one.
        DecodeCase{"\x1bO?;5D\x1bO1;5D", {extended(E::kOther), extended(E::kCtrlLeft)}},
        // Esc on its own, Alt-Enter and Alt-letters.
        DecodeCase{"\x1b", {character(27)}}, DecodeCase{"\x1b\r", {extended(E::kAltEnter)}},
        DecodeCase{"\x1b\n", {character(27), character(13)}},
        DecodeCase{"\x1bx\x1bO", {extended(E::kOther), extended(E::kOther)}},
        // Alt with a digit, a blank or Backspace; Esc then Esc.
        DecodeCase{"\x1b"
                   "1\x1b \x1b\x7f\x1b\x1b[D",
                   {extended(E::kOther), extended(E::kOther), extended(E::kOther), character(27),
                    extended(E::kLeft)}},
        // Sequences with intermediate bytes are one refused key each, with
        // parameters or without; the key after them is typed.
        DecodeCase{"\x1b[1 qa\x1b[ @b\x1b[2$!~c",
                   {extended(E::kOther), character('a'), extended(E::kOther), character('b'),
                    extended(E::kOther), character('c')}},
        // A sequence broken off: the Esc stands alone and the rest is typed.
        DecodeCase{"\x1b[", {character(27), character('[')}},
        DecodeCase{"\x1b[1;\r",
                   {character(27), character('['), character('1'), character(';'), character(13)}},
        DecodeCase{"\x1bO\r", {extended(E::kOther), character(13)}},
        // DEL is no final byte: it is the Backspace typed after the bytes
        // before it.
        DecodeCase{"\x1b[1\x7f", {character(27), character('['), character('1'), character(8)}},
        DecodeCase{"\x1bO\x7f", {extended(E::kOther), character(8)}},
        DecodeCase{
            "\x1b[12345678901234567D",
            {character(27),  character('['), character('1'), character('2'), character('3'),
             character('4'), character('5'), character('6'), character('7'), character('8'),
             character('9'), character('0'), character('1'), character('2'), character('3'),
             character('4'), character('5'), character('6'), character('7'), character('D')}},
        // Numbers too large for any key, also where they would wrap to one.
        DecodeCase{
            "\x1b[4294967298~\x1b[1;4294967301D\x1b[111111111111K\x1b[0000000000000002~",
            {extended(E::kOther), extended(E::kOther), extended(E::kOther), extended(E::kIns)}},
        // UTF-8 as code page 437. A character without a code (the euro sign,
        // the glyph of a control code, one beyond the first plane, C1
        // controls) and each piece of broken UTF-8 are one stand-in each.
        DecodeCase{
            "\xc3\xa9\xc3\x87\xe2\x96\x91\xcf\x80\xc2\xa0",
            {character(130), character(128), character(176), character(227), character(255)}},
        DecodeCase{"1\xe2\x82\xac"
                   "2\xe2\x98\xba\xf0\x9f\x98\x80\xc2\x85\xd9\xa3",
                   {character('1'), kS, character('2'), kS, kS, kS, kS}},
        DecodeCase{"\x80"
                   "a\xc3"
                   "a\xe2\x96"
                   "a\xff\xc0\xaf",
                   {kS, character('a'), kS, character('a'), kS, character('a'), kS, kS, kS}},
        DecodeCase{"\xed\xa0\x80\xe0\x80\x80", {kS, kS, kS, kS, kS, kS}},
        // The last lead byte of four: up to U+10FFFF one character, beyond
        // it broken from the second byte on.
        DecodeCase{"\xf4\x8f\xbf\xbf"
                   "a\xf4\x90\x80\x80"
                   "b",
                   {kS, character('a'), kS, kS, kS, kS, character('b')}},
        DecodeCase{"\xc3", {kS}}));

// A key is ready once its last byte is in, without waiting for the next one;
// an Esc waits, since more may follow.
// The decoder reads the shared table of sequences, with xterm's modifiers in
// the forms the terminal binds as its fall-backs.
TEST(KeyDecoderTest, ReadsEveryTableSequenceAloneAndModified) {
  for (const KeySequence& sequence : kKeySequences) {
    EXPECT_EQ(decode_all(sequence.bytes),
              std::vector{extended(editor_key(sequence.key, kXtermUnmodified))})
        << ::testing::PrintToString(std::string(sequence.bytes));
    for (const int modifier : {kXtermShift, 3, kXtermCtrl, 6, 7}) {
      const std::string modified = modified_sequence(sequence.key, modifier);
      EXPECT_EQ(decode_all(modified), std::vector{extended(editor_key(sequence.key, modifier))})
          << ::testing::PrintToString(modified);
    }
  }
  EXPECT_EQ(modified_sequence(SequenceKey::kLeft, kXtermCtrl), "\033[1;5D");
  EXPECT_EQ(modified_sequence(SequenceKey::kPgDn, kXtermCtrl), "\033[6;5~");
  EXPECT_EQ(editor_key(SequenceKey::kHome, kXtermCtrl), E::kCtrlHome);
  EXPECT_EQ(editor_key(SequenceKey::kUp, kXtermCtrl), E::kOther);
  EXPECT_EQ(editor_key(SequenceKey::kPgDn, kXtermUnmodified), E::kOther);
}

TEST(KeyDecoderTest, HandsOutKeysAsSoonAsTheyAreComplete) {
  KeyDecoder decoder;
  decoder.feed("\r");
  EXPECT_EQ(decoder.next(), character(13));
  decoder.feed("\n");
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed("\x1b");
  decoder.feed("[");
  decoder.feed("1");
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed(";");
  decoder.feed("5");
  decoder.feed("D");
  EXPECT_EQ(decoder.next(), extended(E::kCtrlLeft));
  decoder.feed("\xc3");
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed("\xa9");
  EXPECT_EQ(decoder.next(), character(130));
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.finish();
  EXPECT_EQ(decoder.next(), character(27));
  EXPECT_EQ(decoder.next(), std::nullopt);
}

}  // namespace
}  // namespace core
