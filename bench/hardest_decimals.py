#!/usr/bin/env python3
"""The hardest decimals, by class: `hardest_decimals.py generate FILE` writes them, one DIGITSeN
a line, and their classes to FILE.classes; `hardest_decimals.py table FILE COUNTS` prints each
class's number on which the readers' rounding costs the most beside strtod, from COUNTS: the
instructions of each number's rounding, whole read and strtod, a line each.

The numbers near half-way points are constructed, not sampled. For a digit count c, a power P
and a binade, the values D times 10^P, D of c digits, with unit 2^q; a half-way point is an
odd multiple of 2^(q - 1), so with 10^P / 2^(q - 1) as num / den in lowest terms, D lies
t units above a point where D num is den + 2 den t modulo 2 den. A distance from 2^-(k + 1)
to 2^-k of a unit, above or below, is a window of residues of D num modulo 2 den, and the
least D in it comes from a Euclid-like descent (nearest_above): no D is tried one by one.
Every count from 1 to 80 and every power that reaches a double get one such D above and one
below a point, k stepping through 5 to 90 as the count and power go, where one exists (few
digits cannot come close to a point at most powers). Exact ties of up to 80 digits are
written with zeros after them, and with a run of zeros and a 1; two digits stand with a run
of zeros between them; the rest are seeded families of random digits and of ties of up to a
million digits. Each class is named for its digit counts, distances and range of values."""
import math
import random
import sys
from fractions import Fraction as F

# The seeded families: name; how many numbers of random digits (of any power, value from
# 1e-330 to 1e309), and their digit counts; how many rounds, and the ranges of q: each round,
# a midpoint (2m + 1) 2^(q - 1) of each range and its neighbours, those of the counts kept.
SEEDED = (
    ("1 to 19 digits", 60, (1, 19), 30, ((1, 9),), (1, 19)),
    ("20 to 40 digits", 60, (20, 40), 30, ((10, 75),), (20, 40)),
    ("about 100 digits", 40, (97, 103), 15, ((-124, -116), (276, 284)), (1, math.inf)),
    ("about 300 digits", 40, (297, 303), 15, ((-404, -396), (956, 964)), (1, math.inf)),
)
# The constructed numbers' classes: digit counts, distances from a point as k of 2^-k of a
# unit, and ranges of their decimal exponents.
COUNTS = ((1, 19), (20, 38), (39, 80))
DISTANCES = ((5, 30), (31, 60), (61, 90))
RANGES = (("10^-323 to 10^-250", -323, -250), ("10^-250 to 10^250", -249, 250), ("10^250 to 10^309", 251, 309))


def midpoint(m, q):
    """A double's midpoint between neighbours, (2m + 1) 2^(q - 1) for m of 53 bits (52 for
    subnormals, where q is -1074), as integers DIGITS and N with value DIGITS times 10^N."""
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


def nearest_above(a, modulus, low, high):
    """The least x >= 0 with a x mod modulus in [low, high] (0 <= low <= high < modulus), or
    None: where no multiple of a lands there at once, a x - modulus y lands there for the least
    y with modulus y mod a in [-high mod a, -low mod a], the same question with a smaller
    modulus, as Euclid's algorithm steps down."""
    a %= modulus
    if low == 0:
        return 0
    if a == 0:
        return None
    x = -(-low // a)
    if a * x <= high:
        return x
    y = nearest_above(modulus % a, a, -high % a, -low % a)
    return None if y is None else -(-(low + modulus * y) // a)


def constructed(count, power, log_distance, above, binade):
    """The least integer D of count digits, its value D times 10^power in the binade'th binade
    from the bottom of that range, that lies 2^-(log_distance + 1) to 2^-log_distance of a
    unit above (or below) a half-way point, or None where there is none."""
    low_d, high_d = 10 ** (count - 1), 10**count - 1
    # The binade of the least value, 10^e, then the one asked for.
    e = count - 1 + power
    top = ((10**e).bit_length() - 1 if e >= 0 else -(10**-e).bit_length()) + binade
    if top > 1023 or top < -1074:
        return None
    # D within the binade [2^top, 2^(top + 1)) and of count digits.
    first = max(low_d, math.ceil(F(2) ** top / F(10) ** power))
    last = min(high_d, math.ceil(F(2) ** (top + 1) / F(10) ** power) - 1)
    if first > last:
        return None
    q = max(top - 52, -1074)
    ratio = F(10) ** power / F(2) ** (q - 1)
    num, den = ratio.numerator, ratio.denominator
    modulus = 2 * den
    # Residues modulo 2 den of the distances wanted, as offsets from den.
    near = -(-modulus // 2 ** (log_distance + 1))
    far = modulus // 2**log_distance
    if near > far or far >= den:
        return None
    offsets = (near, far) if above else (-far, -near)
    start = (den + offsets[0] - first * num) % modulus
    end = start + offsets[1] - offsets[0]
    # A window that wraps past the modulus holds 0, which first itself reaches.
    x = 0 if end >= modulus else nearest_above(num, modulus, start, end)
    if x is None or first + x > last or (first + x) % 10 == 0:
        return None
    return first + x


def neighbours(digits, power):
    """The midpoint itself, and the numbers one unit in its last digit below and above."""
    value = int(digits)
    return [(digits, power), (str(value - 1), power), (str(value + 1), power)]


def families(rng):
    classes = {}

    def add(name, *numbers):
        classes.setdefault(name, []).extend(numbers)

    def random_digits(count):
        return str(rng.randrange(1, 10)) + "".join(rng.choice("0123456789") for _ in range(count - 1))

    for name, randoms, (low, high), rounds, exponents, (shortest, longest) in SEEDED:
        for _ in range(randoms):
            count = rng.randrange(low, high + 1)
            add(name, (random_digits(count), rng.randrange(-330, 309) - count))
        for _ in range(rounds):
            for first, last in exponents:
                digits, power = midpoint(rng.randrange(1 << 52, 1 << 53), rng.randrange(first, last + 1))
                add(name, *(n for n in neighbours(digits, power) if shortest <= len(n[0]) <= longest))
    for _ in range(30):
        # The longest midpoints: between subnormals and just above the least normal.
        add("767 or 768 digits", *neighbours(*random_midpoint(rng, -1074)))
        add("767 or 768 digits", *neighbours(*random_midpoint(rng, -1073)))
    for tail, name in (("", "800 digits, no tail"), ("1", "800 digits and a tail")):
        # Random digits over the whole range, then at both ends of it (1e-330 to 1e-300, 1e280
        # to 1e309) and across it; midpoints padded to 800 digits, and just below them.
        for low, high, times in ((-330, 309, 60), (-330, -300, 15), (280, 309, 15), (-300, 280, 15)):
            for _ in range(times):
                add(name, (random_digits(800) + tail, rng.randrange(low, high) - 800 - len(tail)))
        for q in [-1074] * 6 + [-1073] * 6 + [rng.randrange(-1072, 971) for _ in range(12)] + [970] * 6:
            digits, power = random_midpoint(rng, q)
            below = str(int(digits) - 1)
            nines = 800 - len(below)
            add(name, padded(digits, power, 800, tail), (below + "9" * nines + tail, power - nines - len(tail)))
    million = 1000000
    digits, power = random_midpoint(rng, -1074)
    add("a million digits", padded(digits, power, million), padded(digits, power, million - 1, "1"),
        (random_digits(million), -million - 300))
    add("2^-1075 (752 digits)", (str(5**1075), -1075))

    # The constructed ones: the distance's k steps through 5 to 90 as the count and power go,
    # and the first of three binades that has such a number gives it.
    for count in range(1, 81):
        digits_name = next(f"{low}-{high} digits" for low, high in COUNTS if low <= count <= high)
        for exponent in range(-323, 310):
            range_name = next(name for name, low, high in RANGES if low <= exponent <= high)
            for above in (True, False):
                k = 5 + (count * 37 + exponent * 11 + above * 43) % 86
                distance_name = next(f"2^-{low}-2^-{high}" for low, high in DISTANCES if low <= k <= high)
                for binade in ((count + exponent) % 3, 0, 1):
                    d = constructed(count, exponent - count, k, above, binade)
                    if d is not None:
                        add(f"{digits_name}, {distance_name} of a unit, {range_name}", (str(d), exponent - count))
                        break
    for q in range(-1074, 971):
        digits, power = random_midpoint(rng, q)
        if len(digits) > 80:
            continue
        add("ties of 17-80 digits, zeros after", padded(digits, power, rng.randrange(len(digits), 81)))
        zeros = rng.randrange(0, 81 - len(digits))
        add("ties, a run of zeros and a 1 after", padded(digits, power, len(digits) + zeros, "1"))
    for exponent in range(-323, 310):
        for zeros in (exponent % 79, (exponent * 7) % 79):
            digits = str(rng.randrange(1, 10)) + "0" * zeros + str(rng.randrange(1, 10))
            add("two digits, a run of zeros between", (digits, exponent - len(digits)))
    return classes


def generate(path):
    with open(path, "w") as numbers, open(path + ".classes", "w") as names:
        for name, family in families(random.Random(34)).items():
            for digits, power in family:
                numbers.write(f"{digits}e{power}\n")
                names.write(name + "\n")


def table(path, counted):
    names = open(path + ".classes").read().splitlines()
    numbers = open(path).read().splitlines()
    rows = [tuple(map(int, line.split())) for line in open(counted)]
    if len(rows) != len(names) or any(len(row) != 3 for row in rows):
        sys.exit("hardest_decimals.py: the counts do not match the numbers")
    worst = {}  # each class's first number of the highest ratio of the rounding to strtod
    for i, name in enumerate(names):
        worst[name] = max(worst.get(name, i), i, key=lambda j: rows[j][0] / rows[j][2])
    for name, i in worst.items():
        rounding, read, strtod = rows[i]
        ratio = rounding / strtod
        digits, power = numbers[i].split("e")
        shown = numbers[i] if len(digits) <= 16 else f"{digits[:12]}...e{power} ({len(numbers[i]):,} bytes)"
        print(f"  {name:56} {rounding:9,} {read:11,} {strtod:11,}   {ratio:5.3f}  {read / strtod:5.3f}   {shown}")


if __name__ == "__main__":
    if sys.argv[1] == "generate":
        generate(sys.argv[2])
    else:
        table(sys.argv[2], sys.argv[3])
