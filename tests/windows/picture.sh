#!/usr/bin/env bash
# The README's picture of the Windows console is the one it draws now.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
"$(dirname "$0")/../../tools/pictures" --check "windows=$EXE"
