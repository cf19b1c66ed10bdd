#pragma once
// The signals of plain mode. A break (SIGINT) and a request to end (SIGTERM,
// SIGHUP) only raise the console's flags, and take effect at the next key
// wait, so that the transcript is complete.

namespace console {

void install_plain_signal_handlers();

}  // namespace console
