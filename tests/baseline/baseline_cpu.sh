#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs on an amd64 processor with nothing beyond the baseline
# instruction set (QEMU's default model qemu64): trelivo-batch gives the same
# run and analysis as on this processor, and random and trelivo start
# (offscreen), reach their event loop and close.
#
# Usage: baseline_cpu.sh QEMU TRELIVO_BATCH RANDOM TRELIVO TEST_SYSTEM
# Exits with 77 (skipped) without QEMU (Debian's qemu-user).
set -euo pipefail
qemu=$1 batch=$2 random=$3 trelivo=$4 test_system=$5
if ! [ -x "$qemu" ]; then
  echo "qemu-x86_64 not found (package qemu-user): skipped"
  exit 77
fi
cpu=(-cpu qemu64)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# An archive of 300 coupons, the same on every machine.
awk 'BEGIN {
  srand(13); printf " 300 \r\n";
  for (c = 0; c < 300; c++) {
    split("", taken); n = 0;
    while (n < 8) { v = 1 + int(rand() * 32); if (!(v in taken)) { taken[v] = 1; n++ } }
    line = ""; for (v = 1; v <= 32; v++) if (v in taken) line = line v (v < 10 ? "__" : "_");
    printf "%s\r\n", line
  }
}' > "$work/ARCHIVIO"

# A run whose columns reach every step, the whole-archive one included.
run_args=(run "$work/ARCHIVIO" --fixed 5,17 --variable 1,2,3,8,9,12,14,20,21,23,26,28,30,31,32
          --shapes 11111111 --bounds 0,5,0,5,0,4,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,1,7,4,13,160,70)
for what in run analyse; do
  if [ $what = run ]; then args=("${run_args[@]}"); else args=(analyse "$work/ARCHIVIO"); fi
  "$batch" "${args[@]}" > "$work/native.$what" || fail "trelivo-batch $what on this processor"
  "$qemu" "${cpu[@]}" "$batch" "${args[@]}" > "$work/qemu64.$what" || fail "trelivo-batch $what under qemu64 (exit $?)"
  cmp -s "$work/native.$what" "$work/qemu64.$what" || fail "trelivo-batch $what: qemu64 differs from this processor"
  echo "trelivo-batch $what: same on qemu64 ($(wc -c < "$work/native.$what") bytes)"
done

# The kernels a qemu64 processor gets: the portable one runs, the others are
# skipped, and they agree with the plain run.
"$qemu" "${cpu[@]}" "$test_system" --gtest_filter='Kernels/*:-*/avx512' --gtest_brief=1 \
  > "$work/kernels" 2>&1 \
  || { cat "$work/kernels"; fail "kernel tests under qemu64"; }
grep -q "kernel sse42 not tested" "$work/kernels" \
  || { cat "$work/kernels"; fail "qemu64 should lack the sse42 kernel"; }
echo "kernel tests under qemu64: portable passed, wider ones skipped"

# A window program under qemu64 must stay up until it idles in its event
# loop (its processor time stops growing), then end on our SIGTERM, not on
# an illegal instruction or another signal of its own: random dies of the
# signal (143), trelivo catches it and ends as ESCI does (0).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo gone; }
start_and_close() {
  local name=$1 program=$2 expected=$3
  HOME="$work/home" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen \
    "$qemu" "${cpu[@]}" "$program" > "$work/$name.log" 2>&1 &
  local pid=$! last=-1 idle=0
  for _ in $(seq 600); do
    sleep 0.2
    local now; now=$(cpu_ticks $pid)
    if [ "$now" = gone ]; then
      wait $pid && code=0 || code=$?
      cat "$work/$name.log"
      fail "$name ended by itself (exit $code)"
    fi
    if [ "$now" = "$last" ]; then idle=$((idle + 1)); else idle=0; fi
    last=$now
    [ $idle -ge 5 ] && break
  done
  [ $idle -ge 5 ] || { kill $pid; fail "$name never went idle"; }
  kill -TERM $pid
  local code=0
  wait $pid || code=$?
  [ $code -eq "$expected" ] || { cat "$work/$name.log"; fail "$name: exit $code after SIGTERM instead of $expected"; }
  echo "$name: started under qemu64 and closed"
}
mkdir -p "$work/home" "$work/data"
start_and_close random "$random" 143
start_and_close trelivo "$trelivo" 0
