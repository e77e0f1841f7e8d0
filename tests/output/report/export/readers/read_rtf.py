"""A small RTF reader of its own (not the program's), for what unrtf does not show:
the text of the {\\header} and {\\footer} destinations, the \\page breaks of the body and
the \\cellx edges of each table row. Prints JSON:
{"pages": n, "header": text, "footer": text, "body": text, "rows": [{"cellx": [...],
"text": "cell|cell|..."}]}; cells end with "|", paragraphs with a line break."""
import json
import re
import sys

TOKEN = re.compile(rb"\\([a-zA-Z]+)(-?\d+)? ?|\\'([0-9a-fA-F]{2})|\\(.)|([{}])|([^\\{}\r\n]+)|[\r\n]+")
SKIP = {b"fonttbl", b"colortbl", b"stylesheet", b"info", b"pict", b"*"}

data = open(sys.argv[1], "rb").read()
out = {"pages": 0, "header": "", "footer": "", "body": ""}
rows = []
stack = [{"dest": "body"}]
skip_next = 0        # fallback characters still to skip after \uN
new_group = False
cellx, cells, cell = [], [], ""
codepage = "cp1251"


def emit(text):
    global skip_next, cell
    if stack[-1]["dest"] == "skip":
        return
    while skip_next and text:
        text = text[1:]
        skip_next -= 1
    out[stack[-1]["dest"]] += text
    if stack[-1]["dest"] == "body":
        cell += text


for m in TOKEN.finditer(data):
    word, param, hexbyte, sym, brace, text = m.groups()
    if brace == b"{":
        stack.append(dict(stack[-1]))
        new_group = True
        continue
    if brace == b"}":
        stack.pop()
        new_group = False
        continue
    first = new_group
    new_group = False
    if word is not None:
        if first and (word in SKIP):
            stack[-1]["dest"] = "skip"
        elif first and word in (b"header", b"footer"):
            stack[-1]["dest"] = word.decode()
        elif word == b"u":
            skip_next = 0
            emit(chr(int(param) % 65536))
            skip_next = 1
        elif word == b"page" and stack[-1]["dest"] == "body":
            out["pages"] += 1
        elif word == b"par":
            emit("\n")
        elif word == b"line":
            emit("\n")
        elif word == b"tab":
            emit("\t")
        elif word == b"trowd" and stack[-1]["dest"] == "body":
            cellx, cells, cell = [], [], ""
        elif word == b"cellx" and stack[-1]["dest"] == "body":
            cellx.append(int(param))
        elif word == b"cell":
            emit("|")
            if stack[-1]["dest"] == "body":
                cells.append(cell[:-1])
                cell = ""
        elif word == b"row" and stack[-1]["dest"] == "body":
            rows.append({"cellx": cellx, "text": "|".join(cells)})
            emit("\n")
            cell = ""
        elif word == b"pard":
            if stack[-1]["dest"] == "body" and not cells:
                cell = ""
        continue
    if hexbyte is not None:
        emit(bytes([int(hexbyte, 16)]).decode(codepage))
        continue
    if sym is not None:
        emit({b"~": "\u00a0"}.get(sym, sym.decode("latin-1")))
        continue
    if text is not None:
        emit(text.decode(codepage))
out["rows"] = rows
print(json.dumps(out, ensure_ascii=False))
