#!/usr/bin/env python3
"""The table mode as a user runs it: the real program, through pipes.

    tests/e2e/table/table_test.py RLCALC

Random circuits through the table and through the dialogue, digit for digit;
the CSV and the JSON read back by Python's own parsers; a table that grows
under `tail -f`; an over-long line from a pipe in bounded memory; the exit
statuses and the messages.
"""

import csv
import io
import json
import os
import random
import re
import selectors
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

RLCALC = None
FIXTURE = os.path.join(os.path.dirname(__file__), "..", "fixtures", "table.csv")
COLUMNS = ["line", "voltage", "current", "frequency", "power_factor", "resistor_ohms",
           "reactance_ohms", "inductor_mh", "power_watts", "error", "code"]
RESULTS = COLUMNS[5:9]


def table(*args, stdin=None, input_text=None):
    return subprocess.run([RLCALC, *args], input=input_text, stdin=stdin, capture_output=True,
                          text=True, timeout=120)


def dialogue(answers):
    """The dialogue's transcript in plain mode, and its exit status."""
    run = subprocess.run([RLCALC, "--printer", "none", "--quiet"], input=answers,
                         capture_output=True, text=True, timeout=300)
    return run.stdout, run.returncode


def typed_number(rng, low, high):
    """A value in one of the ways people type numbers."""
    value = rng.uniform(low, high)
    form = rng.randrange(6)
    if form == 0:
        return str(int(value))
    if form == 1:
        return f"{value:.2f}"
    if form == 2:
        return f"{value:.1f}".replace("0.", ".", 1) if abs(value) < 1 else f"{value:.1f}"
    if form == 3:
        return f"{value:.3E}"
    if form == 4:
        return f"{value:.7g}"
    return repr(round(value, 4))


def random_circuit(rng):
    voltage = typed_number(rng, -50, 100000) if rng.random() < 0.1 else typed_number(rng, 1, 500)
    current = typed_number(rng, 0.01, 200)
    frequency = typed_number(rng, -100, 1e6) if rng.random() < 0.1 else typed_number(rng, 1, 400)
    power_factor = rng.choice(["1", "0", "-1", ".5"]) if rng.random() < 0.1 else \
        f"{rng.uniform(-1, 1):.{rng.randrange(1, 8)}f}"
    return [voltage, current, frequency, power_factor]


def results_of(transcript):
    """The four results of each calculation in a transcript, as the screen shows them."""
    numbers = r"\s?(-?[0-9.E+-]+)\s"
    resistor = re.findall(r"THE REQUIRED RESISTOR VALUE IS " + numbers + r" OHMS AT " + numbers +
                          r" WATTS", transcript)
    reactance = re.findall(r"THE REQUIRED REACTIVE VALUE IS " + numbers + r" OHMS", transcript)
    inductor = re.findall(r"^ +(-?[0-9.E+-]+)  mHENRYS", transcript, re.M)
    return [[r, x, l, w] for (r, w), x, l in zip(resistor, reactance, inductor)]


class TableAndDialogue(unittest.TestCase):
    def test_random_circuits_give_the_dialogues_digits(self):
        rng = random.Random(31)
        circuits = [random_circuit(rng) for _ in range(3000)]
        run = table("--table", "-", input_text="".join(",".join(c) + "\n" for c in circuits))
        rows = list(csv.DictReader(io.StringIO(run.stdout)))
        self.assertEqual(len(rows), len(circuits))
        sized = [(c, row) for c, row in zip(circuits, rows) if not row["error"]]
        failed = [(c, row) for c, row in zip(circuits, rows) if row["error"]]
        self.assertGreater(len(sized), 2500)
        self.assertGreater(len(failed), 5)  # negative power factors and square roots

        # Every circuit that the table sized, in one run of the dialogue.
        answers = "\n"
        for i, (c, _) in enumerate(sized):
            answers += "\n".join(c) + "\nN\n" + ("Y" if i + 1 < len(sized) else "N") + "\n"
        transcript, status = dialogue(answers)
        self.assertEqual(status, 0)
        shown = results_of(transcript)
        self.assertEqual(len(shown), len(sized))
        for (c, row), digits in zip(sized, shown):
            self.assertEqual([row[k] for k in RESULTS], digits, c)

        # A circuit that failed ends the dialogue with the same report and code.
        for c, row in failed[:20]:
            transcript, status = dialogue("\n" + "\n".join(c) + "\n")
            self.assertIn("\n" + row["error"] + "\n", transcript, c)
            self.assertEqual(status, int(row["code"]), c)


class Parsers(unittest.TestCase):
    def test_csv_and_json_read_back_as_the_same_records(self):
        as_csv = table("--table", FIXTURE)
        as_json = table("--table", "--format", "json", FIXTURE)
        self.assertEqual(as_csv.returncode, 65)
        self.assertEqual(as_json.returncode, 65)
        self.assertEqual(as_csv.stderr, as_json.stderr)
        reader = csv.DictReader(io.StringIO(as_csv.stdout, newline=""))
        self.assertEqual(reader.fieldnames, COLUMNS)
        from_csv = list(reader)
        from_json = [json.loads(line) for line in as_json.stdout.splitlines()]
        self.assertEqual(len(from_csv), len(from_json))
        for c, j in zip(from_csv, from_json):
            self.assertEqual(list(j), COLUMNS)
            self.assertIsInstance(j["line"], int)
            self.assertTrue(j["code"] is None or isinstance(j["code"], int))
            for key in COLUMNS:
                self.assertTrue(j[key] is None or isinstance(j[key], (int, str)), key)
                self.assertEqual(c[key], "" if j[key] is None else str(j[key]), key)
        # The screen's digits, kept; each bad row named on stderr by its line.
        by_line = {j["line"]: j for j in from_json}
        self.assertEqual(by_line[3]["power_factor"], ".8")
        self.assertEqual(by_line[16]["voltage"], "5E+08")
        self.assertEqual(by_line[15]["power_watts"], "-961")
        failed = sorted(j["line"] for j in from_json if j["error"])
        named = [int(m) for m in re.findall(r"^.*table\.csv:(\d+): ", as_csv.stderr, re.M)]
        self.assertEqual(named, failed)
        self.assertEqual(by_line[7]["resistor_ohms"], ".52")  # sized after a Division by zero

    def test_jq_takes_the_lines_as_they_are(self):
        if shutil.which("jq") is None:
            self.skipTest("jq is not installed")
        as_json = table("-t", "-f", "json", FIXTURE)
        jq = subprocess.run(["jq", "-r", "select(.error == null) | .inductor_mh | tonumber"],
                            input=as_json.stdout, capture_output=True, text=True, check=True)
        self.assertEqual(jq.stdout.split()[:2], ["19.09", "154.25"])


def read_line_within(stream, seconds):
    """A line of output, or None if none comes in that time (the program hangs)."""
    selector = selectors.DefaultSelector()
    selector.register(stream, selectors.EVENT_READ)
    deadline = time.monotonic() + seconds
    line = b""
    while not line.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not selector.select(left):
            return None
        byte = os.read(stream.fileno(), 1)
        if not byte:
            return None
        line += byte
    return line.decode()


class Streaming(unittest.TestCase):
    def test_a_growing_table_under_tail_f_is_answered_row_by_row(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "circuits.csv")
            with open(path, "w") as f:
                f.write("voltage,current,frequency,power_factor\n120,10,60,.8\n")
            tail = subprocess.Popen(["tail", "-f", path], stdout=subprocess.PIPE)
            rlcalc = subprocess.Popen([RLCALC, "--table"], stdin=tail.stdout,
                                      stdout=subprocess.PIPE)
            tail.stdout.close()
            try:
                self.assertEqual(read_line_within(rlcalc.stdout, 30), ",".join(COLUMNS) + "\n")
                self.assertEqual(read_line_within(rlcalc.stdout, 30),
                                 "2,120,10,60,.8,9.6,7.2,19.09,960,,\n")
                with open(path, "a") as f:
                    f.write("230,2.5,50,.85\n")
                self.assertEqual(read_line_within(rlcalc.stdout, 30),
                                 "3,230,2.5,50,.85,78.2,48.46,154.25,488.74,,\n")
            finally:
                tail.terminate()
                tail.wait()
            self.assertEqual(rlcalc.wait(timeout=30), 0)
            rlcalc.stdout.close()

    def test_an_over_long_line_from_a_pipe_is_refused_in_bounded_memory(self):
        if not os.access("/usr/bin/time", os.X_OK):
            self.skipTest("/usr/bin/time is not installed")

        def peak_kb(line_length):
            script = ("{ head -c $1 /dev/zero | tr '\\0' 7; printf '\\n120,10,60,1\\n'; } | "
                      "/usr/bin/time -f 'peak %M' \"$0\" --table")
            run = subprocess.run(["sh", "-c", script, RLCALC, str(line_length)],
                                 capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 65)
            self.assertEqual(run.stdout.splitlines()[-1], "2,120,10,60,1,12,0,0,1200,,")
            return run, int(re.search(r"peak (\d+)", run.stderr).group(1))

        run, long_peak = peak_kb(50_000_000)
        self.assertEqual(run.stdout.splitlines()[1],
                         "1,,,,,,,,,line longer than 1024 characters,")
        self.assertIn("(standard input):1: line longer than 1024 characters\n", run.stderr)
        # The line is let go as it is read: the run takes no more memory
        # than one with a short line.
        _, short_peak = peak_kb(3)
        self.assertLess(long_peak - short_peak, 1024)


class Ends(unittest.TestCase):
    def test_statuses_and_messages(self):
        good = table("--table", input_text="120,10,60,.8\n")
        self.assertEqual((good.returncode, good.stderr), (0, ""))
        empty = table("--table", input_text="")
        self.assertEqual((empty.returncode, empty.stdout), (0, ",".join(COLUMNS) + "\n"))
        missing = table("--table", "no-such-table.csv")
        self.assertEqual(missing.returncode, 66)
        self.assertEqual(missing.stderr,
                         "rlcalc: cannot open no-such-table.csv: No such file or directory\n")
        with tempfile.TemporaryDirectory() as work:
            folder = table("--table", work)
        self.assertEqual(folder.returncode, 66)
        self.assertEqual((folder.stdout, folder.stderr), ("", "rlcalc: cannot read " + work + ": Is a directory\n"))
        usage = table("--format", "json")
        self.assertEqual(usage.returncode, 2)
        # Standard output closed: the rows cannot be written.
        closed = subprocess.run([RLCALC, "--table"], input="120,10,60,.8\n", text=True,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                preexec_fn=lambda: os.close(1), timeout=60)
        self.assertEqual(closed.returncode, 1)
        self.assertEqual(closed.stderr, "rlcalc: write error: Bad file descriptor\n")


if __name__ == "__main__":
    RLCALC = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
