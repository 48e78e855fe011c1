#!/usr/bin/env bash
# Brings a translation file up to date with the sources: lupdate over the folders whose texts the
# windows show, with the options the project keeps the file by (no line numbers, so that an edit
# elsewhere in a file does not touch the translation; texts gone from the sources dropped).
# New texts come in marked unfinished: translate them in the file (Qt Linguist, or by hand).
# Usage: translations/update.sh [TS_FILE]      (default: translations/varnomel_en.ts)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ts="${1:-$here/translations/varnomel_en.ts}"
lupdate="${LUPDATE:-}"
if [ -z "$lupdate" ]; then
  for candidate in lupdate /usr/lib/qt6/bin/lupdate /usr/lib/qt6/libexec/lupdate; do
    if command -v "$candidate" >/dev/null 2>&1; then lupdate="$candidate"; break; fi
  done
fi
[ -n "$lupdate" ] || { echo "update.sh: no lupdate (Debian: qt6-l10n-tools)" >&2; exit 2; }
cd "$here"
# -I . finds the classes' headers, so that tr()'s context is the class's full name.
"$lupdate" -I . -locations none -no-obsolete -source-language zh_CN -target-language en \
  app ui runtime messages net -ts "$ts"
