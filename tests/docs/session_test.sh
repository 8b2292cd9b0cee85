#!/bin/sh
# Runs the example session of a document (the README or the manual page) and
# compares what each command prints with what the document shows.
#
# usage: session_test.sh ZANTO DOCUMENT EXAMPLES
#
# The session stands between a line holding "session begin" and one holding
# "session end" (an HTML comment in Markdown, a roff comment in a manual page).
# Inside it a line "$ COMMAND" is a command and the lines after it, up to the
# next command, are what it prints on standard output and standard error
# together. Fence lines (```) and roff requests (lines that begin with a dot)
# are left out; in roff text \- stands for -, \(aq for ' and \e for a
# backslash. The commands run one after the other in one shell, in a scratch
# copy of the EXAMPLES folder, with ZANTO found on the PATH as zanto. A time
# shown as YYYY-MM-DD HH:MM stands for any time of that form.
set -eu

zanto=$1
doc=$2
examples=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/game"
ln -s "$zanto" "$scratch/bin/zanto"
cp -R "$examples"/. "$scratch/game/"

awk '
  /session begin/ { on = 1; next }
  /session end/ { on = 0 }
  on && !/^```/ && !/^\./ {
    gsub(/\\-/, "-")
    gsub(/\\\(aq/, "\047")
    gsub(/\\e/, "\\\\")
    print
  }
' "$doc" >"$scratch/session"

if ! grep -q '^\$ ' "$scratch/session"; then
  echo "$doc: no session found" >&2
  exit 1
fi

# Each command becomes a marker line and the command itself in the script (the
# marker keeps the status of the command before, for a command such as
# echo $?); the expected text gets the same marker line in front of each
# command's output.
count=0
: >"$scratch/script"
: >"$scratch/expected"
while IFS= read -r line; do
  case $line in
    '$ '*)
      count=$((count + 1))
      printf 'st=$?; echo "@@ %s"; (exit $st)\n{ %s\n} 2>&1\n' "$count" "${line#??}" \
        >>"$scratch/script"
      printf '@@ %s\n' "$count" >>"$scratch/expected"
      ;;
    *) printf '%s\n' "$line" >>"$scratch/expected" ;;
  esac
done <"$scratch/session"

(cd "$scratch/game" && PATH="$scratch/bin:$PATH" sh "$scratch/script") >"$scratch/actual" 2>&1 || true
# A time a command prints (the undo names the time of the merge it puts back)
# is the time of the session's own run, which the document cannot know: on
# both sides each time in the form YYYY-MM-DD HH:MM becomes that pattern.
for side in expected actual; do
  sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}/YYYY-MM-DD HH:MM/g' "$scratch/$side" \
    >"$scratch/$side.times"
  mv "$scratch/$side.times" "$scratch/$side"
done
if ! diff -u "$scratch/expected" "$scratch/actual"; then
  echo "$doc: the session differs from what the commands print (@@ N is the Nth command)" >&2
  exit 1
fi
