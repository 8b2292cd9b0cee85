#!/bin/sh
# Writes t.txt: a condition whose parentheses nest 10000 deep, 100 to a line.
line100() { i=0; s=''; while [ $i -lt 100 ]; do s="$s$1"; i=$((i + 1)); done; echo "$s"; }
{
  echo '#include defs.h'
  echo 'if'
  n=0; while [ $n -lt 100 ]; do line100 '('; n=$((n + 1)); done
  echo 'v'
  n=0; while [ $n -lt 100 ]; do line100 ')'; n=$((n + 1)); done
  echo '{}'
} > t.txt
