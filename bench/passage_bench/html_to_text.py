#!/usr/bin/env python3
"""Writes the text of every HTML file under the given folders into OUT as
UTF-8 .txt files: tags dropped, entities decoded, blocks ended by a line
break, scripts and styles left out."""
import html.parser
import os
import sys

BLOCKS = {"p", "div", "br", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "dt", "dd", "title", "table"}


class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1
        elif tag in BLOCKS:
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.skip = max(0, self.skip - 1)
        elif tag in BLOCKS:
            self.parts.append("\n")

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def main():
    out = sys.argv[1]
    for root in sys.argv[2:]:
        if not os.path.isdir(root):
            continue
        for folder, _, files in sorted(os.walk(root)):
            for name in sorted(files):
                if not (name.endswith(".html") or name.endswith(".htm")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    parser = Text()
                    parser.feed(f.read())
                lines = [" ".join(line.split()) for line in "".join(parser.parts).splitlines()]
                text = "\n".join(line for line in lines if line) + "\n"
                rel = os.path.relpath(path, root).replace(os.sep, "_")
                tag = os.path.basename(root.rstrip("/"))
                with open(os.path.join(out, f"html-{tag}-{rel}.txt"), "w", encoding="utf-8") as f:
                    f.write(text)


if __name__ == "__main__":
    main()
