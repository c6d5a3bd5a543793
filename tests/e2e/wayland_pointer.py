#!/usr/bin/env python3
"""A virtual pointer on a wlroots compositor (sway), for tests: a headless
sway without input devices gives its seat no pointer, so programs get no
clicks. This client speaks the Wayland wire protocol itself (no library),
creates one zwlr_virtual_pointer_v1 and keeps it while it reads commands from
stdin, one a line, answering "ok" (or "error: ...") on stdout once the
compositor has handled it:

  move X Y W H        to logical position X,Y of a W x H output layout
  press BUTTON        a button code of linux/input-event-codes.h (272 left, 273 right)
  release BUTTON

Needs WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
"""
import os
import socket
import struct
import sys
import time


class Connection:
    def __init__(self):
        path = os.environ["WAYLAND_DISPLAY"]
        if not path.startswith("/"):
            path = os.path.join(os.environ["XDG_RUNTIME_DIR"], path)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""
        self.globals = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def roundtrip(self, registry=None):
        """wl_display.sync, reading events until its callback is done."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))
        while True:
            while len(self.buffer) < 8:
                chunk = self.sock.recv(65536)
                if not chunk:
                    raise RuntimeError("the compositor closed the connection")
                self.buffer += chunk
            obj, word = struct.unpack("<II", self.buffer[:8])
            size, opcode = word >> 16, word & 0xFFFF
            while len(self.buffer) < size:
                chunk = self.sock.recv(65536)
                if not chunk:
                    raise RuntimeError("the compositor closed the connection")
                self.buffer += chunk
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if obj == 1 and opcode == 0:  # wl_display.error
                _, code = struct.unpack("<II", body[:8])
                length = struct.unpack("<I", body[8:12])[0]
                raise RuntimeError(f"protocol error {code}: {body[12:12 + length - 1].decode()}")
            if obj == callback and opcode == 0:
                return
            if obj == registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack("<II", body[:8])
                interface = body[8:8 + length - 1].decode()
                offset = 8 + length + (-length % 4)
                version = struct.unpack("<I", body[offset:offset + 4])[0]
                self.globals[interface] = (name, version)


def main():
    wayland = Connection()
    registry = wayland.new_id()
    wayland.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    wayland.roundtrip(registry)
    interface = "zwlr_virtual_pointer_manager_v1"
    if interface not in wayland.globals:
        sys.exit(f"the compositor offers no {interface}")
    name, _ = wayland.globals[interface]
    manager = wayland.new_id()
    wayland.send(registry, 0, struct.pack("<I", name) + Connection.string(interface) + struct.pack("<II", 1, manager))
    pointer = wayland.new_id()
    wayland.send(manager, 0, struct.pack("<II", 0, pointer))  # create_virtual_pointer(no seat: the default)
    wayland.roundtrip()
    print("ok", flush=True)
    start = time.monotonic()

    def now():
        return int((time.monotonic() - start) * 1000) & 0xFFFFFFFF

    for line in sys.stdin:
        words = line.split()
        try:
            if words[0] == "move":
                x, y, width, height = (int(w) for w in words[1:5])
                wayland.send(pointer, 1, struct.pack("<IIIII", now(), x, y, width, height))
            elif words[0] in ("press", "release"):
                wayland.send(pointer, 2, struct.pack("<III", now(), int(words[1]), 1 if words[0] == "press" else 0))
            else:
                raise ValueError(f"unknown command {words[0]}")
            wayland.send(pointer, 4)  # frame
            wayland.roundtrip()
            print("ok", flush=True)
        except (ValueError, IndexError, RuntimeError) as error:
            print(f"error: {error}", flush=True)


if __name__ == "__main__":
    main()
