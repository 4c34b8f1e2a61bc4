#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server, started on a free
# display number and stopped afterwards. Usage: with_xvfb.sh COMMAND [ARGS...]
set -uo pipefail
source "$(dirname "$0")/lib.sh"
start_xvfb
"$@"
