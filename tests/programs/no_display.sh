#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started where no window can open (no QT_QPA_PLATFORM, no DISPLAY, no
# WAYLAND_DISPLAY), each program says so in Italian on standard error and
# ends with exit code 1, without Qt's abort.
#
# Usage: no_display.sh TRELIVO RANDOM
set -u
faults=0
for prog in "$@"; do
  name=$(basename "$prog")
  home=$(mktemp -d)
  err=$(env -i HOME="$home" PATH="$PATH" "$prog" 2>&1 >/dev/null)
  code=$?
  rm -rf "$home"
  if [ "$code" -ne 1 ]; then
    echo "FAULT: $name without a display ended with $code, not 1"
    faults=$((faults + 1))
  fi
  case "$err" in
    "$name: serve una sessione grafica"*) ;;
    *) echo "FAULT: $name without a display said: $err"; faults=$((faults + 1)) ;;
  esac
  case "$err" in
    *[Rr]einstalling*|*"could not connect"*) echo "FAULT: $name still shows Qt's message"; faults=$((faults + 1)) ;;
  esac
  # An empty variable counts as unset.
  err=$(env -i HOME=/nonexistent PATH="$PATH" DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= "$prog" 2>&1 >/dev/null)
  [ $? -eq 1 ] && [ "${err#"$name: serve"}" != "$err" ] || {
    echo "FAULT: $name with empty variables: $err"
    faults=$((faults + 1))
  }
done
[ "$faults" -eq 0 ] && echo "both programs refuse to start without a display, in Italian"
exit $((faults > 0))
