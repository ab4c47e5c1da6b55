#!/usr/bin/env python3
"""Writes each picture's own width and height into the pages' <img> tags (run after make_figures.py)."""
import glob
import os
import re

os.chdir(os.path.dirname(os.path.abspath(__file__)))
sizes = {}
for f in glob.glob("img/*.svg"):
    m = re.search(r"<svg[^>]*width='(\d+)' height='(\d+)'", open(f, encoding="utf-8").read())
    sizes[f] = m.groups()
for page in glob.glob("*.HTM"):
    text = open(page, encoding="utf-8").read()
    fixed = re.sub(r'<img src="([^"]+)" alt="([^"]*)"(?: width="\d+" height="\d+")?>',
                   lambda m: '<img src="%s" alt="%s" width="%s" height="%s">' % ((m[1], m[2]) + sizes[m[1]]), text)
    if fixed != text:
        open(page, "w", encoding="utf-8").write(fixed)
