#!/usr/bin/python3
"""Mail servers on loopback that misbehave, one port each, for the mail client's tests. Each writes
every line a client sends to <folder>/<name>.log, so that a test can tell what left the client, and
the ports, as JSON, to <folder>/ports once they all listen. Runs until stopped, at most two minutes.

  refuse      STARTTLS, then refuses every login with a proper 535 reply
  plain       offers a login but no STARTTLS
  othername   STARTTLS with a certificate for another name
  tlserror    answers STARTTLS with an error
  hang        takes the connection and never says a word
"""
import argparse
import json
import os
import socket
import ssl
import threading
import time


class Talk:
    def __init__(self, conn, log):
        self.conn = conn
        self.file = conn.makefile("rb")
        self.log = log

    def say(self, text):
        self.conn.sendall(text.encode() + b"\r\n")

    def hear(self):
        line = self.file.readline()
        if not line:
            raise EOFError
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(line.decode("utf-8", "replace").rstrip("\r\n") + "\n")
        return line.decode("utf-8", "replace").strip()

    def secure(self, context):
        self.conn = context.wrap_socket(self.conn, server_side=True)
        self.file = self.conn.makefile("rb")


def serve(name, conn, folder, contexts):
    talk = Talk(conn, os.path.join(folder, name + ".log"))
    if name == "hang":
        time.sleep(120)
        return
    talk.say("220 127.0.0.1 ESMTP ready")
    tls = False
    while True:
        line = talk.hear()
        verb = line.split(" ", 1)[0].upper()
        if verb in ("EHLO", "HELO"):
            offers = ["127.0.0.1"]
            if not tls and name != "plain":
                offers.append("STARTTLS")
            if tls or name == "plain":
                offers.append("AUTH PLAIN LOGIN")
            for i, offer in enumerate(offers):
                talk.say(("250 " if i == len(offers) - 1 else "250-") + offer)
        elif verb == "STARTTLS" and not tls and name != "plain":
            if name == "tlserror":
                talk.say("454 4.7.0 TLS not available due to temporary reason")
                continue
            talk.say("220 2.0.0 Ready to start TLS")
            try:
                talk.secure(contexts["othername" if name == "othername" else "good"])
            except (ssl.SSLError, OSError):
                return
            tls = True
        elif verb == "AUTH":
            parts = line.split()
            if len(parts) == 2:  # the credentials follow on their own line(s)
                talk.say("334 ")
                talk.hear()
                if parts[1].upper() == "LOGIN":
                    talk.say("334 UGFzc3dvcmQ6")
                    talk.hear()
            talk.say("535 5.7.8 Authentication credentials invalid")
        elif verb == "QUIT":
            talk.say("221 2.0.0 Bye")
            return
        else:
            talk.say("530 5.7.0 Authentication required")


def listen(name, sock, folder, contexts):
    while True:
        conn, _ = sock.accept()
        def run(conn=conn):
            try:
                serve(name, conn, folder, contexts)
            except (EOFError, OSError, ssl.SSLError):
                pass
            finally:
                conn.close()
        threading.Thread(target=run, daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--cert", required=True, help="certificate and key for 127.0.0.1")
    parser.add_argument("--other-cert", required=True, help="certificate and key for another name")
    args = parser.parse_args()
    contexts = {}
    for key, pem in (("good", args.cert), ("othername", args.other_cert)):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem)
        contexts[key] = context
    ports = {}
    for name in ("refuse", "plain", "othername", "tlserror", "hang"):
        sock = socket.socket()
        sock.bind(("127.0.0.1", 0))
        sock.listen(8)
        ports[name] = sock.getsockname()[1]
        threading.Thread(target=listen, args=(name, sock, args.folder, contexts), daemon=True).start()
    with open(os.path.join(args.folder, "ports.tmp"), "w") as out:
        json.dump(ports, out)
    os.replace(os.path.join(args.folder, "ports.tmp"), os.path.join(args.folder, "ports"))
    time.sleep(120)


if __name__ == "__main__":
    main()
