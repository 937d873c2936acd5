#!/usr/bin/env python3
"""Writes a news file of ordinary items, or of one huge item, for the benchmarks.

make_news.py ordinary BYTES FILE   items of 2 to 12 lines of words, until the file has BYTES bytes
make_news.py one-item FILE         one item of 1000 body lines, 999 of them of 32,000 bytes
make_news.py short-rows BYTES FILE a Wildcat! bulletin of one short row a line, for tiding-show
"""
import random
import sys

WORDS = ("board sysop caller message file upload download node modem conference door game "
         "news bulletin weekend maintenance area echo mail netmail offline reader").split()


def ordinary(size, path):
    rng = random.Random(437)
    out = bytearray()
    item = 0
    while len(out) < size:
        item += 1
        out += b"%02d-%02d-2027\r\n" % (item % 28 + 1, item % 12 + 1)
        out += " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 9))).encode() + b"\r\n"
        for _ in range(rng.randint(2, 12)):
            out += " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 12))).encode() + b"\r\n"
        out += b"/***/\r\n"
    with open(path, "wb") as news:
        news.write(out)


def one_item(path):
    with open(path, "wb") as news:
        news.write(b"01-01-2027\r\nOne item of a thousand long lines\r\n")
        line = (b"0123456789" * 3200) + b"\r\n"
        for _ in range(999):
            news.write(line)
        news.write(b"/***/\r\n")


def short_rows(size, path):
    with open(path, "wb") as bulletin:
        bulletin.write(b"@07@")
        bulletin.write(b"ab\r\n" * ((size - 4) // 4))


if __name__ == "__main__":
    if sys.argv[1] == "ordinary":
        ordinary(int(sys.argv[2]), sys.argv[3])
    elif sys.argv[1] == "short-rows":
        short_rows(int(sys.argv[2]), sys.argv[3])
    else:
        one_item(sys.argv[2])
