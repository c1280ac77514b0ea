#!/usr/bin/env bash
# check_imports.sh <exe> [allowed-list]: fails when the exe's import table names a DLL that is not
# in the allowed list (tests/imports/allowed_imports.txt), i.e. one Windows could pick up from the
# program's own folder.
set -euo pipefail
exe=${1:?usage: check_imports.sh <exe> [allowed-list]}
allowed_file=${2:-"$(dirname "${BASH_SOURCE[0]}")/allowed_imports.txt"}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

[[ -f $exe ]] || { echo "no such file: $exe" >&2; exit 2; }
mapfile -t allowed < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$allowed_file" | grep -v '^$' | tr '[:upper:]' '[:lower:]')
(( ${#allowed[@]} )) || { echo "empty allowed list: $allowed_file" >&2; exit 2; }

dump="$("$objdump" -p "$exe")" || { echo "cannot read the import table of $exe" >&2; exit 2; }
mapfile -t imported < <(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr -d '\r' | tr '[:upper:]' '[:lower:]')
(( ${#imported[@]} )) || { echo "no imports found in $exe (not a PE file?)" >&2; exit 2; }

bad=()
for dll in "${imported[@]}"; do
  ok=0
  for a in "${allowed[@]}"; do [[ $dll == "$a" ]] && { ok=1; break; }; done
  (( ok )) || bad+=("$dll")
done
if (( ${#bad[@]} )); then
  echo "$(basename "$exe") imports DLLs that are not KnownDLLs: ${bad[*]}" >&2
  echo "load them at run time from System32 instead (src/win32/system_dll.hpp)" >&2
  exit 1
fi
echo "$(basename "$exe") imports only KnownDLLs: ${imported[*]}"
