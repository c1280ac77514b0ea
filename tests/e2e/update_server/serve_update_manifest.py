#!/usr/bin/env python3
"""The update manifest server for the end-to-end tests: HTTPS on the loopback addresses with a
certificate for "localhost". Each request is answered as the file response.json in the control
folder says, read afresh, so a test sets the answer before it starts the program:

  {"status": 200, "body": "...", "content_type": "application/json",
   "delay_seconds": 0, "location": "http://...", "repeat_body": 1}

Every request is appended to requests.log in the same folder as one JSON line (path and headers).
The chosen port is written to the port file once both listeners are up.
"""
import argparse
import json
import os
import socket
import ssl
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    control_dir = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep the test output clean
        pass

    def do_GET(self):
        with open(os.path.join(self.control_dir, "requests.log"), "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "headers": dict(self.headers.items())}) + "\n")
        try:
            with open(os.path.join(self.control_dir, "response.json"), encoding="utf-8") as f:
                answer = json.load(f)
        except (OSError, ValueError):
            answer = {"status": 404, "body": "no answer set"}
        time.sleep(float(answer.get("delay_seconds", 0)))
        body = answer.get("body", "").encode("utf-8", "surrogateescape") * int(answer.get("repeat_body", 1))
        try:
            self.send_response(int(answer.get("status", 200)))
            self.send_header("Content-Type", answer.get("content_type", "application/json"))
            if "location" in answer:
                self.send_header("Location", answer["location"])
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass  # the client gave up (a time-out test)


class TlsServer(ThreadingHTTPServer):
    """Each connection's TLS handshake runs in that connection's own thread, with a time limit:
    done in accept(), as a wrapped listening socket does it, one client that connects and then
    says nothing would stop the server from taking any further connection."""

    tls = None  # the ssl.SSLContext, set before serving
    daemon_threads = True

    def finish_request(self, request, client_address):
        request.settimeout(30)
        try:
            conn = self.tls.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            return  # a client that failed or gave up its handshake
        with conn:
            self.RequestHandlerClass(conn, client_address, self)


class Server6(TlsServer):
    address_family = socket.AF_INET6


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--control-dir", required=True)
    parser.add_argument("--port-file", required=True)
    args = parser.parse_args()
    Handler.control_dir = args.control_dir

    TlsServer.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    TlsServer.tls.load_cert_chain(args.cert, args.key)

    servers = []
    # "localhost" may resolve to either loopback address: listen on both with one port.
    for attempt in range(20):
        first = TlsServer(("127.0.0.1", 0), Handler)
        port = first.server_address[1]
        try:
            second = Server6(("::1", port), Handler)
        except OSError:
            first.server_close()
            if attempt == 19:
                second = None
                first = TlsServer(("127.0.0.1", 0), Handler)
                port = first.server_address[1]
                break
            continue
        break
    servers = [s for s in (first, second) if s is not None]
    threads = [threading.Thread(target=s.serve_forever, daemon=True) for s in servers]
    for t in threads:
        t.start()
    with open(args.port_file + ".tmp", "w", encoding="utf-8") as f:
        f.write(str(port))
    os.replace(args.port_file + ".tmp", args.port_file)
    for t in threads:
        t.join()


if __name__ == "__main__":
    main()
