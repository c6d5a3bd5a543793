#!/usr/bin/env python3
"""Prints the thumbnail grid's cells as assistive technology reads them from
the AT-SPI tree: one line per cell, "name<TAB>selected<TAB>focused" (1 or 0).
The grid is the focused list of the program named pictorn. Exits 1 when the
program or a focused list is not found.
Usage: atspi_grid.py"""

import sys

import pyatspi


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


def main():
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
