#!/usr/bin/env bash
# Fault test of batch mode: a batch that brings hand-edited translations up to
# date is killed with SIGKILL at random points. A game of many rooms is
# translated into out/ by a complete batch, which makes the records in
# out/.zanto; then some outputs are edited by hand, most where the next
# version of the game changes nothing (they must merge cleanly), a few also on
# a line that it changes (they must end with a conflict), and the rest are left
# alone. That starting state is kept.
#
# The expected final state is built once without the batch: an untouched
# output becomes the new single-run translation, a clean one that translation
# with the same hand edits applied, a conflicted one besides holds both
# versions of the line edited between conflict markers; every record becomes
# the new single-run translation. A complete batch over a copy of the starting
# state must give exactly that, and report each output accordingly.
#
# Then, again and again, the starting state is put back and the batch over the
# changed game is killed within the first three quarters of a whole batch's
# time. After each kill every output must be, byte for byte, its starting or
# its final text, and its record the starting or the final one, and the output
# folder must hold nothing else; a record never changes before its output, and
# an output already final whose record is still the starting one is allowed
# only while a journal is left. A second, complete batch over what the kill left (this is
# the check of the journal, which lets it complete or drop an update a kill
# left half done) must then bring every output and record to the final state,
# leave nothing else in out/.zanto (no temporaries, no journal), refuse
# nothing, report each output that the kill had not reached as the batch over
# the starting state did, and report no untouched output as changed by hand.
#
#   tests/fault/batch_kill_test.sh ZANTO_BINARY [ROOMS] [KILLS]
set -euo pipefail

zanto=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
rooms=${2:-200}
kills=${3:-12}

work=$(mktemp -d "${TMPDIR:-/tmp}/zanto_kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir src older newer start final ref

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The game: defs.h and rooms rm1.cg .. rmN.cg of some 5 to 10 KB each. The
# first half of each room's statements is the same in both versions; from the
# label :newpart on, version 2 changes the number in every statement and adds
# five statements at the end.
write_game() {
  python3 - "$rooms" "$1" <<'PY'
import random, sys
rooms, version = int(sys.argv[1]), int(sys.argv[2])
with open('src/defs.h', 'w') as f:
    f.write('#var score 3\n#var count 20\n#flag doorOpen 12\n#object key 1\n'
            '#action get(item) 92\n#action print(msg) 101\n#action new.room(room) 18\n'
            '#test has(item) 9\n#test equaln(var, num) 1\n')
for room in range(1, rooms + 1):
    rnd = random.Random(room)
    statements = rnd.randint(120, 240)
    kept = statements // 2
    lines = ['#include defs.h']
    for i in range(statements + (version - 1) * 5):
        if i == kept:
            lines.append(':newpart')
        n = rnd.randint(0, 250) + (version - 1 if i >= kept else 0)
        kind = i % 5
        if kind == 0: lines.append(f'print({n});')
        elif kind == 1: lines.append(f'score += {n};')
        elif kind == 2: lines.append(f'if (has(key) && equaln(count, {n})) {{\n  get(key);\n}}')
        elif kind == 3: lines.append(f':label{i}')
        else: lines.append(f'new.room({n});')
    with open(f'src/rm{room}.cg', 'w') as f:
        f.write('\n'.join(lines) + '\n')
PY
}

# What is done to each output by hand, as "NAME WORK": "clean" for edits in
# the part that version 2 keeps, "conflict" for those and one more on a line
# that it changes, "untouched".
seq "$rooms" | awk '{ print "rm" $1 ".vyr", ($1 % 10 == 7 ? "conflict" : $1 % 3 == 1 ? "clean" : "untouched") }' >hand

# The clean edits: a note after the method's first line, and a remark on every
# score line of the part before :newpart.
edit_clean() {
  sed -e '/^(method (doit)$/a ; checked by hand: the room plays as it should' \
    -e '/^(method (doit)$/,/^;============ label :newpart$/s/^(+= _score [0-9]*)$/& ; checked by hand/'
}

# The score line that the conflicting edit changes: the first after :newpart.
AFTER_NEWPART='seen && /^\(\+= _score [0-9]+\)$/'
NEWPART='/^;============ label :newpart$/ { seen = 1 }'

edit_conflict() {
  awk "!done && $AFTER_NEWPART { \$0 = \$0 \" ; fixed by hand\"; done = 1 } $NEWPART { print }"
}

# The version-2 text ($1) with that score line in conflict with the edited
# version-1 line ($2), the version-1 line as the base: the hunk the merge must
# write for room $3.
with_conflict() {
  local earlier
  earlier=$(awk "$AFTER_NEWPART { print; exit } $NEWPART" "$2")
  awk -v earlier="$earlier" -v room="$3" "
    !done && $AFTER_NEWPART {
      print \"<<<<<<< ../out/\" room \".vyr as changed by hand\"; print earlier \" ; fixed by hand\"
      print \"||||||| the earlier translation of \" room \".cg\"; print earlier; print \"=======\"
      print; print \">>>>>>> the new translation of \" room \".cg\"; done = 1; next }
    $NEWPART { print }" "$1"
}

# The translation of every room as a single run writes it, into $1.
single_runs() {
  (cd src && for room in rm*.cg; do "$zanto" "$room" >"../$1/${room%.cg}.vyr" 2>/dev/null; done)
}

# A batch over the game into out/, run in folder $1, its report in $2.
batch() {
  (cd "$1/src" && exec "$zanto" -o../out rm*.cg >/dev/null 2>"$2")
}

# The words of a report for a file whose output was refused or not written.
REFUSED='not written by zanto\|not translated\|^Can.t'

# Version 1, translated by a complete batch; the records hold the translations.
write_game 1
single_runs older
batch . /dev/null || fail "the first batch did not translate every room"
diff -rq -x .zanto out older || fail "the first batch differs from single runs"
diff -rq out/.zanto older || fail "the first batch's records are not its translations"

# Version 2, the hand edits, and the expected final state built without the batch.
write_game 2
single_runs newer
mkdir final/.zanto
cp newer/*.vyr final/.zanto/
while read -r name edits; do
  case $edits in
    clean)
      edit_clean <"older/$name" >"out/$name"
      edit_clean <"newer/$name" >"final/$name"
      ;;
    conflict)
      edit_clean <"older/$name" | edit_conflict >"out/$name"
      with_conflict "newer/$name" "older/$name" "${name%.vyr}" | edit_clean >"final/$name"
      if ! grep -q '^(+= _score [0-9]*) ; fixed by hand$' "out/$name" || ! grep -q '^<<<<<<< ' "final/$name"; then
        fail "the conflicting edit of $name found no score line after :newpart"
      fi
      ;;
    *) cp "newer/$name" "final/$name" ;;
  esac
  [ "$edits" = untouched ] || ! cmp -s "older/$name" "out/$name" || fail "the hand edits changed nothing in $name"
done <hand
cp -a out/. start/

# The batch over a copy of the starting state must reach that final state,
# saying what became of each output; it is timed to place the kills.
cp -r src ref/src
cp -a start ref/out
start_ns=$(date +%s%N)
status=0
batch ref "$work/ref/report" || status=$?
full_ms=$((($(date +%s%N) - start_ns) / 1000000))
echo "a whole batch over $rooms rooms takes ${full_ms} ms"
[ "$status" -eq 1 ] || fail "the batch with conflicts to resolve ended with status $status, not 1"
diff -rq final ref/out || fail "the batch over the starting state does not give the final state above"
! grep "$REFUSED" ref/report || fail "the batch over the starting state refused the outputs above"
wrong=$(awk '
  FILENAME == "hand" { words[$1] = " ("
                       if ($2 == "clean") words[$1] = " merged with the changes made by hand ("
                       if ($2 == "conflict") words[$1] = " with 1 conflict to resolve ("
                       next }
  $2 == "->" { name = $1; sub(/\.cg$/, ".vyr", name)
               if (index($0, $1 " -> ../out/" name words[name]) != 1) print; seen[name] = 1 }
  END { for (name in words) if (!(name in seen)) print name " is not reported" }' hand ref/report)
[ -z "$wrong" ] || fail "the batch over the starting state reports wrongly:
$wrong"
summary=$(grep -A2 ' files translated, ' ref/report)

# Checksums of the starting and final outputs (out) and records (rec).
(cd start && md5sum ./*.vyr) >start.out.md5
(cd start/.zanto && md5sum ./*.vyr) >start.rec.md5
(cd final && md5sum ./*.vyr) >final.out.md5
(cd final/.zanto && md5sum ./*.vyr) >final.rec.md5

# Each output of out/ as "NAME OUT RECORD", each S (the starting text), F (the
# final text) or X (neither, or missing).
classify_outputs() {
  {
    (cd out && find . -maxdepth 1 -name '*.vyr' -exec md5sum {} +) | sed 's/^/out /'
    (cd out/.zanto && find . -maxdepth 1 -name '*.vyr' -exec md5sum {} +) | sed 's/^/rec /'
  } | awk '
    function load(file, kind, state,   line, f) {
      while ((getline line < file) > 0) { split(line, f, " "); sum[kind, state, f[2]] = f[1]; names[f[2]] = 1 }
    }
    function state(kind, name) {
      if (!((kind, name) in got)) return "X"
      if (got[kind, name] == sum[kind, "S", name]) return "S"
      if (got[kind, name] == sum[kind, "F", name]) return "F"
      return "X"
    }
    BEGIN { load("start.out.md5", "out", "S"); load("start.rec.md5", "rec", "S")
            load("final.out.md5", "out", "F"); load("final.rec.md5", "rec", "F") }
    { got[$1, $3] = $2 }
    END { for (name in names) print substr(name, 3), state("out", name), state("rec", name) }'
}

# The lines of the completing run's report that are wrong for the states the
# kill left: an output the kill had not reached must be reported as the batch
# over the starting state reported it, and one never changed by hand must not
# be said to be.
wrong_report() {
  awk '
    FILENAME == "hand" { work[$1] = $2; next }
    FILENAME == "states" { state[$1] = $2; next }
    FILENAME == "ref/report" { if ($2 == "->") expected[$1] = $0; next }
    $2 == "->" { line[$1] = $0 }
    END {
      for (name in state) {
        file = name; sub(/\.vyr$/, ".cg", file)
        if (state[name] == "S" && line[file] != expected[file])
          print "not reached by the kill, but \"" line[file] "\""
        if (state[name] == "F" && work[name] == "untouched" && line[file] ~ / by hand /)
          print "never changed by hand, but \"" line[file] "\""
      }
    }' hand states ref/report report
}

for kill in $(seq "$kills"); do
  delay_ms=$((RANDOM % (full_ms * 3 / 4 + 1)))
  rm -rf out
  cp -a start out
  (cd src && exec "$zanto" -o../out rm*.cg >/dev/null 2>&1) &
  pid=$!
  sleep "$(awk -v ms="$delay_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  at="after a kill at ${delay_ms} ms"

  classify_outputs >states
  bad=$(awk '$2 == "X" || $3 == "X" || ($2 == "S" && $3 == "F")' states)
  [ -z "$bad" ] || fail "$at, outputs (NAME OUTPUT RECORD) neither starting nor final, or recorded before written:
$bad"
  half=$(awk '$2 == "F" && $3 == "S" { print $1 }' states)
  [ "$(echo "$half" | wc -w)" -le 1 ] || fail "$at, several outputs hold their final text and the starting record: $half"
  [ -z "$half" ] || [ -f out/.zanto/.zanto-journal ] ||
    fail "$at, $half holds its final text and the starting record, and no journal is left"
  extra=$(find out -mindepth 1 -maxdepth 1 ! -name '*.vyr' ! -name .zanto)
  [ -z "$extra" ] || fail "$at, the output folder holds other files: $extra"
  temps=$(find out/.zanto -name '.zanto-tmp-*' | wc -l)
  echo "kill $kill at ${delay_ms} ms: $(grep -c ' S S$' states) starting, $(grep -c ' F F$' states) final," \
    "${half:-no} output half updated, $temps temporary files"

  # The completing run, over what the kill left.
  status=0
  batch . "$work/report" || status=$?
  [ "$status" -eq 1 ] || fail "$at, the completing batch ended with status $status, not 1"
  diff -rq final out || fail "$at, a complete batch does not leave the final state (see above)"
  ! grep "$REFUSED" report || fail "$at, the completing batch refused the outputs above"
  wrong=$(wrong_report)
  [ -z "$wrong" ] || fail "$at, the completing batch reports wrongly outputs
$wrong"
  [ "$(grep -A2 ' files translated, ' report)" = "$summary" ] ||
    fail "$at, the completing batch sums up as '$(grep -A2 ' files translated, ' report)'"
done

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "after each of $kills kills every output and record was the starting or the final one," \
  "and a complete batch brought all to the final state"
