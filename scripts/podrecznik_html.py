#!/usr/bin/env python3
"""Turns the user's guide (Markdown) into one self-contained HTML page: the
pictures go inside as data addresses, so the page needs no other file."""
import base64
import html
import mimetypes
import os
import re
import sys

import markdown


def main(src, dst):
    folder = os.path.dirname(os.path.abspath(src))
    with open(src, encoding="utf-8") as f:
        text = f.read()
    title = next((l[2:].strip() for l in text.splitlines() if l.startswith("# ")), "Vorn")
    body = markdown.markdown(text, extensions=["tables", "toc", "sane_lists"], output_format="html5")

    def inline(m):
        path = os.path.join(folder, html.unescape(m.group(2)))
        if not os.path.isfile(path):
            raise SystemExit(f"podrecznik_html: picture not found: {m.group(2)}")
        kind = mimetypes.guess_type(path)[0] or "application/octet-stream"
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        return f'{m.group(1)}data:{kind};base64,{data}"'

    body = re.sub(r'(<img[^>]*?src=")([^"]+)"', inline, body)
    page = f"""<!DOCTYPE html>
<html lang="pl">
<head>
<meta charset="utf-8">
<title>{html.escape(title)}</title>
<style>
body {{ font-family: "Segoe UI", Tahoma, sans-serif; font-size: 11pt; line-height: 1.45;
       max-width: 52em; margin: 2em auto; padding: 0 1em; color: #1b1b1b; }}
h1, h2, h3 {{ color: #1f3a68; }}
code {{ background: #f2f2f2; padding: 0 .2em; }}
pre {{ background: #f2f2f2; padding: .6em; overflow-x: auto; }}
table {{ border-collapse: collapse; margin: .6em 0; }}
th, td {{ border: 1px solid #c8c8c8; padding: .25em .5em; vertical-align: top; text-align: left; }}
th {{ background: #eef2f8; }}
img {{ max-width: 100%; border: 1px solid #d0d0d0; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""
    with open(dst, "w", encoding="utf-8", newline="\r\n") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit("usage: podrecznik_html.py GUIDE.md OUT.html")
    main(sys.argv[1], sys.argv[2])
