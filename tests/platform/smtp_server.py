#!/usr/bin/python3
"""A mail submission server on loopback for the mail client's tests: STARTTLS required, then a
login, then it keeps each message as one JSON line in a file. It writes its port to a file once it
listens and runs until it is stopped, or for at most two minutes."""
import argparse
import json
import socket
import ssl
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Keep:
    def __init__(self, mbox):
        self.mbox = mbox

    async def handle_DATA(self, server, session, envelope):
        with open(self.mbox, "a", encoding="utf-8") as out:
            out.write(json.dumps({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                                  "data": envelope.content.decode("utf-8", "replace")}) + "\n")
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--mbox", required=True)
    args = parser.parse_args()

    def login(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login.decode() == args.user and auth_data.password.decode() == args.password
        return AuthResult(success=ok)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    controller = Controller(Keep(args.mbox), hostname="127.0.0.1", port=port, tls_context=context,
                            require_starttls=True, authenticator=login, auth_required=True)
    controller.start()
    with open(args.port_file + ".tmp", "w") as out:
        out.write(str(port))
    import os
    os.replace(args.port_file + ".tmp", args.port_file)
    try:
        time.sleep(120)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
