# shellcheck shell=bash
# Shared by scripts/test and scripts/run (sourced): a virtual X display of our own and a Wine
# prefix kept under build/ between runs. Callers install a trap that calls wine_session_stop.

WINE_SESSION_XVFB_PID=""

# Starts Xvfb on the first free display from :90 and exports DISPLAY.
wine_session_start_xvfb() {
  local n log
  log="$(mktemp)"
  for n in $(seq 90 140); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset </dev/null >"$log" 2>&1 &
    WINE_SESSION_XVFB_PID=$!
    local deadline=$((SECONDS + 15))
    while (( SECONDS < deadline )); do
      if ! kill -0 "$WINE_SESSION_XVFB_PID" 2>/dev/null; then break; fi
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        rm -f "$log"
        return 0
      fi
      sleep 0.1
    done
    # Lost a race for this display number, or the server did not come up: try the next one.
    kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
    wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
    WINE_SESSION_XVFB_PID=""
  done
  echo "could not start Xvfb:" >&2
  cat "$log" >&2
  rm -f "$log"
  return 1
}

# wine_session_prefix <dir> [reg-file...]: exports WINEPREFIX and the quiet Wine settings, and creates
# the prefix (wineboot plus the registry files) unless a stamp says it is ready for this Wine version
# and these registry files.
wine_session_prefix() {
  local dir=$1 reg
  shift
  export WINEPREFIX="$dir" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  local stamp="$dir/.relaydesk-ready"
  local want
  want="$(wine --version 2>/dev/null)"
  for reg in "$@"; do
    want+=" $(md5sum <"$reg" | cut -d' ' -f1)"
  done
  if [[ -f $stamp && "$(cat "$stamp")" == "$want" ]]; then
    return 0
  fi
  echo "[wine] creating the Wine prefix $dir"
  wineserver -k 2>/dev/null || true
  rm -rf "$dir"
  mkdir -p "$dir"
  timeout 300 wineboot --init </dev/null >/dev/null 2>&1 || { echo "[wine] wineboot failed" >&2; return 1; }
  for reg in "$@"; do
    timeout 60 wine regedit /S "$(winepath -w "$reg")" </dev/null >/dev/null 2>&1 ||
      { echo "[wine] regedit $reg failed" >&2; return 1; }
  done
  # Stopping the server writes the registry to disk (-k fails when it has already gone).
  timeout 60 wineserver -k || true
  timeout 60 wineserver -w || { echo "[wine] wineserver did not stop" >&2; return 1; }
  echo "$want" >"$stamp"
}

# Keeps one wine server alive for the session, so that short-lived programs start fast.
wine_session_start_server() {
  wineserver -p
  # The first program of a server session starts Wine's background services, which inherit its
  # output and keep it open: start them here with output of their own, so that later programs'
  # pipes close when those programs end.
  timeout 120 wineboot </dev/null >/dev/null 2>&1 || true
}

wine_session_stop() {
  if [[ -n ${WINEPREFIX:-} ]] && command -v wineserver >/dev/null 2>&1; then
    # Ends every process of our prefix, also the ones a failed test left behind.
    timeout 20 wineserver -k 2>/dev/null || true
  fi
  if [[ -n $WINE_SESSION_XVFB_PID ]]; then
    kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
    wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
    WINE_SESSION_XVFB_PID=""
  fi
}
