#!/usr/bin/env python3
"""The layers' include rules, read from the sources themselves.

- src/core includes nothing of src/gui or src/cli, and src/gui nothing of src/cli.
- Inside src/core the folders include each other without a circle: each folder may use the ones below it, none
  above, so a newcomer can read them from the bottom up. A circle is printed with the includes that make it.

Usage: include_graph_test.py SOURCE_DIR
"""
import os
import re
import sys

root = sys.argv[1]
include = re.compile(r'^\s*#\s*include\s+"((core|gui|cli)/([A-Za-z0-9_]+)/[^"]+)"', re.M)
edges = {}      # core folder -> core folder -> [(file, included)]
layer_faults = []
for layer in ('core', 'gui', 'cli'):
    base = os.path.join(root, 'src', layer)
    for folder, _, files in os.walk(base):
        for name in files:
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, os.path.join(root, 'src'))
            own = rel.split('/')[1] if '/' in rel[len(layer) + 1:] else ''
            text = open(path, encoding='utf-8').read()
            for m in include.finditer(text):
                target_layer, target_folder = m.group(2), m.group(3)
                if (layer, target_layer) in (('core', 'gui'), ('core', 'cli'), ('gui', 'cli')):
                    layer_faults.append(f'{rel} includes {m.group(1)}')
                if layer == 'core' and target_layer == 'core' and own and target_folder != own:
                    edges.setdefault(own, {}).setdefault(target_folder, []).append((rel, m.group(1)))

# Strongly connected components (Tarjan).
index, low, stack, on, sccs, counter = {}, {}, [], set(), [], [0]
def visit(v):
    index[v] = low[v] = counter[0]; counter[0] += 1
    stack.append(v); on.add(v)
    for w in edges.get(v, {}):
        if w not in index:
            visit(w); low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        comp = []
        while True:
            w = stack.pop(); on.discard(w); comp.append(w)
            if w == v:
                break
        sccs.append(sorted(comp))
nodes = set(edges) | {w for v in edges for w in edges[v]}
for v in sorted(nodes):
    if v not in index:
        visit(v)

status = 0
for fault in layer_faults:
    print('FAIL: ' + fault); status = 1
for comp in sccs:
    if len(comp) < 2:
        continue
    status = 1
    print('FAIL: the folders ' + ', '.join('core/' + c for c in comp) + ' include each other in a circle:')
    for v in comp:
        for w in sorted(edges.get(v, {})):
            if w in comp:
                for rel, inc in edges[v][w][:3]:
                    print(f'  {rel} includes {inc}')
                if len(edges[v][w]) > 3:
                    print(f'  ... and {len(edges[v][w]) - 3} more from core/{v} to core/{w}')
if status == 0:
    order = ' < '.join('core/' + c[0] for c in sccs)
    print('The folders of src/core, each using only those before it: ' + order)
sys.exit(status)
