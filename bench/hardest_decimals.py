#!/usr/bin/env python3
"""The hardest decimals, by class: `hardest_decimals.py generate FILE` writes the families,
one number a line, each as DIGITSeN, and their classes to FILE.classes; `hardest_decimals.py
table FILE DUMPS...` reads callgrind's dumps of decimal_cost over FILE and prints, for each
class, the number on which the readers' rounding costs the most beside strtod's cost on the
same digits. Each family is seeded, so that a run counts the same numbers as the last; the
class near a half-way point is the search of near_halfway, exact and seeded too."""
import random
import re
import sys

# A double's midpoints between neighbours: (2m + 1) 2^(q - 1) for m of 53 bits (52 for
# subnormals, where q is -1074), as integers DIGITS and N with value DIGITS times 10^N.


def midpoint(m, q):
    odd = 2 * m + 1
    if q - 1 >= 0:
        return str(odd << (q - 1)), 0
    k = 1 - q
    return str(odd * 5**k), -k


def random_midpoint(rng, q):
    if q == -1074:
        return midpoint(rng.randrange(1, 1 << 52), q)
    return midpoint(rng.randrange(1 << 52, 1 << 53), q)


def padded(digits, power, width, tail=""):
    """The same value in width digits (zeros after), then a tail past them."""
    pad = width - len(digits)
    return digits + "0" * pad + tail, power - pad - len(tail)


def distance_below(m, power, limit):
    """Whether m times 10^power lies within 2^-limit of a unit in the last place of a half-way
    point between two doubles, or on one, worked out exactly (a unit is 2^-1074 for
    subnormals); a value that a double holds exactly, or beyond the largest, is not."""
    # The value as numerator / denominator, then its unit 2^q and the value over it likewise.
    numerator, denominator = (m * 10**power, 1) if power >= 0 else (m, 10**-power)
    top = numerator.bit_length() - denominator.bit_length()  # 2^top <= value < 2^(top + 1)
    if (numerator << max(0, -top)) < (denominator << max(0, top)):
        top -= 1
    q = max(top - 52, -1074)
    if q > 971:
        return False
    if q >= 0:
        denominator <<= q
    else:
        numerator <<= -q
    rest = numerator % denominator  # the value's fraction of a unit, times denominator
    return abs(2 * rest - denominator) << limit < 2 * denominator


def near_halfway(rng):
    """Decimals within 2^-12 of a unit of a half-way point: every mantissa of 1 to 3 digits at
    every power that reaches a double, then random ones of 4 to 19 and of 20 to 40 digits kept
    where they are as close, about one in 2,000 tried, and half-way points of random doubles
    cut to 17 to 40 digits, below and above, which lie closer still."""
    found = []
    for power in range(-326, 309):
        for m in range(1, 1000):
            if m % 10 != 0 and distance_below(m, power, 12):
                found.append((str(m), power))
    for low, high, wanted in ((4, 19, 400), (20, 40, 150)):
        kept = 0
        while kept < wanted:
            count = rng.randrange(low, high + 1)
            m = rng.randrange(10 ** (count - 1), 10**count)
            power = rng.randrange(-323, 309) - count
            if m % 10 != 0 and distance_below(m, power, 12):
                found.append((str(m), power))
                kept += 1
    for _ in range(150):
        digits, power = random_midpoint(rng, rng.randrange(-1074, 971))
        count = rng.randrange(17, 41)
        cut = len(digits) - count
        if cut <= 0:
            continue
        below = int(digits[:count])
        for m in (below, below + 1):
            if m % 10 != 0 and distance_below(m, power + cut, 12):
                found.append((str(m), power + cut))
    return found


def neighbours(digits, power):
    """The midpoint itself, and the numbers one unit in its last digit below and above."""
    value = int(digits)
    return [(digits, power), (str(value - 1), power), (str(value + 1), power)]


def families(rng):
    classes = {}

    def add(name, numbers):
        classes.setdefault(name, []).extend(numbers)

    def random_digits(count):
        return str(rng.randrange(1, 10)) + "".join(rng.choice("0123456789") for _ in range(count - 1))

    def random_power(count):
        # A decimal exponent over the whole range, value from 1e-330 to 1e309.
        return rng.randrange(-330, 309) - count

    for _ in range(60):
        count = rng.randrange(1, 20)
        add("1 to 19 digits", [(random_digits(count), random_power(count))])
    for _ in range(30):
        # Midpoints of 19 digits at most: integers (2m + 1) 2^j, j < 10, and their neighbours.
        digits, power = midpoint(rng.randrange(1 << 52, 1 << 53), rng.randrange(1, 10))
        add("1 to 19 digits", [n for n in neighbours(digits, power) if len(n[0]) <= 19])
    for _ in range(60):
        count = rng.randrange(20, 41)
        add("20 to 40 digits", [(random_digits(count), random_power(count))])
    for _ in range(30):
        digits, power = midpoint(rng.randrange(1 << 52, 1 << 53), rng.randrange(10, 76))
        add("20 to 40 digits", [n for n in neighbours(digits, power) if 20 <= len(n[0]) <= 40])
    for width, fraction, whole in ((100, -120, 280), (300, -400, 960)):
        name = f"about {width} digits"
        for _ in range(40):
            count = width + rng.randrange(-3, 4)
            add(name, [(random_digits(count), random_power(count))])
        for _ in range(15):
            # Midpoints of about that many digits, below 1 and as integers.
            add(name, neighbours(*midpoint(rng.randrange(1 << 52, 1 << 53), fraction + rng.randrange(-4, 5))))
            add(name, neighbours(*midpoint(rng.randrange(1 << 52, 1 << 53), whole + rng.randrange(-4, 5))))
    for _ in range(30):
        # The longest midpoints: between subnormals and just above the least normal.
        add("767 or 768 digits", neighbours(*random_midpoint(rng, -1074)))
        add("767 or 768 digits", neighbours(*midpoint(rng.randrange(1 << 52, 1 << 53), -1073)))
    for tail, name in (("", "800 digits, no tail"), ("1", "800 digits and a tail")):
        for _ in range(60):
            add(name, [(random_digits(800) + tail, random_power(800 + len(tail)))])
        # At both ends of the range (1e-330 to 1e-300, 1e280 to 1e309) and across it, random
        # digits and midpoints padded to 800 digits, and just below them.
        for low, high in ((-330, -300), (280, 309), (-300, 280)):
            for _ in range(15):
                add(name, [(random_digits(800) + tail, rng.randrange(low, high) - 800 - len(tail))])
        for q in [-1074] * 6 + [-1073] * 6 + [rng.randrange(-1072, 971) for _ in range(12)] + [970] * 6:
            digits, power = random_midpoint(rng, q)
            add(name, [padded(digits, power, 800, tail)])
            below = str(int(digits) - 1)
            add(name, [(below + "9" * (800 - len(below)) + tail, power - (800 - len(below)) - len(tail))])
    million = 1000000
    digits, power = random_midpoint(rng, -1074)
    add("a million digits", [padded(digits, power, million), padded(digits, power, million - 1, "1"),
                             (random_digits(million), -million - 300)])
    add("2^-1075 (752 digits)", [(str(5**1075), -1075)])
    add("near a half-way point", near_halfway(rng))
    return classes


def generate(path):
    rng = random.Random(34)
    with open(path, "w") as numbers, open(path + ".classes", "w") as names:
        for name, family in families(rng).items():
            for digits, power in family:
                numbers.write(f"{digits}e{power}\n")
                names.write(name + "\n")


def table(path, dumps):
    # Each conversion's dump follows the dump after mark(): rounding, read, strtod, in turn.
    counts = {"cost_rounding": [], "cost_read": [], "cost_strtod": []}
    def part(dump):
        suffix = dump.rsplit(".", 1)[-1]
        return int(suffix) if suffix.isdigit() else 0

    for dump in sorted(dumps, key=part):
        text = open(dump).read()
        trigger = re.search(r"^desc: Trigger: --dump-after=(\w+)", text, re.M)
        total = re.search(r"^totals: (\d+)", text, re.M)
        if trigger and trigger.group(1) in counts:
            counts[trigger.group(1)].append(int(total.group(1)))
    names = open(path + ".classes").read().splitlines()
    numbers = open(path).read().splitlines()
    if any(len(c) != len(names) for c in counts.values()):
        sys.exit("hardest_decimals.py: the dumps do not match the numbers")
    worst = {}
    for i, name in enumerate(names):
        ratio = counts["cost_rounding"][i] / counts["cost_strtod"][i]
        if name not in worst or ratio > worst[name][0]:
            worst[name] = (ratio, i)
    for name, (ratio, i) in worst.items():
        digits, power = numbers[i].split("e")
        shown = numbers[i] if len(digits) <= 16 else f"{digits[:12]}...e{power} ({len(numbers[i]):,} bytes)"
        read_ratio = counts["cost_read"][i] / counts["cost_strtod"][i]
        print(f"  {name:24} {counts['cost_rounding'][i]:9,} {counts['cost_read'][i]:11,} "
              f"{counts['cost_strtod'][i]:11,}   {ratio:5.3f}  {read_ratio:5.3f}   {shown}")

if __name__ == "__main__":
    if sys.argv[1] == "generate":
        generate(sys.argv[2])
    else:
        table(sys.argv[2], sys.argv[3:])
