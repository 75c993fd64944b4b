#!/usr/bin/python3
"""Reads the running program through AT-SPI as a screen reader would.

Usage: read_tree.py PLACES_FILE TREE_FILE

PLACES_FILE holds one line per cell: number, Russian name, left, top, width, height in the
main window. The whole tree is written to TREE_FILE. Every failed check is printed to stderr
and makes the exit status 1; the article window is left open for the caller to look at.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("not ok: " + message, file=sys.stderr)
    return condition


def until(seconds, probe):
    """probe() until it gives something true, or None once the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        # Events reach their listeners through the main loop's context.
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            found = probe()
        except Exception:  # the tree changes under a reader: ask again
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            return None
        time.sleep(0.05)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def window_named(name, role):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app is None:
            continue
        for w in children(app):
            if w is not None and w.name == name and w.getRole() == role:
                return w
    return None


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def dump(acc, out, depth=0):
    states = sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())
    out.write("%s%s %r %r %s %s\n" % ("  " * depth, acc.getRoleName(), acc.name, acc.description,
                                      extents(acc), ",".join(states)))
    for c in children(acc):
        dump(c, out, depth + 1)


def selected(acc):
    return acc.getState().contains(pyatspi.STATE_SELECTED)


def main():
    places = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8")]
    main_window = until(15, lambda: (lambda w: w if w and w.childCount >= 109 else None)(
        window_named("ПЕЛОРИН", pyatspi.ROLE_WINDOW) or window_named("ПЕЛОРИН", pyatspi.ROLE_FRAME)))
    if not check(main_window is not None, "no main window with its cells in the tree"):
        return
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        dump(main_window, out)

    wx, wy, _, _ = extents(main_window)
    buttons = {}
    for c in children(main_window):
        if c.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            buttons[c.name] = c
    check(len(children(main_window)) == 120,
          "the main window has %d children, not 120" % len(children(main_window)))
    found = 0
    for number, name, left, top, width, height in places:
        cell = buttons.get(name)
        if not check(cell is not None, "no button named %s" % name):
            continue
        want = (wx + int(left), wy + int(top), int(width), int(height))
        if check(extents(cell) == want, "%s at %s, not %s" % (name, extents(cell), want)):
            found += 1
    check(found == 109, "%d of 109 cells found at their places" % found)
    for name in ("s-элементы", "p-элементы", "d-элементы", "f-элементы", "Закрыть"):
        check(name in buttons, "no button named %s" % name)
    check("btLoadHTML" not in buttons, "the hidden import button is in the tree")
    print("ok: %d cells by name at their places" % found, file=sys.stderr)

    hydrogen = buttons.get("Водород")
    if not hydrogen:
        return
    hx, hy, hw, hh = extents(hydrogen)
    at = main_window.queryComponent().getAccessibleAtPoint(hx + hw // 2, hy + hh // 2,
                                                           pyatspi.DESKTOP_COORDS)
    check(at is not None and at.name == "Водород",
          "under the pointer at hydrogen: %r" % (at.name if at else None))
    check(hydrogen.description == "Водород: H, № 1, атомная масса 1,007, s-элемент",
          "hydrogen's description: %r" % hydrogen.description)

    edits = [c for c in children(main_window) if c.getRole() == pyatspi.ROLE_TEXT]
    if check(len(edits) == 1 and edits[0].name == "Поиск по названию",
             "the search box: %r" % [e.name for e in edits]):
        # Qt 6.4 sends the object itself with a description change, not the new text: only the
        # changes' count is told here.
        told = []
        pyatspi.Registry.registerEventListener(
            lambda e: told.append(e.source.name), "object:property-change:accessible-description")
        ex, ey, ew, eh = extents(edits[0])
        subprocess.run(["xdotool", "mousemove", str(ex + ew // 2), str(ey + eh // 2), "click", "1"],
                       check=True)
        subprocess.run(["xdotool", "type", "--delay", "120", "бо"], check=True)
        said = until(5, lambda: edits[0].description == "Найдено: 2" and edits[0].description)
        check(said == "Найдено: 2", "after a search the box says %r" % edits[0].description)
        until(5, lambda: len(told) >= 2)
        check(told == ["Поиск по названию"] * 2, "description changes told: %r" % told)
        lit = sorted(name for name, c in buttons.items() if selected(c))
        check(lit == ["Бор", "Борий"], "selected after the search: %r" % lit)
        print("ok: the search selects %s and says %r" % (lit, said), file=sys.stderr)

    # The pointer on a cell gives it the focus, told as a screen reader hears of it, and the
    # labels name its element.
    gained = []
    pyatspi.Registry.registerEventListener(
        lambda e: gained.append(e.source.name) if e.detail1 else None,
        "object:state-changed:focused")
    subprocess.run(["xdotool", "mousemove", str(hx + hw // 2), str(hy + hh // 2)], check=True)
    focused = until(5, lambda: hydrogen.getState().contains(pyatspi.STATE_FOCUSED))
    check(focused, "the cell under the pointer does not have the focus")
    until(5, lambda: "Водород" in gained)
    check("Водород" in gained, "the focus told: %r" % gained)
    labels = [c.name for c in children(main_window) if c.getRole() == pyatspi.ROLE_LABEL]
    check(labels[1:] == ["Водород", "(H) Hydrogenium", "1", "1,007"],
          "the labels with the pointer on hydrogen: %r" % labels)
    print("ok: the pointer on hydrogen focuses it (told: %r); the labels say %r" %
          (gained, labels[1:]), file=sys.stderr)

    actions = hydrogen.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if not check("Press" in names, "hydrogen's actions: %r" % names):
        return
    actions.doAction(names.index("Press"))
    dialog = until(10, lambda: window_named("Химический элемент. Водород", pyatspi.ROLE_DIALOG))
    if not check(dialog is not None, "no dialog named after hydrogen's article"):
        return
    document = until(10, lambda: next((c for c in children(dialog)
                                       if c.getRole() == pyatspi.ROLE_DOCUMENT_FRAME and
                                       c.queryText().characterCount > 0), None))
    if not check(document is not None, "the dialog has no document with text"):
        return
    text = document.queryText().getText(0, -1)
    lines = text.split("\n")
    # The cell's picture (its alt text) and caption float beside the title, before it in the page.
    check(lines[:3] == ["H", "Клетка в таблице", "Водород"], "the article begins %r" % lines[:3])
    check("Изотопы" in lines, "no line of its own for the heading Изотопы")
    rows = [line for line in lines if "\t" in line]
    check(len(rows) >= 5, "%d table rows with their cells apart" % len(rows))
    print("ok: the article reads %d characters in %d lines, %d of them table rows" %
          (len(text), len(lines), len(rows)), file=sys.stderr)
    bars = [c for c in children(dialog) if c.getRole() == pyatspi.ROLE_SCROLL_BAR]
    if check(len(bars) == 1, "the dialog's scroll bars: %d" % len(bars)):
        value = bars[0].queryValue()
        check(value.currentValue == 0 and value.maximumValue > 0,
              "the scroll bar's value %s of %s" % (value.currentValue, value.maximumValue))


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
