#!/usr/bin/env python3
"""Times a batch re-run that merges a large hand-edited output against `diff3 -m`.

  bench/merge_bench.py [--zanto PATH] [--runs N] [--quick] [--size SIZE]

The shape: a generated room of 43 MB (bench/gen_room.py room), whose
translation is about 50 MB in 3.6 million lines. A first batch,
`zanto -oout rm12.cg`, writes the output and its record. Then the output is
edited as by hand in some thousands of scattered places (lines changed, lines
added, lines deleted), and the room's source is changed in about a thousand
other places (numbers changed, commands added and deleted), each hand edit at
least a few lines away from every line the new translation changes, so that
the re-run merges cleanly.

Timed, the runs alternating (zanto, diff3, zanto, ...): the re-run
`zanto -oout rm12.cg`, the output folder restored before each run, against
`diff3 -m hand base new` on the same three texts (the edited output, the
earlier translation, the new one), its merge written to a file. Reported: the
median wall time and the median peak resident memory (from /usr/bin/time -v)
of each, and zanto's over diff3's (target: at most 1.5 each).

Checked: the re-run ends with status 0 and reports a clean merge; its merged
output is compared with diff3 -m's and with the merge expected from the edits
themselves (the earlier translation with both sides' changes), and, if they
differ, how many hand lines and lines of the new translation each lacks. The
script ends with status 1 when zanto's merge is not the expected one.

--quick uses a 4 MB room and 3 runs; --size sets the room's size (with a K or
M suffix). The inputs and folders go to a scratch folder removed at the end.
"""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "gen_room.py")

# Edits per MB of the room's source: hand edits of the output, changes of the source.
HAND_EDITS_PER_MB = 70
SOURCE_CHANGES_PER_MB = 24
# The fewest lines between a hand edit and a line the new translation changes
# or another hand edit.
MARGIN = 12


def size_arg(text):
    scale = {"K": 1 << 10, "M": 1 << 20}.get(text[-1:].upper(), 1)
    return int(text[:-1] if scale > 1 else text) * scale


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().splitlines(keepends=True)


def write_lines(path, lines):
    with open(path, "wb") as f:
        f.write(b"".join(lines))


def run(command, cwd, stdout=subprocess.DEVNULL):
    """The exit status and standard error of one run of the command."""
    done = subprocess.run(command, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE,
                          env=dict(os.environ, LC_ALL="C"))
    return done.returncode, done.stderr.decode(errors="replace")


def timed(command, cwd, out_path):
    """The exit status, wall time, peak resident memory (KB) and standard error
    of one run of the command, its standard output written to out_path."""
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-v"] + command, cwd=cwd, stdout=out,
                              stderr=subprocess.PIPE, env=dict(os.environ, LC_ALL="C"))
        wall = time.perf_counter() - start
    err = done.stderr.decode(errors="replace")
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", err)
    if not peak:
        sys.exit(f"no peak memory in the output of /usr/bin/time -v:\n{err}")
    return done.returncode, wall, int(peak.group(1)), err


# Source changes. A command line ends with ";"; labels and gotos keep their
# names, so that every goto still finds its label.
COMMAND = re.compile(rb"^( *)[^ \[:].*;\n$")
NUMBER = re.compile(rb"\d+")


def change_source(lines, count, rnd):
    """The room's lines with `count` changes at scattered command lines: a
    number changed, a command added after the line, or the line deleted."""
    picked = set()
    candidates = [i for i, line in enumerate(lines)
                  if COMMAND.match(line) and b"goto" not in line]
    rnd.shuffle(candidates)
    changes = {}
    for i in candidates:
        if len(changes) == count:
            break
        if any(j in picked for j in range(i - 40, i + 41)):
            continue  # far apart, so that each change stays on its own
        picked.add(i)
        line = lines[i]
        kind = rnd.randrange(3)
        numbers = list(NUMBER.finditer(line))
        if kind == 0 and numbers:
            last = numbers[-1]
            changes[i] = [line[:last.start()] + str(int(last.group()) + 1).encode()
                          + line[last.end():]]
        elif kind == 1:
            indent = COMMAND.match(line).group(1)
            changes[i] = [line, indent + b"count += %d;\n" % (len(changes) % 9 + 1)]
        else:
            changes[i] = []
    changed = []
    for i, line in enumerate(lines):
        changed.extend(changes.get(i, [line]))
    return changed, len(changes)


def changed_regions(scratch, new_path, base_path):
    """The changes the new translation makes to the base, from diff3 over
    (new, base, base): (base from, base to, new from, new to), 0-based, the
    ends excluded."""
    done = subprocess.run(["diff3", new_path, base_path, base_path], cwd=scratch,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode not in (0, 1):
        sys.exit(f"diff3 failed: {done.stderr.decode(errors='replace')}")

    def span(text):
        m = re.fullmatch(r"(\d+)(?:,(\d+))?([ac])", text)
        first, last, kind = int(m.group(1)), int(m.group(2) or m.group(1)), m.group(3)
        return (first, first) if kind == "a" else (first - 1, last)

    regions, new_span = [], None
    for line in done.stdout.decode(errors="replace").splitlines():
        if line.startswith("1:"):
            new_span = span(line[2:])
        elif line.startswith("2:"):
            regions.append(span(line[2:]) + new_span)
    return regions


def hand_edits(base, regions, count, rnd):
    """Edits as by hand at `count` scattered base lines, each at least MARGIN
    lines from a line the new translation changes and from another edit:
    {base line: (base lines it replaces, the lines put in their place)}."""
    near = bytearray(len(base) + 1)
    for lo, hi, _, _ in regions:
        for i in range(max(0, lo - MARGIN), min(len(base), hi + MARGIN)):
            near[i] = 1
    sites = list(range(MARGIN, len(base) - MARGIN))
    rnd.shuffle(sites)
    edits = {}
    for i in sites:
        if len(edits) == count:
            break
        if near[i]:
            continue
        n = len(edits) + 1
        kind = rnd.randrange(3)
        if kind == 0:  # a line changed
            edits[i] = (1, [base[i].rstrip(b"\n") + b" ; checked by hand %d\n" % n])
        elif kind == 1:  # lines added
            edits[i] = (0, [b"; added by hand %d.%d\n" % (n, k) for k in range(rnd.randrange(1, 4))])
        else:  # lines deleted
            edits[i] = (rnd.randrange(1, 3), [])
        for j in range(i - MARGIN, i + MARGIN + 2):
            near[j] = 1
    return edits


def apply_edits(base, edits):
    """The base with the edits {line: (lines replaced, new lines)} made."""
    out, at = [], 0
    for i in sorted(edits):
        replaced, lines = edits[i]
        out.extend(base[at:i])
        out.extend(lines)
        at = i + replaced
    out.extend(base[at:])
    return out


def missing(merged, lines):
    """How many of the lines (counted with repeats) the merged text lacks."""
    have = {}
    for line in merged:
        have[line] = have.get(line, 0) + 1
    lacking = 0
    for line in lines:
        if have.get(line, 0) > 0:
            have[line] -= 1
        else:
            lacking += 1
    return lacking


def prepare(zanto, scratch, size, rnd):
    """Writes the shape; returns the paths and sizes the runs need."""
    src = os.path.join(scratch, "src")
    subprocess.run([sys.executable, GEN, "room", str(size), src], check=True)
    out = os.path.join(scratch, "out")
    status, err = run([zanto, "-o" + out, "rm12.cg"], src)
    if status != 0:
        sys.exit(f"the first batch ended with status {status}:\n{err}")
    output = os.path.join(out, "rm12.vyr")
    base_path = os.path.join(scratch, "base.vyr")
    shutil.copyfile(output, base_path)
    base = read_lines(base_path)

    room = os.path.join(src, "rm12.cg")
    source = read_lines(room)
    mb = os.path.getsize(room) / (1 << 20)
    changed, source_changes = change_source(source, round(SOURCE_CHANGES_PER_MB * mb), rnd)
    write_lines(room, changed)
    new_path = os.path.join(scratch, "new.vyr")
    with open(new_path, "wb") as f:
        status = subprocess.run([zanto, "rm12.cg"], cwd=src, stdout=f,
                                stderr=subprocess.DEVNULL).returncode
    if status != 0:
        sys.exit(f"the changed room's translation ended with status {status}")
    new = read_lines(new_path)
    regions = changed_regions(scratch, new_path, base_path)

    edits = hand_edits(base, regions, round(HAND_EDITS_PER_MB * mb), rnd)
    hand = apply_edits(base, edits)
    hand_path = os.path.join(scratch, "hand.vyr")
    write_lines(hand_path, hand)
    shutil.copyfile(hand_path, output)
    pristine = os.path.join(scratch, "pristine")
    shutil.copytree(out, pristine)

    # What the merge must be: the base with the new translation's changes
    # and the hand edits, which lie apart.
    both = {lo: (hi - lo, new[nlo:nhi]) for lo, hi, nlo, nhi in regions}
    both.update(edits)
    expected = apply_edits(base, both)
    hand_lines = [line for _, lines in edits.values() for line in lines]
    new_lines = [line for _, _, nlo, nhi in regions for line in new[nlo:nhi]]
    os.sync()
    return {
        "src": src, "out": out, "pristine": pristine, "output": output,
        "base": base_path, "hand": hand_path, "new": new_path,
        "source_mb": os.path.getsize(room) / 1e6, "lines": len(hand),
        "output_mb": os.path.getsize(hand_path) / 1e6, "source_changes": source_changes,
        "regions": len(regions), "edits": len(edits), "hand_lines": hand_lines,
        "new_lines": new_lines, "expected": expected,
        "changed_lines": sum(r for r, _ in edits.values()) + len(hand_lines),
    }


def restore(shape):
    shutil.rmtree(shape["out"])
    shutil.copytree(shape["pristine"], shape["out"])


def check(shape, zanto_lines, diff3_lines):
    """Reports how zanto's merge and diff3's compare with the expected one;
    returns whether zanto's is the expected merge."""
    expected = shape["expected"]
    for name, lines in (("zanto", zanto_lines), ("diff3 -m", diff3_lines)):
        if lines == expected:
            print(f"  {name:9} merge: the expected text")
        else:
            print(f"  {name:9} merge: NOT the expected text ({len(lines)} lines,"
                  f" {len(expected)} expected); it lacks"
                  f" {missing(lines, shape['hand_lines'])} of {len(shape['hand_lines'])} hand lines"
                  f" and {missing(lines, shape['new_lines'])} of {len(shape['new_lines'])}"
                  f" lines of the new translation")
    same = "the same" if zanto_lines == diff3_lines else "NOT the same"
    print(f"  zanto's merged output and diff3 -m's are {same}")
    return zanto_lines == expected


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--zanto", default=os.path.join(HERE, "..", "build", "zanto"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--size", type=size_arg)
    args = parser.parse_args()
    zanto = os.path.abspath(args.zanto)
    if not os.access(zanto, os.X_OK):
        sys.exit(f"no program at {zanto}: build it first (make build)")
    size = args.size or (size_arg("4M") if args.quick else size_arg("43M"))
    runs = 3 if args.quick and args.runs == parser.get_default("runs") else args.runs

    scratch = tempfile.mkdtemp(prefix="zanto_merge_bench_")
    try:
        shape = prepare(zanto, scratch, size, random.Random(12))
        print(f"room {shape['source_mb']:.1f} MB with {shape['source_changes']} changes"
              f" ({shape['regions']} changed places in the translation); output"
              f" {shape['output_mb']:.1f} MB in {shape['lines']} lines with {shape['edits']}"
              f" hand edits ({shape['changed_lines']} lines changed, added or deleted)")
        merged = os.path.join(scratch, "diff3.vyr")
        log = os.path.join(scratch, "zanto.log")
        zanto_cmd = [zanto, "-o" + shape["out"], "rm12.cg"]
        diff3_cmd = ["diff3", "-m", shape["hand"], shape["base"], shape["new"]]
        z_times, z_peaks, d_times, d_peaks = [], [], [], []
        ok = True
        for k in range(runs):
            restore(shape)
            status, wall, peak, err = timed(zanto_cmd, shape["src"], log)
            if status != 0 or "merged with the changes made by hand" not in err:
                print(f"  zanto's re-run ended with status {status}:\n{err}")
                ok = False
            z_times.append(wall)
            z_peaks.append(peak)
            if k == 0:
                zanto_lines = read_lines(shape["output"])
            status, wall, peak, err = timed(diff3_cmd, scratch, merged)
            if status != 0:
                print(f"  diff3 -m ended with status {status} (1: conflicts)")
            d_times.append(wall)
            d_peaks.append(peak)
            if k == 0:
                diff3_lines = read_lines(merged)
                ok = check(shape, zanto_lines, diff3_lines) and ok
                del zanto_lines, diff3_lines

        t_z, t_d = statistics.median(z_times), statistics.median(d_times)
        m_z, m_d = statistics.median(z_peaks) / 1024, statistics.median(d_peaks) / 1024
        print(f"median of {runs} runs (range)")
        print(f"  zanto re-run  {t_z:7.2f} s ({min(z_times):.2f} to {max(z_times):.2f})"
              f"  peak {m_z:7.1f} MB ({min(z_peaks) / 1024:.1f} to {max(z_peaks) / 1024:.1f})")
        print(f"  diff3 -m      {t_d:7.2f} s ({min(d_times):.2f} to {max(d_times):.2f})"
              f"  peak {m_d:7.1f} MB ({min(d_peaks) / 1024:.1f} to {max(d_peaks) / 1024:.1f})")
        print(f"  ratio zanto / diff3 -m: time {t_z / t_d:.2f}, peak memory {m_z / m_d:.2f}"
              f"  (target: at most 1.5 each)")
        if not ok:
            sys.exit(1)
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
