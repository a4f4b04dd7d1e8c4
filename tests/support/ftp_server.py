# A throw-away FTP server for the FTP tests: one user, one folder, a free port on a loopback address.
# Usage: /usr/bin/python3 ftp_server.py HOME [ADDRESS]   (user name and password are read from standard input, one
# line each, so they never appear on a command line). Prints the port, then serves until terminated.
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    home = sys.argv[1]
    address = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
    user = sys.stdin.readline().rstrip("\n")
    password = sys.stdin.readline().rstrip("\n")
    logging.getLogger("pyftpdlib").addHandler(logging.NullHandler())  # quiet: the tests read no log

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")

    class Handler(FTPHandler):
        # An upload that ended broken off (ABOR, a reset data connection) is not kept as a file, as
        # servers set up this way do: a test sees the server's verdict in the folder.
        def on_incomplete_file_received(self, file):
            os.remove(file)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0  # answer a wrong password at once

    server = FTPServer((address, 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
