#!/bin/sh
# Writes tutorial.qrc: every page, style sheet and picture of this folder under qrc:/pages/.
cd "$(dirname "$0")"
{
  echo '<!DOCTYPE RCC><RCC version="1.0">'
  echo '<qresource prefix="/pages">'
  for f in *.HTM *.CSS img/*.svg; do [ -e "$f" ] && echo "  <file>$f</file>"; done
  echo '</qresource>'
  echo '</RCC>'
} > tutorial.qrc
