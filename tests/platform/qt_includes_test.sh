#!/bin/bash
# Qt is reached through one door: only files in a folder named qt/ include Qt's headers. This
# looks at every source and header of the program's folders and of platform/ (tests and build
# trees are not looked at) and names each other file that includes one.
#
# Build-time programs (tools/) may use Qt as they like: they are not part of the program.
#
#   qt_includes_test.sh SOURCE_DIR
set -u
root=${1:?the source tree}
cd "$root" || exit 2

Include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q'

status=0
while IFS= read -r -d '' file; do
  file=${file#./}
  case "/$file" in
    */qt/* | /tools/*) continue ;;
  esac
  if grep -nE "$Include" "$file"; then
    echo "$file: includes a Qt header outside a qt/ folder" >&2
    status=1
  fi
done < <(find app elements controls webview store platform tools \
              \( -name 'build*' -prune \) -o \
              -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0)
exit $status
