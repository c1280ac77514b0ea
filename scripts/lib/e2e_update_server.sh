# shellcheck shell=bash
# Sourced by scripts/test: the local HTTPS server the update-check end-to-end tests talk to. A test
# certificate authority is made for the run, trusted by the system store (which Wine reads) only
# while the run lasts, and removed again by e2e_update_server_stop.

E2E_UPDATE_SERVER_PID=""
E2E_UPDATE_CA_FILE=""

_e2e_update_ca_refresh() {
  # One refresh of the store at a time, also across clones running their tests together.
  flock /tmp/relaydesk-e2e-ca.lock update-ca-certificates >/dev/null 2>&1
}

# e2e_update_server_start <work dir>: exports RELAYDESK_E2E_UPDATE_BASE (https://localhost:PORT)
# and RELAYDESK_E2E_UPDATE_CONTROL (the folder holding response.json and requests.log).
e2e_update_server_start() {
  local dir=$1
  command -v openssl >/dev/null && command -v python3 >/dev/null && command -v update-ca-certificates >/dev/null ||
    { echo "update test server: openssl, python3 or update-ca-certificates missing" >&2; return 1; }
  rm -rf "$dir" && mkdir -p "$dir/control" || return 1
  (
    cd "$dir" || exit 1
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
      -subj "/CN=Relaydesk e2e test CA $$" -keyout ca.key -out ca.crt \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" &&
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=localhost" \
      -keyout server.key -out server.csr &&
    printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' >server.ext &&
    openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 \
      -extfile server.ext -out server.crt
  ) >/dev/null 2>&1 || { echo "update test server: cannot make the test certificates" >&2; return 1; }

  E2E_UPDATE_CA_FILE="/usr/local/share/ca-certificates/relaydesk-e2e-$$.crt"
  cp "$dir/ca.crt" "$E2E_UPDATE_CA_FILE" && _e2e_update_ca_refresh ||
    { echo "update test server: cannot trust the test CA" >&2; return 1; }

  python3 "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/update_server/serve_update_manifest.py" \
    --cert "$dir/server.crt" --key "$dir/server.key" --control-dir "$dir/control" --port-file "$dir/port" \
    </dev/null >"$dir/server.log" 2>&1 9>&- &
  E2E_UPDATE_SERVER_PID=$!
  local deadline=$((SECONDS + 10))
  while [[ ! -s $dir/port ]] && (( SECONDS < deadline )); do
    kill -0 "$E2E_UPDATE_SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  [[ -s $dir/port ]] || { echo "update test server did not start:" >&2; cat "$dir/server.log" >&2; return 1; }
  export RELAYDESK_E2E_UPDATE_BASE="https://localhost:$(cat "$dir/port")"
  export RELAYDESK_E2E_UPDATE_CONTROL="$dir/control"
}

e2e_update_server_stop() {
  if [[ -n $E2E_UPDATE_SERVER_PID ]]; then
    kill "$E2E_UPDATE_SERVER_PID" 2>/dev/null || true
    wait "$E2E_UPDATE_SERVER_PID" 2>/dev/null || true
    E2E_UPDATE_SERVER_PID=""
  fi
  if [[ -n $E2E_UPDATE_CA_FILE ]]; then
    rm -f "$E2E_UPDATE_CA_FILE"
    _e2e_update_ca_refresh || true
    E2E_UPDATE_CA_FILE=""
  fi
}
