#!/usr/bin/env python3
"""Reads the Linux program's AT-SPI tree as a screen reader (Orca) reads it.

Usage: atspi_read.py QUILLANE LANG  (inside a D-Bus session with an X display)

Starts the program with Qt's accessibility on, finds its window on the accessibility
bus, and checks what a screen reader is given: every control named, the depth field (a
text in a spin button) named by its label, the arrows named, the picture an image
named "Koch snowflake, depth 0" ("Koch-Schneeflocke, Tiefe 0" for a German user), the
status line readable in the status bar. Two Up presses in the field then rename the
picture to depth 1 and depth 2, each with the accessible-name change event a screen
reader follows. Prints what it read; exits 1 with the reason on the first thing amiss.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TEXTS = {
    "en": {"label": "Iterations (-5 to +5):", "svg": "SVG file", "png": "PNG file",
           "save": "Save", "up": "Increase", "down": "Decrease",
           "picture": "Koch snowflake, depth {}"},
    "de": {"label": "Iterationen (-5 bis +5):", "svg": "SVG-Datei", "png": "PNG-Datei",
           "save": "Speichern", "up": "Erhöhen", "down": "Verringern",
           "picture": "Koch-Schneeflocke, Tiefe {}"},
}
# Roles a user acts on or reads: each must have a name.
NAMED_ROLES = {"push button", "check box", "text", "spin button", "image", "label"}


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def walk(node, depth=0):
    yield node, depth
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def find_window(timeout):
    """The program's frame on the accessibility bus, once it is there."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == "Quillane 1.00":
                    return window
        time.sleep(0.1)
    return None


def role_name(node):
    # One role, two names: at-spi2-core's newer releases (Debian 13's) call the push
    # button's role "button".
    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        return "push button"
    return node.getRoleName()


def read_tree(window):
    nodes = [(role_name(n), n.name, d, n) for n, d in walk(window)]
    return nodes


def main():
    program, lang = sys.argv[1], sys.argv[2]
    texts = TEXTS["de" if lang.startswith("de") else "en"]
    env = dict(os.environ, LANG=lang, LC_ALL="", LANGUAGE="", QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # The accessibility bus and its registry up first, as in a desktop session: a program
    # that starts while they are still being activated may never be embedded in the tree.
    desktop = pyatspi.Registry.getDesktop(0)
    if desktop is None or desktop.name is None:
        fail("no accessibility registry on the session bus")
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    try:
        window = find_window(30)
        if window is None:
            state = "still running" if process.poll() is None else f"ended with {process.returncode}"
            fail(f"the program's window is not on the accessibility bus (the program is {state})")
        nodes = read_tree(window)
        print("at start, %s, a screen reader reads:" % lang)
        if nodes[0][0] != "frame":
            fail("the window is a %s, not a frame" % nodes[0][0])
        for role, name, depth, _ in nodes:
            print("  %s%s: %r" % ("  " * depth, role, name))

        def named(role, name):
            return [n for r, m, _, n in nodes if r == role and m == name]

        for role, name, _, _ in nodes:
            if role in NAMED_ROLES and not name:
                fail("a %s without a name" % role)
        for role, key in (("text", "label"), ("spin button", "label"), ("push button", "up"),
                          ("push button", "down"), ("check box", "svg"),
                          ("check box", "png"), ("push button", "save")):
            if not named(role, texts[key]):
                fail("no %s named %r" % (role, texts[key]))
        field = named("text", texts["label"])[0]
        # The label is the field's label: a screen reader may go from one to the other.
        label = [n for r, m, _, n in nodes if r == "label" and m.replace("\n", " ") == texts["label"]]
        targets = [relation.getTarget(i) for n in label for relation in n.getRelationSet()
                   if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR
                   for i in range(relation.getNTargets())]
        if field not in targets:
            fail("the label %r is no label for the field" % texts["label"])
        pictures = named("image", texts["picture"].format(0))
        if not pictures:
            fail("no image named %r" % texts["picture"].format(0))
        bars = [n for r, _, _, n in nodes if r == "status bar"]
        if not bars or not any(" x " in (child.name or "") for child, _ in walk(bars[0])):
            fail("no status line with the size text in a status bar")

        # Two Up presses in the field, one at a time: each is heard as a change of the
        # picture's name (the event names the object; its name is read when it comes).
        heard = []

        def hear(event):
            if event.source is not None and event.source.getRoleName() == "image":
                heard.append(event.source.name)

        pyatspi.Registry.registerEventListener(hear, "object:property-change:accessible-name")
        field.queryComponent().grabFocus()
        wanted = [texts["picture"].format(1), texts["picture"].format(2)]
        step = {"pressed": 0, "deadline": time.monotonic() + 10}

        def press_and_listen():
            if time.monotonic() > step["deadline"]:
                pyatspi.Registry.stop()
                return False
            if len(heard) < step["pressed"]:
                return True
            if step["pressed"] == len(wanted):
                pyatspi.Registry.stop()
                return False
            subprocess.run(["xdotool", "key", "--clearmodifiers", "Up"], check=True)
            step["pressed"] += 1
            return True

        GLib.timeout_add(100, press_and_listen)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(hear, "object:property-change:accessible-name")
        if heard != wanted:
            fail("after two Up presses the picture's name changes heard were %r, expected %r"
                 % (heard, wanted))
        if pictures[0].name != wanted[-1]:
            fail("the picture is named %r after two Up presses" % pictures[0].name)
        print("after two Up presses a screen reader hears: %s" % "; ".join(heard))

        # A new status text is heard as the status line's name change: the size text
        # after the window grows (a save message goes the same way).
        status = []

        def hear_status(event):
            source = event.source
            parent = source.parent if source is not None else None
            if parent is not None and parent.getRoleName() == "status bar":
                status.append(source.name)

        pyatspi.Registry.registerEventListener(hear_status,
                                               "object:property-change:accessible-name")
        subprocess.run(["xdotool", "search", "--name", "^Quillane 1\\.00$", "windowsize",
                        "400", "480"], check=True, stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + 10

        def await_status():
            if status or time.monotonic() > deadline:
                pyatspi.Registry.stop()
                return False
            return True

        GLib.timeout_add(100, await_status)
        pyatspi.Registry.start()
        if not status or " x " not in status[-1]:
            fail("no change of the status line heard when the window grew (heard %r)" % status)
        print("after the window grew a screen reader hears the status line: %r" % status[-1])
        print("read in %.1f s" % (time.monotonic() - started))
    finally:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()


if __name__ == "__main__":
    main()
