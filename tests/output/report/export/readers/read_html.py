"""Prints the tables of an HTML file as JSON, read with html.parser:
{"charset": value of <meta charset>, "tables": [[[cell...]...]...]} where a cell is
{"text", "colspan", "style", "bold", "underline"}."""
import json
import sys
from html.parser import HTMLParser


class Tables(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.charset = None
        self.tables = []
        self.cell = None
        self.inside = {"b": 0, "u": 0}

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "meta" and "charset" in a:
            self.charset = a["charset"]
        elif tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append([])
        elif tag == "td":
            self.cell = {"text": "", "colspan": int(a.get("colspan", "1")),
                         "style": a.get("style", ""), "bold": False, "underline": False}
        elif tag == "br" and self.cell is not None:
            self.cell["text"] += "\n"
        elif tag in self.inside:
            self.inside[tag] += 1

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.tables[-1][-1].append(self.cell)
            self.cell = None
        elif tag in self.inside:
            self.inside[tag] -= 1

    def handle_data(self, data):
        if self.cell is not None:
            self.cell["text"] += data
            if data.strip():
                self.cell["bold"] |= self.inside["b"] > 0
                self.cell["underline"] |= self.inside["u"] > 0


with open(sys.argv[1], encoding="utf-8") as f:
    p = Tables()
    p.feed(f.read())
print(json.dumps({"charset": p.charset, "tables": p.tables}, ensure_ascii=False))
