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
# versions of the line edited between conflict markers (and the earlier
# translation of that line, when the merge shows it); every record becomes
# the new single-run translation. A complete batch over a copy of the starting
# state must give exactly that, and report each output accordingly.
#
# Then, again and again, the starting state is put back and the batch over the
# changed game is killed within the first three quarters of a whole batch's
# time. After each kill every output must be, byte for byte, its starting or
# its final text, and its record the starting or the final one, and the output
# folder must hold nothing else; a record never changes before its output, and
# an output already final whose record is still the starting one is allowed
# only while a journal is left. A second, complete batch over what the kill
# left (this is the check of the journal, which lets it complete or drop an
# update a kill left half done) must then bring every output and record to
# the final state, leave nothing else in out/.zanto (no temporaries, no
# journal), refuse nothing, report each output that the kill had not reached
# as the batch over the starting state did, and report no untouched output as
# changed by hand.
# Records are gzip members: they are compared by the text they record.
#
# Last, a batch over the starting state runs while a background loop appends
# a line of its own to some outputs every few milliseconds, and creates two
# outputs that the starting state lacks. No appended line may be lost: an
# output that changed while the batch ran is left as it is and reported so;
# then a second batch, with nothing appending, must complete every output to
# its final text with the appended lines after it, in the order appended. An
# output the loop created before the batch reached it has no record and stays
# the appended lines alone, refused until adopted.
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
# five statements before the room's last three, from the label :theend on,
# which both versions share (a line appended to an output by hand then merges
# cleanly).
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
    lines += [':theend', 'score = 1;', 'new.room(1);']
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
# version-1 line ($2): the hunk the merge must write for room $3, with the
# version-1 line as the earlier translation.
with_conflict() {
  local edited older
  edited=$(awk "$AFTER_NEWPART { print \$0 \" ; fixed by hand\"; exit } $NEWPART" "$2")
  older=$(awk "$AFTER_NEWPART { print; exit } $NEWPART" "$2")
  awk -v edited="$edited" -v older="$older" -v room="$3" "
    !done && $AFTER_NEWPART {
      print \"<<<<<<< ../out/\" room \".vyr as changed by hand\"; print edited
      print \"||||||| the earlier translation of \" room \".cg\"; print older
      print \"=======\"; print; print \">>>>>>> the new translation of \" room \".cg\"; done = 1; next }
    $NEWPART { print }" "$1"
}

# The folders compared by one process, started once and asked in turn (each
# check would otherwise start dozens of processes):
# - "same OUTPUTS RECORDS DIR" succeeds when DIR holds exactly the files of
#   folder OUTPUTS and a record folder DIR/.zanto that holds exactly one
#   record for each file of folder RECORDS, holding its text; it says what
#   differs otherwise;
# - "classify START FINAL DIR" prints each output of DIR as "NAME OUT RECORD",
#   each S (the text in START), F (the text in FINAL) or X (neither, or
#   missing);
# - "sources DIR" prints each record of DIR/.zanto that does not name its
#   source as ../src/ROOM.cg;
# - "appended DIR NAME..." prints each output NAME of DIR that does not hold
#   each line noted for it in the file "appended" exactly once, or holds
#   other such lines.
# A record's text and source are in the one whole gzip member it is (what
# zcat shows); a record that is anything else has none.
cat >state.py <<'PY'
import os, sys, zlib

def files(folder):
    """The files of the folder by name, records (.zanto) aside."""
    found = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if name != '.zanto':
            found[name] = open(path, 'rb').read() if os.path.isfile(path) else None
    return found

def member(data):
    """The data of the one whole gzip member the bytes are, else None."""
    inflater = zlib.decompressobj(16 + zlib.MAX_WBITS)
    try:
        text = inflater.decompress(data)
    except zlib.error:
        return None
    return text if inflater.eof and not inflater.unused_data else None

def record(data):
    """The source and text a record's bytes hold: its data is a heading, the
    lengths of the source path, the text, the places and the inputs, then
    those pieces. None when the bytes hold no record."""
    body = member(data) if data is not None else None
    heading = b'zanto record 2\n'
    if body is None or not body.startswith(heading):
        return None
    line, rest = body[len(heading):].split(b'\n', 1)
    source, text, places, inputs = (int(n) for n in line.split())
    if source + text + places + inputs != len(rest):
        return None
    return rest[:source], rest[source:source + text]

def records(folder):
    folder = os.path.join(folder, '.zanto')
    if not os.path.isdir(folder):
        return {}
    found = {}
    for name, data in files(folder).items():
        if name == '.zanto-failed':
            continue  # the note of the files whose last run failed
        held = record(data)
        found[name] = held[1] if held else None
    return found

def differing(want, got):
    return [n for n in sorted(set(want) | set(got))
            if n not in want or n not in got or got[n] is None or want[n] != got[n]]

def same(outputs, texts, folder):
    wrong = ['output ' + n for n in differing(files(outputs), files(folder))]
    wrong += ['record ' + n for n in differing(files(texts), records(folder))]
    for line in wrong:
        print('differs, is missing or is left over:', line)
    return not wrong

def classify(start, final, folder):
    outs, recs = files(folder), records(folder)
    states = {'out': (files(start), files(final)),
              'rec': (records(start), files(os.path.join(final, '.zanto')))}
    for name in sorted(n for n in files(start) if n.endswith('.vyr')):
        word = []
        for kind, got in (('out', outs), ('rec', recs)):
            text = got.get(name)
            s, f = states[kind]
            word.append('X' if text is None else 'S' if text == s.get(name) else
                        'F' if text == f.get(name) else 'X')
        print(name, *word)

def sources(folder):
    folder = os.path.join(folder, '.zanto')
    for name in sorted(os.listdir(folder)):
        held = record(open(os.path.join(folder, name), 'rb').read())
        source = held[0] if held else b'(none)'
        if source != b'../src/' + name[:-len('.vyr')].encode() + b'.cg':
            print(name, source.decode('latin-1'))

def appended(folder, *names):
    lines = {}
    for entry in open('appended', 'rb'):
        name, line = entry.rstrip(b'\n').split(b' ', 1)
        lines.setdefault(name.decode(), []).append(line)
    for name in names:
        path = os.path.join(folder, name)
        text = open(path, 'rb').read().split(b'\n') if os.path.isfile(path) else []
        found = [line for line in text if line.startswith(b'; line ') and
                 line.endswith(b' appended by hand while zanto ran')]
        if sorted(found) != sorted(lines.get(name, [])):
            print(name)

def answer(mode, *args):
    if mode == 'same':
        return 0 if same(*args) else 1
    {'classify': classify, 'sources': sources, 'appended': appended}[mode](*args)
    return 0

# Each line read is a question; its answer ends with "= STATUS".
for question in sys.stdin:
    try:
        status = answer(*question.split())
    except Exception as error:
        print('state.py failed:', repr(error))
        status = 2
    print('=', status, flush=True)
PY
coproc STATE { exec python3 -S -u state.py; }

# Asks the process above: its answer on standard output, its status returned.
state() {
  local line
  echo "$*" >&"${STATE[1]}"
  while IFS= read -r line <&"${STATE[0]}"; do
    case $line in "= "*) return "${line#= }" ;; esac
    printf '%s\n' "$line"
  done
  return 2
}

# Whether folder $1 holds the final state: the outputs byte for byte, the
# records by their texts, and nothing else.
same_as_final() {
  state same final final/.zanto "$1"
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
REFUSED='not translated\|^Can.t'

# Version 1, translated by a complete batch; the records hold the translations.
write_game 1
single_runs older
batch . /dev/null || fail "the first batch did not translate every room"
state same older older out ||
  fail "the first batch differs from single runs, or its records do not hold its translations"
# Each record names its source, relative to the output folder.
sources=$(state sources out)
[ -z "$sources" ] || fail "records that do not name their source as ../src/NAME.cg: $sources"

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
same_as_final ref/out || fail "the batch over the starting state does not give the final state above"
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

# Each output of out/ as "NAME OUT RECORD", each S (the starting text), F (the
# final text) or X (neither, or missing).
classify_outputs() {
  state classify start final out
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
  same_as_final out || fail "$at, a complete batch does not leave the final state (see above)"
  ! grep "$REFUSED" report || fail "$at, the completing batch refused the outputs above"
  wrong=$(wrong_report)
  [ -z "$wrong" ] || fail "$at, the completing batch reports wrongly outputs
$wrong"
  [ "$(grep -A2 ' files translated, ' report)" = "$summary" ] ||
    fail "$at, the completing batch sums up as '$(grep -A2 ' files translated, ' report)'"
done

# Edits while the batch runs: the outputs of every fifth room from rm2 get a
# line appended, and those of rm30 and rm60 (gone from the starting state,
# with their records) are made by the first line appended to them.
appended_to=$(seq "$rooms" | awk -v rooms="$rooms" '$1 % 5 == 2 || $1 == 30 || $1 == rooms { print "rm" $1 ".vyr" }')
made_by_hand=$(seq "$rooms" | awk -v rooms="$rooms" '$1 == 30 || $1 == rooms { print "rm" $1 ".vyr" }')

# Appends a numbered line to those outputs in turn, one every few
# milliseconds, until the file "stop" exists; notes "NAME LINE" of each in
# "appended" once the line is in its output. It waits on a pipe that never
# has data rather than forking a sleep for each line.
append_lines() {
  local i=0 names name line pause
  read -ra names <<<"$(echo $appended_to)"
  mkfifo pause
  exec {pause}<>pause
  while [ ! -e stop ]; do
    name=${names[i % ${#names[@]}]}
    i=$((i + 1))
    line="; line $i appended by hand while zanto ran"
    echo "$line" >>"out/$name"
    echo "$name $line" >>appended
    read -rt 0.002 -u "$pause" || true
  done
}

rm -rf out stop appended pause
cp -a start out
for name in $made_by_hand; do rm "out/$name" "out/.zanto/$name"; done
touch appended
append_lines &
appender=$!
status=0
batch . "$work/report" || status=$?
touch stop
wait "$appender"
changed=$(grep -c "it changed while zanto was running; run again$" report || true)
echo "while $(wc -l <appended) lines were appended, the batch reported $changed outputs changed" \
  "and $(grep -c 'zanto has no record of it' report || true) without a record"

# The lines appended to output $1, in order.
appended_lines() {
  awk -v name="$1" '$1 == name { sub(/^[^ ]* /, ""); print }' appended
}

# Every line appended is in its output, once.
check_appended() {
  local lost
  lost=$(state appended out $appended_to)
  [ -z "$lost" ] || fail "$1, lines appended to these outputs are lost or doubled:" $lost
}

# The lines of report $1 that are wrong for a run while lines were appended:
# an output may be refused only when lines were appended to it, for a change
# while the run went on or, made by the loop, for having no record, and then
# its file is not translated; every other output is reported as the batch
# over the starting state reported it.
wrong_while_appending() {
  awk -v appended="$appended_to" -v made="$made_by_hand" '
    BEGIN {
      n = split(appended, list); for (i = 1; i <= n; i++) isAppended[list[i]] = 1
      n = split(made, list); for (i = 1; i <= n; i++) isMade[list[i]] = 1
    }
    FILENAME == "ref/report" { if ($2 == "->") expected[$1] = $0; next }
    /^Can\047t write \.\.\/out\/[^ ]*: / {
      name = substr($3, 8, length($3) - 8)
      if (isAppended[name] && $0 == "Can\047t write ../out/" name ": it changed while zanto was running; run again" ||
          isMade[name] && $0 == "Can\047t write ../out/" name ": zanto has no record of it; zanto --adopt keeps ../out/" name " as it stands") {
        refused[name] = 1; next
      }
    }
    /^Can\047t/ { print; next }
    / not translated$/ { name = $1; sub(/\.cg:$/, ".vyr", name); if (!refused[name]) print; next }
    $2 == "->" { name = $1; sub(/\.cg$/, ".vyr", name); if (!isAppended[name] && $0 != expected[$1]) print }
  ' ref/report "$1"
}
wrong=$(wrong_while_appending report)
[ -z "$wrong" ] || fail "the batch run while lines were appended reports wrongly:
$wrong"
check_appended "after the batch run while lines were appended"

# The second batch completes every output: the final text with the lines
# appended after it, in order, its record the final text. An output the loop
# made before the batch reached it has no record and is refused again,
# the appended lines alone.
status=0
batch . "$work/report" || status=$?
[ "$status" -eq 1 ] || fail "the batch after the appending ended with status $status, not 1"
check_appended "after the batch that followed the appending"
rm -rf expected
cp -a final expected
for name in $made_by_hand; do
  if appended_lines "$name" | cmp -s - "out/$name"; then
    : >"expected/$name"
    rm "expected/.zanto/$name"
    grep -qx "Can't write ../out/$name: zanto has no record of it; zanto --adopt keeps ../out/$name as it stands" report ||
      fail "$name, made by the appending loop alone, is not reported as having no record"
  fi
done
awk '{ name = $1; sub(/^[^ ]* /, ""); print >>("expected/" name) }' appended
state same expected expected/.zanto out ||
  fail "the batch after the appending does not leave the final texts with the appended lines after them"
wrong=$(grep "^Can't" report | grep -v 'zanto has no record of it' || true)
[ -z "$wrong" ] || fail "the batch after the appending refused outputs: $wrong"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "after each of $kills kills every output and record was the starting or the final one," \
  "and a complete batch brought all to the final state; no line appended while a batch ran was lost"
