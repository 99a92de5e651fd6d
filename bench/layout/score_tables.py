#!/usr/bin/python3
"""Scores the tables of bench/layout/tables.sh.

Reads, for each truth file NAME.json in DIR, the vudlayout output NAME.cells
(mode "cells": page, row, column, kind, block, text) and, for ruled tables,
NAME.wp (mode "read-wp": page, row, column, kind, block, word table, column
paragraph, its column, state, head or foot, alignment, text).

Spreadsheet road: the table cell accuracy of the measures: the fraction of
truth cells whose words equal the words found at the same row and column,
columns counted from the table's first; the extra text rows of cells broken
into lines are passed over (see spreadsheet_cells), so that they count only
against their own cells. Word-processor road: the tokens given a word table, in
chain order, are read cell by cell against the truth in row order; a cell is
right when its words come next, whole. Merged and long (possibly
multi-line) cells are counted apart from the plain ones.

Usage: score_tables.py DIR   (prints the scores and the worst tables)
"""
import json
import os
import sys
import unicodedata

FOLD = {"\u00ad": "", "\u00a0": " ", "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"'}


def words(text):
    text = unicodedata.normalize("NFKC", text)
    text = "".join(FOLD.get(ch, "-" if "\u2010" <= ch <= "\u2015" else ch) for ch in text)
    return text.split()


def records(path, fields):
    out = []
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t", fields - 1)
            if len(parts) == fields and parts[0].isdigit():
                out.append(parts)
    return out


def spreadsheet_cells(rows, truth):
    """The found cells by truth row and column. Columns count from the first
    that holds text. Rows are matched in order: each truth row takes the next
    found row that agrees with it in the most cells, so that the extra text
    row of a cell broken into lines does not shift the rows after it (its
    cell is then wrong, and counted as multi-line)."""
    found = {}
    for rec in rows:
        if rec[0] != "1":
            continue
        found.setdefault(int(rec[1]), {}).setdefault(int(rec[2]), []).extend(words(rec[-1]))
    used_columns = sorted({c for row in found.values() for c in row})
    found_rows = [{used_columns.index(c): w for c, w in found[r].items()} for r in sorted(found)]
    cells = {}
    at = 0
    for r, truth_row in enumerate(truth["cells"]):
        want = [words(text) for text in truth_row]
        best, best_index = -1, None
        for k in range(at, min(at + 4, len(found_rows))):
            agree = sum(1 for c, w in enumerate(want) if found_rows[k].get(c, []) == w)
            if agree > best:
                best, best_index = agree, k
        if best_index is None:
            break
        for c, w in found_rows[best_index].items():
            cells[(r, c)] = w
        at = best_index + 1
    return cells


def score(truth, found, cells_of):
    tallies = {"plain": [0, 0], "merged": [0, 0], "long": [0, 0]}
    special = {tuple(x): "merged" for x in truth["merged"]}
    special.update({tuple(x): "long" for x in truth["long"]})
    for r, row in enumerate(truth["cells"]):
        for c, text in enumerate(row):
            if not text and (r, c - 1) in special:
                continue
            kind = special.get((r, c), "plain")
            tallies[kind][1] += 1
            if cells_of(found, r, c) == words(text):
                tallies[kind][0] += 1
    return tallies


def wp_tallies(truth, rows):
    stream = []
    for rec in rows:
        if rec[0] == "1" and int(rec[5]) >= 0:
            stream.extend(words(rec[-1]))
    tallies = {"plain": [0, 0], "merged": [0, 0], "long": [0, 0]}
    special = {tuple(x): "merged" for x in truth["merged"]}
    special.update({tuple(x): "long" for x in truth["long"]})
    at = 0
    for r, row in enumerate(truth["cells"]):
        for c, text in enumerate(row):
            if not text and (r, c - 1) in special:
                continue
            kind = special.get((r, c), "plain")
            tallies[kind][1] += 1
            want = words(text)
            if stream[at:at + len(want)] == want:
                tallies[kind][0] += 1
                at += len(want)
            elif want and want[0] in stream[at:]:
                at = stream.index(want[0], at)
    return tallies


def main():
    folder = sys.argv[1]
    results = {"ruled": [], "unruled": [], "ruled-wp": []}
    for name in sorted(n for n in os.listdir(folder) if n.endswith(".json")):
        with open(os.path.join(folder, name)) as f:
            truth = json.load(f)
        base = os.path.join(folder, truth["name"])
        cells = records(base + ".cells", 6)
        key = "ruled" if truth["ruled"] else "unruled"
        if cells is None:
            results[key].append((truth["name"], None, "no vudlayout output"))
        else:
            found = spreadsheet_cells(cells, truth)
            t = score(truth, found, lambda f, r, c: f.get((r, c), []))
            results[key].append((truth["name"], t, "spreadsheet road"))
        if truth["ruled"]:
            wp = records(base + ".wp", 12)
            if wp is None:
                results["ruled-wp"].append((truth["name"], None, "no vudlayout output"))
            else:
                results["ruled-wp"].append((truth["name"], wp_tallies(truth, wp), "word-processor road"))
    goals = {"ruled": 0.97, "unruled": 0.90, "ruled-wp": 0.97}
    for key, items in results.items():
        total = {"plain": [0, 0], "merged": [0, 0], "long": [0, 0]}
        scored = []
        for name, t, road in items:
            if t is None:
                print("%s: %s" % (name, road))
                continue
            for kind in total:
                total[kind][0] += t[kind][0]
                total[kind][1] += t[kind][1]
            right = sum(v[0] for v in t.values())
            cells = sum(v[1] for v in t.values())
            scored.append((right / cells if cells else 1.0, name, road))
        right = sum(v[0] for v in total.values())
        cells = sum(v[1] for v in total.values())
        accuracy = right / cells if cells else float("nan")
        print("%-9s tables %3d  cell accuracy %.4f (goal %.2f)  plain %d/%d  merged %d/%d  multi-line %d/%d" % (
            key, len(scored), accuracy, goals[key], total["plain"][0], total["plain"][1], total["merged"][0],
            total["merged"][1], total["long"][0], total["long"][1]))
        for value, name, road in sorted(scored)[:5]:
            if value < 1.0:
                print("    worst: %s %.3f (%s)" % (name, value, road))


if __name__ == "__main__":
    main()
