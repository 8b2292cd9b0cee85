#!/usr/bin/env python3
"""Times the translator against `LC_ALL=C wc -w` and checks how its cost grows.

  bench/run_bench.py [--zanto PATH] [--runs N] [--quick]

In one run: the median time of zanto and of `LC_ALL=C wc -w` on a generated
50 MB room file and their ratio, zanto's throughput in MB/s, zanto's peak
resident memory (from /usr/bin/time -v) at 1 MB and at 50 MB of input, and for
each shape of input the time ratio per doubling of its size (2.0 is linear).
--quick uses smaller inputs and fewer runs. The translation goes to /dev/null;
the inputs are written to a scratch folder that is removed at the end.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "gen_room.py")

# shape: the three sizes it is timed at (each twice the one before)
SHAPES = {
    "comment-line": ["4M", "8M", "16M"],
    "vars": ["80000", "160000", "320000"],
    "and-terms": ["100000", "200000", "400000"],
    "nesting": ["1000", "2000", "4000"],
    "includes": ["20000", "40000", "80000"],
}
QUICK_SHAPES = {
    "comment-line": ["1M", "2M", "4M"],
    "vars": ["20000", "40000", "80000"],
    "and-terms": ["25000", "50000", "100000"],
    "nesting": ["250", "500", "1000"],
    "includes": ["5000", "10000", "20000"],
}


def generate(kind, amount, folder):
    subprocess.run([sys.executable, GEN, kind, amount, folder], check=True)


def timed(command, cwd, runs):
    """The median wall time of the command over the runs, in seconds."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, LC_ALL="C"))
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def peak_kb(command, cwd):
    """The peak resident memory of the command in KB, as /usr/bin/time -v reports it."""
    done = subprocess.run(["/usr/bin/time", "-v"] + command, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    for line in done.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    sys.exit("no peak memory in the output of /usr/bin/time -v")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--zanto", default=os.path.join(HERE, "..", "build", "zanto"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    zanto = os.path.abspath(args.zanto)
    if not os.access(zanto, os.X_OK):
        sys.exit(f"no program at {zanto}: build it first (make build)")
    runs = 3 if args.quick else args.runs
    big = "8M" if args.quick else "50M"

    scratch = tempfile.mkdtemp(prefix="zanto_bench_")
    try:
        small_dir, big_dir = os.path.join(scratch, "small"), os.path.join(scratch, "big")
        generate("room", "1M", small_dir)
        generate("room", big, big_dir)
        room = ["rm12.cg"]
        size_mb = os.path.getsize(os.path.join(big_dir, "rm12.cg")) / 1e6
        t_zanto = timed([zanto] + room, big_dir, runs)
        t_wc = timed(["wc", "-w"] + room, big_dir, runs)
        print(f"room file: {size_mb:.1f} MB, median of {runs} runs")
        print(f"  zanto      {t_zanto:7.3f} s  {size_mb / t_zanto:7.1f} MB/s")
        print(f"  wc -w      {t_wc:7.3f} s  {size_mb / t_wc:7.1f} MB/s")
        print(f"  ratio zanto / wc -w: {t_zanto / t_wc:.2f}  (target: at most 1.5)")
        small_kb, big_kb = peak_kb([zanto] + room, small_dir), peak_kb([zanto] + room, big_dir)
        print(f"peak memory: {small_kb} KB at 1 MB, {big_kb} KB at {size_mb:.0f} MB"
              f"  (difference {big_kb - small_kb} KB, target: at most 2048)")

        print("time ratio per doubling (2.00 is linear; target: at most 2.2)")
        for kind, sizes in (QUICK_SHAPES if args.quick else SHAPES).items():
            times = []
            for amount in sizes:
                folder = os.path.join(scratch, f"{kind}-{amount}")
                generate(kind, amount, folder)
                times.append(timed([zanto] + room, folder, runs))
                shutil.rmtree(folder)
            ratios = "  ".join(f"{b / a:.2f}" for a, b in zip(times, times[1:]))
            shown = "  ".join(f"{t:.3f}" for t in times)
            print(f"  {kind:13} sizes {' '.join(sizes):24} times {shown} s  ratios {ratios}")
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
