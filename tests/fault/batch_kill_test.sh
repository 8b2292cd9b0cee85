#!/usr/bin/env bash
# Fault test of batch mode: a game of many rooms is translated into a folder
# once, its sources are changed, and the batch over the changed game is
# killed with SIGKILL at random points, again and again, each time over the
# older translations put back in place (the temporary files of earlier kills
# are left where they are). After every kill each translation present must be,
# byte for byte, either the older one or the complete new one (as a single
# run writes it). Temporary files that a kill leaves behind (the batch names
# them .NAME.zanto-XXXXXX) are counted and listed, not failed: a killed
# process cannot remove them. A last, complete batch must then leave every
# translation new and remove those temporaries.
#
#   tests/fault/batch_kill_test.sh ZANTO_BINARY [ROOMS] [KILLS]
set -euo pipefail

zanto=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
rooms=${2:-200}
kills=${3:-12}

work=$(mktemp -d "${TMPDIR:-/tmp}/zanto_kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir src older newer out

# The game: defs.h and rooms rm1.cg .. rmN.cg of some 5 to 10 KB each. The
# second version changes every room (another number in each statement and a
# few more lines), so that older and newer translations differ everywhere.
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
    lines = ['#include defs.h']
    for i in range(rnd.randint(120, 240) + version * 5):
        n = rnd.randint(0, 250) + version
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

# The translation of every room as a single run writes it.
single_runs() {
  (cd src && for room in rm*.cg; do "$zanto" "$room" >"../$1/${room%.cg}.vyr" 2>/dev/null; done)
}

batch() {
  (cd src && exec "$zanto" -o../out rm*.cg >/dev/null 2>&1)
}

write_game 0
single_runs older
batch || { echo "FAIL: the first batch did not translate every room"; exit 1; }
diff -r older out >/dev/null || { echo "FAIL: the batch differs from single runs"; exit 1; }
write_game 1
single_runs newer
(cd older && md5sum ./*.vyr) >older.md5
(cd newer && md5sum ./*.vyr) >newer.md5

start=$(date +%s%N)
batch
full_ms=$((($(date +%s%N) - start) / 1000000))
echo "a whole batch over $rooms rooms takes ${full_ms} ms"

failures=0
leftovers=0
for kill in $(seq "$kills"); do
  delay_ms=$((RANDOM % (full_ms * 3 / 4 + 1)))
  cp older/*.vyr out/
  (cd src && exec "$zanto" -o../out rm*.cg >/dev/null 2>&1) &
  pid=$!
  sleep "$(awk -v ms="$delay_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Each file's checksum against those of the older and the new translations.
  read -r old new strange < <(
    (cd out && find . -maxdepth 1 -type f ! -name '.*.zanto-*' -exec md5sum {} +) |
      awk -v older="$work/older.md5" -v newer="$work/newer.md5" '
        BEGIN { while ((getline line < older) > 0) { split(line, f, " "); o[f[2]] = f[1] }
                while ((getline line < newer) > 0) { split(line, f, " "); n[f[2]] = f[1] } }
        { if (o[$2] == $1) old++; else if (n[$2] == $1) nw++; else { bad++; print $2 > "/dev/stderr" } }
        END { print old + 0, nw + 0, bad + 0 }')
  if [ "$strange" -gt 0 ]; then
    echo "FAIL: after a kill at ${delay_ms} ms, $strange files are neither the older nor the new translation"
    failures=$((failures + 1))
  fi
  temps=$(find out -name '.*.zanto-*' | wc -l)
  leftovers=$((leftovers + temps))
  echo "kill $kill at ${delay_ms} ms: $old older, $new new, $temps temporary files in the folder"
  [ $((old + new)) -eq "$rooms" ] || { echo "FAIL: $((rooms - old - new)) translations are missing"; failures=$((failures + 1)); }
done

batch || { echo "FAIL: the batch after the kills did not translate every room"; failures=$((failures + 1)); }
diff -r -x '.*.zanto-*' newer out >/dev/null ||
  { echo "FAIL: after a complete batch the folder does not hold the new translations"; failures=$((failures + 1)); }
stale=$(find out -name '.*.zanto-*' | sort)
if [ -n "$stale" ]; then
  echo "FAIL: temporary files left by the kills are still there after a complete batch:"
  echo "$stale" | sed 's/^/  /'
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "every translation was the older or the complete new one after each of $kills kills"
