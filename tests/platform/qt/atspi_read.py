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


def read_tree(window):
    nodes = [(n.getRoleName(), n.name, d, n) for n, d in walk(window)]
    return nodes


def main():
    program, lang = sys.argv[1], sys.argv[2]
    texts = TEXTS["de" if lang.startswith("de") else "en"]
    env = dict(os.environ, LANG=lang, LC_ALL="", LANGUAGE="", QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    try:
        window = find_window(20)
        if window is None:
            fail("the program's window is not on the accessibility bus")
        nodes = read_tree(window)
        print("at start, %s, a screen reader reads:" % lang)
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
        labels = [target.name for relation in field.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        if not any(name.replace("\n", " ") == texts["label"] for name in labels):
            fail("the field is not labelled by the label (labelled by %r)" % labels)
        pictures = named("image", texts["picture"].format(0))
        if not pictures:
            fail("no image named %r" % texts["picture"].format(0))
        bars = [n for r, _, _, n in nodes if r == "status bar"]
        if not bars or not any(" x " in (child.name or "") for child, _ in walk(bars[0])):
            fail("no status line with the size text in a status bar")

        # Two Up presses in the field; the picture's new names as a screen reader hears them.
        heard = []

        def hear(event):
            if event.source is not None and event.source.getRoleName() == "image":
                heard.append(str(event.any_data))

        pyatspi.Registry.registerEventListener(hear, "object:property-change:accessible-name")
        field.queryComponent().grabFocus()
        wanted = [texts["picture"].format(1), texts["picture"].format(2)]

        def press():
            subprocess.run(["xdotool", "key", "--clearmodifiers", "Up"], check=True)
            time.sleep(0.3)
            subprocess.run(["xdotool", "key", "--clearmodifiers", "Up"], check=True)
            return False

        deadline = time.monotonic() + 10

        def check():
            if all(name in heard for name in wanted) or time.monotonic() > deadline:
                pyatspi.Registry.stop()
                return False
            return True

        GLib.timeout_add(300, press)
        GLib.timeout_add(100, check)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(hear, "object:property-change:accessible-name")
        for name in wanted:
            if name not in heard:
                fail("no accessible-name change to %r heard (heard %r)" % (name, heard))
        if pictures[0].name != wanted[-1]:
            fail("the picture is named %r after two Up presses" % pictures[0].name)
        print("after two Up presses the picture was renamed: %s" % " -> ".join(heard))
        print("read in %.1f s" % (time.monotonic() - started))
    finally:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()


if __name__ == "__main__":
    main()
