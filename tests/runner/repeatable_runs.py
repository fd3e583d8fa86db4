#!/usr/bin/env python3
"""Runs that must repeat exactly.

  repeatable_runs.py WORKSITE promo RUNS
      serves the sample promotion site on 127.0.0.1:8642 (the feeds name that host),
      plays the promotion demo RUNS times headless (its script waits for the downloads),
      then twice with --net-sync and --log, and requires every run to hold and the two
      logs to be byte for byte the same.
  repeatable_runs.py WORKSITE hash SOLUTION...
      serves the sample promotion site on a free loopback port of its own, plays each
      solution twice, and once on a single core, with --net-sync, --trace-hash and the
      feed host set to that server, and requires the same final-state hash each time.
"""
import functools
import http.server
import io
import os
import subprocess
import sys
import tempfile
import threading

SITE = "tests/fixtures/promo/site"
PORT = 8642


def run(cmd, data):
    done = subprocess.run(cmd + ["--data-dir", data], capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout + done.stderr


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the sample site as if it were hosted on this server's port: the feeds name
    their pictures on the configured feed host, and are given them on this one."""

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if not path.endswith(".xml") or not os.path.isfile(path):
            return super().send_head()
        with open(path, "rb") as f:
            body = f.read().replace(f"http://127.0.0.1:{PORT}".encode(),
                                    f"http://127.0.0.1:{self.server.server_address[1]}".encode())
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a run that ends with a picture in flight closes its connection


def serve_site(port):
    """A server of the sample site on `port` (0: a free one), or None when it cannot bind."""
    handler = functools.partial(QuietHandler, directory=SITE)
    try:
        server = QuietServer(("127.0.0.1", port), handler)
    except OSError as e:
        print(f"repeatable_runs: cannot serve the sample site on port {port}: {e}")
        return None
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def promo(worksite, runs):
    server = serve_site(PORT)
    if server is None:
        return False
    demo = [worksite, "--headless", "--scene", "tests/fixtures/promo/PromoDemo.json",
            "--script", "tests/fixtures/promo/demo_script.json"]
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        held = 0
        for i in range(runs):
            status, out = run(demo, os.path.join(tmp, f"run{i}"))
            if status == 0 and "all held" in out:
                held += 1
            else:
                print(out)
        print(f"repeatable_runs: promotion demo held in {held} of {runs} runs")
        ok = held == runs
        logs = []
        for i in range(2):
            log = os.path.join(tmp, f"sync{i}.log")
            status, out = run(demo + ["--net-sync", "--trace-hash", "--log", log],
                              os.path.join(tmp, f"sync{i}"))
            ok = ok and status == 0
            hash_line = [l for l in out.splitlines() if l.startswith("trace hash: ")]
            with open(log, "rb") as f:
                logs.append(f.read() + "\n".join(hash_line).encode())
        if logs[0] != logs[1]:
            print("repeatable_runs: the two --net-sync logs differ")
            ok = False
        else:
            print(f"repeatable_runs: two --net-sync runs logged the same {len(logs[0])} bytes"
                  " and ended in the same state")
    server.shutdown()
    return ok


def hashes(worksite, solutions):
    # The menus fetch the promotion feeds and their pictures, and what they get changes the
    # final state (the feeds' texts, whether ads are on). The configured host is a port
    # shared by every test run on the machine: another run's server may answer one of the
    # runs compared here and not the next. A server of our own on a free port answers all
    # of them, feeds and pictures.
    server = serve_site(0)
    if server is None:
        return False
    feed = f"promo.feedHost=http://127.0.0.1:{server.server_address[1]}"
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        for solution in solutions:
            seen = []
            for i, prefix in enumerate([[], [], ["taskset", "-c", "0"]]):
                # --net-sync lets every answer land on the same frame whatever the load.
                cmd = prefix + [worksite, "--headless", "--net-sync", "--set", feed,
                                "--script", solution, "--trace-hash"]
                status, out = run(cmd, os.path.join(tmp, f"{os.path.basename(solution)}{i}"))
                line = [l for l in out.splitlines() if l.startswith("trace hash: ")]
                seen.append(line[0] if line and status == 0 else f"failed run (status {status})")
            same = len(set(seen)) == 1 and not seen[0].startswith("failed")
            print(f"repeatable_runs: {solution}: {', '.join(seen)}")
            ok = ok and same
    server.shutdown()
    return ok


def main():
    worksite, mode = sys.argv[1], sys.argv[2]
    ok = promo(worksite, int(sys.argv[3])) if mode == "promo" else hashes(worksite, sys.argv[3:])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
