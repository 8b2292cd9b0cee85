#!/usr/bin/env bash
# Batch mode under the signals and limits a shell can set:
# - a file-size limit (ulimit -f) makes the file that outgrows it fail with the
#   system's reason, and the batch goes on with the next file;
# - SIGTERM at random moments never leaves a temporary file behind, however
#   soon after the temporary is made the signal comes, and however many
#   outputs wait to take their names;
# - a batch started with SIGHUP ignored (as nohup starts it) keeps ignoring it.
#
#   tests/fault/batch_signals_test.sh ZANTO_BINARY [ROUNDS]
set -euo pipefail

zanto=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
rounds=${2:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto_signals.XXXXXX")
# Only this shell removes the folder: a background child that a signal
# catches before it starts the program must not run this trap too.
trap '[ "$BASHPID" = "$main_pid" ] && rm -rf "$work"' EXIT
main_pid=$BASHPID
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A large room and a small one.
{ echo '#var score 3'; for i in $(seq 1 3000); do echo "score = $i;"; done; } > rm1.cg
echo ':a' > rm2.cg

# The file-size limit: 16 blocks of 512 bytes (8 KB); the translation of rm1.cg is larger.
status=0
( ulimit -f 16; "$zanto" -olimited rm1.cg rm2.cg ) 2> err || status=$?
[ "$status" = 1 ] || fail "a batch over the file-size limit ends with status $status"
grep -qx "Can't write the translation to limited/rm1.vyr: File too large" err ||
  fail "no reason for the file over the limit: $(cat err)"
grep -qx "rm2.cg -> limited/rm2.vyr (1 marked line)" err || fail "the batch did not go on: $(cat err)"
[ ! -e limited/rm1.vyr ] || fail "a partial translation was left"
leftover=$(find limited -name '.zanto-tmp-*' -o -name '.zanto-journal')
[ -z "$leftover" ] || fail "left behind: $leftover"

# SIGTERM at random moments: whatever it interrupts, no temporary remains,
# also when it comes while a group of many outputs waits to take their names.
mkdir many
for i in $(seq 1 40); do head -c 4000 rm1.cg > "many/rm$i.cg"; done
for round in $(seq 1 "$rounds"); do
  rm -rf out
  if [ $((round % 2)) = 1 ]; then files=(rm1.cg rm2.cg); else files=(many/*.cg); fi
  "$zanto" -oout "${files[@]}" 2>/dev/null &
  pid=$!
  sleep "0.00$((RANDOM % 10))"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  leftover=$( [ -d out ] && find out -name '.zanto-tmp-*' || true)
  [ -z "$leftover" ] || fail "round $round: SIGTERM left $leftover"
done

# Started with SIGHUP ignored, a batch survives SIGHUP and completes. Forty
# rooms make it last long enough for the signal to find it running.
rm -rf out
mkdir game
for i in $(seq 1 40); do cp rm1.cg "game/rm$i.cg"; done
( trap '' HUP; exec "$zanto" -oout game/*.cg 2>err ) &
pid=$!
sleep 0.02
kill -HUP "$pid" 2>/dev/null || fail "the batch ended before SIGHUP was sent"
wait "$pid" || fail "a batch that ignored SIGHUP at start ended with status $?"
grep -q "^40 of 40 files translated" err || fail "the batch did not complete: $(cat err)"
echo "batch signals: file-size limit, $rounds SIGTERM rounds and an ignored SIGHUP passed"
