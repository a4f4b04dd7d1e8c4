# Runs a test program that cannot start the Linux FTP server itself (a Windows test under Wine) and starts
# and stops servers for it. Usage: /usr/bin/python3 ftp_server_broker.py COMMAND [ARGS...]
# Listens on a loopback port, runs COMMAND with QMX_FTP_SERVER_BROKER set to that port, and exits with
# COMMAND's status. Each connection asks for one server: four lines (folder, address, user, password; the
# credentials travel on this connection, never on a command line); the reply is the server's port. When
# the program closes its end the server is terminated and waited for, then the broker closes its end.
import os
import socket
import subprocess
import sys
import threading

PYTHON = "/usr/bin/python3"  # Debian's, which has pyftpdlib
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ftp_server.py")
running = set()  # servers not yet stopped, ended when the program ends whatever it left behind
running_lock = threading.Lock()


def read_line(conn):
    line = b""
    while not line.endswith(b"\n"):
        byte = conn.recv(1)
        if not byte:
            return None
        line += byte
    return line[:-1].decode()


def serve(conn):
    server = None
    try:
        fields = [read_line(conn) for _ in range(4)]
        if None in fields:
            return
        home, address, user, password = fields
        server = subprocess.Popen([PYTHON, SERVER, home, address], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)
        with running_lock:
            running.add(server)
        server.stdin.write((user + "\n" + password + "\n").encode())
        server.stdin.close()
        port = server.stdout.readline()
        conn.sendall(port if port.endswith(b"\n") else b"0\n")
        while conn.recv(4096):
            pass
    except OSError:
        pass
    finally:
        if server:
            stop(server)
        conn.close()


def stop(server):
    with running_lock:
        running.discard(server)
    server.terminate()
    server.wait()


def main():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    def accept():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=serve, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    env = dict(os.environ, QMX_FTP_SERVER_BROKER=str(listener.getsockname()[1]))
    status = subprocess.call(sys.argv[1:], env=env)
    with running_lock:
        left = list(running)
    for server in left:
        stop(server)
    sys.exit(status)


if __name__ == "__main__":
    main()
