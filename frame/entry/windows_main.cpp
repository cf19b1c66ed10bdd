// rlcalc on Windows: sizes the resistor and inductor of an AC series circuit.

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "frame/program.h"
#include "os/wide_text.h"

namespace {

// The entries fill SystemHelp's fields by position: printer, keys, modes, environment,
// exit_status. Swapping two still compiles but puts the text under the wrong heading. The last one
// starts in the middle of a sentence, since help_text places it right after "2 for a bad command".
const frame::SystemHelp kHelp{
    "                    where reports go: a file's path (appended to), a device\n"
    "                    (NUL, COM1, LPT1), PRN for the default Windows printer\n"
    "                    or a printer's name (a raw print job per report),\n"
    "                    |COMMAND (run by cmd.exe /c for each report, which it\n"
    "                    gets on its standard input), or none (answering Y then\n"
    "                    ends the run). Default:\n"
    "                    RLCALC_PRINTER when set and not empty, else the default\n"
    "                    Windows printer, else rlcalc-report.txt in the current\n"
    "                    directory. Another program's lock on the file and a\n"
    "                    print command are waited for 10 s at most, then it is\n"
    "                    Device Timeout (24); a print command that fails,\n"
    "                    overstays or is cut short is ended with the processes\n"
    "                    it started.\n",
    "  Ctrl-C      break               Ctrl-Break        break\n"
    "Ctrl-Z is typed as a character and shows as its glyph. Alt-Enter toggles\n"
    "full screen in the console and in Windows Terminal, which keep it for\n"
    "themselves; under Wine, the terminal's suspend key (stty susp) stops the\n"
    "program unless it is switched off.\n",
    "A console window that cannot be made 80 columns wide gets a 40-column\n"
    "screen; one smaller than the screen shows the part around the cursor.\n"
    "When stdin or stdout is not the console (a pipe or a file), keys are read\n"
    "from stdin and a plain-text transcript of the screen goes to stdout, with\n"
    "CR LF line ends; the end of input is a break. Pipes and files are UTF-8;\n"
    "the console is read and written as Unicode, whatever its code page.\n"
    "Started by a double-click, the window keeps the last screen until a key\n"
    "is pressed, with what went wrong with the printer below it.\n",
    "  NO_COLOR        when set and not empty, the screen is in the console's\n"
    "                  own colours.\n",
    "line; 129 when the console window is closed or the user logs off or the\n"
    "system shuts down.\n"};

}  // namespace

// The arguments as UTF-16, so that a printer's or a file's name arrives
// whole whatever the code page; the options read them as UTF-8.
int wmain(int argc, wchar_t** argv) {
  // Owns the UTF-8 text for the whole run: the pointers below, and the views the option reader
  // takes of them, point into these strings.
  std::vector<std::string> arguments;
  // /? asks for the help, as it does of Windows' own commands.
  for (int i = 0; i < argc; ++i)
    arguments.push_back(std::wcscmp(argv[i], L"/?") == 0 ? "--help" : os::windows::utf8(argv[i]));
  // The pointers are collected in a second pass, once the vector has stopped growing. Growth moves
  // the strings, and a short string may keep its characters inside the object itself, so a pointer
  // taken in the first loop could be left dangling.
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  // Keeps the convention that argv[argc] is null. The extra element is not counted in argc, so
  // with three arguments the vector holds four pointers.
  pointers.push_back(nullptr);
  return frame::run_program(argc, pointers.data(), kHelp);
}
