#!/usr/bin/python3
"""Walks the accessibility tree of the running desktop program through AT-SPI, as a screen reader sees it.

Started by accessibility_walk.sh inside a private D-Bus session and a virtual X display. Starts the program,
waits for its main window, then looks at the main window on the home page, opens the Settings dialog (each of its
tabs) and the exposure register's page (each of its tabs), each through the accessible actions a screen reader
would use. Fails, listing the offenders, on any focusable control that is shown but has no name, and on two
focusable controls of one window that share name and role.

Usage: walk_accessibility_tree.py PROGRAM [DATAFILE GROUP]...
(for each datafile, also the main window showing the named group of it, each tab of its display)
"""
import os
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 60  # seconds to wait for a window or a control to appear


def log(*args):
    print(*args, flush=True)


def wait_for(what, find, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes under the walk while windows open
            found = None
        if found:
            return found
        time.sleep(0.25)
    raise SystemExit("FAIL: timed out waiting for " + what)


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def walk(node, depth=0):
    """Every node below node that is showing (a hidden tab's controls are not read out)."""
    if node is None or depth > 60:
        return
    s = states(node)
    if s is None or not s.contains(pyatspi.STATE_SHOWING):
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1)


def role_name(node):
    try:
        return node.getRoleName()
    except Exception:
        return "?"


def path_of(node):
    """Where a node stands, by the names and roles above it, for the failure message."""
    parts = []
    while node is not None:
        try:
            parts.append("%s '%s'" % (role_name(node), node.name))
            node = node.parent
        except Exception:
            break
        if len(parts) > 6:
            break
    return " < ".join(parts)


# Focusable parts a screen reader reads through their container, not by a name of their own: the cells and
# headings of tables and trees (read with their row and column), the pages of a tab list (read by their title),
# the items of menus and lists.
READ_THROUGH_CONTAINER = {
    "table cell", "column header", "row header", "tree item", "list item", "menu item", "page tab",
    "check menu item", "radio menu item", "menu", "tear off menu item", "table row",
}


def item_names(combo):
    names = set()
    for child in children(combo):
        for item in children(child):
            names.add((item.name or "").strip())
    return names


def labelled_by(node):
    """The names of what the node is labelled by (its label's text)."""
    names = []
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(relation.getNTargets()):
                    target = relation.getTarget(i)
                    if (target.name or "").strip():
                        names.append(target.name.strip())
    except Exception:
        pass
    return names


def faults_of_window(window, where):
    faults = []
    seen = {}
    controls = 0
    for node in walk(window):
        s = states(node)
        if not s.contains(pyatspi.STATE_FOCUSABLE):
            continue
        role = role_name(node)
        if role in READ_THROUGH_CONTAINER:
            continue
        controls += 1
        if os.environ.get("TREMORA_WALK_VERBOSE"):
            log("  %s: %s '%s'" % (where, role, node.name))
        name = (node.name or "").strip()
        if not name:
            faults.append("%s: focusable %s without a name: %s" % (where, role, path_of(node)))
            continue
        # Qt on Linux names a combo box after the item it shows, which says what is chosen, not what is being
        # chosen; a screen reader says what by the label the box is labelled by.
        if role == "combo box" and name in item_names(node) and not labelled_by(node):
            faults.append('%s: combo box named only by its item "%s" and labelled by nothing: %s' %
                          (where, name, path_of(node)))
            continue
        key = (name, role)
        if key in seen and seen[key] != path_of(node):
            faults.append('%s: two focusable %ss named "%s": %s and %s' % (where, role, name, path_of(node), seen[key]))
        else:
            seen.setdefault(key, path_of(node))
    # A window whose controls the bus does not show would pass unread.
    if controls == 0:
        faults.append("%s: no focusable control was found on the accessibility bus" % where)
    return faults


def app_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def windows(app):
    return [w for w in children(app) if role_name(w) in ("frame", "dialog", "window", "alert")]


def find(node, role, name):
    for n in walk(node):
        if role_name(n) == role and (n.name or "").replace("&", "") == name:
            return n
    return None


def press(node):
    """Presses a control by its accessible action. A control that opens a modal dialog answers only when the
    dialog closes, so the press waits briefly for the answer and goes on without it."""
    action = node.queryAction()
    index = 0
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click", "activate", "toggle"):
            index = i
            break
    pyatspi.setTimeout(2000, -1)
    try:
        action.doAction(index)
    except Exception:
        pass
    finally:
        pyatspi.setTimeout(25000, -1)


def every_tab(window, where, faults):
    """The window's faults with each page of each of its tab lists in front."""
    faults.extend(faults_of_window(window, where))
    for tabs in [n for n in walk(window) if role_name(n) == "page tab list"]:
        for tab in children(tabs):
            s = states(tab)
            if role_name(tab) != "page tab" or s is None or not s.contains(pyatspi.STATE_SHOWING):
                continue  # the tab bar's scroll buttons, and tabs the window does not show
            # A tab is brought to the front by its press action, as a screen reader's user chooses it.
            press(tab)
            time.sleep(0.3)
            for f in faults_of_window(window, "%s, tab %s" % (where, tab.name)):
                if f not in faults:
                    faults.append(f)


def start(program, args):
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([program] + args, env=env)


def stop(proc):
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()


def main_window_of(app):
    return next((w for w in windows(app) if role_name(w) == "frame" and find(w, "tree", "Datafiles")), None)


def walk_windows(program, faults):
    """The main window on the home page, the Settings dialog and the register page."""
    proc = start(program, [])
    try:
        app = wait_for("the program on the accessibility bus", lambda: app_of(proc.pid))
        main_window = wait_for("the main window's home page", lambda: next(
            (w for w in windows(app) if role_name(w) == "frame" and find(w, "push button", "Settings")), None))
        log("main window:", main_window.name)
        every_tab(main_window, "main window, home page", faults)

        # Settings, as the home page's tile opens it.
        press(find(main_window, "push button", "Settings"))
        settings = wait_for("the Settings dialog", lambda: next(
            (w for w in windows(app) if role_name(w) == "dialog"), None))
        log("dialog:", settings.name)
        every_tab(settings, "Settings dialog", faults)
        cancel = find(settings, "push button", "Cancel")
        if cancel is None:
            faults.append("Settings dialog: no Cancel button to close it with")
            return
        press(cancel)
        wait_for("the Settings dialog to close", lambda: not any(role_name(w) == "dialog" for w in windows(app)))

        # The exposure register's page, from the home page's button.
        press(wait_for("the register button", lambda: find(main_window, "push button", "Exposure Register")))
        wait_for("the register page", lambda: find(main_window, "push button", "Refresh"))
        time.sleep(0.5)
        every_tab(main_window, "main window, register page", faults)
    finally:
        stop(proc)


def walk_group(program, datafile, group_name, faults):
    """The main window showing a group of a datafile opened at start, each tab of its display."""
    proc = start(program, [datafile])
    try:
        app = wait_for("the program on the accessibility bus", lambda: app_of(proc.pid))
        main_window = wait_for("the main window", lambda: main_window_of(app))
        tree = wait_for("the tree", lambda: find(main_window, "tree", "Datafiles"))
        group = wait_for("the group " + group_name, lambda: find(tree, "table cell", group_name))
        # Chosen in the tree as a screen reader's user chooses an item: selected through the tree.
        try:
            tree.querySelection().selectChild(group.getIndexInParent())
        except Exception:  # Qt's tree offers no selection through the bus: the item's own action chooses it
            press(group)
        wait_for("the group's calculator", lambda: find(main_window, "table", "Calculator table"))
        time.sleep(0.5)
        every_tab(main_window, "main window, group " + group_name, faults)
    finally:
        stop(proc)


def main():
    faults = []
    walk_windows(sys.argv[1], faults)
    pairs = sys.argv[2:]
    for i in range(0, len(pairs) - 1, 2):
        walk_group(sys.argv[1], pairs[i], pairs[i + 1], faults)
    return faults


if __name__ == "__main__":
    found = main()
    if found:
        log("FAIL: %d accessibility faults:" % len(found))
        for f in found:
            log("  " + f)
        sys.exit(1)
    log("PASS: every focusable control of the windows walked has a name of its own")
