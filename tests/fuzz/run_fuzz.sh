#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of
# seconds on a seed corpus made of the golden cases' inputs and the example
# game, with the dictionary of QEX words. Reports each target's executions and
# coverage (libFuzzer's cov and ft figures, then covered edges per source file
# of the areas the targets aim at). Exits 1 when a target found something; the
# input that shows it is kept in the build folder's findings/.
#
#   tests/fuzz/run_fuzz.sh SECONDS [TARGET...]     (default: every target)
#
# FUZZ_BUILD names the build folder (default build-fuzz-run), FUZZ_JOBS the
# build's -j (default 2); FUZZ_KEEP names a folder that receives each
# target's final corpus (otherwise it goes with the rest). FUZZ_TIMEOUT is
# the seconds one input may take before it counts as a hang (default 2: an
# input runs the program twice, and in batch mode once more per file;
# rerun_fuzz runs two batches and each file alone twice).
set -euo pipefail

seconds=${1:?usage: run_fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(translate_fuzz cmdline_fuzz rerun_fuzz)

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz-run}
findings=$build/findings
mkdir -p "$findings"

CXX=${CXX:-clang++} cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZANTO_FUZZ=ON -DZANTO_SANITIZE=ON -DZANTO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-2}" --target "${targets[@]}" >/dev/null

# Everything the runs make (corpora, the targets' scratch folders) lives
# here and goes when the script ends.
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto_fuzz_run.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"

# Seeds. translate_fuzz: every source file of the golden cases and the
# example, alone; and each case's main file with its declaration files after
# NUL bytes, plainly, with -v and in batch mode (the first byte chooses, see
# translate_fuzz.cpp). cmdline_fuzz: each case's command line, with its
# command file "list" when it has one, plainly and in batch mode. rerun_fuzz:
# each case's defs.h with up to three of its room files, and the example game,
# each with driving bytes (see rerun_fuzz.cpp) that change nothing, that add a
# line by hand to each room's output and a comment to each room (a merge),
# that make outputs read-only, deleted or without their record, and that
# damage records, the journal or the record folder.
python3 - "$root" "$work" <<'EOF'
import hashlib, os, shlex, sys
root, work = sys.argv[1], sys.argv[2]
def put(corpus, data):
    os.makedirs(os.path.join(work, corpus), exist_ok=True)
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(work, corpus, name), 'wb') as f:
        f.write(data)
def read(path):
    with open(path, 'rb') as f:
        return f.read()
for top in ('tests/golden', 'examples'):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if d != 'expected_files']
        sources = sorted(f for f in files
                         if not f.startswith('expected_') and f != 'args' and not f.endswith('.md'))
        for f in sources:
            path = os.path.join(folder, f)
            if os.path.isfile(path) and os.path.getsize(path) < 4096:
                put('translate_fuzz', read(path))
        mains = [f for f in sources if f.endswith(('.cg', '.txt'))]
        heads = [f for f in sources if f.lower().endswith('.h')][:4]
        if mains:
            text = b'\0'.join([read(os.path.join(folder, mains[0]))] +
                              [read(os.path.join(folder, h)) for h in heads])
            if len(text) < 4096:
                for control in (b'', b'\x81', b'\x82', b'\x8b'):
                    put('translate_fuzz', control + text)
        if 'args' in files:
            try:
                words = shlex.split(read(os.path.join(folder, 'args')).decode('latin-1'))
            except ValueError:
                continue
            line = ' '.join(words).encode('latin-1')
            extra = b''
            if 'list' in files:
                extra = b'\0' + read(os.path.join(folder, 'list'))
            put('cmdline_fuzz', line + extra)
            put('cmdline_fuzz', b'-oout ' + line + extra)
def damage(folder=0, journal=0, adopt=False, records=(), extra=(), journal_byte=None):
    """The damage bytes of rerun_fuzz: the record folder, the journal's kind,
    --adopt, a byte per record and the bytes those read, the journal's byte."""
    head = folder | journal << 2 | (0x20 if adopt else 0)
    tail = [] if journal_byte is None else [journal_byte]
    return bytes([head] + list(records) + list(extra) + tail)
def rerun_seeds(defs, rooms):
    """The rerun_fuzz inputs for a game: driving bytes, defs.h, the rooms."""
    n = len(rooms)
    merge = bytes([3, 1, 0, 2, 1, 0x41, 2, 0x42])  # two changes apart, for the merge
    # Each room's output gets a line of its own at line 12, each room a
    # comment of its own at line 2.
    edits = bytes([0x08, 0, 12, 1]) * n
    changes = bytes([0]) + bytes([1, 0, 2, 1]) * n
    merged = bytes([0]) + edits + changes
    # defs.h named too, rm1.cg named twice, the second batch in reverse order
    # and a killed run's temporary in the record folder before it;
    # the outputs in turn read-only after a line replaced, deleted, without
    # their record after a line deleted, and mode 0600 after a line added
    # without a last line feed; the rooms get a line of the sources' own.
    fates = [bytes([0x0c, 2, 16, 1]), bytes([0x05]), bytes([0x0e, 1, 8, 0]),
             bytes([0x0f, 0x80, 32, 0x45])]
    mixed = bytes([0x3a]) + b''.join(fates[:n] + [fates[3]]) + bytes([0]) + \
        bytes([1, 2, 3, 0x50]) * n
    # The damage (see rerun_fuzz.cpp): none; records of every kind in turn,
    # --adopt; a journal that completes an update, one cut short, one with
    # lengths that overflow, one that is a folder, one naming a path; the
    # record folder a link elsewhere, a file, a link to itself.
    kinds = [0x09, 0x02, 0x03, 0x0c, 0x05, 0x06, 0x07, 0x0f, 0x01, 0x04]
    cut = [k for k in kinds[:n] if k & 7 in (2, 3)]
    damages = [damage(records=[0] * n),
               damage(records=kinds[:n], extra=[0x80] * len(cut)),
               damage(adopt=True, records=kinds[1:n + 1], extra=[0x40] * 2),
               damage(journal=5, records=[0] * n, journal_byte=0x10),
               damage(journal=5, records=[0] * n, journal_byte=0x60),
               damage(journal=2, records=[0] * n, journal_byte=0x90),
               damage(journal=3, records=[0] * n, journal_byte=0x00),
               damage(journal=3, records=[0] * n, journal_byte=0x13),
               damage(journal=4, records=[0x05] * n),
               damage(journal=6, records=[0] * n, journal_byte=0x21),
               damage(journal=7, records=[0] * n, journal_byte=0x01),
               damage(folder=1, records=[0] * n),
               damage(folder=2, records=[0] * n),
               damage(folder=3, records=[0] * n)]
    controls = [b'', merged + damages[0] + merge, mixed + damage(records=[0] * (n + 1)) + merge]
    controls += [merged + d + merge for d in damages[1:]]
    for control in controls:
        # A driving byte stands for its value less one: the piece holds no NUL.
        text = b'\0'.join([bytes(v + 1 for v in control), defs] + rooms)
        if len(text) < 8192:
            put('rerun_fuzz', text)
for top in ('tests/golden', 'examples'):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if d != 'expected_files']
        rooms = sorted(f for f in files if f.endswith('.cg'))[:3]
        if 'defs.h' in files and rooms:
            rerun_seeds(read(os.path.join(folder, 'defs.h')),
                        [read(os.path.join(folder, f)) for f in rooms])
for line in (b'-oout *.cg', b'-v -o. rm2.cg defs.h', b'@list\0rm?.cg @sub\\more.lst\0*.h',
             b'-oout rm1.cg sub\\rm4.cg RM3.CG bad.cg', b'-vosub rm5.cg "a b.cg"'):
    put('cmdline_fuzz', line)
EOF

status=0
for target in "${targets[@]}"; do
  corpus=$work/$target
  mkdir -p "$corpus"
  log=$work/$target.log
  echo "== $target: $(ls "$corpus" | wc -l) seeds, ${seconds}s"
  if ! TMPDIR=$work/tmp "$build/$target" -dict="$root/tests/fuzz/qex.dict" \
      -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-2}" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$corpus" >"$log" 2>&1; then
    status=1
    echo "   FOUND something; the input is in $findings:"
    grep -E "ERROR|runtime error|\*\*\* |SUMMARY|Test unit written" "$log" | head -20 | sed 's/^/   /' || true
  fi
  grep -E "^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)" "$log" | tail -1 | sed 's/^/   last: /' || true
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" | sed 's/^/   /' || true

  # Covered edges per source file of the areas the targets aim at, and per
  # node class of the tests 15 to 18, from one pass over the final corpus.
  TMPDIR=$work/tmp "$build/$target" -runs=0 -print_coverage=1 "$corpus" 2>&1 |
    awk '/^COVERED_FUNC:/ && /(StrCmp|InBoxTest|CenterTest|RightTest)::/ {
           for (i = 1; i <= NF; i++) if ($i == "edges:") edges = $(i + 1);
           match($0, /(StrCmp|InBoxTest|CenterTest|RightTest)::~?[A-Za-z]+/);
           printf "   %-32s %s edges\n", substr($0, RSTART, RLENGTH), edges;
         }
         /^UNCOVERED_FUNC:/ && /(StrCmp|InBoxTest|CenterTest|RightTest)::/ {
           match($0, /(StrCmp|InBoxTest|CenterTest|RightTest)::~?[A-Za-z]+/);
           printf "   %-32s not reached\n", substr($0, RSTART, RLENGTH);
         }
         /^COVERED_FUNC:/ || /^UNCOVERED_FUNC:/ {
           for (i = 1; i <= NF; i++) {
             if ($i == "edges:") { split($(i + 1), e, "/"); }
           }
           file = $NF; sub(/:[0-9]+$/, "", file); sub(/.*\/src\//, "src/", file);
           if (file !~ /^src\//) next;
           covered[file] += e[1]; total[file] += e[2];
         }
         END {
           for (f in total) if (f ~ /support\/(exargs|getargs|stol|dosfs)|batch\/(merge|wholefile|batch|rerun|records|recordfile|posixdisk)|conditions\/tests|driver\/zanto/)
             printf "   %-32s %4d of %4d edges\n", f, covered[f], total[f];
         }' | sort || true
  if [ -n "${FUZZ_KEEP:-}" ]; then
    mkdir -p "$FUZZ_KEEP"
    rm -rf "${FUZZ_KEEP:?}/$target"
    cp -r "$corpus" "$FUZZ_KEEP/$target"
  fi
done
exit $status
