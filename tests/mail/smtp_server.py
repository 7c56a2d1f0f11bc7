#!/usr/bin/python3
"""A mail server on loopback for the mail tests (aiosmtpd).

Usage: smtp_server.py FOLDER [--user NAME --password-file FILE] [--delay SECONDS] [--discard]

Prints "port N" when it listens on 127.0.0.1:N, then serves until it is ended.
Each message it accepts becomes FOLDER/mail-K.txt, a summary in lines:
    from <envelope sender>
    rcpt <envelope recipient>          (one line each)
    subject <decoded subject>
    text <plain body, line breaks as \\n>
    html <HTML body, line breaks as \\n>       (when there is one)
    attachment <name> <hex of the decoded bytes>
    auth <user>                        (when the client logged in)
Recipients whose local part starts with "refuse" are refused (550). With --user, a login is
required and only that user with the first line of that file as password is accepted. --delay holds each message that long
before answering, so that a test can look at the running sender. --discard accepts messages
without writing them down (for the benchmark).
"""
import argparse
import asyncio
import email
import email.policy
import os
import signal
import socket
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, folder, delay, discard):
        self.folder = folder
        self.delay = delay
        self.discard = discard
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0].startswith("refuse"):
            return "550 no such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.delay:
            await asyncio.sleep(self.delay)
        if self.discard:
            return "250 Message accepted"
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        lines = ["from " + envelope.mail_from]
        lines += ["rcpt " + r for r in envelope.rcpt_tos]
        lines.append("subject " + str(message["subject"] or ""))
        for part in message.walk():
            if part.is_multipart():
                continue
            name = part.get_filename()
            if name:
                lines.append("attachment %s %s" % (name, part.get_payload(decode=True).hex()))
            elif part.get_content_type() == "text/plain":
                lines.append("text " + part.get_content().replace("\r\n", "\n").replace("\n", "\\n"))
            elif part.get_content_type() == "text/html":
                lines.append("html " + part.get_content().replace("\r\n", "\n").replace("\n", "\\n"))
        if session.authenticated and session.auth_data is not None:
            lines.append("auth " + str(session.auth_data.login, "utf-8"))
        self.count += 1
        path = os.path.join(self.folder, "mail-%d.txt" % self.count)
        with open(path + ".part", "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        os.rename(path + ".part", path)
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user")
    parser.add_argument("--password-file")
    parser.add_argument("--delay", type=float, default=0)
    parser.add_argument("--discard", action="store_true")
    args = parser.parse_args()

    # The password comes from a file: on the command line every process could read it.
    password = b""
    if args.password_file:
        with open(args.password_file, "rb") as secret:
            password = secret.read().splitlines()[0]

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode()
              and auth_data.password == password)
        return AuthResult(success=ok, auth_data=auth_data if ok else None)

    options = {}
    if args.user:
        # Loopback only: the tests log in without TLS, which the sender allows for this machine.
        options = dict(authenticator=authenticate, auth_required=True, auth_require_tls=False)
    # A free port of the moment; the controller cannot be asked for port 0.
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    controller = Controller(Handler(args.folder, args.delay, args.discard), hostname="127.0.0.1", port=port,
                            server_kwargs=options)
    controller.start()
    print("port %d" % port, flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
