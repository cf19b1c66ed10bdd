/*
 * Tests how a stream of terminal bytes becomes keys, first in the decoder alone and then behind
 * two keyboards. Bytes go in through feed(), finished keys come out of next(), and finish()
 * settles what is still undecided when the input ends. The keyboard tests add breaks, which travel
 * through a flag shared by the whole process: a read cut short returns no key, and take_break()
 * both reports and clears the flag.
 */
#include "console/plain/byte_keys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "console/break_flag.h"
#include "console/key_sequences.h"
#include "console/memory/memory_keyboard.h"
#include "console/plain/plain_keyboard.h"
#include "support/console_support.h"

namespace console {
namespace {

using E = ExtendedKey;

// Feeds the whole stream before taking out a key. finish() then releases what the decoder still
// holds: a lone Esc becomes character 27, and a UTF-8 character broken off becomes a refused key.
std::vector<Key> decode_all(std::string_view bytes) {
  KeyDecoder decoder;
  for (char b : bytes) decoder.feed(static_cast<uint8_t>(b));
  decoder.finish();
  std::vector<Key> keys;
  while (const std::optional<Key> key = decoder.next()) keys.push_back(*key);
  return keys;
}

struct DecodeCase {
  // A std::string carries its length, so a stream may hold a NUL; the case that begins with one
  // passes the length 2 for that reason.
  std::string bytes;
  std::vector<Key> keys;
};

void PrintTo(const DecodeCase& d, std::ostream* os) {
  *os << ::testing::PrintToString(d.bytes);
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesTheWholeStream) {
  EXPECT_EQ(decode_all(GetParam().bytes), GetParam().keys) << GetParam().bytes;
}

// Literals are split where a hex digit follows a hex escape, since "\x1b1" would be read as a
// single escape. The long numbers are chosen for 32-bit wrapping: 4294967298 is 2^32 + 2 and would
// turn into 2, the number of Ins, and 4294967301 would turn into 5, the modifier of Ctrl. Leading
// zeros don't make a number too large, so 0000000000000002 is still Ins.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeTest,
    ::testing::Values(
        // Text and control bytes.
        DecodeCase{"aZ9 ~", {c('a'), c('Z'), c('9'), c(' '), c('~')}},
        DecodeCase{"\x01\x03\x05\x07\x09\x12\x1a\x1c\x1d\x1e\x1f",
                   {c(1), c(3), c(5), c(7), c(9), c(18), c(26), c(28), c(29), c(30), c(31)}},
        DecodeCase{"\x08\x7f", {c(8), c(8)}},
        DecodeCase{std::string("\0a", 2), {x(E::kOther), c('a')}},
        // Line ends: LF, CR and CR LF are one Enter each; only CR LF pairs.
        DecodeCase{"1\n2\r3\r\n4", {c('1'), c(13), c('2'), c(13), c('3'), c(13), c('4')}},
        DecodeCase{"\n\r\r\n\n", {c(13), c(13), c(13), c(13)}},
        DecodeCase{"\r\r\n", {c(13), c(13)}},
        // Cursor and editing keys, CSI and SS3 forms.
        DecodeCase{"\x1b[A\x1b[B\x1b[C\x1b[D", {x(E::kUp), x(E::kDown), x(E::kRight), x(E::kLeft)}},
        DecodeCase{"\x1bOA\x1bOB\x1bOC\x1bOD", {x(E::kUp), x(E::kDown), x(E::kRight), x(E::kLeft)}},
        DecodeCase{"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1bOF\x1b[7~\x1b[8~",
                   {x(E::kHome), x(E::kEnd), x(E::kHome), x(E::kEnd), x(E::kHome), x(E::kEnd),
                    x(E::kHome), x(E::kEnd)}},
        DecodeCase{"\x1b[2~\x1b[3~", {x(E::kIns), x(E::kDel)}},
        DecodeCase{"\x1b[5~\x1b[6~", {x(E::kOther), x(E::kOther)}},
        // Ctrl forms.
        DecodeCase{
            "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[6;5~",
            {x(E::kCtrlLeft), x(E::kCtrlRight), x(E::kCtrlHome), x(E::kCtrlEnd), x(E::kCtrlPgDn)}},
        DecodeCase{
            "\x1b[1;5~\x1b[4;5~\x1bO5D\x1b[6^\x1b[8^",
            {x(E::kCtrlHome), x(E::kCtrlEnd), x(E::kCtrlLeft), x(E::kCtrlPgDn), x(E::kCtrlEnd)}},
        // Keys the editor has no use for: Ctrl-Up, Ctrl-PgUp, Ctrl-Del,
        // Alt-Left, Shift-Tab, F1 to F12, an unknown number.
        DecodeCase{"\x1b[1;5A\x1b[5;5~\x1b[3;5~\x1b[1;3D\x1b[Z",
                   {x(E::kOther), x(E::kOther), x(E::kOther), x(E::kOther), x(E::kOther)}},
        // Shift changes nothing: Shift-Left, Shift-Del, Ctrl-Shift-Left.
        DecodeCase{"\x1b[1;2D\x1b[3;2~\x1b[1;6D", {x(E::kLeft), x(E::kDel), x(E::kCtrlLeft)}},
        // The application keypad: Enter, 0, 9, the point, =.
        DecodeCase{"\x1bOM\x1bOp\x1bOy\x1bOn\x1bOX", {c(13), c('0'), c('9'), c('.'), c('=')}},
        DecodeCase{"\x1bOP\x1bOS\x1b[15~\x1b[24~\x1b[[A\x1b[99~\x1b[?1~",
                   {x(E::kOther), x(E::kOther), x(E::kOther), x(E::kOther), x(E::kOther),
                    x(E::kOther), x(E::kOther)}},
        // Esc on its own, Alt-Enter and Alt-letters.
        DecodeCase{"\x1b", {c(27)}}, DecodeCase{"\x1b\r", {x(E::kAltEnter)}},
        DecodeCase{"\x1b\n", {c(27), c(13)}},
        DecodeCase{"\x1bx\x1bO", {x(E::kOther), x(E::kOther)}},
        // Alt with a digit, a blank or Backspace; Esc then Esc.
        DecodeCase{"\x1b"
                   "1\x1b \x1b\x7f\x1b\x1b[D",
                   {x(E::kOther), x(E::kOther), x(E::kOther), c(27), x(E::kLeft)}},
        // A sequence broken off: the Esc stands alone and the rest is typed.
        DecodeCase{"\x1b[", {c(27), c('[')}},
        DecodeCase{"\x1b[1;\r", {c(27), c('['), c('1'), c(';'), c(13)}},
        DecodeCase{"\x1bO\r", {x(E::kOther), c(13)}},
        DecodeCase{
            "\x1b[12345678901234567D",
            {c(27),  c('['), c('1'), c('2'), c('3'), c('4'), c('5'), c('6'), c('7'), c('8'),
             c('9'), c('0'), c('1'), c('2'), c('3'), c('4'), c('5'), c('6'), c('7'), c('D')}},
        // Numbers too large for any key, also where they would wrap to one.
        DecodeCase{"\x1b[4294967298~\x1b[1;4294967301D\x1b[111111111111K\x1b[0000000000000002~",
                   {x(E::kOther), x(E::kOther), x(E::kOther), x(E::kIns)}},
        // UTF-8 as code page 437; no code or broken UTF-8 is a refused key.
        DecodeCase{"\xc3\xa9\xc3\x87\xe2\x96\x91\xcf\x80\xc2\xa0",
                   {c(130), c(128), c(176), c(227), c(255)}},
        DecodeCase{"\xe2\x82\xac\xe2\x98\xba\xf0\x9f\x98\x80",
                   {x(E::kOther), x(E::kOther), x(E::kOther)}},
        DecodeCase{"\x80"
                   "a\xc3"
                   "a\xe2\x96"
                   "a\xff\xc0\xaf",
                   {x(E::kOther), c('a'), x(E::kOther), c('a'), x(E::kOther), c('a'), x(E::kOther),
                    x(E::kOther), x(E::kOther)}},
        DecodeCase{
            "\xed\xa0\x80\xe0\x80\x80",
            {x(E::kOther), x(E::kOther), x(E::kOther), x(E::kOther), x(E::kOther), x(E::kOther)}},
        DecodeCase{"\xc3", {x(E::kOther)}}));

// A key is ready once its last byte is in, without waiting for the next one;
// an Esc waits, since more may follow.
// The decoder reads the shared table of sequences, with xterm's modifiers in
// the forms the terminal binds as its fall-backs.
TEST(KeyDecoderTest, ReadsEveryTableSequenceAloneAndModified) {
  for (const KeySequence& sequence : kKeySequences) {
    EXPECT_EQ(decode_all(sequence.bytes), std::vector{x(editor_key(sequence.key, kUnmodified))})
        << ::testing::PrintToString(std::string(sequence.bytes));
    // xterm's modifier is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, so 3 is Alt, 6 is
    // Ctrl-Shift and 7 is Ctrl-Alt.
    for (const int modifier : {kShift, 3, kCtrl, 6, 7}) {
      const std::string modified = modified_sequence(sequence.key, modifier);
      EXPECT_EQ(decode_all(modified), std::vector{x(editor_key(sequence.key, modifier))})
          << ::testing::PrintToString(modified);
    }
  }
  // Fixed expectations: the loop above takes both its input and its answer from shared functions,
  // so a mistake common to the two would go unseen there.
  EXPECT_EQ(modified_sequence(NamedKey::kLeft, kCtrl), "\033[1;5D");
  EXPECT_EQ(modified_sequence(NamedKey::kPgDn, kCtrl), "\033[6;5~");
  EXPECT_EQ(editor_key(NamedKey::kHome, kCtrl), E::kCtrlHome);
  EXPECT_EQ(editor_key(NamedKey::kUp, kCtrl), E::kOther);
  EXPECT_EQ(editor_key(NamedKey::kPgDn, kUnmodified), E::kOther);
}

TEST(KeyDecoderTest, HandsOutKeysAsSoonAsTheyAreComplete) {
  KeyDecoder decoder;
  decoder.feed('\r');
  EXPECT_EQ(decoder.next(), c(13));
  // The CR has already been handed out as Enter; the LF that completes the pair must not give a
  // second one.
  decoder.feed('\n');
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed('\x1b');
  decoder.feed('[');
  decoder.feed('1');
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed(';');
  decoder.feed('5');
  decoder.feed('D');
  EXPECT_EQ(decoder.next(), x(E::kCtrlLeft));
  // The first half of a two-byte UTF-8 character: C3 A9 is an e with an acute accent, 130 in code
  // page 437.
  decoder.feed('\xc3');
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed('\xa9');
  EXPECT_EQ(decoder.next(), c(130));
  decoder.feed('\x1b');
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.finish();
  EXPECT_EQ(decoder.next(), c(27));
  EXPECT_EQ(decoder.next(), std::nullopt);
}

TEST(MemoryKeyboardTest, PlaysKeysThenBytesThenReadsCtrlCForever) {
  MemoryKeyboard keyboard({x(E::kIns)});
  keyboard.add_bytes("a\x1b[D\r\n\x1b");
  keyboard.add_break_signal();
  EXPECT_EQ(keyboard.read_key(), x(E::kIns));
  EXPECT_EQ(keyboard.read_key(), c('a'));
  EXPECT_EQ(keyboard.read_key(), x(E::kLeft));
  EXPECT_EQ(keyboard.read_key(), c(13));
  EXPECT_EQ(keyboard.read_key(), c(27));
  // The break signal waits its turn in the queue; the flag is raised only when the next read
  // reaches it.
  EXPECT_FALSE(take_break());
  EXPECT_EQ(keyboard.read_key(), std::nullopt);
  EXPECT_TRUE(take_break());
  EXPECT_EQ(keyboard.remaining(), 0u);
  EXPECT_EQ(keyboard.read_key(), c(3));
  EXPECT_EQ(keyboard.read_key(), c(3));
}

// Puts a pipe in the place of standard input for the test's lifetime.
class PlainKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This copy must be made before dup2 replaces the descriptor, or TearDown would have nothing
    // to restore.
    saved_stdin_ = dup(STDIN_FILENO);
    ASSERT_EQ(pipe(pipe_), 0);
    ASSERT_EQ(dup2(pipe_[0], STDIN_FILENO), STDIN_FILENO);
    close(pipe_[0]);
  }
  // The break flag outlives the fixture, so it is cleared here too: a break left pending would cut
  // short the first read of the next test.
  void TearDown() override {
    close_writer();
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
    take_break();
  }
  void write_bytes(std::string_view bytes) {
    // The tests write before they read, on one thread, which works because these few bytes fit in
    // the pipe's buffer.
    ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Runs twice when a test has closed the writer itself; the -1 keeps TearDown from closing the
  // same descriptor number again.
  void close_writer() {
    if (pipe_[1] >= 0) close(pipe_[1]);
    pipe_[1] = -1;
  }

  int saved_stdin_ = -1;
  int pipe_[2] = {-1, -1};
  PlainKeyboard keyboard_;
};

TEST_F(PlainKeyboardTest, DecodesStandardInputAndReadsCtrlCAtItsEnd) {
  write_bytes("1\x1b[D\r\n");
  EXPECT_EQ(keyboard_.read_key(), c('1'));
  EXPECT_EQ(keyboard_.read_key(), x(E::kLeft));
  EXPECT_EQ(keyboard_.read_key(), c(13));
  write_bytes("\x1b");
  // Closing the write end lets the reader see the end of input, which settles the Esc as a key of
  // its own. The reads after it give character 3.
  close_writer();
  EXPECT_EQ(keyboard_.read_key(), c(27));
  EXPECT_EQ(keyboard_.read_key(), c(3));
  EXPECT_EQ(keyboard_.read_key(), c(3));
}

TEST_F(PlainKeyboardTest, DoesNotWaitWhileABreakIsPending) {
  post_break();
  // The pipe is empty and its write end open, so a read that waited here would not return.
  EXPECT_EQ(keyboard_.read_key(), std::nullopt);
  EXPECT_TRUE(take_break());
}

void post_break_on_signal(int) {
  post_break();
}

TEST_F(PlainKeyboardTest, ASignalCutsTheWaitShort) {
  struct sigaction action = {};
  // sa_flags stays 0, without SA_RESTART, so a blocking read is interrupted by the signal and not
  // resumed.
  action.sa_handler = post_break_on_signal;
  sigemptyset(&action.sa_mask);
  struct sigaction previous;
  sigaction(SIGINT, &action, &previous);
  // Taken on the reading thread, because the signal has to reach that one: sent to the process, it
  // could be handled on another thread and leave the wait undisturbed.
  const pthread_t reader = pthread_self();
  std::thread signaller([reader] {
    // Gives the reader time to enter its wait before the signal comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(reader, SIGINT);
  });
  EXPECT_EQ(keyboard_.read_key(), std::nullopt);
  signaller.join();
  sigaction(SIGINT, &previous, nullptr);
  EXPECT_TRUE(take_break());
}

}  // namespace
}  // namespace console
