#!/usr/bin/env python3
"""Times the translator against `LC_ALL=C wc -w` and checks how its cost grows.

  bench/run_bench.py [--zanto PATH] [--runs N] [--quick] [--single-only] [--batch-only]
                     [--status-only] [--report-only]

In one run: the median time of zanto and of `LC_ALL=C wc -w` on a generated
50 MB room file and their ratio (target: at most 1.2), the range of each one's
runs and the ratio of each run of zanto to the run of wc -w after it (their
spread), zanto's throughput in MB/s, zanto's peak resident memory (from /usr/bin/time -v) at 1 MB and at 50 MB
of input, and for each shape of input the time ratio per doubling of its size
(2.0 is linear). Runs that are compared alternate (zanto, wc -w, zanto, ...; a
shape's sizes, small to large, again and again), so that a change in the
machine's speed during the runs touches them alike.

Then a table of the shapes whose whole input is the one file rm12.cg, at the
largest size the growth section timed them: one long comment line
(comment-line), lines of short commands (small-commands), blocks nested as
deep as allowed (nesting), #var lines (vars, every fourth one redefining a
name; vars-new, every name new, whose peak memory is shown too), one condition
of many terms (and-terms, all alike; and-mixed, tests and comparisons in
turn), mostly unknown commands and words, each copied with a warning
(unknown-words), and the same files with standard output and standard error
in one file, as `zanto rm12.cg >log 2>&1` writes them (unknown-merged). Each
row gives the file's size, the median wall time of zanto
and of `LC_ALL=C wc -w` on it, and their ratio (target: at most 3). The
includes shape has no row: most of what it reads is in other files.

Then a batch against a single run over the same statements: 2,000 generated
rooms of 2 to 6 KB, each including a shared defs.h, translated by one
`zanto -oOUT rm1.cg ... rm2000.cg` into a fresh OUT folder each run, against
`zanto rm0.cg` on one room holding the bodies of all of them after a single
#include defs.h. It reports the median CPU time (user + sys of the child) and
wall time of each, the batch once more into the folder of its previous run,
and the CPU ratio batch / single (target: at most 2), and the system CPU time
of the fresh batch's file writes done alone, by a small script that writes
the same records and outputs the way zanto writes them: the part of the
fresh batch's time that is the file system's. Only the exit status of the
batch is checked, 0 on a fresh folder.

Last, `zanto --status` over the folder of that batch (2,000 outputs and their
records), against `cat` of the outputs and `zcat` of the records, the two run
in turn: the median wall time of each and their ratio (target: at most 3).

Then `zanto --report` against `zanto --status` over the folder of a whole
game's port: 256 generated rooms of 2,000 lines each (gen_room.py port),
translated, a quarter of the outputs then changed by hand in a few places.
The two run in turn; it reports the median wall time of each and their ratio
(target: at most 3), and the page's size against the outputs' (target: at
most 10 times). It checks that both end with the same status and that the
page's summary is the status's last line.

--quick uses smaller inputs, 200 rooms (64 for the report) and fewer runs;
--single-only runs only the sections of single files (the room, its memory
and the shapes), --batch-only only the batch section, --status-only only the
status section, --report-only only the report section. The single-file
translations go to /dev/null and zanto's standard error to a log file (both to
the log for unknown-merged; see one_run); the inputs, the log and the batch's
folders are written to a scratch folder removed at the end.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "gen_room.py")

# shape: the three sizes it is timed at (each twice the one before). At the
# largest, zanto takes a tenth of a second or more (the comment line is read
# fast: it takes more MB), and the shapes of WC_TABLE are timed with wc -w too.
SHAPES = {
    "comment-line": ["32M", "64M", "128M"],
    "small-commands": ["4M", "8M", "16M"],
    "vars": ["80000", "160000", "320000"],
    "vars-new": ["80000", "160000", "320000"],
    "and-terms": ["100000", "200000", "400000"],
    "and-mixed": ["100000", "200000", "400000"],
    "nesting": ["1000", "2000", "4000"],
    "includes": ["20000", "40000", "80000"],
    "unknown-words": ["2400K", "4800K", "9600K"],
    "unknown-merged": ["2400K", "4800K", "9600K"],
}
QUICK_SHAPES = {
    "comment-line": ["8M", "16M", "32M"],
    "small-commands": ["1M", "2M", "4M"],
    "vars": ["20000", "40000", "80000"],
    "vars-new": ["20000", "40000", "80000"],
    "and-terms": ["25000", "50000", "100000"],
    "and-mixed": ["25000", "50000", "100000"],
    "nesting": ["250", "500", "1000"],
    "includes": ["5000", "10000", "20000"],
    "unknown-words": ["512K", "1M", "2M"],
    "unknown-merged": ["512K", "1M", "2M"],
}
# The shapes run with standard output and standard error in one file, and
# the shape whose files they run on.
MERGED = {"unknown-merged": "unknown-words"}
# The shapes whose whole input is rm12.cg, in the order of the table.
WC_TABLE = ["comment-line", "small-commands", "nesting", "vars", "vars-new", "and-terms",
            "and-mixed", "unknown-words", "unknown-merged"]


def generate(kind, amount, folder):
    subprocess.run([sys.executable, GEN, kind, amount, folder], check=True)
    # The new file goes to the disk now, not while the first runs are timed.
    os.sync()


def one_run(command, cwd, log, merged=False):
    """The wall time of one run of the command.

    Standard output goes to /dev/null and standard error to the file log,
    emptied before each run outside the timing: a file, as a user keeps the
    warnings, rather than a pipe, so that no reader shares the processors
    with the timed run. With merged, both streams go to the log, as
    `>log 2>&1` sends them.
    """
    with open(log, "wb") as err:
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, stdout=err if merged else subprocess.DEVNULL,
                       stderr=err, env=dict(os.environ, LC_ALL="C"))
        return time.perf_counter() - start


def runs_side_by_side(commands, runs, log):
    """The wall times of each (command, folder[, merged]) over the runs, the
    commands run in turn (A B A B ...) so that a drift of the machine's speed
    during the runs reaches all of them alike."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for (command, cwd, *merged), kept in zip(commands, times):
            kept.append(one_run(command, cwd, log, *merged))
    return times


def timed_side_by_side(commands, runs, log):
    """The median wall time of each command of runs_side_by_side."""
    return [statistics.median(kept) for kept in runs_side_by_side(commands, runs, log)]


def cpu_and_wall(command, cwd):
    """The exit status, the CPU time (user + sys) and the wall time of one run of the command."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          env=dict(os.environ, LC_ALL="C"))
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    return done.returncode, cpu, wall


def peak_kb(command, cwd):
    """The peak resident memory of the command in KB, as /usr/bin/time -v reports it."""
    done = subprocess.run(["/usr/bin/time", "-v"] + command, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    for line in done.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    sys.exit("no peak memory in the output of /usr/bin/time -v")


def single_file_sections(zanto, scratch, quick, runs):
    """One large room against wc -w, peak memory, the growth of each shape of input,
    and each shape at its largest size against wc -w."""
    big = "8M" if quick else "50M"
    small_dir, big_dir = os.path.join(scratch, "small"), os.path.join(scratch, "big")
    log = os.path.join(scratch, "stderr.log")
    generate("room", "1M", small_dir)
    generate("room", big, big_dir)
    room = ["rm12.cg"]
    size_mb = os.path.getsize(os.path.join(big_dir, "rm12.cg")) / 1e6
    zanto_runs, wc_runs = runs_side_by_side(
        [([zanto] + room, big_dir), (["wc", "-w"] + room, big_dir)], runs, log)
    t_zanto, t_wc = statistics.median(zanto_runs), statistics.median(wc_runs)
    # Each run of zanto against the run of wc -w right after it: the spread
    # of the ratio over the runs.
    paired = sorted(z / w for z, w in zip(zanto_runs, wc_runs))
    print(f"room file: {size_mb:.1f} MB, median of {runs} runs (range)")
    print(f"  zanto      {t_zanto:7.3f} s  {size_mb / t_zanto:7.1f} MB/s"
          f"  ({min(zanto_runs):.3f} to {max(zanto_runs):.3f} s)")
    print(f"  wc -w      {t_wc:7.3f} s  {size_mb / t_wc:7.1f} MB/s"
          f"  ({min(wc_runs):.3f} to {max(wc_runs):.3f} s)")
    print(f"  ratio zanto / wc -w: {t_zanto / t_wc:.2f}  (target: at most 1.2)")
    print(f"  ratio of each run to the wc -w run after it, smallest first: "
          + " ".join(f"{r:.2f}" for r in paired))
    small_kb, big_kb = peak_kb([zanto] + room, small_dir), peak_kb([zanto] + room, big_dir)
    print(f"peak memory: {small_kb} KB at 1 MB, {big_kb} KB at {size_mb:.0f} MB"
          f"  (difference {big_kb - small_kb} KB, target: at most 2048)")

    print("time ratio per doubling (2.00 is linear; target: at most 2.2)")
    against_wc = {}  # shape: its largest size, the file's MB, zanto's time and wc -w's
    for kind, sizes in (QUICK_SHAPES if quick else SHAPES).items():
        # Every size of the shape, and wc -w on the largest, timed in turn.
        folders = [os.path.join(scratch, f"{kind}-{amount}") for amount in sizes]
        for amount, folder in zip(sizes, folders):
            generate(MERGED.get(kind, kind), amount, folder)
        commands = [([zanto] + room, folder, kind in MERGED) for folder in folders]
        if kind in WC_TABLE:
            commands.append((["wc", "-w"] + room, folders[-1], kind in MERGED))
        times = timed_side_by_side(commands, runs, log)
        if kind in WC_TABLE:
            t_wc = times.pop()
            mb = os.path.getsize(os.path.join(folders[-1], "rm12.cg")) / 1e6
            against_wc[kind] = (sizes[-1], mb, times[-1], t_wc)
        for folder in folders:
            shutil.rmtree(folder)
        ratios = "  ".join(f"{b / a:.2f}" for a, b in zip(times, times[1:]))
        shown = "  ".join(f"{t:.3f}" for t in times)
        print(f"  {kind:14} sizes {' '.join(sizes):24} times {shown} s  ratios {ratios}")

    sizes = (QUICK_SHAPES if quick else SHAPES)["vars-new"]
    folder = os.path.join(scratch, "vars-new-peak")
    generate("vars-new", sizes[-1], folder)
    print(f"peak memory of vars-new at {sizes[-1]} lines: {peak_kb([zanto] + room, folder)} KB")
    shutil.rmtree(folder)

    print(f"each shape at its largest size: zanto against wc -w, median of {runs} runs")
    print(f"  {'shape':14} {'amount':>7} {'MB':>7} {'zanto s':>9} {'wc -w s':>9}  ratio")
    for kind in WC_TABLE:
        amount, mb, t_zanto, t_wc = against_wc[kind]
        print(f"  {kind:14} {amount:>7} {mb:7.1f} {t_zanto:9.3f} {t_wc:9.3f}"
              f"  {t_zanto / t_wc:5.2f}  (target: at most 3)")


# The file system's part of a batch into a fresh folder, done alone: for each
# output of a finished batch (the folder given first), its record and the
# output itself, each through a temporary and a rename, the outputs in groups
# of 32 synced before they take their names, as zanto writes them.
FS_ALONE = r"""
import os, sys
src, dst = sys.argv[1], sys.argv[2]
names = sorted(n for n in os.listdir(src) if not n.startswith("."))
records = os.path.join(dst, ".zanto")
os.makedirs(records)
for first in range(0, len(names), 32):
    pending = []
    for k, name in enumerate(names[first:first + 32]):
        with open(os.path.join(src, name), "rb") as f:
            text = f.read()
        temp = os.path.join(records, f".out{k}")
        fd = os.open(temp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)
        os.write(fd, text)
        pending.append((fd, temp, name, text))
    for fd, _, _, _ in pending:
        os.fsync(fd)
    for fd, temp, name, text in pending:
        record = os.path.join(records, ".record")
        rfd = os.open(record, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)
        os.write(rfd, text)
        os.close(rfd)
        os.rename(record, os.path.join(records, name))
        os.close(fd)
        os.rename(temp, os.path.join(dst, name))
"""


def fs_alone_sys(out, scratch):
    """The system CPU time of the file system's part of a fresh batch alone."""
    dst = os.path.join(scratch, "fs-alone")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([sys.executable, "-c", FS_ALONE, out, dst], check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    shutil.rmtree(dst)
    return after.ru_stime - before.ru_stime


def batch_section(zanto, scratch, count, runs):
    """Many small rooms in one batch against one room of the same statements."""
    folder = os.path.join(scratch, "batch")
    generate("rooms", str(count), folder)
    rooms_dir, single_dir = os.path.join(folder, "rooms"), os.path.join(folder, "single")
    names = [f"rm{i}.cg" for i in range(1, count + 1)]
    rooms_mb = sum(os.path.getsize(os.path.join(rooms_dir, n)) for n in names) / 1e6
    single_mb = os.path.getsize(os.path.join(single_dir, "rm0.cg")) / 1e6

    fresh, again, single, fs_alone = [], [], [], []
    again_status = set()
    for k in range(runs):
        out = os.path.join(scratch, f"out{k}")
        status, cpu, wall = cpu_and_wall([zanto, "-o" + out] + names, rooms_dir)
        if status != 0:
            sys.exit(f"the batch into a fresh folder ended with status {status}")
        fresh.append((cpu, wall))
        status, cpu, wall = cpu_and_wall([zanto, "-o" + out] + names, rooms_dir)
        again_status.add(status)
        again.append((cpu, wall))
        fs_alone.append(fs_alone_sys(out, scratch))
        shutil.rmtree(out)
        status, cpu, wall = cpu_and_wall([zanto, "rm0.cg"], single_dir)
        if status != 0:
            sys.exit(f"the single room ended with status {status}")
        single.append((cpu, wall))

    def medians(pairs):
        return statistics.median(c for c, _ in pairs), statistics.median(w for _, w in pairs)

    (f_cpu, f_wall), (a_cpu, a_wall) = medians(fresh), medians(again)
    s_cpu, s_wall = medians(single)
    print(f"batch of {count} rooms ({rooms_mb:.1f} MB) against one room of their bodies"
          f" ({single_mb:.1f} MB), median of {runs} runs")
    print(f"  batch, fresh folder     cpu {f_cpu:7.3f} s  wall {f_wall:7.3f} s")
    note = "" if again_status == {0} else f"  (status {' '.join(map(str, sorted(again_status)))})"
    print(f"  batch, same folder      cpu {a_cpu:7.3f} s  wall {a_wall:7.3f} s{note}")
    print(f"  single room             cpu {s_cpu:7.3f} s  wall {s_wall:7.3f} s")
    print(f"  the fresh batch's file writes alone: system cpu {statistics.median(fs_alone):.3f} s"
          f" ({statistics.median(fs_alone) / s_cpu:.2f} times the single room's cpu)")
    print(f"  cpu ratio batch / single: {f_cpu / s_cpu:.2f}  (target: at most 2)"
          f"  wall ratio: {f_wall / s_wall:.2f}")
    shutil.rmtree(folder)


def translated_game(zanto, kind, count, folder):
    """Generates COUNT rooms of the kind given in FOLDER and translates them by one
    batch into FOLDER/out: the rooms' folder, the output folder, the rooms' names
    and their outputs' paths."""
    generate(kind, str(count), folder)
    rooms_dir = os.path.join(folder, "rooms")
    out = os.path.join(folder, "out")
    names = [f"rm{i}.cg" for i in range(1, count + 1)]
    status, _, _ = cpu_and_wall([zanto, "-o" + out] + names, rooms_dir)
    if status != 0:
        sys.exit(f"the batch ended with status {status}")
    return rooms_dir, out, names, [os.path.join(out, n[:-3] + ".vyr") for n in names]


def status_section(zanto, scratch, count, runs):
    """zanto --status over a batch's folder against reading its files with cat and zcat."""
    folder = os.path.join(scratch, "status")
    rooms_dir, out, names, outputs = translated_game(zanto, "rooms", count, folder)
    records = [os.path.join(out, ".zanto", n[:-3] + ".vyr") for n in names]
    # The names go in as two words that the shell splits: the paths hold no blanks.
    read = ["sh", "-c", 'cat $1 && zcat $2', "sh", " ".join(outputs), " ".join(records)]
    log = os.path.join(scratch, "status.log")
    t_status, t_read = timed_side_by_side(
        [([zanto, "--status", "-o" + out], rooms_dir), (read, rooms_dir)], runs, log)
    print(f"status of a folder of {count} outputs, median of {runs} runs")
    print(f"  zanto --status          wall {t_status:7.3f} s")
    print(f"  cat outputs, zcat records wall {t_read:5.3f} s")
    print(f"  ratio: {t_status / t_read:.2f}  (target: at most 3)")
    shutil.rmtree(folder)


def edit_by_hand(path, seed):
    """Changes the output as a porter would: a few lines rewritten, one added."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    step = max(len(lines) // 5, 1)
    for k in range(1, 5):
        at = (k * step + seed) % len(lines)
        lines[at] = lines[at] + " ; checked by hand"
    lines.insert(len(lines) // 2, "; a note of the porter's")
    with open(path, "w", encoding="latin-1") as f:
        f.write("\n".join(lines))


def report_section(zanto, scratch, count, runs):
    """zanto --report against zanto --status over a whole game's port."""
    folder = os.path.join(scratch, "report")
    rooms_dir, out, names, outputs = translated_game(zanto, "port", count, folder)
    for k, path in enumerate(outputs):
        if k % 4 == 0:
            edit_by_hand(path, k)
    source_mb = sum(os.path.getsize(os.path.join(rooms_dir, n)) for n in names) / 1e6
    outputs_bytes = sum(os.path.getsize(p) for p in outputs)
    lines = sum(open(p, "rb").read().count(b"\n") for p in outputs)

    page = os.path.join(folder, "port.html")
    with open(page, "wb") as f:
        made = subprocess.run([zanto, "--report", "-o" + out], cwd=rooms_dir, stdout=f,
                              stderr=subprocess.DEVNULL)
    shown = subprocess.run([zanto, "--status", "-o" + out], cwd=rooms_dir, capture_output=True)
    if made.returncode != shown.returncode:
        sys.exit(f"--report ended with {made.returncode}, --status with {shown.returncode}")
    summary = shown.stdout.decode().splitlines()[-1]
    with open(page, encoding="utf-8") as f:
        if f'<p class="summary">{summary}</p>' not in f.read():
            sys.exit("the page's summary is not the status's: " + summary)
    page_bytes = os.path.getsize(page)

    log = os.path.join(scratch, "report.log")
    t_report, t_status = timed_side_by_side(
        [([zanto, "--report", "-o" + out], rooms_dir), ([zanto, "--status", "-o" + out], rooms_dir)],
        runs, log)
    print(f"report of a port of {count} rooms ({source_mb:.1f} MB of QEX; {lines} lines, "
          f"{outputs_bytes / 1e6:.1f} MB of outputs, a quarter changed by hand), "
          f"median of {runs} runs")
    print(f"  zanto --report          wall {t_report:7.3f} s")
    print(f"  zanto --status          wall {t_status:7.3f} s")
    print(f"  ratio: {t_report / t_status:.2f}  (target: at most 3)")
    print(f"  page: {page_bytes / 1e6:.1f} MB, {page_bytes / outputs_bytes:.2f} times the outputs'"
          f"  (target: at most 10)")
    shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--zanto", default=os.path.join(HERE, "..", "build", "zanto"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--single-only", action="store_true")
    parser.add_argument("--batch-only", action="store_true")
    parser.add_argument("--status-only", action="store_true")
    parser.add_argument("--report-only", action="store_true")
    args = parser.parse_args()
    zanto = os.path.abspath(args.zanto)
    if not os.access(zanto, os.X_OK):
        sys.exit(f"no program at {zanto}: build it first (make build)")
    runs = 3 if args.quick else args.runs

    scratch = tempfile.mkdtemp(prefix="zanto_bench_")
    try:
        count = 200 if args.quick else 2000
        only = args.single_only or args.batch_only or args.status_only or args.report_only
        if not only or args.single_only:
            single_file_sections(zanto, scratch, args.quick, runs)
        if not only or args.batch_only:
            batch_section(zanto, scratch, count, runs)
        if not only or args.status_only:
            status_section(zanto, scratch, count, runs)
        if not only or args.report_only:
            report_section(zanto, scratch, 64 if args.quick else 256, runs)
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
