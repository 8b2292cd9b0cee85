#!/usr/bin/env python3
"""Writes QEX sources for the benchmarks.

  gen_room.py room SIZE DIR        a room file DIR/rm12.cg of about SIZE bytes
                                   with its definition file DIR/defs.h
  gen_room.py rooms COUNT DIR      COUNT small rooms DIR/rooms/rm1.cg ... of 2 to
                                   6 KB, each including DIR/rooms/defs.h, and the
                                   same statements in one room DIR/single/rm0.cg
                                   (their bodies in order, one #include defs.h)
                                   with its own copy DIR/single/defs.h
  gen_room.py port COUNT DIR [LINES] COUNT rooms DIR/rooms/rm1.cg ... of LINES
                                   lines each (2,000 when not given), each
                                   including DIR/rooms/defs.h: a whole game's
                                   port, for the status and the report
  gen_room.py SHAPE COUNT DIR      a room file DIR/rm12.cg of one shape:
      comment-line   one comment line of COUNT bytes (read as pieces of 511)
      vars           COUNT #var lines, every fourth one redefining one name
      vars-new       COUNT #var lines "#var vN M", every name new (M is N mod 250)
      and-terms      one condition of COUNT terms joined by &&
      and-mixed      one condition of COUNT terms joined by &&, isset(lit) and
                     score == N in turn
      nesting        COUNT blocks, each nested as deep as is allowed
      includes       COUNT #include lines over 16 small definition files
      small-commands COUNT bytes of lines of a room's short commands (and
                     a few comments) without blocks, after #include defs.h
      unknown-words  COUNT bytes of statements after #include defs.h, seven in
                     eight of them calls or words no definition names: the
                     translator copies each such word, and each parenthesis of
                     their calls, with a warning

SIZE and COUNT take a K or M suffix (1K = 1024). The output depends only on the
arguments, so two runs give the same bytes.
"""
import os
import random
import sys

DEFS = """[ defs.h: the names every room of the game shares

#var    room.no        0
#var    score          3
#var    ego.dir        6
#var    count          20
#var    timer          21
#var    ego.x          22
#var    ego.y          23
#flag   doorOpen       12
#flag   have.match     13
#flag   lampLit        14
#object door           1
#object lamp           2
#view   view.door      14

#action return()               0
#action increment(var)         1
#action assignn(var, num)      3
#action set(flag)              12
#action reset(flag)            13
#action toggle(flag)           14
#action new.room(room)         18
#action load.pic(pic)          24
#action draw.pic(pic)          25
#action animate.obj(obj)       33
#action draw(obj)              35
#action erase(obj)             36
#action position(obj, x, y)    37
#action set.view(obj, view)    41
#action set.loop(obj, loop)    43
#action end.of.loop(obj, flag) 73
#action step.size(obj, var)    79
#action move.obj(obj, x, y, step, flag) 81
#action wander(obj)            84
#action get(item)              92
#action drop(item)             94
#action load.sound(snd)        98
#action sound(snd, flag)       99
#action print(msg)             101
#action random(lo, hi, var)    130

#test equaln(var, num)         1
#test greatern(var, num)       5
#test isset(flag)              7
#test has(item)                9
#test obj.in.room(item, var)   10
#test posn(obj, x1, y1, x2, y2) 11
#test controller(ctl)          12
#test said(words)              14

#message 1 "You see a heavy wooden door."
#message 2 "The door swings open with a long, low creak that echoes down the hall."
#message 3 "Nothing happens."
#message 4 "The lamp flickers and goes out, leaving you in the dark once more."
"""

WORDS = ["look", "open", "close", "door", "lamp", "take", "key", "north", "south", "hall"]
VARS = ["room.no", "score", "ego.dir", "count", "timer", "ego.x", "ego.y"]
FLAGS = ["doorOpen", "lampLit"]
OBJS = ["door", "lamp", "ego"]
# Commands no definition file declares, and words that name nothing.
UNKNOWN = ["frobnicate", "wibble.door", "zorch", "unlatch", "polish.lamp", "ring.bell",
           "feed.gull", "climb.stairs", "spin", "glow", "hum", "knock"]
NOWHERE = ["quux", "blarg", "plover", "xyzzy", "gnusto", "rezrov"]


def size_arg(text):
    scale = {"K": 1 << 10, "M": 1 << 20}.get(text[-1:].upper(), 1)
    return int(text[:-1] if scale > 1 else text) * scale


class Room:
    """Writes statements of every kind, blocks nested up to four deep."""

    def __init__(self, seed):
        self.rnd = random.Random(seed)
        self.parts = []
        self.size = 0
        self.lines = 0

    def put(self, text):
        self.parts.append(text)
        self.size += len(text)
        self.lines += text.count("\n")

    def pick(self, items):
        return items[self.rnd.randrange(len(items))]

    def num(self, top=200):
        return self.rnd.randrange(top)

    def command(self, indent):
        r = self.rnd.randrange(14)
        v, f, o = self.pick(VARS), self.pick(FLAGS), self.pick(OBJS)
        if r == 0:
            return f"{indent}{v} += {self.num(9) + 1};\n"
        if r == 1:
            return f"{indent}{v} = {self.num()};\n"
        if r == 2:
            return f"{indent}++{v};\n"
        if r == 3:
            return f"{indent}set({f});\n"
        if r == 4:
            return f"{indent}reset({f});\n"
        if r == 5:
            return f"{indent}position({o}, {self.num(160)}, {self.num(168)});\n"
        if r == 6:
            return f"{indent}print({self.num(4) + 1});\n"
        if r == 7:
            return f"{indent}move.obj({o}, {self.num(160)}, {self.num(168)}, 1, {f});\n"
        if r == 8:
            return f"{indent}load.pic({self.num(100)}); draw.pic({self.num(100)});\n"
        if r == 9:
            return f"{indent}random(1, {self.num(20) + 2}, {v});\n"
        if r == 10:
            return f"{indent}[ {self.pick(WORDS)} the {self.pick(WORDS)} when the timer runs out\n"
        if r == 11:
            return f"{indent}animate.obj({o}); set.view({o}, view.door); end.of.loop({o}, {f});\n"
        if r == 12:
            return f"{indent}get(key); sound({self.num(30)}, {f});\n"
        return f"{indent}ego.dir = {self.num(8)};\n"

    def condition(self):
        terms = []
        for _ in range(1 + self.rnd.randrange(3)):
            r = self.rnd.randrange(7)
            if r == 0:
                terms.append(f"{self.pick(VARS)} == {self.num()}")
            elif r == 1:
                terms.append(f"said({self.pick(WORDS)} {self.pick(WORDS)})")
            elif r == 2:
                terms.append(("!" if self.num(2) else "") + self.pick(FLAGS))
            elif r == 3:
                terms.append(f"(has(key) || posn(ego, 10, 20, {self.num(160)}, 130))")
            elif r == 4:
                terms.append(f"greatern({self.pick(VARS)}, {self.num()})")
            elif r == 5:
                terms.append(f"{self.pick(VARS)} > {self.num()}")
            else:
                terms.append(f"obj.in.room(lamp, {self.pick(VARS)})")
        return " && ".join(terms)

    def block(self, depth):
        indent = "    " * depth
        self.put(f"{indent}if ({self.condition()}) {{\n")
        for _ in range(1 + self.rnd.randrange(4)):
            if depth < 3 and self.rnd.randrange(4) == 0:
                self.block(depth + 1)
            else:
                self.put(self.command(indent + "    "))
        if self.rnd.randrange(3) == 0:
            self.put(f"{indent}}} else {{\n")
            self.put(self.command(indent + "    "))
        self.put(f"{indent}}}\n")

    def statement(self, n):
        r = self.rnd.randrange(10)
        if r < 5:
            self.block(0)
        elif r == 5:
            self.put(f"\n:label{n}\n")
        elif r == 6:
            self.put(f"goto label{max(n - 1, 0)};\n")
        else:
            self.put(self.command(""))


def header(name, what):
    return f"[ {name}: {what}\n\n#include defs.h\n\n"


def body(seed, size):
    """Whole statements of a room seeded by seed, until they hold at least size bytes."""
    text = Room(seed)
    n = 0
    while text.size < size:
        text.statement(n)
        n += 1
    return "".join(text.parts)


def port(count, lines, out):
    """Rooms of a game to port, each of at least lines lines, whole statements."""
    for i in range(1, count + 1):
        top = header(f"rm{i}.cg", "a generated room")
        text = Room(5000 + i)
        text.lines = top.count("\n")
        n = 0
        while text.lines < lines:
            text.statement(n)
            n += 1
        out(f"rooms/rm{i}.cg", top + "".join(text.parts))
    out("rooms/defs.h", DEFS)


def room(size, out):
    top = header("rm12.cg", "a generated room")
    out("rm12.cg", top + body(12, size - len(top)))
    out("defs.h", DEFS)


def rooms(count, out):
    """Small rooms for a batch, and one room of their bodies for a single run."""
    sizes = random.Random(count)
    bodies = []
    for i in range(1, count + 1):
        bodies.append(body(1000 + i, sizes.randrange(2 << 10, 6 << 10)))
        out(f"rooms/rm{i}.cg", header(f"rm{i}.cg", "a generated room") + bodies[-1])
    out("rooms/defs.h", DEFS)
    top = header("rm0.cg", f"the bodies of {count} generated rooms")
    out("single/rm0.cg", top + "".join(bodies))
    out("single/defs.h", DEFS)


def small_commands(size):
    """Lines of a room's short commands, seeded by 12, until they hold at least size bytes."""
    text = Room(12)
    while text.size < size:
        text.put(text.command(""))
    return "".join(text.parts)


def unknown_words(size):
    """Lines until they hold at least size bytes: in eight, six calls of commands
    no one declares with 0 to 3 arguments that are numbers or names, one run of
    words that name nothing, and one line of the short commands of a room."""
    rnd = random.Random(size)
    known = Room(12)
    parts, total = [], 0
    while total < size:
        r = rnd.randrange(8)
        if r == 0:
            line = known.command("")
        elif r == 1:
            line = " ".join(rnd.choice(NOWHERE) for _ in range(1 + rnd.randrange(4))) + ";\n"
        else:
            args = [rnd.choice((f"v{rnd.randrange(256)}", str(rnd.randrange(200)),
                                rnd.choice(OBJS), rnd.choice(NOWHERE)))
                    for _ in range(rnd.randrange(4))]
            line = f"{rnd.choice(UNKNOWN)}({', '.join(args)});\n"
        parts.append(line)
        total += len(line)
    return "".join(parts)


def shape(kind, count, out):
    if kind == "comment-line":
        out("rm12.cg", "[" + "c" * (count - 2) + "\n")
    elif kind == "vars":
        lines = ["#var redefined 1\n" if i % 4 == 3 else f"#var room.var{i} {i % 256}\n"
                 for i in range(count)]
        out("rm12.cg", "".join(lines))
    elif kind == "vars-new":
        out("rm12.cg", "".join(f"#var v{i} {i % 250}\n" for i in range(count)))
    elif kind == "and-mixed":
        terms = ("isset(lit)" if i % 2 == 0 else f"score == {i % 200}" for i in range(count))
        out("rm12.cg", "#var score 3\n#flag lit 14\n#test isset(flag) 7\nif ("
            + " &&\n".join(terms) + ") {\n}\n")
    elif kind == "and-terms":
        out("rm12.cg", "#var count 20\nif (" + " &&\n".join("count == 1" for _ in range(count))
            + ") {\n}\n")
    elif kind == "nesting":
        deep = 199  # the room's block count reaches the limit of 200 with the group
        one = "".join("if (count) {\n" for _ in range(deep)) + "count += 1;\n" + "}\n" * deep
        out("rm12.cg", "#var count 20\n" + one * count)
    elif kind == "includes":
        for i in range(16):
            out(f"inc{i}.h", f"#var inc.var{i} {i}\n#flag inc.flag{i} {i}\n")
        out("rm12.cg", "#var count 20\n" + "".join(f"#include inc{i % 16}.h\ncount += {i % 7};\n"
                                                   for i in range(count)))
    elif kind == "small-commands":
        out("rm12.cg", header("rm12.cg", "short commands one after another")
            + small_commands(count))
        out("defs.h", DEFS)
    elif kind == "unknown-words":
        out("rm12.cg", header("rm12.cg", "commands and words no definition names")
            + unknown_words(count))
        out("defs.h", DEFS)
    else:
        sys.exit(f"unknown shape: {kind}")


def main():
    if len(sys.argv) != 4 and not (sys.argv[1:2] == ["port"] and len(sys.argv) == 5):
        sys.exit(__doc__)
    kind, amount, folder = sys.argv[1], size_arg(sys.argv[2]), sys.argv[3]
    os.makedirs(folder, exist_ok=True)

    def out(name, text):
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\n") as f:
            f.write(text)

    if kind == "room":
        room(amount, out)
    elif kind == "rooms":
        rooms(amount, out)
    elif kind == "port":
        port(amount, size_arg(sys.argv[4]) if len(sys.argv) == 5 else 2000, out)
    else:
        shape(kind, amount, out)


if __name__ == "__main__":
    main()
