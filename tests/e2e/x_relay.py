# SPDX-License-Identifier: MIT
"""A TCP relay in front of an X server that listens on TCP, counting the bytes its clients send:
what a display that shares no memory with the program (one reached over a network) is sent.
Clients reach it as DISPLAY=relay.display."""

import queue
import socket
import threading
import time


class XRelay:
    """Listens on the port of a free display number of 127.0.0.1 and passes every connection on
    to the X server of display `server_number` on 127.0.0.1, both ways, each way `delay` seconds
    late, as over a network of that latency."""

    def __init__(self, server_number, delay=0.0):
        self._target = ("127.0.0.1", 6000 + server_number)
        self._delay = delay
        self._lock = threading.Lock()
        self._sent = 0
        self._sockets = []
        self._listener, number = self._listen()
        self.display = f"127.0.0.1:{number}"
        threading.Thread(target=self._accept, daemon=True).start()

    @staticmethod
    def _listen():
        # Display numbers far above those Xvfb's -displayfd hands out.
        for number in range(200, 400):
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            try:
                listener.bind(("127.0.0.1", 6000 + number))
            except OSError:
                listener.close()
                continue
            listener.listen(8)
            return listener, number
        raise RuntimeError("no free display number for the relay")

    def sent(self):
        """Bytes the clients have sent to the X server so far."""
        with self._lock:
            return self._sent

    def _accept(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            server = socket.create_connection(self._target)
            for s in (client, server):
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with self._lock:
                self._sockets += [client, server]
            threading.Thread(target=self._pump, args=(client, server, True), daemon=True).start()
            threading.Thread(target=self._pump, args=(server, client, False), daemon=True).start()

    def _pump(self, source, target, counted):
        send = target.sendall
        if self._delay > 0:
            late = queue.Queue()
            threading.Thread(target=self._send_late, args=(late, target), daemon=True).start()

            def send(data):
                late.put((time.monotonic() + self._delay, data))
        buffer = bytearray(1 << 20)
        try:
            while True:
                n = source.recv_into(buffer)
                if n == 0:
                    break
                send(bytes(buffer[:n]))
                if counted:
                    with self._lock:
                        self._sent += n
        except OSError:
            pass
        if self._delay > 0:
            late.put((0.0, None))
            return
        self._shut(source, target)

    def _send_late(self, late, target):
        while True:
            due, data = late.get()
            if data is None:
                break
            time.sleep(max(0.0, due - time.monotonic()))
            try:
                target.sendall(data)
            except OSError:
                break
        self._shut(target)

    @staticmethod
    def _shut(*sockets):
        for s in sockets:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def close(self):
        # Shut down first: that wakes the thread waiting in accept, which closing alone does not.
        try:
            self._listener.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._listener.close()
        with self._lock:
            for s in self._sockets:
                s.close()
