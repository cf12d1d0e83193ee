#!/usr/bin/env python3
"""A local account server for tests and the desktop host (standard library only).

It answers the game's seven account requests, one JSON document per POST to /api/v1, with the
members and codes the game expects:

  login             0 with "playerid", -2 unknown account, -3 wrong password
  register          0 with a new "playerid", -3 account taken
  retrievePassword  0, -2 unknown account
  resetPassword     0, -2 unknown account, -3 wrong password
  getPlayerGameData 0 with "values": the object last uploaded for that player ({} if none)
  setPlayerGameData 0
  deletePlayer      0, the account and its copy gone

A request it cannot read gets {"ec": -1}. It listens on 127.0.0.1 only (another bind address is
refused), plain HTTP, or HTTPS with --cert and --key. Accounts live in memory, or in --state FILE
(passwords only as salted hashes). It never prints a password or a request body.

Misbehaviour, for every reply (--misbehave MODE) or for the next N replies (POST /control with
{"misbehave": MODE, "count": N}; {"misbehave": null} ends it):
  not-json   a body that is not JSON          no-ec      a JSON object without "ec"
  ec-string  "ec" as a string                 http-500   status 500
  silent     no reply until the server stops  drop       the connection closed without a reply
  oversized  a body far larger than any reply code:N     {"ec": N} whatever was asked

GET (or POST) /requests answers the documents received so far (passwords masked), /health 200.
With --port 0 (the default) the system chooses the port; the first line on standard output is
"listening on URL", and --port-file FILE receives the port.
"""

import argparse
import hashlib
import json
import os
import secrets
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOOPBACK = "127.0.0.1"
API_PATH = "/api/v1"
MAX_REQUEST = 64 * 1024
# Larger than the game client accepts (16 MiB), so that it must refuse the reply.
OVERSIZED = 17 * 1024 * 1024
MODES = ("not-json", "no-ec", "ec-string", "http-500", "silent", "drop", "oversized")
SECRET_MEMBERS = ("password", "newPassword")


def hash_password(password, salt):
    return hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), bytes.fromhex(salt), 1000).hex()


class Accounts:
    """Accounts by name, and the uploaded copy by player id."""

    def __init__(self, path=None):
        self.lock = threading.Lock()
        self.path = path
        self.accounts = {}
        self.values = {}
        self.next_id = 1001
        if path and os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
            self.accounts = data.get("accounts", {})
            self.values = {int(k): v for k, v in data.get("values", {}).items()}
            self.next_id = int(data.get("next_id", self.next_id))

    def save(self):
        if not self.path:
            return
        tmp = self.path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump({"accounts": self.accounts, "values": {str(k): v for k, v in self.values.items()},
                       "next_id": self.next_id}, f)
        os.replace(tmp, self.path)

    def check(self, account, password):
        entry = self.accounts.get(account)
        if entry is None:
            return None, -2
        if hash_password(password, entry["salt"]) != entry["hash"]:
            return entry, -3
        return entry, 0

    def handle(self, doc):
        """The reply object of one readable request."""
        action = doc.get("action")

        def text(name):
            value = doc.get(name)
            if not isinstance(value, str):
                raise ValueError(name)
            return value

        def player():
            value = doc.get("playerid")
            if not isinstance(value, int) or isinstance(value, bool):
                raise ValueError("playerid")
            return value

        with self.lock:
            if action == "login":
                entry, ec = self.check(text("account"), text("password"))
                return {"ec": 0, "playerid": entry["playerid"]} if ec == 0 else {"ec": ec}
            if action == "register":
                account, password = text("account"), text("password")
                text("language")
                if account in self.accounts:
                    return {"ec": -3}
                salt = secrets.token_hex(8)
                entry = {"salt": salt, "hash": hash_password(password, salt), "playerid": self.next_id}
                self.next_id += 1
                self.accounts[account] = entry
                self.save()
                return {"ec": 0, "playerid": entry["playerid"]}
            if action == "retrievePassword":
                text("language")
                return {"ec": 0 if text("account") in self.accounts else -2}
            if action == "resetPassword":
                new_password = text("newPassword")
                entry, ec = self.check(text("account"), text("password"))
                if ec != 0:
                    return {"ec": ec}
                entry["salt"] = secrets.token_hex(8)
                entry["hash"] = hash_password(new_password, entry["salt"])
                self.save()
                return {"ec": 0}
            if action == "getPlayerGameData":
                pid = player()
                text("types")
                return {"ec": 0, "values": self.values.get(pid, {})}
            if action == "setPlayerGameData":
                pid = player()
                values = json.loads(text("values"))
                if not isinstance(values, dict):
                    raise ValueError("values")
                self.values[pid] = values
                self.save()
                return {"ec": 0}
            if action == "deletePlayer":
                pid = player()
                self.accounts = {k: v for k, v in self.accounts.items() if v["playerid"] != pid}
                self.values.pop(pid, None)
                self.save()
                return {"ec": 0}
        raise ValueError("action")


class Behaviour:
    """The misbehaviour in force: for every reply, or for a count of the next ones."""

    def __init__(self, always=None):
        self.lock = threading.Lock()
        self.always = always
        self.mode = None
        self.count = 0

    def set(self, mode, count):
        with self.lock:
            self.mode, self.count = mode, count

    def take(self):
        with self.lock:
            if self.mode and self.count > 0:
                self.count -= 1
                mode = self.mode
                if self.count == 0:
                    self.mode = None
                return mode
            return self.always


def valid_mode(mode):
    if mode in MODES:
        return True
    if isinstance(mode, str) and mode.startswith("code:"):
        try:
            int(mode[5:])
            return True
        except ValueError:
            return False
    return False


class Handler(BaseHTTPRequestHandler):
    server_version = "AccountServer"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # the request line only; never a body
        if not self.server.quiet:
            sys.stderr.write("account server: %s\n" % (fmt % args))

    def send_body(self, status, body, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def send_json(self, obj, status=200):
        self.send_body(status, json.dumps(obj, separators=(",", ":")).encode("utf-8"))

    def read_body(self):
        try:
            length = int(self.headers.get("Content-Length", ""))
        except ValueError:
            return None
        if length < 0 or length > MAX_REQUEST:
            return None
        return self.rfile.read(length)

    def do_GET(self):
        if self.path == "/health":
            self.send_json({"ok": True})
        elif self.path == "/requests":
            with self.server.log_lock:
                self.send_json(list(self.server.received))
        else:
            self.send_json({"ec": -1}, 404)

    def do_POST(self):
        body = self.read_body()
        if self.path in ("/requests", "/health"):
            self.do_GET()
            return
        if self.path == "/control":
            try:
                doc = json.loads(body.decode("utf-8")) if body is not None else None
                mode = doc.get("misbehave")
                count = int(doc.get("count", 1))
                if mode is not None and not valid_mode(mode):
                    raise ValueError(mode)
            except (ValueError, AttributeError, UnicodeDecodeError):
                self.send_json({"ok": False}, 400)
                return
            self.server.behaviour.set(mode, count)
            self.send_json({"ok": True})
            return
        if self.path != API_PATH:
            self.send_json({"ec": -1}, 404)
            return
        doc = None
        try:
            doc = json.loads(body.decode("utf-8")) if body is not None else None
        except (ValueError, UnicodeDecodeError):
            doc = None
        if isinstance(doc, dict):
            masked = {k: ("***" if k in SECRET_MEMBERS else v) for k, v in doc.items()}
            with self.server.log_lock:
                self.server.received.append(masked)
        mode = self.server.behaviour.take()
        if mode == "silent":
            # Holds the connection without a word until the server stops.
            self.server.stopping.wait()
            self.close_connection = True
            return
        if mode == "drop":
            self.close_connection = True
            try:
                self.connection.shutdown(2)
            except OSError:
                pass
            return
        if mode == "not-json":
            self.send_body(200, b"<html>not json</html>", "text/html")
            return
        if mode == "http-500":
            self.send_json({"ec": 0}, 500)
            return
        if mode == "oversized":
            self.send_body(200, b'{"ec":0,"pad":"' + b"x" * OVERSIZED + b'"}')
            return
        if isinstance(mode, str) and mode.startswith("code:"):
            self.send_json({"ec": int(mode[5:])})
            return
        try:
            if not isinstance(doc, dict):
                raise ValueError("document")
            reply = self.server.accounts.handle(doc)
        except (ValueError, TypeError, KeyError):
            reply = {"ec": -1}
        if not self.server.quiet:
            sys.stderr.write("account server: %s -> ec %s\n" % (doc.get("action") if isinstance(doc, dict) else "?",
                                                                  reply.get("ec")))
        if mode == "no-ec":
            reply.pop("ec", None)
        elif mode == "ec-string":
            reply["ec"] = str(reply["ec"])
        self.send_json(reply)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Local account server for the game's tests and host.")
    parser.add_argument("--bind", default=LOOPBACK, help="only 127.0.0.1 is accepted")
    parser.add_argument("--port", type=int, default=0, help="0 lets the system choose")
    parser.add_argument("--port-file", help="write the chosen port to this file")
    parser.add_argument("--state", help="keep the accounts in this JSON file")
    parser.add_argument("--cert", help="PEM certificate: serve HTTPS")
    parser.add_argument("--key", help="PEM private key of the certificate")
    parser.add_argument("--misbehave", help="misbehave on every reply: " + ", ".join(MODES) + ", code:N")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args(argv)
    if args.bind != LOOPBACK:
        parser.error("refusing to listen on %s: the account server listens on %s only" % (args.bind, LOOPBACK))
    if args.misbehave is not None and not valid_mode(args.misbehave):
        parser.error("unknown misbehaviour %r" % args.misbehave)
    if bool(args.cert) != bool(args.key):
        parser.error("--cert and --key go together")

    server = ThreadingHTTPServer((LOOPBACK, args.port), Handler)
    server.daemon_threads = True
    server.accounts = Accounts(args.state)
    server.behaviour = Behaviour(args.misbehave)
    server.received = []
    server.log_lock = threading.Lock()
    server.stopping = threading.Event()
    server.quiet = args.quiet
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    print("listening on %s://%s:%d%s" % (scheme, LOOPBACK, port, API_PATH), flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    finally:
        server.stopping.set()
        time.sleep(0.05)
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
