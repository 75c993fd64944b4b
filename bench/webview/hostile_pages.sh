#!/usr/bin/env bash
# Peak memory and time of the article view on hostile pages: each page is written into the
# blank page as the article window writes an article, drawn at its top and its foot, then
# loaded as a file of its own, in a process of its own under an address-space limit of 4 GB
# and a time limit of 120 s, by the page probe the tests use.
# Usage: bench/webview/hostile_pages.sh [BUILD_DIR [PROBE]]
#   PROBE defaults to BUILD_DIR/tests/web/pelorin_page_probe; give another build's probe to
#   measure that build on the same pages.
set -euo pipefail
build="$(readlink -f "${1:-build}")"
probe="${2:-$build/tests/web/pelorin_page_probe}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/Статьи с подвохом"
mkdir -p "$folder"
mkfifo "$folder/pipe.css"

FOLDER="$folder" python3 - <<'EOF'
import os, struct, zlib
folder = os.environ["FOLDER"] + "/"

def page(body, head=""):
    return ('<!DOCTYPE html><html><head><meta charset="utf-8">' + head + "</head><body>" + body
            + "</body></html>")

def png(width, height):
    row = b"\0" + b"\x0a\x78\xc8" * width
    data = zlib.compress(row * height, 9)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))

open(folder + "big.png", "wb").write(png(5000, 5000))
open(folder + "self.css", "w").write("@import url(self.css); p { color: red }")
paragraph = "<p>Кислород — химический элемент 16-й группы второго периода, атомный номер 8.</p>\n"
pages = {
    "unclosed-20000": page("<div>" * 20000 + "x"),
    "unclosed-100000": page("<div>" * 100000 + "x"),
    "closed-20000": page("<div>" * 20000 + "x" + "</div>" * 20000),
    "closed-100000": page("<div>" * 100000 + "x" + "</div>" * 100000),
    "errors-at-depth": page("<div>" * 500 + "</span>x" * 100000),
    "device-stylesheet": page("<p>текст</p>", '<link rel="stylesheet" href="/dev/zero">'),
    "urandom-import": page("<p>текст</p>", "<style>@import url(/dev/urandom);</style>"),
    "fifo-stylesheet": page("<p>текст</p>", '<link rel="stylesheet" href="' + folder + 'pipe.css">'),
    "self-import": page("<p>текст</p>", '<link rel="stylesheet" href="self.css">'),
    "twenty-spellings": page("".join('<img src="' + folder + "./" * i + 'big.png" width="50">'
                                     for i in range(1, 21))),
    "paragraphs-5.6MB": page(paragraph * (5600000 // len(paragraph.encode()))),
    "nul": page("<p>до\0после</p>"),
}
for name, html in pages.items():
    open(folder + name + ".html", "w").write(html)
EOF

export QT_QPA_PLATFORM=offscreen
printf '%-20s %-8s %s\n' page status "what the probe saw"
for page in "$folder"/*.html; do
  name="$(basename "$page" .html)"
  status=0
  out="$(prlimit --as=$((4 << 30)) timeout 120 "$probe" "$build/Pelorin" "$page" 2>&1)" || status=$?
  printf '%-20s %-8s %s\n' "$name" "$status" "$(printf '%s\n' "$out" | grep -v 'XDG_RUNTIME_DIR\|raise()' | tail -n1)"
done
