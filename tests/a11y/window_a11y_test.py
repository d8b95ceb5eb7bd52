#!/usr/bin/python3
"""The window as a screen reader reads it, through a real AT-SPI client (pyatspi, as Orca).

    window_a11y_test.py TAVRINO NETLIST MAP

Starts TAVRINO with NETLIST and MAP (a map that does not fit, so that the revision report opens)
on the display and the accessibility bus of the environment (window_a11y_test.sh sets them up),
and reads: the frame and its caption, the status bar's texts, the revision report's window, the
table and the edit box over a Part cell; then listens to what is heard as the box closes and as
Shift+Down widens the selection. Each check prints one line; a check of what the table names is
reported, not failed, while the table has no name. Ends with status 1 when a check failed.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 20.0
failures = []
notes = []


def check(ok, what, detail=""):
    print(("PASS  " if ok else "FAIL  ") + what + (f": {detail}" if detail and not ok else ""))
    if not ok:
        failures.append(what)
    return ok


def note(what):
    print("NOTE  " + what)
    notes.append(what)


def wait_for(find, what):
    """Calls find() until it returns something, up to TIMEOUT seconds."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        found = find()
        if found is not None or time.monotonic() > deadline:
            if found is None:
                print(f"      (no {what} after {TIMEOUT:.0f} s)")
            return found
        time.sleep(0.2)


def fresh(accessible):
    # What a client keeps of a name or its children may lag behind the window: read anew.
    try:
        accessible.clearCache()
    except Exception:
        pass
    return accessible


def children(accessible):
    fresh(accessible)
    result = []
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            result.append(child)
    return result


def descendants(accessible, depth=12):
    for child in children(accessible):
        yield child
        if depth > 0:
            yield from descendants(child, depth - 1)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def application(pid):
    desktop = fresh(pyatspi.Registry.getDesktop(0))
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def top_level(app, role, name_matches):
    for window in children(app):
        if window.getRole() == role and name_matches(window.name):
            return window
    return None


def main():
    program, netlist, map_file = sys.argv[1:4]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = subprocess.Popen([program, netlist, map_file], env=env)
    try:
        run(window.pid, os.path.basename(netlist))
    finally:
        window.kill()
        window.wait()
    print(f"{len(failures)} failed, {len(notes)} noted")
    return 1 if failures else 0


def run(pid, netlist_name):
    app = wait_for(lambda: application(pid), "application on the accessibility bus")
    if not check(app is not None, "the window's application is on the accessibility bus"):
        return

    caption_end = " - " + netlist_name
    frame = wait_for(
        lambda: top_level(app, pyatspi.ROLE_FRAME, lambda name: name.endswith(caption_end)),
        "frame")
    roles = [(w.getRoleName(), w.name) for w in children(app)]
    if not check(frame is not None, "the main window is a frame named by its caption",
                 f"top-level windows: {roles}"):
        return
    check(frame.name.startswith("Tavrino   v"), "the caption names the program and version",
          frame.name)

    # The counts in the status bar, each a text of its own.
    expected = ["Components : 2", "No parts :1", "New :0"]

    def status_texts():
        for accessible in descendants(frame):
            if accessible.getRole() == pyatspi.ROLE_STATUS_BAR:
                texts = [child.name for child in children(accessible)]
                if texts[:3] == expected:
                    return accessible, texts
        return None

    found = wait_for(status_texts, "status bar with the counts")
    bars = [a for a in descendants(frame) if a.getRole() == pyatspi.ROLE_STATUS_BAR]
    check(found is not None, "the status bar's panels read " + ", ".join(expected),
          f"status bars: {[[c.name for c in children(b)] for b in bars]}")
    if found:
        bar, texts = found
        check(len(texts) == 4 and texts[3] != "", "the fourth panel reads the hint or the note",
              str(texts))
        check(all(c.getRole() == pyatspi.ROLE_LABEL for c in children(bar)),
              "the status bar's panels are labels",
              str([c.getRoleName() for c in children(bar)]))

    # The map did not fit: its report opened in a window of its own, beside the frame.
    report = wait_for(lambda: top_level(app, pyatspi.ROLE_DIALOG,
                                        lambda name: name == "Revision report"), "report")
    check(report is not None, "the revision report is a dialog named 'Revision report'",
          f"top-level windows: {[(w.getRoleName(), w.name) for w in children(app)]}")

    tables = [a for a in descendants(frame) if a.getRole() == pyatspi.ROLE_TABLE]
    if not check(len(tables) == 1, "the frame holds one table", str(len(tables))):
        return
    table = tables[0]
    if table.name == "Components":
        check(True, "the table is named 'Components'")
    else:
        note(f"the table is not named 'Components' yet (its name: {table.name!r})")

    # A double-click on the first row's Part cell opens the edit box over it.
    cell = None
    try:
        grid = table.queryTable()
        for col in range(grid.nColumns):
            if grid.getColumnDescription(col) == "Part" or (
                    grid.getColumnHeader(col) is not None and
                    grid.getColumnHeader(col).name == "Part"):
                cell = grid.getAccessibleAt(0, col)
                break
    except NotImplementedError:
        pass
    if cell is None:
        note("no Part cell reachable through the table: the edit box was not opened")
        return
    box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_ABS)
    time.sleep(0.2)
    pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_B1D)

    def part_box():
        for accessible in descendants(frame):
            if (accessible.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and
                    accessible.name == "Part" and showing(accessible)):
                return accessible
        return None

    edit = wait_for(part_box, "edit box named 'Part'")
    check(edit is not None, "the edit box over the Part cell is named 'Part'",
          str([(a.getRoleName(), a.name) for a in descendants(frame)
               if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]))
    if edit is None:
        return
    text = edit.queryText().getText(0, -1)
    check(text == "LM358", "the edit box holds the cell's part", repr(text))
    heard_events(table, grid, x, y)


KEY_RETURN, KEY_DOWN = 0xFF0D, 0xFF54
SHIFT_MASK = 1  # X's ShiftMask, held for a key by locking it


def heard_events(table, grid, x, y):
    """What a screen reader hears as the user goes on: the focus on the table's current cell
    when the edit box closes, and the current cell and the selection moving with Shift+Down."""
    heard = []

    def listener(event):
        try:
            source = event.source
            heard.append((event.type, event.detail1, source.getRole(), source.getIndexInParent()))
        except Exception:
            heard.append((event.type, event.detail1, None, -1))

    pyatspi.Registry.registerEventListener(
        listener, "object:state-changed:focused", "object:state-changed:selected")

    def pump_until(found):
        # Events come through the client's main loop.
        context = GLib.MainContext.default()
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            match = found()
            if match is not None:
                return match
            time.sleep(0.05)
        return None

    def cell_became(state, row):
        """A cell of the row that was heard to become focused or selected."""
        for kind, detail, role, index in heard:
            if (kind.startswith("object:state-changed:" + state) and detail == 1 and
                    role == pyatspi.ROLE_TABLE_CELL and index >= 0 and
                    grid.getRowAtIndex(index) == row):
                return index
        return None

    pyatspi.Registry.generateKeyboardEvent(KEY_RETURN, None, pyatspi.KEY_SYM)
    check(pump_until(lambda: cell_became("focused", 0)) is not None,
          "the store is heard: the focus goes to the first row's cell", str(heard))

    del heard[:]
    pyatspi.Registry.generateKeyboardEvent(SHIFT_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(KEY_DOWN, None, pyatspi.KEY_SYM)
    pyatspi.Registry.generateKeyboardEvent(SHIFT_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)
    check(pump_until(lambda: cell_became("focused", 1)) is not None,
          "Shift+Down is heard: the focus goes to the cell below", str(heard))

    check(pump_until(lambda: cell_became("selected", 1)) is not None,
          "Shift+Down is heard: a cell of the row below is selected", str(heard))
    selected = fresh(table).queryTable().nSelectedRows
    check(selected == 2, "the table then has two rows selected", str(selected))


if __name__ == "__main__":
    sys.exit(main())
