#!/usr/bin/env python3
"""Prints the thumbnail grid's cells as assistive technology reads them from
the AT-SPI tree: one line per cell, "name<TAB>selected<TAB>focused" (1 or 0).
The grid is the focused list of the program named pictorn. Exits 1 when the
program or a focused list is not found.
With "events SECONDS", listens that long instead and prints what a screen
reader is told of the program's list items as it happens, one line each:
"event<TAB>name<TAB>value", e.g. "object:state-changed:focused<TAB>a.jpg<TAB>1".
Usage: atspi_grid.py [events SECONDS]"""

import sys

import pyatspi
from gi.repository import GLib


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "pictorn":
            return app
    return None


def focused_list(node, depth=0):
    if node is None or depth > 30:
        return None
    states = node.getState()
    if node.getRole() == pyatspi.ROLE_LIST and states.contains(pyatspi.STATE_FOCUSED):
        return node
    for index in range(node.childCount):
        found = focused_list(node.getChildAtIndex(index), depth + 1)
        if found is not None:
            return found
    return None


def listen(seconds):
    def told(event):
        source = event.source
        try:
            if source is None or source.getRole() != pyatspi.ROLE_LIST_ITEM:
                return
            if source.getApplication().name != "pictorn":
                return
            print("%s\t%s\t%d" % (event.type, source.name, event.detail1), flush=True)
        except Exception:  # an item gone with its page
            pass

    pyatspi.Registry.registerEventListener(told, "object:state-changed:focused", "object:state-changed:selected")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "events":
        return listen(float(sys.argv[2]))
    app = program()
    if app is None:
        print("no program named pictorn on the accessibility bus", file=sys.stderr)
        return 1
    grid = focused_list(app)
    if grid is None:
        print("no focused list in pictorn", file=sys.stderr)
        return 1
    for index in range(grid.childCount):
        cell = grid.getChildAtIndex(index)
        states = cell.getState()
        print("%s\t%d\t%d" % (cell.name, states.contains(pyatspi.STATE_SELECTED),
                              states.contains(pyatspi.STATE_FOCUSED)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
