#!/usr/bin/env bash
# Proves the release artefacts of scripts/package:
#   1. two package runs of one commit (the second in another build folder, without the compiler
#      cache) give byte-identical files;
#   2. under Wine, in a fresh prefix: the installer installs silently per user, the installed exe starts
#      and writes its files beside itself, the Start-menu shortcut and the Uninstall entry exist, a
#      running copy stops a silent install and the installer says why, an upgrade keeps the user's data,
#      the silent uninstall removes the program, its shortcut, its entry and its own start-at-sign-in
#      value and keeps the data; in a folder shared with other programs (/D=) install, upgrade and
#      uninstall touch only the installer's own files;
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
check "... and says why on its error stream, naming the running program" \
  grep -q 'Programs\\Relaydesk\\Relaydesk.exe (' "$WORK/install-while-running.log"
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

# A folder the user chose and shares with other programs: their lang\ and trelly_app\ files and
# their neighbour file stay through install, upgrade and uninstall.
TOOLS="$WORK/prefix/drive_c/Tools"
mkdir -p "$TOOLS/lang" "$TOOLS/trelly_app"
echo keep >"$TOOLS/lang/keep.txt"
echo keep >"$TOOLS/trelly_app/keep.txt"
echo neighbour >"$TOOLS/neighbour.txt"
echo outside >"$WORK/prefix/drive_c/outside.txt"
tools_files_kept() {
  test -f "$TOOLS/lang/keep.txt" -a -f "$TOOLS/trelly_app/keep.txt" -a -f "$TOOLS/neighbour.txt" \
       -a -f "$WORK/prefix/drive_c/outside.txt"
}
# Any program file named Relaydesk.exe that runs from the install folder stops the installer, even one
# that holds no single-instance mutex (here Wine's notepad under that name); one in another folder does not.
OTHER="$WORK/prefix/drive_c/Other"
mkdir -p "$OTHER"
cp "$WINEPREFIX/drive_c/windows/system32/notepad.exe" "$OTHER/Relaydesk.exe"
wine 'C:\Other\Relaydesk.exe' >/dev/null 2>&1 &
check "test set-up: a Relaydesk.exe without the mutex runs from C:\\Other" wait_for 30 running
set +e
wine "$SETUP" /S '/D=C:\Other' >"$WORK/install-other.log" 2>&1
status=$?
set -e
check "a silent install into the folder of a running Relaydesk.exe refuses (exit 2) and names it" \
  bash -c "test $status -eq 2 && grep -qi 'C:.Other.Relaydesk.exe (' '$WORK/install-other.log'"
set +e
wine "$SETUP" /S '/D=C:\Tools' >/dev/null 2>&1
status=$?
set -e
check "a silent install with /D=C:\\Tools exits 0 while the other folder's program runs" test "$status" -eq 0
stop_program
check "... installs there" test -f "$TOOLS/Relaydesk.exe" -a -f "$TOOLS/lang/de.json" -a -f "$TOOLS/trelly_app/assets/relaydesk.ico"
check "... and keeps the folder's other files" tools_files_kept
# An upgrade removes what the previous installation recorded and this one no longer ships, and
# nothing outside the folder whatever the record says.
echo old >"$TOOLS/lang/zz.json"
wine reg add "$UNINSTALL_KEY" /v InstalledFiles /t REG_SZ /d 'lang\zz.json|..\outside.txt|C:\outside.txt|\neighbour.txt' /f >/dev/null 2>&1
wine "$SETUP" /S '/D=C:\Tools' >/dev/null 2>&1 || true
check "an upgrade removes a file the previous version installed and this one does not ship" test ! -e "$TOOLS/lang/zz.json"
upgraded_and_kept() { test -f "$TOOLS/lang/de.json" && tools_files_kept; }
check "... keeps the program and every file it did not install" upgraded_and_kept
wine 'C:\Tools\Uninstall.exe' /S >/dev/null 2>&1 || true
check "uninstalling from C:\\Tools removes exactly what was installed" \
  wait_for 30 test ! -e "$TOOLS/Relaydesk.exe" -a ! -e "$TOOLS/Uninstall.exe" -a ! -e "$TOOLS/lang/de.json" \
                  -a ! -e "$TOOLS/trelly_app/assets"
check "... and keeps lang\\keep.txt, trelly_app\\keep.txt and the neighbour's file" tools_files_kept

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
