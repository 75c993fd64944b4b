#!/bin/bash
# Qt is reached through one door: only files in a folder named qt/ include Qt's headers. This
# looks at every source and header of the program's folders and of platform/ (tests and build
# trees are not looked at) and names each other file that includes one.
#
# Build-time programs (tools/) may use Qt as they like: they are not part of the program.
# The files listed in Allowed are the ones that still do today, on their way into a qt/
# folder; the list only shrinks, and an entry that no longer includes Qt is named too.
#
#   qt_includes_test.sh SOURCE_DIR
set -u
root=${1:?the source tree}
cd "$root" || exit 2

Allowed=(
  platform/web/SHDocVw.cpp
  platform/web/WebContainer.cpp
  platform/web/WebContainer.h
  platform/web/WebEngine.cpp
  platform/web/WebEngine.h
)

allowed() {
  local f
  for f in "${Allowed[@]}"; do [[ $1 == "$f" ]] && return 0; done
  return 1
}

Include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q'

status=0
for file in "${Allowed[@]}"; do
  if ! grep -qE "$Include" "$file" 2>/dev/null; then
    echo "$file: allowed to include Qt but does not (any more): take it off the list" >&2
    status=1
  fi
done
while IFS= read -r -d '' file; do
  file=${file#./}
  case "/$file" in
    */qt/* | /tools/*) continue ;;
  esac
  allowed "$file" && continue
  if grep -nE "$Include" "$file"; then
    echo "$file: includes a Qt header outside a qt/ folder" >&2
    status=1
  fi
done < <(find app elements controls webview store platform tools \
              \( -name 'build*' -prune \) -o \
              -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0)
exit $status
