#!/usr/bin/env bash
# Draws every generated article with the view's engine and with headless Chromium (Debian
# package chromium, not installed by scripts/setup) at the view's layout width, and prints for
# each the foot of its content in both and the number of pixels that differ by more than 20 %.
#
#   tools/html-preview/compare-with-chromium.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build="${1:-build}"
out="${2:-$(mktemp -d)}"
app="$build/Pelorin"
width=617  # the view's 633 pixels less its scroll bar's 16
command -v chromium >/dev/null || { echo "chromium is not installed" >&2; exit 1; }
command -v compare >/dev/null || { echo "imagemagick is not installed" >&2; exit 1; }
mkdir -p "$out/src" "$out/ours" "$out/chromium"
"$build/tools/html-preview/pelorin-html-preview" --articles "$app" "$out/ours" >/dev/null
elem="$(cd "$app/elem" && pwd)/"
for page in "$app"/Articles/*.html; do
  n="$(basename "$page" .html)"
  # As the article window writes it: the image marker replaced, the text already decoded.
  iconv -f cp1251 -t utf-8 "$page" |
    sed "s|#\[PathElementIMG\]|$elem|g; s|windows-1251|utf-8|" >"$out/src/$n.html"
  timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --force-device-scale-factor=1 --window-size=$width,3000 \
    --screenshot="$out/chromium/$n.png" "file://$out/src/$n.html" >/dev/null 2>&1
  ours=$(convert "$out/ours/$n.png" -trim -format "%[fx:page.y+h]" info:)
  theirs=$(convert "$out/chromium/$n.png" -trim -format "%[fx:page.y+h]" info:)
  h=$((ours > theirs ? ours : theirs))
  convert "$out/ours/$n.png" -background white -extent ${width}x$h "$out/o.png"
  convert "$out/chromium/$n.png" -crop ${width}x$h+0+0 +repage -background white \
    -extent ${width}x$h "$out/c.png"
  differ=$(compare -metric AE -fuzz 20% "$out/o.png" "$out/c.png" null: 2>&1 || true)
  echo "$n foot: view $ours, chromium $theirs; pixels differing: $differ"
done
echo "pictures in $out"
