"""Prints the rows of a ";"-separated UTF-8 CSV file as JSON, read with the csv module."""
import csv
import json
import sys

with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f, delimiter=";", strict=True))
print(json.dumps(rows, ensure_ascii=False))
