#!/usr/bin/env bash
# Proves the release artefacts of scripts/package:
#   1. two package runs of one commit (the second in another build folder, without the compiler
#      cache) give byte-identical files;
#   2. under Wine, in a fresh prefix: the installer installs silently per user, the installed exe starts
#      and writes its files beside itself, the Start-menu shortcut and the Uninstall entry exist, a
#      running copy stops a silent install, an upgrade keeps the user's data, the silent uninstall
#      removes the program, its shortcut, its entry and its own start-at-sign-in value and keeps the data;
#   3. the portable zip unpacks into a Relaydesk folder whose exe starts and keeps its data beside it.
# Needs a display (DISPLAY) and sources scripts/lib/wine_session.sh's helpers from its caller.
#   tests/package/package_test.sh <work folder> [--reuse <dist folder>]
# --reuse skips the two package runs and checks 2. and 3. with artefacts built before (for looking
# into the Wine checks again without two release builds).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK=$(realpath -m "$1")
REUSE=""
[[ ${2:-} == --reuse ]] && REUSE=$(realpath "$3")
source "$ROOT/scripts/lib/wine_session.sh"

passed=0
failed=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then
    printf '[package] ok    %s\n' "$what"; passed=$((passed + 1))
  else
    printf '[package] FAIL  %s\n' "$what"; failed=$((failed + 1))
  fi
}
wait_for() {  # wait_for <seconds> <command...>: polls until the command succeeds
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    (( SECONDS < deadline )) || return 1
    sleep 0.2
  done
}

rm -rf "$WORK"
mkdir -p "$WORK"
if [[ -n $REUSE ]]; then
  DIST="$REUSE"
else
  "$ROOT/scripts/package" --build-dir "$WORK/build-a" --out "$WORK/dist-a" >"$WORK/package-a.log" 2>&1 ||
    { tail -n 40 "$WORK/package-a.log"; exit 1; }
  CCACHE_DISABLE=1 "$ROOT/scripts/package" --build-dir "$WORK/build-b" --out "$WORK/dist-b" >"$WORK/package-b.log" 2>&1 ||
    { tail -n 40 "$WORK/package-b.log"; exit 1; }
  check "two package runs give identical artefacts" diff -r "$WORK/dist-a" "$WORK/dist-b"
  DIST="$WORK/dist-a"
fi
SETUP="$(find "$DIST" -maxdepth 1 -name 'Relaydesk-*-setup.exe' | head -n 1)"
ZIP="$(find "$DIST" -maxdepth 1 -name 'Relaydesk-*-portable.zip' | head -n 1)"
VERSION="$(basename "$SETUP" | sed 's/^Relaydesk-\(.*\)-setup\.exe$/\1/')"
check "SHA256SUMS matches every artefact" bash -c "cd '$DIST' && sha256sum --quiet -c SHA256SUMS"
check "the winget installer manifest names the installer's SHA-256" \
  grep -qi "InstallerSha256: $(sha256sum "$SETUP" | cut -d' ' -f1)" \
  "$DIST/winget/manifests/r/Relaydesk/Relaydesk/$VERSION/Relaydesk.Relaydesk.installer.yaml"

# A fresh prefix, as on a machine that never saw Relaydesk.
wine_session_prefix "$WORK/prefix" "$ROOT/tests/e2e/wine/e2e.reg"
trap 'timeout 20 wineserver -k 2>/dev/null || true' EXIT  # every program of this prefix, also on failure
wine_session_start_server
win_path_of() { winepath -u "$(wine cmd /c "echo $1" 2>/dev/null | tr -d '\r')"; }
INST="$(win_path_of '%LOCALAPPDATA%')/Programs/Relaydesk"
START_MENU="$(win_path_of '%APPDATA%')/Microsoft/Windows/Start Menu/Programs"
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Relaydesk'
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
reg_has() { wine reg query "$1" ${2:+/v "$2"} >/dev/null 2>&1; }
# Wine's tasklist lists nothing: find our prefix's Relaydesk processes through /proc.
program_pids() {
  local pid
  for pid in $(pgrep -f 'Relaydesk\.exe' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
running() { [[ -n $(program_pids) ]]; }
main_window_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"Relaydesk": ('; }
not_running() { ! running; }
stop_program() { local pid; for pid in $(program_pids); do kill "$pid" 2>/dev/null || true; done; wait_for 10 not_running; }

set +e
wine "$SETUP" /S >/dev/null 2>&1
status=$?
set -e
check "silent install exits 0" test "$status" -eq 0
check "the program lands in %LOCALAPPDATA%\\Programs\\Relaydesk" test -f "$INST/Relaydesk.exe"
check "translations, icons, read-me and licences are installed" \
  test -f "$INST/lang/de.json" -a -f "$INST/trelly_app/assets/relaydesk.ico" -a -f "$INST/README.txt" \
       -a -f "$INST/LICENSE.txt" -a -f "$INST/THIRD_PARTY_NOTICES.txt" -a -f "$INST/Uninstall.exe"
check "Start-menu shortcut" test -f "$START_MENU/Relaydesk.lnk"
check "Uninstall entry with name, version and publisher" bash -c \
  "wine reg query '$UNINSTALL_KEY' 2>/dev/null | tr -d '\r' | grep -q 'DisplayVersion.*$VERSION' &&
   wine reg query '$UNINSTALL_KEY' /v Publisher 2>/dev/null | grep -q 'Relaydesk contributors' &&
   wine reg query '$UNINSTALL_KEY' /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe'"

wine "$INST/Relaydesk.exe" >/dev/null 2>&1 &
check "the installed program starts and writes its files beside itself" \
  wait_for 60 test -f "$INST/Relaydesk.ini" -a -f "$INST/Relaydesk.dat"
# The refusal needs the program fully up (its window mapped, its mutex long held), not only its files.
check "... and shows its window" wait_for 60 main_window_shown
set +e
wine "$SETUP" /S >"$WORK/install-while-running.log" 2>&1
status=$?
set -e
check "a silent install refuses while Relaydesk runs (exit 2)" test "$status" -eq 2
(( status == 2 )) || { echo "[package]       the installer exited with $status"; tail -n 20 "$WORK/install-while-running.log"; }
check "... and leaves the running program alone" running
stop_program

printf '{"marker": "the user data"}' >"$INST/Relaydesk.dat"
wine "$SETUP" /S >/dev/null 2>&1 || true
check "an upgrade keeps the user's data file" grep -q 'the user data' "$INST/Relaydesk.dat"
check "an upgrade keeps the program installed" test -f "$INST/Relaydesk.exe"

# Start at sign-in pointing at this copy goes with it; another program's value stays.
inst_win="$(winepath -w "$INST/Relaydesk.exe")"
reg_file="$WORK/run.reg"
printf 'REGEDIT4\r\n\r\n[%s]\r\n"Relaydesk"="\\"%s\\""\r\n"OtherTool"="C:\\\\other.exe"\r\n' \
  "${RUN_KEY/HKCU/HKEY_CURRENT_USER}" "${inst_win//\\/\\\\}" >"$reg_file"
wine regedit /S "$(winepath -w "$reg_file")" >/dev/null 2>&1
check "test set-up: the Run value exists" reg_has "$RUN_KEY" Relaydesk
wine "$INST/Uninstall.exe" /S >/dev/null 2>&1 || true
check "silent uninstall removes the program" wait_for 30 test ! -e "$INST/Relaydesk.exe" -a ! -e "$INST/Uninstall.exe"
check "... its translations and icons" test ! -e "$INST/lang" -a ! -e "$INST/trelly_app"
check "... keeps the user's data" grep -q 'the user data' "$INST/Relaydesk.dat"
check "... removes the shortcut" test ! -e "$START_MENU/Relaydesk.lnk"
check "... removes the Uninstall entry" bash -c "! wine reg query '$UNINSTALL_KEY' >/dev/null 2>&1"
check "... removes its own start-at-sign-in value" bash -c "! wine reg query '$RUN_KEY' /v Relaydesk >/dev/null 2>&1"
check "... keeps another program's value" reg_has "$RUN_KEY" OtherTool

PORTABLE="$WORK/prefix/drive_c/portable"
mkdir -p "$PORTABLE"
unzip -q "$ZIP" -d "$PORTABLE"
check "the zip holds one Relaydesk folder with exe, translations, icons and licences" \
  test -f "$PORTABLE/Relaydesk/Relaydesk.exe" -a -f "$PORTABLE/Relaydesk/lang/ja.json" \
       -a -f "$PORTABLE/Relaydesk/trelly_app/assets/relaydesk_tray.ico" -a -f "$PORTABLE/Relaydesk/THIRD_PARTY_NOTICES.txt"
wine "$PORTABLE/Relaydesk/Relaydesk.exe" >/dev/null 2>&1 &
check "the portable exe starts and keeps its data beside itself" \
  wait_for 30 test -f "$PORTABLE/Relaydesk/Relaydesk.ini" -a -f "$PORTABLE/Relaydesk/Relaydesk.dat"
stop_program

echo "package: $passed passed, $failed failed"
(( failed == 0 ))
