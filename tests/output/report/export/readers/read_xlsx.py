"""Prints the cells of every worksheet of an XLSX file as JSON, read with zipfile and
ElementTree only: {"sheets": [name...], "cells": {"B4": {"t": type or null, "v": text}}}
for the first sheet; shared strings are resolved."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def text_of(node):
    return "".join(t.text or "" for t in node.iter("{%s}t" % NS["m"]))


with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    book = ET.fromstring(z.read("xl/workbook.xml"))
    sheets = [s.get("name") for s in book.find("m:sheets", NS)]
    shared = []
    if "xl/sharedStrings.xml" in names:
        for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS):
            shared.append(text_of(si))
    sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    cells = {}
    for c in sheet.iter("{%s}c" % NS["m"]):
        t = c.get("t")
        v = c.find("m:v", NS)
        if t == "s":
            value = shared[int(v.text)]
        elif t == "inlineStr":
            value = text_of(c.find("m:is", NS))
        else:
            value = v.text if v is not None else None
        cells[c.get("r")] = {"t": t, "v": value}
    print(json.dumps({"sheets": sheets, "cells": cells}, ensure_ascii=False))
